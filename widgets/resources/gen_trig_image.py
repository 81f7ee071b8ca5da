#!/usr/bin/env python3
"""Draws the channel trigger condition image Trig.bmp (capture.qrc).

84 x 64 pixels, a grid of 12 x 16 cells. Column x = 12 * code holds the
condition code (0 low, 1 high, 2 any, 3 rising, 4 falling, 5 either), column
72 the look of a disabled button. Row y = 0 is the button icon in colour on
black, row 16 its AND mask (black on the icon, white around it), row 32 the
menu icon in colour on white. A 24-bit Windows bitmap, as the name says.
Run in this folder: python3 gen_trig_image.py
"""
import struct

W, H, CW, CH = 84, 64, 12, 16
BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def hline(x0, x1, y):
    return [(x, y) for x in range(x0, x1 + 1)]


def vline(x, y0, y1):
    return [(x, y) for y in range(y0, y1 + 1)]


def glyph(code):
    if code == 0:  # low
        return hline(1, 10, 12)
    if code == 1:  # high
        return hline(1, 10, 3)
    if code == 2:  # any: a cross
        return [(2 + i, 4 + i) for i in range(8)] + [(9 - i, 4 + i) for i in range(8)]
    if code == 3:  # rising, arrow up
        return hline(1, 5, 12) + vline(5, 3, 12) + hline(5, 10, 3) + [(4, 7), (6, 7), (3, 8), (7, 8)]
    if code == 4:  # falling, arrow down
        return hline(1, 5, 3) + vline(5, 3, 12) + hline(5, 10, 12) + [(3, 7), (7, 7), (4, 8), (6, 8)]
    if code == 5:  # either: up, then down
        return hline(1, 3, 12) + vline(3, 3, 12) + hline(3, 8, 3) + vline(8, 3, 12) + hline(8, 10, 12)
    return [(x, 8) for x in range(1, 11, 2)]  # disabled: a grey dash


COLOURS = [(0, 0, 192), (192, 0, 0), (80, 80, 80), (0, 128, 0), (0, 128, 0), (0, 128, 0), (150, 150, 150)]


def main():
    px = [[BLACK] * W for _ in range(H)]
    for y in range(32, H):
        px[y] = [WHITE] * W
    for col in range(7):
        on = set(glyph(col))
        for cy in range(CH):
            for cx in range(CW):
                x = col * CW + cx
                inside = (cx, cy) in on
                px[cy][x] = COLOURS[col] if inside else BLACK
                px[16 + cy][x] = BLACK if inside else WHITE
                px[32 + cy][x] = COLOURS[col] if inside else WHITE
    row_bytes = W * 3  # already a multiple of four
    data = b"".join(bytes(c for p in px[y] for c in (p[2], p[1], p[0])) for y in reversed(range(H)))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    assert row_bytes % 4 == 0
    with open("Trig.bmp", "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
