#!/bin/bash
# Starts nimbrel on a real X server (Xvfb), waits for its main window (titled "Nimbrel",
# or "Nimbrel - [Untitled]" while the maximised editor names itself there) and ends it twice:
# once by closing the window as a window manager does, once with Ctrl+Q. Each run must
# exit with 0 and leave the window geometry in the settings. Then a run that types into
# a file named on the command line and closes its editor with Ctrl+W.
# Usage: run_under_xvfb.sh NIMBREL
set -u
nimbrel=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/../common/xvfb.sh"
xvfb_need xvfb-run xdotool /usr/bin/python3
xvfb_reexec "$@"
xvfb_temp_home

# run HOW: starts nimbrel, ends it HOW (close or quit), prints its exit status.
run() {
    "$nimbrel" &
    local pid=$! window
    window=$(xvfb_wait_window "$pid" '^Nimbrel( - \[.*\])?$')
    [ -n "$window" ] || { xvfb_fail_kill "$pid" "no main window appeared"; return 1; }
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
    kill -0 "$pid" 2>/dev/null && { xvfb_fail_kill "$pid" "nimbrel still runs after $1"; return 1; }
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
    # Its standard error stays in the test's output, and in a file for the check below.
    (cd "$home/elsewhere" && exec "$nimbrel" ../work/a.py) 2> >(tee "$home/typing.err" >&2) &
    local pid=$! window tries
    title_is_untitled() { [ "$(xdotool getwindowname "$window")" = "Nimbrel - [Untitled]" ]; }
    window=$(xvfb_wait_window "$pid" '^Nimbrel - \[a.py\]$')
    [ -n "$window" ] || { xvfb_fail_kill "$pid" "no window showing a.py"; return 1; }
    xdotool windowfocus --sync "$window" type --delay 30 'abc'
    xdotool key --clearmodifiers ctrl+s
    xvfb_wait_until grep -q '^abc' "$home/work/a.py"
    xdotool key --clearmodifiers ctrl+w
    xvfb_wait_until title_is_untitled
    local title
    title=$(xdotool getwindowname "$window")
    xdotool key --clearmodifiers ctrl+q
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
        [ $((tries % 30)) -eq 0 ] && xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q 2>/dev/null
    done
    kill -0 "$pid" 2>/dev/null && { xvfb_fail_kill "$pid" "nimbrel still runs after Ctrl+Q"; return 1; }
    wait "$pid" || { echo "FAIL: nimbrel ended with $?"; return 1; }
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
