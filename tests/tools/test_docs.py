"""The documentation browser's generated reference, its table and its build check.

The reference of the catalogue's fixture modules QtAlpha and QtBeta is kept in
data/docs/expected. After a deliberate change of the pages or lists, refresh it from
the tools folder with:

    python3 -B docs/make_reference.py --bindings ../tests/tools/data/pyqtcatalogue \
        --stubs ../tests/tools/data/pyqtcatalogue --modules QtAlpha,QtBeta --qt-version 6.0.0 \
        --out ../tests/tools/data/docs/expected
"""

import contextlib
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from docs import make_reference, make_store, reference, run_samples
from pyqtcatalogue import lists, model

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(reference.__file__)))
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'data')
CATALOGUE_DATA = os.path.join(DATA, 'pyqtcatalogue')
EXPECTED = os.path.join(DATA, 'docs', 'expected')
MODULES = ('QtAlpha', 'QtBeta')

# The pages we write that the generated ones link to, as the smallest stand-ins.
HAND_WRITTEN = {
    'index.html': '<html><body><a href="classes.html">Classes</a> <a href="qwidget.html#show">show</a></body></html>',
    'x381.html': '<html><body>signals</body></html>',
    'x409.html': '<html><body>enums</body></html>',
}


def fixture_documents():
    return reference.documents(model.build(CATALOGUE_DATA, CATALOGUE_DATA, MODULES))


def run_check(*arguments):
    """The exit code and error output of the build check."""
    done = subprocess.run([sys.executable, '-B', os.path.join(TOOLS, 'docs', 'check_docs.py')] + list(arguments),
                          capture_output=True, text=True)
    return done.returncode, done.stderr


class ReferenceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.documents = fixture_documents()

    def test_documents_match_the_golden_files(self):
        # The command adds the list of versions (see CommandTest).
        self.assertEqual(sorted(list(self.documents) + ['versions.lst']), sorted(os.listdir(EXPECTED)))
        for name, data in self.documents.items():
            with self.subTest(name), open(os.path.join(EXPECTED, name), 'rb') as f:
                self.assertEqual(data.decode('latin-1'), f.read().decode('latin-1'))

    def test_page_names_follow_the_class_names(self):
        for name in ('qwidget.html', 'qwidget-members.html', 'qwidget.extra.html', 'qt.html', 'qtalpha.html',
                     'qtbeta.html', 'classes.html', 'hierarchy.html', 'functions.html', 'modules.html'):
            self.assertIn(name, self.documents)
        # every class with members has its list of all members
        self.assertIn('qt-members.html', self.documents)

    def test_index_lists_pages_first_then_members(self):
        lines = self.documents['index.lst'].decode('ascii').split('\n')
        self.assertEqual(lines.pop(), '')
        entries = [line.split('===') for line in lines]
        self.assertTrue(all(len(e) == 3 for e in entries))
        anchored = ['#' in address for _, address, _ in entries]
        self.assertEqual(anchored, sorted(anchored), 'a page entry after the members')
        for line in ('QWidget===qwidget.html===W', 'QObject===qobject.html===O', 'QPoint===qpoint.html===C',
                     'QWidget.Extra===qwidget.extra.html===C', 'show (QWidget)===qwidget.html#show===+f',
                     'DrawChildren (QWidget.RenderFlag)===qwidget.html#RenderFlag===+v',
                     '__iadd__ (QPoint)===qpoint.html#__iadd__===', 'qVersion (QtAlpha)===qtalpha.html#qVersion===+R',
                     'QtMsgType (QtAlpha)===qtalpha.html#QtMsgType===+v',
                     'QtDebugMsg (QtMsgType)===qtalpha.html#QtMsgType===+v'):
            self.assertIn(line, lines)
        # the nested class is listed as a page, not again as a member of its outer class
        self.assertNotIn('Extra (QWidget)===qwidget.extra.html===+v', lines)

    def test_contents_is_the_catalogue_list_in_the_browser_format(self):
        catalogue = model.build(CATALOGUE_DATA, CATALOGUE_DATA, MODULES)
        text = self.documents['contents.lst'].decode('ascii')
        read = lists.read_contents(text, lists.BROWSER_FORMAT)
        self.assertEqual(read, lists.contents_records(catalogue, scoped_values=True))
        self.assertIn('W===QDialog===qdialog.html@+f===exec() -> int===qdialog.html#exec===1;;', text)
        # An enum's values are named through their enum, as PyQt6 reaches them; the
        # catalogue's completion words stay bare.
        widget = next(record for record in read if record.name == 'QWidget')
        self.assertIn(('+v', 'RenderFlag.DrawChildren', 'qwidget.html#RenderFlag', '0'), widget.members)
        self.assertFalse([m for m in widget.members if m[1] == 'DrawChildren'])
        self.assertIn(('+v', 'DrawChildren', 'qwidget.html#RenderFlag', '0'),
                      next(r for r in lists.contents_records(catalogue) if r.name == 'QWidget').members)

    def test_entries_the_index_cannot_hold_are_refused(self):
        catalogue = model.build(CATALOGUE_DATA, CATALOGUE_DATA, MODULES)
        catalogue.classes['QPoint'].members.append(model.Member('a===b', 'a===b()', model.PUBLIC_METHOD))
        with self.assertRaises(lists.ListError):
            reference.Reference(catalogue).index_list()
        catalogue = model.build(CATALOGUE_DATA, CATALOGUE_DATA, MODULES)
        catalogue.classes['QPoint'].members.append(model.Member('y', 'y()', '+q'))
        with self.assertRaises(lists.ListError):
            reference.Reference(catalogue).index_list()

    def test_enums_outside_classes_are_on_their_module_page(self):
        module = self.documents['qtalpha.html'].decode('latin-1')
        self.assertIn('<h2>Enums</h2>', module)
        self.assertIn('<li><a name="QtMsgType"></a><b>QtMsgType</b>: <code>QtDebugMsg</code>, <code>QtWarningMsg</code>'
                      '</li>', module)
        self.assertEqual(reference.Reference(model.build(CATALOGUE_DATA, CATALOGUE_DATA, MODULES))
                         .type_address('QtMsgType'), 'qtalpha.html#QtMsgType')

    def test_signature_types_link_to_classes_and_enums(self):
        widget = self.documents['qwidget.html'].decode('latin-1')
        self.assertIn('<a name="show"></a>', widget)
        self.assertIn('flags: <a href="qt.html#AlignmentFlag">Qt.AlignmentFlag</a>', widget)
        self.assertIn('Inherits <a href="qobject.html">QObject</a> and <a href="qpaintdevice.html">QPaintDevice</a>.',
                      widget)
        members = self.documents['qdialog-members.html'].decode('latin-1')
        self.assertIn('<a href="qobject.html#deleteLater">deleteLater</a> (<a href="qobject.html">QObject</a>)',
                      members)


