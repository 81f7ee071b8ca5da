#!/usr/bin/env python3
"""Draws the pictures of the LA/PA tool bar as PNG files in toolbar/ beside
this script (ToolBarIcons.qrc lists them under their resource paths):

  32x32 button icons   coloured tiles with a simple white mark each
  english/tw/cn.png    80x22 language pictures (plain coloured bands)
  VAV_LANG.png         22x22 language symbol

Reuses the PNG writer of gen_pictures.py.
Usage: gen_toolbar_icons.py [folder]
"""
import os
import sys

from pngdraw import png, canvas, fill, trace

CLEAR = (0, 0, 0, 0)
W = (255, 255, 255, 255)
TEAL = (40, 140, 140, 255)
BLUE = (60, 110, 190, 255)
NAVY = (60, 90, 150, 255)
GREEN = (40, 150, 60, 255)
RED = (180, 40, 40, 255)
AMBER = (200, 150, 40, 255)
GREY = (110, 110, 130, 255)
PURPLE = (120, 80, 160, 255)


def tile(colour, size=32):
    pix = canvas(size, size, CLEAR)
    fill(pix, 2, 2, size - 2, size - 2, colour)
    return pix


def bars(p, ys, x0=7, x1=25):
    for y in ys:
        fill(p, x0, y, x1, y + 3, W)


def plus(p):
    fill(p, 14, 7, 18, 25, W)
    fill(p, 7, 14, 25, 18, W)


def minus(p):
    fill(p, 7, 14, 25, 18, W)


def arrow_up(p):
    for i in range(8):
        fill(p, 16 - i, 8 + i, 16 + i, 9 + i, W)
    fill(p, 13, 16, 19, 25, W)


def cross(p):
    for i in range(16):
        fill(p, 8 + i, 8 + i, 11 + i, 11 + i, W)
        fill(p, 21 - i, 8 + i, 24 - i, 11 + i, W)


def tick(p):
    for i in range(6):
        fill(p, 7 + i, 15 + i, 10 + i, 18 + i, W)
    for i in range(12):
        fill(p, 13 + i, 20 - i, 16 + i, 23 - i, W)


def arrow_down(p):
    for i in range(8):
        fill(p, 16 - i, 24 - i, 16 + i, 25 - i, W)
    fill(p, 13, 7, 19, 16, W)


def arrow_right(p):
    for i in range(8):
        fill(p, 17 + i, 16 - (8 - i), 18 + i, 16 + (8 - i), W)
    fill(p, 7, 13, 17, 19, W)


def play(p):
    for i in range(9):
        fill(p, 10, 7 + i, 12 + 2 * i, 8 + i, W)
        fill(p, 10, 24 - i, 12 + 2 * i, 25 - i, W)
    fill(p, 10, 16, 28, 17, W)


def wave(p):
    trace(p, 5, 27, 22, 10, [0, 1, 0, 1, 1, 0], 4, W)


def disk(p, mark=None):
    fill(p, 8, 6, 24, 13, W)
    fill(p, 10, 18, 22, 26, W)
    if mark:
        mark(p)


def arrow_left(p):
    for i in range(8):
        fill(p, 7 + i, 16 - i, 8 + i, 16 + i, W)
    fill(p, 15, 13, 25, 19, W)


def cursor(p):
    fill(p, 15, 5, 17, 27, W)
    fill(p, 11, 5, 21, 8, W)


def frame_mark(p):
    fill(p, 7, 7, 25, 9, W)
    fill(p, 7, 23, 25, 25, W)
    fill(p, 7, 7, 9, 25, W)
    fill(p, 23, 7, 25, 25, W)


