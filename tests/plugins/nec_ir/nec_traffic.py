#!/usr/bin/env python3
"""NEC infrared line encoder for the tests: writes a one-signal VCD (signal
"ir", 1 us a step) from tokens on the command line, written from the
protocol's timing (9 ms + 4.5 ms leader, 560 us marks, bit periods of
1.12 ms for 0 and 2.25 ms for 1, least significant bit first, a 560 us stop
burst; a repeat is a 9 ms mark, 2.25 ms space and a 560 us burst).

  low | high          the marks' level (default high: idle low)
  carrier             marks as 38 kHz cycles (13 us on, 13 us off)
  space:US            idle for US microseconds
  mark:US             a mark of US microseconds
  frame:AA,CC         leader, address, /address, command, /command, stop
  raw:AA,BB,CC,DD     leader, the four bytes as given, stop
  ext:AAAA,CCCC       leader, 16-bit address, 16-bit command, stop
  lead | byte:HH | stop   a leader, a byte's bits, a stop burst and 40 ms idle
  bits:PERIOD:V..     bits of the given period for '1' (0s: 1120 us)
  repeat              a repeat frame
  glitch:US           an active pulse of US microseconds, then idle on
  dip:AT:US           inside the next mark, an idle dip of US at AT
"""
import sys


def main():
    path = sys.argv[1]
    low = False
    carrier = False
    segs = []  # (active, microseconds)
    dips = []

    def seg(active, us):
        if segs and segs[-1][0] == active:
            segs[-1] = (active, segs[-1][1] + us)
        else:
            segs.append((active, us))

    def bit(v, one=2250):
        seg(True, 560)
        seg(False, (one if v else 1120) - 560)

    def byte(b, n=8):
        for k in range(n):
            bit((b >> k) & 1)

    def leader():
        seg(True, 9000)
        seg(False, 4500)

    def stop():
        seg(True, 560)
        seg(False, 40000)

    for tok in sys.argv[2:]:
        name, _, arg = tok.partition(":")
        if name == "low":
            low = True
        elif name == "high":
            low = False
        elif name == "carrier":
            carrier = True
        elif name == "space":
            seg(False, int(arg))
        elif name == "mark":
            seg(True, int(arg))
        elif name == "frame":
            a, c = (int(x, 16) for x in arg.split(","))
            leader()
            for b in (a, a ^ 0xFF, c, c ^ 0xFF):
                byte(b)
            stop()
        elif name == "raw":
            leader()
            for b in arg.split(","):
                byte(int(b, 16))
            stop()
        elif name == "ext":
            a, c = (int(x, 16) for x in arg.split(","))
            leader()
            byte(a, 16)
            byte(c, 16)
            stop()
        elif name == "lead":
            leader()
        elif name == "byte":
            byte(int(arg, 16))
        elif name == "stop":
            stop()
        elif name == "bits":
            period, _, vs = arg.partition(":")
            for v in vs:
                bit(v == "1", int(period))
        elif name == "repeat":
            seg(True, 9000)
            seg(False, 2250)
            stop()
        elif name == "glitch":
            seg(True, int(arg))
        elif name == "dip":
            at, us = (int(x) for x in arg.split(":"))
            dips.append((sum(d for _, d in segs), at, us))
        else:
            raise SystemExit("unknown token " + tok)

    # Absolute (time, active) changes.
    changes = []
    t = 0

    def put(time, active):
        if changes and changes[-1][0] == time:
            changes[-1] = (time, active)
        elif not changes or changes[-1][1] != active:
            changes.append((time, active))

    put(0, False)
    for active, us in segs:
        if active and carrier:
            k = 0
            while k < us:
                put(t + k, True)
                put(t + min(k + 13, us), False)
                k += 26
        else:
            put(t, active)
        t += us
    put(t, False)
    for base, at, us in dips:
        changes.append((base + at, False))
        changes.append((base + at + us, True))
    changes.sort(key=lambda c: c[0])
    with open(path, "w") as f:
        f.write("$timescale 1 us $end\n$scope module nec $end\n$var wire 1 ! ir $end\n")
        f.write("$upscope $end\n$enddefinitions $end\n")
        for time, active in changes:
            f.write("#%d\n%d!\n" % (time, int(active) ^ int(low)))
        f.write("#%d\n" % (t + 10))


main()
