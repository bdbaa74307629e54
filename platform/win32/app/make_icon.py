#!/usr/bin/env python3
"""Draws the program's icon (a weighing scale over a keyboard key) and writes it as vantrel.ico."""
import struct
import sys


def draw(size):
    """RGBA rows, top row first, of the drawing at `size` pixels."""
    s = size / 32.0
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(int(y0 * s), max(int(y1 * s), int(y0 * s) + 1)):
            for x in range(int(x0 * s), max(int(x1 * s), int(x0 * s) + 1)):
                if 0 <= x < size and 0 <= y < size:
                    px[y][x] = colour

    key, edge, pan, dark = (236, 240, 245, 255), (60, 70, 90, 255), (40, 130, 200, 255), (20, 30, 45, 255)
    rect(2, 18, 30, 31, edge)      # key cap outline
    rect(3, 19, 29, 30, key)       # key cap
    rect(6, 23, 26, 26, dark)      # display of the scale
    rect(8, 24, 10, 25, (120, 220, 120, 255))
    rect(12, 24, 14, 25, (120, 220, 120, 255))
    rect(15, 10, 17, 18, edge)     # column
    rect(4, 6, 28, 9, pan)         # the pan
    rect(9, 3, 23, 6, pan)
    return px


def bitmap_entry(size):
    rows = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)  # the alpha channel decides; the AND mask stays clear
    return header + colour + mask


def main(path):
    sizes = [16, 32, 48]
    images = [bitmap_entry(n) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "vantrel.ico")