class CommandTest(unittest.TestCase):
    def setUp(self):
        self.out = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.out)
        self.arguments = ['--bindings', CATALOGUE_DATA, '--stubs', CATALOGUE_DATA, '--modules', ','.join(MODULES),
                          '--qt-version', '6.0.0', '--out', self.out]

    def run_command(self, *argv):
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors), contextlib.redirect_stdout(io.StringIO()):
            code = make_reference.main(list(argv))
        return code, errors.getvalue()

    def test_writes_the_documents_removes_stale_ones_and_stamps(self):
        stale = os.path.join(self.out, 'qgone.html')
        kept = os.path.join(self.out, 'notes.txt')
        for path in (stale, kept):
            with open(path, 'w') as f:
                f.write('old')
        stamp = os.path.join(self.out, 'done.stamp')
        self.assertEqual(self.run_command('--stamp', stamp, *self.arguments), (0, ''))
        self.assertTrue(os.path.exists(stamp))
        self.assertFalse(os.path.exists(stale))
        self.assertTrue(os.path.exists(kept))
        self.assertEqual(sorted(n for n in os.listdir(self.out) if n.endswith(('.html', '.lst'))),
                         sorted(os.listdir(EXPECTED)))

    def test_missing_input_is_a_clear_failure(self):
        empty = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, empty)
        stamp = os.path.join(self.out, 'done.stamp')
        code, errors = self.run_command('--bindings', CATALOGUE_DATA, '--stubs', empty, '--modules', 'QtAlpha',
                                        '--qt-version', '6.0.0', '--out', self.out, '--stamp', stamp)
        self.assertEqual(code, 1)
        self.assertIn('make_reference: ', errors)
        self.assertFalse(os.path.exists(stamp))

    def test_versions_come_from_the_module_file_and_the_build(self):
        self.assertEqual(self.run_command(*self.arguments), (0, ''))
        with open(os.path.join(self.out, 'versions.lst'), encoding='ascii') as f:
            self.assertEqual(f.read(), 'Qt 6.0.0 PyQt 6.0.1\n')
        with open(os.path.join(EXPECTED, 'versions.lst'), encoding='ascii') as f:
            self.assertEqual(f.read(), 'Qt 6.0.0 PyQt 6.0.1\n')
        for what, arguments in {
                'no module declares it': ['--modules', 'QtBeta'],
                'no Qt version': ['--modules', ','.join(MODULES), '--qt-version', ''],
        }.items():
            with self.subTest(what):
                code, errors = self.run_command('--bindings', CATALOGUE_DATA, '--stubs', CATALOGUE_DATA,
                                                '--qt-version', '6.0.0', '--out', self.out, *arguments)
                self.assertEqual(code, 1)
                self.assertIn('make_reference: ', errors)


