#!/usr/bin/env python3

from PyQt6.QtCore import *
from PyQt6.QtGui import *
from PyQt6.QtWidgets import *

class MyDialog(QDialog):
    def __init__(self, *args):
        QDialog.__init__(self, *args)
    

from mydialog import MyDialog

class Child(MyDialog):
    def __init__(self, *args):
        MyDialog.__init__(self, *args)
    
    def accept(self, *args):
        print("Child.accept(): Not implemented yet")
    
