"""Definition lines inside strings, for the outline oracle.

    >>> class Example:
    ...     def shown(self):
    ...         pass
"""


class Real:
    '''A class whose docstring shows another:

    class Shown:
        def method(self): ...
    '''

    def template(self):
        return """
class Generated:
    def run(self):
        pass
"""

    def formatted(self, name):
        return f'''
def {name}():
    pass
class Also{name}:
'''

    def after(self):
        text = 'def not_this(): \
def nor_this():'
        return text + "class Quoted:" + '"""'


def top(x=r"""\
def raw():
""", y=b'''
class Bytes:
'''):
    # a comment with a quote: don't
    def inner():
        pass
    return inner


class Last:
    def method(self):
        pass
