#!/usr/bin/env python3
"""Writes Tallix's icons as SVG: gui/res/icons/<role>.svg (gui/CMakeLists.txt gives each its resource number) and gui/res/filetypes/<family>.svg.

The SVG files are the artwork's source of truth once written; this script keeps the shared
palette, the animation frames and the file-type badges consistent. Run it from anywhere:
    python3 gui/res/tools/make_icons.py
"""
import math
import os

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)

INK = "#22324a"
BLUE = "#2f6fd6"
BLUE_LIGHT = "#cfe0fb"
GREEN = "#2e9d57"
AMBER = "#eea21b"
RED = "#d64541"
RED_DARK = "#9e2b28"
GREY = "#8792a3"
GREY_LIGHT = "#e3e8ef"
PAPER = "#ffffff"


def svg(size, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">\n{body}</svg>\n')


def write(relative, text):
    path = os.path.normpath(os.path.join(RES, relative))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def line(x1, y1, x2, y2, color, width, cap="round"):
    return (f'  <line x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}" stroke="{color}" '
            f'stroke-width="{width:g}" stroke-linecap="{cap}"/>\n')


# The application: a page of code whose lines are counted, code green, comment amber, blank
# grey, with a blue tally badge.
PAGE_32 = (f'  <path d="M6.75 2.75 H19.5 L25.25 8.5 V29.25 H6.75 Z" fill="{PAPER}" '
           f'stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>\n'
           f'  <path d="M19.5 2.75 V8.5 H25.25" fill="{BLUE_LIGHT}" stroke="{INK}" '
           f'stroke-width="1.5" stroke-linejoin="round"/>\n')
LINES_32 = [(12.5, 10, 19.5, GREEN), (16.5, 10, 15, AMBER), (20.5, 10, 21, GREEN),
            (24.5, 10, 13, GREY)]


def app_large():
    body = PAGE_32
    for y, x1, x2, color in LINES_32:
        body += line(x1, y, x2, y, color, 2)
    body += f'  <circle cx="23.5" cy="23.5" r="7" fill="{BLUE}" stroke="{INK}" stroke-width="1.25"/>\n'
    for x in (20.5, 22.5, 24.5):
        body += line(x, 20.5, x, 26.5, PAPER, 1.25)
    body += line(19.5, 25.5, 27, 21.25, PAPER, 1.25)
    return svg(32, body)


PAGE_16 = (f'  <path d="M2.5 1.5 H10 L13.5 5 V14.5 H2.5 Z" fill="{PAPER}" stroke="{INK}" '
           f'stroke-linejoin="round"/>\n'
           f'  <path d="M10 1.5 V5 H13.5" fill="{BLUE_LIGHT}" stroke="{INK}" '
           f'stroke-linejoin="round"/>\n')
# Two-pixel lines on whole pixels stay sharp at 16x16.
LINES_16 = [(6, 5, 9, GREEN), (9, 5, 11, AMBER), (12, 5, 12, GREEN)]


def app_small(grown=None):
    """The small page; grown[i] is how much of line i is drawn (0 to 1), all of it by default."""
    body = PAGE_16
    for i, (y, x1, x2, color) in enumerate(LINES_16):
        share = 1 if grown is None else grown[i]
        if grown is not None and share < 1:
            body += line(x1, y, x2, y, GREY_LIGHT, 2, "butt")
        if share > 0:
            body += line(x1, y, x1 + round((x2 - x1) * share), y, color, 2, "butt")
    return svg(16, body)


def window_frames():
    # Ten frames: the three lines are written one by one in three steps each, then the full
    # page rests for a frame before the loop starts again.
    frames = []
    for k in range(10):
        grown = [min(max(k - 3 * i + 1, 0), 3) / 3 for i in range(3)]
        frames.append(app_small(grown))
    return frames


def busy_frames():
    # Seven dots round a circle; the bright one moves on one place a frame, trailing a fading
    # tail, so the seven frames loop without a jump.
    frames = []
    shades = [1.0, 0.7, 0.45, 0.25, 0.25, 0.25, 0.25]
    for f in range(7):
        body = ""
        for i in range(7):
            angle = 2 * math.pi * i / 7 - math.pi / 2
            x = 16 + 10.5 * math.cos(angle)
            y = 16 + 10.5 * math.sin(angle)
            opacity = shades[(f - i) % 7]
            body += (f'  <circle cx="{x:.2f}" cy="{y:.2f}" r="3" fill="{BLUE}" '
                     f'fill-opacity="{opacity:g}"/>\n')
        for y, length, color in ((12.5, 7, GREEN), (16, 5, AMBER), (19.5, 8, GREEN)):
            body += line(12, y, 12 + length, y, color, 1.75)
        frames.append(svg(32, body))
    return frames


def save_icon():
    return svg(32, (
        f'  <rect x="4.75" y="4.75" width="22.5" height="22.5" rx="2.5" fill="{BLUE}" '
        f'stroke="{INK}" stroke-width="1.5"/>\n'
        f'  <rect x="10" y="4.75" width="12" height="8" fill="{GREY_LIGHT}" stroke="{INK}"/>\n'
        f'  <rect x="17.5" y="6.25" width="2.5" height="5" fill="{INK}"/>\n'
        f'  <rect x="8.5" y="16.5" width="15" height="10.75" fill="{PAPER}" stroke="{INK}"/>\n'
        + line(11, 20, 21, 20, GREY, 1.25) + line(11, 23.5, 18, 23.5, GREY, 1.25)))


def count_icon():
    # Tally marks: four strokes crossed by the fifth.
    body = ""
    for x in (8, 13, 18, 23):
        body += line(x, 6.5, x, 25.5, INK, 2.75)
    body += line(4.5, 23, 27.5, 9, GREEN, 3)
    return svg(32, body)


def stop_icon():
    points = []
    for i in range(8):
        angle = math.pi / 8 + i * math.pi / 4
        points.append(f"{16 + 13 * math.cos(angle):.2f},{16 + 13 * math.sin(angle):.2f}")
    return svg(32, (
        f'  <polygon points="{" ".join(points)}" fill="{RED}" stroke="{RED_DARK}" '
        f'stroke-width="1.5" stroke-linejoin="round"/>\n'
        f'  <rect x="11" y="11" width="10" height="10" rx="1.5" fill="{PAPER}"/>\n'))


def quit_icon():
    return svg(32, (
        f'  <path d="M18 9.5 V5 H6 V27 H18 V22.5" fill="none" stroke="{INK}" stroke-width="2.5" '
        f'stroke-linecap="round" stroke-linejoin="round"/>\n'
        + line(12, 16, 26.5, 16, RED, 3)
        + f'  <polyline points="21.5,10.5 27,16 21.5,21.5" fill="none" stroke="{RED}" '
        f'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>\n'))


def about_icon():
    return svg(32, (
        f'  <circle cx="16" cy="16" r="12.75" fill="{BLUE}" stroke="{INK}" stroke-width="1.5"/>\n'
        f'  <circle cx="16" cy="9.75" r="2.1" fill="{PAPER}"/>\n'
        f'  <rect x="14.25" y="13.5" width="3.5" height="10.5" rx="1.2" fill="{PAPER}"/>\n'))


def setting_icon():
    teeth, outer, inner = 8, 13.5, 10.25
    points = []
    for i in range(teeth):
        base = 2 * math.pi * i / teeth
        half_tooth = math.pi / teeth * 0.45
        half_root = math.pi / teeth * 0.62
        for angle, radius in ((base - half_root, inner), (base - half_tooth, outer),
                              (base + half_tooth, outer), (base + half_root, inner)):
            points.append(f"{16 + radius * math.cos(angle):.2f},"
                          f"{16 + radius * math.sin(angle):.2f}")
    return svg(32, (
        f'  <polygon points="{" ".join(points)}" fill="{GREY}" stroke="{INK}" '
        f'stroke-width="1.25" stroke-linejoin="round"/>\n'
        f'  <circle cx="16" cy="16" r="4.5" fill="{PAPER}" stroke="{INK}" stroke-width="1.25"/>\n'))


def summary_icon():
    # The lines by type: a bar for each type, split into its code, comment and blank lines as
    # the Summary draws them, on an axis.
    body = ""
    for y, parts in ((8, (11, 5, 4)), (15.5, (7, 4, 3)), (23, (4, 2.5, 2))):
        x = 7.5
        for length, color in zip(parts, (GREEN, AMBER, GREY_LIGHT)):
            body += (f'  <rect x="{x:g}" y="{y - 2.5:g}" width="{length:g}" height="5" '
                     f'fill="{color}"/>\n')
            x += length
        body += (f'  <rect x="7.5" y="{y - 2.5:g}" width="{x - 7.5:g}" height="5" fill="none" '
                 f'stroke="{INK}" stroke-width="1.25"/>\n')
    body += (f'  <path d="M5 3.5 V27.5 H28.5" fill="none" stroke="{INK}" stroke-width="2.5" '
             f'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(32, body)


# File types: a page with a coloured badge that names the family in a 3x5 pixel font, so the
# letters stay sharp at 16x16.
GLYPHS = {
    "C": ["111", "100", "100", "100", "111"],
    "+": ["000", "010", "111", "010", "000"],
    "H": ["101", "101", "111", "101", "101"],
    "J": ["001", "001", "001", "101", "111"],
    "S": ["111", "100", "111", "001", "111"],
    "P": ["111", "101", "111", "100", "100"],
    "A": ["010", "101", "111", "101", "101"],
    "V": ["101", "101", "101", "101", "010"],
    "B": ["110", "101", "110", "101", "110"],
    "Q": ["111", "101", "101", "111", "001"],
    "L": ["100", "100", "100", "100", "111"],
    "<": ["001", "010", "100", "010", "001"],
    ">": ["100", "010", "001", "010", "100"],
}

FILE_TYPES = {
    "c-source": ("C", "#2f6fd6"),
    "cpp-source": ("C++", "#1f4fa8"),
    "header": ("H", "#7b52c7"),
    "java": ("J", "#e0701b"),
    "jsp": ("JSP", "#b5561a"),
    "asp": ("ASP", "#15898e"),
    "vb": ("VB", "#2e9d57"),
    "sql": ("SQL", "#c98a10"),
    "html": ("<>", "#d64541"),
    "text": (None, None),
    "other": (None, None),
}

FILE_PAGE = (f'  <path d="M3.5 1.5 H10 L13.5 5 V14.5 H3.5 Z" fill="{PAPER}" stroke="#5a6678" '
             f'stroke-linejoin="round"/>\n'
             f'  <path d="M10 1.5 V5 H13.5" fill="{GREY_LIGHT}" stroke="#5a6678" '
             f'stroke-linejoin="round"/>\n')


def file_type_icon(family):
    label, color = FILE_TYPES[family]
    body = FILE_PAGE
    if family == "text":
        for y, x2 in ((6.5, 11), (8.5, 11), (10.5, 9), (12.5, 11)):
            body += line(5.5, y, x2, y, GREY, 1, "butt")
    if label:
        width = 4 * len(label) - 1 + 2
        left = max(1, 8 - (width + 1) // 2)
        body += f'  <rect x="{left}" y="8" width="{width}" height="7" rx="1" fill="{color}"/>\n'
        x = left + 1
        for char in label:
            for row, bits in enumerate(GLYPHS[char]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        body += (f'  <rect x="{x + col}" y="{9 + row}" width="1" height="1" '
                                 f'fill="{PAPER}"/>\n')
            x += 4
    return svg(16, body)


def main():
    write("icons/app.svg", app_large())
    write("icons/app-small.svg", app_small())
    for i, frame in enumerate(busy_frames()):
        write(f"icons/busy-{i}.svg", frame)
    for i, frame in enumerate(window_frames()):
        write(f"icons/window-{i}.svg", frame)
    write("icons/save.svg", save_icon())
    write("icons/count.svg", count_icon())
    write("icons/quit.svg", quit_icon())
    write("icons/about.svg", about_icon())
    write("icons/stop.svg", stop_icon())
    write("icons/setting.svg", setting_icon())
    write("icons/summary.svg", summary_icon())
    for family in FILE_TYPES:
        write(f"filetypes/{family}.svg", file_type_icon(family))


if __name__ == "__main__":
    main()