class CheckTest(unittest.TestCase):
    """The build check over the golden reference and the stand-ins of our pages."""

    def setUp(self):
        self.ours = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.ours)
        for name, text in HAND_WRITTEN.items():
            self.write(name, text)
        elsewhere = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, elsewhere)
        self.pictures = os.path.join(elsewhere, 'mapping.txt')
        with open(self.pictures, 'w') as f:
            f.write('# pictures\n16x16_contentsClass   draw\n')

    def write(self, name, text):
        with open(os.path.join(self.ours, name), 'w', encoding='latin-1') as f:
            f.write(text)

    def test_the_reference_and_our_pages_pass(self):
        self.assertEqual(run_check('--pictures', self.pictures, EXPECTED, self.ours), (0, ''))

    def test_faults_are_reported(self):
        with open(os.path.join(EXPECTED, 'contents.lst'), encoding='ascii') as f:
            contents = f.read()
        with open(os.path.join(EXPECTED, 'index.lst'), encoding='ascii') as f:
            index = f.read()
        cases = {
            'page not stored': ('index.html', '<a href="qmap.html">QMap</a>', 'qmap.html is not stored'),
            'anchor not defined': ('index.html', '<a href="qwidget.html#hide">hide</a>', 'has no anchor hide'),
            'anchor of the same page': ('index.html', '<a href="#top">top</a>', 'has no anchor top'),
            'picture not collected': ('index.html', '<img src="zwinfo.png">', 'zwinfo.png is not in the collection'),
            'picture collected': ('index.html', '<img src="16x16_contentsClass.png"><a href="qmap.html">',
                                  'qmap.html is not stored'),
            'index line short of a field': ('index.lst', index + 'QMap===qmap.html\n', 'index.lst:'),
            'unknown kind code': ('index.lst', index + 'QPoint===qpoint.html===X\n', 'unknown kind code X'),
            'member without its closing ";"': ('contents.lst', contents.replace(
                'qpoint.html#__iadd__===0;', 'qpoint.html#__iadd__===0'), 'contents.lst:'),
            'member list address': ('contents.lst', contents.replace('qpoint.html#x===', 'qpoint.html#z==='),
                                    'has no anchor z'),
        }
        for what, (name, text, message) in cases.items():
            with self.subTest(what):
                self.write(name, text)
                code, errors = run_check('--pictures', self.pictures, EXPECTED, self.ours)
                self.assertEqual(code, 1)
                self.assertIn(message, errors)
                os.remove(os.path.join(self.ours, name))
                if name in HAND_WRITTEN:
                    self.write(name, HAND_WRITTEN[name])

    def test_lists_of_our_folder_count_over_the_generated_ones(self):
        # Two lists of one name in two folders is a fault of the store, not of the check.
        self.write('index.lst', 'QPoint===qpoint.html===C\n')
        with self.assertRaises(SystemExit):
            make_store.collect([EXPECTED, self.ours])


@unittest.skipUnless(os.path.exists('/usr/bin/python3'), "needs Debian's Python 3 with PyQt6")
class SamplesTest(unittest.TestCase):
    def test_samples_run_and_failures_are_named(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        with open(os.path.join(folder, 'guide.html'), 'w', encoding='latin-1') as f:
            f.write('<pre class="signatures">\nshow() -&gt; None\n</pre>\n'
                    '<pre>\nimport sys\nfrom PyQt6.QtWidgets import QApplication, QInputDialog\n'
                    'app = QApplication(sys.argv)\nprint(QInputDialog.getText(None, "a", "b"))\n'
                    'sys.exit(app.exec())\n</pre>\n'
                    '<pre>\nprint(1 &lt; 2)\nundefined_name\n</pre>\n')
        found = list(run_samples.samples(folder))
        self.assertEqual([(page, number) for page, number, _ in found], [('guide.html', 2), ('guide.html', 3)])
        self.assertEqual(found[1][2], 'print(1 < 2)\nundefined_name\n')
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors), contextlib.redirect_stdout(io.StringIO()):
            code = run_samples.main(['--python', '/usr/bin/python3', folder])
        self.assertEqual(code, 1)
        self.assertIn('guide.html, sample 3', errors.getvalue())
        self.assertIn("NameError: name 'undefined_name'", errors.getvalue())
        self.assertNotIn('sample 2', errors.getvalue())


class StoreTest(unittest.TestCase):
    def test_pages_by_bytes_then_contents_then_index(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        for name in ('index.lst', 'versions.lst', 'zwabout.html', 'contents.lst', 'Zed.html', 'aboutqt.html',
                     'a-b.html'):
            with open(os.path.join(folder, name), 'w') as f:
                f.write(name)
        self.assertEqual([name for name, _ in make_store.collect([folder])],
                         ['Zed.html', 'a-b.html', 'aboutqt.html', 'zwabout.html', 'contents.lst', 'index.lst',
                          'versions.lst'])
        for bad in ('notes.txt', '.hidden.html'):
            with self.subTest(bad):
                with open(os.path.join(folder, bad), 'w') as f:
                    f.write('')
                with self.assertRaises(SystemExit):
                    make_store.collect([folder])
                os.remove(os.path.join(folder, bad))


if __name__ == '__main__':
    unittest.main()
