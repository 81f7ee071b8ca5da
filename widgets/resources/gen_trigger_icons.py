#!/usr/bin/env python3
"""Draws the pictures of the state-machine trigger dialogs (trigger.qrc).

VAV_BTN_TRIGGER.png  16 x 16: a rising edge with an arrow (the "Trigger" button)
AddCross.png         16 x 16: a plus sign (the add buttons and the tab corner)
ClauseTimerAND.png   20 x 16: a small clock face (a state that waits on a timer)
VAV_EQU.png          16 x 16: an equals sign (a comparison for equal)
VAV_NEQ.png          16 x 16: a struck-through equals sign (not equal)
(The close mark ":/icon/res/VAV_BTN_CANCEL.png" comes from gen_main_icons.py.)
Run in this folder: python3 gen_trigger_icons.py
"""
import math

from pngdraw import blank, rect, write_png

RED = (200, 0, 0, 255)
GREEN = (34, 140, 60, 255)
DARK = (40, 40, 50, 255)


def trigger():
    w = h = 16
    px = blank(w, h)
    rect(px, w, 1, 12, 7, 14, DARK)   # low level
    rect(px, w, 6, 3, 8, 14, DARK)    # the edge
    rect(px, w, 6, 3, 12, 5, DARK)    # high level
    for i in range(4):                # arrow head on the edge
        rect(px, w, 7 - i, 6 + i, 8 + i, 7 + i, RED)
    return w, h, px


def add_cross():
    w = h = 16
    px = blank(w, h)
    rect(px, w, 7, 2, 9, 14, GREEN)
    rect(px, w, 2, 7, 14, 9, GREEN)
    return w, h, px


def timer_and():
    w, h = 20, 16
    c = (9.5, 7.5)
    px = blank(w, h)
    for y in range(h):
        for x in range(w):
            r = math.hypot(x - c[0], y - c[1])
            if r <= 7.5:
                px[y * w + x] = DARK if r > 6.2 else (250, 250, 245, 255)
    rect(px, w, 9, 3, 11, 9, DARK)
    rect(px, w, 9, 7, 14, 9, DARK)
    return w, h, px


def equals(struck):
    w = h = 16
    px = blank(w, h)
    rect(px, w, 3, 5, 13, 7, DARK)
    rect(px, w, 3, 9, 13, 11, DARK)
    if struck:
        for i in range(10):
            rect(px, w, 11 - i, 3 + i, 13 - i, 4 + i, RED)
    return w, h, px


if __name__ == "__main__":
    write_png("VAV_BTN_TRIGGER.png", *trigger())
    write_png("AddCross.png", *add_cross())
    write_png("ClauseTimerAND.png", *timer_and())
    write_png("VAV_EQU.png", *equals(False))
    write_png("VAV_NEQ.png", *equals(True))
