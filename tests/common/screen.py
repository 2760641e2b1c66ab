"""Reads the screen of the X server in $DISPLAY for the Xvfb tests, with PyQt6 (which
scripts/deps installs), so that no test hangs on which image tools a machine has.

    screen.py shot FILE        saves the whole screen as a PNG picture
    screen.py newred OLD [NEW] prints "X Y COUNT": the centre and the count of the red
                               pixels (a breakpoint marker) of NEW, or of the screen now,
                               that are not red in OLD; exits with 1 when there are none
    screen.py changed OLD NEW X0 X1
                               prints "TOP BOTTOM": the first and the last row where the
                               columns X0 to X1 differ; exits with 1 when none does
"""
import sys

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
    if len(argv) == 6 and argv[1] == "changed":
        rows = changed_rows(picture(argv[2]), picture(argv[3]), int(argv[4]), int(argv[5]))
        if not rows:
            return 1
        print(rows[0], rows[-1])
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
