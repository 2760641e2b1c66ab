/*
 * focusTextOnShow() leaves behind a filter object owned by the field's window, so it ends with the
 * window. On each Show of that window itself, it focuses the field and selects its text, then lets
 * the event go on.
 */
#include "base/textfieldfocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace ravo {

namespace {
class TextFieldFocus : public QObject
{
public:
    explicit TextFieldFocus(QLineEdit *field)
        : QObject(field->window())
        , m_field(field)
    {
        field->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent() && m_field) {
            m_field->setFocus(Qt::OtherFocusReason);
            m_field->selectAll();
        }
        return false;
    }

private:
    // Guarded: if the field is deleted before its window, a later Show does nothing.
    QPointer<QLineEdit> m_field;
};
} // namespace

void focusTextOnShow(QLineEdit *field)
{
    new TextFieldFocus(field);
}

} // namespace ravo
