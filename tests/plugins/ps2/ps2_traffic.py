#!/usr/bin/env python3
"""PS/2 traffic for the decoder tests, and an independent reading of it.

  ps2_traffic.py encode OUT.vcd SEED FRAMES
      writes random device-to-host and host-to-device frames (random bytes,
      some with a wrong parity bit, a stop bit of 0 or a missing acknowledge,
      clock periods between 60 and 100 us) as a VCD of 1 us samples with the
      signals "clk" and "data" (both idle high).
  ps2_traffic.py encode OUT.vcd SEED FRAMES inhibit
      the same, each frame followed by the host inhibiting the line (the
      clock held low for 100 to 200 us, the data high).
  ps2_traffic.py scene OUT.vcd
      writes the simulated instrument's scene: a device byte 0x1C, the host's
      0xED acknowledged, and the device's answer 0xFA.
  ps2_traffic.py decode IN.vcd
      reads such a VCD as a PS/2 line and prints one line a frame:
        frame DIR START BYTE DATA0 PARITY_OK STOP ACK END
      DIR is D (device to host) or H (host to device, the clock held low for
      80 us or more before the host's start bit); ACK is - for D frames.
"""
import random
import sys


def odd_parity(b):
    return 0 if bin(b).count('1') % 2 else 1


class Writer:
    def __init__(self):
        self.t = 100
        self.clk = 1
        self.data = 1
        self.changes = [(0, 1, 1)]

    def put(self, clk=None, data=None):
        if clk is not None:
            self.clk = clk
        if data is not None:
            self.data = data
        if self.changes[-1][0] == self.t:
            self.changes[-1] = (self.t, self.clk, self.data)
        else:
            self.changes.append((self.t, self.clk, self.data))

    def device(self, rnd, byte, bad_parity, stop):
        half = rnd.randint(30, 50)
        bits = [0] + [(byte >> i) & 1 for i in range(8)] + [odd_parity(byte) ^ bad_parity, stop]
        for b in bits:
            self.put(data=b)
            self.t += half // 2
            self.put(clk=0)
            self.t += half
            self.put(clk=1)
            self.t += half - half // 2
        self.put(data=1)

    def host(self, rnd, byte, bad_parity, ack):
        low = rnd.randint(100, 200)
        half = rnd.randint(30, 50)
        self.put(clk=0)
        self.t += low // 2
        self.put(data=0)
        self.t += low - low // 2
        self.put(clk=1)
        bits = [(byte >> i) & 1 for i in range(8)] + [odd_parity(byte) ^ bad_parity, 1]
        for b in bits:
            self.t += half
            self.put(clk=0)
            self.t += half // 3
            self.put(data=b)
            self.t += half - half // 3
            self.put(clk=1)
        self.t += half // 2
        self.put(data=ack)
        self.t += half - half // 2
        self.put(clk=0)
        self.t += half
        self.put(clk=1)
        self.t += 10
        self.put(data=1)

    def vcd(self):
        out = ['$timescale 1 us $end', '$scope module ps2 $end', '$var wire 1 ! clk $end',
               '$var wire 1 " data $end', '$upscope $end', '$enddefinitions $end']
        for t, c, d in self.changes:
            out.append('#%d' % t)
            out.append('%d!' % c)
            out.append('%d"' % d)
        out.append('#%d' % (self.t + 100))
        return '\n'.join(out) + '\n'


def encode(path, seed, frames, inhibit=False):
    rnd = random.Random(seed)
    w = Writer()
    for _ in range(frames):
        w.t += rnd.randint(200, 3000)
        byte = rnd.randrange(256)
        bad_parity = 1 if rnd.random() < 0.1 else 0
        if rnd.random() < 0.4:
            w.host(rnd, byte, bad_parity, 1 if rnd.random() < 0.1 else 0)
        else:
            w.device(rnd, byte, bad_parity, 0 if rnd.random() < 0.1 else 1)
        if inhibit:
            w.t += rnd.randint(200, 1000)
            w.put(clk=0)
            w.t += rnd.randint(100, 200)
            w.put(clk=1)
    with open(path, 'w') as f:
        f.write(w.vcd())


def scene(path):
    rnd = random.Random(17)
    w = Writer()
    w.t = 2000
    w.device(rnd, 0x1C, 0, 1)
    w.t += 1000
    w.host(rnd, 0xED, 0, 0)
    w.t += 1000
    w.device(rnd, 0xFA, 0, 1)
    w.t += 2000
    with open(path, 'w') as f:
        f.write('$comment PS/2 scene written by ps2_traffic.py scene $end\n' + w.vcd())


def read_vcd(path):
    ids = {}
    levels = {'clk': 1, 'data': 1}
    changes = []
    t = None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line.startswith('$var'):
                parts = line.split()
                ids[parts[3]] = parts[4]
            elif line.startswith('#'):
                if t is not None:
                    changes.append((t, levels['clk'], levels['data']))
                t = int(line[1:])
            elif line and line[0] in '01' and line[1:] in ids:
                levels[ids[line[1:]]] = int(line[0])
    if t is not None:
        changes.append((t, levels['clk'], levels['data']))
    return changes


def decode(path):
    changes = read_vcd(path)
    # The clock's edges with the data level at each.
    edges = []
    clk = changes[0][1]
    for t, c, d in changes[1:]:
        if c != clk:
            edges.append((t, c, d))
            clk = c
    i = 0
    while i < len(edges):
        t, c, d = edges[i]
        if c != 0:
            i += 1
            continue
        if i + 1 < len(edges) and edges[i + 1][0] - t >= 80:
            # Host: start bit at the release, then 10 bits at rising edges,
            # the acknowledge at the next falling edge, the end at the rise.
            rises = [e for e in edges[i + 1:] if e[1] == 1][:11]
            j = edges.index(rises[-1]) + 1
            if len(rises) < 11 or j + 1 >= len(edges):
                break
            bits = [e[2] for e in rises]
            ack, end = edges[j], edges[j + 1]
            report('H', rises[0][0], bits[1:9], rises[1][0], bits[9], bits[10], str(ack[2]), end[0])
            i = j + 2
            continue
        falls = [e for e in edges[i:] if e[1] == 0][:11]
        if len(falls) < 11 or d != 0:
            i += 1
            continue
        j = edges.index(falls[-1]) + 1
        if j >= len(edges):
            break
        bits = [e[2] for e in falls]
        report('D', falls[0][0], bits[1:9], falls[1][0], bits[9], bits[10], '-', edges[j][0])
        i = j + 1


def report(direction, start, data_bits, data0, parity, stop, ack, end):
    byte = sum(b << k for k, b in enumerate(data_bits))
    ok = 1 if (sum(data_bits) + parity) % 2 == 1 else 0
    print('frame %s %d %d %d %d %d %s %d' % (direction, start, byte, data0, ok, stop, ack, end))


if __name__ == '__main__':
    if sys.argv[1] == 'encode':
        encode(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:] == ['inhibit'])
    elif sys.argv[1] == 'scene':
        scene(sys.argv[2])
    else:
        decode(sys.argv[2])
