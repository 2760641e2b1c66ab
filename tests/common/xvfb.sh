# Steps shared by the tests that drive the real programs on an Xvfb server; sourced.
# Exit codes: 77 skips the test (a tool is missing), 75 means the server never answered.

# xvfb_need TOOL...: skips the test when a tool is missing.
xvfb_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
    done
}

# xvfb_wait_server: waits for the X server to answer, else exits 75 for a retry.
xvfb_wait_server() {
    local tries=0
    until xdotool getdisplaygeometry >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 50 ] || exit 75
        sleep 0.2
    done
}

# xvfb_reexec "$@": outside Xvfb, runs the calling script again under xvfb-run and
# exits with its status; inside, waits for the server. A server that never answers (a
# display number raced for by another Xvfb) gets one more try on a fresh server.
xvfb_reexec() {
    if [ -n "${NB_UNDER_XVFB:-}" ]; then
        xvfb_wait_server
        return
    fi
    export NB_UNDER_XVFB=1
    local attempt status
    for attempt in 1 2; do
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
        status=$?
        [ $status -eq 75 ] || exit $status
        echo "the X server did not answer; trying a new one"
    done
    exit 1
}

# xvfb_temp_home: a fresh $home as HOME and config folder, removed at exit, so no
# run sees the user's settings or another run's.
xvfb_temp_home() {
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    export HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=xcb
}

# xvfb_wait_window PID REGEX [TRIES]: prints the id of the first visible window whose
# title matches, or nothing after TRIES (300) tries 0.2 s apart or once PID is gone
# (an empty PID watches no process). xdotool gives up when a window (the splash) goes
# while it walks the tree: ask again.
xvfb_wait_window() {
    local pid=$1 regex=$2 max=${3:-300} window= tries=0
    while [ -z "$window" ] && [ $tries -lt "$max" ] && { [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null; }; do
        window=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -n 1)
        [ -n "$window" ] || sleep 0.2
        tries=$((tries + 1))
    done
    echo "$window"
}

# xvfb_fail_kill PID MESSAGE: reports the failure and ends the program; returns 1.
xvfb_fail_kill() {
    echo "FAIL: $2"
    kill "$1" 2>/dev/null
    return 1
}
