#!/bin/bash
# Starts folian on a real X server (Xvfb) as the IDE does, through the launcher in the
# data directory; follows a link of the start page (its second: the first of the
# stored pages leads to itself) from the keyboard, bookmarks the page, goes back,
# bookmarks the start page, and closes the window as a window manager does. Keys only,
# and waits on what the screen shows. The run
# must exit with 0 and leave both bookmarks in the settings: the start page and
# another.
# Usage: run_under_xvfb.sh LAUNCHER
set -u
launcher=$1
. "$(dirname "$0")/../common/xvfb.sh"
xvfb_need xvfb-run xdotool /usr/bin/python3
xvfb_need_pyqt6
xvfb_reexec "$@"
xvfb_temp_home
store=$XDG_CONFIG_HOME/Zarnwick/nb.conf
shell_tests=$(cd "$(dirname "$0")/../shell" && pwd)

"$launcher" &
pid=$!
# The caption names the Qt and PyQt versions the pages were generated from.
window=$(xvfb_wait_window "$pid" '^Folian: 2\.0, Documentation: Qt [0-9.]+ PyQt 6\.[0-9.]+$')
[ -n "$window" ] || { xvfb_fail_kill "$pid" "no main window appeared"; exit 1; }

# Once the start page shows (the screen stays the same), keys only, each handled in
# turn: F9 hides the left panel, so that the page, next in the focus chain, takes the
# focus; Tab twice reaches its second link and Return follows it; Alt+B bookmarks the
# page, Alt+Left goes back and Alt+B bookmarks the start page.
$xvfb_screen settle "$home/start.png" || { xvfb_fail_kill "$pid" "the window never stopped changing"; exit 1; }
xdotool windowfocus --sync "$window" key --clearmodifiers F9 Tab Tab Return alt+b alt+Left alt+b
# The start page shows again once the keys are handled.
$xvfb_screen settle "$home/back.png" || { xvfb_fail_kill "$pid" "the window never stopped changing"; exit 1; }

/usr/bin/python3 "$shell_tests/wm_close.py" "$window"
gone() { ! kill -0 "$pid" 2>/dev/null; }
xvfb_wait_until gone || { xvfb_fail_kill "$pid" "folian still runs after closing its window"; exit 1; }
wait "$pid"
status=$?
[ $status -eq 0 ] || { echo "FAIL: folian ended with $status"; exit 1; }
urls=$(grep -F 'bookmarks\urls=' "$store")
urls=${urls#*=}
first=${urls%%, *}
second=${urls#*, }
if [ "$first" = "$urls" ] || [ "$first" = "$second" ] \
    || { [ "$first" != index.html ] && [ "$second" != index.html ]; }; then
    echo "FAIL: the bookmarks were not kept"
    cat "$store"
    exit 1
fi
echo "bookmarks: $urls"
echo "PASS"
