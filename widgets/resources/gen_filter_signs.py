#!/usr/bin/env python3
"""Draws the signs in front of the from and to entries of the filter panels
into filtersigns/:

  VAV_GEQ.png  16x16  greater-or-equal sign
  VAV_LEQ.png  16x16  less-or-equal sign

Draws with pngdraw.py. Usage: gen_filter_signs.py [folder]
"""
import os

from pngdraw import CLEAR, canvas, fill, output_folder, png

INK = (40, 40, 40, 255)


def sign(path, greater):
    pix = canvas(16, 16, CLEAR)
    # The angle: two strokes meeting at the tip (x 11 or 4, y 5).
    for k in range(5):
        xa = 3 + 2 * k if greater else 12 - 2 * k
        fill(pix, xa, 1 + k, xa + 2, 3 + k, INK)
        fill(pix, xa, 9 - k, xa + 2, 11 - k, INK)
    fill(pix, 3, 13, 14, 15, INK)  # the bar under it
    png(path, 16, 16, pix)


def main():
    folder = os.path.join(output_folder(), "filtersigns")
    os.makedirs(folder, exist_ok=True)
    sign(os.path.join(folder, "VAV_GEQ.png"), True)
    sign(os.path.join(folder, "VAV_LEQ.png"), False)


if __name__ == "__main__":
    main()
