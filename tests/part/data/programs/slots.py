from PyQt6 import QtCore, QtGui, QtWidgets


class Base(QtWidgets.QWidget):
    def __init__(self, *args):
        super().__init__(*args)
        self.button = QtWidgets.QPushButton("Go", self)
        self.button.setObjectName("button")
        self.check = QtWidgets.QCheckBox(self)
        self.check.setObjectName("check")
        self.spin = QtWidgets.QSpinBox(self)
        self.spin.setObjectName("spin")
        self.edit = QtWidgets.QLineEdit(self)
        self.edit.setObjectName("edit")
        self.view = QtWidgets.QListView(self)
        self.view.setObjectName("view")
        QtCore.QMetaObject.connectSlotsByName(self)

DECORATOR    def SLOT(self, *args):
        print("result: base", *[a if isinstance(a, (bool, int, str)) else type(a).__name__ for a in args])
