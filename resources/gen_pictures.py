#!/usr/bin/env python3
"""Draws the program's own pictures as PNG files beside this script:

  startup.png  480x300  start-up picture: logic traces over a dark blue field,
               with a light band at the bottom for the start-up text line
  VAV_AP.png   64x64    program icon: a square wave on a rounded blue tile

Plain Python (zlib only, through pngdraw.py). Usage: gen_pictures.py [output folder]
"""
import os

from pngdraw import canvas, fill, output_folder, png, trace


def startup(path):
    w, h = 480, 300
    pix = canvas(w, h, (0, 0, 0, 255))
    for y in range(h):
        t = y / (h - 1)
        c = (int(12 + 20 * t), int(28 + 40 * t), int(64 + 70 * t), 255)
        pix[y] = [c] * w
    # Grid.
    for x in range(20, w - 20, 40):
        fill(pix, x, 20, x + 1, h - 50, (40, 70, 120, 255))
    # Traces: a clock, a data line, a slower strobe and a counter bit.
    clock = [i % 2 for i in range(64)]
    data = [1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1]
    strobe = [1 if (i // 4) % 2 else 0 for i in range(64)]
    count = [1 if (i // 8) % 2 else 0 for i in range(64)]
    lanes = [(clock, 10, (90, 220, 255, 255)), (data, 20, (120, 240, 140, 255)),
             (strobe, 10, (250, 210, 90, 255)), (count, 10, (240, 120, 160, 255))]
    for n, (bits, step, colour) in enumerate(lanes):
        top = 40 + n * 55
        trace(pix, 30, w - 30, top + 30, top, bits, step, colour)
    # Band for the start-up text line (black text).
    fill(pix, 0, h - 40, w, h, (232, 236, 242, 255))
    fill(pix, 0, h - 42, w, h - 40, (90, 220, 255, 255))
    png(path, w, h, pix)


def icon(path):
    w = h = 64
    clear = (0, 0, 0, 0)
    pix = canvas(w, h, clear)
    r = 10
    for y in range(h):
        for x in range(w):
            dx = max(r - x, 0, x - (w - 1 - r))
            dy = max(r - y, 0, y - (h - 1 - r))
            if dx * dx + dy * dy <= r * r:
                t = y / (h - 1)
                pix[y][x] = (int(20 + 30 * t), int(70 + 60 * t), int(160 + 60 * t), 255)
    trace(pix, 8, 56, 44, 18, [0, 1, 0, 1, 1, 0], 8, (255, 255, 255, 255), thickness=4)
    png(path, w, h, pix)


def main():
    out = output_folder()
    startup(os.path.join(out, "startup.png"))
    icon(os.path.join(out, "VAV_AP.png"))


if __name__ == "__main__":
    main()
