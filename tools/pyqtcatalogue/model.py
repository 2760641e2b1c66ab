"""The parsed model of the PyQt6 API: modules, classes, their bases and members.

Built from the SIP files (classes, bases, access, virtual, static, signals, slots)
and the stubs of the built modules (what exists here, Python signatures). The class
catalogue's two lists are one projection of it (see lists.py); the documentation
pages are another, so both read the same model.
"""

import html
import re

from . import sipparser
from . import stubparser

# The modules the IDE knows, in the order they are listed.
DEFAULT_MODULES = ('QtCore', 'QtGui', 'QtWidgets', 'QtNetwork', 'QtXml', 'QtSql',
                   'QtPrintSupport', 'QtSvg')

# Member kind codes of the lists.
PUBLIC_METHOD, PROTECTED_METHOD, STATIC_METHOD = '+f', '-f', '+F'
PUBLIC_SLOT, PROTECTED_SLOT, SIGNAL = '+S', '-S', '+s'
VALUE, RELATED, UNGIVEN = '+v', '+R', ''


class Member:
    """One member as the lists and pages show it.

    role says what it is: 'constructor', 'method', 'signal', 'operator', 'enum',
    'enumerator', 'class' (a nested class), 'attribute', 'function' (module level) or
    'constant' (module level). For an enumerator, `scope` names its enum; for a
    nested class, `target` is the class's full name.
    """

    __slots__ = ('name', 'signature', 'kind', 'virtual', 'anchor', 'role', 'result',
                 'scope', 'target')

    def __init__(self, name, signature, kind, virtual=False, anchor=None, role='method',
                 result='', scope='', target=''):
        self.name = name
        self.signature = signature
        self.kind = kind
        self.virtual = virtual
        self.anchor = anchor if anchor is not None else name
        self.role = role
        self.result = result
        self.scope = scope
        self.target = target

    def __repr__(self):
        return 'Member(%r, %r, %r%s)' % (self.kind, self.signature, self.anchor,
                                         ', virtual' if self.virtual else '')


class PyClass:
    """A class (or namespace, or nested class: the name is then dotted)."""

    def __init__(self, name, module, bases, namespace=False):
        self.name = name
        self.module = module
        self.bases = bases              # direct bases that the model holds, in declaration order
        self.namespace = namespace
        self.members = []
        self.ancestors = []             # root first, the first direct base last
        self.kind = 'C'                 # 'C' plain, 'O' derived from QObject, 'W' widget

    @property
    def page(self):
        return page_name(self.name)

    @property
    def outer(self):
        return self.name.rpartition('.')[0]


class Module:
    def __init__(self, name):
        self.name = name
        self.classes = []               # class names in stub order
        self.functions = []             # Member, role 'function' or 'constant'
        self.enums = []                 # Member, role 'enum' or 'enumerator': the enums outside classes

    @property
    def page(self):
        return page_name(self.name)


class ModelError(Exception):
    pass


def page_name(name):
    """The reference page of a class or module: its name in lower case with ".html"."""
    return name.lower() + '.html'


class Catalogue:
    def __init__(self):
        self.modules = []               # Module, in the order asked for
        self.classes = {}               # name -> PyClass, module order then stub order

    def figures(self):
        members = sum(len(c.members) for c in self.classes.values())
        members += sum(len(m.functions) for m in self.modules)
        virtuals = sum(1 for c in self.classes.values() for m in c.members if m.virtual)
        return {'classes': len(self.classes), 'members': members, 'virtuals': virtuals}


# C++ types as a Python reader knows them, for signals (the stubs give no signature).
_SIMPLE_TYPES = {
    'QString': 'str', 'QByteArray': 'QByteArray', 'bool': 'bool', 'double': 'float',
    'float': 'float', 'qreal': 'float', 'QStringList': 'list[str]', 'QVariant': 'Any',
    'QVariantList': 'list[Any]', 'QVariantMap': 'dict[str, Any]', 'SIP_PYOBJECT': 'Any',
}


