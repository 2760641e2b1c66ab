# Form implementation generated from reading ui file 'dialog.ui'
#
# Created by: PyQt6 UI code generator 6.4.2


from PyQt6 import QtCore, QtGui, QtWidgets


class Form1(QtWidgets.QDialog):
    def __init__(self, parent=None, *args):
        super().__init__(parent)
        self.setupUi(self)

    def languageChange(self):
        pass

    def showHelp(self):
        pass

    def accept(self):
        pass

    def on_okButton_clicked(self):
        pass


class Ui_Form1(object):
    def setupUi(self, Form1):
        pass


Form1.setupUi = Ui_Form1.setupUi
