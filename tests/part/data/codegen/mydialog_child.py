#!/usr/bin/env python3

from PyQt6.QtCore import *
from PyQt6.QtGui import *
from PyQt6.QtWidgets import *

class MyDialog(QDialog):
    def __init__(self, *args):
        QDialog.__init__(self, *args)
    


class Child(MyDialog):
    def __init__(self, *args):
        MyDialog.__init__(self, *args)
    
    @pyqtSlot()
    def accept(self, *args):
        print("Child.accept(): Not implemented yet")
        return super().accept(*args)
    