ICONS = {
    "VAV_TOOLBAR_MIN": (GREY, lambda p: fill(p, 8, 20, 24, 24, W)),
    "VAV_Saveas": (NAVY, lambda p: (disk(p), fill(p, 22, 20, 28, 28, AMBER))),
    "VAV_SaveAll": (NAVY, lambda p: (disk(p), fill(p, 4, 4, 8, 28, W))),
    "VAV_LA_SaveRpt": (NAVY, lambda p: bars(p, (8, 14, 20, 25))),
    "CVT_RH": (PURPLE, lambda p: (wave(p), arrow_right(p))),
    "LA_ImportIcon": (AMBER, arrow_down),
    "BatchRptSave": (AMBER, lambda p: bars(p, (7, 12, 17, 22, 26))),
    "PAtoLA": (TEAL, arrow_right),
    "RM7Q": (GREY, lambda p: (frame_mark(p), wave(p))),
    "OtherDSO": (BLUE, lambda p: (frame_mark(p), wave(p))),
    "EnvSetting": (GREY, lambda p: (bars(p, (8, 15, 22)), fill(p, 18, 6, 22, 13, W))),
    "FontSetting": (GREY, lambda p: (fill(p, 8, 7, 24, 10, W), fill(p, 14, 7, 18, 25, W))),
    "VAV_ProtocolWaveform": (TEAL, wave),
    "VAV_SearchTxt": (BLUE, lambda p: (frame_mark(p), fill(p, 22, 22, 28, 28, W))),
    "VAV_SearchUp": (BLUE, arrow_up),
    "VAV_SearchDown": (BLUE, arrow_down),
    # First and last entry: the arrow against a bar.
    "VAV_SearchUp_End": (BLUE, lambda p: (arrow_up(p), fill(p, 8, 4, 24, 6, W))),
    "VAV_SearchDow_End": (BLUE, lambda p: (arrow_down(p), fill(p, 8, 26, 24, 28, W))),
    "VAV_Close_Red": (RED, cross),
    "checkbox_checked": (NAVY, tick),
    "checkbox_tristate": (NAVY, lambda p: fill(p, 9, 14, 23, 18, W)),
    "VAV_ShowLatest": (TEAL, lambda p: (arrow_down(p), fill(p, 7, 26, 25, 28, W))),
    "PAWindowIcon": (NAVY, lambda p: (frame_mark(p), fill(p, 7, 12, 25, 14, W))),
    "VAV_SaveCSV": (GREEN, lambda p: bars(p, (8, 14, 20))),
    "VAV_SavePCAP": (GREEN, lambda p: (frame_mark(p), bars(p, (14,), 11, 21))),
    "VAV_LA_TRIG": (AMBER, lambda p: (wave(p), fill(p, 15, 5, 17, 27, RED))),
    "VAV_Threshold": (BLUE, lambda p: (wave(p), fill(p, 4, 15, 28, 17, AMBER))),
    "AutoThre2": (GREEN, lambda p: (wave(p), fill(p, 4, 15, 28, 17, W))),
    "VAV_ReRun": (GREEN, lambda p: (play(p), fill(p, 4, 4, 8, 28, W))),
    "VAV_Detect": (TEAL, lambda p: (frame_mark(p), fill(p, 12, 12, 20, 20, W))),
    "VAV_CLK_INT": (PURPLE, wave),
    "SPA_ChDeskew": (PURPLE, lambda p: bars(p, (9, 20), 5, 20) or bars(p, (14, 25), 12, 27)),
    "SPA_GlitchFilter": (PURPLE, lambda p: (wave(p), fill(p, 4, 26, 28, 28, W))),
    "Timing_chk": (PURPLE, lambda p: (cursor(p), wave(p))),
    "VAV_AddCursor": (RED, lambda p: (cursor(p), fill(p, 20, 20, 28, 22, W), fill(p, 23, 17, 25, 25, W))),
    "VAV_DelCursor": (RED, lambda p: (cursor(p), fill(p, 20, 20, 28, 22, W))),
    "VAV_MOVE_TO": (RED, lambda p: (cursor(p), arrow_right(p))),
    "AddCmt_Text32": (AMBER, lambda p: (frame_mark(p), bars(p, (12, 18), 11, 21))),
    "VAV_LANG": (BLUE, lambda p: (frame_mark(p), minus(p), fill(p, 14, 7, 18, 25, W))),
    # Cursor move tool and cursor measurement bar.
    "CM_Left": (RED, arrow_left),
    "CM_Right": (RED, arrow_right),
    "CM_Multi_Left": (RED, lambda p: (arrow_left(p), fill(p, 26, 7, 28, 25, W))),
    "CM_Multi_Right": (RED, lambda p: (arrow_right(p), fill(p, 4, 7, 6, 25, W))),
    "VAV_CSR_TIME": (TEAL, lambda p: (fill(p, 7, 6, 9, 26, W), fill(p, 23, 6, 25, 26, W), fill(p, 9, 15, 23, 17, W))),
    "VAV_CSR_FREQ": (TEAL, wave),
    "VAV_CSR_TRANS": (TEAL, lambda p: (fill(p, 7, 6, 9, 26, W), fill(p, 23, 6, 25, 26, W), bars(p, (10, 15, 20), 12, 20))),
    # Include-waveform choice "hide" and the PA window menu.
    "VAV_ProtocolWaveformHide": (GREY, lambda p: (wave(p), cross(p))),
    "VAV_ShowSearchResult": (NAVY, lambda p: (frame_mark(p), bars(p, (12, 18), 11, 21))),
    "VAV_ShowSplitWin": (NAVY, lambda p: (frame_mark(p), fill(p, 15, 7, 17, 25, W))),
    "VAV_ShowLeftWin": (NAVY, lambda p: (frame_mark(p), fill(p, 9, 9, 16, 23, W))),
    "VAV_ShowRightWin": (NAVY, lambda p: (frame_mark(p), fill(p, 16, 9, 23, 23, W))),
}


# "Searching" animation: one more dot lit on each step.
def search_step(n):
    def mark(p):
        frame_mark(p)
        for i in range(n + 1):
            fill(p, 10 + 4 * i, 15, 12 + 4 * i, 17, W)
    return mark


for _n in range(4):
    ICONS["VAV_SearchTxt_%d" % _n] = (BLUE, search_step(_n))

# Language pictures: bands of colour, 80 x 22.
LANGS = {
    "english": [(40, 60, 140, 255), (255, 255, 255, 255), (190, 40, 50, 255)],
    "tw": [(190, 40, 50, 255), (40, 60, 140, 255), (190, 40, 50, 255)],
    "cn": [(200, 40, 40, 255), (230, 190, 40, 255), (200, 40, 40, 255)],
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "toolbar")
    os.makedirs(out, exist_ok=True)
    for name, (colour, mark) in ICONS.items():
        size = 22 if name == "VAV_LANG" else 32
        pix = tile(colour, size)
        if size == 32:
            mark(pix)
        else:
            fill(pix, 6, 10, 16, 12, W)
            fill(pix, 10, 6, 12, 16, W)
        png(os.path.join(out, name + ".png"), size, size, pix)
    for name, bands in LANGS.items():
        pix = canvas(80, 22, CLEAR)
        for i, c in enumerate(bands):
            fill(pix, 0, 1 + i * 7, 80, 1 + (i + 1) * 7, c)
        png(os.path.join(out, name + ".png"), 80, 22, pix)


if __name__ == "__main__":
    main()