def python_type(cpp):
    text = re.sub(r'\b(const|volatile|unsigned|signed)\b', ' ', cpp).replace('&', ' ').replace('*', ' ')
    text = ' '.join(text.split())
    m = re.match(r'^Q(?:List|Vector|Set)<(.*)>$', text)
    if m:
        return 'list[%s]' % python_type(m.group(1))
    if text in _SIMPLE_TYPES:
        return _SIMPLE_TYPES[text]
    if re.match(r'^(int|long|short|char|uint|ulong|ushort|q(u)?int\d+|qsizetype|size_t|WId|long long)$', text):
        return 'int'
    return text.replace('::', '.').replace(' ', '') or 'Any'


# C++ defaults that read differently in Python.
_PYTHON_DEFAULTS = {
    'false': 'False', 'true': 'True', 'QString()': "''", 'QStringList()': '[]', 'QVariant()': 'None',
    'QByteArray()': 'QByteArray()', 'QChar()': "'\\x00'", 'USHRT_MAX': '65535', 'UINT64_MAX': '18446744073709551615',
    'QtDebugMsg': 'QtMsgType.QtDebugMsg', 'GL_TEXTURE_2D': '0x0de1', 'GL_RGBA8': '0x8058',
    'GL_COLOR_BUFFER_BIT': '0x4000', 'GL_NEAREST': '0x2600',
}


class Enums:
    """The enums of the stubs: `values` maps (scope, value) to "Scope.Enum.value" for
    every enumerator, `names` holds every "Scope.Enum"."""

    def __init__(self, stub_modules=()):
        self.values = {}
        self.names = set()
        for stub in stub_modules:
            for name, stub_class in stub.classes.items():
                if stub_class.enum and '.' in name:
                    self.names.add(name)
                    scope = name.rpartition('.')[0]
                    for kind, value, _ in stub_class.members:
                        if kind == 'value':
                            self.values.setdefault((scope, value), name + '.' + value)

    def named(self, annotation):
        """The enum that a type annotation names, with or without its module, or None."""
        parts = annotation.split('.')
        return next(('.'.join(parts[i:]) for i in range(len(parts) - 1) if '.'.join(parts[i:]) in self.names),
                    None)


def python_default(cpp, cpp_type, enums):
    """A C++ default as PyQt6's stubs give it: None for a null pointer, False and True,
    numbers without their C++ suffix, and an enumerator under its class and enum."""
    text = cpp.strip()
    if text in ('0', 'nullptr', 'NULL', 'Q_NULLPTR') and '*' in cpp_type:
        return 'None'
    if text in _PYTHON_DEFAULTS:
        return _PYTHON_DEFAULTS[text]
    if re.fullmatch(r'Q(?:List|Vector)<.*>\(\)', text):
        return '[]'
    if re.fullmatch(r'Q(?:Map|Hash)<.*>\(\)', text):
        return '{}'
    latin1 = re.fullmatch(r'QLatin1String\("(.*)"\)', text)
    if latin1:
        return repr(latin1.group(1))
    # A value made of a null pointer is the empty value.
    text = re.sub(r'\b(Q\w+)\((?:nullptr|NULL|0)\)', r'\1()', text)
    number = re.fullmatch(r'(-?(?:0x[0-9A-Fa-f]+|\d+(?:\.\d*)?(?:[eE][-+]?\d+)?))[uUlLfF]*', text)
    if number:
        return number.group(1)

    def scoped(match):
        return enums.values.get((match.group(1), match.group(2)), match.group(1) + '.' + match.group(2))
    text = re.sub(r'\b([A-Za-z_]\w*)::([A-Za-z_]\w*)\b(?!::)', scoped, text)
    return text.replace('::', '.')


def _with_default(param, default, enums):
    """The stub's parameter with its "= ..." replaced by the default, when there is one.
    A flags type of C++ (its enum's name in the plural) does not exist in PyQt6: its
    value is given in the parameter's enum."""
    if not default or not param.endswith('= ...'):
        return param
    annotation = re.fullmatch(r'.*?:\s*([\w.]+)\s*= \.\.\.', param)
    enum = enums.named(annotation.group(1)) if annotation else None
    flags = re.fullmatch(r'([\w.]+)\((.*)\)', default)
    if enum and flags and not flags.group(1).endswith(enum):
        default = flags.group(2) or annotation.group(1) + '(0)'
    return param[:-len('...')] + default


def _docstring_default(text, enums):
    """A default as PyQt6's docstrings give it, its enum values named through their enum
    as the stubs' defaults are."""
    text = html.unescape(text)
    # Some keep a C++ cast to the flags type around the value.
    cast = re.fullmatch(r'static_cast<.*>\((.*)\)', text)
    if cast:
        text = cast.group(1)
    return python_default(re.sub(r'\b([A-Za-z_]\w*)\.(?=[A-Za-z_])', r'\1::', text), '', enums)


