import os

from PyQt6.QtCore import *
from PyQt6.QtGui import *
from PyQt6.QtWidgets import *
from dialog import Form1

class Form1Impl(Form1):
    def __init__(self, *args):
        Form1.__init__(self, *args)
    

    @pyqtSlot()
    def accept(self, *args):
        print("Form1Impl.accept(): Not implemented yet")
        return super().accept(*args)
    
    @pyqtSlot()
    def on_okButton_clicked(self, *args):
        print("Form1Impl.on_okButton_clicked(): Not implemented yet")
        return super().on_okButton_clicked(*args)
    
    def showHelp(self, *args):
        print("Form1Impl.showHelp(): Not implemented yet")
        return super().showHelp(*args)
    
