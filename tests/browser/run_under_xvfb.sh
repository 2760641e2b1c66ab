#!/bin/bash
# Starts folian on a real X server (Xvfb) as the IDE does, through the launcher in the
# data directory; follows a link of the start page (its second: the first of the
# stored pages leads to itself) from the keyboard, bookmarks the page, goes back,
# bookmarks the start page, and closes the window as a window manager does. The run
# must exit with 0 and leave both bookmarks in the settings: the start page and
# another.
# Usage: run_under_xvfb.sh LAUNCHER   (exit code 77: skipped, no Xvfb or xdotool)
set -u
launcher=$1
shell_tests=$(cd "$(dirname "$0")/../shell" && pwd)
for tool in xvfb-run xdotool /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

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
store=$XDG_CONFIG_HOME/Zarnwick/nb.conf

"$launcher" &
pid=$!
window=
tries=0
while [ -z "$window" ] && [ $tries -lt 300 ] && kill -0 "$pid" 2>/dev/null; do
    window=$(xdotool search --onlyvisible --name '^Folian: 2\.0, Documentation: 2\.0 Qt 3\.2\.0$' 2>/dev/null | head -n 1)
    [ -n "$window" ] || sleep 0.2
    tries=$((tries + 1))
done
if [ -z "$window" ]; then
    echo "FAIL: no main window appeared"
    kill "$pid" 2>/dev/null
    exit 1
fi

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
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: folian still runs after closing its window"
    kill "$pid"
    exit 1
fi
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
