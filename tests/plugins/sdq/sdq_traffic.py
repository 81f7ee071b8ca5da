#!/usr/bin/env python3
"""SDQ line traffic for the plug-in's tests, and an independent reader of it.

The encoder follows the bus as the battery memories define it: a transaction
is a reset low of at least 480 us, the device's presence low after a short
high, then bytes in time slots, least significant bit first (a 1 a short low,
a 0 a long low); BQ2025 talks in 10 us bit cells (a 1 a low under 5 us) with
commands apart by gaps of the idle-high line.

  sdq_traffic.py line RATE TOKEN...     a built line
  sdq_traffic.py random-tx RATE SEED N  N random transactions
  sdq_traffic.py random-cmd RATE SEED N N random BQ2025 commands
  sdq_traffic.py read-tx RATE           stdin's changes read as transactions
  sdq_traffic.py read-cmd RATE          stdin's changes read as BQ2025 commands
  sdq_traffic.py scene FILE             the LA scene as a VCD (1 ns steps)

Line output: "c POS LEVEL" per change (the first at 0), "m NAME POS" for
positions a test checks, "x HEX..." for each transaction or command written,
"t TAIL" last. Reader output: "x HEX..." per transaction or command read.

Tokens: high:US, low:US, reset (500 us low, 30 us high, 100 us presence, 20 us
high), tx:HH,HH,... (slots of 65 us), cmd:HH,HH,... (10 us cells), bits:0101
(cells), cell:US (the cell period), lows:ONE,ZERO (cell lows in us).
"""
import random
import sys


class Line:
    def __init__(self, rate):
        self.k = rate / 1e6  # samples per microsecond
        self.t = 0.0  # microseconds
        self.high = True
        self.changes = [(0, 1)]
        self.marks = []
        self.written = []
        self.cell = 10.0
        self.lows = (2.0, 7.0)

    def pos(self, us=None):
        return int(round((self.t if us is None else us) * self.k))

    def level(self, high, us):
        if high != self.high:
            self.changes.append((self.pos(), 1 if high else 0))
            self.high = high
        self.t += us

    def mark(self, name):
        self.marks.append((name, self.pos()))

    def reset(self, low=500.0, gap=30.0, presence=100.0, recovery=20.0):
        self.mark("reset")
        self.level(False, low)
        self.mark("presence")
        self.level(True, gap)
        self.level(False, presence)
        self.level(True, recovery)

    def slot(self, one, low1=6.0, low0=60.0, slot=65.0):
        low = low1 if one else low0
        self.level(False, low)
        self.level(True, slot - low)

    def tx(self, data, timing=None):
        self.written.append(data)
        for i, b in enumerate(data):
            self.mark("byte%d" % i)
            for k in range(8):
                if k == 7:
                    self.mark("eighth")
                if timing:
                    self.slot((b >> k) & 1, *timing())
                else:
                    self.slot((b >> k) & 1)

    def cell_bit(self, one, low=None, cell=None):
        low = low if low is not None else self.lows[0 if one else 1]
        cell = cell if cell is not None else self.cell
        self.level(False, low)
        self.level(True, cell - low)

    def cmd(self, data, jitter=None):
        self.written.append(data)
        for i, b in enumerate(data):
            self.mark("byte%d" % i)
            for k in range(8):
                one = (b >> k) & 1
                if jitter:
                    low, cell = jitter(one)
                    self.cell_bit(one, low, cell)
                else:
                    self.cell_bit(one)
            self.mark("end%d" % i)

    def token(self, tok):
        name, _, arg = tok.partition(":")
        if name in ("high", "low"):
            self.level(name == "high", float(arg))
        elif name == "reset":
            self.reset()
        elif name == "tx":
            self.tx([int(h, 16) for h in arg.split(",")])
        elif name == "cmd":
            self.cmd([int(h, 16) for h in arg.split(",")])
        elif name == "bits":
            for c in arg:
                self.cell_bit(c == "1")
        elif name == "cell":
            self.cell = float(arg)
        elif name == "lows":
            a, b = arg.split(",")
            self.lows = (float(a), float(b))
        else:
            raise SystemExit("unknown token " + tok)

    def dump(self):
        out = ["c %d %d" % c for c in self.changes]
        out += ["m %s %d" % m for m in self.marks]
        out += ["x " + " ".join("%02X" % b for b in d) for d in self.written]
        out.append("t %d" % self.pos())
        print("\n".join(out))


