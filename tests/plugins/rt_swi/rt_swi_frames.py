#!/usr/bin/env python3
"""RT_SWI traffic for the decoder tests, written from the interface's own
rules: a frame is a break (a long low), its recovery (a fixed high), then
bytes of eight bits, most significant first, each bit a low whose length
gives its value and a high; a line held for more than 1 ms ends the frame.
The items a decoder should give come from where the frames were laid: a
byte ends at the falling edge that starts the next byte, the last byte of a
frame mid-way into the bit-high window (563.5 us in the slow set, 550.9 us
in the fast one) after its last rising edge, then a one-sample stop and the
idle line up to the next change. Item k ends at the position printed with
it; the position array starts with 0.

  rt_swi_frames.py cases RATE SEED COUNT   COUNT random lines at RATE Hz:
      case NAME / c POS LEVEL ... / i CODE END ... / t TAIL
  rt_swi_frames.py scene FILE              the LA scene as a VCD (1 ns steps)
"""
import random
import sys
from fractions import Fraction

BYTE, BREAK, RECOVERY, STOP, IDLE = 0x80000000, 0xF0000000, 0xE0000000, 0x70000000, 0x10000000

# Nominal times of each set in us, inside their windows and clear of the
# other set's break window: break low, recovery high, 1 low, 0 low, bit high.
SETS = {
    0: dict(brk=110, rec=55, one=50, zero=70, high=100),
    1: dict(brk=35, rec=Fraction(35, 2), one=7, zero=21, high=10),
}
# Mid-points of the bit-high windows (0.9 of 30 or 2 us to 1.1 of 1000 us).
MID = {0: (Fraction(27) + 1100) / 2, 1: (Fraction(18, 10) + 1100) / 2}


class Line:
    def __init__(self, rate):
        self.per_us = Fraction(rate, 1_000_000)
        self.t = 0
        self.level = 1
        self.changes = [(0, 1)]
        self.items = []
        self.pending_last = None  # (rise, set, index, value) of a frame's last byte

    def samples(self, us):
        n = Fraction(us) * self.per_us
        assert n.denominator == 1, "times fall on whole samples"
        return int(n)

    def hold(self, level, us):
        if level != self.level:
            self.changes.append((self.t, level))
            self.level = level
        self.t += self.samples(us)

    def close_frame(self, end):
        """The last byte of the frame before: ended by the long line."""
        if self.pending_last is None:
            return
        rise, s, index, value = self.pending_last
        stop = int(rise + MID[s] * self.per_us)  # floor: both are positive
        self.items.append((BYTE + (index << 8) + value, min(stop, end)))
        self.items.append((STOP, min(stop + 1, end)))
        self.items.append((IDLE + index, end))
        self.pending_last = None

    def frame(self, s, data, gap_us=1500):
        p = SETS[s]
        self.hold(1, gap_us)
        # The falling edge that ends the idle line begins the break.
        if self.pending_last is None:
            self.items.append((IDLE, self.t))
        else:
            self.close_frame(self.t)
        self.hold(0, p["brk"])
        self.items.append((BREAK, self.t))
        self.hold(1, p["rec"])
        self.items.append((RECOVERY, self.t))
        for index, value in enumerate(data):
            if index > 0:
                # The falling edge of this byte's first bit ends the one before.
                self.items.append((BYTE + ((index - 1) << 8) + data[index - 1], self.t))
            for k in range(7, -1, -1):
                self.hold(0, p["one"] if value >> k & 1 else p["zero"])
                rise = self.t
                if index == len(data) - 1 and k == 0:
                    # Its high is the idle line that follows.
                    self.pending_last = (rise, s, index, value)
                    break
                self.hold(1, p["high"])

    def finish(self, tail_us=2000):
        self.hold(1, tail_us)
        self.close_frame(self.t)
        if not self.items or self.items[-1][0] & 0xF0000000 != IDLE:
            self.items.append((IDLE, self.t))


def random_line(rate, rng):
    line = Line(rate)
    for _ in range(rng.randint(1, 4)):
        s = rng.randint(0, 1)
        data = [rng.randrange(256) for _ in range(rng.choice([2, 3, 5, 18, 20]))]
        line.frame(s, data, gap_us=rng.choice([1100, 1500, 3000]))
    line.finish()
    return line


def cases(rate, seed, count):
    rng = random.Random(seed)
    for n in range(count):
        line = random_line(rate, rng)
        print("case random%d" % n)
        print("c " + " ".join("%d %d" % c for c in line.changes))
        print("i " + " ".join("%08X %d" % i for i in line.items))
        print("t %d" % line.t)


def scene(path):
    # Both timing sets: a command-only frame, one with three data bytes and
    # one with twenty (two report rows), 1.5 ms of idle line apart.
    line = Line(1_000_000_000)
    line.frame(0, [0x12, 0x34])
    line.frame(1, [0xA5, 0x5A, 0x01, 0x80, 0xFF])
    line.frame(1, [0x40, 0x41] + list(range(20)))
    line.finish()
    with open(path, "w") as f:
        f.write("$comment rt_swi_frames.py scene $end\n$timescale 1 ns $end\n$scope module rt_swi $end\n"
                "$var wire 1 ! rt_swi $end\n$upscope $end\n$enddefinitions $end\n")
        for pos, level in line.changes:
            f.write("#%d\n%d!\n" % (pos, level))
        f.write("#%d\n" % line.t)


def main():
    a = sys.argv[1:]
    if a and a[0] == "cases":
        cases(int(a[1]), int(a[2]), int(a[3]))
    elif a and a[0] == "scene":
        scene(a[1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
