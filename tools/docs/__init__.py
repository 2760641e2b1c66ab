"""The documentation browser's documents: the reference generated from the PyQt6 model
(reference.py, run by make_reference.py), the store's table (make_store.py) and the
build check of their links (check_docs.py)."""
