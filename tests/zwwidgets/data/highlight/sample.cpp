#include <QString>
#include "local.h"
#define SQUARE(x) \
    ((x) * (x))

/* A block comment
   over two lines */
namespace demo {

// Counts the words of a text.
static int countWords(const QString &text, unsigned long limit = 0x1Fu)
{
    const double ratio = 1.5e-3f;
    char quote = '\'';
    const char *message = "tab\there \"quoted\"";
    const char *long_message = "two \
continued";
    int octal = 017;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QChar(' '))
            return 42;
    }
    return nullptr == nullptr ? 0 : -1;
}

} // namespace demo
