"""Reads the declarations of SIP binding files (.sip).

Only what the catalogue needs is kept: classes, namespaces and structs with their
bases, and for each member its Python name, the access section it stands in, and
whether it is virtual or static. Code blocks (%MethodCode and the like), mapped
types and templates are skipped. Conditions (%If) are not evaluated: every branch is
read, and the stubs of the built module decide later what really exists.
"""

import keyword
import os
import re

# Directives that open a block of code or text closed by a line "%End".
_BLOCK_DIRECTIVES = {
    '%AccessCode', '%BIGetBufferCode', '%BIReleaseBufferCode', '%ConvertFromTypeCode',
    '%ConvertToSubClassCode', '%ConvertToTypeCode', '%Copying', '%Docstring',
    '%ExportedHeaderCode', '%ExportedTypeHintCode', '%FinalisationCode',
    '%GCClearCode', '%GCTraverseCode', '%GetCode', '%InitialisationCode',
    '%InstanceCode', '%MethodCode', '%ModuleCode', '%ModuleHeaderCode',
    '%PickleCode', '%PostInitialisationCode', '%PreInitialisationCode',
    '%RaiseCode', '%ReleaseCode', '%SetCode', '%TypeCode', '%TypeHeaderCode',
    '%TypeHintCode', '%UnitCode', '%UnitPostIncludeCode', '%VirtualCallCode',
    '%VirtualCatcherCode', '%VirtualErrorHandler', '%ExportedTypeHintCode',
}

_SECTIONS = {
    'public': 'public', 'protected': 'protected', 'private': 'private',
    'public slots': 'public slot', 'public Q_SLOTS': 'public slot',
    'protected slots': 'protected slot', 'protected Q_SLOTS': 'protected slot',
    'private slots': 'private', 'private Q_SLOTS': 'private',
    'signals': 'signal', 'Q_SIGNALS': 'signal',
}

_OPERATORS = {
    '+': '__add__', '-': '__sub__', '*': '__mul__', '/': '__truediv__', '%': '__mod__',
    '&': '__and__', '|': '__or__', '^': '__xor__', '<<': '__lshift__', '>>': '__rshift__',
    '+=': '__iadd__', '-=': '__isub__', '*=': '__imul__', '/=': '__itruediv__',
    '%=': '__imod__', '&=': '__iand__', '|=': '__ior__', '^=': '__ixor__',
    '<<=': '__ilshift__', '>>=': '__irshift__', '~': '__invert__', '()': '__call__',
    '[]': '__getitem__', '<': '__lt__', '<=': '__le__', '==': '__eq__', '!=': '__ne__',
    '>': '__gt__', '>=': '__ge__', '!': '__bool__',
}


class SipFunction:
    """One declared function, signal or slot."""

    def __init__(self, name, cpp_name, section, virtual, static, params, result, defaults=None):
        # params: the Python-side parameters, [(C++ type, name or '')]; defaults: the C++
        # default of each, '' for none
        self.name = name            # the Python name
        self.cpp_name = cpp_name
        self.section = section      # 'public', 'protected', 'public slot', 'protected slot', 'signal'
        self.virtual = virtual
        self.static = static
        self.params = params
        self.defaults = defaults if defaults is not None else [''] * len(params)
        self.result = result        # C++ result type, '' for constructors

    def __repr__(self):
        return 'SipFunction(%s, %s%s%s)' % (self.name, self.section,
                                            ', virtual' if self.virtual else '',
                                            ', static' if self.static else '')


class SipClass:
    """A class, struct or namespace, with its members in declaration order."""

    def __init__(self, name, bases, namespace=False):
        self.name = name            # Python name, nested classes dotted ("QTextEdit.ExtraSelection")
        self.bases = bases          # direct bases as written, '::' turned into '.'
        self.namespace = namespace
        self.functions = []         # SipFunction, declaration order
        self.order = []             # Python names of all members (functions, enums, values), first declaration order

    def note(self, name):
        if name not in self.order:
            self.order.append(name)


class SipModule:
    def __init__(self, name):
        self.name = name
        self.classes = {}           # Python name -> SipClass, declaration order
        self.functions = []         # module-level SipFunction


class SipError(Exception):
    pass


def _strip_comments(text):
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"' and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def _directive(line):
    """The directive a stripped line begins with ("%MethodCode"), or ''."""
    return line.split('(')[0].split()[0] if line.startswith('%') else ''


def _past_block(lines, i):
    """The index after the "%End" that closes the code block opened at line i."""
    i += 1
    while i < len(lines) and lines[i].strip() != '%End':
        i += 1
    return i + 1


def _past_mapped_type(lines, i):
    """The index after the braced body of the mapped type declared at line i."""
    depth = 0
    opened = False
    while i < len(lines):
        line = lines[i].strip()
        if _directive(line) in _BLOCK_DIRECTIVES:
            i = _past_block(lines, i)
            continue
        depth += line.count('{') - line.count('}')
        opened = opened or '{' in line
        i += 1
        if opened and depth <= 0:
            break
    return i


