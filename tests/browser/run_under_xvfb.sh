#!/bin/bash
# Starts folian on a real X server (Xvfb) as the IDE does, through the launcher in the
# data directory; follows a link of the start page (its second: the first of the
# stored pages leads to itself) from the keyboard, bookmarks the page, goes back,
# bookmarks the start page, and closes the window as a window manager does. The run
# must exit with 0 and leave both bookmarks in the settings: the start page and
# another.
# Usage: run_under_xvfb.sh LAUNCHER
set -u
launcher=$1
. "$(dirname "$0")/../common/xvfb.sh"
xvfb_need xvfb-run xdotool /usr/bin/python3
xvfb_reexec "$@"
xvfb_temp_home
store=$XDG_CONFIG_HOME/Zarnwick/nb.conf
shell_tests=$(cd "$(dirname "$0")/../shell" && pwd)

"$launcher" &
pid=$!
# The caption names the Qt and PyQt versions the pages were generated from.
window=$(xvfb_wait_window "$pid" '^Folian: 2\.0, Documentation: Qt [0-9.]+ PyQt 6\.[0-9.]+$')
[ -n "$window" ] || { xvfb_fail_kill "$pid" "no main window appeared"; exit 1; }

# keys KEY...: the keys to the window, after a pause for the page to settle.
keys() {
    xdotool windowfocus --sync "$window" key --clearmodifiers "$@"
    sleep 0.5
}
sleep 1
# A click into the page (the window stands at 50,50 with 900 by 700; the page is on
# the right), then Tab to the first link and Return to follow it.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 600)) $((Y + 500)) click 1
sleep 0.3
keys Tab
keys Tab
keys Return
keys alt+b
keys alt+Left
keys alt+b

/usr/bin/python3 "$shell_tests/wm_close.py" "$window"
waited=0
while kill -0 "$pid" 2>/dev/null && [ $waited -lt 300 ]; do
    sleep 0.1
    waited=$((waited + 1))
done
kill -0 "$pid" 2>/dev/null && { xvfb_fail_kill "$pid" "folian still runs after closing its window"; exit 1; }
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
