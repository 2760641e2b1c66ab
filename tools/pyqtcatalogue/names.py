"""What a Python name is, by the build's Python 3, as a C++ source for the code generators.

The source holds Python's keywords (the list the highlight definition colours, see
highlight.py) and the characters a name may start with and go on with, as sorted
ranges of code points: those str.isidentifier() takes first (XID_Start and "_") and
after a letter (XID_Continue). part/pythonname.cpp reads them through
part/pythonnametables.h.
"""

import sys

from . import highlight

_LAST_CODE = 0x10FFFF


def code_ranges(test):
    """The runs of code points whose character passes `test`, as (first, last) pairs."""
    ranges, first = [], None
    for code in range(_LAST_CODE + 1):
        if test(chr(code)):
            if first is None:
                first = code
        elif first is not None:
            ranges.append((first, code - 1))
            first = None
    if first is not None:
        ranges.append((first, _LAST_CODE))
    return ranges


def _range_lines(ranges):
    pairs = ['{0x%X, 0x%X}' % pair for pair in ranges]
    return '\n'.join('    ' + ', '.join(pairs[i:i + 6]) + ',' for i in range(0, len(pairs), 6))


def source():
    keywords = highlight.python_keywords()
    starts = code_ranges(str.isidentifier)
    continues = code_ranges(lambda c: ('a' + c).isidentifier())
    version = '%d.%d.%d' % sys.version_info[:3]
    return ('// Made at build time by tools/pyqtcatalogue (names) from Python %s.\n'
            '#include "part/pythonnametables.h"\n\n'
            'namespace PythonNameTables {\n\n'
            'const char *const keywords[] = {\n%s\n};\n'
            'const std::size_t keywordCount = sizeof keywords / sizeof *keywords;\n\n'
            'const CodeRange startRanges[] = {\n%s\n};\n'
            'const std::size_t startRangeCount = sizeof startRanges / sizeof *startRanges;\n\n'
            'const CodeRange continueRanges[] = {\n%s\n};\n'
            'const std::size_t continueRangeCount = sizeof continueRanges / sizeof *continueRanges;\n\n'
            '} // namespace PythonNameTables\n'
            % (version, '\n'.join('    "%s",' % word for word in keywords), _range_lines(starts),
               _range_lines(continues)))
