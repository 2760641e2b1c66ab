#!/usr/bin/env python3
"""Times the IDE's heavy steps the way a user meets them: the installed program on an X
server, driven by keys through xdotool, while a probe asks its main window every 50 ms
whether it answers (a _NET_WM_PING, answered by the toolkit's event loop). For each step
it prints the longest answer (how long the window was held) and the time until the step
was over (the window's title, a dialog gone, a file written).

    user_steps.py [--runs N] [--program PATH] [--kwrite PATH] [--python PATH] [STEP...]

Steps: open (a 36 MB file of 1,000,000 lines through File > Open), realopen (the same
with 36 MB of real Python), delete (select all, Shift+Up and Delete in the 1,000,000
lines, then Ctrl+Z, then a key and Ctrl+S), save (a key at the end and Ctrl+S, in the
1,000,000 generated lines and in the real Python), replace (Replace All of 200,000
matches in 1,000,000 lines), realreplace (Replace All of every "self" in the real
Python, in any case: 150,925 matches here), each of the two with the main window given
the focus back when the dialog goes, as a window manager gives it, and with the focus
left where Xvfb leaves it; selection (select all in the real Python, then another
program reads the selection three times: twice a PyQt6 reader, which gives up after
the toolkit's 5 s wait, then xclip; per read the time until it had the text and
whether it had all of it), longline (Ctrl+End in a 20 MB line of numbers and commas,
then three keys typed there), wrap (word wrap on, the setting's default in a fresh
home folder: Ctrl+End in a 2 MB line of CJK and emoji, then three keys typed there,
and the same in a 2 MB line of ASCII words), binary (a 100 MB binary file: up to its
warning, then after it is answered), project (a project file of 715,000 elements
through Project > Open project, with the memory before and after), search (search in
files for `#define` over /usr/include and /usr/lib/python3, through a folder linking
to both, to the closing of the dialog with the last rows in the pane, beside
ripgrep's time for the same search), kwrite-open, kwrite-save and kwrite-selection
(KDE's kwrite, a peer for the figures only, opening, saving and selecting the same files
the same way, its selection read by the same readers; its warning before a large file
is answered and timed apart).

The real Python is the installed standard library: /usr/lib/python3.11/**/*.py in the
order of their sorted paths, each ending in a line end, joined over and over and cut
at the last line end before 36,000,000 bytes (about 975,000 lines).

Runs on the X server of $DISPLAY (an Xvfb without a window manager) with a private home
folder for each start; needs xdotool and, for the comparisons, ripgrep, xclip, kwrite
and a python3 with PyQt6 (--python). After the table it prints each run's figures and
the machine's load average (one minute) taken at each step's start.
"""
import argparse
import contextlib
import ctypes
import ctypes.util
import glob
import hashlib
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


class Peer:
    """How one program's windows are told apart: its main window's title, its open
    dialog's, the warning it shows before a large file and the key that goes on past it."""

    def __init__(self, main, dialog, warning, proceed):
        self.main, self.dialog, self.warning, self.proceed = main, dialog, warning, proceed


NIMBREL = Peer("^Nimbrel( - \\[.*\\])?$", "^Choose files$", "^Warning$", "Return")
KWRITE = Peer("KWrite$", "^Open File", "^Opening Large File", "alt+o")


