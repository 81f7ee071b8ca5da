#!/usr/bin/env python3
"""Draws the pictures of the waveform rows (waveform.qrc) as PNG files.

MSO_JX_SIG.png  48 x 48: a sine trace over a faint grid (background of scope rows).
VAV_BN_ADV.png  32 x 32: a gear (settings icon of bus and decode rows).
CsrTag.png      11 x 306: the ruler's cursor flags, one 18-pixel flag per
                palette colour at y = 18 k on black, and at y = 288 the
                mask (black flag on white) the ruler ANDs between two XORs.
LaChSetBG_l.png, LaChSetBG_s.png  64 x 64 and 64 x 48: the channel settings
                panel's background (with and without the scope part),
                stretched over the panel less its one-pixel border.
Run in this folder: python3 gen_waveform_icons.py
"""
import math

from pngdraw import blank, write_png


def scope_signal():
    w = h = 48
    px = blank(w, h)
    for y in range(h):
        for x in range(w):
            if x % 12 == 0 or y % 12 == 0:
                px[y * w + x] = (120, 120, 120, 90)
    # The trace, sampled finely so it stays connected.
    for i in range(w * 8):
        x = i / 8.0
        y = h / 2 - math.sin(x / w * 2 * math.pi * 1.5) * (h * 0.35)
        for dy in (-1, 0, 1):
            xi, yi = int(x), int(round(y)) + dy
            if 0 <= xi < w and 0 <= yi < h:
                px[yi * w + xi] = (0, 90, 200, 255)
    return w, h, px


def gear():
    w = h = 32
    c = (w - 1) / 2.0
    px = blank(w, h)
    for y in range(h):
        for x in range(w):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            # Eight teeth around a ring with a hole.
            outer = 13.5 if math.cos(8 * a) > 0.2 else 10.5
            if 4.5 <= r <= outer:
                px[y * w + x] = (70, 70, 80, 255)
    return w, h, px


# The label palette of the program, in palette order.
PALETTE = [
    (255, 255, 255), (155, 155, 155), (237, 28, 36), (255, 127, 39), (255, 242, 0), (24, 234, 2),
    (0, 162, 232), (255, 60, 151), (163, 73, 164), (255, 174, 201), (255, 201, 14), (239, 228, 176),
    (181, 230, 29), (153, 217, 234), (112, 146, 190), (200, 191, 231),
]


def in_flag(x, y):
    """A flag 11 wide and 18 high: a box over a point at the bottom centre."""
    if y < 12:
        return 0 <= x < 11
    return abs(x - 5) <= 17 - y


def cursor_tags():
    w, h = 11, 18 * 17
    px = blank(w, h)
    for k in range(17):
        for y in range(18):
            for x in range(w):
                inside = in_flag(x, y)
                if k < 16:
                    c = PALETTE[k] + (255,) if inside else (0, 0, 0, 255)
                else:
                    c = (0, 0, 0, 255) if inside else (255, 255, 255, 255)
                px[(18 * k + y) * w + x] = c
    return w, h, px


def panel(w, h):
    px = blank(w, h)
    for y in range(h):
        shade = 246 - (y * 18) // h
        for x in range(w):
            edge = x == 0 or y == 0 or x == w - 1 or y == h - 1
            px[y * w + x] = (150, 150, 160, 255) if edge else (shade, shade, shade + 4, 255)
    return w, h, px


if __name__ == "__main__":
    write_png("MSO_JX_SIG.png", *scope_signal())
    write_png("VAV_BN_ADV.png", *gear())
    write_png("CsrTag.png", *cursor_tags())
    write_png("LaChSetBG_l.png", *panel(64, 64))
    write_png("LaChSetBG_s.png", *panel(64, 48))
