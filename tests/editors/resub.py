"""What Python's re.sub (re.M) makes of a replacement within parts of a text, and how
many matches it replaces: the oracle of the editors' Replace.

Reads one JSON object on standard input:
    text         the lines joined with "\n"
    find         a regular expression, or with "literal" a text found as it is
    literal      whether find is a plain text
    words        with literal: the characters around a match are no ASCII letter,
                 digit or "_"
    case         whether letter case counts
    parts        [[line, column, line, column], ...]: where each part of the text
                 searched starts and ends, columns in UTF-16 units
    replacement  the text put in for each match, as it is (no group references)
    answers      one letter per match, in order: "y" replace it, "n" leave it, "a"
                 replace it and every later one, "c" stop; matches past the last
                 letter are left unless an "a" came before. Empty: replace all.
and writes {"result": text, "replaced": how many matches it replaced} as JSON.

Within a part the pattern reads the whole text, so anchors, \\b and look-arounds see
the characters around the part, but a match lies within the part: it must end where
at least as many characters follow it as follow the part. Matches go on from one to
the next as re.sub's do (finditer from the part's start).
"""

import json
import re
import sys


def offset(lines, line, column):
    """The place of (line, column in UTF-16 units) in the joined text, in characters."""
    before = sum(len(text) + 1 for text in lines[:line])
    units = lines[line].encode("utf-16-le")[: 2 * column]
    return before + len(units.decode("utf-16-le"))


def main():
    request = json.load(sys.stdin)
    text = request["text"]
    lines = text.split("\n")
    pattern = re.escape(request["find"]) if request["literal"] else request["find"]
    if request["literal"] and request["words"]:
        pattern = "(?<![0-9A-Za-z_])" + pattern + "(?![0-9A-Za-z_])"
    flags = re.M | (0 if request["case"] else re.I)
    matches = []
    for first, start, last, end in request["parts"]:
        begin, stop = offset(lines, first, start), offset(lines, last, end)
        within = re.compile("(?:%s)(?=[\\s\\S]{%d})" % (pattern, len(text) - stop), flags)
        matches += [m.span() for m in within.finditer(text, begin)]
    answers = request["answers"] or "a"
    chosen = []
    for index, span in enumerate(matches):
        answer = answers[index] if index < len(answers) else answers[-1] if answers[-1] == "a" else "c"
        if answer == "c":
            break
        if answer in "ya":
            chosen.append(span)
        if answer == "a":
            answers = answers[: index + 1]
    result = text
    for begin, stop in reversed(chosen):
        result = result[:begin] + request["replacement"] + result[stop:]
    json.dump({"result": result, "replaced": len(chosen)}, sys.stdout)


if __name__ == "__main__":
    main()