def _docstring_param(param, enums):
    head, equals, default = param.partition(' = ')
    if not equals:
        return param
    annotation = head.partition(':')[2].strip()
    # "{}" is C++'s empty braces unless the parameter takes a dict.
    if default.strip() == '{}' and not re.match(r'(?:Dict|dict)\[', annotation):
        default = annotation + '()' if annotation else 'None'
    return _with_default(head + ' = ...', _docstring_default(default, enums), enums)


def _documented(overloads, documented, enums, extra):
    """The stubs' overloads with the defaults of PyQt6's docstrings, matched by the names
    of the parameters, then, when `extra`, the docstrings' overloads that the stubs leave
    out."""
    if not documented:
        return overloads
    merged, matched = [], set()
    for stub in overloads:
        names = _parameter_names(stub)
        at = next((i for i, d in enumerate(documented) if i not in matched and _parameter_names(d) == names), None)
        if at is None:
            merged.append(stub)
            continue
        matched.add(at)
        params = [_docstring_param(p.partition(' = ')[0] + ' = ' + d.partition(' = ')[2], enums)
                  if p.endswith('= ...') and ' = ' in d else p for p, d in zip(stub.params, documented[at].params)]
        merged.append(stubparser.StubFunction(stub.name, params, stub.result, stub.static))
    for at, doc in enumerate(documented if extra else []):
        if at not in matched:
            merged.append(stubparser.StubFunction(doc.name, [_docstring_param(p, enums) for p in doc.params],
                                                  doc.result, doc.static))
    return merged


def _signature(name, params, result=''):
    text = name + ('( %s )' % ', '.join(params) if params else '()')
    if result and result != 'None':
        text += ' -> ' + result
    return text


def _signal_signature(function, enums):
    params = []
    for (cpp_type, param_name), default in zip(function.params, function.defaults):
        ptype = python_type(cpp_type)
        text = '%s: %s' % (param_name, ptype) if param_name else ptype
        if default:
            value = python_default(default, cpp_type, enums)
            if value == 'None' and param_name:
                text = '%s: Optional[%s]' % (param_name, ptype)
            text += ' = ' + value
        params.append(text)
    return _signature(function.name, params)


def _stub_params(stub, sip, enums):
    """The stub's parameters with the SIP declaration's defaults in place of "...": each
    found by its name, else by its place."""
    if sip is None:
        return stub.params
    names = [n for _, n in sip.params]
    params = []
    for index, (param, name) in enumerate(zip(stub.params, _parameter_names(stub))):
        at = names.index(name) if name in names else index
        default = sip.defaults[at] if at < len(sip.defaults) else ''
        cpp_type = sip.params[at][0] if at < len(sip.params) else ''
        params.append(_with_default(param, python_default(default, cpp_type, enums) if default else '',
                                    enums))
    return params


def _function_kind(sip_function, static):
    if static or (sip_function is not None and sip_function.static):
        return STATIC_METHOD
    if sip_function is None:
        return PUBLIC_METHOD
    return {
        'public slot': PUBLIC_SLOT, 'protected slot': PROTECTED_SLOT, 'signal': SIGNAL,
        'protected': PROTECTED_METHOD,
    }.get(sip_function.section, PUBLIC_METHOD)


def _is_dunder(name):
    return name.startswith('__') and name.endswith('__') and len(name) > 4


def _parameter_names(stub):
    return [p.split(':')[0].split('=')[0].strip().lstrip('*') for p in stub.params]


def _pair(stub, sip_functions, used):
    """The SIP declaration behind a stub overload: the one with the same parameter
    names, else the same count, else the first; unused ones first."""
    names = _parameter_names(stub)

    def score(index):
        sip = sip_functions[index]
        sip_names = [n or 'a%d' % i for i, (_, n) in enumerate(sip.params)]
        return ((3 if sip_names == names else 2 if len(sip_names) == len(names) else 0)
                + (1 if sip.static == stub.static else 0) + (4 if index not in used else 0), -index)
    if not sip_functions:
        return None
    best = max(range(len(sip_functions)), key=score)
    used.add(best)
    return sip_functions[best]


