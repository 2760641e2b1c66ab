#!/bin/bash
# The integration part with the real tools on a real X server (Xvfb): F5 runs a small
# PyQt6 program whose window must appear and which exits by itself; opening a form
# on the command line starts Qt 6 Designer through our launcher, whose window must appear.
# Usage: run_tools_under_xvfb.sh NIMBREL DATADIR   (exit code 77: skipped)
set -u
nimbrel=$1
export NIMBREL_DATA_DIR=$2
for tool in xvfb-run xdotool /usr/bin/python3 /usr/lib/qt6/bin/designer; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
/usr/bin/python3 -c 'import PyQt6.QtWidgets' 2>/dev/null || { echo "SKIP: PyQt6 is missing"; exit 77; }

if [ -z "${NB_UNDER_XVFB:-}" ]; then
    export NB_UNDER_XVFB=1
    for attempt in 1 2; do
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
        status=$?
        [ $status -eq 75 ] || exit $status
        echo "the X server did not answer; trying a new one"
    done
    exit 1
fi

tries=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 50 ] || exit 75
    sleep 0.2
done

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=xcb
mkdir -p "$home/.config/Zarnwick"
# Debian's interpreter, the one with PyQt6.
printf '[nb]\npaths\\python=/usr/bin/python3\n' > "$home/.config/Zarnwick/nb.conf"

# wait_window TITLE: the id of the first visible window with that title, or nothing.
wait_window() {
    local window= tries=0
    while [ -z "$window" ] && [ $tries -lt 150 ]; do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$window" ] || sleep 0.2
        tries=$((tries + 1))
    done
    echo "$window"
}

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
main=$(wait_window '^Nimbrel')
if [ -z "$main" ]; then
    echo "FAIL: no main window appeared"
    kill "$pid"
    exit 1
fi

program=
for attempt in 1 2 3; do
    xdotool windowfocus --sync "$main" key --clearmodifiers F5 2>/dev/null
    program=$(wait_window '^NimbrelF5Check$')
    [ -n "$program" ] && break
done
if [ -n "$program" ]; then echo "F5: the program's window appeared"; else echo "FAIL: F5 showed no program window"; status=1; fi

# The form on the command line went to the designer through the file types.
designer=$(wait_window 'Qt Designer')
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
kill -0 "$pid" 2>/dev/null && { echo "FAIL: nimbrel still runs"; kill "$pid"; status=1; }
[ $status -eq 0 ] && echo "PASS"
exit $status
