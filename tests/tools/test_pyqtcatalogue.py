"""The PyQt class catalogue's generator on small SIP and stub fixtures.

The fixture modules QtAlpha and QtBeta are in data/pyqtcatalogue; their lists are
kept in data/pyqtcatalogue/expected. After a deliberate change of the lists' content,
refresh them from the tools folder with:

    python3 -B -m pyqtcatalogue generate --bindings ../tests/tools/data/pyqtcatalogue \
        --stubs ../tests/tools/data/pyqtcatalogue --modules QtAlpha,QtBeta \
        --out ../tests/tools/data/pyqtcatalogue/expected
"""

import contextlib
import io
import os
import shutil
import struct
import tempfile
import unittest
import zlib

import embedfiles
from pyqtcatalogue import __main__ as cli
from pyqtcatalogue import docstrings, highlight, lists, model, sipparser, stubparser

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'data', 'pyqtcatalogue')
PYQT6 = '/usr/lib/python3/dist-packages/PyQt6'
MODULES = ('QtAlpha', 'QtBeta')


def fixture_catalogue():
    return model.build(DATA, DATA, MODULES)


def run(*argv):
    """The command line's exit code and its error output."""
    errors = io.StringIO()
    with contextlib.redirect_stderr(errors), contextlib.redirect_stdout(io.StringIO()):
        code = cli.main(list(argv))
    return code, errors.getvalue()


class ModelTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.catalogue = fixture_catalogue()

    def members(self, class_name):
        return {(m.kind, m.signature): m for m in self.catalogue.classes[class_name].members}

    def test_classes_kinds_and_ancestors(self):
        # A class of another platform (not in the stubs) is left out; enums are members.
        self.assertEqual(sorted(self.catalogue.classes),
                         ['QDialog', 'QObject', 'QPaintDevice', 'QPoint', 'QWidget', 'QWidget.Extra', 'Qt',
                          'pyqtSignal'])
        cases = {
            # name: (kind, direct bases, ancestors root first, direct base last)
            'QObject': ('O', [], []),
            'QWidget': ('W', ['QObject', 'QPaintDevice'], ['QPaintDevice', 'QObject']),
            'QDialog': ('W', ['QWidget'], ['QPaintDevice', 'QObject', 'QWidget']),
            'QPoint': ('C', [], []),
            'Qt': ('C', [], []),
        }
        for name, (kind, bases, ancestors) in cases.items():
            with self.subTest(name):
                cls = self.catalogue.classes[name]
                self.assertEqual((cls.kind, cls.bases, cls.ancestors), (kind, bases, ancestors))
        self.assertTrue(self.catalogue.classes['Qt'].namespace)

    def test_member_kinds_and_virtual_flags(self):
        cases = [
            # class, kind, signature, virtual
            ('QObject', '+f', 'QObject( parent: Optional[QObject] = None )', False),
            ('QObject', '+f', 'event( a0: QEvent ) -> bool', True),
            ('QObject', '+F', 'tr( sourceText: str, disambiguation: Optional[str] = None, n: int = -1 ) -> str',
             False),
            ('QObject', '+f', 'raise_()', False),
            ('QObject', '+S', 'deleteLater()', False),
            ('QObject', '+s', 'destroyed( object: Optional[QObject] = None )', False),
            ('QObject', '+s', 'objectNameChanged( objectName: str )', False),
            ('QObject', '-f', 'timerEvent( a0: QTimerEvent )', True),
            ('QObject', '-f', 'connectNotify( signal: QMetaMethod )', True),
            ('QObject', '', '__eq__( other: object )', False),
            ('QPaintDevice', '-f', 'QPaintDevice()', False),
            ('QWidget', '-f', 'metric( m: QPaintDevice.PaintDeviceMetric ) -> int', True),
            ('QWidget', '-f', 'paintEvent( event: QPaintEvent )', True),
            ('QWidget', '+v', 'RenderFlag', False),
            ('QWidget', '+v', 'DrawChildren', False),
            ('QWidget', '+v', 'Extra', False),
            ('QDialog', '+S', 'accept()', True),
            ('QDialog', '-S', 'finishLater()', False),
            ('QDialog', '+f', 'exec() -> int', True),
            ('QDialog', '+s', 'finished( result: int, align: Qt.AlignmentFlag = Qt.AlignmentFlag.AlignRight )', False),
            ('QDialog', '+s', 'toggled( checked: bool = False )', False),
            ('QWidget', '+f', 'QWidget( parent: Optional[QWidget] = None, flags: Qt.AlignmentFlag = Qt.AlignmentFlag(0) )',
             False),
            ('QPoint', '', '__iadd__( p: QPoint ) -> QPoint', False),
            ('QWidget.Extra', '+v', 'width', False),
        ]
        for class_name, kind, signature, virtual in cases:
            with self.subTest(signature):
                member = self.members(class_name).get((kind, signature))
                self.assertIsNotNone(member, sorted(self.members(class_name)))
                self.assertEqual(member.virtual, virtual)

    def test_left_out(self):
        names = {m.name for m in self.catalogue.classes['QObject'].members}
        # Another platform's member, the private copy constructor, the destructor.
        self.assertNotIn('windowsOnly', names)
        self.assertEqual([m.signature for m in self.catalogue.classes['QObject'].members if m.role == 'constructor'],
                         ['QObject( parent: Optional[QObject] = None )'])
        self.assertFalse(any('~' in m.signature for c in self.catalogue.classes.values() for m in c.members))

    def test_overloads_and_order(self):
        # Declaration order of the SIP file; overloads one member each, in order.
        self.assertEqual([m.signature for m in self.catalogue.classes['QPoint'].members],
                         ['QPoint()', 'QPoint( xpos: int, ypos: int )', 'x() -> int',
                          '__iadd__( p: QPoint ) -> QPoint'])
        self.assertEqual([m.signature for m in self.catalogue.classes['QWidget.Extra'].members],
                         ['width', 'label', 'Extra()', 'Extra( a0: QWidget.Extra )'])

    def test_enumerators_anchor_at_their_enum(self):
        members = self.catalogue.classes['QWidget'].members
        flag = [m for m in members if m.name == 'DrawChildren'][0]
        self.assertEqual((flag.role, flag.scope, flag.anchor), ('enumerator', 'RenderFlag', 'RenderFlag'))
        nested = [m for m in members if m.name == 'Extra'][0]
        self.assertEqual((nested.role, nested.target), ('class', 'QWidget.Extra'))

    def test_module_functions(self):
        alpha, beta = self.catalogue.modules
        self.assertEqual([(m.kind, m.signature, m.role) for m in alpha.functions],
                         [('+R', 'qVersion() -> str', 'function'), ('+v', 'PYQT_VERSION', 'constant')])
        self.assertEqual(beta.functions, [])
        self.assertEqual(alpha.classes, ['pyqtSignal', 'Qt', 'QObject', 'QPaintDevice'])

    def test_figures(self):
        self.assertEqual(self.catalogue.figures(), {'classes': 8, 'members': 44, 'virtuals': 9})


class DefaultTest(unittest.TestCase):
    """C++ defaults in the form PyQt6's stubs give them."""

    def test_defaults(self):
        enums = model.Enums()
        enums.values = {('Qt', 'AlignLeft'): 'Qt.AlignmentFlag.AlignLeft',
                        ('QProcess', 'NormalExit'): 'QProcess.ExitStatus.NormalExit'}
        cases = [
            # C++ default, C++ type, Python
            ('0', 'QObject *', 'None'),
            ('nullptr', 'const char *', 'None'),
            ('0', 'int', '0'),
            ('-1', 'int', '-1'),
            ('1.5f', 'float', '1.5'),
            ('0x10u', 'uint', '0x10'),
            ('false', 'bool', 'False'),
            ('true', 'bool', 'True'),
            ('QString()', 'const QString &', "''"),
            ('QStringList()', 'const QStringList &', '[]'),
            ('QList<int>()', 'const QList<int> &', '[]'),
            ('QVariant()', 'const QVariant &', 'None'),
            ('QPoint()', 'const QPoint &', 'QPoint()'),
            ('QProcess::NormalExit', 'QProcess::ExitStatus', 'QProcess.ExitStatus.NormalExit'),
            ('Qt::AlignLeft|Qt::AlignTop', 'Qt::Alignment', 'Qt.AlignmentFlag.AlignLeft|Qt.AlignTop'),
            ('QSizePolicy::Policy::Preferred', 'QSizePolicy::Policy', 'QSizePolicy.Policy.Preferred'),
            ('"text"', 'const char *', '"text"'),
        ]
        for cpp, cpp_type, python in cases:
            with self.subTest(cpp):
                self.assertEqual(model.python_default(cpp, cpp_type, enums), python)


