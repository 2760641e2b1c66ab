"""A small text editor: a main window with menus, a tool bar and a status bar."""

from PyQt6.QtCore import QSaveFile, QIODevice
from PyQt6.QtGui import QAction, QKeySequence
from PyQt6.QtWidgets import QFileDialog, QMainWindow, QMessageBox, QPlainTextEdit


class Notepad(QMainWindow):
    def __init__(self, parent=None):
        super().__init__(parent)
        self.fileName = ""
        self.editor = QPlainTextEdit()
        self.setCentralWidget(self.editor)
        self.createMenus()
        self.editor.document().modificationChanged.connect(self.setWindowModified)
        self.editor.cursorPositionChanged.connect(self.showPosition)
        self.setTitle()
        self.resize(640, 480)
        self.statusBar().showMessage("Ready", 2000)

    def action(self, text, slot, shortcut=None):
        action = QAction(text, self)
        if shortcut is not None:
            action.setShortcut(shortcut)
        action.triggered.connect(slot)
        return action

    def createMenus(self):
        fileMenu = self.menuBar().addMenu("&File")
        newAction = self.action("&New", self.newFile, QKeySequence.StandardKey.New)
        openAction = self.action("&Open...", self.openFile, QKeySequence.StandardKey.Open)
        saveAction = self.action("&Save", self.saveFile, QKeySequence.StandardKey.Save)
        fileMenu.addAction(newAction)
        fileMenu.addAction(openAction)
        fileMenu.addAction(saveAction)
        fileMenu.addSeparator()
        fileMenu.addAction(self.action("E&xit", self.close, QKeySequence.StandardKey.Quit))

        editMenu = self.menuBar().addMenu("&Edit")
        editMenu.addAction(self.action("&Undo", self.editor.undo, QKeySequence.StandardKey.Undo))
        editMenu.addAction(self.action("&Redo", self.editor.redo, QKeySequence.StandardKey.Redo))
        editMenu.addSeparator()
        editMenu.addAction(self.action("Cu&t", self.editor.cut, QKeySequence.StandardKey.Cut))
        editMenu.addAction(self.action("&Copy", self.editor.copy, QKeySequence.StandardKey.Copy))
        editMenu.addAction(self.action("&Paste", self.editor.paste, QKeySequence.StandardKey.Paste))

        helpMenu = self.menuBar().addMenu("&Help")
        helpMenu.addAction(self.action("&About", self.about))

        toolBar = self.addToolBar("File")
        toolBar.addAction(newAction)
        toolBar.addAction(openAction)
        toolBar.addAction(saveAction)

    def setTitle(self):
        self.setWindowTitle("%s[*] - Notepad" % (self.fileName or "Untitled"))

    def showPosition(self):
        cursor = self.editor.textCursor()
        self.statusBar().showMessage("Line %d, column %d" % (cursor.blockNumber() + 1, cursor.columnNumber() + 1))

    def maySwitch(self):
        if not self.editor.document().isModified():
            return True
        answer = QMessageBox.question(self, "Notepad", "The text was changed. Save it?",
                                      QMessageBox.StandardButton.Save | QMessageBox.StandardButton.Discard
                                      | QMessageBox.StandardButton.Cancel)
        if answer == QMessageBox.StandardButton.Save:
            return self.saveFile()
        return answer == QMessageBox.StandardButton.Discard

    def newFile(self):
        if self.maySwitch():
            self.editor.clear()
            self.fileName = ""
            self.setTitle()

    def openFile(self):
        if not self.maySwitch():
            return
        name, _ = QFileDialog.getOpenFileName(self, "Open")
        if not name:
            return
        try:
            with open(name, encoding="utf-8", errors="replace") as stream:
                self.editor.setPlainText(stream.read())
        except OSError as error:
            QMessageBox.warning(self, "Notepad", "Cannot read %s:\n%s" % (name, error))
            return
        self.fileName = name
        self.setTitle()

    def saveFile(self):
        name = self.fileName
        if not name:
            name, _ = QFileDialog.getSaveFileName(self, "Save")
            if not name:
                return False
        # Written whole or not at all.
        file = QSaveFile(name)
        data = self.editor.toPlainText().encode("utf-8")
        if not file.open(QIODevice.OpenModeFlag.WriteOnly) or file.write(data) != len(data) or not file.commit():
            QMessageBox.warning(self, "Notepad", "Cannot write %s." % name)
            return False
        self.fileName = name
        self.editor.document().setModified(False)
        self.setTitle()
        self.statusBar().showMessage("Saved", 2000)
        return True

    def about(self):
        QMessageBox.about(self, "About Notepad", "A main window with menus, a tool bar and a status bar.")

    def closeEvent(self, event):
        if self.maySwitch():
            event.accept()
        else:
            event.ignore()