def _declaration_text(text):
    """The text with directives, code blocks and mapped types removed."""
    lines = text.split('\n')
    out = []
    i = 0
    while i < len(lines):
        stripped = lines[i].strip()
        following = lines[i + 1].strip() if i + 1 < len(lines) else ''
        if _directive(stripped) in _BLOCK_DIRECTIVES:
            i = _past_block(lines, i)
        elif '%MappedType' in stripped:
            i = _past_mapped_type(lines, i)
        elif stripped.startswith('template') and _directive(following) == '%MappedType':
            i = _past_mapped_type(lines, i + 1)
        elif stripped.startswith('%'):
            i += 1          # %If, %End, %Include, %Import, %Feature, %Module and the like
        else:
            out.append(lines[i])
            i += 1
    return '\n'.join(out)


def _statements(text):
    """Yields (kind, text): 'open' for a header before '{', 'close' for '}', 'stmt' for a statement."""
    depth = 0
    start = 0
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            i = j + 1
            continue
        if c in '([':
            depth += 1
        elif c in ')]':
            depth -= 1
        elif depth == 0 and c == ';':
            yield 'stmt', text[start:i].strip()
            start = i + 1
        elif depth == 0 and c == '{':
            yield 'open', text[start:i].strip()
            start = i + 1
        elif depth == 0 and c == '}':
            rest = text[start:i].strip()
            if rest:
                yield 'stmt', rest
            yield 'close', ''
            start = i + 1
        elif depth == 0 and c == ':' and text[i + 1:i + 2] != ':' and text[i - 1:i] != ':':
            label = text[start:i].strip()
            if label in _SECTIONS:
                yield 'section', label
                start = i + 1
        i += 1


_ANNOTATION = re.compile(r'/[A-Za-z_](?:[^/"\n]|"[^"]*")*/')


_OUTPUT = '\x02'     # marks a parameter annotated /Out/: Python returns it, nobody passes it


def _annotations(text):
    """The text without its /Annotation/ parts, and the annotations as a dict."""
    found = {}

    def keep(match):
        keys = set()
        for part in _split_top(match.group(0)[1:-1], ','):
            key, _, value = part.partition('=')
            found[key.strip()] = value.strip().strip('"')
            keys.add(key.strip())
        return ' %s ' % _OUTPUT if 'Out' in keys else ' '
    return _ANNOTATION.sub(keep, text), found


def _split_top(text, sep):
    parts = []
    depth = 0
    cur = []
    quoted = False
    for c in text:
        if c == '"':
            quoted = not quoted
        if not quoted:
            if c in '(<[':
                depth += 1
            elif c in ')>]':
                depth -= 1
            elif c == sep and depth == 0:
                parts.append(''.join(cur))
                cur = []
                continue
        cur.append(c)
    parts.append(''.join(cur))
    return [p for p in (p.strip() for p in parts) if p]


def _parse_params(text):
    """The parameters [(C++ type, name or '')] and their defaults ['' for none]."""
    params = []
    defaults = []
    for part in _split_top(text, ','):
        if _OUTPUT in part:
            continue
        default = ''
        if '=' in part and '==' not in part:
            part, _, default = part.partition('=')
            part, default = part.strip(), default.strip()
        defaults.append(default)
        m = re.match(r'^(.*?)([A-Za-z_][A-Za-z0-9_]*)$', part)
        words = part.split()
        if m and len(words) > 1 and not part.endswith(('*', '&', '>')) \
                and words[-1] not in ('int', 'bool', 'char', 'double', 'float', 'long', 'short'):
            params.append((m.group(1).strip(), m.group(2)))
        else:
            params.append((part, ''))
    return params, defaults


def _function(stmt, section, scope_name):
    """A SipFunction from a declaration, or None when it is no function."""
    clean, notes = _annotations(stmt)
    clean = re.sub(r'\[[^\[\]]*\([^\[\]]*\)[^\[\]]*\]\s*$', '', clean.strip()).strip()  # C++ signature [..]
    clean = re.sub(r'\[[^\[\]]*\([^\[\]]*\)[^\[\]]*\]', ' ', clean)
    open_at = clean.find('(')
    if open_at < 0:
        return None
    head = clean[:open_at].strip()
    depth = 0
    close_at = -1
    for i in range(open_at, len(clean)):
        if clean[i] == '(':
            depth += 1
        elif clean[i] == ')':
            depth -= 1
            if depth == 0:
                close_at = i
                break
    if close_at < 0:
        raise SipError('unbalanced parentheses in: ' + stmt)
    tail = clean[close_at + 1:]
    m = re.search(r'operator\s*(.+)$', head)
    if m and re.search(r'\boperator\b', head):
        symbol = m.group(1).replace(' ', '')
        cpp_name = 'operator' + symbol
        name = _OPERATORS.get(symbol)
        if name is None:
            return None      # conversion operators and the like
        prefix = head[:m.start()].split()
    else:
        words = head.replace('*', ' * ').replace('&', ' & ').split()
        if not words:
            return None
        cpp_name = words[-1]
        if cpp_name.startswith('~'):
            return None
        if not re.match(r'^[A-Za-z_]\w*$', cpp_name):
            return None
        name = cpp_name
        prefix = words[:-1]
    specifiers = {'virtual', 'static', 'explicit', 'inline', 'Q_DECL_CONSTEXPR', 'constexpr'}
    virtual = 'virtual' in prefix
    static = 'static' in prefix
    result = ' '.join(w for w in prefix if w not in specifiers)
    if name == scope_name.split('.')[-1] and not result:
        name = '__init__'
    name = notes.get('PyName', name)
    if keyword.iskeyword(name):
        name += '_'         # SIP's own rename of Python keywords
    params, defaults = _parse_params(clean[open_at + 1:close_at])
    if re.search(r'=\s*0\s*$', tail.strip()):
        virtual = True
    return SipFunction(name, cpp_name, section, virtual, static, params, result.replace(_OUTPUT, ' ').strip(),
                       defaults)