def _methods(cls, name, overloads, sip_functions, enums):
    """One member per stub overload, each with the attributes of its SIP declaration."""
    members = []
    short = cls.name.rpartition('.')[2]
    used = set()
    for stub in overloads:
        sip = _pair(stub, sip_functions, used)
        params = _stub_params(stub, sip, enums)
        if name == '__init__':
            kind = PROTECTED_METHOD if sip is not None and sip.section == 'protected' else PUBLIC_METHOD
            members.append(Member(short, _signature(short, params), kind, role='constructor'))
        elif _is_dunder(name):
            members.append(Member(name, _signature(name, params, stub.result), UNGIVEN,
                                  virtual=bool(sip and sip.virtual), role='operator', result=stub.result))
        else:
            members.append(Member(name, _signature(name, params, stub.result),
                                  _function_kind(sip, stub.static), virtual=bool(sip and sip.virtual),
                                  role='method', result=stub.result))
    return members


def _enum_members(name, stub):
    """The enum `name` and its values, each anchored at the enum."""
    return [Member(name, name, VALUE, role='enum')] + [
        Member(value, value, VALUE, anchor=name, role='enumerator', scope=name)
        for kind, value, _ in stub.members if kind == 'value']


def _class_members(cls, stub, sip, stubs, enums, documented):
    by_name = {}
    for kind, name, payload in stub.members:
        by_name.setdefault(name, []).append((kind, payload))
    order = list(sip.order) if sip is not None else []
    for _, name, _ in stub.members:
        if name not in order:
            order.append(name)
    sip_functions = {}
    if sip is not None:
        for function in sip.functions:
            sip_functions.setdefault(function.name, []).append(function)
    # Functions that only the docstrings know (those QtGui adds to the Qt namespace).
    order += [n for n in documented if n not in order]
    for name in order:
        entries = by_name.get(name, [])
        if not entries and (name not in documented or _is_dunder(name)):
            continue        # declared for another platform or version, or a protocol of sip's
        overloads = [payload for kind, payload in entries if kind == 'def']
        if overloads or not entries:
            # The stubs leave out constructors over sip.voidptr; other overloads
            # they lack are those of Python's own protocols (connect, __getattr__).
            overloads = _documented(overloads, documented.get(name), enums, name == '__init__' or not entries)
        if overloads:
            cls.members += _methods(cls, name, overloads, sip_functions.get(name, []), enums)
        elif entries[0][0] == 'signal':
            declared = [f for f in sip_functions.get(name, []) if f.section == 'signal']
            if declared:
                cls.members += [Member(name, _signal_signature(f, enums), SIGNAL, role='signal')
                                for f in declared]
            else:
                cls.members.append(Member(name, name + '()', SIGNAL, role='signal'))
        elif entries[0][0] == 'class':
            nested = stubs.get(cls.name + '.' + name)
            if nested is not None and nested.enum:
                cls.members += _enum_members(name, nested)
            else:
                cls.members.append(Member(name, name, VALUE, role='class', target=cls.name + '.' + name))
        else:
            cls.members.append(Member(name, name, VALUE, role='attribute', result=entries[0][1] or ''))


def _linearise(name, classes, seen=()):
    """The C3 order of `name` and its ancestors (Python's method resolution order)."""
    if name in seen:
        raise ModelError('class %s derives from itself' % name)
    cls = classes[name]
    sequences = [_linearise(b, classes, seen + (name,)) for b in cls.bases] + [list(cls.bases)]
    result = [name]
    sequences = [list(s) for s in sequences if s]
    while sequences:
        for seq in sequences:
            head = seq[0]
            if not any(head in other[1:] for other in sequences):
                break
        else:
            raise ModelError('no consistent order of the bases of %s' % name)
        result.append(head)
        sequences = [s[1:] if s[0] == head else s for s in sequences]
        sequences = [s for s in sequences if s]
    return result


def _resolve_base(base, cls_name, known):
    outer = cls_name.rpartition('.')[0]
    while True:
        candidate = (outer + '.' + base) if outer else base
        if candidate in known:
            return candidate
        if not outer:
            return None
        outer = outer.rpartition('.')[0]


