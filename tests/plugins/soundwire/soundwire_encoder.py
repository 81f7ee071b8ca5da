#!/usr/bin/env python3
"""SoundWire bus written from a description of its frames, independently of
the decoder: a two-channel VCD (clock, data; one tick a sample) and the items
a receiver has to find, one per line: "M|D <code hex> <position>".

argv: JSON scene, VCD path, item list path. The scene: rows, cols, half (samples
a clock half period), offset (data change after its edge), clock_high, packet
(packet-table rows), frames: a list of {op, fields...}. Frame 0 is the one the
receiver synchronises on; a frame whose sync byte is wrong is decoded and
loses the sync, and the frame after it serves the new search.

ports: data ports whose samples fill payload slots, each {bank, dev, dp,
hstart, hstop, interval, wl, channels, flow, pack, off1, off2, rate, from,
until} (from/until: the frames it receives, until exclusive). Their items:
"P <code> <position>" payload codes of the detail arrays, "V <port> <value>"
and "T <port> <position>" the samples and their positions."""
import json
import random
import sys

ROW_TABLE = [48, 50, 60, 64, 75, 80, 125, 147, 96, 100, 120, 128, 150, 160, 250, 48,
             192, 200, 240, 256, 72, 144, 90, 180] + [48] * 8
COL_TABLE = [2, 4, 6, 8, 10, 12, 14, 16]
OPS = {"ping": 0, "read": 2, "write": 3}


def bits(value, n):
    return [(value >> (n - 1 - i)) & 1 for i in range(n)]


def control_word(f):
    """Column 0 of rows 0-47 (PAR left 0) and its fields: (kind, first row, width, value)."""
    op = f.get("opcode", OPS.get(f.get("op", "ping"), 0))
    w = [0] * 48
    fields = []

    def field(kind, row, n, value):
        for i, b in enumerate(bits(value, n)):
            w[row + i] = b
        fields.append((kind, row, n, value))

    field(0x01, 0, 1, f.get("preq", 0))
    field(0x02, 1, 3, op)
    if op == 0:
        field(0x03, 4, 1, f.get("resv", 0))
        field(0x04, 5, 1, f.get("ssp", 0))
        field(0x05, 6, 1, f.get("breq", 0))
        field(0x06, 7, 1, f.get("brel", 0))
        status = f.get("status", [0] * 12)  # peripheral 0 first
        for p in range(11, -1, -1):
            row = 8 + 2 * (11 - p) if p >= 4 else 33 + 2 * (3 - p)
            field(0x0A + 11 - p, row, 2, status[p])
    elif op in (2, 3):
        field(0x17, 4, 4, f.get("dev", 0))
        field(0xC0, 8, 16, f.get("addr", 0))
        field(0xB0, 33, 8, f.get("data", 0))
    else:
        field(0x03, 4, 20, f.get("resv", 0))
        field(0x03, 33, 8, f.get("resv2", 0))
    field(0x07, 24, 8, f.get("sync", 0xB1))
    field(0x08, 32, 1, f.get("phy", 0))
    field(0x09, 41, 4, f.get("dyn", 0))
    field(0xD0, 45, 1, 0)  # filled in with the parity
    field(0xE0, 46, 1, f.get("nak", 0))
    field(0xF0, 47, 1, f.get("ack", 0))
    fields.sort(key=lambda x: x[1] + x[2])
    return w, fields, op


EMITTED = []  # payload codes of every port in the order the bus ends their intervals


