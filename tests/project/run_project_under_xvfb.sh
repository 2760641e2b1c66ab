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
# Keys only where keys reach, and every step waits on what the program shows: a window
# by its title, a menu by the program's windows, a place by what the screen shows.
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

# start ARGS...: runs nimbrel and waits for its main window ($window) to show what it
# shows at start (the screen stays the same).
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
    $xvfb_screen settle "$home/started.png" || { xvfb_fail_kill "$pid" "the window never stopped changing"; exit 1; }
}

# keys KEY...: typed into the main window, each handled in turn.
keys() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers "$@"
}

# menu KEY...: opens the Project menu, then each sub-menu of KEY..., each once it shows.
menu() {
    local key
    xdotool windowfocus --sync "$window" 2>/dev/null
    for key in alt+p "$@"; do
        xvfb_key_opens "$pid" "$key" || { echo "FAIL: $key opened no menu"; exit 1; }
    done
}

quit() {
    keys ctrl+q
    # Without a window manager a key can land before the window takes the focus: once
    # more.
    gone() { ! kill -0 "$pid" 2>/dev/null; }
    xvfb_wait_until gone || { keys ctrl+q; xvfb_wait_until gone; } \
        || { xvfb_fail_kill "$pid" "nimbrel still runs after Ctrl+Q"; exit 1; }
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
    menu
    xdotool key --clearmodifiers n
    focus_dialog '^New project$' "the wizard"
    xdotool type "My Demo"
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
    menu r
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
    menu
    xdotool key --clearmodifiers i
    focus_dialog '^Please select files...$' "the file dialog"
    xdotool type "$home/outside/hello.py"
    # Return may first close the name's completion list: again until the next dialog.
    local tries=0 destination=
    while [ -z "$destination" ] && [ $tries -lt 10 ]; do
        xdotool key --clearmodifiers Return
        destination=$(xvfb_wait_window "" '^Select project destination folder$' 10)
        tries=$((tries + 1))
    done
    [ -n "$destination" ] || { echo "FAIL: the destination dialog did not open"; exit 1; }
    xdotool windowfocus --sync "$destination"
    shot destination
    xdotool key --clearmodifiers Return
    copied=$(dirname "$project")/hello.py
    xvfb_wait_until test -f "$copied" || { echo "FAIL: the file was not copied into the project"; exit 1; }
    # The file's row, found on the screen: what the tree's new row changed. Its leftmost
    # columns are the tree's (the branch lines it adds), and the lowest row that changed
    # there is the file's.
    $xvfb_screen wait "$home/started.png" || { echo "FAIL: the tree never showed the file"; exit 1; }
    $xvfb_screen settle "$home/added.png" || { echo "FAIL: the window never stopped changing"; exit 1; }
    shot added
    local left top bottom
    read -r left _ _ _ <<<"$($xvfb_screen box "$home/started.png" "$home/added.png")"
    read -r top bottom <<<"$($xvfb_screen changed "$home/started.png" "$home/added.png" "$left" $((left + 40)))"
    [ -n "$bottom" ] || { echo "FAIL: nothing changed in the tree"; exit 1; }
    xdotool mousemove --sync $((left + 30)) $((bottom - 3)) click --repeat 2 --delay 80 1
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
