#!/usr/bin/env python3
"""Draws the pictures of the PA channel panel into pachannel/:

  PA_LA_CH.png, PA_I2C.png, PA_CAN.png, PA_RS485.png, PA_RS485_Tx.png,
  PA_DP_AUX.png   300x80  connector outlines (LA: two rows of 8 pins; the
                          dedicated ports: a plug with 2..4 coloured pins)
  PA_LA_R00..15   20x16   pin in use (hue by channel)
  PA_LA_D00..15   20x16   unusable pin (grey, crossed)
  VAV_Detect.png  16x16   detect button: a pulse over a blue tile
  VAV_Question.png 20x20  no rate found: a question mark

Draws with pngdraw.py. Usage: gen_pa_channel_pictures.py [folder]
"""
import colorsys
import os

from pngdraw import CLEAR, WHITE, canvas, fill, output_folder, png, tile

BODY = (50, 50, 60, 255)
EDGE = (170, 170, 180, 255)
PIN = (200, 170, 60, 255)


def connector(path, pins):
    w, h = 300, 80
    pix = canvas(w, h, CLEAR)
    fill(pix, 0, 0, w, h, EDGE)
    fill(pix, 2, 2, w - 2, h - 2, BODY)
    if pins is None:  # LA connector: 8 pin pairs at the panel's pin places
        for i in range(16):
            x = (i // 2) * 31 + i // 4 + 37
            y = 50 if i % 2 == 0 else 12
            fill(pix, x + 4, y + 3, x + 16, y + 13, PIN)
    else:
        for k, colour in enumerate(pins):
            x = 60 + k * 50
            fill(pix, x, 25, x + 30, 55, colour)
    png(path, w, h, pix)


def pin(path, ch, used):
    pix = canvas(20, 16, CLEAR)
    if used:
        r, g, b = colorsys.hsv_to_rgb(ch / 16.0, 0.8, 1.0)
        fill(pix, 1, 1, 19, 15, (int(r * 255), int(g * 255), int(b * 255), 255))
    else:
        fill(pix, 1, 1, 19, 15, (110, 110, 110, 255))
        for i in range(14):
            fill(pix, 3 + i, 1 + i, 4 + i, 2 + i, (30, 30, 30, 255))
            fill(pix, 16 - i, 1 + i, 17 - i, 2 + i, (30, 30, 30, 255))
    png(path, 20, 16, pix)


def detect(path):
    pix = tile((50, 100, 200, 255))
    fill(pix, 2, 11, 6, 13, WHITE)
    fill(pix, 5, 4, 7, 13, WHITE)
    fill(pix, 5, 4, 11, 6, WHITE)
    fill(pix, 10, 4, 12, 13, WHITE)
    fill(pix, 10, 11, 14, 13, WHITE)
    png(path, 16, 16, pix)


def question(path):
    pix = canvas(20, 20, CLEAR)
    c = (255, 200, 0, 255)
    fill(pix, 6, 2, 14, 4, c)
    fill(pix, 12, 2, 15, 9, c)
    fill(pix, 9, 8, 14, 10, c)
    fill(pix, 9, 8, 11, 13, c)
    fill(pix, 9, 15, 11, 18, c)
    png(path, 20, 20, pix)


def main():
    out = os.path.join(output_folder(), "pachannel")
    os.makedirs(out, exist_ok=True)
    red, blue, green, grey = (220, 60, 60, 255), (60, 110, 220, 255), (60, 180, 90, 255), (150, 150, 150, 255)
    connector(os.path.join(out, "PA_LA_CH.png"), None)
    connector(os.path.join(out, "PA_I2C.png"), [blue, green, grey])
    connector(os.path.join(out, "PA_CAN.png"), [red, blue, grey])
    connector(os.path.join(out, "PA_RS485.png"), [green, red, grey])
    connector(os.path.join(out, "PA_RS485_Tx.png"), [green, red, blue, grey])
    connector(os.path.join(out, "PA_DP_AUX.png"), [blue, red, grey])
    for i in range(16):
        pin(os.path.join(out, "PA_LA_R%02d.png" % i), i, True)
        pin(os.path.join(out, "PA_LA_D%02d.png" % i), i, False)
    detect(os.path.join(out, "VAV_Detect.png"))
    question(os.path.join(out, "VAV_Question.png"))


if __name__ == "__main__":
    main()
