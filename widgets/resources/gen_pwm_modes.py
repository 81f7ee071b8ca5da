#!/usr/bin/env python3
"""Draws the three chart-mode pictures of the PWM settings page into pwmmodes/
(120 x 60 each): a pulse train above the curve the chart shows for it.
Duty.png: pulses widening, a rising duty line; Freq.png: pulses closing up, a
rising frequency line; RPM.png: a toothed wheel beside its pulses.

Draws with pngdraw.py.
Usage: gen_pwm_modes.py [folder]
"""
import os

from pngdraw import WHITE, canvas, fill, output_folder, png, trace

W, H = 120, 60
PULSE = (20, 90, 180, 255)
CURVE = (200, 60, 20, 255)
AXIS = (60, 60, 60, 255)


def axes(pix):
    fill(pix, 6, 30, 8, 56, AXIS)
    fill(pix, 6, 54, 114, 56, AXIS)


def line(pix, x0, y0, x1, y1):
    for x in range(x0, x1):
        y = y0 + (y1 - y0) * (x - x0) // (x1 - x0)
        fill(pix, x, y, x + 2, y + 2, CURVE)


def duty():
    pix = canvas(W, H, WHITE)
    bits = []
    for high in (1, 2, 3, 4, 5):
        bits += [1] * high + [0] * (6 - high)
    trace(pix, 6, 114, 24, 6, bits, 3, PULSE)
    axes(pix)
    line(pix, 10, 50, 110, 34)
    return pix


def freq():
    pix = canvas(W, H, WHITE)
    bits = []
    for period in (8, 6, 5, 4, 3, 3, 2, 2):
        bits += [1] * (period // 2 or 1) + [0] * (period - (period // 2 or 1))
    trace(pix, 6, 114, 24, 6, bits, 3, PULSE)
    axes(pix)
    line(pix, 10, 50, 110, 34)
    return pix


def rpm():
    pix = canvas(W, H, WHITE)
    # The wheel: a ring with four teeth, each tooth one pulse.
    cx, cy, r = 20, 15, 10
    for y in range(cy - r - 3, cy + r + 4):
        for x in range(cx - r - 3, cx + r + 4):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if (r - 2) ** 2 <= d <= r * r:
                fill(pix, x, y, x + 1, y + 1, PULSE)
    for x0, y0 in ((cx - 1, cy - r - 3), (cx - 1, cy + r), (cx - r - 3, cy - 1), (cx + r, cy - 1)):
        fill(pix, x0, y0, x0 + 3, y0 + 3, PULSE)
    trace(pix, 40, 114, 24, 6, [1, 0, 0] * 8, 3, PULSE)
    axes(pix)
    line(pix, 10, 44, 110, 44)
    return pix


def main():
    folder = os.path.join(output_folder(), "pwmmodes")
    os.makedirs(folder, exist_ok=True)
    for name, draw in (("Duty.png", duty), ("Freq.png", freq), ("RPM.png", rpm)):
        png(os.path.join(folder, name), W, H, draw())


if __name__ == "__main__":
    main()