class DocstringTest(unittest.TestCase):
    """The signatures PyQt6's docstrings give, as the model reads them."""

    def test_overloads_are_read_from_the_docstring(self):
        found = docstrings.parse({'QA': {
            '__init__': "QA()\nQA(parent: typing.Optional[QtCore.QObject] = None)\n\nSome words.",
            'f': "f(self, text: str = '', flags: Qt.MatchFlag = "
                 "static_cast&lt;QFlags&lt;Qt.MatchFlag&gt;&gt;(Qt.MatchExactly)) -> int",
            'g': 'g(a0: str) -> bool'}})['QA']
        self.assertEqual([f.params for f in found['__init__']], [[], ['parent: Optional[QObject] = None']])
        self.assertEqual(found['f'][0].params[0], "text: str = ''")
        self.assertFalse(found['f'][0].static)
        self.assertTrue(found['g'][0].static)

        enums = model.Enums()
        enums.names = {'Qt.MatchFlag'}
        enums.values = {('Qt', 'MatchExactly'): 'Qt.MatchFlag.MatchExactly'}
        stub = stubparser.StubFunction('f', ['text: str = ...', 'flags: Qt.MatchFlag = ...'], 'int', False)
        merged = model._documented([stub], found['f'], enums, False)
        self.assertEqual(merged[0].params, ["text: str = ''", 'flags: Qt.MatchFlag = Qt.MatchFlag.MatchExactly'])

    def test_cpp_or_a_missing_overload_stops_the_build(self):
        catalogue = model.Catalogue()
        cls = model.PyClass('QA', 'QtAlpha', [])
        cls.members.append(model.Member('f', 'f( n: int = USHRT_MAX )', model.PUBLIC_METHOD))
        catalogue.classes['QA'] = cls
        with self.assertRaisesRegex(model.ModelError, 'USHRT_MAX'):
            model._check_python(catalogue, {})
        # An overload the docstring gives and the page lacks stops it too.
        cls.members[0].signature = 'f( n: int = 65535 )'
        model._check_python(catalogue, {'QA': {'f': [None]}})
        with self.assertRaisesRegex(model.ModelError, 'QA.f: 1 of the 2 overloads'):
            model._check_python(catalogue, {'QA': {'f': [None, None]}})
        # A module's functions the same.
        module = model.Module('QtAlpha')
        module.functions.append(model.Member('g', 'g( n: int = 1 )', model.RELATED, role='function'))
        catalogue.modules.append(module)
        model._check_python(catalogue, {'QtAlpha': {'g': [None]}})
        with self.assertRaisesRegex(model.ModelError, 'QtAlpha.g: 1 of the 2 overloads'):
            model._check_python(catalogue, {'QtAlpha': {'g': [None, None]}})

    @unittest.skipUnless(os.path.isdir(os.path.join(PYQT6, 'bindings')) and os.path.exists('/usr/bin/python3'),
                         "needs Debian's PyQt6 with its SIP files")
    def test_the_installed_pyqt6_is_documented_as_it_says(self):
        modules = ['QtCore', 'QtGui', 'QtWidgets', 'QtNetwork', 'QtOpenGL']
        catalogue = model.build(os.path.join(PYQT6, 'bindings'), PYQT6, modules,
                                docstrings.read('/usr/bin/python3', modules))

        def signatures(class_name, name):
            return [m.signature for m in catalogue.classes[class_name].members if m.name == name]
        for class_name, name, part in [
                ('QProcess', 'start', 'arguments: Iterable[str] = []'),
                ('QProcess', 'execute', 'arguments: Iterable[str] = []'),
                ('QProcess', 'startDetached', 'arguments: Iterable[str] = []'),
                ('QSslSocket', 'supportedProtocols', "backendName: str = ''"),
                ('QSslCertificate', 'importPkcs12', 'caCertificates: Optional[Iterable[QSslCertificate]] = []'),
                ('QSettings', 'value', 'type: type = None'),
                ('QComboBox', 'findText', 'flags: Qt.MatchFlag = Qt.MatchFlag.MatchExactly|'),
                ('QColor', 'fromRgba64', 'alpha: int = 65535'),
                ('Qt', 'mightBeRichText', 'mightBeRichText( a0: str ) -> bool'),
                ('Qt', 'convertFromPlainText', 'mode: Qt.WhiteSpaceMode = Qt.WhiteSpaceMode.WhiteSpacePre')]:
            with self.subTest(class_name + '.' + name):
                self.assertTrue(any(part in text for text in signatures(class_name, name)),
                                signatures(class_name, name))
        self.assertEqual(len(signatures('QImage', 'QImage')), 11)
        self.assertFalse([text for text in signatures('QPainter', 'drawPolygon') if '...' in text])


