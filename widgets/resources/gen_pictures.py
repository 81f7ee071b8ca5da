#!/usr/bin/env python3
"""Draws the program's own pictures as PNG files beside this script:

  startup.png  480x300  start-up picture: logic traces over a dark blue field,
               with a light band at the bottom for the start-up text line
  VAV_AP.png   64x64    program icon: a square wave on a rounded blue tile
  VozavLogo.png 360x96  logo of the about box: the icon's wave beside a band
               of traces on white
  logo-new.bmp 161x61   logo of the protocol analyzer's about box, the same
               drawing smaller, as a 24-bit BMP

Plain Python (zlib only, through pngdraw.py; the BMP is written here). Usage: gen_pictures.py [output folder]
"""
import os
import struct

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


def logo(w, h):
    """A blue tile with a square wave, then three coloured traces."""
    pix = canvas(w, h, (255, 255, 255, 255))
    side = h - 8
    fill(pix, 4, 4, 4 + side, 4 + side, (40, 100, 190, 255))
    step = max(2, side // 6)
    trace(pix, 8, 4 + side - 4, 4 + side * 3 // 4, 4 + side // 4, [0, 1, 0, 1, 1, 0], step,
          (255, 255, 255, 255), thickness=max(2, side // 16))
    x0 = side + 16
    lanes = [((90, 170, 230, 255), [i % 2 for i in range(64)]),
             ((60, 170, 90, 255), [1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0] * 4),
             ((230, 150, 40, 255), [1 if (i // 3) % 2 else 0 for i in range(64)])]
    lane = (h - 8) // 3
    for n, (colour, bits) in enumerate(lanes):
        top = 4 + n * lane
        trace(pix, x0, w - 4, top + lane - 4, top + 2, bits, max(3, lane // 3), colour)
    return pix


def bmp(path, w, h, rows):
    """rows: a list of rows of (r, g, b, a); written as an uncompressed 24-bit BMP."""
    stride = (w * 3 + 3) & ~3
    body = b"".join(bytes(c for px in rows[y] for c in (px[2], px[1], px[0])).ljust(stride, b"\0")
                    for y in reversed(range(h)))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + body)


def main():
    out = output_folder()
    startup(os.path.join(out, "startup.png"))
    icon(os.path.join(out, "VAV_AP.png"))
    png(os.path.join(out, "VozavLogo.png"), 360, 96, logo(360, 96))
    bmp(os.path.join(out, "logo-new.bmp"), 161, 61, logo(161, 61))


if __name__ == "__main__":
    main()
