#!/usr/bin/python3
"""Random HDLC frames on one line as a VCD (1 us a sample, 9600 bit/s).

hdlc_frames.py MODE SEED COUNT OUT.vcd

MODE is nrzi0, uart, nrzspace or manchester. Each frame is a flag, an
address, a control byte, 1..20 information bytes, the FCS (CRC-16/X-25,
low byte first) and a closing flag; bits go least significant first. In the
synchronous modes five ones in a row are followed by a stuffed zero outside
the flags. UART sends each byte as a character (start, eight bits, stop).

Prints one line per frame: "f" and the frame's bytes in hex as sent.
"""
import random
import sys

import crcmod.predefined

BIT = 104  # samples of one bit at 1 MHz
HALF = BIT // 2
FLAG = 0x7E


def frame_bytes(rng):
    address = rng.randrange(256)
    control = rng.choice([rng.randrange(256) & 0xFE,  # I
                          (rng.randrange(256) & 0xF3) | 0x01,  # S
                          0x03, 0x3F, 0x73, 0x13])  # U: UI, SABM, UA, UI+P
    info = bytes(rng.randrange(256) for _ in range(rng.randint(1, 20)))
    body = bytes([address, control]) + info
    fcs = crcmod.predefined.mkCrcFun("x-25")(body)
    return body + bytes([fcs & 0xFF, fcs >> 8])


def lsb_bits(value):
    return [(value >> i) & 1 for i in range(8)]


def stuffed_bits(frame):
    """Flag, stuffed body, flag."""
    bits = lsb_bits(FLAG)
    ones = 0
    for byte in frame:
        for b in lsb_bits(byte):
            bits.append(b)
            ones = ones + 1 if b else 0
            if ones == 5:
                bits.append(0)
                ones = 0
    return bits + lsb_bits(FLAG)


class Line:
    def __init__(self, level):
        self.t = 0
        self.level = level
        self.changes = [(0, level)]

    def set(self, level):
        if level != self.level:
            self.level = level
            if self.changes[-1][0] == self.t:
                self.changes[-1] = (self.t, level)
            else:
                self.changes.append((self.t, level))

    def hold(self, samples):
        self.t += samples


def write(line, path):
    with open(path, "w") as f:
        f.write("$timescale 1 us $end\n$scope module bus $end\n")
        f.write("$var wire 1 ! data $end\n$upscope $end\n$enddefinitions $end\n")
        for t, level in line.changes:
            f.write("#%d\n%d!\n" % (t, level))
        f.write("#%d\n" % (line.t + 10))


def main():
    mode, seed, count, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    rng = random.Random(seed)
    frames = [frame_bytes(rng) for _ in range(count)]
    if mode == "nrzi0":  # a 0 changes the line; idle low
        line = Line(0)
        line.hold(30 * BIT)
        for frame in frames:
            for b in stuffed_bits(frame):
                if b == 0:
                    line.set(line.level ^ 1)
                line.hold(BIT)
            line.set(0)
            line.hold(30 * BIT)
    elif mode == "uart":  # idle high; a lead character ends the idle
        line = Line(1)
        line.hold(30 * BIT)
        for chars in [bytes([0])] + [bytes([FLAG]) + f + bytes([FLAG]) for f in frames]:
            for byte in chars:
                for b in [0] + lsb_bits(byte) + [1]:
                    line.set(b)
                    line.hold(BIT)
            line.hold(10 * BIT)
        line.hold(30 * BIT)
    elif mode == "nrzspace":  # the bit is the level; idle high
        line = Line(1)
        line.hold(40 * BIT)
        for frame in frames:
            for b in stuffed_bits(frame):
                line.set(b)
                line.hold(BIT)
            line.set(1)
            line.hold(40 * BIT)
    elif mode == "manchester":  # 1: low then high, 0: high then low; idle low
        line = Line(0)
        line.hold(40 * BIT)
        for frame in frames:
            for b in [0, 1, 1, 1, 1, 1] + stuffed_bits(frame):
                line.set(1 - b)
                line.hold(HALF)
                line.set(b)
                line.hold(HALF)
            line.set(0)
            line.hold(40 * BIT)
    else:
        sys.exit("unknown mode " + mode)
    write(line, out)
    for frame in frames:
        print("f " + " ".join("%02X" % b for b in frame))


if __name__ == "__main__":
    main()
