"""The codings a Python coding line may name, by the Python that runs the programs, as a C++ source.

The source holds the names of the modules of the `encodings` package that Python finds a
codec in, each with what it is: no text codec (Python refuses a file that declares it),
UTF-8, a single-byte coding (with the character each byte decodes to), or another coding,
told apart by whether it reads and writes ASCII as ASCII. Then the aliases of
`encodings.aliases`. base/pythoncoding.cpp looks a declared name up in them as Python's
codec search does, and decodes and encodes with the single-byte tables: what each coding
is comes from Python's own codecs, byte by byte, not from its name.
"""

import codecs
import encodings
import encodings.aliases
import importlib
import pkgutil
import sys

# A byte that a single-byte coding does not decode (Python's charmap codecs use it so).
UNDECODED = 0xFFFE

REFUSED, UTF8, SINGLE_BYTE, ASCII_ONLY, OTHER = 'Refused', 'Utf8', 'SingleByte', 'AsciiOnly', 'Other'

_EVERY_CHARACTER = ''.join(chr(c) for c in range(0x110000) if not 0xD800 <= c <= 0xDFFF)


def _decoded_bytes(name):
    """The character each byte decodes to alone, for the bytes the codec decodes."""
    decoded = {}
    for byte in range(256):
        try:
            decoded[byte] = bytes([byte]).decode(name)
        except (UnicodeError, ValueError):
            pass
    return decoded


def single_byte_table(name):
    """The 256 characters of a single-byte coding, UNDECODED where a byte is not decoded,
    or None when the codec is not one: each byte must decode alone to one character of
    the basic plane, each ASCII byte to itself (a coding line, and the Python around it,
    read as they are written), a run of bytes to the run of their characters, and the
    encoder must take exactly the characters decoded, each as one byte that decodes to
    it. (Where two bytes decode to one character, a byte Python's encoder does not give
    reads the same.) EBCDIC's codings are no such codings: Python refuses a file that
    declares one in ASCII, as its declaration decodes to other characters."""
    decoded = _decoded_bytes(name)
    if not decoded or any(len(c) != 1 or ord(c) >= 0x10000 or ord(c) == UNDECODED for c in decoded.values()):
        return None
    if any(decoded.get(b) != chr(b) for b in range(128)):
        return None
    order = sorted(decoded)
    try:
        if bytes(order).decode(name) != ''.join(decoded[b] for b in order):
            return None
        takes = _EVERY_CHARACTER.encode(name, 'ignore')
    except (UnicodeError, ValueError, LookupError):
        return None
    characters = sorted(set(decoded.values()))
    if takes != ''.join(characters).encode(name):
        return None
    if any(len(c.encode(name)) != 1 or c.encode(name).decode(name) != c for c in characters):
        return None
    return [ord(decoded[b]) if b in decoded else UNDECODED for b in range(256)]


def reads_ascii_as_ascii(name):
    """Whether every ASCII byte, alone and in pairs, decodes to itself, and ASCII text
    encodes to the same bytes: text and bytes that are all ASCII are the same then."""
    ascii_text = ''.join(chr(c) for c in range(128))
    try:
        if ascii_text.encode(name) != ascii_text.encode('ascii'):
            return False
        for first in range(128):
            for second in range(128):
                pair = bytes([first, second])
                if pair.decode(name) != pair.decode('ascii'):
                    return False
    except (UnicodeError, ValueError):
        return False
    return True


def codec_modules():
    """(module, Python's name of its codec, kind, table or None) for every module of the
    `encodings` package that imports, sorted by module name. A module without a codec is
    still listed: Python's search stops at the first module it imports."""
    found = []
    for module in sorted(m.name for m in pkgutil.iter_modules(encodings.__path__)):
        try:
            imported = importlib.import_module('encodings.' + module)
        except ImportError:
            continue
        if not hasattr(imported, 'getregentry'):
            found.append((module, module, REFUSED, None))
            continue
        info = codecs.lookup(module)
        if not info._is_text_encoding:
            found.append((module, info.name, REFUSED, None))
        elif info.name == 'utf-8':
            found.append((module, info.name, UTF8, None))
        else:
            table = single_byte_table(module)
            if table is not None:
                found.append((module, info.name, SINGLE_BYTE, table))
            else:
                found.append((module, info.name, ASCII_ONLY if reads_ascii_as_ascii(module) else OTHER, None))
    return found


def _table_lines(table):
    values = ['0x%04X' % c for c in table]
    return '\n'.join('        ' + ', '.join(values[i:i + 12]) + ',' for i in range(0, 256, 12))


def source():
    modules = codec_modules()
    tables = [m for m in modules if m[3] is not None]
    table_index = {m[0]: i for i, m in enumerate(tables)}
    aliases = sorted(encodings.aliases.aliases.items())
    version = '%d.%d.%d' % sys.version_info[:3]
    codec_rows = '\n'.join('    {"%s", "%s", Kind::%s, %d},' % (module, name, kind, table_index.get(module, -1))
                           for module, name, kind, _ in modules)
    alias_rows = '\n'.join('    {"%s", "%s"},' % (alias, module) for alias, module in aliases)
    table_rows = '\n'.join('    {{\n%s\n    }},' % _table_lines(m[3]) for m in tables)
    return ('// Made at build time by tools/pyqtcatalogue (codings) from Python %s.\n'
            '#include "base/pythoncodingtables.h"\n\n'
            'namespace PythonCodingTables {\n\n'
            'const Codec codecs[] = {\n%s\n};\n'
            'const std::size_t codecCount = sizeof codecs / sizeof *codecs;\n\n'
            'const Alias aliases[] = {\n%s\n};\n'
            'const std::size_t aliasCount = sizeof aliases / sizeof *aliases;\n\n'
            'const ByteTable byteTables[] = {\n%s\n};\n\n'
            '} // namespace PythonCodingTables\n'
            % (version, codec_rows, alias_rows, table_rows))
