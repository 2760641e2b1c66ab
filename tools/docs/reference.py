"""The reference documents of the documentation browser, made from the PyQt6 model.

    from docs import reference
    documents = reference.documents(catalogue)      # {name: bytes}

One page per class (its name in lower case with ".html") with its bases, subclasses
and members by kind, an anchor per member name and the Python signatures; a page of
all members, inherited ones included ("-members.html"); one page per module; the class
list "classes.html", "hierarchy.html", "functions.html" and "modules.html"; and the
browser's two lists "index.lst" and "contents.lst". Everything is 8-bit text; the
pages declare ISO-8859-1.
"""

import html
import re

from pyqtcatalogue import lists, model

# The kind codes the browser gives pictures; every code written is one of them or empty.
KIND_CODES = ('C', 'O', 'W', '+f', '+F', '-f', '+S', '-S', '+s', '+v', '+R')

INDEX_SEPARATOR = '==='

NAVIGATION = ('<p><a href="index.html">Home</a> | <a href="classes.html">All Classes</a> | '
              '<a href="hierarchy.html">Class Hierarchy</a> | <a href="functions.html">All Functions</a> | '
              '<a href="modules.html">Modules</a></p>\n<hr>\n')

# What each module is for, in our words; a module not named here gets no sentence.
MODULE_TEXTS = {
    'QtCore': 'The non-graphical ground of every program: the object model with signals, slots and '
              'properties, the event loop, timers, threads, files and streams, dates, settings and the '
              'item models.',
    'QtGui': 'Windows, painting, images, fonts and colours, the text document, input events and the '
             'integration with the windowing system.',
    'QtWidgets': 'The classic desktop user interface: the application object, widgets, layouts, dialogs, '
                 'main windows, the item views and the graphics view.',
    'QtNetwork': 'Sockets, name lookup, the network access manager for HTTP requests, and SSL.',
    'QtXml': 'The document object model (DOM) for reading, changing and writing XML documents.',
    'QtSql': 'Access to SQL databases through drivers, with query classes and item models over tables.',
    'QtPrintSupport': 'Printers, the print and page set-up dialogs and the print preview.',
    'QtSvg': 'Rendering of SVG drawings and generating SVG from a painter.',
    'QtSvgWidgets': 'A widget and a graphics item that show SVG drawings.',
    'QtOpenGL': 'Classes that help programs draw with OpenGL: buffers, shaders, textures and frame buffers.',
    'QtOpenGLWidgets': 'The widget that hosts OpenGL drawing in a widget hierarchy.',
    'QtDBus': 'Calls, signals and services over D-Bus, the message bus of Linux desktops.',
    'QtTest': 'Helpers for tests of Qt programs: simulated keys and mouse events, a recorder of '
              'signals and a checker of item models.',
}

_CATEGORIES = (
    # heading, test of a member, note shown under the heading
    ('Constructors', lambda m: m.role == 'constructor',
     'Call the class to make an instance; keyword arguments may be given by name.'),
    ('Methods', lambda m: m.role == 'method' and m.kind == model.PUBLIC_METHOD, ''),
    ('Public Slots', lambda m: m.kind == model.PUBLIC_SLOT,
     'Slots are methods that may also be connected to signals.'),
    ('Signals', lambda m: m.kind == model.SIGNAL,
     'Connect a signal of an instance to any Python callable with <code>instance.signal.connect(callable)</code>; '
     'see <a href="x381.html">Signal and Slot Support</a>.'),
    ('Static Methods', lambda m: m.kind == model.STATIC_METHOD,
     'Call them on the class itself; no instance is needed.'),
    ('Protected Methods', lambda m: m.role == 'method' and m.kind == model.PROTECTED_METHOD,
     'Only the methods of a Python subclass may call these.'),
    ('Protected Slots', lambda m: m.kind == model.PROTECTED_SLOT, ''),
    ('Special Methods', lambda m: m.role == 'operator',
     'Python operators and protocols that the class supports.'),
    ('Enums', lambda m: m.role == 'enum',
     'Each value is named through its enum: <code>Class.Enum.Value</code>; '
     'see <a href="x409.html">Enumerated Types</a>.'),
    ('Attributes', lambda m: m.role == 'attribute', ''),
    ('Nested Classes', lambda m: m.role == 'class', ''),
)

