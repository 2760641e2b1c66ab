"""The Python side of Nimbrel's console and debugger.

Run as: python -u NBDebugger.py PORT, with the connection token as the one line its
standard input holds. The script reads that line, puts an empty standard input in its
place (so the program cannot read the token back), connects to 127.0.0.1:PORT, sends
the token as its first line, and then reads command lines (UTF-8) from the connection:
console input, and the debugger's commands >Load<, >Break<, >Variables<, >Step<,
>StepOver< and >Continue<. Everything it has to say goes to standard output (through a
duplicate taken at its start, so a program that redirects descriptor 1 does not
silence it): console output, tracebacks and prompts, and replies; standard error is
made the same pipe, so what the program writes to either keeps its order with them. A
reply is its marker, the token, and a Python list literal (or, for >Exit<, the exit
status), ended by a newline; the token tells the IDE that the reply is ours, whatever
the program prints.

>Load< names the program and the >Break< lines that follow it its breakpoints; the
first execution command starts it: >Step< and >StepOver< stop at its first line, as
pdb does, >Continue< at its first breakpoint, the first line's included. Only the
process that was started reports; a child the program forks runs untraced and says
nothing to the IDE.

One thread of the program is at a stop at a time: another thread that comes to a stop
meanwhile (the main thread's step or breakpoint, any thread's breakpoint()) waits until
the first is resumed and then reports its own, and the end of the program is reported
once no thread is at a stop; so each execution command gets one report. Only the main
thread is traced: another thread stops at breakpoint() alone, an execution command at
its stop lets it go on, and the main thread goes on as told at its own last stop. A
stop in a thread other than the main one is preceded by >Thread< with its name. File
names are reported absolute, made so against the folder the program was in when it
first ran code of the file (as pdb's canonic does); a name that is no file's, such as
<string>, is reported as it is.

Exit statuses: 8 when Python is older than 3, 9 when PyQt6 cannot be loaded.
"""

import sys

# Kept to the syntax of Python 2, so that an old interpreter gets this far.
if sys.version_info[0] < 3:
    sys.exit(8)

try:
    import PyQt6.QtCore  # noqa: F401  (the console and the programs need it)
except Exception:
    sys.exit(9)

import ast
import atexit
import bdb
import builtins
import code
import io
import os
import queue
import socket
import threading
import traceback
import types

VALUE_TEXT_LIMIT = 4096

# Members of a large value go out in parts of this many, each but the last followed by
# a row that stands for the rest: its name is MORE_MARK and the index of the next part,
# its value the number of members left, its type code MORE_CODE (which no value has).
# Asking for the members at the path of that row gives the next part.
PART_SIZE = 200
MORE_MARK = "\u2026"
MORE_CODE = 0


# Output ----------------------------------------------------------------------------

def flush_streams():
    for stream in (sys.stdout, sys.stderr):
        try:
            stream.flush()
        except Exception:
            pass


# Our own duplicate of the original standard output, taken before any program runs:
# a program that points descriptor 1 elsewhere still lets its stops be seen. It is the
# same pipe, so what we write keeps its order with what the program writes.
OUTPUT_FD = 1


def write_raw(text):
    """Writes `text` to standard output in one piece, after what the program wrote."""
    flush_streams()
    data = text.encode("utf-8", "backslashreplace")
    while data:
        written = os.write(OUTPUT_FD, data)
        data = data[written:]


REPLY_TOKEN = ""  # set from the connection token before the first reply


def send_reply(marker, items):
    """One reply line: the marker, the token, the list literal of the items as strings."""
    send_reply_text(marker, list_text(items))


# The list literals of the line protocol, both ways. Strings carry Python's escapes
# (repr's), so no item holds a raw line end and a name never becomes a statement; a
# command is read as a literal only, never run.

def list_text(items):
    return repr([str(item) for item in items])


def read_list(text):
    """The strings of a command's list literal, or of the lists of a tuple of them
    (>Load<); ValueError for anything else."""
    value = ast.literal_eval(text.strip())
    for part in value if isinstance(value, tuple) else (value,):
        if not isinstance(part, list) or not all(isinstance(item, str) for item in part):
            raise ValueError("not a list of strings")
    return value


