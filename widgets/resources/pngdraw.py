"""What the picture generators share: an RGBA PNG writer and a few drawing helpers.

Two pixel layouts are in use: a flat list of w*h (r, g, b, a) tuples
(`blank`, `rect`, `write_png`) and a list of rows (`canvas`, `fill`, `trace`,
`png`). Both give the same file for the same picture.
Plain Python (zlib only).
"""
import os
import struct
import sys
import zlib

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def write_png(path, w, h, pixels):
    """pixels: a flat list of w*h (r, g, b, a) tuples, row by row."""
    raw = b"".join(b"\x00" + bytes(c for px in pixels[y * w:(y + 1) * w] for c in px) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def png(path, width, height, rows):
    """rows: a list of rows, each a list of (r, g, b, a) tuples."""
    write_png(path, width, height, [px for row in rows for px in row])


def blank(w, h):
    return [CLEAR] * (w * h)


def rect(px, w, x0, y0, x1, y1, c):
    for y in range(y0, y1):
        for x in range(x0, x1):
            px[y * w + x] = c


def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def fill(pix, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(pix), y1)):
        row = pix[y]
        for x in range(max(0, x0), min(len(row), x1)):
            row[x] = colour


def tile(colour):
    """A 16x16 icon: a coloured square with a clear one-pixel border."""
    pix = canvas(16, 16, CLEAR)
    fill(pix, 1, 1, 15, 15, colour)
    return pix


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


def output_folder():
    """The folder named on the command line, else the one of these scripts."""
    return sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
