#pragma once

class QLineEdit;

namespace ravo {

// Each time the dialog holding `field` is shown, `field` takes the focus with its
// text selected, so typing replaces it; the focus the dialog kept from its last use
// (a check box toggled with its Alt key) does not decide where typed text goes.
void focusTextOnShow(QLineEdit *field);

} // namespace ravo