def send_reply_text(marker, text):
    write_raw(marker + REPLY_TOKEN + text + "\n")


# Values ----------------------------------------------------------------------------

BUILTIN_FUNCTION_TYPES = (
    types.BuiltinFunctionType,
    types.BuiltinMethodType,
    types.MethodWrapperType,
    types.WrapperDescriptorType,
    types.MethodDescriptorType,
    types.ClassMethodDescriptorType,
)


def type_code(value):
    """The IDE's type code of a value (1 None ... 26 Other)."""
    if value is None:
        return 1
    if value is Ellipsis:
        return 22
    if isinstance(value, int):
        return 3
    if isinstance(value, float):
        return 5
    if isinstance(value, complex):
        return 6
    if isinstance(value, str):
        return 7
    if isinstance(value, (bytes, bytearray, memoryview)):
        return 25
    if isinstance(value, tuple):
        return 9
    if isinstance(value, list):
        return 10
    if isinstance(value, dict):
        return 11
    if isinstance(value, types.FunctionType):
        return 12
    if isinstance(value, types.CodeType):
        return 13
    if isinstance(value, type):
        return 2 if getattr(value, "__module__", "builtins") == "builtins" else 14
    if isinstance(value, types.MethodType):
        return 16
    if isinstance(value, BUILTIN_FUNCTION_TYPES):
        return 17
    if isinstance(value, types.ModuleType):
        return 18
    if isinstance(value, io.IOBase):
        return 19
    if isinstance(value, range):
        return 20
    if isinstance(value, slice):
        return 21
    if isinstance(value, types.TracebackType):
        return 23
    if isinstance(value, types.FrameType):
        return 24
    return 15


def value_text(value):
    try:
        text = repr(value)
    except Exception as error:
        text = "<repr failed: %s>" % type(error).__name__
    if len(text) > VALUE_TEXT_LIMIT:
        text = text[:VALUE_TEXT_LIMIT] + "..."
    return text


def members(value):
    """(key, value) pairs of what an expanded value holds, in the value's own order,
    and the function that gives a key's display name."""
    if isinstance(value, dict):
        return list(value.items()), repr
    if isinstance(value, (list, tuple)):
        return list(enumerate(value)), str
    try:
        return list(vars(value).items()), str
    except TypeError:
        pass
    found = []
    for name in dir(value):
        if name.startswith("__"):
            continue
        try:
            found.append((name, getattr(value, name)))
        except Exception:
            pass
    return found, str


def part_request(name):
    """The path of the value and the index of the first member that `name` asks for."""
    path, mark, start = name.rpartition("." + MORE_MARK)
    if mark and start.isdigit():
        return path, int(start)
    return name, 0


def member(value, name):
    """The member of `value` shown under `name` (see members)."""
    if isinstance(value, dict):
        for key, item in list(value.items()):
            if repr(key) == name:
                return item
        raise KeyError(name)
    if isinstance(value, (list, tuple)):
        return value[int(name)]
    return getattr(value, name)


def value_at(namespace, path):
    """The value at a dotted path of display names. A name may hold points itself (a
    dictionary key such as 'b.c'), so each step takes the fewest parts that name a
    member."""
    parts = path.split(".")
    value = namespace[parts[0]]
    index = 1
    while index < len(parts):
        for end in range(index + 1, len(parts) + 1):
            try:
                value = member(value, ".".join(parts[index:end]))
                break
            except Exception:
                if end == len(parts):
                    raise
        index = end
    return value


# Files and stops -------------------------------------------------------------------

