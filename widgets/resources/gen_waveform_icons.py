#!/usr/bin/env python3
"""Draws the pictures of the waveform rows (waveform.qrc) as PNG files.

MSO_JX_SIG.png  48 x 48: a sine trace over a faint grid (background of scope rows).
VAV_BN_ADV.png  32 x 32: a gear (settings icon of bus and decode rows).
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


if __name__ == "__main__":
    write_png("MSO_JX_SIG.png", *scope_signal())
    write_png("VAV_BN_ADV.png", *gear())
