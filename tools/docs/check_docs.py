#!/usr/bin/env python3
"""Fails when a document of the browser links a page that is not stored.

Usage: check_docs.py FOLDER [FOLDER ...]

Looks at every link of every page (href), every address of "index.lst" and
"contents.lst", and every anchor they name: each must name a stored page and, with
"#", an anchor that page defines (name= or id=). Outside addresses are not checked.
"""
import html.parser
import os
import sys

OUTSIDE = ("http:", "https:", "ftp:", "mailto:")


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.anchors = set()
        self.links = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for key in ("name", "id"):
            if attrs.get(key) and (key == "id" or tag == "a"):
                self.anchors.add(attrs[key])
        if tag == "a" and attrs.get("href"):
            self.links.append(attrs["href"])


def list_addresses(name, text):
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        if name == "index.lst":
            fields = line.split("===")
            if len(fields) != 3:
                yield number, None
            else:
                yield number, fields[1]
            continue
        head, _, members = line.partition("@")
        fields = head.split("===")
        yield number, fields[2] if len(fields) == 3 else None
        if members:
            if not members.endswith(";"):
                yield number, None
            for record in members[:-1].split(";;"):
                fields = record.split("===")
                yield number, fields[2] if len(fields) == 4 else None


def main():
    folders = sys.argv[1:]
    documents = {}
    for folder in folders:
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                documents[name] = path
    pages = {}
    for name, path in documents.items():
        if name.endswith(".html"):
            page = Page()
            with open(path, encoding="latin-1") as f:
                page.feed(f.read())
            pages[name] = page

    faults = []

    def check(where, address):
        if address is None:
            faults.append("%s: a line that does not have its fields" % where)
            return
        if address.startswith(OUTSIDE):
            return
        target, _, anchor = address.partition("#")
        if not target:
            target = where.split(":")[0]
        if target not in pages:
            faults.append("%s: %s is not stored" % (where, address))
        elif anchor and anchor not in pages[target].anchors:
            faults.append("%s: %s has no anchor %s" % (where, target, anchor))

    for name in sorted(pages):
        for link in pages[name].links:
            check(name, link)
    for name in ("index.lst", "contents.lst"):
        if name not in documents:
            continue
        with open(documents[name], encoding="latin-1") as f:
            text = f.read()
        for number, address in list_addresses(name, text):
            check("%s:%d" % (name, number), address)

    for fault in faults[:50]:
        print("check_docs: " + fault, file=sys.stderr)
    if faults:
        raise SystemExit("check_docs: %d broken links" % len(faults))


if __name__ == "__main__":
    main()
