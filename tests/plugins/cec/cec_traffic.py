#!/usr/bin/env python3
"""HDMI-CEC line encoder for the tests: writes a one-signal VCD (signal
"cec", 1 us a step, idle high) from tokens on the command line.

  idle:US             the line high for US microseconds
  start[:LOW:TOTAL]   a start bit (3700/4500 us unless given)
  bit:V[:LOW:TOTAL]   a data bit (logical 1 low 600 us, 0 low 1500 us, 2400 us)
  frame:HH,HH,..[:A]  a frame: start bit, then each byte with its EOM bit
                      (1 on the last byte) and an ACK bit carrying A's
                      character for that byte ('0' the follower pulled it
                      low, '1' it did not; all '0' by default), then 5 ms idle
  noeom:HH,..         blocks with EOM 0 and ACK 0 and no frame end
  random:SEED:N       N random frames (polls, direct and broadcast, some
                      refused and given up there) separated by random idle
"""
import random
import sys


class Line:
    def __init__(self):
        self.t = 0
        self.level = 1
        self.changes = [(0, 1)]

    def hold(self, level, us):
        if level != self.level:
            if self.changes[-1][0] == self.t:
                self.changes[-1] = (self.t, level)
            else:
                self.changes.append((self.t, level))
            self.level = level
        self.t += us

    def pulse(self, low, total):
        self.hold(0, low)
        self.hold(1, total - low)

    def bit(self, v):
        self.pulse(600 if v else 1500, 2400)

    def byte(self, b, eom, ack):
        for i in range(7, -1, -1):
            self.bit((b >> i) & 1)
        self.bit(eom)
        self.bit(ack)

    def frame(self, data, acks, stop_on_refusal=False):
        self.pulse(3700, 4500)
        broadcast = (data[0] & 15) == 15
        for i, b in enumerate(data):
            self.byte(b, 1 if i == len(data) - 1 else 0, acks[i])
            # An initiator gives up the frame at a refused byte.
            if stop_on_refusal and acks[i] != (1 if broadcast else 0):
                break
        self.hold(1, 5000)

    def vcd(self):
        out = ["$timescale 1 us $end", "$scope module cec $end", "$var wire 1 ! cec $end",
               "$upscope $end", "$enddefinitions $end"]
        for t, v in self.changes:
            out.append("#%d" % t)
            out.append("%d!" % v)
        out.append("#%d" % (self.t + 10))
        return "\n".join(out) + "\n"


def random_frames(line, seed, count):
    rnd = random.Random(seed)
    for _ in range(count):
        line.hold(1, rnd.randint(3000, 20000))
        initiator = rnd.randint(0, 15)  # 15: unregistered, never broadcast by itself
        kind = rnd.randint(0, 3)
        if kind == 0:  # poll
            data = [initiator << 4 | rnd.randint(0, 14)]
        elif kind == 1:  # broadcast
            data = [initiator << 4 | 15, rnd.choice([0x36, 0x82, 0x84, 0x87])]
            data += [rnd.randint(0, 255) for _ in range(rnd.randint(0, 4))]
        else:
            data = [initiator << 4 | rnd.randint(0, 14), rnd.randint(0, 255)]
            data += [rnd.randint(0, 255) for _ in range(rnd.randint(0, 6))]
        broadcast = (data[0] & 15) == 15
        acks = []
        for _ in data:
            refused = rnd.random() < 0.15
            # A follower acknowledges a direct byte with 0; a broadcast
            # byte stays 1 unless someone refuses it.
            acks.append((0 if broadcast else 1) if refused else (1 if broadcast else 0))
        line.frame(data, acks, True)


def main():
    path, tokens = sys.argv[1], sys.argv[2:]
    line = Line()
    for tok in tokens:
        f = tok.split(":")
        if f[0] == "idle":
            line.hold(1, int(f[1]))
        elif f[0] == "start":
            line.pulse(int(f[1]) if len(f) > 1 else 3700, int(f[2]) if len(f) > 2 else 4500)
        elif f[0] == "bit":
            v = int(f[1])
            if len(f) > 2:
                line.pulse(int(f[2]), int(f[3]))
            else:
                line.bit(v)
        elif f[0] in ("frame", "noeom"):
            data = [int(x, 16) for x in f[1].split(",")]
            if f[0] == "noeom":
                line.pulse(3700, 4500)
                for b in data:
                    line.byte(b, 0, 0)
                continue
            acks = [int(c) for c in f[2]] if len(f) > 2 else [0] * len(data)
            line.frame(data, acks)
        elif f[0] == "random":
            random_frames(line, int(f[1]), int(f[2]))
        else:
            sys.exit("unknown token " + tok)
    with open(path, "w") as out:
        out.write(line.vcd())


if __name__ == "__main__":
    main()
