#!/usr/bin/env python3
"""Draws the pictures of the LA capture dialogs (capture.qrc) as PNG files.

LAStoreMode.png    32 x 32: a memory chip with a trace on it
PCRam.png          32 x 32: a RAM module
LoadLastEnv.png    32 x 32: a clock face (stop condition)
(The OK and cancel button icons come from gen_main_icons.py.)
Run in this folder: python3 gen_capture_icons.py
"""
import math

from pngdraw import blank, rect, write_png


def chip():
    w = h = 32
    px = blank(w, h)
    rect(px, w, 6, 6, 26, 26, (40, 60, 90, 255))
    for k in range(8, 26, 4):
        rect(px, w, k, 2, k + 2, 6, (160, 160, 160, 255))
        rect(px, w, k, 26, k + 2, 30, (160, 160, 160, 255))
    # A square wave across the chip.
    for x in range(8, 24):
        y = 12 if (x // 4) % 2 else 19
        rect(px, w, x, y, x + 1, y + 2, (120, 220, 120, 255))
        if x % 4 == 0:
            rect(px, w, x, 12, x + 1, 21, (120, 220, 120, 255))
    return w, h, px


def ram():
    w = h = 32
    px = blank(w, h)
    rect(px, w, 2, 10, 30, 22, (20, 110, 60, 255))
    for k in range(4, 28, 6):
        rect(px, w, k, 12, k + 4, 18, (30, 30, 30, 255))
    for k in range(3, 29, 2):
        rect(px, w, k, 22, k + 1, 25, (220, 180, 60, 255))
    return w, h, px


def clock():
    w = h = 32
    c = 15.5
    px = blank(w, h)
    for y in range(h):
        for x in range(w):
            r = math.hypot(x - c, y - c)
            if r <= 14:
                px[y * w + x] = (60, 60, 70, 255) if r > 12 else (245, 245, 245, 255)
    rect(px, w, 15, 7, 17, 17, (30, 30, 30, 255))
    rect(px, w, 15, 15, 23, 17, (30, 30, 30, 255))
    return w, h, px


if __name__ == "__main__":
    write_png("LAStoreMode.png", *chip())
    write_png("PCRam.png", *ram())
    write_png("LoadLastEnv.png", *clock())
