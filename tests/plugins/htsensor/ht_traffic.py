#!/usr/bin/env python3
"""Readings of single-wire humidity/temperature sensors as a VCD.

ht_traffic.py OUT.vcd JSON

JSON: {"rate": Hz, "low_start": bool, "lead": us, "readings": [reading...]}
reading: {"model": "AM2120" | "AM2320" | "CHTA30" | "DHT11",
          "hum": word, "temp": word, "chk": byte (default: the byte sum),
          "t": {phase: us, ...}        override of the nominal times,
          "bits": {"i": {"low": us, "high": us}}   override for data bit i (0..39),
          "gap": us, "cut": true       stop the line after this reading's echo}
phases: startlow starthigh echolow echohigh bitlow zerohigh onehigh endlow

The VCD holds one wire "data", its times in samples. Standard output gives
the falling edge that begins each item as "m <item> <sample>" and the VCD's
last time as "t <sample>".
"""
import json
import sys

NOMINAL = {
    # Times inside both this system's windows and the am230x decoder's.
    "AM2120": dict(startlow=2000, starthigh=30, echolow=80, echohigh=80, bitlow=50,
                   zerohigh=26, onehigh=70, endlow=50),
    "AM2320": dict(startlow=2000, starthigh=30, echolow=80, echohigh=80, bitlow=50,
                   zerohigh=26, onehigh=70, endlow=50),
    "CHTA30": dict(startlow=2000, starthigh=30, echolow=80, echohigh=80, bitlow=50,
                   zerohigh=26, onehigh=70, endlow=50),
    "DHT11": dict(startlow=20000, starthigh=15, echolow=83, echohigh=86, bitlow=54,
                  zerohigh=25, onehigh=70, endlow=54),
}


def main():
    out, cfg = sys.argv[1], json.loads(sys.argv[2])
    rate = cfg["rate"]

    def samples(us):
        return int(round(us * rate / 1e6))

    t = 0
    level = 0 if cfg.get("low_start") else 1
    changes = [(0, level)]
    marks = []

    def hold(us, lv):
        nonlocal t, level
        if lv != level:
            changes.append((t, lv))
            level = lv
        t += samples(us)

    if cfg.get("low_start"):
        hold(cfg.get("lead", 300), 0)
    hold(cfg.get("lead", 300), 1)
    for r in cfg["readings"]:
        times = dict(NOMINAL[r.get("model", "AM2120")])
        times.update(r.get("t", {}))
        hum, temp = r["hum"] & 0xFFFF, r["temp"] & 0xFFFF
        chk = r.get("chk", ((hum >> 8) + (hum & 0xFF) + (temp >> 8) + (temp & 0xFF)) & 0xFF)
        word = (hum << 24) | (temp << 8) | chk
        marks.append(("start", t))
        hold(times["startlow"], 0)
        hold(times["starthigh"], 1)
        marks.append(("echo", t))
        hold(times["echolow"], 0)
        hold(times["echohigh"], 1)
        if r.get("cut"):
            break
        for i in range(40):
            if i in (0, 16, 32):
                marks.append((("hum", "temp", "chk")[i // 16], t))
            bit = (word >> (39 - i)) & 1
            over = r.get("bits", {}).get(str(i), {})
            hold(over.get("low", times["bitlow"]), 0)
            hold(over.get("high", times["onehigh"] if bit else times["zerohigh"]), 1)
        marks.append(("end", t))
        hold(times["endlow"], 0)
        marks.append(("sep", t))
        hold(r.get("gap", 1000), 1)
    with open(out, "w") as f:
        ts = {1000000: "1 us", 10000000: "100 ns", 100000000: "10 ns", 100000: "10 us"}.get(rate, "1 us")
        f.write("$timescale %s $end\n$scope module top $end\n$var wire 1 ! data $end\n"
                "$upscope $end\n$enddefinitions $end\n" % ts)
        for pos, lv in changes:
            f.write("#%d\n%d!\n" % (pos, lv))
        f.write("#%d\n" % t)
    for name, pos in marks:
        print("m %s %d" % (name, pos))
    print("t %d" % t)


if __name__ == "__main__":
    main()
