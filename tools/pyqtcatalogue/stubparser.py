"""Reads the Python stub files (.pyi) of the built PyQt6 modules.

The stubs say what a module really offers on this system (the SIP files also hold
the declarations of other platforms and versions) and give every function its
Python signature. Classes nest by indentation; each definition takes one line.
"""

import os
import re


class StubFunction:
    def __init__(self, name, params, result, static):
        self.name = name
        self.params = params        # parameter texts without self, module prefixes removed
        self.result = result        # result annotation, '' when none
        self.static = static


class StubClass:
    def __init__(self, name, bases):
        self.name = name            # dotted for nested classes
        self.bases = bases          # as written, module prefixes removed
        self.enum = any(b.startswith('enum.') for b in bases)
        self.members = []           # (kind, name, payload): 'def' StubFunction, 'signal', 'value' type, 'class' name
        self.names = set()

    def add(self, kind, name, payload=None):
        self.members.append((kind, name, payload))
        self.names.add(name)


class StubModule:
    def __init__(self, name):
        self.name = name
        self.classes = {}           # dotted name -> StubClass, file order
        self.functions = []         # StubFunction
        self.values = []            # (name, type) of module-level constants


class StubError(Exception):
    pass


_PREFIX = re.compile(r"\b(?:PyQt6\.)?(?:Qt[A-Za-z0-9]+|typing|collections\.abc)\.(?=[A-Za-z_])")


def clean_type(text):
    """A type annotation as a reader wants it: without module prefixes and quotes."""
    text = _PREFIX.sub('', text.replace("'", '').replace('"', ''))
    return re.sub(r'\bPyQt6\.sip\.', 'sip.', text).strip()


def _split_params(text):
    parts, depth, cur = [], 0, []
    for c in text:
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif c == ',' and depth == 0:
            parts.append(''.join(cur).strip())
            cur = []
            continue
        cur.append(c)
    if ''.join(cur).strip():
        parts.append(''.join(cur).strip())
    return parts


_DEF = re.compile(r'^def\s+(\w+)\s*\((.*)\)\s*(?:->\s*(.*?))?\s*:\s*\.\.\.\s*(?:#.*)?$')
_CLASS = re.compile(r'^class\s+(\w+)\s*(?:\((.*)\))?\s*:\s*(?:\.\.\.)?\s*$')
_VALUE = re.compile(r'^(\w+)\s*=\s*\.\.\.\s*#\s*type:\s*(.*)$')
_ANNOTATED = re.compile(r'^(\w+)\s*:\s*(.*)$')


def parse_text(module, text, file_name='<text>'):
    stack = []      # (indent, StubClass)
    static = False
    for number, raw in enumerate(text.split('\n'), 1):
        line = raw.rstrip()
        stripped = line.strip()
        if not stripped or stripped.startswith('#'):
            continue
        indent = len(line) - len(line.lstrip())
        while stack and indent <= stack[-1][0]:
            stack.pop()
        owner = stack[-1][1] if stack else None
        if stripped.startswith('@'):
            static = static or stripped == '@staticmethod'
            continue
        m = _CLASS.match(stripped)
        if m:
            name = m.group(1)
            if owner is not None:
                owner.add('class', name)
                name = owner.name + '.' + name
            bases = [clean_type(b) for b in _split_params(m.group(2) or '')]
            cls = StubClass(name, bases)
            module.classes[name] = cls
            stack.append((indent, cls))
            static = False
            continue
        m = _DEF.match(stripped)
        if m:
            params = _split_params(m.group(2))
            if params and params[0] in ('self', 'cls') and not static:
                params = params[1:]
            function = StubFunction(m.group(1), [clean_type(p) for p in params],
                                    clean_type(m.group(3) or ''), static)
            static = False
            if owner is None:
                module.functions.append(function)
            else:
                owner.add('def', function.name, function)
            continue
        static = False
        m = _VALUE.match(stripped)
        if m:
            if owner is None:
                module.values.append((m.group(1), clean_type(m.group(2))))
            else:
                owner.add('value', m.group(1), clean_type(m.group(2)))
            continue
        m = _ANNOTATED.match(stripped)
        if m and owner is not None:
            kind = 'signal' if 'pyqtSignal' in m.group(2) else 'value'
            owner.add(kind, m.group(1), clean_type(m.group(2)))
            continue
        if stripped.startswith(('import ', 'from ')) or owner is None:
            continue        # imports and type aliases
        raise StubError('%s:%d: line not understood: %s' % (file_name, number, stripped))
    return module


def parse_module(stubs_dir, module_name):
    path = os.path.join(stubs_dir, module_name + '.pyi')
    if not os.path.isfile(path):
        raise StubError('no stub file for %s at %s' % (module_name, path))
    with open(path, encoding='utf-8') as f:
        return parse_text(StubModule(module_name), f.read(), path)