class HighlightTest(unittest.TestCase):
    TEMPLATE = 'k="self @PYTHON_KEYWORDS@" q="@PYQT_CLASSES@" f="@PYTHON_BUILTINS@ os"'

    def test_lists_are_python_3_and_the_catalogue(self):
        text = highlight.fill(self.TEMPLATE, fixture_catalogue())
        keywords, classes, builtins = (set(part.split('"')[1].split()) for part in text.split('" ')[:3])
        self.assertTrue({'None', 'True', 'False', 'with', 'yield', 'async', 'await', 'nonlocal'} <= keywords)
        self.assertFalse({'print', 'exec'} & keywords)
        self.assertTrue({'print', 'exec', 'len', 'open', 'ValueError', 'os'} <= builtins)
        self.assertFalse({'xrange', 'raw_input', 'execfile', 'None', '__import__'} & builtins)
        # Top-level classes and namespaces; nested ones are reached through them.
        self.assertEqual(classes, {'QObject', 'QPaintDevice', 'QWidget', 'QDialog', 'QPoint', 'Qt', 'pyqtSignal'})

    def test_long_lists_are_cut_into_lines(self):
        lines = highlight.word_lines(['Q%03d' % i for i in range(100)]).split('\n')
        self.assertGreater(len(lines), 1)
        self.assertTrue(all(len(line.strip()) <= 88 for line in lines))

    def test_each_mark_once(self):
        for template in (self.TEMPLATE.replace('@PYQT_CLASSES@', ''), self.TEMPLATE + ' @PYQT_CLASSES@'):
            with self.subTest(template), self.assertRaises(highlight.HighlightError):
                highlight.fill(template, fixture_catalogue())


class SipReaderTest(unittest.TestCase):
    def parse(self, text):
        return sipparser.parse_text(sipparser.SipModule('QtTest'), text)

    def test_code_blocks_hold_no_declarations(self):
        module = self.parse('class A\n{\npublic:\n    void f();\n%MethodCode\n    class B { void g(); };\n%End\n'
                            '    void h() const;\n};\n')
        self.assertEqual(list(module.classes), ['A'])
        self.assertEqual([f.name for f in module.classes['A'].functions], ['f', 'h'])

    def test_mapped_types_and_templates_are_skipped(self):
        module = self.parse('template<_TYPE_>\n%MappedType QSet<_TYPE_>\n{\n%ConvertToTypeCode\n    if (x) {\n%End\n};\n'
                            '%MappedType QMap /TypeHint="dict"/\n{\n};\nclass A\n{\npublic:\n    void f();\n};\n')
        self.assertEqual(list(module.classes), ['A'])
        self.assertEqual([f.name for f in module.classes['A'].functions], ['f'])

    def test_annotations_and_cpp_signatures(self):
        module = self.parse('class A : B, C::D /Abstract/\n{\npublic:\n'
                            '    virtual int f(int a /Constrained/, const char *s /Encoding="UTF-8"/) const'
                            ' /PyName=g, TypeHint="str"/ [int (long a)];\n'
                            '    static void h() /ReleaseGIL/;\n};\n')
        a = module.classes['A']
        self.assertEqual(a.bases, ['B', 'C.D'])
        g, h = a.functions
        self.assertEqual((g.name, g.virtual, g.static, [n for _, n in g.params]), ('g', True, False, ['a', 's']))
        self.assertEqual((h.name, h.static), ('h', True))

    def test_unbalanced_braces_are_reported(self):
        with self.assertRaises(sipparser.SipError):
            self.parse('class A\n{\n};\n};\n')