class Port:
    """A port as a SoundWire data port sends it: per sample interval, the
    block offset slots, the two flow-control bits of the first channel, then
    each enabled channel's sample, most significant bit first."""

    def __init__(self, d, rnd):
        self.d, self.rnd = d, rnd
        self.index = d.get("bank", 0) * 192 + d.get("dev", 0) * 16 + d.get("dp", 0)
        self.channels = d["channels"]
        self.wl = d["wl"]
        o1, o2 = d.get("off1", 0), d.get("off2", 0)
        self.pack = d.get("pack", 0)
        self.offsets = [o2 * 256 + o1] if self.pack == 0 else [o1] + [o2] * 7
        self.values, self.positions = [], []
        self.pending = []
        self.restart()

    def restart(self):
        self.counter = 0
        self.cur = 0
        self.skipped = [0] * 8
        self.taken = [0] * 8
        self.flow_bits = []
        self.sample = None

    def slot(self, r, c, pos, start):
        d = self.d
        self.counter += 1
        bit = None
        if c >= 1 and r <= 47 and d["hstart"] <= c <= d["hstop"] and self.cur < len(self.channels):
            ch = self.channels[self.cur]
            k = 0 if self.pack == 0 else ch
            if self.skipped[k] < self.offsets[k]:
                self.skipped[k] += 1
            elif d.get("flow", 0) and self.cur == 0 and len(self.flow_bits) < 2:
                bit = self.rnd.getrandbits(1)
                self.flow_bits.append(bit)
                if len(self.flow_bits) == 2:
                    fb = self.flow_bits[0] * 2 + self.flow_bits[1]
                    self.pending.append((0xA0 + d["flow"]) << 24 | self.index << 15 | fb)
            else:
                if self.sample is None:
                    self.sample = self.rnd.getrandbits(self.wl)
                bit = (self.sample >> (self.wl - 1 - self.taken[ch])) & 1
                self.taken[ch] += 1
                if self.taken[ch] >= self.wl:
                    v = self.sample
                    self.values.append(v - (1 << 32) if v >= 1 << 31 else v)
                    n = (self.index * 8 + ch) << 16
                    if self.wl <= 16:
                        self.pending.append(0x20000000 + n + v)
                    else:
                        self.pending += [0x20000000 + n + (v >> 16), 0x20000000 + n + (v & 0xFFFF)]
                    self.sample = None
                    self.cur += 1
        if self.counter >= d["interval"]:
            head = 0x30000000 | d["hstart"] << 24 | d["hstop"] << 20 | (d["rate"] & 0xFFFFF)
            fmt = 0x1F000000 | self.index << 15 | (0x100 if d.get("flow", 0) else 0) | self.wl
            EMITTED.extend((x, start) for x in [head, fmt] + self.pending)
            self.pending = []
            self.positions += [pos] * len(self.channels)
            self.restart()
        return bit


