#!/bin/bash
# A breakpoint set with the marker margin outlives the program: in a project, a press
# in the margin beside line 10 of main.py sets the marker; after quitting and starting
# again the project file holds the breakpoint and the marker stands on the same line.
# Usage: run_breakpoints_under_xvfb.sh NIMBREL DATADIR   (exit code 77: skipped)
set -u
nimbrel=$1
export NIMBREL_DATA_DIR=$2
for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
convert -version 2>/dev/null | grep -q ImageMagick || { echo "SKIP: ImageMagick's convert is missing"; exit 77; }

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

wait_window() {
    local window= tries=0
    while [ -z "$window" ] && [ $tries -lt 150 ]; do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$window" ] || sleep 0.2
        tries=$((tries + 1))
    done
    echo "$window"
}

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
    main=$(wait_window '^Nimbrel')
    [ -n "$main" ] || { echo "FAIL: no main window appeared"; kill "$pid"; exit 1; }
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
    kill -0 "$pid" 2>/dev/null && { echo "FAIL: nimbrel still runs"; kill "$pid"; exit 1; }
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
