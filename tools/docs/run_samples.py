#!/usr/bin/env python3
"""Runs every code sample of our guide pages, as shown, and fails when one fails.

Usage: run_samples.py --python INTERPRETER FOLDER [FOLDER ...]

A sample is the text of a <pre> block of a page (tags removed, entities resolved);
a block with class="signatures" lists signatures and is no sample. Each runs in a
folder of its own, on the offscreen platform, under the interpreter the IDE runs
programs with. An application's event loop runs only briefly, so a sample that shows
a window ends, and a modal dialog is cancelled at once.
"""
import argparse
import concurrent.futures
import html
import os
import re
import subprocess
import sys
import tempfile

BLOCK = re.compile(r'<pre(?P<attributes>[^>]*)>(?P<text>.*?)</pre>', re.S)
TIMEOUT = 60

# Run before a sample, in place of the application classes: the event loop quits a
# moment after it starts, and a modal dialog is cancelled as a user would.
BRIEF_APPLICATION = '''
import PyQt6.QtCore
import PyQt6.QtWidgets
from PyQt6.QtCore import QTimer
from PyQt6.QtWidgets import QDialog


def _brief(module, name):
    original = getattr(module, name)

    class Brief(original):
        def __init__(self, *args):
            super().__init__(*args)
            self._cancel = QTimer(self)
            self._cancel.timeout.connect(Brief._cancelModal)
            self._cancel.start(100)

        @staticmethod
        def _cancelModal():
            modal = getattr(original, 'activeModalWidget', lambda: None)()
            if isinstance(modal, QDialog):
                modal.reject()
            elif modal is not None:
                modal.close()

        @staticmethod
        def exec():
            QTimer.singleShot(200, original.quit)
            return original.exec()

    Brief.__name__ = name
    setattr(module, name, Brief)


_brief(PyQt6.QtCore, 'QCoreApplication')
_brief(PyQt6.QtWidgets, 'QApplication')
'''


def samples(folder):
    """(page, number, text) of every sample of the folder's pages, in name order."""
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.html'):
            continue
        with open(os.path.join(folder, name), encoding='latin-1') as f:
            page = f.read()
        for number, block in enumerate(BLOCK.finditer(page), 1):
            if 'signatures' in block.group('attributes'):
                continue
            yield name, number, html.unescape(re.sub(r'<[^>]+>', '', block.group('text'))).strip('\n') + '\n'


def run(python, text):
    """The error output of a failed run, or None."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'sample.py'), 'w', encoding='utf-8') as f:
            f.write(text)
        with open(os.path.join(folder, 'brief.py'), 'w', encoding='utf-8') as f:
            f.write(BRIEF_APPLICATION + '\nimport runpy\nrunpy.run_path("sample.py", run_name="__main__")\n')
        environment = dict(os.environ, QT_QPA_PLATFORM='offscreen', HOME=folder, XDG_RUNTIME_DIR=folder)
        try:
            done = subprocess.run([python, '-B', 'brief.py'], cwd=folder, env=environment,
                                  capture_output=True, text=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return 'did not end within %d s' % TIMEOUT
        if done.returncode != 0:
            return done.stderr.strip() or 'exit code %d' % done.returncode
    return None


def main(argv=None):
    parser = argparse.ArgumentParser(prog='run_samples')
    parser.add_argument('--python', required=True, help='the interpreter with PyQt6')
    parser.add_argument('folders', nargs='+')
    args = parser.parse_args(argv)
    found = [sample for folder in args.folders for sample in samples(folder)]
    # A few at a time: each waits mostly for its interpreter to start.
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        errors = list(pool.map(lambda sample: run(args.python, sample[2]), found))
    failures = ['%s, sample %d:\n%s\n%s' % (page, number, text, error)
                for (page, number, text), error in zip(found, errors) if error]
    for failure in failures:
        print('run_samples: ' + failure, file=sys.stderr)
    print('run_samples: %d samples, %d failed' % (len(found), len(failures)))
    return 1 if failures or not found else 0


if __name__ == '__main__':
    sys.exit(main())
