#pragma once
// The application's font at another size for a scope (a big font in a dialog's test),
// the font before given back when it ends.

#include <QApplication>
#include <QFont>

namespace NbTest {

class ApplicationFontSize
{
public:
    explicit ApplicationFontSize(int pointSize)
        : m_before(QApplication::font())
    {
        QFont font(m_before);
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ApplicationFontSize() { QApplication::setFont(m_before); }
    ApplicationFontSize(const ApplicationFontSize &) = delete;
    ApplicationFontSize &operator=(const ApplicationFontSize &) = delete;

private:
    QFont m_before;
};

} // namespace NbTest
