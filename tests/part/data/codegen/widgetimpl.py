#!/usr/bin/env python3

from PyQt6.QtCore import *
from PyQt6.QtGui import *
from PyQt6.QtWidgets import *
from widget import Form1

class Form1Impl(Form1):
    def __init__(self, *args):
        Form1.__init__(self, *args)
    
