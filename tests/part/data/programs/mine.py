from PyQt6 import QtWidgets


class Helper:
    pass


class Mine(QtWidgets.QWidget):
    pass
