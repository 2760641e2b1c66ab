#!/bin/bash
# Starts nimbrel on a real X server (Xvfb), waits for its main window (titled "Nimbrel",
# or "Nimbrel - [Untitled]" while the maximised editor names itself there) and ends it twice:
# once by closing the window as a window manager does, once with Ctrl+Q. Each run must
# exit with 0 and leave the window geometry in the settings. Then a run that types into
# a file named on the command line and closes its editor with Ctrl+W.
# Usage: run_under_xvfb.sh NIMBREL   (exit code 77: skipped, no Xvfb or xdotool)
set -u
nimbrel=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

if [ -z "${NB_UNDER_XVFB:-}" ]; then
    export NB_UNDER_XVFB=1
    # A server that never answers (a display number raced for by another Xvfb) gets
    # one more try on a fresh server.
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

# run HOW: starts nimbrel, ends it HOW (close or quit), prints its exit status.
run() {
    "$nimbrel" &
    local pid=$! window
    # xdotool gives up when a window (the splash) goes while it walks the tree: ask again.
    local tries=0
    window=
    while [ -z "$window" ] && [ $tries -lt 300 ] && kill -0 "$pid" 2>/dev/null; do
        window=$(xdotool search --onlyvisible --name '^Nimbrel( - \[.*\])?$' 2>/dev/null | head -n 1)
        [ -n "$window" ] || sleep 0.2
        tries=$((tries + 1))
    done
    if [ -z "$window" ]; then
        echo "FAIL: no main window appeared"
        kill "$pid"
        return 1
    fi
    case $1 in
    close) /usr/bin/python3 "$here/wm_close.py" "$window" ;;
    quit) xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q ;;
    esac
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 300 ]; do
        sleep 0.1
        waited=$((waited + 1))
        # Without a window manager a key can land before the window takes the focus.
        if [ "$1" = quit ] && [ $((waited % 30)) -eq 0 ]; then
            xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q 2>/dev/null
        fi
        # A close sent while the program was still busy starting (a slow sanitizer build
        # under load) can go unanswered: ask again, as a window manager's user would.
        if [ "$1" = close ] && [ $((waited % 50)) -eq 0 ]; then
            /usr/bin/python3 "$here/wm_close.py" "$window" 2>/dev/null
        fi
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: nimbrel still runs after $1"
        kill "$pid"
        return 1
    fi
    wait "$pid"
    local status=$?
    echo "nimbrel ended by $1 with $status"
    [ $status -eq 0 ]
}

# typing: `nimbrel ../work/a.py` started from another folder; typed keys reach a.py
# without a click, Ctrl+S saves it with its final line break, Ctrl+W closes its editor,
# Ctrl+Q ends the program, and the recent-files entry is absolute.
typing() {
    mkdir -p "$home/work" "$home/elsewhere"
    printf 'x = 1\n' >"$home/work/a.py"
    (cd "$home/elsewhere" && exec "$nimbrel" ../work/a.py) 2>"$home/typing.err" &
    local pid=$! window= tries=0
    while [ -z "$window" ] && [ $tries -lt 300 ] && kill -0 "$pid" 2>/dev/null; do
        window=$(xdotool search --onlyvisible --name '^Nimbrel - \[a.py\]$' 2>/dev/null | head -n 1)
        [ -n "$window" ] || sleep 0.2
        tries=$((tries + 1))
    done
    [ -n "$window" ] || { echo "FAIL: no window showing a.py"; kill "$pid"; return 1; }
    xdotool windowfocus --sync "$window" type --delay 30 'abc'
    xdotool key --clearmodifiers ctrl+s
    sleep 0.5
    xdotool key --clearmodifiers ctrl+w
    tries=0
    until [ "$(xdotool getwindowname "$window")" = "Nimbrel - [Untitled]" ] || [ $tries -ge 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    local title
    title=$(xdotool getwindowname "$window")
    xdotool key --clearmodifiers ctrl+q
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    kill -0 "$pid" 2>/dev/null && { echo "FAIL: nimbrel still runs after Ctrl+Q"; kill "$pid"; return 1; }
    # The typed text, the final line break kept, and the recent entry made absolute.
    [ "$(od -An -c "$home/work/a.py")" = "$(printf 'abcx = 1\n' | od -An -c)" ] \
        || { echo "FAIL: a.py does not hold the typed text"; od -c "$home/work/a.py"; return 1; }
    grep -qxF "recent\\files=$home/work/a.py" "$XDG_CONFIG_HOME/Zarnwick/nb.conf" \
        || { echo "FAIL: the recent entry is not absolute"; grep recent "$XDG_CONFIG_HOME/Zarnwick/nb.conf"; return 1; }
    [ "$title" = "Nimbrel - [Untitled]" ] || { echo "FAIL: Ctrl+W left the window titled $title"; return 1; }
    grep -q "Ambiguous shortcut" "$home/typing.err" && { echo "FAIL: an ambiguous shortcut"; cat "$home/typing.err"; return 1; }
    echo "typed keys reached a.py; Ctrl+W closed it"
}

run close || exit 1
grep -q 'NB11=true' "$XDG_CONFIG_HOME/Zarnwick/nb.conf" \
    || { echo "FAIL: no settings written at exit"; cat "$XDG_CONFIG_HOME/Zarnwick/nb.conf"; exit 1; }
run quit || exit 1
typing || exit 1
echo "PASS"
