#!/usr/bin/env python3

import sys
from PyQt6.QtCore import *
from PyQt6.QtGui import *
from PyQt6.QtWidgets import *
from src.gui.mydialog import Child

a = QApplication(sys.argv)

w = Child()

w.show()
a.lastWindowClosed.connect(a.quit)
a.exec()
