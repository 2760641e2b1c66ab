"""The browser's generated reference against the PyQt6 it describes, which is the oracle.

Run by the interpreter that imports that PyQt6, with NB_REFERENCE_DIR naming the folder
of the generated documents and NB_REFERENCE_MODULES the modules they cover (comma
separated).
"""

import enum
import html
import importlib
import os
import re
import unittest

FOLDER = os.environ['NB_REFERENCE_DIR']
MODULES = {name: importlib.import_module('PyQt6.' + name) for name in os.environ['NB_REFERENCE_MODULES'].split(',')}


def contents():
    """(owner, [(kind, signature)]) of every line of the browser's contents list."""
    with open(os.path.join(FOLDER, 'contents.lst'), encoding='ascii') as f:
        for line in f.read().splitlines():
            head, _, text = line.partition('@')
            records = [record.split('===') for record in text[:-1].split(';;')] if text else []
            yield head.split('===')[1], [(fields[0], fields[1]) for fields in records]


def owner_object(name):
    """The module or the class (dotted when nested) of a contents line."""
    if name in MODULES:
        return MODULES[name]
    for module in MODULES.values():
        found = module
        for part in name.split('.'):
            found = getattr(found, part, None)
        if found is not None:
            return found
    raise LookupError(name)


def has(owner, name):
    """The owner has the attribute: hasattr, or an attribute of the instances that sip
    refuses to read from the class itself but keeps in its dictionary."""
    return hasattr(owner, name) or (isinstance(owner, type) and any(name in vars(k) for k in owner.__mro__))


def split_parameters(text):
    parts, depth, current = [], 0, ''
    for c in text:
        depth += c in '([{'
        depth -= c in ')]}'
        if c == ',' and depth == 0:
            parts.append(current.strip())
            current = ''
        else:
            current += c
    return [p for p in parts + [current.strip()] if p]


_CALL = re.compile(r'^(\w+)\((.*)\)(?:\s*->.*)?$')


def overloads(text, name):
    """{parameter names: {name: default text}} of each overload of a signature text or docstring."""
    found = []
    for line in text.split('\n'):
        match = _CALL.match(line.strip())
        if not match or match.group(1) != name:
            continue
        params = [p for p in split_parameters(match.group(2)) if p != 'self']
        names = tuple(p.partition(':')[0].partition('=')[0].strip() for p in params)
        found.append((names, {n: p.partition(' = ')[2] for n, p in zip(names, params) if ' = ' in p}))
    return found


class Lenient:
    """A PyQt6 object whose missing attributes are looked for among the values of its
    enums, as the docstrings name enum values through the C++ scope (Qt.ChecksumIso3309)."""

    def __init__(self, value):
        self.value = value

    def __getattr__(self, name):
        if hasattr(self.value, name):
            return Lenient(getattr(self.value, name))
        for member in vars(self.value).values():
            if isinstance(member, type) and issubclass(member, enum.Enum) and name in member.__members__:
                return Lenient(member[name])
        raise AttributeError(name)


def value_of(text, lenient):
    names = {}
    for module in MODULES.values():
        names.update(vars(module))
    names['enum'] = enum
    if lenient:
        names = {k: Lenient(v) for k, v in names.items()}
    value = eval(html.unescape(text), names)  # noqa: S307 - the texts are PyQt6's and ours
    return value.value if isinstance(value, Lenient) else value


class ReferenceTest(unittest.TestCase):
    def test_every_member_record_names_what_pyqt6_has(self):
        missing, records = [], 0
        for owner_name, members in contents():
            owner = owner_object(owner_name)
            short = owner_name.rpartition('.')[2]
            for kind, signature in members:
                records += 1
                name = signature.partition('(')[0].strip()
                # A constructor is the class called.
                if name == short and isinstance(owner, type):
                    continue
                place = owner
                *path, last = name.split('.')
                for part in path:
                    place = getattr(place, part, None)
                if place is None or not has(place, last):
                    missing.append('%s.%s' % (owner_name, name))
        self.assertGreater(records, 10000)
        self.assertEqual(missing[:20], [], '%d records name what PyQt6 lacks' % len(missing))

    def test_module_functions_take_the_defaults_of_the_docstrings(self):
        faults, compared = [], 0
        for owner_name, members in contents():
            if owner_name not in MODULES:
                continue
            module = MODULES[owner_name]
            for kind, signature in members:
                name = signature.partition('(')[0].strip()
                doc = getattr(getattr(module, name, None), '__doc__', None)
                if '(' not in signature or not isinstance(doc, str):
                    continue
                documented = dict(overloads(doc, name))
                for names, defaults in overloads(signature, name) if documented else ():
                    if names not in documented:
                        faults.append('%s: no such overload in the docstring' % signature)
                        continue
                    for parameter, text in documented[names].items():
                        compared += 1
                        shown = defaults.get(parameter)
                        try:
                            if shown is None or value_of(shown, False) != value_of(text, True):
                                faults.append('%s: %s = %s, the docstring has %s' % (name, parameter, shown, text))
                        except Exception as error:  # noqa: BLE001 - any failure is a fault shown
                            faults.append('%s: %s = %s: %r' % (name, parameter, shown, error))
        self.assertGreater(compared, 50)
        self.assertEqual(faults, [])


if __name__ == '__main__':
    unittest.main()
