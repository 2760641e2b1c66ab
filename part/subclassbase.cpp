/*
 * Rewrites a Python subclass file so that its class derives from a chosen class of a form's
 * module, working on PythonTokens logical lines rather than raw text. readImports collects the
 * unindented "from module import" statements and their names, and basesOf splits the class line's
 * bases. rebased picks the base that names a module class, then queues byte-range Edits: the new
 * base, a rewritten or added import, renamed __init__ calls and removals of names the module lost.
 * The edits are sorted by offset, reported per logical line as old and new, and finally applied
 * all at once, so every offset refers to the unchanged original text.
 */
#include "part/subclassbase.h"

#include "part/pythoncode.h"
#include "part/pythontokens.h"

#include <algorithm>

namespace SubclassBase {

namespace {
using PythonTokens::LogicalLine;
using PythonTokens::Token;

// Offset just past the token's last byte in the source text; the ranges built below use it as an
// exclusive end.
qsizetype endOf(const Token &token)
{
    return token.at + token.text.size();
}

// Bytes put in place of a range of the text; `newLine` for a line of its own put in.
struct Edit
{
    qsizetype at = 0;
    qsizetype length = 0;
    // An empty text deletes the range; a zero length inserts the text at `at`.
    QByteArray text;
    // Set only for an import line put in on its own; such edits are left out of the per-line
    // previews and reported as added lines.
    bool newLine = false;
};

// A name that a "from module import" statement at the file's top imports.
struct Entry
{
    Token name;
    // The name the import makes visible: the alias after "as", else the imported name itself;
    // single-token bases are matched against it.
    QByteArray boundAs;
    qsizetype end = 0; // past its name, or its alias
    // True when `defined` lacks the imported name, meaning the module no longer has it.
    bool gone = false;
    qsizetype statement = 0; // the index of its statement
};

struct Statement
{
    qsizetype line = 0;      // the index of its logical line
    qsizetype start = 0;     // its first byte
    qsizetype end = 0;       // past its last token
    qsizetype next = -1;     // the first byte of the statement after it on its line
    qsizetype previous = -1; // the ";" before it on its line
    // Indexes into the shared entries list, in the order the names are written.
    QList<qsizetype> entries;
};

// The "from `module` import" statements of `lines` at the file's top, and their names.
void readImports(const QList<LogicalLine> &lines, const QByteArray &module, const QSet<QByteArray> &defined,
                 QList<Statement> *statements, QList<Entry> *entries)
{
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // Only unindented lines count, so imports inside functions or classes are ignored, while a
        // top-level import below the class still counts.
        if (lines.at(index).indent != 0)
            continue;
        const QList<Token> &tokens = lines.at(index).tokens;
        QList<QPair<qsizetype, qsizetype>> parts;
        qsizetype first = 0;
        // Runs one step past the end so that the last part, which has no ";" after it, is closed
        // too; empty parts such as those of ";;" are skipped.
        for (qsizetype i = 0; i <= tokens.size(); ++i) {
            if (i < tokens.size() && (tokens.at(i).kind != Token::Other || tokens.at(i).text != ";"))
                continue;
            if (i > first)
                parts.append({first, i});
            first = i + 1;
        }
        for (qsizetype part = 0; part < parts.size(); ++part) {
            const auto [from, to] = parts.at(part);
            qsizetype at = from + 1;
            QByteArray name;
            // The module name is rebuilt by joining token texts without spaces, so "from pkg . dlg
            // import" matches the module "pkg.dlg".
            for (; at < to && tokens.at(at).text != "import"; ++at)
                name += tokens.at(at).text;
            if (tokens.at(from).text != "from" || name != module || at == to)
                continue;
            Statement statement;
            statement.line = index;
            statement.start = tokens.at(from).at;
            statement.end = endOf(tokens.at(to - 1));
            statement.next = part + 1 < parts.size() ? tokens.at(parts.at(part + 1).first).at : -1;
            // When the part is not the first, the token before it is the ";" that separated it, so
            // a removal starting there takes the separator along.
            statement.previous = part > 0 ? tokens.at(from - 1).at : -1;
            QList<Token> words;
            // Called at each comma and once at the end: only a single name or "name as alias"
            // becomes an entry, so a star import produces none and is never touched.
            const auto take = [&] {
                const bool plain = words.size() == 1 && words.at(0).kind == Token::Name;
                if (plain || (words.size() == 3 && words.at(1).text == "as")) {
                    statement.entries.append(entries->size());
                    entries->append({words.at(0), words.last().text, endOf(words.last()),
                                     !defined.contains(words.at(0).text), statements->size()});
                }
                words.clear();
            };
            // Parentheses are skipped, so "from dlg1 import (Form1 as F, Helper)" yields Form1
            // bound as F and Helper bound as Helper.
            for (++at; at < to; ++at) {
                const QByteArray &text = tokens.at(at).text;
                if (text == ",")
                    take();
                else if (text != "(" && text != ")")
                    words.append(tokens.at(at));
            }
            take();
            statements->append(statement);
        }
    }
}

// The bases of a class statement: the token ranges [first, last) between its
// parentheses, keyword arguments and starred ones left out.
QList<QPair<qsizetype, qsizetype>> basesOf(const QList<Token> &tokens, qsizetype *close)
{
    QList<QPair<qsizetype, qsizetype>> bases;
    *close = -1;
    // Expects "class", the name, then "(" as the first three tokens; otherwise there are no bases
    // and `close` stays -1, which rebased reads as a class line without parentheses.
    if (tokens.size() < 3 || tokens.at(2).text != "(")
        return bases;
    int depth = 1;
    qsizetype first = 3;
    bool plain = true;
    // Depth counts every bracket kind, so commas and "=" inside a subscript or call neither split
    // nor disqualify a base; the loop stops at the matching ")".
    for (qsizetype i = 3; i < tokens.size() && depth > 0; ++i) {
        const QByteArray &text = tokens.at(i).text;
        if (tokens.at(i).kind == Token::Other && (text == "(" || text == "[" || text == "{"))
            ++depth;
        else if (tokens.at(i).kind == Token::Other && (text == ")" || text == "]" || text == "}"))
            --depth;
        if (depth == 1 && text == "=")
            plain = false;
        // For "class A(Form1, metaclass=M):" the comma yields Form1 as tokens [3, 4); the ")" ends
        // "metaclass=M", which the "=" marked, so it is dropped, and `close` becomes the index of
        // ")".
        if ((depth == 1 && text == ",") || depth == 0) {
            if (i > first && plain && tokens.at(first).text != "*")
                bases.append({first, i});
            first = i + 1;
            plain = true;
        }
        if (depth == 0)
            *close = i;
    }
    return bases;
}

// The class body's calls of the old base's constructor, which the generators write
// ("Form1.__init__(self, *args)"), made by the base that replaces it: the tokens
// [first, last) of the class line `header` named it, `base` names the new one.
void renameInitCalls(const QList<LogicalLine> &lines, qsizetype header, qsizetype first, qsizetype last,
                     const QByteArray &base, QList<Edit> *edits)
{
    const QList<Token> &named = lines.at(header).tokens;
    const qsizetype length = last - first;
    // Scans only the class body: the lines after the header that are indented deeper than it.
    for (qsizetype index = header + 1; index < lines.size() && lines.at(index).indent > lines.at(header).indent;
         ++index) {
        const QList<Token> &tokens = lines.at(index).tokens;
        for (qsizetype at = 0; at + length + 1 < tokens.size(); ++at) {
            // Matches the base's tokens followed by ".__init__" and not preceded by ".", so
            // "x.Form1.__init__" is left alone; the loop bound keeps room for the "__init__"
            // token.
            bool same = tokens.at(at + length).text == "." && tokens.at(at + length + 1).text == "__init__"
                && (at == 0 || tokens.at(at - 1).text != ".");
            for (qsizetype i = 0; i < length && same; ++i)
                same = tokens.at(at + i).kind == named.at(first + i).kind && tokens.at(at + i).text == named.at(first + i).text;
            // The replacement covers only the base tokens, keeping ".__init__(self, ...)" as
            // written.
            if (same)
                edits->append({tokens.at(at).at, endOf(tokens.at(at + length - 1)) - tokens.at(at).at, base});
        }
    }
}

QByteArray withoutLineEnd(QByteArray line)
{
    // Strips "\n" and then "\r", so both "\n" and "\r\n" endings go.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// `text` from `start` to `end` with those of `edits` that fall in it made, the lines
// put in only with `newLines`.
QByteArray edited(const QByteArray &text, qsizetype start, qsizetype end, const QList<Edit> &edits,
                  bool newLines = false)
{
    // From the last, so that each offset still holds; `edits` come in order.
    QByteArray result = text.mid(start, end - start);
    for (auto edit = edits.crbegin(); edit != edits.crend(); ++edit) {
        // An edit at a boundary belongs to the range starting there, except an insertion at the
        // very end of the text, which only the range ending there can take.
        const bool inside = edit->at < end || (edit->at == end && end == text.size());
        // Lines put in are applied only to the whole-file result; the per-line previews list them
        // separately.
        if (edit->at >= start && inside && (newLines || !edit->newLine))
            result.replace(edit->at - start, edit->length, edit->text);
    }
    return result;
}
} // namespace

Change rebased(const QByteArray &text, int classLine, const QByteArray &module, const QByteArray &superClass,
               const QSet<QByteArray> &defined)
{
    Change change;
    change.text = text;
    const QList<LogicalLine> lines = PythonTokens::logicalLines(text);
    // The class statement must start on `classLine` and begin with "class"; otherwise the text
    // comes back unchanged with no lines.
    const auto header = std::find_if(lines.cbegin(), lines.cend(), [classLine](const LogicalLine &line) {
        return line.line == classLine && line.tokens.size() >= 2 && line.tokens.at(0).text == "class";
    });
    if (header == lines.cend())
        return change;
    const QList<Token> &tokens = header->tokens;
    QList<Statement> statements;
    QList<Entry> entries;
    readImports(lines, module, defined, &statements, &entries);
    qsizetype close = -1;
    const QList<QPair<qsizetype, qsizetype>> bases = basesOf(tokens, &close);

    // The base that names a class of the module: by the name an import binds, or as an
    // attribute of the module.
    qsizetype found = -1;
    qsizetype baseEntry = -1;
    QByteArray named;
    for (qsizetype b = 0; b < bases.size() && found < 0; ++b) {
        const auto [first, last] = bases.at(b);
        // For "class Dlg(F)" after "from dlg1 import Form1 as F", F matches the entry's alias, so
        // named is Form1; for "class Dlg(dlg1.Form1)" the attribute branch sets named to Form1
        // with no entry.
        if (last - first == 1) {
            for (qsizetype e = 0; e < entries.size() && found < 0; ++e) {
                if (entries.at(e).boundAs == tokens.at(first).text) {
                    found = b;
                    baseEntry = e;
                    named = entries.at(e).name.text;
                }
            }
        } else if (last - first >= 3 && tokens.at(last - 2).text == "." && tokens.at(last - 1).kind == Token::Name
                   && PythonTokens::joined(tokens.mid(first, last - first - 2)) == module) {
            found = b;
            named = tokens.at(last - 1).text;
        }
    }
    // The base reported is the one found, else the first base, else none.
    const qsizetype shown = found >= 0 ? found : bases.isEmpty() ? -1 : 0;
    if (shown >= 0)
        change.base = text.mid(tokens.at(bases.at(shown).first).at,
                               endOf(tokens.at(bases.at(shown).second - 1)) - tokens.at(bases.at(shown).first).at);
    // The base is gone only when it names a module class that `defined` lacks.
    change.baseGone = found >= 0 && !defined.contains(named);

    QList<Edit> edits;
    qsizetype renamed = -1;
    // When the found base already names `superClass`, in either form, neither branch runs and only
    // the import cleanup below can change the file.
    if (found >= 0 && baseEntry < 0 && named != superClass) {
        // module.Form1 becomes module.MainDlg; no import is needed.
        const Token &last = tokens.at(bases.at(found).second - 1);
        edits.append({last.at, last.text.size(), superClass});
        change.baseChanged = true;
        const qsizetype start = tokens.at(bases.at(found).first).at;
        // The replacement keeps the base's source text up to its last name, spacing included, so
        // "dlg1.Form1.__init__(self)" becomes "dlg1.MainDlg.__init__(self)".
        renameInitCalls(lines, header - lines.cbegin(), bases.at(found).first, bases.at(found).second,
                        text.mid(start, last.at - start) + superClass, &edits);
    } else if (found < 0 || named != superClass) {
        // The name the class line takes the super class by, imported where there is none.
        QByteArray binding = superClass;
        const auto imported = std::find_if(entries.cbegin(), entries.cend(),
                                           [&superClass](const Entry &entry) { return entry.name.text == superClass; });
        const auto goneEntry =
            std::find_if(entries.cbegin(), entries.cend(), [](const Entry &entry) { return entry.gone; });
        // A super class already imported is used by whatever name it is bound as, and no import is
        // added.
        if (imported != entries.cend()) {
            binding = imported->boundAs;
        } else if (goneEntry != entries.cend()) {
            // Reuses the base's own entry when its name is gone, else the first gone entry;
            // `renamed` keeps it out of the removals below. With "from dlg1 import Form1 as F" and
            // Form1 gone, the entry becomes "MainDlg as F" and the binding stays F.
            renamed = baseEntry >= 0 && entries.at(baseEntry).gone ? baseEntry : goneEntry - entries.cbegin();
            const Entry &entry = entries.at(renamed);
            edits.append({entry.name.at, entry.name.text.size(), superClass});
            if (entry.boundAs != entry.name.text)
                binding = entry.boundAs;
        } else if (!statements.isEmpty()) {
            // Appends ", MainDlg" after the last name of the statement that imported the base, or
            // of the first such statement when the base was not imported.
            const Statement &statement = statements.at(baseEntry >= 0 ? entries.at(baseEntry).statement : 0);
            edits.append({entries.at(statement.entries.last()).end, 0, ", " + superClass});
        } else {
            const QPair<qsizetype, QByteArray> line =
                PythonCode::importLine(text, "from " + module + " import " + superClass);
            // The offset and the line text come from PythonCode::importLine; the edit is marked as
            // a line of its own.
            edits.append({line.first, 0, line.second, true});
        }
        change.baseChanged = true;
        if (found >= 0) {
            const Token &base = tokens.at(bases.at(found).first);
            // In this branch a found base is a single imported name, compared with the binding
            // directly: with the alias kept as above, "class Dlg(F)" stays as written and
            // baseChanged is false.
            change.baseChanged = base.text != binding;
            if (change.baseChanged) {
                edits.append({base.at, base.text.size(), binding});
                renameInitCalls(lines, header - lines.cbegin(), bases.at(found).first, bases.at(found).second,
                                binding, &edits);
            }
        } else if (!bases.isEmpty()) {
            // No base names a module class: the whole first base, dotted or not, is replaced, and
            // its __init__ calls follow.
            const qsizetype start = tokens.at(bases.first().first).at;
            edits.append({start, endOf(tokens.at(bases.first().second - 1)) - start, binding});
            renameInitCalls(lines, header - lines.cbegin(), bases.first().first, bases.first().second, binding,
                            &edits);
        } else if (close >= 0) {
            // Empty parentheses, as in "class A():": the binding goes in just before ")".
            edits.append({tokens.at(close).at, 0, binding});
        } else {
            // No parentheses at all: "(binding)" is inserted after the class name, token 1.
            edits.append({endOf(tokens.at(1)), 0, "(" + binding + ")"});
        }
    }

    // The names the module no longer has leave their imports, runs of them at once, and
    // an import left with none goes.
    for (const Statement &statement : std::as_const(statements)) {
        const QList<qsizetype> &names = statement.entries;
        // The reused entry now names the super class, so it counts as kept although it is marked
        // gone.
        const auto kept = [&](qsizetype i) { return !entries.at(names.at(i)).gone || names.at(i) == renamed; };
        qsizetype keptCount = 0;
        for (qsizetype i = 0; i < names.size(); ++i)
            keptCount += kept(i);
        if (keptCount == names.size())
            continue;
        if (keptCount == 0) {
            const LogicalLine &line = lines.at(statement.line);
            // When every name goes, a statement alone on its line takes the whole logical line;
            // otherwise it is cut up to the next statement's first byte, or from the ";" before
            // it, so no separator is left behind.
            if (statement.previous < 0 && statement.next < 0)
                edits.append({line.start, line.end - line.start, QByteArray()});
            else if (statement.next >= 0)
                edits.append({statement.start, statement.next - statement.start, QByteArray()});
            else
                edits.append({statement.previous, statement.end - statement.previous, QByteArray()});
            continue;
        }
        for (qsizetype i = 0; i < names.size();) {
            if (kept(i)) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j + 1 < names.size() && !kept(j + 1))
                ++j;
            const Entry &firstGone = entries.at(names.at(i));
            const Entry &lastGone = entries.at(names.at(j));
            // A gone run followed by a kept name is cut up to that name, taking its comma: in
            // "import A, B, C" with B gone this removes "B, "; a run at the end is cut from the
            // end of the kept name before it, removing ", C".
            if (j + 1 < names.size()) {
                const qsizetype next = entries.at(names.at(j + 1)).name.at;
                edits.append({firstGone.name.at, next - firstGone.name.at, QByteArray()});
            } else {
                // i is above 0 here, since a run reaching the end with nothing kept before it
                // would mean keptCount is 0, which is handled above.
                const qsizetype from = entries.at(names.at(i - 1)).end;
                edits.append({from, lastGone.end - from, QByteArray()});
            }
            i = j + 1;
        }
    }
    for (qsizetype e = 0; e < entries.size(); ++e) {
        // The base's own entry is left out; it is reported through baseGone instead.
        if (entries.at(e).gone && e != baseEntry)
            change.gone.append(entries.at(e).name.text);
    }
    if (edits.isEmpty())
        return change;

    // The lines as they were and as they become, in the order of the file.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at < b.at; });
    qsizetype previousLine = -1;
    for (const Edit &edit : std::as_const(edits)) {
        if (edit.newLine) {
            change.lines.append({QByteArray(), withoutLineEnd(edit.text.trimmed())});
            continue;
        }
        const auto line = std::find_if(lines.cbegin(), lines.cend(),
                                       [&edit](const LogicalLine &l) { return edit.at >= l.start && edit.at < l.end; });
        const qsizetype index = line - lines.cbegin();
        // Each logical line is reported once, for its first edit, with all of its edits applied;
        // an edit outside every logical line is not reported.
        if (line == lines.cend() || index == previousLine)
            continue;
        previousLine = index;
        change.lines.append({withoutLineEnd(text.mid(line->start, line->end - line->start)),
                             withoutLineEnd(edited(text, line->start, line->end, edits))});
    }
    // Only the whole-file result applies the new-line edits.
    change.text = edited(text, 0, text.size(), edits, true);
    return change;
}

} // namespace SubclassBase
