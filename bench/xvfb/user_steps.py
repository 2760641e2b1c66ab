#!/usr/bin/env python3
"""Times the IDE's heavy steps the way a user meets them: the installed program on an X
server, driven by keys through xdotool, while a probe asks its main window every 50 ms
whether it answers (a _NET_WM_PING, answered by the toolkit's event loop). For each step
it prints the longest answer (how long the window was held) and the time until the step
was over (the window's title, a dialog gone, a file written).

    user_steps.py [--runs N] [--program PATH] [STEP...]

Steps: open (a 36 MB file of 1,000,000 lines through File > Open), delete (select all,
Shift+Up and Delete in it, then Ctrl+Z, then a key and Ctrl+S), replace (Replace All of 200,000
matches in 1,000,000 lines), longline (Ctrl+End in a 20 MB line of numbers and commas,
then three keys typed there), binary (a 100 MB binary file: up to its warning, then
after it is answered), project (a project file of 715,000 elements through Project >
Open project, with the memory before and after), search (search in files for `#define`
over /usr/include and /usr/lib/python3, through a folder linking to both, to the closing
of the dialog with the last rows in the pane, beside ripgrep's time for the same search).
Runs on the X server of $DISPLAY (an Xvfb without a window manager) with a private home
folder for each start; needs xdotool and, for the comparison, ripgrep.
"""
import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

X11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XDefaultRootWindow.restype = ctypes.c_ulong
X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X11.XInternAtom.restype = ctypes.c_ulong
X11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
X11.XFlush.argtypes = [ctypes.c_void_p]
X11.XPending.argtypes = [ctypes.c_void_p]
X11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X11.XConnectionNumber.argtypes = [ctypes.c_void_p]


