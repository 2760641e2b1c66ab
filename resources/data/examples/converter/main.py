#!/usr/bin/env python3

import sys

from PyQt6.QtWidgets import QApplication

from converter import ConverterDialog

a = QApplication(sys.argv)
w = ConverterDialog()
w.show()
sys.exit(a.exec())
