#!/usr/bin/env python3
"""Qi line encoder for the tests: writes a one-signal VCD (signal "qi") of
differential bi-phase bits at 2 kbit/s (a transition at every bit boundary,
a one with a second one in its middle) from tokens on the command line.

  rate:HZ             sample rate of the VCD (first token; 1 MHz unless given)
  idle:US             the line holds for US microseconds
  pre:N               N one bits (a preamble)
  byte:HH[:FLAGS]     one byte as 11 bits: start 0, 8 data bits LSB first,
                      odd parity, stop 1; FLAGS: S start 1, P parity wrong,
                      T stop 0
  bits:0110           raw bits
  end                 the transition that closes the last bit
  glitch:US           a pulse of US microseconds 20 us after the next edge
  packet:HH,..[:CS]   11 preamble bits, the bytes, their XOR checksum (or CS),
                      the closing transition and 5 ms idle
  random:SEED:N       N random packets of every length class, some with a
                      bad checksum, between random idle
"""
import random
import sys

# Not 0x06 nor 0x81: sigrok's qi decoder fails on Power Control Hold-off
# and Extended Identification packets.
HEADERS = [0x01, 0x02, 0x03, 0x04, 0x05, 0x51, 0x71, 0x18, 0x28, 0x38, 0x48,
           0x58, 0x68, 0x78, 0x84, 0xA4, 0xC4, 0xE2, 0xF2, 0x22, 0x90]


def message_length(h):
    if h <= 0x1F:
        return 1
    if h <= 0x7F:
        return 2 + (h - 32) // 16
    if h <= 0xDF:
        return 8 + (h - 128) // 8
    return 20 + (h - 224) // 4


class Line:
    def __init__(self, rate):
        self.rate = rate
        self.half = rate // 4000  # samples of half a bit
        self.t = 0
        self.level = 1
        self.changes = [(0, 1)]
        self.glitch = 0

    def us(self, n):
        return n * self.rate // 1000000

    def toggle(self):
        self.level ^= 1
        if self.changes[-1][0] == self.t:
            self.changes[-1] = (self.t, self.level)
        else:
            self.changes.append((self.t, self.level))
        if self.glitch:
            a = self.t + self.us(20)
            self.changes.append((a, self.level ^ 1))
            self.changes.append((a + self.us(self.glitch), self.level))
            self.glitch = 0

    def bit(self, v):
        self.toggle()
        self.t += self.half
        if v:
            self.toggle()
        self.t += self.half

    def byte(self, b, flags=""):
        ones = bin(b).count("1")
        parity = 0 if ones % 2 else 1
        if "P" in flags:
            parity ^= 1
        self.bit(1 if "S" in flags else 0)
        for i in range(8):
            self.bit((b >> i) & 1)
        self.bit(parity)
        self.bit(0 if "T" in flags else 1)

    def packet(self, data, checksum=None, preamble=11):
        for _ in range(preamble):
            self.bit(1)
        cs = 0
        for b in data:
            self.byte(b)
            cs ^= b
        self.byte(cs if checksum is None else checksum)
        self.toggle()
        self.t += self.us(5000)

    def vcd(self):
        scale = "1 us" if self.rate == 1000000 else "%d ns" % (1000000000 // self.rate)
        out = ["$timescale %s $end" % scale, "$scope module qi $end", "$var wire 1 ! qi $end",
               "$upscope $end", "$enddefinitions $end"]
        for t, v in self.changes:
            out.append("#%d" % t)
            out.append("%d!" % v)
        out.append("#%d" % (self.t + self.us(10)))
        return "\n".join(out) + "\n"


def random_packets(line, seed, count):
    rnd = random.Random(seed)
    for _ in range(count):
        line.t += line.us(rnd.randint(3000, 20000))
        h = rnd.choice(HEADERS)
        data = [h] + [rnd.randint(0, 255) for _ in range(message_length(h))]
        cs = None
        if rnd.random() < 0.1:
            cs = rnd.randint(0, 255)
        line.packet(data, cs, rnd.randint(11, 25))


def main():
    path, tokens = sys.argv[1], sys.argv[2:]
    rate = 1000000
    if tokens and tokens[0].startswith("rate:"):
        rate = int(tokens[0].split(":")[1])
        tokens = tokens[1:]
    line = Line(rate)
    for tok in tokens:
        f = tok.split(":")
        if f[0] == "idle":
            line.t += line.us(int(f[1]))
        elif f[0] == "pre":
            for _ in range(int(f[1])):
                line.bit(1)
        elif f[0] == "byte":
            line.byte(int(f[1], 16), f[2] if len(f) > 2 else "")
        elif f[0] == "bits":
            for c in f[1]:
                line.bit(int(c))
        elif f[0] == "end":
            line.toggle()
        elif f[0] == "glitch":
            line.glitch = int(f[1])
        elif f[0] == "packet":
            data = [int(x, 16) for x in f[1].split(",")]
            line.packet(data, int(f[2], 16) if len(f) > 2 else None)
        elif f[0] == "random":
            random_packets(line, int(f[1]), int(f[2]))
        else:
            sys.exit("unknown token " + tok)
    with open(path, "w") as out:
        out.write(line.vcd())


if __name__ == "__main__":
    main()
