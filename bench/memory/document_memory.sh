#!/bin/bash
# Peak resident memory of nimbrel holding a 100,000-line Python file, against nimbrel
# holding an empty file: what the document costs per byte of text; the same for a bare
# Qt window with a plain-text widget (bench_plaintext_peer, found beside the other
# benchmarks of the build, or given in PEER).
# Usage: document_memory.sh NIMBREL [LINES]   (offscreen; prints figures)
set -u
nimbrel=$1
lines=${2:-100000}
peer=${PEER:-$(dirname "$nimbrel")/../bench/bench_plaintext_peer}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config QT_QPA_PLATFORM=offscreen
# The build tree's data (the debugger's script among them), unless given.
export NIMBREL_DATA_DIR=${NIMBREL_DATA_DIR:-$(cd "$(dirname "$nimbrel")/../data" && pwd)}
mkdir -p "$HOME"

# The Python standard library's sources in a fixed order, repeated up to $lines lines,
# as the highlighting benchmark reads them.
find /usr/lib/python3* -name '*.py' -type f 2>/dev/null | LC_ALL=C sort > "$work/sources"
[ -s "$work/sources" ] || { echo "no Python sources below /usr/lib/python3*"; exit 1; }
for round in $(seq 1 100); do
    while read -r f; do cat "$f"; echo; done < "$work/sources"
done 2>/dev/null | head -n "$lines" > "$work/big.py"
: > "$work/empty.py"

# peak PROGRAM FILE: starts PROGRAM on FILE, waits until its resident size stays put for
# two seconds, prints its peak resident size in kB and ends it.
peak() {
    "$1" "$2" >/dev/null 2>&1 &
    local pid=$! last=-1 same=0 rss
    while kill -0 "$pid" 2>/dev/null && [ $same -lt 20 ]; do
        sleep 0.1
        rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        if [ "$rss" = "$last" ]; then same=$((same + 1)); else same=0; last=$rss; fi
    done
    awk '/^VmHWM/ {print $2}' "/proc/$pid/status"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# measure NAME PROGRAM: the figures for one program.
measure() {
    local empty big
    empty=$(peak "$2" "$work/empty.py")
    big=$(peak "$2" "$work/big.py")
    echo "$1: peak resident $empty kB with an empty file, $big kB with the big one"
    awk -v b="$bytes" -v e="$empty" -v g="$big" -v n="$1" \
        'BEGIN { printf "%s: held beyond an empty file: %.1f MB, %.2f bytes per byte of text\n", n, (g - e) * 1024 / 1e6, (g - e) * 1024 / b }'
}

bytes=$(stat -c %s "$work/big.py")
echo "file: $(wc -l < "$work/big.py") lines, $bytes bytes"
measure nimbrel "$nimbrel"
if [ -x "$peer" ]; then
    measure "plain-text window" "$peer"
else
    echo "plain-text window: $peer not built"
fi
