"""Runs a generated program offscreen and ends it by a timer.

    drive.py SCRIPT         runs a start script; its exec() ends by the timer
    drive.py MODULE CLASS   shows the class of the module, imported from the folder

A moment after the start it prints a "result:" line for each window shown, presses its
"buttonHelp" and then its "buttonOk", saying whether the window is still shown, and
quits.
"""

import importlib
import os
import runpy
import sys

from PyQt6.QtCore import QTimer
from PyQt6.QtWidgets import QApplication, QPushButton


def finish():
    application = QApplication.instance()
    for window in [w for w in application.topLevelWidgets() if w.isVisible()]:
        print("result: shown", type(window).__name__, flush=True)
        for name in ("buttonHelp", "buttonOk"):
            button = window.findChild(QPushButton, name)
            if button:
                button.click()
                print("result: after", name, "shown" if window.isVisible() else "hidden", flush=True)
    application.quit()


sys.path.insert(0, os.getcwd())
if len(sys.argv) == 2:
    started = QApplication.exec  # a static method

    def exec_briefly(*application):
        QTimer.singleShot(100, finish)
        return started()

    QApplication.exec = exec_briefly
    sys.argv = sys.argv[1:]
    runpy.run_path(sys.argv[0], run_name="__main__")
else:
    application = QApplication(sys.argv[:1])
    window = getattr(importlib.import_module(sys.argv[1]), sys.argv[2])()
    window.show()
    QTimer.singleShot(100, finish)
    application.exec()