def main():
    scene = json.loads(sys.argv[1])
    rnd = random.Random(scene.get("seed", 1))
    rows, cols = scene.get("rows", 48), scene.get("cols", 2)
    half, offset = scene.get("half", 10), scene.get("offset", 2)
    packet = scene.get("packet", False)
    t = 100
    clock = 1 if scene.get("clock_high") else 0
    changes = [(0, clock, 0)]
    if not clock:  # a rising edge before the first falling one
        t -= half
        clock = 1
        changes.append((t, 1, 1))
        t += half
    level = 0
    items = []
    lost = False
    ports = [Port(d, random.Random(100 + i)) for i, d in enumerate(scene.get("ports", []))]
    prev_levels = None  # levels of the last frame's slots
    first_fall = True
    last = None
    for fi, f in enumerate(scene["frames"]):
        word, fields, op = control_word(f)
        n = rows * cols
        grid = [[0] * cols for _ in range(rows)]
        search = fi == 0 or lost
        for r in range(rows):
            for c in range(cols):
                if c == 0 and r < 48:
                    grid[r][c] = word[r]
                elif not search:
                    grid[r][c] = rnd.getrandbits(1)
        # Payload slots, and every slot counted, of the ports this frame feeds.
        fed = [pt for pt in ports if not search and pt.d.get("from", 2) <= fi < pt.d.get("until", 1 << 30)]
        payload_pos = t
        for s_ in range(rows * cols):
            r, c = divmod(s_, cols)
            for pt in fed:
                b = pt.slot(r, c, payload_pos + s_ * half, payload_pos)
                if b is not None:
                    grid[r][c] = b
        # Parity: the line levels from row 44 column 1 of the frame before to
        # row 44 column 0 of this one (a frame of the same shape before it).
        before = level
        levels_here = []
        lv = before
        for r in range(rows):
            for c in range(cols):
                lv ^= grid[r][c]
                levels_here.append(lv)
        expected = None
        if prev_levels is not None:
            window = prev_levels[44 * prev_cols + 1:] + levels_here[:44 * cols + 1]
            expected = sum(window) & 1
        par = expected if expected is not None else 0
        if f.get("parity_bad"):
            par ^= 1
        grid[45][0] = par
        pos = []
        for s in range(n):
            clock ^= 1
            changes.append((t, clock, 1))
            pos.append(t)
            if grid[s // cols][s % cols]:
                level ^= 1
                changes.append((t + offset, level, 2))
            t += half
        prev_levels = []
        prev_cols = cols
        lv = before
        for r in range(rows):
            for c in range(cols):
                lv ^= grid[r][c]
                prev_levels.append(lv)
        if first_fall:
            items.append(("M", 0xA5000000, pos[0]))
            first_fall = False
        if search:  # found here, or searched on in the next frame
            lost = f.get("sync", 0xB1) != 0xB1
            continue
        last = pos[-1]
        start = pos[0]
        main, detail = [], []
        for kind, row, width, value in fields:
            if kind == 0xD0:
                code = 0xD0000000 | expected * 2 | par if expected is not None else "D0??"
            else:
                code = (kind << 24) | value
            main.append((code, pos[row * cols]))
            detail.append((code, start))
        resp = 0xA4000000 + f.get("nak", 0) * 2 + f.get("ack", 0)
        rpos = pos[48 * cols] if rows > 48 else pos[-1]
        main.append((resp, rpos))
        detail.append((resp, start))
        if packet:
            h = 0xFF000000 | (rows & 0xFF) << 16 | (cols & 0xF) << 12
            for r in range(rows):
                wv = 0
                for c in range(cols):
                    wv = wv * 2 + grid[r][c]
                detail.append((h | (0x100 if r == rows - 1 else 0), start))
                detail.append((wv, start))
        else:
            detail.append((0xFF000100, start))
        items += [("M",) + m for m in main] + [("D",) + d for d in detail]
        if f.get("sync", 0xB1) != 0xB1:
            for pt in fed:  # the interval starts over after the new search
                pt.restart()
            lost = True
            items.append(("M", 0xA5000000, t))  # the next edge
        if f.get("new_shape"):
            rows, cols = f["new_shape"]
    end = t + 5 * half
    if last is not None:
        items.append(("M", 0, last + half))
    items.append(("M", 0, end))
    with open(sys.argv[2], "w") as v:
        v.write("$timescale 10 ns $end\n$scope module sw $end\n$var wire 1 ! clk $end\n"
                "$var wire 1 \" data $end\n$upscope $end\n$enddefinitions $end\n")
        v.write("#0\n%d!\n0\"\n" % changes[0][1])
        for when, val, which in sorted(changes[1:], key=lambda x: (x[0], x[2])):
            v.write("#%d\n%d%s\n" % (when, val, "!" if which == 1 else '"'))
        v.write("#%d\n" % end)
    with open(sys.argv[3], "w") as o:
        for a, c, p in items:
            o.write("%s %s %d\n" % (a, c if isinstance(c, str) else "%08X" % c, p))
        for c, p_ in EMITTED:
            o.write("P %08X %d\n" % (c, p_))
        for i, pt in enumerate(ports):
            for v in pt.values:
                o.write("V %d %d\n" % (i, v))
            for p_ in pt.positions:
                o.write("T %d %d\n" % (i, p_))


main()
