from PyQt6.QtCore import pyqtSlot
import os

from dialogimpl import Form1Impl

class Child(Form1Impl):
    def __init__(self, *args):
        Form1Impl.__init__(self, *args)
    
    @pyqtSlot()
    def on_okButton_clicked(self, *args):
        print("Child.on_okButton_clicked(): Not implemented yet")
        return super().on_okButton_clicked(*args)
    


class Other(Form1Impl):
    def __init__(self, *args):
        Form1Impl.__init__(self, *args)
    
