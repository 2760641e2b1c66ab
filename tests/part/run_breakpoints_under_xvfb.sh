#!/bin/bash
# A breakpoint set with the marker margin outlives the program: in a project, a press
# in the margin beside line 10 of main.py sets the marker, a line put in at the top
# moves it to line 11; after saving, quitting and starting again the project file holds
# the breakpoint there and the marker stands on line 11, where Ctrl+B clears it.
# Where line 10's marker shows is asked of the program, not assumed: Go to Line and the
# breakpoint key (Ctrl+B) put a marker there, whose place the press then aims at. So
# the machine's fonts, which set the height of a line, do not matter.
# Usage: run_breakpoints_under_xvfb.sh NIMBREL DATADIR
set -u
nimbrel=$1
export NIMBREL_DATA_DIR=$2
. "$(dirname "$0")/../common/xvfb.sh"
xvfb_need xvfb-run xdotool /usr/bin/python3
xvfb_need_pyqt6
xvfb_reexec "$@"
xvfb_temp_home
project=$home/demo
mkdir -p "$project"
cat > "$project/demo.pro" <<'PRO'
<!DOCTYPE ravoproject>
<ravoproject>
    <project version="8.0" name="demo" >
        <pyfile name="main.py" type="file"/>
    </project>
</ravoproject>
PRO
printf 'import sys\n\n\nclass A:\n    def f(self):\n        return 1\n\n\ndef main():\n    print(A().f())\n\n\nmain()\n' \
    > "$project/main.py"

fail() {
    echo "FAIL: $1"
    $xvfb_screen shot /tmp/nb_breakpoints_fail.png && echo "the screen: /tmp/nb_breakpoints_fail.png"
    xvfb_fail_kill "$pid" "$1" >/dev/null
    exit 1
}

# start: runs nimbrel on the project and main.py, and waits for the editor of main.py.
start() {
    "$nimbrel" "$project/demo.pro" "$project/main.py" &
    pid=$!
    main=$(xvfb_wait_window "$pid" '^Nimbrel - \[main.py\]$' 300)
    [ -n "$main" ] || fail "no main window showing main.py appeared"
}

keys() {
    xdotool windowfocus --sync "$main" key --clearmodifiers "$@" 2>/dev/null
}

# go_to_line LINE: Go to Line (Ctrl+G) puts the cursor on LINE. A key sent while the
# program still starts can go unanswered: the key again then.
go_to_line() {
    local dialog= attempt
    for attempt in 1 2 3; do
        keys ctrl+g
        dialog=$(xvfb_wait_window "$pid" '^Goto line\.\.\.$' 50)
        [ -n "$dialog" ] && break
    done
    [ -n "$dialog" ] || fail "Ctrl+G opened no Goto line dialog"
    xdotool windowfocus --sync "$dialog" type "$1"
    xdotool key --clearmodifiers Return
    dialog_gone() { [ -z "$(xdotool search --onlyvisible --name '^Goto line\.\.\.$' 2>/dev/null)" ]; }
    xvfb_wait_until dialog_gone || fail "the Goto line dialog stayed open"
}

# new_marker BEFORE: waits for red pixels that BEFORE (a picture of the
# screen) lacks, and prints their place, "X Y".
new_marker() {
    local found
    found_marker() { found=$($xvfb_screen newred "$1"); }
    xvfb_wait_until found_marker "$1" || return 1
    echo "${found% *}"
}

# marker_gone WITH: waits for the red pixels of WITH (a picture of the
# screen) to go from the screen.
marker_gone() {
    local now=$home/now.png
    gone() { $xvfb_screen shot "$now" && $xvfb_screen newred "$now" "$1" >/dev/null; }
    xvfb_wait_until gone "$1"
}

quit() {
    local waited=0
    keys ctrl+q
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
        [ $((waited % 30)) -eq 0 ] && keys ctrl+q
    done
    kill -0 "$pid" 2>/dev/null && fail "nimbrel still runs"
}

# 1. Where line 10's marker shows: Ctrl+B on line 10 sets it, and again clears it.
start
go_to_line 10
$xvfb_screen shot "$home/plain.png"
keys ctrl+b
place=$(new_marker "$home/plain.png") || fail "Ctrl+B on line 10 showed no marker"
$xvfb_screen shot "$home/marked.png"
keys ctrl+b
marker_gone "$home/marked.png" || fail "Ctrl+B again left the marker of line 10"
echo "line 10's marker shows at $place"

# holds: the project file's breakpoints, one per line (from 0).
holds() {
    [ "$(grep -o '<breakpoint [^>]*>' "$project/demo.pro")" = "$1" ] \
        || { echo "FAIL: the project file does not hold ${1:-no breakpoint} alone"; cat "$project/demo.pro"; exit 1; }
}

# 2. A press there sets it again; a line put in at the top and saved moves it to line
# 11, and the project file keeps it there.
xdotool mousemove ${place% *} ${place#* } click 1
pressed=$(new_marker "$home/plain.png") || fail "no marker after the press"
echo "the margin press set a marker at $pressed"
keys ctrl+Home Return ctrl+s
quit
holds '<breakpoint line="10"/>'
echo "the project file holds the breakpoint on line 11"

# 3. After a restart a marker shows, and it is line 11's: Ctrl+B there clears it, and
# the project file keeps no breakpoint.
start
go_to_line 11
new_marker "$home/plain.png" >/dev/null || fail "no marker after the restart"
$xvfb_screen shot "$home/restarted.png"
keys ctrl+b
marker_gone "$home/restarted.png" || fail "after the restart the marker is not on line 11"
echo "after the restart the marker is on line 11"
quit
holds ''
echo "PASS"
