"""A dialog that converts temperatures as you type.

Signals and slots tie the widgets together: a changed value in one spin box
recomputes the other, the slider follows the Celsius value, and the buttons
close the dialog.
"""

from PyQt6.QtCore import Qt, pyqtSignal, pyqtSlot
from PyQt6.QtWidgets import (QDialog, QDialogButtonBox, QDoubleSpinBox, QFormLayout, QLabel, QSlider,
                             QVBoxLayout)


class ConverterDialog(QDialog):
    # Our own signal: sent with a short description whenever the Celsius value changes.
    temperatureChanged = pyqtSignal(str)

    def __init__(self, parent=None):
        super().__init__(parent)
        self.setWindowTitle("Temperature Converter")

        self.celsius = QDoubleSpinBox()
        self.celsius.setRange(-273.15, 1000.0)
        self.celsius.setSuffix(" \u00b0C")
        self.fahrenheit = QDoubleSpinBox()
        self.fahrenheit.setRange(-459.67, 1832.0)
        self.fahrenheit.setSuffix(" \u00b0F")
        self.slider = QSlider(Qt.Orientation.Horizontal)
        self.slider.setRange(-273, 1000)
        self.description = QLabel()
        buttons = QDialogButtonBox(QDialogButtonBox.StandardButton.Close)

        form = QFormLayout()
        form.addRow("&Celsius:", self.celsius)
        form.addRow("&Fahrenheit:", self.fahrenheit)
        form.addRow("&Slide:", self.slider)
        layout = QVBoxLayout(self)
        layout.addLayout(form)
        layout.addWidget(self.description)
        layout.addWidget(buttons)

        # Each signal goes to a slot; the guard stops the two boxes from echoing.
        self.updating = False
        self.celsius.valueChanged.connect(self.celsiusChanged)
        self.fahrenheit.valueChanged.connect(self.fahrenheitChanged)
        self.slider.valueChanged.connect(self.celsius.setValue)
        self.temperatureChanged.connect(self.description.setText)
        buttons.rejected.connect(self.reject)

        self.celsius.setValue(20.0)

    @pyqtSlot(float)
    def celsiusChanged(self, value):
        if self.updating:
            return
        self.updating = True
        self.fahrenheit.setValue(value * 9.0 / 5.0 + 32.0)
        self.slider.setValue(round(value))
        self.updating = False
        self.temperatureChanged.emit(self.describe(value))

    @pyqtSlot(float)
    def fahrenheitChanged(self, value):
        if not self.updating:
            self.celsius.setValue((value - 32.0) * 5.0 / 9.0)

    @staticmethod
    def describe(celsius):
        if celsius <= 0:
            return "Water freezes."
        if celsius >= 100:
            return "Water boils."
        return "Water is liquid."