class FileNames:
    """The names of code files as the debugger reports and compares them. A code
    object keeps the name its file was compiled under, which may be relative to the
    folder the program was in then: it is made absolute when the debugger first meets
    it (the main thread's first call into the file, as a rule right after the compile),
    and kept so, whatever folder the program goes to later."""

    def __init__(self):
        self.names = {}  # code file name -> absolute name
        self.real = {}  # code file name -> real path

    def canonic(self, filename):
        name = self.names.get(filename)
        if name is None:
            # A name in angle brackets (<string>, <frozen ...>) names no file.
            if filename.startswith("<") and filename.endswith(">"):
                name = filename
            else:
                name = os.path.abspath(filename)
            self.names[filename] = name
        return name

    def real_path(self, filename):
        path = self.real.get(filename)
        if path is None:
            path = os.path.realpath(self.canonic(filename))
            self.real[filename] = path
        return path


FILES = FileNames()


class StopGate:
    """Lets one thread at a time be at a stop. A thread that comes to a stop while
    another is at one waits, in the order they came, until that one is resumed."""

    def __init__(self):
        self.condition = threading.Condition()
        self.holder = None  # the ident of the thread at a stop
        self.waiting = []

    def enter(self):
        """Waits for the gate; false when the calling thread holds it already."""
        me = threading.get_ident()
        with self.condition:
            if self.holder == me:
                return False
            if self.holder is None and not self.waiting:
                self.holder = me
                return True
            self.waiting.append(me)
            try:
                while self.holder != me:
                    self.condition.wait()
            except BaseException:
                # An interrupt while waiting: the gate passes this thread over.
                if self.holder == me:
                    self.leave_locked()
                else:
                    self.waiting.remove(me)
                raise
            return True

    def leave(self):
        with self.condition:
            self.leave_locked()

    def leave_locked(self):
        # Handed on, not let go: the thread that waited longest has its stop next.
        self.holder = self.waiting.pop(0) if self.waiting else None
        self.condition.notify_all()


# Debugger --------------------------------------------------------------------------

