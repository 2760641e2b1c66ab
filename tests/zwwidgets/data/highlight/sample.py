#!/usr/bin/env python3
import os.path
from PyQt6.QtWidgets import QWidget, QPushButton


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

    async def fetch(self, menu: QMenu):
        with open(path) as source:
            await source.read(xrange, raw_input)
        app = QApplication.instance()
        nonlocal count; yield True
