#!/usr/bin/env python3
"""Draws the pictures of the main window as PNG files beside this script:

  VAV_New.png ... VAV_Pause.png   16x16  the main window's command icons
  VAV_BTN_OK.png, VAV_BTN_CANCEL.png 16x16  OK and cancel buttons of dialogs
  VAV_BTN_DEFAULT.png             16x16  the Default button of settings dialogs
  FileBrowse32.png                16x16  the browse buttons of file boxes
  StartPage.png                   320x160 placeholder of the start page

Simple shapes on coloured tiles; draws with pngdraw.py.
Usage: gen_main_icons.py [folder]
"""
import os

from pngdraw import WHITE, canvas, fill, output_folder, png, tile, trace

TEAL = (40, 140, 140, 255)


def cross(pix, colour):
    for i in range(9):
        fill(pix, 3 + i, 3 + i, 5 + i, 5 + i, colour)
        fill(pix, 11 - i, 3 + i, 13 - i, 5 + i, colour)


def tick(pix, colour):
    for i in range(4):
        fill(pix, 3 + i, 7 + i, 5 + i, 9 + i, colour)
    for i in range(7):
        fill(pix, 6 + i, 10 - i, 8 + i, 12 - i, colour)


def triangle(pix, colour):
    for i in range(5):
        fill(pix, 5, 3 + i, 6 + 2 * i, 4 + i, colour)
        fill(pix, 5, 12 - i, 6 + 2 * i, 13 - i, colour)
    fill(pix, 5, 8, 14, 9, colour)


MARKS = {
    "VAV_New": ((60, 110, 190, 255), lambda p: (fill(p, 7, 3, 9, 13, WHITE), fill(p, 3, 7, 13, 9, WHITE))),
    "VAV_Open": ((200, 150, 40, 255), lambda p: (fill(p, 3, 5, 13, 12, WHITE), fill(p, 3, 4, 7, 5, WHITE))),
    "VAV_Save": ((60, 90, 150, 255), lambda p: (fill(p, 4, 3, 12, 7, WHITE), fill(p, 5, 10, 11, 13, WHITE))),
    "VAV_Close": ((150, 60, 60, 255), lambda p: cross(p, WHITE)),
    "VAV_Clear": ((120, 120, 120, 255), lambda p: fill(p, 3, 7, 13, 9, WHITE)),
    "VAV_Connect": (TEAL, lambda p: (fill(p, 2, 7, 7, 9, WHITE), fill(p, 9, 7, 14, 9, WHITE),
                                     fill(p, 6, 5, 8, 11, WHITE), fill(p, 8, 5, 10, 11, WHITE))),
    "VAV_Option": ((90, 90, 120, 255), lambda p: (fill(p, 3, 4, 13, 5, WHITE), fill(p, 3, 8, 13, 9, WHITE),
                                                   fill(p, 3, 12, 13, 13, WHITE), fill(p, 9, 3, 11, 6, WHITE),
                                                   fill(p, 5, 7, 7, 10, WHITE))),
    "VAV_About": ((60, 110, 190, 255), lambda p: (fill(p, 7, 3, 9, 5, WHITE), fill(p, 7, 6, 9, 13, WHITE))),
    "VAV_Run": ((40, 150, 60, 255), lambda p: triangle(p, WHITE)),
    "VAV_Stop": ((180, 40, 40, 255), lambda p: fill(p, 4, 4, 12, 12, WHITE)),
    "VAV_Protocol": (TEAL, lambda p: [fill(p, 3, y, 13, y + 1, WHITE) for y in (4, 7, 10)]),
    "VAV_ProtocolCfg": (TEAL, lambda p: ([fill(p, 3, y, 9, y + 1, WHITE) for y in (4, 7, 10)],
                                         fill(p, 10, 9, 14, 13, WHITE))),
    "VAV_Pause": ((200, 150, 40, 255), lambda p: (fill(p, 4, 3, 7, 13, WHITE), fill(p, 9, 3, 12, 13, WHITE))),
    "VAV_BTN_OK": ((40, 150, 60, 255), lambda p: tick(p, WHITE)),
    "VAV_BTN_CANCEL": ((180, 40, 40, 255), lambda p: cross(p, WHITE)),
    "VAV_BTN_DEFAULT": ((60, 110, 190, 255), lambda p: (fill(p, 4, 3, 6, 13, WHITE), fill(p, 6, 3, 10, 5, WHITE),
                                                         fill(p, 6, 11, 10, 13, WHITE),
                                                         fill(p, 10, 5, 12, 11, WHITE))),
    "FileBrowse32": ((200, 150, 40, 255), lambda p: (fill(p, 2, 5, 14, 13, WHITE), fill(p, 2, 3, 7, 5, WHITE),
                                                      [fill(p, x, 11, x + 1, 12, (200, 150, 40, 255))
                                                       for x in (5, 8, 11)])),
}


def start_page(path):
    w, h = 320, 160
    pix = canvas(w, h, (201, 229, 229, 255))
    fill(pix, 0, 0, w, 24, TEAL)
    dark = (40, 60, 80, 255)
    trace(pix, 20, 300, 70, 40, [0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1], 20, dark)
    trace(pix, 20, 300, 130, 100, [1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1], 20, (60, 110, 190, 255))
    png(path, w, h, pix)


def main():
    out = output_folder()
    for name, (colour, mark) in MARKS.items():
        pix = tile(colour)
        mark(pix)
        png(os.path.join(out, name + ".png"), 16, 16, pix)
    start_page(os.path.join(out, "StartPage.png"))


if __name__ == "__main__":
    main()
