#!/usr/bin/env python3
"""Draws the pictures of the start page, the new-page buttons and the crash
report as PNG files beside this script:

  PA_128Icon.png    64x64  add a protocol analyzer: report rows on a teal tile
  LA_128Icon.png    64x64  add a logic analyzer: two square waves on a blue tile
  NewPA.png         20x20  new PA window: a small teal tile with a plus
  NewLA.png         20x20  new LA window: a small blue tile with a plus
  RptIcon_Find.png  16x16  report by e-mail: an envelope
  VAV_Refresh.png   16x16  retry: a circular arrow

Draws with pngdraw.py. Usage: gen_shell_icons.py [folder]
"""
import os

from pngdraw import CLEAR, WHITE, canvas, fill, output_folder, png, trace

BLUE = (60, 110, 190, 255)
TEAL = (40, 140, 140, 255)
DARK = (40, 60, 80, 255)


def big_tile(colour, size=64):
    pix = canvas(size, size, CLEAR)
    fill(pix, 2, 2, size - 2, size - 2, colour)
    return pix


def pa_big(path):
    pix = big_tile(TEAL)
    for y in (14, 26, 38, 50):
        fill(pix, 10, y, 54, y + 4, WHITE)
    png(path, 64, 64, pix)


def la_big(path):
    pix = big_tile(BLUE)
    trace(pix, 8, 56, 28, 12, [0, 1, 0, 1, 1, 0], 8, WHITE, 3)
    trace(pix, 8, 56, 52, 36, [1, 0, 0, 1, 0, 1], 8, WHITE, 3)
    png(path, 64, 64, pix)


def new_page(path, colour):
    pix = canvas(20, 20, CLEAR)
    fill(pix, 1, 1, 19, 19, colour)
    fill(pix, 9, 4, 11, 16, WHITE)
    fill(pix, 4, 9, 16, 11, WHITE)
    png(path, 20, 20, pix)


def envelope(path):
    pix = canvas(16, 16, CLEAR)
    fill(pix, 1, 3, 15, 13, DARK)
    fill(pix, 2, 4, 14, 12, WHITE)
    for i in range(6):  # the flap
        fill(pix, 2 + i, 4 + i, 3 + i, 5 + i, DARK)
        fill(pix, 13 - i, 4 + i, 14 - i, 5 + i, DARK)
    png(path, 16, 16, pix)


def refresh(path):
    pix = canvas(16, 16, CLEAR)
    green = (30, 140, 60, 255)
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if 20 <= d <= 42 and not (x > 8 and y < 6):
                pix[y][x] = green
    for i in range(4):  # arrow head at the gap
        fill(pix, 9 + i, 1 + i, 15 - i, 2 + i, green)
    png(path, 16, 16, pix)


def main():
    out = output_folder()
    pa_big(os.path.join(out, "PA_128Icon.png"))
    la_big(os.path.join(out, "LA_128Icon.png"))
    new_page(os.path.join(out, "NewPA.png"), TEAL)
    new_page(os.path.join(out, "NewLA.png"), BLUE)
    envelope(os.path.join(out, "RptIcon_Find.png"))
    refresh(os.path.join(out, "VAV_Refresh.png"))


if __name__ == "__main__":
    main()
