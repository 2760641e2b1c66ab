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
