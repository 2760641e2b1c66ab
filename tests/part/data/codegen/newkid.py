#!/usr/bin/env python3

from PyQt6.QtCore import *
from PyQt6.QtGui import *
from PyQt6.QtWidgets import *

class NewKid(QDialog):
    def __init__(self, *args):
        QDialog.__init__(self, *args)
    
    @pyqtSlot()
    def accept(self, *args):
        print("NewKid.accept(): Not implemented yet")
        return super().accept(*args)
    

    @pyqtSlot()
    def reject(self, *args):
        print("NewKid.reject(): Not implemented yet")
        return super().reject(*args)
    
