"""Makes the PyQt class catalogue's lists, or checks them against the model.

    python3 -m pyqtcatalogue generate --bindings DIR --stubs DIR --out DIR [--modules A,B]
    python3 -m pyqtcatalogue check    --bindings DIR --stubs DIR --out DIR [--modules A,B] [--stamp FILE]
    python3 -m pyqtcatalogue highlight --bindings DIR --stubs DIR --out FILE --template FILE [--modules A,B]
    python3 -m pyqtcatalogue names --out FILE
    python3 -m pyqtcatalogue codings --out FILE

generate writes "contents.lst" and "hierarchy.lst" into the output folder and prints
the figures; check reads them back and fails unless they give the model's records;
highlight writes the Python highlight definition made from the template (see
highlight.py); names writes the C++ tables of what a Python name is (see names.py),
codings the C++ tables of the codings a Python coding line may name (see
codings.py); those two need no PyQt6.
"""

import argparse
import os
import sys
import time

from . import codings
from . import highlight
from . import lists
from . import model
from . import names

CONTENTS = 'contents.lst'
HIERARCHY = 'hierarchy.lst'


def _write(path, text, encoding='ascii'):
    # Written beside and renamed, so a failed run leaves no half list for the build to embed.
    temporary = path + '.part'
    with open(temporary, 'w', encoding=encoding, newline='\n') as f:
        f.write(text)
    os.replace(temporary, path)


def _read(path):
    with open(path, encoding='ascii', newline='') as f:
        return f.read()


def generate(catalogue, out):
    os.makedirs(out, exist_ok=True)
    _write(os.path.join(out, CONTENTS), lists.write_contents(lists.contents_records(catalogue)))
    _write(os.path.join(out, HIERARCHY), lists.write_hierarchy(lists.hierarchy_records(catalogue)))


def check(catalogue, out):
    lists.compare(lists.contents_records(catalogue), lists.read_contents(_read(os.path.join(out, CONTENTS))),
                  CONTENTS)
    lists.compare(lists.hierarchy_records(catalogue), lists.read_hierarchy(_read(os.path.join(out, HIERARCHY))),
                  HIERARCHY)


def write_highlight(catalogue, template, out):
    with open(template, encoding='utf-8') as f:
        _write(out, highlight.fill(f.read(), catalogue), 'utf-8')


def main(argv=None):
    parser = argparse.ArgumentParser(prog='pyqtcatalogue')
    parser.add_argument('command', choices=('generate', 'check', 'highlight', 'names', 'codings'))
    parser.add_argument('--bindings', help="folder of PyQt6's SIP files (one folder per module)")
    parser.add_argument('--stubs', help="folder of PyQt6's .pyi stub files")
    parser.add_argument('--out', required=True,
                        help='folder of the two lists, or the highlight definition, or the C++ source')
    parser.add_argument('--template', help='template of the Python highlight definition')
    parser.add_argument('--modules', default=','.join(model.DEFAULT_MODULES))
    parser.add_argument('--stamp', help='file touched when the check passes')
    args = parser.parse_args(argv)
    started = time.monotonic()
    if args.command in ('names', 'codings'):
        try:
            _write(args.out, (names if args.command == 'names' else codings).source())
        except OSError as error:
            print('pyqtcatalogue: %s' % error, file=sys.stderr)
            return 1
        return 0
    if not args.bindings or not args.stubs:
        parser.error('%s needs --bindings and --stubs' % args.command)
    try:
        catalogue = model.build(args.bindings, args.stubs, [m for m in args.modules.split(',') if m])
        if args.command == 'generate':
            generate(catalogue, args.out)
        elif args.command == 'highlight':
            if not args.template:
                parser.error('highlight needs --template')
            write_highlight(catalogue, args.template, args.out)
        else:
            check(catalogue, args.out)
    except (OSError, UnicodeError, model.ModelError, lists.ListError,
            model.sipparser.SipError, model.stubparser.StubError, highlight.HighlightError) as error:
        print('pyqtcatalogue: %s' % error, file=sys.stderr)
        return 1
    if args.command == 'generate':
        figures = catalogue.figures()
        print('pyqtcatalogue: %d classes, %d members, %d virtual, in %.2f s'
              % (figures['classes'], figures['members'], figures['virtuals'], time.monotonic() - started))
    elif args.command == 'check':
        print('pyqtcatalogue: the lists read back into the model')
        if args.stamp:
            _write(args.stamp, '')
    return 0


if __name__ == '__main__':
    sys.exit(main())
