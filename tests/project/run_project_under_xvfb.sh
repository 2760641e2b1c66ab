#!/bin/bash
# A user's first project, on a real X server (Xvfb), with keys only: start nimbrel,
# create a project through the wizard, quit; start again and reopen the project from
# the recent-projects sub-menu; start a third time with the project file as argument.
# After each run the project file shows it was open (its project element is written
# with open="1" only by a project that was loaded).
# Usage: run_project_under_xvfb.sh NIMBREL   (exit code 77: skipped, no Xvfb or xdotool)
set -u
nimbrel=$1
for tool in xvfb-run xdotool; do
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
project=$home/projects/my_demo/my_demo.pro
shots=${NB_XVFB_SHOTS:-}

# The id of the visible window whose title matches $1, waiting for it.
window_named() {
    local tries=0 found=
    while [ -z "$found" ] && [ $tries -lt 150 ]; do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$found" ] || sleep 0.2
        tries=$((tries + 1))
    done
    echo "$found"
}

shot() {
    [ -n "$shots" ] && command -v import >/dev/null && import -window root "$shots/$1.png"
}

# start ARGS...: runs nimbrel and waits for its main window ($window).
start() {
    "$nimbrel" "$@" &
    pid=$!
    window=$(window_named '^Nimbrel( - \[.*\])?$')
    if [ -z "$window" ]; then
        echo "FAIL: no main window appeared"
        kill "$pid"
        exit 1
    fi
    xdotool windowfocus --sync "$window"
    sleep 0.5
}

# keys KEY...: typed into the main window.
keys() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers --delay 150 "$@"
    sleep 0.5
}

quit() {
    local waited=0
    keys ctrl+q
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 200 ]; do
        sleep 0.1
        waited=$((waited + 1))
        [ $((waited % 30)) -eq 0 ] && keys ctrl+q
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: nimbrel still runs after Ctrl+Q"
        kill "$pid"
        exit 1
    fi
    wait "$pid" || { echo "FAIL: nimbrel ended with $?"; exit 1; }
}

# forget_open: takes the mark of a loaded project out of the file.
forget_open() {
    sed -i 's/ open="1"//' "$project"
}

was_open() {
    grep -q '<project version="8.0" name="My Demo" open="1"/>' "$project" \
        || { echo "FAIL: $1"; cat "$project"; exit 1; }
}

# 1. The wizard, keys only: Project menu, New, the name, Return.
start
keys alt+p n
wizard=$(window_named '^New project$')
[ -n "$wizard" ] || { echo "FAIL: the wizard did not open"; exit 1; }
xdotool windowfocus --sync "$wizard"
xdotool type --delay 80 "My Demo"
sleep 0.3
shot wizard
xdotool key --clearmodifiers Return
sleep 1
[ -f "$project" ] || { echo "FAIL: no project file at $project"; ls -R "$home"; exit 1; }
shot created
quit
was_open "the created project was not open"
echo "created $project"

# 2. Reopened from Project > Open recent project.
forget_open
start
keys alt+p r
sleep 0.3
shot recent
keys Return
shot reopened
quit
was_open "the project did not reopen from the recent-projects sub-menu"
echo "reopened from the recent-projects sub-menu"

# 3. Given on the command line.
forget_open
start "$project"
shot commandline
quit
was_open "the project given on the command line did not open"
echo "opened from the command line"
echo "PASS"
