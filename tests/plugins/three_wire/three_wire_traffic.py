#!/usr/bin/env python3
"""Writes 3-wire lines for the tests: HOLTEK LED/LCD driver-IC frames
(CS, WR, DATA, RD) and HT93LC46/66 EEPROM frames (CS, SK, DI, DO), written
from the parts' timing diagrams, independent of the decoder.

  three_wire_traffic.py line TOKEN...        changes and marks on stdout
  three_wire_traffic.py vcd RATE PATH TOKEN... the same line as a VCD file
  three_wire_traffic.py traffic SEED COUNT CHIP ORG  random EEPROM frames as tokens
  three_wire_traffic.py scene PATH           the scene of the end-to-end test

Levels: bit 0 CS, bit 1 WR/SK, bit 2 DATA/DI, bit 3 RD/DO.
Output lines: "c POS LEVELS" per change, "m NAME POS" per mark, "t TAIL".
Marks: "e" at every sampling edge of WR/SK, "r" at every sampling edge of
RD, "cs" at an assert, "rel" at a release and "last" at the last change
before it.

Tokens:
  h:N            half a clock period in samples (default 10)
  cs:low|high    the asserted level of CS (default low)
  edge:rise|fall the sampling edge (default rise)
  idle:N         N samples with nothing changing
  ee:F,F,...     an EEPROM frame; fields op=read|write|erase|special|raw,
                 raw=BITS (the first bits themselves), addr=HEX, ab=N
                 (address bits), words=HEX.HEX... (on DO for read), wb=N
  drv:F,F,...    a driver-IC frame; fields mode=BITS (3), addr=HEX (7 bits),
                 nibbles=HEX.HEX... (first bit each nibble's bit 0),
                 cmds=HEX.HEX... (9 bits each, first bit most significant),
                 seq=rX.wX... (nibbles clocked by RD or WR in turn),
                 bits=BITS (WR bits as they are)
  pulse          CS asserted and released with no clock edge
  open:F,...     an EEPROM frame left open (no release)
"""
import random
import sys


class Line:
    def __init__(self):
        self.t = 0
        self.levels = 0
        self.h = 10
        self.active_low = True
        self.rising = True
        self.changes = [(0, 0)]
        self.marks = []
        self.last = 0
        self.apply_idle()

    def apply_idle(self):
        lv = self.levels
        lv = (lv | 1) if self.active_low else (lv & ~1)
        lv = (lv & ~2) if self.rising else (lv | 2)
        lv = (lv & ~8) if self.rising else (lv | 8)
        self.set(lv)

    def set(self, levels):
        if levels == self.levels:
            return
        self.levels = levels
        if self.changes and self.changes[-1][0] == self.t:
            self.changes[-1] = (self.t, levels)
        else:
            self.changes.append((self.t, levels))
        self.last = self.t

    def mark(self, name):
        self.marks.append((name, self.t))

    def bit(self, line, value, clock=2, mark="e"):
        # data set up, then the sampling edge half a period later
        lv = (self.levels | line) if value else (self.levels & ~line)
        self.set(lv)
        self.t += self.h
        self.set(self.levels ^ clock)
        self.mark(mark)
        self.t += self.h
        self.set(self.levels ^ clock)
        # the next bit a sample later: a line read at the clock's return
        # (as the 93xx parts' DO is) still sees this one
        self.t += 1

    def assert_cs(self):
        self.t += self.h
        self.set((self.levels & ~1) if self.active_low else (self.levels | 1))
        self.mark("cs")
        self.t += self.h

    def release(self):
        self.t += self.h
        self.marks.append(("last", self.last))
        self.set((self.levels | 1) if self.active_low else (self.levels & ~1))
        self.mark("rel")
        self.t += self.h


def fields(text):
    out = {}
    for f in text.split(","):
        if "=" in f:
            k, v = f.split("=", 1)
            out[k] = v
    return out


def msb(value, bits):
    return [(value >> (bits - 1 - k)) & 1 for k in range(bits)]


def eeprom_frame(line, f, close=True):
    line.assert_cs()
    op = f.get("op", "read")
    raw = f.get("raw")
    first = [int(b) for b in raw] if raw else {
        "read": [1, 1, 0], "write": [1, 0, 1], "erase": [1, 1, 1], "special": [1, 0, 0]}[op]
    for b in first:
        line.bit(4, b)
    ab = int(f.get("ab", "7"))
    wb = int(f.get("wb", "8"))
    if "addr" in f:
        for b in msb(int(f["addr"], 16), ab):
            line.bit(4, b)
    for w in [x for x in f.get("words", "").split(".") if x]:
        for b in msb(int(w, 16), wb):
            # a read's words come on DO; DI then stays low
            if op == "read":
                lv = line.levels & ~4
                lv = (lv | 8) if b else (lv & ~8)
                line.set(lv)
                line.t += line.h
                line.set(line.levels ^ 2)
                line.mark("e")
                line.t += line.h
                line.set(line.levels ^ 2)
                line.t += 1
            else:
                line.bit(4, b)
    if close:
        line.release()


