#!/bin/bash
# A breakpoint set with the marker margin outlives the program: in a project, a press
# in the margin beside line 10 of main.py sets the marker; after quitting and starting
# again the project file holds the breakpoint and the marker stands on the same line.
# Usage: run_breakpoints_under_xvfb.sh NIMBREL DATADIR   (exit code 77: skipped)
set -u
nimbrel=$1
export NIMBREL_DATA_DIR=$2
. "$(dirname "$0")/../common/xvfb.sh"
xvfb_need xvfb-run xdotool import convert
convert -version 2>/dev/null | grep -q ImageMagick || { echo "SKIP: ImageMagick's convert is missing"; exit 77; }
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

# The marker margin of the maximized editor, beside line 10, in a main window placed
# at (50, 50) with no window manager: the count of red pixels there.
margin_x=329
line10_y=301
red_pixels() {
    import -window root "$home/shot.png"
    convert "$home/shot.png" -crop 16x16+$((margin_x - 8))+$((line10_y - 8)) \
        -fx '(r>0.6 && g<0.4) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}

# start: runs nimbrel on the project and main.py, and waits for the editor of main.py
# to be shown.
start() {
    "$nimbrel" "$project/demo.pro" "$project/main.py" &
    pid=$!
    main=$(xvfb_wait_window "$pid" '^Nimbrel - \[main.py\]$' 300)
    [ -n "$main" ] || { xvfb_fail_kill "$pid" "no main window showing main.py appeared"; exit 1; }
    wait_still
}

# wait_still: waits up to 30 s for the strip of the screen where the marker margin
# lies to stay the same for half a second (the editor's caret, which blinks, is right
# of it), so that the window's layout is final before a press at a fixed place.
wait_still() {
    local before= after tries=0
    after=$(margin_strip)
    while [ "$before" != "$after" ] && [ $tries -lt 60 ]; do
        sleep 0.5
        before=$after
        after=$(margin_strip)
        tries=$((tries + 1))
    done
}
margin_strip() {
    import -window root -crop 16x800+$((margin_x - 8))+100 rgb:- | md5sum
}

# wait_red_pixels TEST: waits up to 30 s for the count of red pixels to pass the test
# (as in "-gt 0"), and prints the last count.
wait_red_pixels() {
    local count tries=0
    count=$(red_pixels)
    while ! [ "$count" "$@" ] && [ $tries -lt 60 ]; do
        sleep 0.5
        tries=$((tries + 1))
        count=$(red_pixels)
    done
    echo "$count"
}

quit() {
    local waited=0
    xdotool windowfocus --sync "$main" key --clearmodifiers ctrl+q 2>/dev/null
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
        [ $((waited % 30)) -eq 0 ] && xdotool windowfocus --sync "$main" key --clearmodifiers ctrl+q 2>/dev/null
    done
    kill -0 "$pid" 2>/dev/null && { xvfb_fail_kill "$pid" "nimbrel still runs"; exit 1; }
}

status=0
start
[ "$(red_pixels)" -eq 0 ] || { echo "FAIL: a marker before any was set"; status=1; }
xdotool mousemove $margin_x $line10_y click 1
[ "$(wait_red_pixels -gt 0)" -gt 0 ] && echo "the margin press set the marker" || { echo "FAIL: no marker after the press"; status=1; }
quit

grep -q '<breakpoint line="9"/>' "$project/demo.pro" && echo "the project file holds the breakpoint" \
    || { echo "FAIL: the project file holds no breakpoint on line 10"; cat "$project/demo.pro"; status=1; }

start
[ "$(wait_red_pixels -gt 0)" -gt 0 ] && echo "after the restart the marker is back on line 10" \
    || { echo "FAIL: no marker after the restart"; import -window root /tmp/nb_breakpoints_fail.png; status=1; }
quit
[ $status -eq 0 ] && echo "PASS"
exit $status
