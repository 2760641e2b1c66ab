#!/usr/bin/env python
import os.path
from qt import QWidget, QPushButton


class Window(QWidget):
    """A window.

    It has a button."""

    def __init__(self, parent=None):
        QWidget.__init__(self, parent)
        self.button = QPushButton('Quit', self)
        self.count = len("a\tb") + 0x1F + 3.5
        text = '''first
second'''
        return None
