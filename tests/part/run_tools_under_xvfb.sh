#!/bin/bash
# The integration part with the real tools on a real X server (Xvfb): F5 runs a small
# PyQt6 program whose window must appear and which exits by itself; opening a form
# on the command line starts Qt 6 Designer through our launcher, whose window must appear.
# Usage: run_tools_under_xvfb.sh NIMBREL DATADIR
set -u
nimbrel=$1
export NIMBREL_DATA_DIR=$2
. "$(dirname "$0")/../common/xvfb.sh"
xvfb_need xvfb-run xdotool /usr/bin/python3 /usr/lib/qt6/bin/designer
xvfb_need_pyqt6
xvfb_reexec "$@"
xvfb_temp_home
mkdir -p "$home/.config/Zarnwick"
# Debian's interpreter, the one with PyQt6.
printf '[nb]\npaths\\python=/usr/bin/python3\n' > "$home/.config/Zarnwick/nb.conf"

cat > "$home/hello.py" <<'PY'
import sys
from PyQt6.QtCore import QTimer
from PyQt6.QtWidgets import QApplication, QLabel

app = QApplication(sys.argv)
label = QLabel("Hello from PyQt6")
label.setWindowTitle("NimbrelF5Check")
label.show()
print("window shown")
QTimer.singleShot(3000, app.quit)
sys.exit(app.exec())
PY
cp "$NIMBREL_DATA_DIR/designer/dialog.ui" "$home/form.ui"

# The program's file goes into an editor, the form to the designer.
"$nimbrel" "$home/form.ui" "$home/hello.py" &
pid=$!
status=0
main=$(xvfb_wait_window "" '^Nimbrel' 150)
[ -n "$main" ] || { xvfb_fail_kill "$pid" "no main window appeared"; exit 1; }

program=
for attempt in 1 2 3; do
    xdotool windowfocus --sync "$main" key --clearmodifiers F5 2>/dev/null
    program=$(xvfb_wait_window "" '^NimbrelF5Check$' 150)
    [ -n "$program" ] && break
done
if [ -n "$program" ]; then echo "F5: the program's window appeared"; else echo "FAIL: F5 showed no program window"; status=1; fi

# The form on the command line went to the designer through the file types.
designer=$(xvfb_wait_window "" 'Qt Designer' 150)
if [ -n "$designer" ]; then
    echo "the form designer's window appeared"
    designer_pid=$(xdotool getwindowpid "$designer" 2>/dev/null)
    [ -n "$designer_pid" ] && kill "$designer_pid"
else
    echo "FAIL: no form designer window"
    status=1
fi

xdotool windowfocus --sync "$main" key --clearmodifiers ctrl+q 2>/dev/null
waited=0
while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
    [ $((waited % 30)) -eq 0 ] && xdotool windowfocus --sync "$main" key --clearmodifiers ctrl+q 2>/dev/null
done
kill -0 "$pid" 2>/dev/null && { xvfb_fail_kill "$pid" "nimbrel still runs"; status=1; }
[ $status -eq 0 ] && echo "PASS"
exit $status
