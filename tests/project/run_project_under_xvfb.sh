#!/bin/bash
# A user's first project, on a real X server (Xvfb), with keys only, in three parts run
# as three tests:
# - open: start nimbrel, create a project through the wizard, quit; start again and
#   reopen the project from the recent-projects sub-menu.
# - commandline: start it with a project file as argument.
#   After each run the project file shows it was open (its project element is written
#   with open="1" only by a project that was loaded).
# - addfile: with a new project open, an outside file is added through the Project
#   menu's file dialog and opened from the tree.
# Usage: run_project_under_xvfb.sh NIMBREL open|commandline|addfile
set -u
nimbrel=$1
part=$2
. "$(dirname "$0")/../common/xvfb.sh"
xvfb_need xvfb-run xdotool /usr/bin/python3
xvfb_need_pyqt6
xvfb_reexec "$@"
xvfb_temp_home
project=$home/projects/my_demo/my_demo.pro
shots=${NB_XVFB_SHOTS:-}

# shot NAME: a picture of the screen in $NB_XVFB_SHOTS, when set, for a person to look at.
shot() {
    [ -z "$shots" ] || $xvfb_screen shot "$shots/$1.png"
}

# start ARGS...: runs nimbrel and waits for its main window ($window).
start() {
    "$nimbrel" "$@" &
    pid=$!
    window=$(xvfb_wait_window "" '^Nimbrel( - \[.*\])?$' 150)
    if [ -z "$window" ]; then
        # A program that could not reach the server: try once more on a fresh one.
        kill -0 "$pid" 2>/dev/null || exit 75
        xvfb_fail_kill "$pid" "no main window appeared"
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
    kill -0 "$pid" 2>/dev/null && { xvfb_fail_kill "$pid" "nimbrel still runs after Ctrl+Q"; exit 1; }
    wait "$pid" || { echo "FAIL: nimbrel ended with $?"; exit 1; }
}

# focus_dialog TITLE-REGEX WHAT: waits for the dialog and gives it the focus; fails the
# test, naming WHAT, when it does not open.
focus_dialog() {
    local dialog
    dialog=$(xvfb_wait_window "" "$1" 150)
    [ -n "$dialog" ] || { echo "FAIL: $2 did not open"; exit 1; }
    xdotool windowfocus --sync "$dialog"
}

# forget_open: takes the mark of a loaded project out of the file.
forget_open() {
    sed -i 's/ open="1"//' "$project"
}

# The wizard's form may have entered the project by then: the element may hold it.
was_open() {
    grep -q '<project version="8.0" name="My Demo" open="1"' "$project" \
        || { echo "FAIL: $1"; cat "$project"; exit 1; }
}

open_part() {
    # 1. The wizard, keys only: Project menu, New, the name, Return.
    start
    keys alt+p n
    focus_dialog '^New project$' "the wizard"
    xdotool type --delay 80 "My Demo"
    sleep 0.3
    shot wizard
    xdotool key --clearmodifiers Return
    xvfb_wait_until test -f "$project" || { echo "FAIL: no project file at $project"; ls -R "$home"; exit 1; }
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
}

# write_project: a project as the wizard makes it, never opened.
write_project() {
    mkdir -p "$(dirname "$project")"
    printf '<!DOCTYPE ravoproject>\n<ravoproject>\n    <project version="8.0" name="My Demo"/>\n</ravoproject>\n' > "$project"
}

# 3. Given on the command line.
commandline_part() {
    write_project
    start "$project"
    shot commandline
    quit
    was_open "the project given on the command line did not open"
    echo "opened from the command line"
}

# 4. An outside file added through the Project menu's file dialog (path typed), then
# opened with a double-click in the tree, in a project as the wizard makes it.
addfile_part() {
    write_project
    mkdir -p "$home/outside"
    printf 'print("hello")\n' > "$home/outside/hello.py"
    start "$project"
    keys alt+p i
    focus_dialog '^Please select files...$' "the file dialog"
    xdotool type --delay 50 "$home/outside/hello.py"
    sleep 0.3
    xdotool key --clearmodifiers Return
    focus_dialog '^Select project destination folder$' "the destination dialog"
    shot destination
    xdotool key --clearmodifiers Return
    copied=$(dirname "$project")/hello.py
    xvfb_wait_until test -f "$copied" || { echo "FAIL: the file was not copied into the project"; exit 1; }
    sleep 0.5
    shot added
    # The file's row, found on the screen whatever the rows' height: a press below the
    # rows gives the tree the focus, Home selects the project's row and Down the file's
    # below it; the rows the selection left and reached span the two.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --sync $((X + 90)) $((Y + 450)) click 1
    keys Home
    $xvfb_screen shot "$home/project-row.png"
    keys Down
    $xvfb_screen shot "$home/file-row.png"
    rows=$($xvfb_screen changed "$home/project-row.png" "$home/file-row.png" $((X + 20)) $((X + 150))) \
        || { echo "FAIL: Down moved no selection in the tree"; exit 1; }
    read -r top bottom <<<"$rows"
    xdotool mousemove --sync $((X + 90)) $((top + 3 * (bottom - top) / 4)) click --repeat 2 --delay 80 1
    title_shows_file() { case $(xdotool getwindowname "$window") in *hello.py*) ;; *) return 1 ;; esac; }
    xvfb_wait_until title_shows_file \
        || { echo "FAIL: the double-click did not open the file (title: $(xdotool getwindowname "$window"))"; exit 1; }
    shot opened
    echo "opened in an editor: $(xdotool getwindowname "$window")"
    quit
    grep -q '<pyfile name="hello.py" type="file"/>' "$project" || { echo "FAIL: the file is not in the project"; cat "$project"; exit 1; }
}

case $part in
open) open_part ;;
commandline) commandline_part ;;
addfile) addfile_part ;;
*) echo "FAIL: no part named '$part'"; exit 1 ;;
esac
echo "PASS"