# What a value written in C++ leaves in a signature.
_CPP = re.compile(r'::|static_cast|\bnullptr\b|\bQ\w+<|\b[A-Z0-9_]+_MAX\b|\bGL_[A-Z0-9_]+\b|&\w+;|\bQLatin1String\b'
                  r'|\bQChar\(\)|(?<![.\w])QtDebugMsg\b|(?<!\]) = \{\}')


def _check_python(catalogue, docstrings):
    """The build's check against PyQt6's docstrings: every overload they give of every
    class and module documented is on its page, and every signature reads as Python (a
    default that the docstrings and our translation of C++ both leave in C++ stops the
    build)."""
    found = []
    modules = {m.name: m for m in catalogue.modules}
    for owner_name, members in docstrings.items():
        # Enums are no classes of the model.
        owner = catalogue.classes.get(owner_name) or modules.get(owner_name)
        shown_members = owner.members if isinstance(owner, PyClass) else owner.functions if owner else []
        for name, overloads in members.items() if owner else ():
            shown = owner.name.rpartition('.')[2] if name == '__init__' else name
            if _is_dunder(shown):
                continue
            count = sum(1 for m in shown_members
                        if m.name == shown and m.role in ('constructor', 'method', 'signal', 'function'))
            if count < len(overloads):
                found.append('%s.%s: %d of the %d overloads of the docstring' % (owner_name, name, count,
                                                                                len(overloads)))
    for owner in list(catalogue.classes.values()) + catalogue.modules:
        for member in getattr(owner, 'members', None) or getattr(owner, 'functions', []):
            if member.role in ('constructor', 'method', 'operator', 'function') and _CPP.search(member.signature):
                found.append('%s: %s' % (owner.name, member.signature))
    if found:
        raise ModelError('%d signatures differ from PyQt6\'s, first %s' % (len(found), '; '.join(found[:5])))


def build(bindings_dir, stubs_dir, module_names=DEFAULT_MODULES, docstrings=None):
    """The catalogue of the given modules, read from the SIP files and the stubs, with the
    defaults and overloads of PyQt6's docstrings when given (see docstrings.py)."""
    catalogue = Catalogue()
    parsed = []
    for module_name in module_names:
        parsed.append((sipparser.parse_module(bindings_dir, module_name),
                       stubparser.parse_module(stubs_dir, module_name)))
    enums = Enums(stub for _, stub in parsed)
    stub_bases = {}
    for sip, stub in parsed:
        module = Module(sip.name)
        catalogue.modules.append(module)
        for name, stub_class in stub.classes.items():
            if stub_class.enum:
                if '.' not in name:
                    module.enums += _enum_members(name, stub_class)
                continue
            if name in catalogue.classes:
                raise ModelError('class %s is declared by two modules' % name)
            sip_class = sip.classes.get(name)
            cls = PyClass(name, module.name, [], namespace=bool(sip_class and sip_class.namespace))
            catalogue.classes[name] = cls
            stub_bases[name] = stub_class.bases
            module.classes.append(name)
            _class_members(cls, stub_class, sip_class, stub.classes, enums, (docstrings or {}).get(name, {}))
        module_documented = (docstrings or {}).get(module.name, {})
        overloads = {}
        for function in stub.functions:
            if not _is_dunder(function.name):
                overloads.setdefault(function.name, []).append(function)
        for name, functions in overloads.items():
            for function in _documented(functions, module_documented.get(name), enums, False):
                module.functions.append(Member(name, _signature(name, function.params, function.result),
                                               RELATED, role='function', result=function.result))
        for name, value_type in stub.values:
            module.functions.append(Member(name, name, VALUE, role='constant', result=value_type))
    for name, cls in catalogue.classes.items():
        for base in stub_bases[name]:
            resolved = _resolve_base(base, name, catalogue.classes)
            if resolved is not None:
                cls.bases.append(resolved)
    for name, cls in catalogue.classes.items():
        order = _linearise(name, catalogue.classes)
        cls.ancestors = list(reversed(order[1:]))
        family = set(order)
        cls.kind = 'W' if 'QWidget' in family else 'O' if 'QObject' in family else 'C'
    if docstrings is not None:
        _check_python(catalogue, docstrings)
    pages = {}
    for owner in list(catalogue.classes) + [m.name for m in catalogue.modules]:
        page = page_name(owner)
        if page in pages:
            raise ModelError('%s and %s would share the page %s' % (pages[page], owner, page))
        pages[page] = owner
    return catalogue