def driver_frame(line, f):
    line.assert_cs()
    for b in f.get("mode", ""):
        line.bit(4, int(b))
    if "addr" in f:
        for b in msb(int(f["addr"], 16), 7):
            line.bit(4, b)
    for b in f.get("bits", ""):
        line.bit(4, int(b))
    for n in [x for x in f.get("nibbles", "").split(".") if x]:
        v = int(n, 16)
        for k in range(4):
            line.bit(4, (v >> k) & 1)
    for c in [x for x in f.get("cmds", "").split(".") if x]:
        for b in msb(int(c, 16), 9):
            line.bit(4, b)
    for s in [x for x in f.get("seq", "").split(".") if x]:
        v = int(s[1:], 16)
        clock, mark = (8, "r") if s[0] == "r" else (2, "e")
        for k in range(4):
            line.bit(4, (v >> k) & 1, clock, mark)
    line.release()


def build(tokens):
    line = Line()
    for tok in tokens:
        name, _, arg = tok.partition(":")
        if name == "h":
            line.h = int(arg)
        elif name == "cs":
            line.active_low = arg != "high"
            line.apply_idle()
        elif name == "edge":
            line.rising = arg != "fall"
            line.apply_idle()
        elif name == "idle":
            line.t += int(arg)
        elif name == "ee":
            eeprom_frame(line, fields(arg))
        elif name == "open":
            eeprom_frame(line, fields(arg), close=False)
        elif name == "drv":
            driver_frame(line, fields(arg))
        elif name == "pulse":
            line.assert_cs()
            line.t += line.h
            line.release()
        else:
            raise SystemExit("unknown token " + tok)
    line.t += 4 * line.h
    return line


def write_line(line):
    out = []
    for pos, lv in line.changes:
        out.append("c %d %d" % (pos, lv))
    for name, pos in line.marks:
        out.append("m %s %d" % (name, pos))
    out.append("t %d" % line.t)
    sys.stdout.write("\n".join(out) + "\n")


def write_vcd(line, rate, path, names=("cs", "sk", "di", "do"), comment=None):
    ns = 1e9 / rate
    with open(path, "w") as f:
        if comment:
            f.write("$comment %s $end\n" % comment)
        f.write("$timescale 1 ns $end\n$scope module top $end\n")
        for k, n in enumerate(names):
            f.write("$var wire 1 %s %s $end\n" % (chr(33 + k), n))
        f.write("$upscope $end\n$enddefinitions $end\n")
        prev = None
        for pos, lv in line.changes:
            f.write("#%d\n" % int(round(pos * ns)))
            for k in range(4):
                b = (lv >> k) & 1
                if prev is None or ((prev >> k) & 1) != b:
                    f.write("%d%s\n" % (b, chr(33 + k)))
            prev = lv
        f.write("#%d\n" % int(round(line.t * ns)))


def traffic(seed, count, chip, org):
    ab = [[7, 6], [9, 8]][chip][org]
    wb = [8, 16][org]
    rng = random.Random(seed)
    toks = ["cs:high"]
    for _ in range(count):
        op = rng.choice(["read", "write", "erase"])
        # sigrok-cli's 93xx decoder stops at an address above a byte
        addr = rng.randrange(1 << min(ab, 8))
        f = "op=%s,addr=%x,ab=%d,wb=%d" % (op, addr, ab, wb)
        # a write takes one word; a read goes on through the next addresses
        if op != "erase":
            n = rng.randint(1, 3) if op == "read" else 1
            f += ",words=" + ".".join("%x" % rng.randrange(1 << wb) for _ in range(n))
        toks.append("ee:" + f)
        toks.append("idle:%d" % rng.randint(5, 60))
    return toks


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    cmd = sys.argv[1]
    if cmd == "line":
        write_line(build(sys.argv[2:]))
    elif cmd == "vcd":
        write_vcd(build(sys.argv[4:]), float(sys.argv[2]), sys.argv[3])
    elif cmd == "scene":
        # At the plug-in's defaults (RD used, chip select active low, rising
        # edges): a read-modify-write and a read of three nibbles, a 250 kHz
        # WR clock in 1-ns steps, 20 us of idle line around them.
        toks = ["h:2000", "idle:20000", "drv:mode=101,addr=5,seq=r3.w4", "idle:20000",
                "drv:mode=110,addr=12,seq=r1.r2.r3", "idle:20000"]
        write_vcd(build(toks), 1e9, sys.argv[2], ("cs", "wr", "data", "rd"),
                  "three_wire_traffic.py scene")
    elif cmd == "traffic":
        print(" ".join(traffic(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
