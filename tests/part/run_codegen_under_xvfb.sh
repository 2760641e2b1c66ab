#!/bin/bash
# Generated code and examples with the real tools on a real X server (Xvfb): runs the
# test program tst_realtools there with Debian's python3 + PyQt6 and our pyuic adaptor.
# Usage: run_codegen_under_xvfb.sh TEST_PROGRAM DATADIR   (exit code 77: skipped)
set -u
program=$1
export NIMBREL_DATA_DIR=$2
for tool in xvfb-run xdotool /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
/usr/bin/python3 -c 'import PyQt6.QtWidgets, PyQt6.uic' 2>/dev/null || { echo "SKIP: PyQt6 is missing"; exit 77; }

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
QT_QPA_PLATFORM=xcb "$program"
