#!/bin/bash
# Generated code and examples with the real tools on a real X server (Xvfb): runs the
# test tst_realtools of the part tests there with Debian's python3 + PyQt6 and our pyuic adaptor.
# Usage: run_codegen_under_xvfb.sh PART_TESTS DATADIR   (exit code 77: skipped)
set -u
program=$1
export NIMBREL_DATA_DIR=$2
. "$(dirname "$0")/../common/xvfb.sh"
xvfb_need xvfb-run xdotool /usr/bin/python3
/usr/bin/python3 -c 'import PyQt6.QtWidgets, PyQt6.uic' 2>/dev/null || { echo "SKIP: PyQt6 is missing"; exit 77; }
xvfb_reexec "$@"
QT_QPA_PLATFORM=xcb "$program" tst_realtools
