#!/usr/bin/python3
"""Runs a program under pdb with a list of commands and prints each stop the way the
debugger tests compare them with the IDE's: the program's frames (file:line:function,
innermost first) and, inside a function, its local variables of the kinds the IDE
shows.

Usage: pdbtrace.py PROGRAM BREAKPOINTS COMMANDS [START], with BREAKPOINTS lines such
as "4,9", COMMANDS such as "s,n,c" (step, next, continue) and START the command that
starts the program: "s" (the default) stops at its first line, as pdb does; "c" runs it
to its first breakpoint, so pdb's first stop counts only where pdb itself breaks. pdb's
stops at call and return events are passed over: the IDE stops only at lines.
"""

import os
import pdb
import sys
import types

HIDDEN = (type(None), type, types.FunctionType, types.CodeType, types.MethodType, types.BuiltinFunctionType,
          types.ModuleType)


class Recorder(pdb.Pdb):
    def __init__(self, program, commands, start):
        pdb.Pdb.__init__(self, nosigint=True)
        self.program = os.path.realpath(program)
        self.commands = commands
        self.to_breakpoint = start == "c"

    def user_call(self, frame, argument_list):
        pass

    def user_return(self, frame, return_value):
        pass

    def interaction(self, frame, traceback_item):
        if self.to_breakpoint:
            self.to_breakpoint = False
            if not self.break_here(frame):
                self.set_continue()
                return
        frames = []
        current = frame
        while current is not None:
            if os.path.realpath(current.f_code.co_filename) == self.program:
                frames.append("%s:%d:%s" % (current.f_code.co_filename, current.f_lineno, current.f_code.co_name))
            current = current.f_back
        text = "line " + " ".join(frames)
        if frame.f_code.co_name != "<module>":
            shown = sorted((name, repr(value)) for name, value in frame.f_locals.items()
                           if not isinstance(value, HIDDEN))
            text += " | " + " ".join("%s=%s" % pair for pair in shown)
        sys.__stdout__.write(text + "\n")
        if not self.commands:
            self.set_quit()
        else:
            command = self.commands.pop(0)
            if command == "s":
                self.set_step()
            elif command == "n":
                self.set_next(frame)
            else:
                self.set_continue()


def main():
    program, breakpoints, commands = sys.argv[1:4]
    start = sys.argv[4] if len(sys.argv) > 4 else "s"
    recorder = Recorder(program, [command for command in commands.split(",") if command], start)
    for line in breakpoints.split(","):
        if line:
            recorder.set_break(os.path.realpath(program), int(line))
    sys.argv = [program]
    sys.stdout = open(os.devnull, "w")
    try:
        recorder._run(pdb._ScriptTarget(program))
    except SystemExit:
        pass
    return 0


if __name__ == "__main__":
    # As a module of its own: pdb empties __main__ for the program.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import pdbtrace
    sys.exit(pdbtrace.main())
