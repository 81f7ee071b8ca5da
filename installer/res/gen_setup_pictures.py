#!/usr/bin/env python3
"""Draws the pictures of the setup launcher as PNG files beside this script:

  211.png  470x400  background: a rounded panel on pure red (the window shape's
                    key colour), a title band, a dark body
  210.png  400x55   "INSTALL SXA X64", normal      213.png  the same, pressed
  209.png  400x55   "INSTALL SXA X86", normal      212.png  the same, pressed
  186.png  23x22    "Exit": a cross in a round button
  183.png  32x32    the program's icon: a square wave on a blue tile

Captions use a 5x7 pixel font of the letters they need. Draws with the shared
pngdraw.py of widgets/resources. Usage: gen_setup_pictures.py [folder]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "widgets", "resources"))
from pngdraw import CLEAR, canvas, fill, png  # noqa: E402

KEY = (255, 0, 0, 255)
PANEL = (28, 44, 70, 255)
BAND = (46, 90, 150, 255)
EDGE = (120, 160, 210, 255)
TEXT = (240, 244, 250, 255)

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    " ": ["00000"] * 7,
}


def text(pix, x, y, s, scale, colour):
    for ch in s:
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    fill(pix, x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, colour)
        x += 6 * scale
    return x


def text_width(s, scale):
    return len(s) * 6 * scale - scale


def inside_round(x, y, w, h, r):
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def background(path):
    w, h = 470, 400
    pix = canvas(w, h, KEY)
    for y in range(h):
        for x in range(w):
            if inside_round(x, y, w, h, 28):
                pix[y][x] = PANEL
    fill(pix, 20, 18, w - 20, 70, BAND)
    title = "VELQOR SETUP"
    text(pix, (w - text_width(title, 4)) // 2, 30, title, 4, TEXT)
    png(path, w, h, pix)


def install_button(path, caption, pressed):
    w, h = 400, 55
    pix = canvas(w, h, CLEAR)
    face = (36, 74, 128, 255) if pressed else (52, 104, 176, 255)
    for y in range(h):
        for x in range(w):
            if inside_round(x, y, w, h, 12):
                edge = not inside_round(x, y, w, h, 12) or x < 2 or y < 2 or x >= w - 2 or y >= h - 2
                pix[y][x] = EDGE if edge else face
    shift = 1 if pressed else 0
    text(pix, (w - text_width(caption, 3)) // 2 + shift, (h - 21) // 2 + shift, caption, 3, TEXT)
    png(path, w, h, pix)


def exit_button(path):
    w, h = 23, 22
    pix = canvas(w, h, CLEAR)
    for y in range(h):
        for x in range(w):
            if (x - 11) ** 2 + (y - 10.5) ** 2 <= 10 ** 2:
                pix[y][x] = (170, 40, 40, 255)
    for i in range(-5, 6):
        for d in (0, 1):
            fill(pix, 11 + i, 10 + i + d, 12 + i, 11 + i + d, TEXT)
            fill(pix, 11 + i, 10 - i + d, 12 + i, 11 - i + d, TEXT)
    png(path, w, h, pix)


def icon(path):
    pix = canvas(32, 32, CLEAR)
    fill(pix, 1, 1, 31, 31, BAND)
    level, x = 22, 4
    for high in (0, 1, 0, 1, 1, 0):
        y = 9 if high else 22
        if y != level:
            fill(pix, x, min(y, level), x + 2, max(y, level) + 2, TEXT)
        fill(pix, x, y, x + 4, y + 2, TEXT)
        level, x = y, x + 4
    png(path, 32, 32, pix)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    background(os.path.join(folder, "211.png"))
    install_button(os.path.join(folder, "210.png"), "INSTALL SXA X64", False)
    install_button(os.path.join(folder, "213.png"), "INSTALL SXA X64", True)
    install_button(os.path.join(folder, "209.png"), "INSTALL SXA X86", False)
    install_button(os.path.join(folder, "212.png"), "INSTALL SXA X86", True)
    exit_button(os.path.join(folder, "186.png"))
    icon(os.path.join(folder, "183.png"))


if __name__ == "__main__":
    main()
