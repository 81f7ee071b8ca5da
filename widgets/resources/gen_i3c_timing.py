#!/usr/bin/env python3
"""Draws the timing diagram of the I3C timing-violation dialog into
i3ctiming/I3C_Timming.PNG (582 x 246): SDA over SCL with a repeated start
(Sr), a data bit and a stop (P), the 0.7 and 0.3 VDD levels, and the names
of the intervals. Each name stands where the dialog draws the frame of its
parameter (offsets from the picture's top-left corner):

  tSU;STA 35,90 45x35    tHD;STA 87,110 45x35   tSU;DAT 200,115 45x35
  tHD;DAT 170,15 45x35   tSU;STO 431,115 45x35  tLOW 185,210 40x35
  tHIGH 145,210 40x35    tBUF 503,50 22x168 (written downwards)

Draws with pngdraw.py and a small 5x7 font of its own.
Usage: gen_i3c_timing.py [folder]
"""
import os

from pngdraw import WHITE, canvas, fill, output_folder, png

W, H = 582, 246
INK = (30, 30, 30, 255)
SDA_INK = (20, 90, 180, 255)
SCL_INK = (170, 60, 20, 255)
LEVEL = (150, 150, 150, 255)

# 5x7 glyphs, narrower ones keep their own width; '#' is ink.
GLYPHS = {
    "t": [".#.", "###", ".#.", ".#.", ".#.", ".#.", "..#"],
    "r": ["....", "....", "#.##", "##..", "#...", "#...", "#..."],
    "f": ["..#", ".#.", "###", ".#.", ".#.", ".#.", ".#."],
    ";": ["..", "..", ".#", "..", ".#", ".#", "#."],
    ".": [".", ".", ".", ".", ".", ".", "#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "G": [".###.", "#....", "#....", "#.###", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
}


def text(pix, x, y, s, colour=INK):
    for ch in s:
        g = GLYPHS[ch]
        for dy, row in enumerate(g):
            for dx, c in enumerate(row):
                if c == "#":
                    fill(pix, x + dx, y + dy, x + dx + 1, y + dy + 1, colour)
        x += len(g[0]) + 1


def text_down(pix, x, y, s, colour=INK):
    for ch in s:
        text(pix, x + (5 - len(GLYPHS[ch][0])) // 2, y, ch, colour)
        y += 9


def signal(pix, edges, start_high, y_high, y_low, colour):
    """A trace that toggles at each x of edges."""
    level, x = start_high, 0
    for e in edges + [W]:
        y = y_high if level else y_low
        fill(pix, x, y, e + 2, y + 2, colour)
        if e < W:
            fill(pix, e, y_high, e + 2, y_low + 2, colour)
        level, x = not level, e


def dashed(pix, x0, x1, y, colour):
    for x in range(x0, x1, 6):
        fill(pix, x, y, min(x + 3, x1), y + 1, colour)


def main():
    pix = canvas(W, H, WHITE)
    sda_high, sda_low, scl_high, scl_low = 60, 95, 160, 200
    # SDA: Sr falls at 82, a 1 from 205, low again at 340, P rises at 476.
    signal(pix, [82, 205, 340, 476], True, sda_high, sda_low, SDA_INK)
    # SCL: the Sr clock, a data clock (high 148..190), the sampling clock at
    # 250, another at 360 and the stop's rise at 430.
    signal(pix, [30, 125, 148, 190, 250, 300, 360, 395, 430], False, scl_high, scl_low, SCL_INK)
    for top, bottom in ((sda_high, sda_low), (scl_high, scl_low)):
        span = bottom - top
        dashed(pix, 30, 528, bottom - span * 7 // 10, LEVEL)
        dashed(pix, 30, 528, bottom - span * 3 // 10, LEVEL)
        text(pix, 532, bottom - span * 7 // 10 - 3, "0.7VDD", LEVEL)
        text(pix, 532, bottom - span * 3 // 10 - 3, "0.3VDD", LEVEL)
    text(pix, 2, 66, "SDA", SDA_INK)
    text(pix, 2, 170, "SCL", SCL_INK)
    text(pix, 78, 44, "Sr")
    text(pix, 476, 44, "P")
    # The interval names, each inside its frame.
    text(pix, 40, 104, "tSU;STA")
    text(pix, 92, 124, "tHD;STA")
    text(pix, 205, 129, "tSU;DAT")
    text(pix, 175, 29, "tHD;DAT")
    text(pix, 436, 129, "tSU;STO")
    text(pix, 193, 224, "tLOW")
    text(pix, 151, 224, "tHIGH")
    text_down(pix, 511, 116, "tBUF")
    text(pix, 254, 206, "tr")
    text(pix, 304, 206, "tf")
    folder = os.path.join(output_folder(), "i3ctiming")
    os.makedirs(folder, exist_ok=True)
    png(os.path.join(folder, "I3C_Timming.PNG"), W, H, pix)


if __name__ == "__main__":
    main()
