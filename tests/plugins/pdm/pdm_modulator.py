#!/usr/bin/env python3
"""A PDM microphone and its reference receiver, written from the definitions
rather than from the decoder: a second-order sigma-delta modulator turns a
sine into one bit per clock edge, and a three-stage CIC filter (three running
sums of the +1/-1 stream taken at every R-th bit, then three differences of
those samples) gives the 16-bit PCM a receiver reads (low 16 bits, two's
complement).

usage: pdm_modulator.py CHANNELS RATIO WINDOWS
prints, per channel (L, then R when CHANNELS is 2):
  "bits <c> <0/1 string>"      the modulated bits, in time order
  "samples <c> <v> <v> ..."    the reference PCM, one value per full window
"""
import sys

import numpy as np


def modulate(n, period, amplitude, phase):
    t = np.arange(n)
    x = amplitude * np.sin(2 * np.pi * t / period + phase)
    bits = np.zeros(n, dtype=np.int64)
    i1 = i2 = 0.0
    y = 0.0
    for k in range(n):
        i1 += x[k] - y
        i2 += i1 - y
        bits[k] = 1 if i2 >= 0 else 0
        y = 1.0 if bits[k] else -1.0
    return bits


def cic(bits, ratio):
    x = 2 * bits - 1
    s3 = np.cumsum(np.cumsum(np.cumsum(x)))
    y = s3[ratio - 1 :: ratio]
    for _ in range(3):
        y = np.diff(y, prepend=0)
    return ((y + 0x8000) % 0x10000) - 0x8000


def main():
    channels, ratio, windows = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    n = ratio * windows
    for c in range(channels):
        bits = modulate(n, ratio * 9.5, 0.5 - 0.2 * c, 0.7 * c)
        name = "LR"[c]
        print("bits", name, "".join(str(int(b)) for b in bits))
        print("samples", name, " ".join(str(int(v)) for v in cic(bits, ratio)))


if __name__ == "__main__":
    main()
