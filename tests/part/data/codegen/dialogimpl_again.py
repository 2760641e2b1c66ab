#!/usr/bin/env python3

from PyQt6.QtCore import *
from PyQt6.QtGui import *
from PyQt6.QtWidgets import *
from dialog import Form1

class Form1Impl(Form1):
    def __init__(self, *args):
        Form1.__init__(self, *args)
    
    def accept(self, *args):
        print("Form1Impl.accept(): Not implemented yet")
    
    @pyqtSlot()
    def on_okButton_clicked(self, *args):
        print("Form1Impl.on_okButton_clicked(): Not implemented yet")
    
    def showHelp(self, *args):
        print("Form1Impl.showHelp(): Not implemented yet")
    

    def languageChange(self, *args):
        print("Form1Impl.languageChange(): Not implemented yet")
    

if __name__ == '__main__':
    pass
