"""The contents and hierarchy lists: made from the model, written, and read back.

Contents: one line per class, "KIND=Name=page.html@" and the members, each
"kind==signature==page.html#anchor==flag", joined by ";;", with one ";" after the
last. Hierarchy: one line per class, "Name=" and its ancestors joined by ",", root
first. The documentation browser's contents list has the same shape with "===" in
both places, so the separators are a parameter.

A field that holds a separator would read back wrong, so it is refused, never
written: every list is checked by reading it back (see `read_contents`).
"""


class ListFormat:
    def __init__(self, head_separator, field_separator):
        self.head = head_separator
        self.field = field_separator


CATALOGUE_FORMAT = ListFormat('=', '==')
BROWSER_FORMAT = ListFormat('===', '===')

MEMBER_SEPARATOR = ';;'
LIST_END = ';'
HEAD_END = '@'


class ListError(Exception):
    pass


class ClassRecord:
    """One line of a contents list."""

    def __init__(self, kind, name, page, members):
        self.kind = kind
        self.name = name
        self.page = page
        self.members = members      # [(kind, signature, link, flag)]

    def __eq__(self, other):
        return (self.kind, self.name, self.page, self.members) == \
            (other.kind, other.name, other.page, other.members)

    def __repr__(self):
        return 'ClassRecord(%r, %r, %r, %d members)' % (self.kind, self.name, self.page, len(self.members))


def member_link(page, anchor):
    return page + '#' + anchor if anchor else page


def contents_records(catalogue, scoped_values=False):
    """The classes in name order (by character code), then a line for each module's functions.
    An enum's values are bare words (the catalogue's completion takes words), or with
    `scoped_values` named through their enum, as PyQt6 reaches them from the class (the
    browser's list: "Direction.Forward", never "Forward")."""
    records = []
    for name in sorted(catalogue.classes):
        cls = catalogue.classes[name]
        members = []
        for m in cls.members:
            page = catalogue.classes[m.target].page if m.target else cls.page
            signature = m.scope + '.' + m.signature if scoped_values and m.role == 'enumerator' else m.signature
            members.append((m.kind, signature, member_link(page, '' if m.target else m.anchor),
                            '1' if m.virtual else '0'))
        records.append(ClassRecord(cls.kind, name, cls.page, members))
    for module in (m for m in catalogue.modules if m.functions):
        records.append(ClassRecord('C', module.name, module.page,
                                   [(m.kind, m.signature, member_link(module.page, m.anchor), '0')
                                    for m in module.functions]))
    return records


def hierarchy_records(catalogue):
    return [(name, list(catalogue.classes[name].ancestors)) for name in sorted(catalogue.classes)]


def _check_text(text, what):
    if not text:
        raise ListError('%s is empty' % what)
    for c in text:
        if not ' ' <= c <= '~':
            raise ListError('%s holds the character %r, which the lists cannot carry: %s' % (what, c, text))
    for separator in (LIST_END, HEAD_END):
        if separator in text:
            raise ListError('%s holds the separator %r: %s' % (what, separator, text))


def _check_field(text, separator, what, may_be_empty=False):
    if may_be_empty and not text:
        return
    _check_text(text, what)
    if separator in text or text.startswith(separator[0]) or text.endswith(separator[-1]):
        raise ListError('%s would not read back past the separator %r: %s' % (what, separator, text))


def write_contents(records, fmt=CATALOGUE_FORMAT):
    lines = []
    for record in records:
        for field, what in ((record.kind, 'class kind'), (record.name, 'class name'), (record.page, 'class page')):
            _check_field(field, fmt.head, '%s of %s' % (what, record.name))
        members = []
        for kind, signature, link, flag in record.members:
            where = 'member of %s' % record.name
            _check_field(kind, fmt.field, 'kind of a ' + where, may_be_empty=True)
            _check_field(signature, fmt.field, 'signature of a ' + where)
            _check_field(link, fmt.field, 'link of a ' + where)
            if link.count('#') > 1:
                raise ListError('link of a %s holds more than one "#": %s' % (where, link))
            if flag not in ('0', '1'):
                raise ListError('flag of a %s is %r' % (where, flag))
            members.append(fmt.field.join((kind, signature, link, flag)))
        text = MEMBER_SEPARATOR.join(members) + LIST_END if members else ''
        lines.append(fmt.head.join((record.kind, record.name, record.page)) + HEAD_END + text + '\n')
    return ''.join(lines)


def write_hierarchy(records):
    lines = []
    for name, ancestors in records:
        for field in [name] + ancestors:
            _check_text(field, 'class name in the hierarchy')
            if '=' in field or ',' in field:
                raise ListError('class name %r holds a separator of the hierarchy list' % field)
        lines.append(name + '=' + ','.join(ancestors) + '\n')
    return ''.join(lines)


def _lines(text):
    if text and not text.endswith('\n'):
        raise ListError('the last line has no line end')
    lines = text.split('\n')[:-1] if text else []
    for number, line in enumerate(lines, 1):
        if not line:
            raise ListError('line %d is empty' % number)
    return lines


def read_contents(text, fmt=CATALOGUE_FORMAT):
    """The records of a contents list, read the way the IDE and the browser read them."""
    records = []
    for line in _lines(text):
        head, _, member_text = line.partition(HEAD_END)
        pieces = [p for p in head.split(fmt.head) if p]
        if len(pieces) != 3:
            raise ListError('head with %d fields: %s' % (len(pieces), head))
        if member_text.endswith(LIST_END):
            member_text = member_text[:-1]
        members = []
        for member in member_text.split(MEMBER_SEPARATOR) if member_text else []:
            fields = member.split(fmt.field)
            if len(fields) != 4:
                raise ListError('member with %d fields in %s: %s' % (len(fields), pieces[1], member))
            members.append(tuple(fields))
        records.append(ClassRecord(pieces[0], pieces[1], pieces[2], members))
    return records


def read_hierarchy(text):
    records = []
    for line in _lines(text):
        pieces = [p for p in line.split('=') if p]
        records.append((pieces[0], [b for p in pieces[1:] for b in p.split(',') if b]))
    return records


def compare(expected, found, what):
    """Raises ListError naming the first record that differs."""
    for index, (a, b) in enumerate(zip(expected, found)):
        if a != b:
            raise ListError('%s, record %d: the model has %r, the list reads back %r' % (what, index + 1, a, b))
    if len(expected) != len(found):
        raise ListError('%s: the model has %d records, the list reads back %d'
                        % (what, len(expected), len(found)))