class Debugger(bdb.Bdb):
    """Runs the loaded program under the tracer and answers for it."""

    def __init__(self, commands, console, connection):
        bdb.Bdb.__init__(self)
        self.commands = commands
        self.console = console
        self.connection = connection
        self.reader = CommandReader(connection, commands, self.breakpoint_command)
        self.program = None  # (directory, script, arguments) until it runs
        self.files = set()  # real paths of the program's files
        self.breakpoints = {}  # real path -> frozenset of lines from 1
        self.stack = []  # frames of the last stop, innermost first
        self.gate = StopGate()
        self.running = False  # a loaded program is running or stopped
        self.exit_seen = None  # the last SystemExit that went through the program
        self.pid = os.getpid()  # a forked child is not the process that reports
        os.register_at_fork(after_in_child=self.forked)

    def forked(self):
        # The child runs untraced, and the IDE's connection stays the parent's.
        sys.settrace(None)
        try:
            self.connection.close()
        except Exception:
            pass

    # Paths and breakpoints

    def breakpoint_command(self, text):
        """>Break<[file, line, flag]; runs as it comes, also while the program runs,
        so the set of lines is replaced, never changed in place."""
        try:
            filename, line, flag = read_list(text)
            path = os.path.realpath(str(filename))
            line = int(line)
        except Exception:
            return
        lines = set(self.breakpoints.get(path, ()))
        if str(flag) == "1":
            lines.add(line)
        else:
            lines.discard(line)
        self.breakpoints[path] = frozenset(lines)

    # The tracer's decisions

    def in_program(self, frame):
        return FILES.real_path(frame.f_code.co_filename) in self.files

    def stop_here(self, frame):
        return self.in_program(frame) and bdb.Bdb.stop_here(self, frame)

    def break_here(self, frame):
        lines = self.breakpoints.get(FILES.real_path(frame.f_code.co_filename))
        return bool(lines) and frame.f_lineno in lines

    def break_anywhere(self, frame):
        # The program's own frames are always traced, so that a breakpoint set while
        # the program runs also stops a function that is running already.
        return self.in_program(frame) or bool(self.breakpoints.get(FILES.real_path(frame.f_code.co_filename)))

    def dispatch_call(self, frame, arg):
        # The first call into a file is where its name is made absolute.
        FILES.canonic(frame.f_code.co_filename)
        return bdb.Bdb.dispatch_call(self, frame, arg)

    def set_continue(self):
        # Keep tracing: breakpoints may still be set while the program runs.
        self._set_stopinfo(self.botframe, None, -1)

    def dispatch_exception(self, frame, arg):
        # PyQt ends the process itself when SystemExit leaves a slot; the exit handler
        # then reports the status this remembers.
        if issubclass(arg[0], SystemExit):
            self.exit_seen = arg[1]
        return bdb.Bdb.dispatch_exception(self, frame, arg)

    def breakpoint_hook(self, *arguments, **keywords):
        """The program's breakpoint(): a stop at the line that calls it, in whatever
        thread calls it."""
        if not self.started_here():
            return
        frame = sys._getframe(1)
        saved = sys.gettrace()
        sys.settrace(None)  # what the console runs meanwhile is not the program's
        try:
            self.user_line(frame)
        finally:
            sys.settrace(saved)

    def interpreter_exit(self):
        """At the interpreter's exit: a run that did not end through us (SystemExit in
        a PyQt slot ends the process) still reports its status."""
        if self.running and self.started_here():
            self.hold_stops()
            self.running = False
            status = 1 if self.exit_seen is None else exit_status(self.exit_seen, False)
            send_reply_text(">Exit<", str(status))

    def user_call(self, frame, argument_list):
        pass

    def user_return(self, frame, return_value):
        pass

    def user_exception(self, frame, exc_info):
        pass

    def user_line(self, frame):
        # A breakpoint() in what the console runs at a stop is no stop of its own.
        if not self.gate.enter():
            return
        try:
            self.stack = []
            current = frame
            while current is not None and current is not self.botframe:
                self.stack.append(current)
                current = current.f_back
            trace = []
            for item in self.stack:
                trace += [FILES.canonic(item.f_code.co_filename), item.f_lineno, item.f_code.co_name]
            thread = threading.current_thread()
            # Both lines in one write: nothing comes between them.
            text = ">Line<" + REPLY_TOKEN + list_text(trace) + "\n"
            if thread is not threading.main_thread():
                text = ">Thread<" + REPLY_TOKEN + list_text([thread.name]) + "\n" + text
            write_raw(text)
            self.interaction(frame)
        finally:
            self.gate.leave()

    def interaction(self, frame):
        """Serves commands while the program is stopped, until an execution command.
        Only the main thread is traced: a command at another thread's stop lets that
        thread go on, and the main thread goes on as the last command at its own stop
        told it, its step being its own."""
        traced = threading.current_thread() is threading.main_thread()
        while True:
            line = next_command(self.commands)
            if line in (">Step<", ">StepOver<", ">Continue<"):
                if not traced:
                    return
                if line == ">Step<":
                    self.set_step()
                elif line == ">StepOver<":
                    self.set_next(frame)
                else:
                    self.set_continue()
                return
            if line.startswith(">Load<"):
                continue  # a program is running already
            if line.startswith(">Variables<"):
                self.variables(line[len(">Variables<"):])
                continue
            self.console.run_line(line)

    # Commands

    def load(self, text):
        try:
            files, program = read_list(text)
            directory, script = str(program[0]), str(program[1])
            arguments = [str(argument) for argument in program[2:]]
        except Exception:
            return
        path = os.path.join(directory, script)
        self.files = set(os.path.realpath(str(name)) for name in files)
        self.files.add(os.path.realpath(path))
        self.program = (directory, path, script, arguments)

    def execute(self, command):
        """An execution command while nothing is stopped: runs the loaded program."""
        if self.program is None:
            send_reply(">Exception<", ["RuntimeError", "No program is loaded."])
            return
        directory, path, script, arguments = self.program
        self.program = None
        try:
            os.chdir(directory)
            with open(path, "rb") as source_file:
                source = source_file.read()
            program_code = compile(source, path, "exec")
        except SyntaxError as error:
            if error.lineno is None:
                send_reply(">Syntax<", [])
            else:
                send_reply(">Syntax<", [FILES.canonic(error.filename or path), error.lineno, error.offset or 0,
                                        (error.text or "").rstrip("\n")])
            return
        except Exception as error:
            send_reply(">Exception<", [exception_name(error), exception_text(error)])
            return
        self.run_program(program_code, path, script, arguments, command)

    def run_program(self, program_code, path, script, arguments, command):
        main = types.ModuleType("__main__")
        main.__file__ = path
        main.__builtins__ = builtins
        saved = (sys.modules["__main__"], sys.argv, sys.path[0])
        sys.modules["__main__"] = main
        sys.argv = [script] + arguments
        sys.path[0] = os.path.dirname(path)

        self.reset()
        if command == ">Continue<":
            # Stop nowhere but at breakpoints: the frame that runs the program is never
            # one of its own.
            self._set_stopinfo(sys._getframe(), None, -1)
        status = None
        saved_hooks = (sys.excepthook, sys.breakpointhook)
        sys.excepthook = self.uncaught
        sys.breakpointhook = self.breakpoint_hook
        self.running = True
        self.exit_seen = None
        sys.settrace(self.trace_dispatch)
        try:
            exec(program_code, main.__dict__)
            status = 0
        except SystemExit as error:
            status = exit_status(error)
        except BaseException as error:
            sys.settrace(None)
            self.running = False
            self.report_exception(error, 1)
        finally:
            sys.settrace(None)
            self.running = False
            sys.excepthook, sys.breakpointhook = saved_hooks
            self.stack = []
            sys.modules["__main__"], sys.argv, sys.path[0] = saved
        if status is not None:
            if not self.started_here():
                forked_child_exit(status)
            self.hold_stops()
            self.run_waiting_statements()
            send_reply_text(">Exit<", str(status))

    def report_exception(self, error, own_frames):
        if not self.started_here():
            sys.__excepthook__(type(error), error, error.__traceback__)
            forked_child_exit(1)
        self.running = False
        self.hold_stops()
        self.run_waiting_statements()
        send_reply(">Exception<", [exception_name(error), exception_text(error)] + exception_trace(error, own_frames))

    def hold_stops(self):
        """Before the end of the run is reported: a thread at a stop is resumed first,
        and no thread stops after it."""
        self.gate.enter()

    def run_waiting_statements(self):
        """Console lines typed while the program ran are run before its end is
        reported, after which the IDE starts a fresh interpreter."""
        self.reader.catch_up()
        others = []
        while True:
            try:
                line = self.commands.get_nowait()
            except queue.Empty:
                break
            if line is None or line.startswith(">"):
                others.append(line)
            else:
                self.console.run_line(line)
        for line in others:
            self.commands.put(line)

    def uncaught(self, kind, error, traceback_item):
        """The program's sys.excepthook: PyQt calls it for an exception that leaves a
        slot, and aborts the process when none is set. It ends the run as an exception
        that leaves the program does; the interpreter serves commands from here on."""
        sys.settrace(None)
        if error is None:
            error = kind()
        if error.__traceback__ is None:
            error.__traceback__ = traceback_item
        self.report_exception(error, 0)
        self.stack = []
        serve(self.commands, self, self.console, prompt=False)

    def started_here(self):
        return os.getpid() == self.pid

    def variables(self, text):
        try:
            frame_number, scope, name, hidden = read_list(text)
            frame_number = int(frame_number)
            scope = int(scope)
            name = str(name)
            hidden = set(int(item) for item in str(hidden).split(".") if item)
        except Exception:
            return
        reply_code = 1 if scope == 1 else 0
        found = []
        left = 0
        if 0 <= frame_number < len(self.stack):
            frame = self.stack[frame_number]
            if scope == 1:
                namespace = frame.f_globals
            else:
                namespace = frame.f_locals
                if namespace is frame.f_globals:
                    reply_code = 2  # module level: the globals show the same names
            try:
                if name:
                    path, start = part_request(name)
                    pairs, display = members(value_at(namespace, path))
                    found = [(display(key), item) for key, item in pairs[start:start + PART_SIZE]]
                    left = len(pairs) - start - len(found)
                else:
                    found = sorted(namespace.items(), key=lambda pair: str(pair[0]))
            except Exception:
                found = []
                left = 0
        items = [reply_code, name]
        for variable_name, value in found:
            code_number = type_code(value)
            if code_number in hidden:
                continue
            items += [variable_name, value_text(value), code_number]
        if left > 0:
            items += [MORE_MARK + str(start + PART_SIZE), left, MORE_CODE]
        send_reply(">Variables<", items)