class Session:
    """One start of the program with a fresh home folder, its main window and its probe."""

    def __init__(self, program, home, peer=NIMBREL):
        self.peer, self.home = peer, home
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.env.pop("QT_QPA_PLATFORM", None)
        self.process = subprocess.Popen([program], env=self.env, cwd=home,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The splash comes and goes first: the main window is the one still there later.
        wait_for(lambda: window_named(peer.main, self.process.pid), 60)
        time.sleep(3)
        self.window = wait_for(lambda: window_named(peer.main, self.process.pid), 60)
        self.probe = Probe(self.window)
        self.probe.start()
        self.probe.settled(time.monotonic())

    def title(self):
        return xdo("getwindowname", str(self.window))

    def open(self, path, answer_warning=False):
        """File > Open; returns (longest answer, seconds) up to the title naming the file,
        and before that up to the warning when one is expected."""
        key(self.window, "ctrl+o")
        dialog = wait_for(lambda: window_named(self.peer.dialog))
        time.sleep(0.3)
        type_text(dialog, path)
        start = time.monotonic()
        key(dialog, "Return")
        name = os.path.basename(path)
        figures = []
        if answer_warning:
            warning = wait_for(lambda: window_named(self.peer.warning), 300)
            shown = time.monotonic()
            figures.append((self.probe.longest(start, shown), shown - start))
            time.sleep(0.5)
            start = time.monotonic()
            key(warning, self.peer.proceed)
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


def write_real_python(path, size=36000000):
    """The installed standard library's files, each ending in a line end, joined over and
    over and cut at the last line end before `size` bytes."""
    sources = sorted(glob.glob("/usr/lib/python3.11/**/*.py", recursive=True))
    text = bytearray()
    while len(text) < size:
        for source in sources:
            with open(source, "rb") as data:
                text += data.read()
            if not text.endswith(b"\n"):
                text += b"\n"
            if len(text) >= size:
                break
    with open(path, "wb") as out:
        out.write(text[:text.rfind(b"\n", 0, size) + 1])


def write_wide_line(unit):
    """A writer of one line of a string of about 2 MB in UTF-8, `unit` over and over."""
    def write(path, size=2 * 1024 * 1024):
        body = (unit * (size // len(unit.encode()) + 1)).encode()[:size].decode(errors="ignore")
        with open(path, "w", encoding="utf-8") as out:
            out.write('text = "' + body + '"\n')
    return write


def dialog_gone(pattern):
    return lambda: window_named(pattern) is None


class Record:
    """The figures of all runs: (longest answer, seconds) per step, whether each read of
    the selection had the whole text, and the load average at each step's start."""

    def __init__(self):
        self.figures, self.whole, self.loads = {}, {}, []

    def add(self, label, pair):
        self.figures.setdefault(label, []).append(pair)


@contextlib.contextmanager
def started(program, work, peer=NIMBREL):
    session = Session(program, tempfile.mkdtemp(prefix="home-", dir=work), peer)
    try:
        yield session
    finally:
        session.close()


def save(session, path):
    """Ctrl+S; (longest answer, seconds) until the file is written."""
    written = os.stat(path).st_mtime_ns
    return session.step("ctrl+s", done=lambda: os.stat(path).st_mtime_ns != written)


def gui_cpu(pid):
    """The CPU seconds the program's main thread has taken."""
    with open(f"/proc/{pid}/task/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def replace_all(session, find, replacement, focus_back):
    """Replace All through the Replace dialog; (longest answer, seconds) until the run is
    over. The run answers pings and paints but leaves keys waiting. With `focus_back` the
    main window gets the focus when the dialog goes, as a window manager gives it, and a
    Ctrl+R sent then opens the dialog again when the run is over; without it (the focus
    where Xvfb leaves it) the run is over when the main thread's CPU time stops growing."""
    session.step("ctrl+Home")
    key(session.window, "ctrl+r")
    dialog = wait_for(lambda: window_named("^Replace\\.\\.\\.$"))
    time.sleep(0.3)
    type_text(dialog, find)
    key(dialog, "Tab")
    type_text(dialog, replacement)
    key(dialog, "alt+a")
    start = time.monotonic()
    key(dialog, "Return")
    wait_for(dialog_gone("^Replace\\.\\.\\.$"), 300)
    if focus_back:
        key(session.window, "ctrl+r")
        again = wait_for(lambda: window_named("^Replace\\.\\.\\.$"), 300)
        over = time.monotonic()
        key(again, "Escape")
    else:
        over, taken = time.monotonic(), gui_cpu(session.process.pid)
        while time.monotonic() - over < 1.0:
            time.sleep(0.1)
            now = gui_cpu(session.process.pid)
            if now > taken + 0.02:
                over, taken = time.monotonic(), now
    end = session.probe.settled(over)
    return session.probe.longest(start, end), over - start


QT_READER = """
import hashlib, sys, time
from PyQt6.QtGui import QClipboard, QGuiApplication
app = QGuiApplication(sys.argv)
start = time.monotonic()
text = app.clipboard().text(QClipboard.Mode.Selection)
print(start, time.monotonic(), hashlib.sha256(text.encode("utf-8", "surrogatepass")).hexdigest())
"""


def read_selection(session, reader, python):
    """Another program reads the X selection: a PyQt6 one, which gives up after the
    toolkit's 5 s wait, or xclip. Returns (longest answer, seconds until the reader had
    the text) and the sha256 of what it had."""
    if reader == "xclip":
        start = time.monotonic()
        text = subprocess.run(["xclip", "-o", "-selection", "primary"], env=session.env,
                              capture_output=True, timeout=300).stdout
        had = time.monotonic()
        digest = hashlib.sha256(text).hexdigest()
    else:
        said = subprocess.run([python, "-c", QT_READER], env=session.env, capture_output=True,
                              text=True, timeout=300).stdout.split()
        start, had, digest = float(said[0]), float(said[1]), said[2]
    end = session.probe.settled(had)
    return (session.probe.longest(start, end), had - start), digest


def select_and_read(session, path, python, record, who=""):
    """Opens the real Python, selects all and has other programs read the selection: twice
    a PyQt6 reader, then xclip; records each read and whether it had the whole text."""
    session.open(path, answer_warning=session.peer is KWRITE)
    record.add(f"{who}select all in the real Python (Ctrl+A)", session.step("ctrl+a"))
    # The text selected ends before the file's last line end.
    with open(path, "rb") as data:
        text = data.read()
    whole = {hashlib.sha256(text).hexdigest(), hashlib.sha256(text.removesuffix(b"\n")).hexdigest()}
    for label, reader in (("  the first read of it by another program (PyQt6)", "qt"),
                          ("  the second read (PyQt6)", "qt"), ("  the third read (xclip)", "xclip")):
        figures, digest = read_selection(session, reader, python)
        record.add(who + label.strip() if who else label, figures)
        record.whole.setdefault(who + label.strip(), []).append(digest in whole)


# The files opened, saved and typed into in sessions of their own, one a file.
BOTH = (("1,000,000 generated lines", "big.py"), ("36 MB of real Python", "real.py"))
WIDE = (("CJK and emoji", "wide.py"), ("ASCII words", "ascii.py"))


def run_step(name, args, work, record):
    record.loads.append(os.getloadavg()[0])
    if name in ("replace", "realreplace"):
        path = os.path.join(work, "replace.py" if name == "replace" else "real.py")
        find, replacement = ("foo", "foobar") if name == "replace" else ("self", "this")
        with open(path, encoding="utf-8") as text:
            count = text.read().lower().count(find)
        what = "1,000,000 generated lines" if name == "replace" else "the real Python"
        for focus_back, how in ((True, "the window focused again"), (False, "the focus left off it")):
            with started(args.program, work) as session:
                session.open(path)
                record.add(f'Replace All of {count:,} matches ("{find}") in {what}, {how}',
                           replace_all(session, find, replacement, focus_back))
        return
    if name == "kwrite-selection":
        with started(args.kwrite, work, KWRITE) as session:
            select_and_read(session, os.path.join(work, "real.py"), args.python, record, "kwrite: ")
        return
    if name in ("save", "kwrite-save", "kwrite-open", "wrap"):
        program, peer, who = (args.kwrite, KWRITE, "kwrite: ") if name.startswith("kwrite") else (args.program, NIMBREL, "")
        for what, file in WIDE if name == "wrap" else BOTH:
            with started(program, work, peer) as session:
                path = os.path.join(work, file)
                if name == "kwrite-open":
                    before, after = session.open(path, answer_warning=True)
                    record.add(f"kwrite: open {what} (File > Open), up to its warning", before)
                    record.add(f"kwrite: open {what}, after the warning is answered", after)
                elif name == "wrap":
                    # Word wrap is on in a fresh home folder: it is the setting's default.
                    session.open(path)
                    record.add(f"word wrap on, the jump to the end of a 2 MB line of {what} (Ctrl+End)", session.step("ctrl+End"))
                    for n in range(3):
                        record.add(f"  a key typed there ({what}), {('first', 'second', 'third')[n]}", session.step("x"))
                else:
                    copy = shutil.copy(path, session.home)
                    session.open(copy, answer_warning=peer is KWRITE)
                    session.step("ctrl+End")
                    session.step("x")
                    record.add(f"{who}save {what} after a key at its end (Ctrl+S)", save(session, copy))
        return
    with started(args.program, work) as session:
        if name in ("open", "realopen"):
            what, file = BOTH[name == "realopen"]
            (held, took), = session.open(os.path.join(work, file))
            record.add(f"open {what} (File > Open)", (held, took))
        elif name == "delete":
            session.open(os.path.join(work, "big.py"))
            session.step("ctrl+Home")
            record.add("select all (Ctrl+A)", session.step("ctrl+a"))
            record.add("that selection made a line shorter (Shift+Up)", session.step("shift+Up"))
            session.step("ctrl+a")
            record.add("Delete of the selection", session.step("Delete"))
            record.add("undo of it (Ctrl+Z)", session.step("ctrl+z"))
            session.step("x")
            record.add("save after one key (Ctrl+S)", save(session, os.path.join(work, "big.py")))
        elif name == "selection":
            select_and_read(session, os.path.join(work, "real.py"), args.python, record)
        elif name == "longline":
            session.open(os.path.join(work, "longline.py"))
            record.add("the jump to the end of a 20 MB line (Ctrl+End)", session.step("ctrl+End"))
            for n in range(3):
                record.add(f"a key typed there, {('first', 'second', 'third')[n]}", session.step("x"))
        elif name == "binary":
            before, after = session.open(os.path.join(work, "big.bin"), answer_warning=True)
            record.add("100 MB binary file: up to its warning", before)
            record.add("100 MB binary file: after the warning, to the file shown", after)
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
            record.add("open a project of 715,000 elements (Project > Open project)",
                       (session.probe.longest(start, end), grown - start))
            record.add("  its resident memory before and after, MB", (before, last))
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
            record.add("search in files, #define in /usr/include and /usr/lib/python3 (to the last row)",
                       (session.probe.longest(start, end), gone - start))
            if shutil.which("rg"):
                # Into a file: with its output on /dev/null ripgrep stops at the first match.
                t0 = time.monotonic()
                with open(os.path.join(session.home, "rg.out"), "w") as out:
                    subprocess.run(["rg", "-n", "-L", "--no-messages", "-uu", "#define", os.path.join(work, "both")], stdout=out)
                record.add("ripgrep -L -uu, the same search (seconds only)", (0.0, time.monotonic() - t0))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--program", default="/usr/local/zarnwick/bin/nimbrel")
    parser.add_argument("--kwrite", default="kwrite")
    parser.add_argument("--python", default="/usr/bin/python3", help="a python3 with PyQt6, the selection's reader")
    parser.add_argument("steps", nargs="*", default=["open", "realopen", "delete", "save", "replace", "realreplace",
                                                     "selection", "longline", "wrap", "binary", "project", "search",
                                                     "kwrite-open", "kwrite-save", "kwrite-selection"])
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="user-steps-")
    writers = {"big.py": write_big_python, "real.py": write_real_python, "replace.py": write_replace_file,
               "longline.py": write_long_line, "big.bin": write_binary,
               "wide.py": write_wide_line("漢字と仮名の混じった文😀中文字符与表情符号🎉한국어 문장👍，"),
               "ascii.py": write_wide_line("plain words of a line, ")}
    os.mkdir(os.path.join(work, "many"))
    write_big_project(os.path.join(work, "many", "p.pro"))
    for name, writer in writers.items():
        writer(os.path.join(work, name))
    # Search in files takes one folder: one that links to both.
    os.mkdir(os.path.join(work, "both"))
    os.symlink("/usr/include", os.path.join(work, "both", "include"))
    os.symlink("/usr/lib/python3", os.path.join(work, "both", "python3"))
    record = Record()
    for run in range(args.runs):
        for step in args.steps:
            run_step(step, args, work, record)
    print(f"{'step':100} {'longest answer (s)':>22} {'until done (s)':>18}")
    for label, pairs in record.figures.items():
        held = [h for h, _ in pairs]
        took = [t for _, t in pairs]
        print(f"{label:100} {min(held):6.2f}-{max(held):5.2f} med {statistics.median(held):5.2f} "
              f"{min(took):6.2f}-{max(took):5.2f} med {statistics.median(took):5.2f}")
    print("\neach run, longest answer / until done:")
    for label, pairs in record.figures.items():
        print(f"{label:100} " + "  ".join(f"{h:.2f}/{t:.2f}" for h, t in pairs))
    for label, whole in record.whole.items():
        print(f"{label.strip()}: had the whole text in {sum(whole)} of {len(whole)} reads")
    print(f"load average (one minute) at the steps' starts: {min(record.loads):.1f} to {max(record.loads):.1f}")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
