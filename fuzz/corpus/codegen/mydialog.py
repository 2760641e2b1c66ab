#!/usr/bin/env python3

from PyQt6.QtCore import *
from PyQt6.QtGui import *
from PyQt6.QtWidgets import *

class MyDialog(QDialog):
    def __init__(self, *args):
        QDialog.__init__(self, *args)
    
