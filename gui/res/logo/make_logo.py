#!/usr/bin/env python3
"""Draws the Tallix logo, a 32x32 256-colour bitmap on the light-grey key colour.

The picture: a page of source text whose lines are tallied in the colours of the three line
classes (code, comment, blank), with a round counter badge at its lower right. Every pixel is
one of a few solid colours, with no blending into the grey, so that keyed drawing leaves
no grey fringe. Run it from anywhere; it rewrites logo.bmp beside itself.
"""
import os
import struct

SIZE = 32
KEY = (192, 192, 192)
PALETTE = [
    KEY,
    (0, 0, 96),  # outline
    (255, 255, 255),  # page
    (208, 216, 232),  # folded corner
    (20, 60, 200),  # code lines
    (0, 150, 60),  # comment lines
    (230, 150, 0),  # badge
    (120, 60, 0),  # badge rim and digits
]
KEY_I, OUTLINE, PAGE, FOLD, CODE, COMMENT, BADGE, RIM = range(len(PALETTE))


def draw():
    px = [[KEY_I] * SIZE for _ in range(SIZE)]

    def put(x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            px[y][x] = c

    # The page, with its top right corner folded over.
    left, top, right, bottom, fold = 4, 1, 24, 29, 6
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - left + (top + fold - y) > right - left and y < top + fold:
                continue  # cut away by the fold
            edge = x in (left, right) or y in (top, bottom)
            put(x, y, OUTLINE if edge else PAGE)
    for i in range(fold + 1):
        put(right - fold + i, top + i, OUTLINE)  # the diagonal of the fold
        put(right - fold, top + i, OUTLINE)
        put(right - fold + i, top + fold, OUTLINE)
        for x in range(right - fold + 1, right - fold + i):
            put(x, top + i, FOLD)

    # Lines of text: code and comment bars, one blank line between groups.
    bars = [(7, 15, CODE), (9, 17, CODE), (9, 14, COMMENT), None, (7, 19, CODE),
            (9, 21, CODE), (9, 13, COMMENT)]
    y = 6
    for bar in bars:
        if bar:
            x0, x1, c = bar
            for x in range(x0, x1 + 1):
                put(x, y, c)
                put(x, y + 1, c)
        y += 2 if bar is None else 3

    # The counter badge: a filled disc with a rim and a white tally of four strokes and a bar.
    cx, cy, r = 23.5, 23.5, 7.6
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r:
                put(x, y, RIM if d > r - 1.3 else BADGE)
    for sx in (20, 22, 24, 26):
        for y in range(20, 28):
            put(sx, y, PAGE)
    for i in range(10):
        put(18 + i, 27 - i, RIM)
        put(19 + i, 27 - i, RIM)
    return px


def write_bmp(path, px):
    row_size = (SIZE + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        row = bytes(px[y]) + bytes(row_size - SIZE)
        pixels += row
    palette = bytearray()
    for i in range(256):
        r, g, b = PALETTE[i] if i < len(PALETTE) else (0, 0, 0)
        palette += bytes((b, g, r, 0))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(pixels), 2835, 2835, 256,
                       0)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


if __name__ == "__main__":
    write_bmp(os.path.join(os.path.dirname(os.path.abspath(__file__)), "logo.bmp"), draw())
