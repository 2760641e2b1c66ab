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
line10_y=275
red_pixels() {
    import -window root "$home/shot.png"
    convert "$home/shot.png" -crop 16x16+$((margin_x - 8))+$((line10_y - 8)) \
        -fx '(r>0.6 && g<0.4) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}

start() {
    "$nimbrel" "$project/demo.pro" "$project/main.py" &
    pid=$!
    main=$(xvfb_wait_window "" '^Nimbrel' 150)
    [ -n "$main" ] || { xvfb_fail_kill "$pid" "no main window appeared"; exit 1; }
    sleep 1.5
}

quit() {
    local waited=0
    xdotool windowfocus --sync "$main" key --clearmodifiers ctrl+q 2>/dev/null
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do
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
sleep 0.5
[ "$(red_pixels)" -gt 0 ] && echo "the margin press set the marker" || { echo "FAIL: no marker after the press"; status=1; }
quit

grep -q '<breakpoint line="9"/>' "$project/demo.pro" && echo "the project file holds the breakpoint" \
    || { echo "FAIL: the project file holds no breakpoint on line 10"; cat "$project/demo.pro"; status=1; }

start
[ "$(red_pixels)" -gt 0 ] && echo "after the restart the marker is back on line 10" \
    || { echo "FAIL: no marker after the restart"; import -window root /tmp/nb_breakpoints_fail.png; status=1; }
quit
[ $status -eq 0 ] && echo "PASS"
exit $status
