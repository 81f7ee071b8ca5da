#!/usr/bin/env python3
"""Writes the codec SSI control interface: a clock (channel 0, idle low) and
a data line (channel 1) that changes while the clock is low and is read at
each rising edge. Written from the bus's transaction shape, not from the
decoder:

  write: start (data 1), write bit (0), address bits 8..0, then data bits
         7..0 from the clock after the address's ninth bit on, one more clock
         that ends the byte
  read:  start (1), read bit (1), address bits 8..0, one clock that ends the
         address, turnaround clocks with the data line low, one with it high,
         data bits 7..0, one more clock that ends the byte

Arguments (one a step): idle:N, read:ADDR:DATA[:TURN], write:ADDR:DATA,
wiggle (the data line moves while the clock is high in the next step),
random:SEED:COUNT, half:H (half clock period in samples, default 5),
cut:N (the capture ends right after the Nth rising edge from here),
vcd:PATH:NS (also write the lines as a VCD, "clk" then "data", NS ns a sample).
Output lines: "c POS LEVELS" changes, "e POS CODE" the items a reader of the
bus makes (codes in hex), "t TAIL" the capture end.
"""
import random
import sys

MARK, SYNC, READ, WRITE, ADDR, TURN, DATA = 0x9, 0xF, 0xE, 0xD, 0xB, 0xC, 0xA


class Bus:
    def __init__(self):
        self.t = 10
        self.half = 5
        self.clock = 0
        self.data = 0
        self.changes = [(0, 0)]
        self.items = [(0, MARK << 28)]
        self.wiggle = False
        self.cut_after = None

    def level(self, at):
        lv = self.clock | (self.data << 1)
        if self.changes[-1][0] == at:
            self.changes[-1] = (at, lv)
        elif self.changes[-1][1] != lv:
            self.changes.append((at, lv))

    def edge(self, bit, *codes):
        """One clock: data set while low, rising edge, falling edge. Returns
        False once the capture is cut."""
        if self.cut_after == 0:
            return False
        self.data = bit
        self.level(self.t)
        rise = self.t + self.half
        self.clock = 1
        self.level(rise)
        for code in codes:
            self.items.append((rise, code))
        if self.wiggle and self.half >= 3:
            self.data ^= 1
            self.level(rise + 1)
            self.data ^= 1
            self.level(rise + 2)
        self.clock = 0
        self.t = rise + self.half
        if self.cut_after is not None:
            self.cut_after -= 1
            if self.cut_after == 0:
                self.tail = rise + 2
                return False
        self.level(self.t)
        return True

    def bits(self, value, n):
        return [(value >> (n - 1 - i)) & 1 for i in range(n)]

    def write(self, addr, data):
        a, d = self.bits(addr, 9), self.bits(data, 8)
        steps = [(1, MARK << 28), (0, SYNC << 28), (a[0], WRITE << 28)]
        steps += [(b,) for b in a[1:]]
        steps += [(d[0], (ADDR << 28) | addr)]
        steps += [(b,) for b in d[1:]]
        steps += [(0, (DATA << 28) | data)]
        return self.run(steps)

    def read(self, addr, data, turn):
        a, d = self.bits(addr, 9), self.bits(data, 8)
        steps = [(1, MARK << 28), (1, SYNC << 28), (a[0], READ << 28)]
        steps += [(b,) for b in a[1:]]
        steps += [(0, (ADDR << 28) | addr)]
        steps += [(0,)] * turn + [(1, TURN << 28)]
        steps += [(d[0], SYNC << 28)] + [(b,) for b in d[1:]]
        steps += [(0, (DATA << 28) | data)]
        return self.run(steps)

    def run(self, steps):
        for s in steps:
            if not self.edge(*s):
                return False
        self.wiggle = False
        return True


def main(args):
    bus = Bus()
    bus.tail = None
    for arg in args:
        f = arg.split(":")
        going = True
        if f[0] == "half":
            bus.half = int(f[1])
        elif f[0] == "idle":
            for _ in range(int(f[1])):
                going = going and bus.edge(0)
        elif f[0] == "wiggle":
            bus.wiggle = True
        elif f[0] == "cut":
            bus.cut_after = int(f[1])
        elif f[0] == "read":
            going = bus.read(int(f[1], 16), int(f[2], 16), int(f[3]) if len(f) > 3 else 0)
        elif f[0] == "write":
            going = bus.write(int(f[1], 16), int(f[2], 16))
        elif f[0] == "vcd":
            bus.vcd = (f[1], int(f[2]))
        elif f[0] == "random":
            rng = random.Random(int(f[1]))
            for _ in range(int(f[2])):
                if not going:
                    break
                for _ in range(rng.randrange(3)):
                    going = going and bus.edge(0)
                bus.wiggle = rng.random() < 0.3
                if rng.random() < 0.5:
                    going = going and bus.read(rng.randrange(512), rng.randrange(256), rng.randrange(4))
                else:
                    going = going and bus.write(rng.randrange(512), rng.randrange(256))
        else:
            sys.exit("unknown step " + arg)
        if not going:
            break
    tail = bus.tail if bus.tail is not None else bus.t + 20
    out = []
    for at, lv in bus.changes:
        if at < tail:
            out.append("c %d %d" % (at, lv))
    for at, code in bus.items:
        if at < tail:
            out.append("e %d %08X" % (at, code))
    out.append("t %d" % tail)
    print("\n".join(out))
    if getattr(bus, "vcd", None):
        path, ns = bus.vcd
        with open(path, "w") as f:
            f.write("$comment codec_ssi_encoder.py scene $end\n$timescale 1 ns $end\n")
            f.write("$scope module codec_ssi $end\n$var wire 1 ! clk $end\n$var wire 1 \" data $end\n")
            f.write("$upscope $end\n$enddefinitions $end\n")
            for at, lv in bus.changes:
                if at < tail:
                    f.write("#%d\n%d!\n%d\"\n" % (at * ns, lv & 1, (lv >> 1) & 1))
            f.write("#%d\n" % (tail * ns))


if __name__ == "__main__":
    main(sys.argv[1:])
