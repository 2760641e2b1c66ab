#!/bin/bash
# Runs a test program on its own Xvfb server, for tests of what a real X server shows.
# Usage: run_qtest_under_xvfb.sh PROGRAM [ARGUMENTS...]
set -u
. "$(dirname "$0")/xvfb.sh"
xvfb_need xvfb-run xdotool
xvfb_reexec "$@"
xvfb_temp_home
"$@"
