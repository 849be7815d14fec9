#!/usr/bin/env python3
"""Writes gui/res/cursors/hand.png, the 32x32 pointing-hand cursor shown over the command buttons.

The picture below is the source: 'X' is the black outline, '.' the white fill, blanks are
transparent. The hot spot is the fingertip at (10, 1), written into the file as its "HotSpot" text.
    python3 gui/res/tools/make_cursor.py
"""
import os
import struct
import zlib

HAND = [
    "",
    "          XX",
    "         X..X",
    "         X..X",
    "         X..X",
    "         X..X",
    "         X..XXX",
    "         X..X..XXX",
    "         X..X..X..XXX",
    "         X..X..X..X..X",
    "         X..X..X..X..X",
    "    XXX  X...........X",
    "   X...X X...........X",
    "   X....XX...........X",
    "    X................X",
    "     X...............X",
    "      X..............X",
    "      X.............X",
    "       X............X",
    "       X...........X",
    "        X..........X",
    "        X..........X",
    "        XXXXXXXXXXXX",
]

SIZE = 32
HOT_SPOT = (10, 1)
COLOURS = {"X": (0, 0, 0, 255), ".": (255, 255, 255, 255), " ": (0, 0, 0, 0)}


def png(width, height, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"tEXt", b"HotSpot\x00%d,%d" % HOT_SPOT) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    rows = []
    for y in range(SIZE):
        text = HAND[y] if y < len(HAND) else ""
        row = []
        for x in range(SIZE):
            row.extend(COLOURS[text[x] if x < len(text) else " "])
        rows.append(row)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "cursors",
                        "hand.png")
    with open(os.path.normpath(path), "wb") as out:
        out.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
