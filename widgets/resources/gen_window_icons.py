#!/usr/bin/env python3
"""Draws the icons of the LA and PA windows as PNG files beside this script:

  VAV_TOOLBAR_MAX.png  16x16  "show tool bar": a bar over a downward arrow
  VAV_LARpt.png        16x16  LA window: a square wave on a blue tile
  VAV_PARpt.png        16x16  PA window: report rows on a teal tile

Draws with pngdraw.py. Usage: gen_window_icons.py [folder]
"""
import os

from pngdraw import CLEAR, WHITE, canvas, fill, output_folder, png, tile

DARK = (40, 60, 80, 255)


def toolbar_max(path):
    pix = canvas(16, 16, CLEAR)
    fill(pix, 1, 2, 15, 5, DARK)
    for i in range(5):  # arrow head
        fill(pix, 3 + i, 8 + i, 13 - i, 9 + i, DARK)
    fill(pix, 7, 6, 9, 9, DARK)
    png(path, 16, 16, pix)


def la_report(path):
    pix = tile((60, 110, 190, 255))
    y_low, y_high = 11, 4
    x = 2
    for bit in (0, 1, 0, 1, 1, 0):
        y = y_high if bit else y_low
        fill(pix, x, y, x + 2, y + 1, WHITE)
        x += 2
    for xe in (4, 6, 8, 12):
        fill(pix, xe, y_high, xe + 1, y_low + 1, WHITE)
    png(path, 16, 16, pix)


def pa_report(path):
    pix = tile((40, 140, 140, 255))
    for y in (4, 7, 10):
        fill(pix, 3, y, 13, y + 1, WHITE)
    png(path, 16, 16, pix)


def main():
    out = output_folder()
    toolbar_max(os.path.join(out, "VAV_TOOLBAR_MAX.png"))
    la_report(os.path.join(out, "VAV_LARpt.png"))
    pa_report(os.path.join(out, "VAV_PARpt.png"))


if __name__ == "__main__":
    main()
