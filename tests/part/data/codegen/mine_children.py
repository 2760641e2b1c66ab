from PyQt6.QtCore import pyqtSlot
from PyQt6 import QtCore, QtWidgets


class Mine(QtWidgets.QWidget):
    def __init__(self, *args):
        super().__init__(*args)
        self.helpButton = QtWidgets.QPushButton("Help", self)
        self.helpButton.setObjectName("helpButton")
        QtCore.QMetaObject.connectSlotsByName(self)

    @QtCore.pyqtSlot()
    def on_helpButton_clicked(self):
        print("help")


class Child(Mine):
    def __init__(self, *args):
        Mine.__init__(self, *args)
    
    @pyqtSlot()
    def on_helpButton_clicked(self, *args):
        print("Child.on_helpButton_clicked(): Not implemented yet")
        return super().on_helpButton_clicked(*args)
    


class Other(Mine):
    def __init__(self, *args):
        Mine.__init__(self, *args)
    
    @pyqtSlot()
    def on_helpButton_clicked(self, *args):
        print("Other.on_helpButton_clicked(): Not implemented yet")
        return super().on_helpButton_clicked(*args)
    