def random_tx(rate, seed, n):
    rng = random.Random(seed)
    line = Line(rate)
    line.level(True, 700)

    def timing():
        # Within the slot limits: a 1 low 1-12 us, a 0 low 60-100 us, the
        # slot ends after at least 3 us high.
        low1 = rng.uniform(1.5, 12)
        low0 = rng.uniform(60, 100)
        return low1, low0, max(low0 + rng.uniform(3, 10), rng.uniform(60, 110))

    for _ in range(n):
        line.reset(rng.uniform(490, 700), rng.uniform(20, 45), rng.uniform(70, 230), rng.uniform(5, 30))
        line.tx([rng.randrange(256) for _ in range(rng.randint(2, 12))], timing)
        line.level(True, rng.uniform(600, 1500))
    line.level(True, 1000)
    line.dump()


def random_cmd(rate, seed, n):
    rng = random.Random(seed)
    line = Line(rate)
    line.level(True, 200)

    def jitter(one):
        return (rng.uniform(1, 3.5) if one else rng.uniform(6, 8.5)), rng.uniform(9.6, 10.4)

    for _ in range(n):
        line.cmd([rng.randrange(256) for _ in range(rng.randint(1, 20))], jitter)
        line.level(True, rng.uniform(80, 250))
    line.dump()


def read_changes():
    changes = []
    for l in sys.stdin:
        f = l.split()
        if f and f[0] == "c":
            changes.append((int(f[1]), int(f[2])))
    return changes


def level_at(changes, pos):
    lv = changes[0][1]
    for p, v in changes:
        if p > pos:
            break
        lv = v
    return lv


def read_tx(rate):
    # The bus master's way: a low of 480 us or more resets, a low after it is
    # the presence, and each later fall opens a slot read 15 us into it.
    changes = read_changes()
    k = rate / 1e6
    out, cur, bits = [], None, []
    falls = [(i, p) for i, (p, v) in enumerate(changes) if v == 0 and i > 0]
    i = 0
    while i < len(falls):
        idx, p = falls[i]
        rise = changes[idx + 1][0] if idx + 1 < len(changes) else None
        if rise is not None and rise - p >= 480 * k:
            if cur is not None:
                out.append(cur)
            cur, bits = [], []
            i += 2  # the presence pulse follows
            continue
        if cur is not None:
            bits.append(level_at(changes, p + int(15 * k)))
            if len(bits) == 8:
                cur.append(sum(b << n for n, b in enumerate(bits)))
                bits = []
        i += 1
    if cur is not None:
        out.append(cur)
    for d in out:
        print("x " + " ".join("%02X" % b for b in d))


def read_cmd(rate):
    # Each fall opens a cell read 5 us into it; a high of over 30 us ends a command.
    changes = read_changes()
    k = rate / 1e6
    out, cur, bits, last_rise = [], [], [], None
    for i, (p, v) in enumerate(changes):
        if i == 0:
            continue
        if v == 1:
            last_rise = p
            continue
        if last_rise is not None and p - last_rise > 30 * k and cur:
            out.append(cur)
            cur, bits = [], []
        bits.append(level_at(changes, p + int(5 * k)))
        if len(bits) == 8:
            cur.append(sum(b << n for n, b in enumerate(bits)))
            bits = []
    if cur:
        out.append(cur)
    for d in out:
        print("x " + " ".join("%02X" % b for b in d))


def scene(path):
    # Read ROM, a memory read with its address and CRC, and a one-byte
    # command closed by the next reset, 1 ms of idle line apart.
    line = Line(1e9)
    line.level(True, 200)
    for tok in ["reset", "tx:33,09,5A,3C,1F,00,00,00,B2", "high:1000", "reset", "tx:F0,00,00,A1",
                "high:300", "reset", "tx:CC", "high:100", "reset", "tx:CC,55,AA", "high:1000"]:
        line.token(tok)
    with open(path, "w") as f:
        f.write("$comment sdq_traffic.py scene $end\n$timescale 1 ns $end\n$scope module sdq $end\n"
                "$var wire 1 ! sdq $end\n$upscope $end\n$enddefinitions $end\n")
        for p, v in line.changes:
            f.write("#%d\n%d!\n" % (p, v))
        f.write("#%d\n" % line.pos())


def main():
    a = sys.argv[1:]
    if a[0] == "line":
        line = Line(float(a[1]))
        for tok in a[2:]:
            line.token(tok)
        line.dump()
    elif a[0] == "random-tx":
        random_tx(float(a[1]), int(a[2]), int(a[3]))
    elif a[0] == "random-cmd":
        random_cmd(float(a[1]), int(a[2]), int(a[3]))
    elif a[0] == "read-tx":
        read_tx(float(a[1]))
    elif a[0] == "read-cmd":
        read_cmd(float(a[1]))
    elif a[0] == "scene":
        scene(a[1])


if __name__ == "__main__":
    main()