_VIRTUAL_NOTE = ('Methods marked <i>virtual</i> may be reimplemented in a Python subclass: '
                 'Qt then calls the Python method.')

_KIND_TEXTS = {
    'W': 'a widget class: it shows itself on the screen and takes input, inside a parent widget or as '
         'a window of its own.',
    'O': 'an object class: as a QObject it has signals and slots and may have a parent that owns it.',
    'C': 'a value or helper class; it does not derive from QObject.',
}

_QUALIFIED = re.compile(r'[A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)*')


def escape(text):
    return html.escape(text, quote=True)


def page(title, body):
    return ('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">\n<html>\n<head>\n'
            '<meta http-equiv="Content-Type" content="text/html; charset=ISO-8859-1">\n'
            '<title>%s</title>\n</head>\n<body>\n%s%s</body>\n</html>\n'
            % (escape(title), NAVIGATION, body))


def sort_key(text):
    return (text.lower(), text)


def link(address, text):
    return '<a href="%s">%s</a>' % (escape(address), escape(text))


class Reference:
    """The pages and lists of one catalogue."""

    def __init__(self, catalogue):
        self.catalogue = catalogue
        self.classes = catalogue.classes
        self.subclasses = {name: [] for name in self.classes}
        for name, cls in self.classes.items():
            for base in cls.bases:
                self.subclasses[base].append(name)
        for names in self.subclasses.values():
            names.sort(key=sort_key)
        self.anchors = {name: self._anchors(cls.members) for name, cls in self.classes.items()}
        self.module_anchors = {m.name: self._anchors(m.functions + m.enums) for m in catalogue.modules}
        # The enums outside classes, by name, with their module's page.
        self.module_enums = {e.name: m.page for m in catalogue.modules for e in m.enums if e.role == 'enum'}

    @staticmethod
    def _anchors(members):
        return {m.anchor for m in members if m.role not in ('class', 'enumerator')}

    # Addresses

    def class_link(self, name, text=None):
        return link(self.classes[name].page, text or name)

    def member_address(self, cls, member):
        if member.role == 'class':
            return self.classes[member.target].page
        return lists.member_link(cls.page, member.anchor)

    def type_address(self, dotted):
        """The page (and anchor) of a class or enum named in a signature, or None."""
        if dotted in self.classes:
            return self.classes[dotted].page
        if dotted in self.module_enums:
            return lists.member_link(self.module_enums[dotted], dotted)
        owner, _, tail = dotted.rpartition('.')
        if owner in self.classes and tail in self.anchors[owner]:
            return self.classes[owner].page + '#' + tail
        return None

    def linked_types(self, text):
        """The escaped text with every class or enum it names linked to its page."""
        pieces, last = [], 0
        for found in _QUALIFIED.finditer(text):
            pieces.append(escape(text[last:found.start()]))
            name = found.group(0)
            address = self.type_address(name)
            pieces.append('<a href="%s">%s</a>' % (escape(address), escape(name)) if address else escape(name))
            last = found.end()
        pieces.append(escape(text[last:]))
        return ''.join(pieces)

    def signature(self, text):
        """A signature with its name in bold and the types of its parameters and result linked."""
        name, paren, rest = text.partition('(')
        if not paren:
            return '<b>%s</b>' % escape(text)
        return '<b>%s</b>(%s' % (escape(name), self.linked_types(rest))

    # Class pages

    def class_page(self, cls):
        parts = ['<h1>%s Class Reference</h1>\n' % escape(cls.name)]
        outer = cls.outer
        top = cls.name.partition('.')[0]
        parts.append('<p>Module %s. Import it with <code>from PyQt6.%s import %s</code>.</p>\n'
                     % (link(page_of_module(cls.module), cls.module), escape(cls.module), escape(top)))
        if outer and outer in self.classes:
            parts.append('<p>Nested in %s: name it <code>%s</code>.</p>\n'
                         % (self.class_link(outer), escape(cls.name)))
        if cls.namespace:
            parts.append('<p>%s holds enums and functions only; it is never instantiated.</p>\n' % escape(cls.name))
        else:
            parts.append('<p>%s is %s</p>\n' % (escape(cls.name), _KIND_TEXTS[cls.kind]))
        if cls.bases:
            parts.append('<p>Inherits %s.</p>\n' % join_words([self.class_link(b) for b in cls.bases]))
        if self.subclasses[cls.name]:
            parts.append('<p>Inherited by %s.</p>\n'
                         % join_words([self.class_link(s) for s in self.subclasses[cls.name]]))
        if self.all_members(cls):
            parts.append('<p>%s</p>\n' % link(members_page(cls), 'List of all members, including inherited members'))
        if any(m.virtual for m in cls.members):
            parts.append('<p>%s</p>\n' % _VIRTUAL_NOTE)
        anchored = set()
        for heading, test, note in _CATEGORIES:
            members = [m for m in cls.members if test(m)]
            if not members:
                continue
            parts.append('<h2>%s</h2>\n' % heading)
            if note:
                parts.append('<p>%s</p>\n' % note)
            parts.append('<ul>\n')
            for member in members:
                parts.append(self.member_item(cls, member, anchored))
            parts.append('</ul>\n')
        return page('%s Class Reference' % cls.name, ''.join(parts))

    def member_item(self, cls, member, anchored):
        anchor = ''
        if member.role != 'class' and member.anchor not in anchored:
            anchored.add(member.anchor)
            anchor = '<a name="%s"></a>' % escape(member.anchor)
        if member.role == 'enum':
            return enum_item(anchor, member, cls.members)
        if member.role == 'class':
            return '<li>%s</li>\n' % self.class_link(member.target)
        if member.role == 'attribute':
            text = '<b>%s</b>' % escape(member.name)
            if member.result:
                text += ': ' + self.linked_types(member.result)
            return '<li>%s<code>%s</code></li>\n' % (anchor, text)
        notes = []
        if member.virtual:
            notes.append('virtual')
        if member.role == 'constructor' and member.kind == model.PROTECTED_METHOD:
            notes.append('protected')
        note = ' <i>%s</i>' % ', '.join(notes) if notes else ''
        return '<li>%s<code>%s</code>%s</li>\n' % (anchor, self.signature(member.signature), note)

    # Member lists

    def all_members(self, cls):
        """(name, owner, member) of every member name of the class and its ancestors, the
        first in the method resolution order winning, sorted by name."""
        order = [cls.name] + list(reversed(cls.ancestors))
        seen = {}
        for owner in order:
            for member in self.classes[owner].members:
                if member.role == 'enumerator' or (member.role == 'constructor' and owner != cls.name):
                    continue
                seen.setdefault(member.name, (owner, member))
        return [(name,) + seen[name] for name in sorted(seen, key=sort_key)]

    def members_page(self, cls):
        rows = []
        for name, owner, member in self.all_members(cls):
            where = '' if owner == cls.name else ' (%s)' % self.class_link(owner)
            rows.append('<li>%s%s</li>\n' % (link(self.member_address(self.classes[owner], member), name), where))
        body = ('<h1>Complete Member List for %s</h1>\n<p>Every member of %s, including the members it '
                'inherits; the class that defines an inherited member stands in parentheses.</p>\n<ul>\n%s</ul>\n'
                % (escape(cls.name), self.class_link(cls.name), ''.join(rows)))
        return page('%s Member List' % cls.name, body)

    # Module pages and the overviews

    def module_page(self, module):
        parts = ['<h1>%s Module Reference</h1>\n' % escape(module.name)]
        if module.name in MODULE_TEXTS:
            parts.append('<p>%s</p>\n' % MODULE_TEXTS[module.name])
        parts.append('<p>Import its names with <code>from PyQt6.%s import ...</code>.</p>\n' % escape(module.name))
        top = [n for n in module.classes if '.' not in n]
        if top:
            parts.append('<h2>Classes</h2>\n' + self.class_table(sorted(top, key=sort_key)))
        enums = [m for m in module.enums if m.role == 'enum']
        if enums:
            parts.append('<h2>Enums</h2>\n<p>Each value is named through its enum: <code>Enum.Value</code>; '
                         'see <a href="x409.html">Enumerated Types</a>.</p>\n<ul>\n')
            for member in enums:
                parts.append(enum_item('<a name="%s"></a>' % escape(member.anchor), member, module.enums))
            parts.append('</ul>\n')
        for heading, role in (('Functions', 'function'), ('Constants', 'constant')):
            members = [m for m in module.functions if m.role == role]
            if not members:
                continue
            parts.append('<h2>%s</h2>\n<ul>\n' % heading)
            anchored = set()
            for member in members:
                anchor = ''
                if member.anchor not in anchored:
                    anchored.add(member.anchor)
                    anchor = '<a name="%s"></a>' % escape(member.anchor)
                if role == 'function':
                    text = self.signature(member.signature)
                else:
                    text = '<b>%s</b>: %s' % (escape(member.name), self.linked_types(member.result))
                parts.append('<li>%s<code>%s</code></li>\n' % (anchor, text))
            parts.append('</ul>\n')
        return page('%s Module Reference' % module.name, ''.join(parts))

    def class_table(self, names, columns=4):
        rows = []
        for start in range(0, len(names), columns):
            cells = ''.join('<td>%s</td>' % self.class_link(n) for n in names[start:start + columns])
            rows.append('<tr>%s</tr>\n' % cells)
        return '<table width="100%%">\n%s</table>\n' % ''.join(rows)

    def classes_page(self):
        groups = {}
        for name in self.classes:
            groups.setdefault(initial(name), []).append(name)
        letters = sorted(groups)
        parts = ['<h1>All Classes</h1>\n<p>Every class of the modules, nested classes under their outer '
                 'class\'s name. Names are grouped by their first letter after the "Q".</p>\n<p>%s</p>\n'
                 % ' '.join('<a href="#%s">%s</a>' % (letter_anchor(x), x) for x in letters)]
        for letter in letters:
            parts.append('<h2><a name="%s"></a>%s</h2>\n' % (letter_anchor(letter), letter))
            parts.append(self.class_table(sorted(groups[letter], key=lambda n: sort_key(strip_q(n)))))
        return page('All Classes', ''.join(parts))

    def hierarchy_page(self):
        roots = sorted((n for n, c in self.classes.items() if not c.bases), key=sort_key)
        parts = ['<h1>Class Hierarchy</h1>\n<p>Each class stands below the classes it inherits. A class '
                 'with several bases shows its subclasses only below its first base.</p>\n']
        parts.append(self.tree(roots))
        return page('Class Hierarchy', ''.join(parts))

    def tree(self, names, parent=None):
        items = []
        for name in names:
            cls = self.classes[name]
            first = not cls.bases or parent is None or cls.bases[0] == parent
            text = self.class_link(name)
            if len(cls.bases) > 1:
                text += ' (also inherits %s)' % join_words([self.class_link(b) for b in cls.bases if b != parent])
            children = self.subclasses[name]
            if first and children:
                text += '\n' + self.tree(children, name)
            items.append('<li>%s</li>\n' % text)
        return '<ul>\n%s</ul>\n' % ''.join(items)

    def functions_page(self):
        owners = {}
        for name, cls in self.classes.items():
            for member in cls.members:
                if member.role in ('method', 'signal', 'operator'):
                    owners.setdefault(member.name, {})[name] = self.member_address(cls, member)
        for module in self.catalogue.modules:
            for member in module.functions:
                if member.role == 'function':
                    owners.setdefault(member.name, {})[module.name] = lists.member_link(module.page, member.anchor)
        groups = {}
        for name in owners:
            groups.setdefault(name.lstrip('_')[:1].upper() or '_', []).append(name)
        letters = sorted(groups)
        parts = ['<h1>All Functions</h1>\n<p>Every method, signal and function by name, with the classes '
                 'and modules that have it.</p>\n<p>%s</p>\n'
                 % ' '.join('<a href="#%s">%s</a>' % (letter_anchor(x), x) for x in letters)]
        for letter in letters:
            parts.append('<h2><a name="%s"></a>%s</h2>\n<ul>\n' % (letter_anchor(letter), letter))
            for name in sorted(groups[letter], key=sort_key):
                found = owners[name]
                parts.append('<li><b>%s</b>: %s</li>\n' % (escape(name), ', '.join(
                    link(found[o], o) for o in sorted(found, key=sort_key))))
            parts.append('</ul>\n')
        return page('All Functions', ''.join(parts))

    def modules_page(self):
        rows = []
        for module in self.catalogue.modules:
            rows.append('<tr><td>%s</td><td>%s</td></tr>\n'
                        % (link(module.page, module.name), MODULE_TEXTS.get(module.name, '')))
        body = ('<h1>Modules</h1>\n<p>PyQt6 comes as a package of modules, one per Qt module. These pages '
                'describe the following ones.</p>\n<table>\n%s</table>\n' % ''.join(rows))
        return page('Modules', body)

    # The lists

    def index_entries(self):
        """(name, address, kind): the class and module pages, then every member name of each."""
        pages, anchored = [], []
        for name, cls in self.classes.items():
            pages.append((name, cls.page, cls.kind))
            seen = set()
            for member in cls.members:
                owner = '%s.%s' % (name, member.scope) if member.role == 'enumerator' else name
                text = '%s (%s)' % (member.name, owner)
                if text in seen or member.role == 'class':
                    continue
                seen.add(text)
                anchored.append((text, self.member_address(cls, member), member.kind))
        for module in self.catalogue.modules:
            pages.append((module.name, module.page, 'C'))
            seen = set()
            for member in module.functions + module.enums:
                owner = member.scope if member.role == 'enumerator' else module.name
                text = '%s (%s)' % (member.name, owner)
                if text not in seen:
                    seen.add(text)
                    anchored.append((text, lists.member_link(module.page, member.anchor), member.kind))
        by_name = lambda entry: sort_key(entry[0])  # noqa: E731
        return sorted(pages, key=by_name) + sorted(anchored, key=by_name)

    def index_list(self):
        lines = []
        for name, address, kind in self.index_entries():
            for field in (name, address):
                if not field or INDEX_SEPARATOR in field or '\n' in field or not field.isascii():
                    raise lists.ListError('index entry the list cannot hold: %r' % field)
            if kind not in KIND_CODES and kind:
                raise lists.ListError('unknown kind code %r of %s' % (kind, name))
            lines.append(INDEX_SEPARATOR.join((name, address, kind)) + '\n')
        return ''.join(lines)

    def contents_list(self):
        records = lists.contents_records(self.catalogue, scoped_values=True)
        text = lists.write_contents(records, lists.BROWSER_FORMAT)
        lists.compare(records, lists.read_contents(text, lists.BROWSER_FORMAT), 'contents.lst')
        return text

    def documents(self):
        texts = {}
        for cls in self.classes.values():
            texts[cls.page] = self.class_page(cls)
            if self.all_members(cls):
                texts[members_page(cls)] = self.members_page(cls)
        for module in self.catalogue.modules:
            texts[module.page] = self.module_page(module)
        texts['classes.html'] = self.classes_page()
        texts['hierarchy.html'] = self.hierarchy_page()
        texts['functions.html'] = self.functions_page()
        texts['modules.html'] = self.modules_page()
        texts['contents.lst'] = self.contents_list()
        texts['index.lst'] = self.index_list()
        return {name: text.encode('latin-1', 'xmlcharrefreplace') for name, text in texts.items()}


def enum_item(anchor, enum, members):
    """The list item of `enum` with its values, which stand among `members`."""
    values = [m.name for m in members if m.role == 'enumerator' and m.scope == enum.name]
    return '<li>%s<b>%s</b>: %s</li>\n' % (
        anchor, escape(enum.name), ', '.join('<code>%s</code>' % escape(v) for v in values) or 'no values')


def page_of_module(name):
    return model.page_name(name)


def members_page(cls):
    return cls.page[:-len('.html')] + '-members.html'


def strip_q(name):
    return name[1:] if len(name) > 1 and name[0] == 'Q' and name[1].isupper() else name


def initial(name):
    return strip_q(name)[:1].upper()


def letter_anchor(letter):
    return 'letter-' + letter


def join_words(items):
    if len(items) < 2:
        return ''.join(items)
    return ', '.join(items[:-1]) + ' and ' + items[-1]


def documents(catalogue):
    """{name: bytes} of every reference document of the catalogue."""
    return Reference(catalogue).documents()
