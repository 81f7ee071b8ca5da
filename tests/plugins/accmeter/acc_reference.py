#!/usr/bin/env python3
"""Reference of the accelerometer report's acceleration cells, written from
the sensor's definition: python3 acc_reference.py <in> <out>.

Input: "fs <g>" (the full scale), then one "tx <mosi bytes> | <miso bytes>"
line per SPI transfer (hexadecimal, as sigrok-cli's spi decoder gives the
transfers; the first MOSI byte is the command). Output: per data byte of
the report, in order, "<axis> <text>": the axis column (X, Y, Z turn with
every data byte of the report) and the acceleration, a signed 16-bit value
whose high byte is the byte read on MISO, times the full scale over 2^15.
"""
import sys


def main():
    fs, axis = 2, 0
    with open(sys.argv[1]) as src, open(sys.argv[2], "w") as out:
        for line in src:
            f = line.split()
            if not f:
                continue
            if f[0] == "fs":
                fs = int(f[1])
                continue
            bar = f.index("|")
            miso = [int(x, 16) for x in f[bar + 1:]]
            for byte in miso[1:]:  # the command byte's MISO byte is no data
                raw = (byte << 8) - (1 << 16) if byte & 0x80 else byte << 8
                out.write("%s %.3fG\n" % ("XYZ"[axis], raw / 32768.0 * fs))
                axis = (axis + 1) % 3


if __name__ == "__main__":
    main()