def exception_name(error):
    kind = type(error)
    if kind.__module__ in ("builtins", "__main__"):
        return kind.__qualname__
    return "%s.%s" % (kind.__module__, kind.__qualname__)


def exception_text(error):
    try:
        return str(error)
    except Exception:
        return "<exception str() failed>"


# The debugger's own files: an exception raised in them (a RecursionError in the
# tracer, a KeyboardInterrupt while a stop waits) belongs to the program frame that
# they were serving.
MACHINERY_FILES = frozenset(os.path.realpath(name) for name in (__file__, bdb.__file__))


def is_machinery(code_object):
    return os.path.realpath(code_object.co_filename) in MACHINERY_FILES


def exception_trace(error, own_frames):
    """The program's frames of an exception's traceback, innermost first, after the
    first `own_frames` of ours and up to the first frame of the debugger's machinery."""
    frames = []
    traceback_item = error.__traceback__
    for _ in range(own_frames):
        if traceback_item is not None:
            traceback_item = traceback_item.tb_next
    last_frame = None
    while traceback_item is not None and not is_machinery(traceback_item.tb_frame.f_code):
        # An exception raised in the tracer enters its frame's traceback twice.
        if traceback_item.tb_frame is not last_frame:
            last_frame = traceback_item.tb_frame
            frames.append([FILES.canonic(last_frame.f_code.co_filename), traceback_item.tb_lineno,
                           last_frame.f_code.co_name])
        traceback_item = traceback_item.tb_next
    trace = []
    for frame in reversed(frames):
        trace += frame
    return trace


