# Form implementation generated from reading ui file 'widget.ui'
#
# Created by: PyQt6 UI code generator 6.4.2


from PyQt6 import QtCore, QtGui, QtWidgets


class Form1(QtWidgets.QWidget):
    def __init__(self, parent=None, *args):
        super().__init__(parent)
        self.setupUi(self)



class Ui_Form1(object):
    def setupUi(self, Form1):
        pass

    def retranslateUi(self, Form1):
        pass


Form1.setupUi = Ui_Form1.setupUi
Form1.retranslateUi = Ui_Form1.retranslateUi
