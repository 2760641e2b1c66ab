#!/usr/bin/python3
"""Stands in for the Python interpreter in the debugger tests.

Every event goes as a JSON line to the file named by FAKE_PYTHON_LOG: its start
(arguments, folder, the token read from standard input and whether the environment
holds it too) and each piece of bytes it receives on the connection, hex-coded.

Started with the debugger script (its second argument ends in NBDebugger.py) it acts
as the interpreter: it connects to the port, sends the token (or FAKE_PYTHON_TOKEN in
its place) and reads command lines. A line "exit N" makes it exit with status N, a
line "utf8" writes a character split over two writes; every other line is echoed as
"got LINE". FAKE_PYTHON_EXIT makes it exit at once with that status, FAKE_PYTHON_SILENT
makes it wait without connecting. When the
connection is closed on it, it logs that and waits to be killed.

Started with any other script it is a script run: it logs, writes a lot to standard
output and standard error (which nobody reads), and exits.
"""

import json
import os
import socket
import sys
import time


def log(event, **fields):
    fields.update(pid=os.getpid(), event=event)
    with open(os.environ["FAKE_PYTHON_LOG"], "a") as log_file:
        log_file.write(json.dumps(fields) + "\n")


def read_token():
    """The one line of standard input, as the debugger script reads it."""
    data = b""
    while b"\n" not in data:
        piece = os.read(0, 256)
        if not piece:
            break
        data += piece
    return data.split(b"\n", 1)[0].decode("ascii", "replace")


def main():
    debugger = sys.argv[2].endswith("NBDebugger.py")
    token = read_token() if debugger else ""
    log("start", argv=sys.argv[1:], cwd=os.getcwd(), token=token,
        environment=bool(token) and any(token in value for value in os.environ.values()))
    if not debugger:
        for _ in range(2000):
            sys.stdout.write("x" * 1000 + "\n")
            sys.stderr.write("y" * 1000 + "\n")
        sys.stdout.flush()
        log("ran")
        return 0
    if os.environ.get("FAKE_PYTHON_EXIT"):
        return int(os.environ["FAKE_PYTHON_EXIT"])
    if os.environ.get("FAKE_PYTHON_SILENT"):
        time.sleep(600)
        return 0

    connection = socket.create_connection(("127.0.0.1", int(sys.argv[3])))
    connection.sendall((os.environ.get("FAKE_PYTHON_TOKEN", token) + "\n").encode())
    pending = b""
    while True:
        data = connection.recv(65536)
        if not data:
            log("closed")
            time.sleep(600)
            return 0
        log("recv", data=data.hex())
        pending += data
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            text = line.decode("utf-8", "replace")
            if text.startswith("exit "):
                return int(text[5:])
            if text == "utf8":
                os.write(1, b"split \xe2\x82")
                time.sleep(0.2)
                os.write(1, b"\xac\n")
                continue
            os.write(1, ("got " + text + "\n").encode())


if __name__ == "__main__":
    sys.exit(main())
