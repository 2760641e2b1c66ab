#!/usr/bin/env python3

import sys

from PyQt6.QtWidgets import QApplication

from notepad import Notepad

a = QApplication(sys.argv)
w = Notepad()
w.show()
sys.exit(a.exec())
