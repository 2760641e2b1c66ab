"""Which characters of a Python text Python's own tokenizer takes for a string or a
comment: one line of output per line of the text (split at "\n" alone), as many marks
as the line has UTF-16 units: "S" string, "C" comment, "." anything else.

A string's prefix letters count as code: the mark starts at its opening quote. A string
that does not end on its line (an error to Python, which says the string literal is
unterminated) runs to the end of that line, or of the last line a backslash continued
it to; a triple-quoted string that the text never closes runs to the end of the text.

    python3 pythonspans.py FILE
"""

import io
import sys
import tokenize


def units(text):
    """The UTF-16 length of a text."""
    return len(text.encode("utf-16-le")) // 2


def spans(source):
    lines = source.split("\n")
    marks = [["."] * units(line) for line in lines]

    def mark(start, end, kind):
        (first, column), (last, end_column) = start, end
        for row in range(first - 1, min(last, len(lines))):
            line = lines[row]
            begin = units(line[:column]) if row == first - 1 else 0
            stop = units(line[:end_column]) if row == last - 1 else len(marks[row])
            marks[row][begin:stop] = [kind] * (stop - begin)

    def quote_at(text):
        return min((i for i in (text.find("'"), text.find('"')) if i >= 0), default=-1)

    def opens_string(text):
        at = quote_at(text)
        return at == 0 or (at > 0 and text[:at].isalpha())

    fstring_start = getattr(tokenize, "FSTRING_START", None)
    fstring_end = getattr(tokenize, "FSTRING_END", None)
    opened = None
    unterminated_row = 0
    try:
        for token in tokenize.generate_tokens(io.StringIO(source).readline):
            kind, text, start, end = token.type, token.string, token.start, token.end
            if start[0] == unterminated_row:
                continue  # the rest of a line whose string never ended
            if kind == tokenize.COMMENT:
                mark(start, end, "C")
            elif kind == tokenize.STRING:
                at = quote_at(text)
                mark((start[0], start[1] + at), end, "S")
            elif kind == fstring_start:
                opened = (start[0], start[1] + quote_at(text))
            elif kind == fstring_end:
                mark(opened, end, "S")
            elif kind == tokenize.ERRORTOKEN and opens_string(text):
                # An opening quote alone: the string ends with its line. A longer error
                # token (its prefix letters first) is a string a backslash continued
                # onto a line where it ends, or that an empty line ends.
                at = quote_at(text)
                if len(text) == at + 1:
                    line = lines[start[0] - 1]
                    mark((start[0], start[1] + at), (start[0], len(line)), "S")
                    unterminated_row = start[0]
                else:
                    mark((start[0], start[1] + at), end, "S")
    except tokenize.TokenError as error:
        if len(error.args) > 1 and "string" in error.args[0]:
            row, column = error.args[1]
            mark((row, column), (len(lines), len(lines[-1])), "S")
    return ["".join(row) for row in marks]


def main():
    with open(sys.argv[1], encoding="utf-8", newline="") as file:
        source = file.read()
    sys.stdout.write("\n".join(spans(source)) + "\n")


if __name__ == "__main__":
    main()
