#!/usr/bin/env python3
"""Draws the two probe pictures of the LTPI settings page into ltpiprobe/:
LTPI_WS_TX.png and LTPI_WS_RX.png (96 x 56), a probe head with its clock
and data leads, the clock lead carrying a pulse train and the data lead a
bit pattern, with an arrow for the lane's direction (TX to the right, RX to
the left).

Draws with pngdraw.py.
Usage: gen_ltpi_probe.py [folder]
"""
import os

from pngdraw import CLEAR, canvas, fill, output_folder, png, trace

W, H = 96, 56
HEAD = (60, 60, 70, 255)
CLK_INK = (170, 60, 20, 255)
DATA_INK = (20, 90, 180, 255)
ARROW = (30, 130, 60, 255)


def picture(to_right):
    pix = canvas(W, H, CLEAR)
    head_x0, head_x1 = (4, 22) if to_right else (74, 92)
    fill(pix, head_x0, 8, head_x1, 48, HEAD)
    lead_x0, lead_x1 = (22, 90) if to_right else (6, 74)
    trace(pix, lead_x0, lead_x1, 24, 12, [0, 1] * 9, 4, CLK_INK)
    trace(pix, lead_x0, lead_x1, 46, 34, [1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 1], 4, DATA_INK)
    # The direction arrow under the head's top edge.
    y = 4
    fill(pix, 30, y, 66, y + 2, ARROW)
    tip = 66 if to_right else 30
    for d in range(1, 4):
        x = tip - d if to_right else tip + d
        fill(pix, x, y - d, x + 1, y + 2 + d, ARROW)
    return pix


def main():
    folder = os.path.join(output_folder(), "ltpiprobe")
    os.makedirs(folder, exist_ok=True)
    png(os.path.join(folder, "LTPI_WS_TX.png"), W, H, picture(True))
    png(os.path.join(folder, "LTPI_WS_RX.png"), W, H, picture(False))


if __name__ == "__main__":
    main()