def forked_child_exit(status):
    """The end of a child the program forked and that returned: the IDE never hears
    of it."""
    flush_streams()
    os._exit(status)


def exit_status(error, echo=True):
    """The status of a SystemExit as Python's own exit gives it; unless `echo` is
    false, a code that is no number is written to standard error, as Python does."""
    if error.code is None:
        return 0
    if isinstance(error.code, int):
        return error.code
    if echo:
        try:
            sys.stderr.write(str(error.code) + "\n")
        except Exception:
            pass
    return 1


# Console ---------------------------------------------------------------------------

class Console(code.InteractiveConsole):
    """Console lines run as in the interactive interpreter, in a namespace of their own."""

    def __init__(self):
        code.InteractiveConsole.__init__(self, {"__name__": "__console__", "__doc__": None}, "<console>")

    def run_line(self, line):
        more = self.push(line)
        write_raw("... " if more else ">>> ")

    # A failing statement is the console's: its traceback is written here, never
    # handed to the program's sys.excepthook (which would end a run), and ahead of
    # the prompt that follows it.

    def write(self, data):
        write_raw(data)

    def showtraceback(self):
        kind, error, traceback_item = sys.exc_info()
        self.write("".join(traceback.format_exception(kind, error, traceback_item.tb_next)))

    def showsyntaxerror(self, filename=None, **keywords):
        kind, error, _ = sys.exc_info()
        self.write("".join(traceback.format_exception_only(kind, error)))


# Commands --------------------------------------------------------------------------

