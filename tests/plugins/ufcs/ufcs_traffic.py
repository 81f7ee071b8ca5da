#!/usr/bin/env python3
"""Writes UFCS traffic on two lines (tx, rx) as a VCD, one sample a time step.

usage: ufcs_traffic.py OUT.vcd [--rate SAMPLE_RATE] [--baud BAUD] TOKEN...

Both lines idle high (8N1 serial frames, least significant bit first) unless
the first token is "idlelow". Tokens run one after another in time:
  idle:US            both lines stay idle US microseconds
  tx:AA,01,00,5C     bytes back to back on tx (the stop bit of one, the start
  rx:...             bit of the next); a byte written "AAg" carries a glitch
                     of a fifth of a bit inside its start bit
  tx+US:AA,...       the same with US microseconds of idle between the bytes
  random:SEED:N      N messages (SYNC, header, payload, CRC) alternating at
                     random between tx and rx, 1..3 ms apart
The last token may be "end:US": the capture ends US microseconds after it.
"""
import random
import sys


def crc8(data):
    # CRC-8, polynomial x^8 + x^2 + x + 1: the frames need some last byte.
    c = 0
    for b in data:
        c ^= b
        for _ in range(8):
            c = ((c << 1) ^ 0x07) & 0xFF if c & 0x80 else (c << 1) & 0xFF
    return c


class Line:
    def __init__(self, idle):
        self.idle = idle
        self.changes = []  # (sample, level)
        self.level = idle

    def set(self, t, level):
        if level != self.level:
            if self.changes and self.changes[-1][0] == t:
                self.changes.pop()
                if self.changes and self.changes[-1][1] == level:
                    self.level = level
                    return
            self.changes.append((t, level))
            self.level = level


def frame(line, t, value, bit, glitch, idle):
    """One 8N1 frame from time t (float samples); returns its end."""
    act = 1 - idle
    levels = [act] + [((value >> k) & 1) ^ (1 - idle) for k in range(8)] + [idle]
    # Data bits on an idle-low line are sent inverted, as the line is.
    for k, lv in enumerate(levels):
        line.set(int(round(t + k * bit)), lv)
        if k == 0 and glitch:
            line.set(int(round(t + 0.2 * bit)), idle)
            line.set(int(round(t + 0.4 * bit)), act)
    return t + 10 * bit


def main():
    args = sys.argv[1:]
    out = args.pop(0)
    rate, baud = 10000000, 115200
    while args and args[0].startswith("--"):
        opt = args.pop(0)
        if opt == "--rate":
            rate = int(args.pop(0))
        elif opt == "--baud":
            baud = int(args.pop(0))
    idle = 1
    if args and args[0] == "idlelow":
        idle = 0
        args.pop(0)
    bit = rate / baud
    us = rate / 1e6
    lines = {"tx": Line(idle), "rx": Line(idle)}
    t = 0.0
    end = None
    for tok in args:
        kind, _, rest = tok.partition(":")
        if kind == "idle":
            t += float(rest) * us
        elif kind == "end":
            end = t + float(rest) * us
        elif kind.startswith("tx") or kind.startswith("rx"):
            name, _, gap = kind.partition("+")
            gap = float(gap) * us if gap else 0.0
            for i, b in enumerate(rest.split(",")):
                glitch = b.endswith("g")
                value = int(b.rstrip("g"), 16)
                t = frame(lines[name], t, value, bit, glitch, idle)
                if gap:
                    t += gap
        elif kind == "random":
            seed, count = rest.split(":")
            rnd = random.Random(int(seed))
            for _ in range(int(count)):
                name = rnd.choice(["tx", "rx"])
                mtype = rnd.choice([0, 1, 2])
                header = (rnd.randrange(8) << 13) | (rnd.randrange(16) << 9) | (1 << 3) | mtype
                if mtype == 0:
                    payload = [rnd.randrange(16)]
                elif mtype == 1:
                    n = rnd.randrange(0, 20)
                    payload = [rnd.randrange(1, 12), n] + [rnd.randrange(256) for _ in range(n)]
                else:
                    n = rnd.randrange(0, 12)
                    payload = [rnd.randrange(256), rnd.randrange(256), n] + [rnd.randrange(256) for _ in range(n)]
                body = [header >> 8, header & 0xFF] + payload
                data = [0xAA] + body + [crc8(body)]
                for b in data:
                    t = frame(lines[name], t, b, bit, False, idle)
                t += rnd.uniform(1000, 3000) * us
        else:
            raise SystemExit("unknown token " + tok)
    if end is None:
        end = t + 1000 * us
    end = int(round(end))
    ns = 1e9 / rate
    with open(out, "w") as f:
        f.write("$timescale %d ns $end\n" % int(round(ns)))
        f.write("$scope module ufcs $end\n")
        f.write("$var wire 1 ! tx $end\n$var wire 1 \" rx $end\n")
        f.write("$upscope $end\n$enddefinitions $end\n")
        events = {}
        for ident, name in (("!", "tx"), ("\"", "rx")):
            for s, lv in lines[name].changes:
                if s < end:
                    events.setdefault(s, []).append("%d%s" % (lv, ident))
        f.write("#0\n%d!\n%d\"\n" % (idle, idle))
        for s in sorted(events):
            if s == 0:
                continue
            f.write("#%d\n" % s)
            for e in events[s]:
                f.write(e + "\n")
        f.write("#%d\n" % end)


if __name__ == "__main__":
    main()