def _class_header(header):
    """(kind, name, bases) for a class, struct or namespace header, else None."""
    clean, notes = _annotations(header)
    m = re.match(r'^(class|struct|namespace)\s+([A-Za-z_][\w:]*)\s*(?::\s*(.*))?$', clean.strip())
    if not m:
        return None
    bases = []
    if m.group(3):
        for base in _split_top(m.group(3), ','):
            base = re.sub(r'^(public|protected|private|virtual)\s+', '', base.strip())
            bases.append(base.replace('::', '.'))
    return m.group(1), notes.get('PyName', m.group(2)), bases


def _enum_header(header):
    clean, _ = _annotations(header)
    m = re.match(r'^enum(?:\s+(?:class|struct))?(?:\s+([A-Za-z_]\w*))?\s*(?::\s*\w[\w\s]*)?$', clean.strip())
    if not m:
        return None
    return m.group(1) or ''


def parse_text(module, text, file_name='<text>'):
    """Adds the declarations of one .sip file's text to `module`."""
    text = _declaration_text(_strip_comments(text))
    # scope stack entries: ('class', SipClass, section) | ('enum', owner, name) | ('skip',)
    stack = []
    for kind, stmt in _statements(text):
        top = stack[-1] if stack else None
        if kind == 'section':
            if top and top[0] == 'class':
                top[2] = _SECTIONS[stmt]
            continue
        if kind == 'close':
            if not stack:
                raise SipError('%s: unbalanced "}"' % file_name)
            stack.pop()
            continue
        if kind == 'open':
            if top and top[0] in ('enum', 'skip'):
                stack.append(['skip'])
                continue
            if stmt.startswith('enum') and _enum_header(stmt) is not None:
                owner = top[1] if top and top[0] == 'class' else None
                enum_name = _enum_header(stmt)
                if owner is not None and (top[2] != 'private'):
                    if enum_name:
                        owner.note(enum_name)
                stack.append(['enum', owner, enum_name])
                continue
            header = _class_header(stmt)
            if header is None or (top and top[0] == 'class' and top[2] == 'private'):
                stack.append(['skip'])
                continue
            what, name, bases = header
            if top and top[0] == 'class':
                name = top[1].name + '.' + name
                top[1].note(name.split('.')[-1])
            cls = module.classes.get(name)
            if cls is None:
                cls = SipClass(name, bases, namespace=(what == 'namespace'))
                module.classes[name] = cls
            elif bases and not cls.bases:
                cls.bases = bases
            stack.append(['class', cls, 'public'])
            continue
        # a statement
        if not stmt or (top and top[0] == 'skip'):
            continue
        if top and top[0] == 'enum':
            if top[1] is not None:
                for value in _split_top(_annotations(stmt)[0], ','):
                    value = value.split('=')[0].strip()
                    if value and not top[2]:
                        top[1].note(value)          # anonymous enum: its values are class attributes
            continue
        first = stmt.split()[0] if stmt.split() else ''
        if first in ('typedef', 'using', 'friend', 'template', 'class', 'struct', 'namespace', 'enum'):
            continue
        section = top[2] if top and top[0] == 'class' else 'public'
        if section == 'private':
            continue
        owner = top[1] if top and top[0] == 'class' else None
        function = _function(stmt, section, owner.name if owner else '')
        if function is None:
            if owner is not None and '(' not in stmt:
                words = _annotations(stmt)[0].replace('*', ' ').replace('&', ' ').split()
                if len(words) >= 2 and re.match(r'^[A-Za-z_]\w*$', words[-1]):
                    owner.note(words[-1])         # a data member
            continue
        if owner is None:
            module.functions.append(function)
        else:
            owner.functions.append(function)
            owner.note(function.name)
    return module


def parse_module(bindings_dir, module_name):
    """Every .sip file of one module folder below the bindings folder, in name order."""
    folder = os.path.join(bindings_dir, module_name)
    if not os.path.isdir(folder):
        raise SipError('no folder of SIP files for %s at %s' % (module_name, folder))
    module = SipModule(module_name)
    for entry in sorted(os.listdir(folder)):
        if entry.endswith('.sip'):
            path = os.path.join(folder, entry)
            with open(path, encoding='utf-8') as f:
                parse_text(module, f.read(), path)
    return module
