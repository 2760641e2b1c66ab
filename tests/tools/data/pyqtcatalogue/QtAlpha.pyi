# The stubs of QtAlpha as PyQt6 ships them: one line per definition.

import enum
import typing

import PyQt6.sip


class pyqtSignal:

    signatures = ...    # type: typing.Tuple[str, ...]

    def __init__(self, *types: typing.Any, name: str = ...) -> None: ...


class QtMsgType(enum.Enum):
    QtDebugMsg = ... # type: QtMsgType
    QtWarningMsg = ... # type: QtMsgType


class Qt(PyQt6.sip.simplewrapper):

    class AlignmentFlag(enum.Flag):
        AlignLeft = ... # type: Qt.AlignmentFlag
        AlignRight = ... # type: Qt.AlignmentFlag


class QObject(PyQt6.sip.wrapper):

    destroyed: typing.ClassVar[pyqtSignal]
    objectNameChanged: typing.ClassVar[pyqtSignal]
    def __init__(self, parent: typing.Optional['QObject'] = ...) -> None: ...

    def connectNotify(self, signal: 'QMetaMethod') -> None: ...
    def timerEvent(self, a0: 'QTimerEvent') -> None: ...
    def deleteLater(self) -> None: ...
    def raise_(self) -> None: ...
    def findChild(self, type: type, name: typing.Optional[str] = ...) -> QObject: ...
    @staticmethod
    def tr(sourceText: str, disambiguation: typing.Optional[str] = ..., n: int = ...) -> str: ...
    def objectName(self) -> str: ...
    def event(self, a0: 'QEvent') -> bool: ...
    def __eq__(self, other: object): ...


class QPaintDevice(PyQt6.sip.simplewrapper):

    def __init__(self) -> None: ...

    def devType(self) -> int: ...


def qVersion() -> str: ...


PYQT_VERSION = ... # type: int
