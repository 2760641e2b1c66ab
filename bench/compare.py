#!/usr/bin/env python3
"""Runs one benchmark program built from an older tree and from this one, in turns,
and prints each line of its output once, with the median of every figure as
"older -> newer".

    bench/compare.py OLD_REV PROGRAM [ARGS...]

The older tree is checked out at OLD_REV in a folder of its own with this tree's
bench/ copied in, so both programs measure the same steps; it must still build.
BENCH_RUNS (default 5) sets the runs of each; BENCH_OLD_DIR the older tree's folder
(default /tmp/nimbrel-bench-OLD_REV); BENCH_BUILD this tree's build folder (default
build).
"""

import os
import re
import shutil
import statistics
import subprocess
import sys

NUMBER = re.compile(r"-?\d+(?:\.\d+)?")
SLOT = "\0"
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(command, **kwargs):
    print("+", " ".join(command), file=sys.stderr)
    subprocess.run(command, check=True, **kwargs)


def build(source, build_dir, program):
    run(["cmake", "-S", source, "-B", build_dir, "-G", "Ninja",
         "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build_dir, "--target", program])
    return os.path.join(build_dir, "bench", program)


def older_tree(rev):
    folder = os.environ.get("BENCH_OLD_DIR", f"/tmp/nimbrel-bench-{rev}")
    if not os.path.isdir(folder):
        run(["git", "-C", HERE, "worktree", "add", "--detach", folder, rev])
    shutil.rmtree(os.path.join(folder, "bench"))
    shutil.copytree(os.path.join(HERE, "bench"), os.path.join(folder, "bench"))
    return folder


def figures(output):
    """Each line's shape (its figures taken out) with the figures, in order."""
    lines = []
    for line in output.splitlines():
        # Figures are padded to a width: spaces do not tell lines apart. A figure's
        # place is marked by a character no output holds ("#define" does hold "#").
        shape = " ".join(NUMBER.sub(SLOT, line).split())
        lines.append((shape, [float(n) for n in NUMBER.findall(line)]))
    return lines


def medians(runs):
    """The lines of the first run, each figure the median over the runs with that line."""
    by_shape = {}
    order = []
    for lines in runs:
        seen = {}
        for shape, values in lines:
            # A shape can repeat within a run (one per case): keep them apart.
            key = (shape, seen.get(shape, 0))
            seen[shape] = key[1] + 1
            if key not in by_shape:
                by_shape[key] = []
                order.append(key)
            by_shape[key].append(values)
    return order, {key: [statistics.median(column) for column in zip(*rows)]
                   for key, rows in by_shape.items()}


def number(value):
    return f"{value:g}" if value != int(value) else str(int(value))


def side_by_side(old, new):
    old_order, old_values = old
    new_order, new_values = new
    order = new_order + [key for key in old_order if key not in new_values]
    for key in order:
        shape = key[0]
        before = old_values.get(key)
        after = new_values.get(key)
        if not (before or after):
            print(shape)
            continue
        parts = shape.split(SLOT)
        out = parts[0]
        for i, rest in enumerate(parts[1:]):
            b = number(before[i]) if before else "-"
            a = number(after[i]) if after else "-"
            out += (b if b == a else f"{b} -> {a}") + rest
        print(out)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    rev, program, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    runs = int(os.environ.get("BENCH_RUNS", "5"))
    old_dir = older_tree(rev)
    old_program = build(old_dir, os.path.join(old_dir, "build"), program)
    new_program = build(HERE, os.environ.get("BENCH_BUILD", os.path.join(HERE, "build")), program)
    old_runs, new_runs = [], []
    for i in range(runs):
        # In turns, so a change in the machine's load falls on both.
        for path, into in ((old_program, old_runs), (new_program, new_runs)):
            print(f"run {i + 1}/{runs}: {path}", file=sys.stderr)
            done = subprocess.run([path] + args, check=True, stdout=subprocess.PIPE, text=True)
            into.append(figures(done.stdout))
    print(f"{program} {' '.join(args)}: medians of {runs} runs, {rev} -> this tree")
    side_by_side(medians(old_runs), medians(new_runs))


if __name__ == "__main__":
    main()
