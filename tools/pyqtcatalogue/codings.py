"""The codings a Python coding line may name, by the Python that runs the programs, as a C++ source.

The source holds the names of the modules of the `encodings` package that Python finds a
codec in, each with what it is: no text codec (Python refuses a file that declares it),
UTF-8, a single-byte coding (with the character each byte decodes to), a coding the C
library's converter reads and writes as Python does (with its name there and the
characters Python's codec reads), or another coding, told apart by whether it reads and
writes ASCII as ASCII. Then the aliases of `encodings.aliases`. base/pythoncoding.cpp
looks a declared name up in them as Python's codec search does, and decodes and encodes
with the single-byte tables and the converter: what each coding is comes from Python's
own codecs, byte by byte, not from its name.
"""

import codecs
import encodings
import encodings.aliases
import importlib
import pkgutil
import sys

# A byte that a single-byte coding does not decode (Python's charmap codecs use it so).
UNDECODED = 0xFFFE

REFUSED, UTF8, SINGLE_BYTE, CONVERTED, ASCII_ONLY, OTHER = (
    'Refused', 'Utf8', 'SingleByte', 'Converted', 'AsciiOnly', 'Other')

# The converter of the C library (glibc's iconv) that reads and writes each coding as
# Python's codec does, where one does: tests/editors/tst_convertedcodings.cpp compares
# them over every sequence of one and two bytes and every character Python reads. The
# editors take a converter's text only in the characters Python's codec reads, and only
# where the converter writes the same bytes back, so where a converter reads more than
# Python (C1 controls in EUC-JP, the euro sign in GBK, vendor rows in CP932 standing in
# for shift_jis) the file is refused, not misread. iso2022_jp_2 and iso2022_jp_2004 go
# through ISO-2022-JP, in its characters: glibc's ISO-2022-JP-2 and -3 write
# designations those codecs do not read. Left out: gb18030 (glibc maps 25
# two-byte sequences to other characters), iso2022_kr (glibc writes a header Python's
# files lack), utf_7 (glibc reads "+" runs Python refuses), hz (no converter), and the
# codings whose ASCII is other text (EBCDIC, utf_16, utf_32), which no coding line can
# be written in.
CONVERTERS = {
    'big5': 'BIG5',
    'big5hkscs': 'BIG5-HKSCS',
    'cp864': 'CP864',
    'cp932': 'CP932',
    'cp949': 'CP949',
    'cp950': 'CP950',
    'euc_jis_2004': 'EUC-JISX0213',
    'euc_jisx0213': 'EUC-JISX0213',
    'euc_jp': 'EUC-JP',
    'euc_kr': 'EUC-KR',
    'gb2312': 'GB2312',
    'gbk': 'GBK',
    'iso2022_jp': 'ISO-2022-JP',
    'iso2022_jp_1': 'ISO-2022-JP',
    'iso2022_jp_2': 'ISO-2022-JP',
    'iso2022_jp_2004': 'ISO-2022-JP',
    'iso2022_jp_3': 'ISO-2022-JP-3',
    'iso2022_jp_ext': 'ISO-2022-JP',
    'johab': 'JOHAB',
    'shift_jis': 'CP932',
    'shift_jis_2004': 'SHIFT_JISX0213',
    'shift_jisx0213': 'SHIFT_JISX0213',
}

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


def characters_read(name):
    """The characters Python's codec reads from the bytes its encoder writes, every
    character tried: a coding's characters, but those it writes and cannot read back."""
    return sorted(set(_EVERY_CHARACTER.encode(name, 'ignore').decode(name, 'ignore')))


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
        elif info.name in ('utf-8', 'utf-8-sig'):
            # A file in utf-8-sig starts with no mark (one would make Python refuse the
            # name): it is UTF-8.
            found.append((module, info.name, UTF8, None))
        elif module in CONVERTERS:
            found.append((module, info.name, CONVERTED, characters_read(module)))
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


def _plane_words(characters):
    """The basic plane as 1024 words of 64 bits, bit c % 64 of word c / 64 set for each
    character c."""
    words = [0] * 1024
    for c in characters:
        if ord(c) < 0x10000:
            words[ord(c) >> 6] |= 1 << (ord(c) & 63)
    return words


def _converted_rows(converted):
    """The characters read of each converted coding: its basic plane's words, then the
    characters beyond it, as arrays; and the table rows naming them."""
    arrays = []
    rows = []
    for i, (module, characters) in enumerate(converted):
        words = ['0x%XULL' % w for w in _plane_words(characters)]
        astral = ['0x%X' % ord(c) for c in characters if ord(c) >= 0x10000]
        arrays.append('const unsigned long long plane%d[] = {\n%s\n};\n' % (
            i, '\n'.join('    ' + ', '.join(words[j:j + 8]) + ',' for j in range(0, 1024, 8))))
        arrays.append('const char32_t astral%d[] = {%s};\n' % (i, ', '.join(astral + ['0'])))
        rows.append('    {"%s", plane%d, astral%d, %d},' % (CONVERTERS[module], i, i, len(astral)))
    return ''.join(arrays), '\n'.join(rows)


def source():
    modules = codec_modules()
    byte_tables = [m for m in modules if m[2] == SINGLE_BYTE]
    converted = [(m[0], m[3]) for m in modules if m[2] == CONVERTED]
    table_index = {m[0]: i for i, m in enumerate(byte_tables)}
    table_index.update({module: i for i, (module, _) in enumerate(converted)})
    aliases = sorted(encodings.aliases.aliases.items())
    version = '%d.%d.%d' % sys.version_info[:3]
    codec_rows = '\n'.join('    {"%s", "%s", Kind::%s, %d},' % (module, name, kind, table_index.get(module, -1))
                           for module, name, kind, _ in modules)
    alias_rows = '\n'.join('    {"%s", "%s"},' % (alias, module) for alias, module in aliases)
    table_rows = '\n'.join('    {{\n%s\n    }},' % _table_lines(m[3]) for m in byte_tables)
    converted_arrays, converted_rows = _converted_rows(converted)
    return ('// Made at build time by tools/pyqtcatalogue (codings) from Python %s.\n'
            '#include "base/pythoncodingtables.h"\n\n'
            'namespace PythonCodingTables {\n\n'
            'const Codec codecs[] = {\n%s\n};\n'
            'const std::size_t codecCount = sizeof codecs / sizeof *codecs;\n\n'
            'const Alias aliases[] = {\n%s\n};\n'
            'const std::size_t aliasCount = sizeof aliases / sizeof *aliases;\n\n'
            'const ByteTable byteTables[] = {\n%s\n};\n\n'
            'namespace {\n%s} // namespace\n\n'
            'const ConvertedTable convertedTables[] = {\n%s\n};\n\n'
            '} // namespace PythonCodingTables\n'
            % (version, codec_rows, alias_rows, table_rows, converted_arrays, converted_rows))
