#!/usr/bin/env python3
"""Draws the program's own pictures as PNG files beside this script:

  startup.png  480x300  start-up picture: logic traces over a dark blue field,
               with a light band at the bottom for the start-up text line
  VAV_AP.png   64x64    program icon: a square wave on a rounded blue tile

Plain Python (zlib only). Usage: gen_pictures.py [output folder]
"""
import os
import struct
import sys
import zlib


def png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def fill(pix, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(pix), y1)):
        row = pix[y]
        for x in range(max(0, x0), min(len(row), x1)):
            row[x] = colour


def trace(pix, x0, x1, y_low, y_high, bits, step, colour, thickness=2):
    """A digital trace: one bit per `step` pixels, edges drawn vertically."""
    level = None
    for i, bit in enumerate(bits):
        xa = x0 + i * step
        if xa >= x1:
            break
        xb = min(x1, xa + step)
        y = y_high if bit else y_low
        if level is not None and level != bit:
            fill(pix, xa, min(y_low, y_high), xa + thickness, max(y_low, y_high) + thickness, colour)
        fill(pix, xa, y, xb + thickness, y + thickness, colour)
        level = bit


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
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    startup(os.path.join(out, "startup.png"))
    icon(os.path.join(out, "VAV_AP.png"))


if __name__ == "__main__":
    main()
