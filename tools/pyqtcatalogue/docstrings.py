"""Reads the signatures that PyQt6's built modules carry in their __doc__ strings.

    from pyqtcatalogue import docstrings
    signatures = docstrings.read('/usr/bin/python3', ['QtCore', 'QtGui'])
    # {class or module name: {member name ('__init__' for constructors): [StubFunction, ...]}}

They give each overload with the defaults that Python sees, and the overloads and the
functions that the stubs leave out (constructors over sip.voidptr, the functions QtGui
adds to the Qt namespace). The interpreter given must import PyQt6: the one whose
PyQt6 the bindings and stubs belong to, which need not be the one running the build.
"""

import json
import re
import subprocess

from .stubparser import _PREFIX, StubFunction, _split_params, clean_type


class DocstringError(Exception):
    pass


# Run by the interpreter with PyQt6: prints {class or module: {name: docstring}} as
# JSON. A class's own docstring lists its constructors; a module's entry holds its
# functions.
_DUMP = r'''
import importlib, json, sys
out = {}
def documented(name, value):
    doc = getattr(value, '__doc__', None)
    return isinstance(doc, str) and doc.startswith(name + '(')
def walk(prefix, cls):
    members = {}
    if isinstance(cls.__doc__, str):
        members['__init__'] = cls.__doc__
    for name in dir(cls):
        value = getattr(cls, name, None)
        # sip fills a class's dictionary lazily, as its names are asked for: only then
        # it shows which are the class's own.
        if name not in vars(cls):
            continue
        if isinstance(value, type):
            if getattr(value, '__qualname__', '').endswith(name) and value.__module__ == cls.__module__:
                walk(prefix + name + '.', value)
            continue
        if documented(name, value):
            members[name] = value.__doc__
    out[prefix[:-1]] = members
# All first: a module adds functions to another's classes (QtGui to Qt).
for module_name in sys.argv[1:]:
    importlib.import_module('PyQt6.' + module_name)
for module_name in sys.argv[1:]:
    module = importlib.import_module('PyQt6.' + module_name)
    functions = {}
    for name, value in vars(module).items():
        if isinstance(value, type):
            if value.__module__ == module.__name__:
                walk(name + '.', value)
        elif callable(value) and documented(name, value):
            functions[name] = value.__doc__
    out[module_name] = functions
json.dump(out, sys.stdout)
'''

_LINE = re.compile(r'^(\w+)\((.*)\)\s*(?:->\s*(.*))?$')


def clean_param(text):
    """A parameter without module prefixes; the quotes of a default string stay."""
    head, equals, default = text.partition(' = ')
    return clean_type(head) + (' = ' + _PREFIX.sub('', default.strip()) if equals else '')


def parse_overloads(name, text):
    """The overloads of one docstring: each line that begins with the name and a "(";
    "self" dropped, module prefixes removed."""
    overloads = []
    for line in text.split('\n'):
        found = _LINE.match(line.strip())
        if not found or found.group(1) != name:
            continue
        params = _split_params(found.group(2))
        static = not params or params[0] != 'self'
        if not static:
            params = params[1:]
        overloads.append(StubFunction(name, [clean_param(p) for p in params], clean_type(found.group(3) or ''),
                                      static))
    return overloads


def parse(dump):
    """{owner: {member: [StubFunction]}} of the dump's {owner: {member: docstring}}, the
    owner a class or a module."""
    signatures = {}
    for class_name, members in dump.items():
        short = class_name.rpartition('.')[2]
        signatures[class_name] = {
            member: parse_overloads(short if member == '__init__' else member, text)
            for member, text in members.items()}
    return signatures


def read(python, modules):
    try:
        run = subprocess.run([python, '-B', '-c', _DUMP] + list(modules), capture_output=True, text=True,
                             timeout=300)
    except (OSError, subprocess.TimeoutExpired) as error:
        raise DocstringError('cannot run %s: %s' % (python, error))
    if run.returncode != 0:
        raise DocstringError('%s could not read the docstrings: %s' % (python, run.stderr.strip()))
    return parse(json.loads(run.stdout))
