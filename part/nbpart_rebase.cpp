// Inherit onto a subclass whose class no longer derives from the form's class chosen, or
// imports names the form's module no longer has: the question, and what the message
// pane says of the answer.
#include "part/nbpart_p.h"

#include "base/messageline.h"
#include "base/messageoutput.h"
#include "base/utils.h"

namespace ravo {

namespace {
QString joined(const QList<QByteArray> &names)
{
    QStringList texts;
    for (const QByteArray &name : names)
        texts.append(QString::fromUtf8(name));
    return texts.join(QStringLiteral(", "));
}

// What is wrong with the file, as a clause: "class Form1Impl derives from Form1, which
// the form's module dlg1 no longer has".
QString reasonOf(const QString &className, const FormClass &form, const SubclassBase::Change &change)
{
    QStringList reasons;
    const QString base = QString::fromUtf8(change.base);
    if (change.baseGone)
        reasons.append(NBPart::tr("class %1 derives from %2, which the form's module %3 no longer has")
                           .arg(className, base, form.module));
    else if (change.baseChanged && base.isEmpty())
        reasons.append(NBPart::tr("class %1 derives from no class, not from %2").arg(className, form.superClass));
    else if (change.baseChanged)
        reasons.append(NBPart::tr("class %1 derives from %2, not from %3").arg(className, base, form.superClass));
    if (!change.gone.isEmpty())
        reasons.append(NBPart::tr("the file imports %1, which the form's module %2 no longer has")
                           .arg(joined(change.gone), form.module));
    return reasons.join(QStringLiteral("; "));
}
} // namespace

bool askToRebase(const QString &path, const QString &className, const FormClass &form,
                 const SubclassBase::Change &change)
{
    QString lines;
    for (const auto &[before, after] : change.lines) {
        if (!before.isEmpty())
            lines += QStringLiteral("\n- ") + QString::fromUtf8(before);
        if (!after.isEmpty())
            lines += QStringLiteral("\n+ ") + QString::fromUtf8(after);
    }
    const QString text = NBPart::tr("In the file\n%1\n%2.\nChange these lines so that class %3 derives from %4 of "
                                    "the form's module %5? Nothing else of the file changes.%6")
                             .arg(path, reasonOf(className, form, change), className, form.superClass, form.module,
                                  lines);
    return Utils::warning(NBPart::tr("Warning"), text, NBPart::tr("Change"), NBPart::tr("Keep"), QString(), 0, 1) == 0;
}

void sayRebased(const QString &path, const QString &className, const FormClass &form,
                const SubclassBase::Change &change, bool changed, int line)
{
    MessageOutput *pane = MessageOutput::self();
    if (!pane)
        return;
    const QString text = changed
        ? NBPart::tr("Inherit changed the lines of %1 that import and name the base of class %2: it derives from %3 "
                     "of the form's module %4 now.")
              .arg(path, className, form.superClass, form.module)
        : NBPart::tr("Inherit left the lines of %1 as they were: %2.").arg(path, reasonOf(className, form, change));
    pane->insertItem(MessageLine().addText(text).markup(), line + 1, path);
}

} // namespace ravo
