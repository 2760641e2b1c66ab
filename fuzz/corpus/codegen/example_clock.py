"""An analog clock: a widget that draws itself in paintEvent and repaints every second."""

from PyQt6.QtCore import QPoint, QSize, Qt, QTime, QTimer
from PyQt6.QtGui import QColor, QPainter, QPolygon
from PyQt6.QtWidgets import QWidget


class Clock(QWidget):
    hourHand = QPolygon([QPoint(7, 8), QPoint(-7, 8), QPoint(0, -40)])
    minuteHand = QPolygon([QPoint(7, 8), QPoint(-7, 8), QPoint(0, -70)])
    hourColor = QColor(40, 40, 120)
    minuteColor = QColor(40, 120, 200, 200)
    secondColor = QColor(200, 40, 40)

    def __init__(self, parent=None):
        super().__init__(parent)
        self.setWindowTitle("Analog Clock")
        timer = QTimer(self)
        timer.timeout.connect(self.update)
        timer.start(1000)

    def sizeHint(self):
        return QSize(240, 240)

    def paintEvent(self, event):
        side = min(self.width(), self.height())
        time = QTime.currentTime()
        painter = QPainter(self)
        painter.setRenderHint(QPainter.RenderHint.Antialiasing)
        painter.translate(self.width() / 2, self.height() / 2)
        painter.scale(side / 200.0, side / 200.0)

        painter.setPen(Qt.PenStyle.NoPen)
        painter.setBrush(self.hourColor)
        painter.save()
        painter.rotate(30.0 * (time.hour() + time.minute() / 60.0))
        painter.drawConvexPolygon(self.hourHand)
        painter.restore()

        painter.setPen(self.hourColor)
        for _ in range(12):
            painter.drawLine(88, 0, 96, 0)
            painter.rotate(30.0)

        painter.setPen(Qt.PenStyle.NoPen)
        painter.setBrush(self.minuteColor)
        painter.save()
        painter.rotate(6.0 * (time.minute() + time.second() / 60.0))
        painter.drawConvexPolygon(self.minuteHand)
        painter.restore()

        painter.setPen(self.secondColor)
        painter.save()
        painter.rotate(6.0 * time.second())
        painter.drawLine(0, 10, 0, -80)
        painter.restore()

        painter.setPen(self.minuteColor)
        for tick in range(60):
            if tick % 5:
                painter.drawLine(92, 0, 96, 0)
            painter.rotate(6.0)
        painter.end()
