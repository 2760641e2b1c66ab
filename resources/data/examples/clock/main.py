#!/usr/bin/env python3

import sys

from PyQt6.QtWidgets import QApplication

from clock import Clock

a = QApplication(sys.argv)
w = Clock()
w.show()
sys.exit(a.exec())
