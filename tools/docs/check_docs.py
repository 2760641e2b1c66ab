#!/usr/bin/env python3
"""Fails when a document of the browser links a page that is not stored.

Usage: check_docs.py [--pictures MAPPING]... FOLDER [FOLDER ...]

Looks at every link of every page (href), every address of "index.lst" and
"contents.lst", and every anchor they name: each must name a stored page and, with
"#", an anchor that page defines (name= or id=). Outside addresses are not checked.
Every line of the lists must have its fields and a kind code the browser knows (or
none). Every picture a page shows (img src) must be NAME.png for a NAME of one of the
picture mapping tables given; without a table, pages show no pictures.
"""
import argparse
import html.parser
import os
import sys

OUTSIDE = ("http:", "https:", "ftp:", "mailto:")
KIND_CODES = ("C", "O", "W", "+f", "+F", "-f", "+S", "-S", "+s", "+v", "+R")
CLASS_KINDS = ("C", "O", "W")


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.anchors = set()
        self.links = []
        self.pictures = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for key in ("name", "id"):
            if attrs.get(key) and (key == "id" or tag == "a"):
                self.anchors.add(attrs[key])
        if tag == "a" and attrs.get("href"):
            self.links.append(attrs["href"])
        if tag == "img":
            self.pictures.append(attrs.get("src") or "")


def list_addresses(name, text):
    """(line number, address, kind code) of every entry of a list; None for an entry
    without its fields."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        if name == "index.lst":
            fields = line.split("===")
            yield (number,) + ((fields[1], fields[2]) if len(fields) == 3 else (None, None))
            continue
        head, _, members = line.partition("@")
        fields = head.split("===")
        if len(fields) == 3 and fields[0] in CLASS_KINDS:
            yield number, fields[2], fields[0]
        else:
            yield number, None, None
        if members:
            if not members.endswith(";"):
                yield number, None, None
            for record in members[:-1].split(";;"):
                fields = record.split("===")
                yield (number,) + ((fields[2], fields[0]) if len(fields) == 4 and fields[3] in ("0", "1")
                                   else (None, None))


def picture_names(mappings):
    names = set()
    for mapping in mappings:
        with open(mapping, encoding="utf-8") as f:
            for line in f:
                words = line.split()
                if words and not words[0].startswith("#"):
                    names.add(words[0] + ".png")
    return names


def main():
    parser = argparse.ArgumentParser(prog="check_docs")
    parser.add_argument("--pictures", action="append", default=[], metavar="MAPPING")
    parser.add_argument("folders", nargs="+", metavar="FOLDER")
    args = parser.parse_args()
    folders = args.folders
    pictures = picture_names(args.pictures)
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

    def check(where, address, kind=""):
        if address is None:
            faults.append("%s: an entry that does not have its fields" % where)
            return
        if kind and kind not in KIND_CODES:
            faults.append("%s: unknown kind code %s" % (where, kind))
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
        for picture in pages[name].pictures:
            if picture not in pictures:
                faults.append("%s: the picture %s is not in the collection" % (name, picture or "(none)"))
    for name in ("index.lst", "contents.lst"):
        if name not in documents:
            continue
        with open(documents[name], encoding="latin-1") as f:
            text = f.read()
        for number, address, kind in list_addresses(name, text):
            check("%s:%d" % (name, number), address, kind)

    for fault in faults[:50]:
        print("check_docs: " + fault, file=sys.stderr)
    if faults:
        raise SystemExit("check_docs: %d faults in the documents" % len(faults))


if __name__ == "__main__":
    main()
