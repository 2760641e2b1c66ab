"""The PyQt6 API as a model, read from the installed PyQt6 at build time.

    from pyqtcatalogue import model, lists
    catalogue = model.build(bindings_dir, stubs_dir)        # model.Catalogue
    for name, cls in catalogue.classes.items(): ...         # model.PyClass with model.Member

The IDE's class catalogue writes two lists from it (lists.py, run as
`python3 -m pyqtcatalogue`); the documentation pages are made from the same model.
"""
