#!/usr/bin/env python3
"""Wiegand line encoder for the tests: writes a two-signal VCD (signals "d0"
and "d1", 1 us a step, both idle high) from tokens on the command line.

  idle:US              both lines high for US microseconds
  bits:BITS[:LOW:GAP]  a pulse train, one bit a character ('0' a low pulse on
                       Data 0, '1' on Data 1), each pulse LOW us (100) and
                       followed by GAP us high (900)
  card:FAC:CARD[:LOW:GAP]  a 26-bit frame: even parity, facility code (8
                       bits, hex), card number (16 bits, hex), odd parity
  parity:BITS[:LOW:GAP]  the data bits BITS between their parity bits
  flip:FAC:CARD:I      the same frame with bit I inverted
  both:US              both lines low for US microseconds
  random:SEED:N        N frames of 26, 34, 35 or 37 bits with their parities
                       (some broken on purpose), 6 to 20 ms apart
"""
import random
import sys


class Lines:
    def __init__(self):
        self.t = 0
        self.level = (1, 1)
        self.changes = [(0, (1, 1))]

    def hold(self, level, us):
        if level != self.level:
            if self.changes[-1][0] == self.t:
                self.changes[-1] = (self.t, level)
            else:
                self.changes.append((self.t, level))
            self.level = level
        self.t += us

    def bit(self, v, low=100, gap=900):
        self.hold((1, 0) if v else (0, 1), low)
        self.hold((1, 1), gap)

    def bits(self, text, low=100, gap=900):
        for c in text:
            self.bit(int(c), low, gap)

    def vcd(self):
        out = ["$timescale 1 us $end", "$scope module wiegand $end", "$var wire 1 ! d0 $end",
               "$var wire 1 \" d1 $end", "$upscope $end", "$enddefinitions $end"]
        for t, (d0, d1) in self.changes:
            out.append("#%d" % t)
            out.append("%d!" % d0)
            out.append("%d\"" % d1)
        out.append("#%d" % (self.t + 10))
        return "\n".join(out) + "\n"


def with_parity(data):
    """Leading even parity over the first half, trailing odd over the second."""
    n = len(data) + 2
    half = n // 2
    first = data[:half - 1]
    second = data[half - 1:]
    lead = str(first.count("1") % 2)
    trail = str(1 - second.count("1") % 2)
    return lead + data + trail


def card(fac, number):
    return with_parity(format(fac, "08b") + format(number, "016b"))


def random_frames(lines, seed, count):
    rnd = random.Random(seed)
    for _ in range(count):
        lines.hold((1, 1), rnd.randint(6000, 20000))
        n = rnd.choice([26, 34, 35, 37])
        data = "".join(rnd.choice("01") for _ in range(n - 2))
        frame = with_parity(data)
        if rnd.random() < 0.2:
            i = rnd.randrange(n)
            frame = frame[:i] + ("1" if frame[i] == "0" else "0") + frame[i + 1:]
        lines.bits(frame, rnd.randint(85, 115), rnd.randint(850, 1900))


def main():
    path, tokens = sys.argv[1], sys.argv[2:]
    lines = Lines()
    for tok in tokens:
        f = tok.split(":")
        if f[0] == "idle":
            lines.hold((1, 1), int(f[1]))
        elif f[0] == "bits":
            if len(f) > 2:
                lines.bits(f[1], int(f[2]), int(f[3]))
            else:
                lines.bits(f[1])
        elif f[0] == "card" and len(f) > 3:
            lines.bits(card(int(f[1], 16), int(f[2], 16)), int(f[3]), int(f[4]))
        elif f[0] in ("card", "flip"):
            frame = card(int(f[1], 16), int(f[2], 16))
            if f[0] == "flip":
                i = int(f[3])
                frame = frame[:i] + ("1" if frame[i] == "0" else "0") + frame[i + 1:]
            lines.bits(frame)
        elif f[0] == "parity":
            if len(f) > 2:
                lines.bits(with_parity(f[1]), int(f[2]), int(f[3]))
            else:
                lines.bits(with_parity(f[1]))
        elif f[0] == "both":
            lines.hold((0, 0), int(f[1]))
        elif f[0] == "random":
            random_frames(lines, int(f[1]), int(f[2]))
        else:
            sys.exit("unknown token " + tok)
    with open(path, "w") as out:
        out.write(lines.vcd())


if __name__ == "__main__":
    main()
