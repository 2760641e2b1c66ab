#!/usr/bin/env python3

import sys
from PyQt6.QtCore import *
from PyQt6.QtGui import *
from PyQt6.QtWidgets import *
from MODULE import Form1Impl

a = QApplication(sys.argv)

w = Form1Impl()

w.show()
a.lastWindowClosed.connect(a.quit)
a.exec()