class _ClientData(ctypes.Union):
    _fields_ = [("b", ctypes.c_char * 20), ("s", ctypes.c_short * 10), ("l", ctypes.c_long * 5)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", _ClientData)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class Probe(threading.Thread):
    """Pings a window every 50 ms on a connection of its own and keeps (sent, answer)
    pairs; a ping still unanswered counts as answered now."""

    def __init__(self, window):
        super().__init__(daemon=True)
        self.window = window
        self.samples = []
        self.pending = None
        self.stopped = False
        self.dpy = X11.XOpenDisplay(os.environ["DISPLAY"].encode())
        root = X11.XDefaultRootWindow(self.dpy)
        self.protocols = X11.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        self.ping = X11.XInternAtom(self.dpy, b"_NET_WM_PING", 0)
        X11.XSelectInput(self.dpy, root, (1 << 19) | (1 << 17))
        self.fd = X11.XConnectionNumber(self.dpy)

    def run(self):
        stamp = 1000
        event = _Event()
        while not self.stopped:
            stamp += 1
            ping = _Event()
            ping.xclient.type = 33
            ping.xclient.window = self.window
            ping.xclient.message_type = self.protocols
            ping.xclient.format = 32
            ping.xclient.data.l[0] = self.ping
            ping.xclient.data.l[1] = stamp
            ping.xclient.data.l[2] = self.window
            sent = time.monotonic()
            self.pending = sent
            X11.XSendEvent(self.dpy, self.window, 0, 0, ctypes.byref(ping))
            X11.XFlush(self.dpy)
            answered = False
            while not answered and not self.stopped:
                while X11.XPending(self.dpy):
                    X11.XNextEvent(self.dpy, ctypes.byref(event))
                    if event.type == 33 and event.xclient.data.l[0] == self.ping and event.xclient.data.l[1] == stamp:
                        answered = True
                if not answered:
                    select.select([self.fd], [], [], 0.01)
            self.samples.append((sent, time.monotonic() - sent))
            self.pending = None
            time.sleep(0.05)

    def longest(self, start, end):
        """The longest answer to a ping sent between start and end, in seconds."""
        held = [rtt for sent, rtt in list(self.samples) if start <= sent <= end]
        if self.pending is not None and self.pending <= end:
            held.append(time.monotonic() - self.pending)
        return max(held, default=0.0)

    def settled(self, since, quiet=1.0):
        """Waits until no answer took over 60 ms for `quiet` seconds after `since`; returns
        the time the last slow answer came."""
        last_slow = since
        while True:
            now = time.monotonic()
            for sent, rtt in list(self.samples):
                if sent >= since and rtt > 0.06:
                    last_slow = max(last_slow, sent + rtt)
            if self.pending is not None and now - self.pending > 0.06:
                last_slow = now
            if now - last_slow >= quiet:
                return last_slow
            time.sleep(0.05)


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def wait_for(predicate, timeout=120.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.02)
    if os.environ.get("USER_STEPS_SHOT"):
        subprocess.run(["import", "-window", "root", os.environ["USER_STEPS_SHOT"]])
    raise RuntimeError("timed out waiting for " + getattr(predicate, "__qualname__", "a condition"))


def window_named(pattern, pid=None):
    args = ["search", "--onlyvisible", "--name", pattern]
    if pid is not None:
        args[1:1] = ["--pid", str(pid)]
    found = xdo(*args).split()
    return int(found[-1]) if found else None


def key(window, *keys):
    xdo("windowfocus", "--sync", str(window))
    xdo("key", "--clearmodifiers", *keys)


def type_text(window, text):
    xdo("windowfocus", "--sync", str(window))
    xdo("type", "--delay", "5", text)


class Session:
    """One start of the IDE with a fresh home folder, its main window and its probe."""

    def __init__(self, program, home):
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.process = subprocess.Popen([program], env=env, cwd=home,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The splash comes and goes first: the main window is the one still there later.
        wait_for(lambda: window_named("^Nimbrel( - \\[.*\\])?$", self.process.pid), 60)
        time.sleep(3)
        self.window = wait_for(lambda: window_named("^Nimbrel( - \\[.*\\])?$", self.process.pid), 60)
        self.probe = Probe(self.window)
        self.probe.start()
        self.probe.settled(time.monotonic())

    def title(self):
        return xdo("getwindowname", str(self.window))

    def open(self, path, answer_warning=False):
        """File > Open; returns (longest answer, seconds) up to the title naming the file,
        and before that up to the warning when one is expected."""
        key(self.window, "ctrl+o")
        dialog = wait_for(lambda: window_named("^Choose files$"))
        time.sleep(0.3)
        type_text(dialog, path)
        start = time.monotonic()
        key(dialog, "Return")
        name = os.path.basename(path)
        figures = []
        if answer_warning:
            warning = wait_for(lambda: window_named("^Warning$"), 300)
            shown = time.monotonic()
            figures.append((self.probe.longest(start, shown), shown - start))
            time.sleep(0.5)
            start = time.monotonic()
            key(warning, "Return")
        wait_for(lambda: name in self.title(), 300)
        titled = time.monotonic()
        end = self.probe.settled(titled)
        figures.append((self.probe.longest(start, end), titled - start))
        return figures

    def step(self, *keys, done=None):
        """Presses keys on the main window; returns (longest answer, seconds) until `done`
        holds (when given) and the window answers again without delay."""
        start = time.monotonic()
        key(self.window, *keys)
        if done:
            wait_for(done, 300)
        end = self.probe.settled(start + 0.1)
        return self.probe.longest(start, end), end - start

    def close(self):
        self.probe.stopped = True
        self.process.kill()
        self.process.wait()


def write_big_project(path, elements=715000):
    """A project file of many elements in folders of 1,000, none of their files on disk."""
    with open(path, "w") as out:
        out.write('<!DOCTYPE ravoproject>\n<ravoproject>\n<project version="8.0" name="p">\n')
        for i in range(elements):
            if i % 1000 == 0:
                out.write(("</folder>\n" if i else "") + f'<folder name="d{i // 1000}">\n')
            out.write(f'  <file name="missing_file_number_{i}.txt" type="file"/>\n')
        out.write("</folder>\n</project>\n</ravoproject>\n")


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) // 1024
    return 0


def write_big_python(path):
    with open(path, "w") as out:
        for c in range(10000):
            out.write(f"class Widget{c}(Base):\n")
            for m in range(4):
                out.write(f"    def method_{m}_{c % 97}(self, value, other=None):\n")
                for line in range(23):
                    out.write(f"        result_{line} = value * {c} + len(str(other))\n")
                if m < 3:
                    out.write("\n")


def write_replace_file(path):
    with open(path, "w") as out:
        for i in range(1000000):
            out.write("    value = foo(item, 42)  # a line\n" if i % 5 == 0 else "    value = bar(item, 42)  # a line\n")


def write_long_line(path):
    with open(path, "w") as out:
        out.write("data = [")
        out.write(",".join(str(i % 100000) for i in range(3500000))[:20 * 1024 * 1024])
        out.write("]\n")


def write_binary(path):
    block = bytes((i * 7919) % 251 for i in range(1024 * 1024))
    with open(path, "wb") as out:
        for _ in range(100):
            out.write(block)


def dialog_gone(pattern):
    return lambda: window_named(pattern) is None


def run_step(name, program, work, results):
    home = tempfile.mkdtemp(prefix="home-", dir=work)
    session = Session(program, home)
    try:
        if name == "open":
            (held, took), = session.open(os.path.join(work, "big.py"))
            results.setdefault("open a 36 MB file of 1,000,000 lines (File > Open)", []).append((held, took))
        elif name == "delete":
            session.open(os.path.join(work, "big.py"))
            session.step("ctrl+Home")
            results.setdefault("select all (Ctrl+A)", []).append(session.step("ctrl+a"))
            results.setdefault("that selection made a line shorter (Shift+Up)", []).append(session.step("shift+Up"))
            session.step("ctrl+a")
            results.setdefault("Delete of the selection", []).append(session.step("Delete"))
            results.setdefault("undo of it (Ctrl+Z)", []).append(session.step("ctrl+z"))
            session.step("x")
            path = os.path.join(work, "big.py")
            written = os.stat(path).st_mtime_ns
            results.setdefault("save after one key (Ctrl+S)", []).append(
                session.step("ctrl+s", done=lambda: os.stat(path).st_mtime_ns != written))
        elif name == "replace":
            session.open(os.path.join(work, "replace.py"))
            session.step("ctrl+Home")
            key(session.window, "ctrl+r")
            dialog = wait_for(lambda: window_named("^Replace\\.\\.\\.$"))
            time.sleep(0.3)
            type_text(dialog, "foo")
            key(dialog, "Tab")
            type_text(dialog, "foobar")
            key(dialog, "alt+a")
            start = time.monotonic()
            key(dialog, "Return")
            wait_for(dialog_gone("^Replace\\.\\.\\.$"), 300)
            end = session.probe.settled(time.monotonic())
            results.setdefault("Replace All of 200,000 matches", []).append((session.probe.longest(start, end), end - start))
        elif name == "longline":
            session.open(os.path.join(work, "longline.py"))
            results.setdefault("the jump to the end of a 20 MB line (Ctrl+End)", []).append(session.step("ctrl+End"))
            for n in range(3):
                results.setdefault(f"a key typed there, {('first', 'second', 'third')[n]}", []).append(session.step("x"))
        elif name == "binary":
            before, after = session.open(os.path.join(work, "big.bin"), answer_warning=True)
            results.setdefault("100 MB binary file: up to its warning", []).append(before)
            results.setdefault("100 MB binary file: after the warning, to the file shown", []).append(after)
        elif name == "project":
            # Project > Open project; the load runs on a thread of its own while the window
            # waits in a loop that takes no input, so its end is told by the memory it takes
            # (about 2 GB) no longer growing.
            pid = session.process.pid
            before = resident_mb(pid)
            key(session.window, "alt+p")
            time.sleep(0.5)
            # "o" is also Add folder's letter: it only reaches the item.
            xdo("key", "o", "Return")
            dialog = wait_for(lambda: window_named("^Load project\\.\\.\\.$"))
            time.sleep(0.3)
            type_text(dialog, os.path.join(work, "many", "p.pro"))
            start = time.monotonic()
            key(dialog, "Return")
            wait_for(lambda: resident_mb(pid) > before + 1000, 300)
            last, grown = resident_mb(pid), time.monotonic()
            while time.monotonic() - grown < 2.0:
                time.sleep(0.1)
                now = resident_mb(pid)
                if now > last + 5:
                    last, grown = now, time.monotonic()
            end = session.probe.settled(grown)
            results.setdefault("open a project of 715,000 elements (Project > Open project)", []).append(
                (session.probe.longest(start, end), grown - start))
            results.setdefault("  its resident memory before and after, MB", []).append((before, last))
        elif name == "search":
            key(session.window, "ctrl+alt+f")
            dialog = wait_for(lambda: window_named("^Search in files\\.\\.\\.$"))
            time.sleep(0.3)
            # The text first, then the folder and the file pattern, as the focus moves.
            for n, text in enumerate(["#define", os.path.join(work, "both"), "*"]):
                if n:
                    key(dialog, "Tab")
                key(dialog, "ctrl+a")
                type_text(dialog, text)
            start = time.monotonic()
            key(dialog, "Return")
            wait_for(dialog_gone("^Search in files\\.\\.\\.$"), 30)
            gone = time.monotonic()
            end = session.probe.settled(gone)
            results.setdefault("search in files, #define in /usr/include and /usr/lib/python3 (to the last row)", []).append(
                (session.probe.longest(start, end), gone - start))
            if shutil.which("rg"):
                t0 = time.monotonic()
                subprocess.run(["rg", "-n", "-L", "--no-messages", "-uu", "#define", os.path.join(work, "both")], stdout=subprocess.DEVNULL)
                results.setdefault("ripgrep -L -uu, the same search (seconds only)", []).append((0.0, time.monotonic() - t0))
    finally:
        session.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--program", default="/usr/local/zarnwick/bin/nimbrel")
    parser.add_argument("steps", nargs="*", default=["open", "delete", "replace", "longline", "binary", "project", "search"])
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="user-steps-")
    writers = {"big.py": write_big_python, "replace.py": write_replace_file,
               "longline.py": write_long_line, "big.bin": write_binary}
    os.mkdir(os.path.join(work, "many"))
    write_big_project(os.path.join(work, "many", "p.pro"))
    for name, writer in writers.items():
        writer(os.path.join(work, name))
    # Search in files takes one folder: one that links to both.
    os.mkdir(os.path.join(work, "both"))
    os.symlink("/usr/include", os.path.join(work, "both", "include"))
    os.symlink("/usr/lib/python3", os.path.join(work, "both", "python3"))
    results = {}
    for run in range(args.runs):
        for step in args.steps:
            run_step(step, args.program, work, results)
    print(f"{'step':75} {'longest answer (s)':>22} {'until done (s)':>18}")
    for label, pairs in results.items():
        held = [h for h, _ in pairs]
        took = [t for _, t in pairs]
        print(f"{label:75} {min(held):6.2f}-{max(held):5.2f} med {statistics.median(held):5.2f} "
              f"{min(took):6.2f}-{max(took):5.2f} med {statistics.median(took):5.2f}")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