class StubReaderTest(unittest.TestCase):
    def test_line_not_understood_is_reported(self):
        with self.assertRaises(stubparser.StubError):
            stubparser.parse_text(stubparser.StubModule('QtTest'), 'class A:\n    while True: pass\n')

    def test_types_lose_their_module_prefixes(self):
        self.assertEqual(stubparser.clean_type("typing.Optional['QtCore.QObject']"), 'Optional[QObject]')
        self.assertEqual(stubparser.clean_type('PyQt6.sip.voidptr'), 'sip.voidptr')


class ListsTest(unittest.TestCase):
    def test_lists_match_the_references(self):
        catalogue = fixture_catalogue()
        for name, text in (('contents.lst', lists.write_contents(lists.contents_records(catalogue))),
                           ('hierarchy.lst', lists.write_hierarchy(lists.hierarchy_records(catalogue)))):
            with self.subTest(name), open(os.path.join(DATA, 'expected', name), encoding='ascii') as f:
                self.assertEqual(text, f.read())

    def test_both_formats_read_back(self):
        catalogue = fixture_catalogue()
        records = lists.contents_records(catalogue)
        for fmt in (lists.CATALOGUE_FORMAT, lists.BROWSER_FORMAT):
            with self.subTest(fmt.field):
                self.assertEqual(lists.read_contents(lists.write_contents(records, fmt), fmt), records)
        hierarchy = lists.hierarchy_records(catalogue)
        self.assertEqual(lists.read_hierarchy(lists.write_hierarchy(hierarchy)), hierarchy)

    def test_fields_that_would_not_read_back_are_refused(self):
        good = ('+f', 'f()', 'a.html#f', '0')
        cases = {
            'field separator in a signature': ('+f', 'f( a == b )', 'a.html#f', '0'),
            'signature ending in "="': ('+f', 'f =', 'a.html#f', '0'),
            'signature beginning with "="': ('+f', '= f', 'a.html#f', '0'),
            'member separator': ('+f', 'f(); g()', 'a.html#f', '0'),
            'head end': ('+f', 'f@()', 'a.html#f', '0'),
            'line end': ('+f', 'f(\n)', 'a.html#f', '0'),
            'not ASCII': ('+f', 'f( a: \u00e9 )', 'a.html#f', '0'),
            'empty signature': ('+f', '', 'a.html#f', '0'),
            'two anchors': ('+f', 'f()', 'a.html#f#g', '0'),
            'bad flag': ('+f', 'f()', 'a.html#f', '2'),
        }
        self.assertTrue(lists.write_contents([lists.ClassRecord('C', 'A', 'a.html', [good])]))
        for what, member in cases.items():
            with self.subTest(what), self.assertRaises(lists.ListError):
                lists.write_contents([lists.ClassRecord('C', 'A', 'a.html', [good, member])])
        for what, head in {'"=" in a class name': ('C', 'A=B', 'a.html'),
                           'empty page': ('C', 'A', '')}.items():
            with self.subTest(what), self.assertRaises(lists.ListError):
                lists.write_contents([lists.ClassRecord(*head, [])])
        for name in ('A,B', 'A=B', ''):
            with self.subTest(name), self.assertRaises(lists.ListError):
                lists.write_hierarchy([('QX', [name])])

    def test_reading_as_the_program_does(self):
        records = lists.read_contents('C=QArray=qarray.html@\nW=QDialog=qdialog.html=@+S==accept()==d.html#a==1;\n'
                                      'C=QList=qlist.html@==len==qlist.html#len==0;\n')
        self.assertEqual([(r.name, r.page, r.members) for r in records],
                         [('QArray', 'qarray.html', []), ('QDialog', 'qdialog.html', [('+S', 'accept()', 'd.html#a', '1')]),
                          ('QList', 'qlist.html', [('', 'len', 'qlist.html#len', '0')])])
        self.assertEqual(lists.read_hierarchy('QChar=\nQPicture=QPaintDevice=\nQD=Qt,QObject,QWidget\n'),
                         [('QChar', []), ('QPicture', ['QPaintDevice']), ('QD', ['Qt', 'QObject', 'QWidget'])])
        for text in ('C=A=a.html@+f==f()==a.html#f;\n', 'C=A@\n', 'C=A=a.html@\n\n', 'C=A=a.html@'):
            with self.subTest(text), self.assertRaises(lists.ListError):
                lists.read_contents(text)


