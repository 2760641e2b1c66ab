"""The word lists of the Python highlight definition, from what is installed.

The definition's template holds three marks, each on a keyword attribute of its own:
@PYTHON_KEYWORDS@ (Python's keywords), @PYTHON_BUILTINS@ (its built-in names) and
@PYQT_CLASSES@ (the catalogue's classes). The names are written a few to a line, so
the definition stays readable.
"""

import builtins
import keyword

from . import model

MARKS = ('@PYTHON_KEYWORDS@', '@PYTHON_BUILTINS@', '@PYQT_CLASSES@')
_INDENT = '\n          '
_LINE_WIDTH = 88


class HighlightError(Exception):
    pass


def python_keywords():
    return sorted(keyword.kwlist)


def python_builtins():
    # True, False and None are keywords; names with an underscore in front are not for use.
    words = set(keyword.kwlist)
    return sorted(name for name in dir(builtins) if not name.startswith('_') and name not in words)


def pyqt_classes(catalogue):
    # Nested classes are reached through their outer class, which is the word coloured.
    return sorted(name for name in catalogue.classes if '.' not in name)


def word_lines(words):
    lines, line = [], ''
    for word in words:
        if line and len(line) + 1 + len(word) > _LINE_WIDTH:
            lines.append(line)
            line = word
        else:
            line = line + ' ' + word if line else word
    if line:
        lines.append(line)
    return _INDENT.join(lines)


def fill(template, catalogue):
    for mark in MARKS:
        if template.count(mark) != 1:
            raise HighlightError('the template holds %d of the mark %s' % (template.count(mark), mark))
    lists = (python_keywords(), python_builtins(), pyqt_classes(catalogue))
    for mark, words in zip(MARKS, lists):
        if not words:
            raise HighlightError('no words for %s' % mark)
        template = template.replace(mark, word_lines(words))
    return template
