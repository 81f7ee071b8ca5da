#!/usr/bin/env python3
"""Draws the mouse pointers of the waveform view (waveform.qrc, folder cursor/).

HAND0..15.png   24 x 24: an open hand in the label colour n (over a cursor line).
DHAND0..15.png  24 x 24: the grabbing hand in the same colour (dragging a cursor).
curud.png       24 x 24: a vertical double arrow (dragging a scope zero line);
                listed in the resource file as "curud.cur".
Cur_Insert.png  24 x 24: an arrow with an insertion bar (row drag between rows).
Cur_Combine.png 24 x 24: two rows joined by a plus (row drag onto a row).
Run in this folder: python3 gen_cursor_pointers.py
"""
import os

from pngdraw import blank, rect, write_png

# LabelColorTable entries 0..15.
PALETTE = [
    (255, 255, 255), (155, 155, 155), (237, 28, 36), (255, 127, 39), (255, 242, 0),
    (24, 234, 2), (0, 162, 232), (255, 60, 151), (163, 73, 164), (255, 174, 201),
    (255, 201, 14), (239, 228, 176), (181, 230, 29), (153, 217, 234), (112, 146, 190),
    (200, 191, 231),
]
W = H = 24
DARK = (20, 20, 20, 255)


def outlined(shape, colour):
    """shape: set of (x, y); filled with colour and ringed in dark."""
    px = blank(W, H)
    for (x, y) in shape:
        px[y * W + x] = colour + (255,)
    for (x, y) in shape:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nx, ny = x + dx, y + dy
            if 0 <= nx < W and 0 <= ny < H and (nx, ny) not in shape:
                px[ny * W + nx] = DARK
    return px


def box(x0, y0, x1, y1):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def open_hand():
    s = box(6, 11, 17, 20)  # palm
    for i, top in enumerate((4, 2, 3, 5)):  # four fingers
        x = 7 + i * 3
        s |= box(x, top, x + 1, 11)
    s |= box(2, 10, 5, 12) | box(4, 12, 6, 14)  # thumb
    return s


def grab_hand():
    s = box(6, 9, 17, 20)
    for i in range(4):
        x = 7 + i * 3
        s |= box(x, 7, x + 1, 9)
    s |= box(4, 11, 6, 14)
    return s


def double_arrow():
    s = box(11, 4, 12, 19)
    for k in range(5):
        s |= box(11 - k, 4 + k, 12 + k, 4 + k) | box(11 - k, 19 - k, 12 + k, 19 - k)
    return s


def arrow():
    s = set()
    for y in range(0, 14):
        for x in range(0, y // 2 + 1):
            s.add((x + 1, y + 1))
    return s


if __name__ == "__main__":
    out = "cursor"
    os.makedirs(out, exist_ok=True)
    for n, c in enumerate(PALETTE):
        write_png(os.path.join(out, "HAND%d.png" % n), W, H, outlined(open_hand(), c))
        write_png(os.path.join(out, "DHAND%d.png" % n), W, H, outlined(grab_hand(), c))
    write_png(os.path.join(out, "curud.png"), W, H, outlined(double_arrow(), (255, 255, 255)))
    write_png(os.path.join(out, "Cur_Insert.png"), W, H, outlined(arrow() | box(6, 18, 22, 19), (255, 255, 255)))
    write_png(os.path.join(out, "Cur_Combine.png"), W, H,
              outlined(arrow() | box(8, 15, 22, 16) | box(8, 21, 22, 22) | box(14, 13, 15, 23), (255, 255, 255)))