class CommandTest(unittest.TestCase):
    def setUp(self):
        self.out = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.out)
        self.arguments = ['--bindings', DATA, '--stubs', DATA, '--modules', ','.join(MODULES), '--out', self.out]

    def test_generate_then_check_passes_and_stamps(self):
        stamp = os.path.join(self.out, 'checked.stamp')
        self.assertEqual(run('generate', *self.arguments), (0, ''))
        self.assertEqual(run('check', '--stamp', stamp, *self.arguments), (0, ''))
        self.assertTrue(os.path.exists(stamp))

    def test_check_fails_on_lists_that_differ(self):
        self.assertEqual(run('generate', *self.arguments)[0], 0)
        cases = {
            'contents.lst': ('paintEvent==1', 'paintEvent==0'),
            'hierarchy.lst': ('QWidget=QPaintDevice,QObject', 'QWidget=QObject'),
        }
        for name, (old, new) in cases.items():
            path = os.path.join(self.out, name)
            with open(path) as f:
                text = f.read()
            with self.subTest(name):
                with open(path, 'w') as f:
                    f.write(text.replace(old, new))
                stamp = os.path.join(self.out, 'checked.stamp')
                code, errors = run('check', '--stamp', stamp, *self.arguments)
                self.assertEqual(code, 1)
                self.assertIn(name, errors)
                self.assertFalse(os.path.exists(stamp))
            with open(path, 'w') as f:
                f.write(text)

    def test_missing_input_is_a_clear_failure(self):
        empty = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, empty)
        arguments = ['--bindings', DATA, '--stubs', empty, '--modules', 'QtAlpha', '--out', self.out]
        code, errors = run('generate', *arguments)
        self.assertEqual(code, 1)
        self.assertIn('no stub file for QtAlpha', errors)
        self.assertFalse(os.listdir(self.out))

    def test_inconsistent_bases_are_refused(self):
        catalogue = model.Catalogue()
        for name, bases in (('A', ['B']), ('B', ['A'])):
            catalogue.classes[name] = model.PyClass(name, 'QtX', bases)
        with self.assertRaises(model.ModelError):
            model._linearise('A', catalogue.classes)


class EmbedTest(unittest.TestCase):
    def test_blob_is_length_then_zlib_stream(self):
        plain = b'QChar=\n' * 100
        stored = embedfiles.blob(plain)
        self.assertEqual(struct.unpack('>I', stored[:4])[0], len(plain))
        self.assertEqual(stored[4:6], b'\x78\x9c')
        self.assertEqual(zlib.decompress(stored[4:]), plain)

    def test_source_holds_the_table_ended_by_zeros(self):
        text = embedfiles.source([('a/one.lst', b'1\n'), ('two.lst', b'')], 'x/table.h', 'someFiles')
        self.assertIn('#include "x/table.h"', text)
        self.assertIn('const EmbeddedFile someFiles[] = {', text)
        self.assertLess(text.index('"a/one.lst"'), text.index('"two.lst"'))
        self.assertIn('    {0, nullptr, nullptr},\n};', text)
        with self.assertRaises(ValueError):
            embedfiles.source([('bad"name', b'')], 'x/table.h', 'someFiles')


if __name__ == '__main__':
    unittest.main()
