#!/usr/bin/env python3
"""Draws the icons of the waveform view, the report panes and the result
lists as PNG files into viewicons/ beside this script (ViewIcons.qrc):

  ZoomIn, ZoomOut            magnifier with a plus or a minus
  BusRefresh, BusStop        a round arrow; a red stop square
  BUS_Swap                   two opposed arrows
  MSO/SineL, MSO/SineS       a sine of large and of small amplitude
  AddCmt_Text                a note with text lines
  UserCmt_Minimize/Pin/UnPin a bar; an upright pin; a pin laid down
  UserPic_None               an empty picture frame
  RptIcon_NoIcon             nothing (keeps a row's text aligned)
  RptIcon_Trig               a trigger flag
  RptIcon_bookmark[_Add|_AddAll|_Del|_DelAll]  a bookmark ribbon, one or two,
                             with a plus or a cross
  RptIcon_saveRptLst         a disk over list rows
  VAV_RPT_TRANS/BUS/MEAS     report kinds: edges, a bus, a measured span
  VAV_ShowStatResult/ShowTrigger/ShowBookmark  a bar chart, a flag, a ribbon
  VAV_AddLabel, VAV_DelLabel a label tag with a plus or a minus
  VAV_CLK_EXT                a clock wave fed by an arrow
  VAV_Threshold_Schmitt      the hysteresis loop

Draws with pngdraw.py. Usage: gen_view_icons.py [folder]
"""
import math
import os

from pngdraw import CLEAR, WHITE, canvas, fill, output_folder, png, tile

DARK = (40, 60, 80, 255)
BLUE = (50, 100, 190, 255)
GREEN = (40, 150, 60, 255)
RED = (200, 40, 40, 255)
ORANGE = (230, 140, 30, 255)
GREY = (120, 120, 120, 255)


def dot(pix, x, y, c, r=1):
    fill(pix, x, y, x + r, y + r, c)


def line(pix, x0, y0, x1, y1, c, r=1):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        dot(pix, round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c, r)


def circle(pix, cx, cy, rad, c, start=0, end=360):
    for a in range(start, end, 4):
        t = math.radians(a)
        dot(pix, round(cx + rad * math.cos(t)), round(cy - rad * math.sin(t)), c)


