"""Reads the screen of the X server in $DISPLAY for the Xvfb tests, with PyQt6 (which
scripts/deps installs), so that no test hangs on which image tools a machine has.

    screen.py shot FILE        saves the whole screen as a PNG picture
    screen.py newred OLD [NEW] prints "X Y COUNT": the centre and the count of the red
                               pixels (a breakpoint marker) of NEW, or of the screen now,
                               that are not red in OLD; exits with 1 when there are none
    screen.py changed OLD NEW X0 X1
                               prints "TOP BOTTOM": the first and the last row where the
                               columns X0 to X1 differ; exits with 1 when none does
    screen.py box OLD NEW      prints "LEFT TOP RIGHT BOTTOM": the smallest rectangle that
                               holds every pixel that differs; exits with 1 when none does
    screen.py settle FILE      waits until the screen looks the same twice 300 ms apart and
                               saves it as FILE; exits with 1 when it is still changing
                               after 30 s
    screen.py wait OLD [SECONDS]
                               waits until the screen differs from OLD; exits with 1 when
                               it still looks the same after SECONDS (30)
"""
import sys

from PyQt6.QtCore import QElapsedTimer, QThread
from PyQt6.QtGui import QGuiApplication, QImage


def screen():
    return QGuiApplication.primaryScreen().grabWindow(0).toImage().convertToFormat(QImage.Format.Format_RGB32)


def picture(path):
    image = QImage(path)
    if image.isNull():
        sys.exit(f"screen.py: cannot read {path}")
    return image.convertToFormat(QImage.Format.Format_RGB32)


def red(pixel):
    # Format_RGB32 rows hold 0xffRRGGBB words, little-endian: B, G, R, 255.
    b, g, r = pixel[0], pixel[1], pixel[2]
    return r > 150 and g < 90 and b < 90


def new_red(old, new):
    """The red pixels of `new` that are not red in `old`, as (x, y) pairs. Rows that are
    the same in both are passed over whole."""
    if old.size() != new.size():
        sys.exit("screen.py: the pictures differ in size")
    width, stride = new.width(), new.bytesPerLine()
    old_bits = old.constBits().asstring(old.sizeInBytes())
    new_bits = new.constBits().asstring(new.sizeInBytes())
    found = []
    for y in range(new.height()):
        start = y * stride
        old_row, new_row = old_bits[start:start + 4 * width], new_bits[start:start + 4 * width]
        if old_row == new_row:
            continue
        for x in range(width):
            pixel = new_row[4 * x:4 * x + 4]
            if red(pixel) and not red(old_row[4 * x:4 * x + 4]):
                found.append((x, y))
    return found


def changed_rows(old, new, x0, x1):
    """The rows where columns x0..x1 of the two pictures differ."""
    if old.size() != new.size():
        sys.exit("screen.py: the pictures differ in size")
    stride = new.bytesPerLine()
    old_bits = old.constBits().asstring(old.sizeInBytes())
    new_bits = new.constBits().asstring(new.sizeInBytes())
    x0, x1 = max(0, x0), min(new.width() - 1, x1)
    return [y for y in range(new.height())
            if old_bits[y * stride + 4 * x0:y * stride + 4 * x1 + 4] != new_bits[y * stride + 4 * x0:y * stride + 4 * x1 + 4]]


def changed_box(old, new):
    """(left, top, right, bottom) of the pixels that differ, or None."""
    if old.size() != new.size():
        sys.exit("screen.py: the pictures differ in size")
    width, stride = new.width(), new.bytesPerLine()
    old_bits = old.constBits().asstring(old.sizeInBytes())
    new_bits = new.constBits().asstring(new.sizeInBytes())
    rows = [y for y in range(new.height())
            if old_bits[y * stride:y * stride + 4 * width] != new_bits[y * stride:y * stride + 4 * width]]
    if not rows:
        return None
    columns = [x for x in range(width)
               if any(old_bits[y * stride + 4 * x:y * stride + 4 * x + 4] != new_bits[y * stride + 4 * x:y * stride + 4 * x + 4]
                      for y in rows)]
    return columns[0], rows[0], columns[-1], rows[-1]


def wait_for_change(old, seconds):
    """True once the screen differs from `old`, asked every 50 ms; False after `seconds`."""
    timer = QElapsedTimer()
    timer.start()
    while True:
        now = screen()
        if now.size() != old.size() or now != old:
            return True
        if timer.elapsed() > seconds * 1000:
            return False
        QThread.msleep(50)


def settle(path):
    """Saves the screen once it looks the same twice 300 ms apart; False after 30 s."""
    timer = QElapsedTimer()
    timer.start()
    last = screen()
    while timer.elapsed() < 30000:
        QThread.msleep(300)
        now = screen()
        if now == last:
            if not now.save(path):
                sys.exit(f"screen.py: cannot write {path}")
            return True
        last = now
    return False


def main(argv):
    app = QGuiApplication(argv[:1])
    if len(argv) == 3 and argv[1] == "shot":
        if not screen().save(argv[2]):
            sys.exit(f"screen.py: cannot write {argv[2]}")
        return 0
    if len(argv) in (3, 4) and argv[1] == "newred":
        new = picture(argv[3]) if len(argv) == 4 else screen()
        found = new_red(picture(argv[2]), new)
        if not found:
            return 1
        xs = sorted(x for x, _ in found)
        ys = sorted(y for _, y in found)
        print(xs[len(xs) // 2], ys[len(ys) // 2], len(found))
        return 0
    if len(argv) == 4 and argv[1] == "box":
        box = changed_box(picture(argv[2]), picture(argv[3]))
        if box is None:
            return 1
        print(*box)
        return 0
    if len(argv) == 3 and argv[1] == "settle":
        return 0 if settle(argv[2]) else 1
    if len(argv) in (3, 4) and argv[1] == "wait":
        return 0 if wait_for_change(picture(argv[2]), float(argv[3]) if len(argv) == 4 else 30) else 1
    if len(argv) == 6 and argv[1] == "changed":
        rows = changed_rows(picture(argv[2]), picture(argv[3]), int(argv[4]), int(argv[5]))
        if not rows:
            return 1
        print(rows[0], rows[-1])
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
