import enum
import typing

import PyQt6.sip

from PyQt6 import QtAlpha


class QWidget(QtAlpha.QObject, QtAlpha.QPaintDevice):

    class RenderFlag(enum.Enum):
        DrawWindowBackground = ... # type: QWidget.RenderFlag
        DrawChildren = ... # type: QWidget.RenderFlag

    class Extra(PyQt6.sip.simplewrapper):

        label = ... # type: str
        width = ... # type: int

        @typing.overload
        def __init__(self) -> None: ...
        @typing.overload
        def __init__(self, a0: 'QWidget.Extra') -> None: ...

    def __init__(self, parent: typing.Optional['QWidget'] = ..., flags: QtAlpha.Qt.AlignmentFlag = ...) -> None: ...

    def mousePressEvent(self, event: 'QMouseEvent') -> None: ...
    def metric(self, m: QtAlpha.QPaintDevice.PaintDeviceMetric) -> int: ...
    def paintEvent(self, event: 'QPaintEvent') -> None: ...
    def setWindowTitle(self, a0: str) -> None: ...
    def show(self) -> None: ...


class QDialog(QWidget):

    finished: typing.ClassVar[QtAlpha.pyqtSignal]
    toggled: typing.ClassVar[QtAlpha.pyqtSignal]
    def finishLater(self) -> None: ...
    def accept(self) -> None: ...
    def exec(self) -> int: ...


class QPoint(PyQt6.sip.simplewrapper):

    @typing.overload
    def __init__(self) -> None: ...
    @typing.overload
    def __init__(self, xpos: int, ypos: int) -> None: ...

    def __iadd__(self, p: 'QPoint') -> 'QPoint': ...
    def x(self) -> int: ...
