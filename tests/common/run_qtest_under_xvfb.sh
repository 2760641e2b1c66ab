#!/bin/bash
# Runs a QtTest program on its own Xvfb server with the X11 platform.
# Usage: run_qtest_under_xvfb.sh TEST_PROGRAM [ARGS...]   (exit code 77: skipped, no Xvfb)
set -u
. "$(dirname "$0")/xvfb.sh"
xvfb_need xvfb-run xdotool
xvfb_reexec "$@"
QT_QPA_PLATFORM=xcb exec "$@"
