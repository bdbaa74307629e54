"""A Qt 5 window with one line edit, the way a Qt application reads typed keys: each time Enter
is pressed in it, its text goes to standard output as one line and it is cleared; every key press
it sees goes to standard error ("key NAME"). Qt picks the input method from QT_IM_MODULE.

    python3 tests/im/qt5_entry.py [TITLE]
"""
import sys

from PyQt5.QtCore import QEvent, QObject, Qt
from PyQt5.QtGui import QKeySequence
from PyQt5.QtWidgets import QApplication, QLineEdit

TITLE = sys.argv[1] if len(sys.argv) > 1 else "Qt 5 entry"


class KeyLog(QObject):
    """Logs each key press before the line edit (and its input method) takes it."""

    def eventFilter(self, _watched, event):
        if event.type() == QEvent.KeyPress:
            name = event.text() if event.text().isprintable() and event.text() else \
                QKeySequence(event.key()).toString()
            print(f"key {name}", file=sys.stderr, flush=True)
        return False


def main():
    app = QApplication(sys.argv[:1])
    edit = QLineEdit()
    edit.setWindowTitle(TITLE)
    log = KeyLog()
    edit.installEventFilter(log)

    def activated():
        print(edit.text(), flush=True)
        edit.clear()

    edit.returnPressed.connect(activated)
    edit.show()
    edit.activateWindow()
    edit.setFocus(Qt.OtherFocusReason)
    return app.exec_()


if __name__ == "__main__":
    sys.exit(main())