class CommandReader:
    """Takes the IDE's command lines from the connection into the queue: breakpoints
    take effect at once, even while the program runs; everything else waits there for
    the main thread. The reading thread waits for what comes; at a program's end the
    main thread takes in itself what has come, so a statement typed before the end is
    run before it is reported, however late the reading thread would have been."""

    def __init__(self, connection, commands, break_command):
        self.connection = connection
        self.commands = commands
        self.break_command = break_command
        self.lock = threading.Lock()  # held while bytes go from the connection to the queue
        self.partial = b""  # the start of a line whose end has not come yet
        self.closed = False

    def run(self):
        """The reading thread."""
        while not self.closed:
            try:
                # Waits without taking anything: the taking is done under the lock.
                self.connection.recv(1, socket.MSG_PEEK)
            except OSError:
                pass
            self.catch_up()

    def catch_up(self):
        """Queues every line that has come, without waiting for more."""
        with self.lock:
            while not self.closed and self.take_in():
                pass

    def take_in(self):
        """Queues the lines of what has come; false when nothing has."""
        try:
            data = self.connection.recv(65536, socket.MSG_DONTWAIT)
        except (BlockingIOError, InterruptedError):
            return False
        except OSError:
            data = b""
        if not data:
            # The IDE closed the connection.
            self.closed = True
            self.commands.put(None)
            return False
        lines = (self.partial + data).split(b"\n")
        self.partial = lines.pop()
        for raw in lines:
            line = raw.decode("utf-8", "replace")
            if line.startswith(">Break<"):
                self.break_command(line[len(">Break<"):])
            else:
                self.commands.put(line)
        return True


def next_command(commands):
    line = commands.get()
    if line is None:
        # The IDE closed the connection: nothing is left to serve.
        flush_streams()
        os._exit(0)
    return line


def serve(commands, debugger, console, prompt=True):
    if prompt:
        write_raw(">>> ")
    while True:
        try:
            serve_one(next_command(commands), debugger, console)
        except KeyboardInterrupt:
            # As at Python's own prompt: the interrupt is shown and the session goes on.
            write_raw("\nKeyboardInterrupt\n>>> ")


def serve_one(line, debugger, console):
    if line in (">Step<", ">StepOver<", ">Continue<"):
        debugger.execute(line)
    elif line.startswith(">Load<"):
        # The program starts with the first execution command: its breakpoints, which
        # follow this line, are all set by then, the first line's too.
        debugger.load(line[len(">Load<"):])
    elif line.startswith(">Variables<"):
        debugger.variables(line[len(">Variables<"):])
    else:
        console.run_line(line)


def read_token():
    """The token, the one line of standard input, which then becomes empty: what the
    program reads there, or the descriptors it finds open, never tell it."""
    data = b""
    while b"\n" not in data and len(data) < 256:
        try:
            piece = os.read(0, 256)
        except OSError:
            break
        if not piece:
            break
        data += piece
    empty = os.open(os.devnull, os.O_RDONLY)
    os.dup2(empty, 0)
    os.close(empty)
    return data.split(b"\n", 1)[0].decode("ascii", "replace").strip()


def main():
    if len(sys.argv) != 2 or not sys.argv[1].isdigit():
        sys.stderr.write("usage: NBDebugger.py PORT\n")
        return 2
    global REPLY_TOKEN, OUTPUT_FD
    OUTPUT_FD = os.dup(1)
    # Standard error goes down the pipe of standard output: what the program writes to
    # either keeps its order with the replies, and its last words come before its end.
    os.dup2(1, 2)
    port = int(sys.argv[1])
    token = read_token()
    REPLY_TOKEN = token
    for stream in (sys.stdout, sys.stderr):
        stream.reconfigure(encoding="utf-8", errors="backslashreplace")
    # Like the interactive interpreter: the current folder first, not ours.
    sys.path[0] = ""

    connection = socket.create_connection(("127.0.0.1", port))
    connection.sendall((token + "\n").encode("ascii"))

    commands = queue.Queue()
    console = Console()
    debugger = Debugger(commands, console, connection)
    atexit.register(debugger.interpreter_exit)
    reader = threading.Thread(target=debugger.reader.run, daemon=True)
    reader.start()

    send_reply(">SysPath<", sys.path)
    serve(commands, debugger, console)
    return 0


if __name__ == "__main__":
    sys.exit(main())
