#!/usr/bin/env python3
"""Draws the small PNG pictures of both skins: the on/off switch pictures, the window icon,
the logo of the top bar, the caption buttons and the arrows of the tab strip.

Standard library only. The output is deterministic (no time stamps, fixed compression), so a
second run rewrites the same bytes and the committed pictures show no spurious changes.

The switch pictures must keep "enable" and "disable" in their names: the program flips a
switch by swapping those two words in its image path.

Usage: make-switch-images.py [repository root]   (default: the folder above this script)
"""

import math
import os
import struct
import sys
import zlib

SKIN_FOLDERS = ("skin/ConifgRes", "skin/ConifgENRes")

# Colours shared with skin.xml (top bar and tab strip backgrounds), as (r, g, b, a).
TOP_BAR = (0x1F, 0x3A, 0x5F, 255)
TAB_STRIP = (0xE4, 0xE9, 0xF0, 255)
WHITE = (255, 255, 255, 255)
SWITCH_ON = (0x2E, 0xA0, 0x5A, 255)
SWITCH_OFF = (0xB4, 0xBB, 0xC4, 255)
ARROW = (0x3C, 0x4A, 0x5C, 255)
ICON_BLUE = (0x1E, 0x6F, 0xC8, 255)
ICON_DARK = (0x15, 0x3E, 0x75, 255)

SUPERSAMPLE = 4  # samples per pixel edge, for smooth edges


# --- PNG writing --------------------------------------------------------------------------------


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type None
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


# --- Shapes: each is a test "is the point (x, y) inside", in pixel units -------------------------


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def ring(cx, cy, radius, width, start_deg, end_deg):
    """An arc band of the given width around (cx, cy); angles count clockwise from east
    with y pointing down, so -90 is straight up."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - radius) > width / 2:
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx))
        return start_deg <= angle <= end_deg
    return inside


def segment(xa, ya, xb, yb, width):
    """A straight stroke with round ends."""
    dx, dy = xb - xa, yb - ya
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / length2))
        px, py = xa + t * dx, ya + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def outline(x0, y0, x1, y1, width):
    outer = rect(x0, y0, x1, y1)
    inner = rect(x0 + width, y0 + width, x1 - width, y1 - width)
    return lambda x, y: outer(x, y) and not inner(x, y)


# --- Rendering ------------------------------------------------------------------------------------


def blend(dst, src, coverage):
    """Source-over compositing of src with the given coverage (0..1) onto dst."""
    sa = src[3] / 255.0 * coverage
    da = dst[3] / 255.0
    out_a = sa + da * (1 - sa)
    if out_a <= 0:
        return (0, 0, 0, 0)
    channels = [(src[i] * sa + dst[i] * da * (1 - sa)) / out_a for i in range(3)]
    return tuple(int(round(c)) for c in channels) + (int(round(out_a * 255)),)


def render(width, height, background, layers):
    """layers: (colour, shape) pairs painted in order over the background colour."""
    n = SUPERSAMPLE
    offsets = [(i + 0.5) / n for i in range(n)]
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            pixel = background
            for colour, shape in layers:
                hits = sum(1 for oy in offsets for ox in offsets if shape(px + ox, py + oy))
                if hits:
                    pixel = blend(pixel, colour, hits / (n * n))
            row.append(pixel)
        rows.append(row)
    return encode_png(width, height, rows)


# --- The pictures -------------------------------------------------------------------------------


def switch_picture(on):
    w, h = 44, 22
    track = rounded_rect(1, 1, w - 1, h - 1, (h - 2) / 2)
    knob_x = w - h / 2 if on else h / 2
    return render(w, h, (0, 0, 0, 0), [
        (SWITCH_ON if on else SWITCH_OFF, track),
        (WHITE, circle(knob_x, h / 2, h / 2 - 3)),
    ])


def emblem(size):
    """The tool's emblem: a terminal with an antenna and three signal bars, on a blue tile."""
    s = size / 64.0
    return render(size, size, (0, 0, 0, 0), [
        (ICON_BLUE, rounded_rect(2 * s, 2 * s, 62 * s, 62 * s, 12 * s)),
        (WHITE, rounded_rect(12 * s, 30 * s, 52 * s, 52 * s, 4 * s)),
        (ICON_DARK, rect(18 * s, 40 * s, 22 * s, 46 * s)),
        (ICON_DARK, rect(26 * s, 37 * s, 30 * s, 46 * s)),
        (ICON_DARK, rect(34 * s, 34 * s, 38 * s, 46 * s)),
        (WHITE, segment(44 * s, 30 * s, 44 * s, 16 * s, 3.5 * s)),
        (WHITE, circle(44 * s, 14 * s, 3.5 * s)),
        (WHITE, ring(44 * s, 14 * s, 9 * s, 3 * s, -150, -30)),
    ])


def caption_button(glyph):
    w, h = 46, 40
    cx, cy = w / 2, h / 2
    layers = {
        "min": [(WHITE, rect(cx - 6, cy - 0.75, cx + 6, cy + 0.75))],
        "max": [(WHITE, outline(cx - 6, cy - 6, cx + 6, cy + 6, 1.5))],
        "restore": [
            (WHITE, outline(cx - 3, cy - 7, cx + 7, cy + 3, 1.5)),
            (TOP_BAR, rect(cx - 7, cy - 3, cx + 3, cy + 7)),
            (WHITE, outline(cx - 7, cy - 3, cx + 3, cy + 7, 1.5)),
        ],
        "close": [
            (WHITE, segment(cx - 6, cy - 6, cx + 6, cy + 6, 1.6)),
            (WHITE, segment(cx - 6, cy + 6, cx + 6, cy - 6, 1.6)),
        ],
    }[glyph]
    return render(w, h, TOP_BAR, layers)


def tab_arrow(left):
    w, h = 24, 32
    cx, cy = w / 2, h / 2
    tip, back = (cx - 4, cx + 3) if left else (cx + 4, cx - 3)
    return render(w, h, TAB_STRIP, [
        (ARROW, segment(back, cy - 7, tip, cy, 2.2)),
        (ARROW, segment(tip, cy, back, cy + 7, 2.2)),
    ])


PICTURES = {
    "switch_enable.png": lambda: switch_picture(True),
    "switch_disable.png": lambda: switch_picture(False),
    "icon108.png": lambda: emblem(64),
    "logo.png": lambda: emblem(28),
    "minbtn.png": lambda: caption_button("min"),
    "maxbtn.png": lambda: caption_button("max"),
    "restorebtn.png": lambda: caption_button("restore"),
    "closebtn.png": lambda: caption_button("close"),
    "tab_left.png": lambda: tab_arrow(True),
    "tab_right.png": lambda: tab_arrow(False),
}


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    images = {name: draw() for name, draw in PICTURES.items()}
    for folder in SKIN_FOLDERS:
        target = os.path.join(root, folder)
        os.makedirs(target, exist_ok=True)
        for name, data in images.items():
            with open(os.path.join(target, name), "wb") as out:
                out.write(data)
    print("wrote %d pictures into each of %s" % (len(images), ", ".join(SKIN_FOLDERS)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
