from PyQt6.QtCore import pyqtSlot

from MODULE import Form1


class Form1Impl(Form1):
    def __init__(self, *args):
        Form1.__init__(self, *args)

    @pyqtSlot()
    def on_buttonHelp_clicked(self):
        print("result: help")
