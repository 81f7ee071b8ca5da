#!/usr/bin/env python3
"""Draws the picture of the SPI trigger's frame guard time into
spiframeguard/SPI_FrameGuard.png (240 x 120): two bursts of SCK pulses with
MOSI data under them, and a bracket over the idle gap between the bursts,
the time after which the next clock edge starts a new frame.

Draws with pngdraw.py.
Usage: gen_spi_frame_guard.py [folder]
"""
import os

from pngdraw import WHITE, canvas, fill, output_folder, png, trace

W, H = 240, 120
SCK_INK = (170, 60, 20, 255)
DATA_INK = (20, 90, 180, 255)
MARK = (30, 30, 30, 255)


def main():
    pix = canvas(W, H, WHITE)
    step = 8
    clock = [0, 1] * 5
    data = [1, 1, 0, 0, 1, 1, 1, 1, 0, 0]
    # First frame from 10, second from 150; the gap between is the guard.
    for x0 in (10, 150):
        trace(pix, x0, x0 + len(clock) * step, 60, 40, clock, step, SCK_INK)
        trace(pix, x0, x0 + len(data) * step, 100, 80, data, step, DATA_INK)
    fill(pix, 92, 60, 150, 62, SCK_INK)
    fill(pix, 92, 100, 150, 102, DATA_INK)
    # The bracket: two ticks and a bar between the bursts.
    fill(pix, 92, 16, 94, 30, MARK)
    fill(pix, 148, 16, 150, 30, MARK)
    fill(pix, 92, 22, 150, 24, MARK)
    for d in range(1, 5):
        fill(pix, 94 + d, 22 - d, 95 + d, 24 + d, MARK)
        fill(pix, 147 - d, 22 - d, 148 - d, 24 + d, MARK)
    folder = os.path.join(output_folder(), "spiframeguard")
    os.makedirs(folder, exist_ok=True)
    png(os.path.join(folder, "SPI_FrameGuard.png"), W, H, pix)


if __name__ == "__main__":
    main()