def plus(pix, x, y, c, size=5):
    fill(pix, x, y + size // 2, x + size, y + size // 2 + 1, c)
    fill(pix, x + size // 2, y, x + size // 2 + 1, y + size, c)


def cross(pix, x, y, c, size=5):
    line(pix, x, y, x + size - 1, y + size - 1, c)
    line(pix, x, y + size - 1, x + size - 1, y, c)


def magnifier(sign):
    pix = canvas(16, 16, CLEAR)
    circle(pix, 6, 6, 4, DARK)
    line(pix, 9, 9, 14, 14, DARK, 2)
    fill(pix, 4, 6, 9, 7, DARK)
    if sign == "+":
        fill(pix, 6, 4, 7, 9, DARK)
    return pix


def ribbon(pix, x, c):
    fill(pix, x, 2, x + 6, 12, c)
    for i in range(3):  # the notch at the foot
        fill(pix, x + 2 - i, 12 + i, x + 4 + i, 13 + i, CLEAR)
        dot(pix, x + i, 12 + i, c)
        dot(pix, x + 5 - i, 12 + i, c)


def flag(pix, c):
    fill(pix, 4, 2, 5, 14, DARK)
    fill(pix, 5, 2, 12, 7, c)


def sine(amplitude):
    pix = canvas(16, 16, CLEAR)
    for x in range(1, 15):
        y = 8 - amplitude * math.sin((x - 1) / 13 * 2 * math.pi)
        dot(pix, x, round(y), GREEN)
    return pix


def tag(pix):
    fill(pix, 1, 5, 10, 11, BLUE)
    for i in range(3):
        fill(pix, 10, 5 + i, 11 + i, 11 - i, BLUE)
    dot(pix, 3, 7, WHITE, 2)


def draw_all():
    icons = {}
    icons["ZoomIn"] = magnifier("+")
    icons["ZoomOut"] = magnifier("-")

    pix = canvas(16, 16, CLEAR)
    circle(pix, 8, 8, 5, BLUE, 40, 330)
    fill(pix, 11, 2, 14, 3, BLUE)
    fill(pix, 13, 2, 14, 6, BLUE)
    icons["BusRefresh"] = pix

    pix = canvas(16, 16, CLEAR)
    fill(pix, 3, 3, 13, 13, RED)
    icons["BusStop"] = pix

    pix = canvas(16, 16, CLEAR)
    fill(pix, 3, 4, 13, 5, DARK)
    line(pix, 10, 2, 13, 4, DARK)
    fill(pix, 3, 11, 13, 12, DARK)
    line(pix, 6, 13, 3, 11, DARK)
    icons["BUS_Swap"] = pix

    icons["MSO/SineL"] = sine(5)
    icons["MSO/SineS"] = sine(2)

    pix = canvas(16, 16, CLEAR)
    fill(pix, 2, 2, 14, 14, (250, 230, 120, 255))
    for y in (5, 8, 11):
        fill(pix, 4, y, 12, y + 1, DARK)
    icons["AddCmt_Text"] = pix

    pix = canvas(16, 16, CLEAR)
    fill(pix, 3, 11, 13, 13, DARK)
    icons["UserCmt_Minimize"] = pix

    pix = canvas(16, 16, CLEAR)
    fill(pix, 5, 2, 11, 4, RED)
    fill(pix, 6, 4, 10, 9, RED)
    fill(pix, 4, 9, 12, 10, RED)
    fill(pix, 7, 10, 9, 15, GREY)
    icons["UserCmt_Pin"] = pix

    pix = canvas(16, 16, CLEAR)
    fill(pix, 2, 5, 4, 11, RED)
    fill(pix, 4, 6, 9, 10, RED)
    fill(pix, 9, 4, 10, 12, RED)
    fill(pix, 10, 7, 15, 9, GREY)
    icons["UserCmt_UnPin"] = pix

    pix = canvas(16, 16, CLEAR)
    for x0, y0, x1, y1 in ((1, 1, 15, 2), (1, 14, 15, 15), (1, 1, 2, 15), (14, 1, 15, 15)):
        fill(pix, x0, y0, x1, y1, GREY)
    line(pix, 2, 13, 13, 2, GREY)
    icons["UserPic_None"] = pix

    icons["RptIcon_NoIcon"] = canvas(16, 16, CLEAR)

    pix = canvas(16, 16, CLEAR)
    flag(pix, RED)
    icons["RptIcon_Trig"] = pix

    pix = canvas(16, 16, CLEAR)
    ribbon(pix, 5, BLUE)
    icons["RptIcon_bookmark"] = pix
    for name, two, mark in (("Add", False, plus), ("AddAll", True, plus), ("Del", False, cross),
                            ("DelAll", True, cross)):
        pix = canvas(16, 16, CLEAR)
        if two:
            ribbon(pix, 4, (120, 150, 210, 255))
        ribbon(pix, 1 if not two else 6, BLUE)
        mark(pix, 10, 9, GREEN if mark is plus else RED, 6)
        icons["RptIcon_bookmark_" + name] = pix

    pix = canvas(16, 16, CLEAR)
    for y in (2, 5, 8):
        fill(pix, 1, y, 15, y + 2, GREY)
    fill(pix, 7, 8, 15, 16, BLUE)
    fill(pix, 9, 9, 13, 11, WHITE)
    icons["RptIcon_saveRptLst"] = pix

    pix = tile((60, 110, 190, 255))
    for x, y in ((2, 11), (5, 4), (9, 11), (12, 4)):
        fill(pix, x, y, x + 3, y + 1, WHITE)
    for x in (5, 9, 12):
        fill(pix, x, 4, x + 1, 12, WHITE)
    icons["VAV_RPT_TRANS"] = pix

    pix = tile((40, 140, 140, 255))
    line(pix, 2, 8, 4, 5, WHITE)
    line(pix, 2, 8, 4, 11, WHITE)
    fill(pix, 4, 5, 12, 6, WHITE)
    fill(pix, 4, 11, 12, 12, WHITE)
    line(pix, 12, 5, 14, 8, WHITE)
    line(pix, 12, 11, 14, 8, WHITE)
    icons["VAV_RPT_BUS"] = pix

    pix = tile((150, 90, 170, 255))
    fill(pix, 3, 3, 4, 13, WHITE)
    fill(pix, 12, 3, 13, 13, WHITE)
    fill(pix, 4, 8, 12, 9, WHITE)
    line(pix, 4, 8, 6, 6, WHITE)
    line(pix, 4, 8, 6, 10, WHITE)
    line(pix, 11, 8, 9, 6, WHITE)
    line(pix, 11, 8, 9, 10, WHITE)
    icons["VAV_RPT_MEAS"] = pix

    pix = canvas(16, 16, CLEAR)
    for x, h in ((2, 6), (6, 11), (10, 8)):
        fill(pix, x, 14 - h, x + 3, 14, ORANGE)
    fill(pix, 1, 14, 15, 15, DARK)
    icons["VAV_ShowStatResult"] = pix

    pix = canvas(16, 16, CLEAR)
    flag(pix, ORANGE)
    icons["VAV_ShowTrigger"] = pix

    pix = canvas(16, 16, CLEAR)
    ribbon(pix, 5, GREEN)
    icons["VAV_ShowBookmark"] = pix

    pix = canvas(16, 16, CLEAR)
    tag(pix)
    plus(pix, 10, 1, GREEN, 5)
    icons["VAV_AddLabel"] = pix

    pix = canvas(16, 16, CLEAR)
    tag(pix)
    fill(pix, 10, 3, 15, 4, RED)
    icons["VAV_DelLabel"] = pix

    pix = canvas(16, 16, CLEAR)
    for x, y in ((6, 11), (8, 4), (11, 11), (13, 4)):
        fill(pix, x, y, x + 3, y + 1, BLUE)
    for x in (8, 11, 13):
        fill(pix, x, 4, x + 1, 12, BLUE)
    fill(pix, 1, 8, 5, 9, DARK)
    line(pix, 3, 6, 5, 8, DARK)
    line(pix, 3, 10, 5, 8, DARK)
    icons["VAV_CLK_EXT"] = pix

    pix = canvas(16, 16, CLEAR)
    fill(pix, 1, 12, 10, 13, DARK)  # low branch, switches up late
    fill(pix, 6, 3, 15, 4, DARK)  # high branch, switches down early
    fill(pix, 10, 3, 11, 13, DARK)
    fill(pix, 5, 3, 6, 13, DARK)
    icons["VAV_Threshold_Schmitt"] = pix
    return icons


def main():
    out = os.path.join(output_folder(), "viewicons")
    os.makedirs(os.path.join(out, "MSO"), exist_ok=True)
    for name, pix in draw_all().items():
        png(os.path.join(out, name + ".png"), 16, 16, pix)


if __name__ == "__main__":
    main()
