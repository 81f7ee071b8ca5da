#!/usr/bin/env python3
"""SWIM traffic for the decoder tests, at 50 MHz (20 ns a sample): entry pulse
trains, command and byte frames in low- and high-speed bit format, quick and
late acknowledges, missing ones, malformed bit counts and silence. SWIM is on
channel 0, the reset line on channel 1.

Each named case is written as
  case NAME / c POSITION LEVELS / x POSITION CODE / tail POSITION
where the x lines are the items the frames sent should give: the encoder
labels what it sent (field kind by its place in the transaction, values,
parity, acknowledge) with the result codes of the decoder's interface.
"""
import random
import sys

NS = 20  # ns a sample
CLOCK = 125  # ns, the 8 MHz SWIM clock
# (low, high) clocks of a 0 and a 1 bit
LOW_SPEED = {0: (20, 2), 1: (2, 20)}
HIGH_SPEED = {0: (8, 2), 1: (2, 8)}
# A host whose bits last 2.9 us (23.2 clocks)
SLOW_HOST = {0: (21.2, 2), 1: (2, 21.2)}

KIND = {'C': 0x80000000, 'N': 0x40000000, 'E': 0x20000000, 'H': 0x10000000, 'L': 0x08000000,
        'D': 0x04000000}
ORDER = 'CNEHLD'
IDLE = 0x01000000
PULSES = [(250000, 0x80000), (333000, 0x40000), (500000, 0x20000), (666000, 0x10000)]


def parity(bits):
    return sum(bits) & 1


class Line:
    def __init__(self, out, name):
        self.out = out
        self.t = 0  # ns
        self.swim = 1
        self.rst = 1
        self.changes = [(0, 3)]
        self.items = []
        self.closings = []  # (the fall it follows, its place one bit on)
        self.k = 5  # the field index the next byte frame takes
        self.waiting = None
        self.speed = LOW_SPEED
        out.write('case %s\n' % name)
        self.high(5000)

    def pos(self, t=None):
        return int(round((self.t if t is None else t) / NS))

    def put(self):
        p = self.pos()
        levels = self.swim | self.rst << 1
        if self.changes[-1][0] == p:
            self.changes[-1] = (p, levels)
        else:
            self.changes.append((p, levels))

    def level(self, v):
        if v != self.swim:
            self.swim = v
            self.put()

    def reset_pulse(self, ns):
        self.rst = 0
        self.put()
        self.t += ns
        self.rst = 1
        self.put()

    def high(self, ns):
        self.level(1)
        self.t += ns

    def low(self, ns):
        self.level(0)
        self.t += ns

    def bit(self, b, total=None):
        """One bit, `total` ns long when given; returns the position of its
        falling edge."""
        lo, hi = self.speed[b]
        self.level(0)
        at = self.pos()
        self.t += lo * CLOCK
        self.level(1)
        self.t += (total - lo * CLOCK) if total else hi * CLOCK
        return at

    def closing(self, after, at):
        """A frame's closing idle one bit on, but never past the fall that
        follows `after`: what comes next begins there."""
        self.closings.append((after, at))

    def item(self, p, code):
        self.items.append((p, code))

    # --- frames as the encoder knows them ---
    def frame(self, kind, start, bits, ack=None, late=0, wrong_parity=False, ack_ns=None):
        """A command (3 bits) or byte (8 bits) frame, its parity and, unless
        ack is None, the receiver's acknowledge bit `late` ns after it
        (`ack_ns` long, where the next frame may follow at once)."""
        p = parity(bits) ^ (1 if wrong_parity else 0)
        edges = [self.bit(start)] + [self.bit(b) for b in bits] + [self.bit(p)]
        if kind == 'C':
            self.k = 0
            label = 'C'
        else:
            self.settle()
            label = ORDER[self.k]
        K = KIND[label]
        v = 0
        for b in bits:
            v = v << 1 | b
        ok = 0 if wrong_parity else 1
        dur = edges[1] - edges[0]
        self.item(edges[0], K | 0x800000 | start)
        if ack is None:
            self.waiting = (edges[1], K | 0x400000 | v | 0x100 * ok, edges[-1], K | 0x200000 | 2 * ok | p, dur)
            return
        if late:
            self.high(late)
        q = self.bit(ack, ack_ns)
        self.item(edges[1], K | 0x400000 | v | 0x400 | 0x200 * ack | 0x100 * ok)
        self.item(edges[-1], K | 0x200000 | 2 * ok | p)
        self.item(q, K | 0x100000 | ack)
        self.closing(q, q + dur)
        self.k = min(self.k + 1, 5)

    def settle(self, silence=False):
        """An unanswered frame completes without its acknowledge."""
        if self.waiting is None:
            return
        va, vc, pa, pc, dur = self.waiting
        self.item(va, vc)
        self.item(pa, pc)
        self.closing(pa, pa + dur)
        self.waiting = None
        self.k = min(self.k + 1, 5)

    def command(self, c, ack=1, late=0, wrong_parity=False):
        self.frame('C', 0, [(c >> 2) & 1, (c >> 1) & 1, c & 1], ack, late, wrong_parity)

    def byte(self, v, start=0, ack=1, late=0, wrong_parity=False, ack_ns=None):
        self.frame('B', start, [(v >> (7 - i)) & 1 for i in range(8)], ack, late, wrong_parity, ack_ns)

    def gap(self, ns=10000):
        self.high(ns)

    def silence(self, ns=200000):
        self.high(ns)
        self.settle(True)

    def malformed(self, count):
        """`count` bits after a gap: an idle mark at the first."""
        at = self.bit(0)
        for _ in range(count - 1):
            self.bit(1)
        self.item(at, IDLE)

    def write(self, address, data, **kw):
        self.transaction(2, address, data, host_data=True, **kw)

    def read(self, address, data, **kw):
        self.transaction(1, address, data, host_data=False, **kw)

    def transaction(self, c, address, data, host_data, ack=1, late=0):
        self.command(c, ack, late)
        self.gap()
        for v in [len(data), (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF]:
            self.byte(v, 0, ack, late)
            self.gap()
        for v in data:
            self.byte(v, 0 if host_data else 1, ack, late)
            self.gap()

    def entry(self, trains=((500000, 4), (250000, 4))):
        """Reset, 16 us low, the pulse trains, the target's 16-us sync."""
        self.reset_pulse(2000)
        self.high(5000)
        self.low(16000)
        for half, count in trains:
            for _ in range(count):
                self.high(half)
                self.low(half)
        self.high(50000)
        self.low(16000)
        self.high(300000)

    def pulses(self):
        """The pulse items of the rising edges, as their periods match the windows."""
        counts = [0, 0, 0, 0]
        start = 0
        train = False
        prev_rise = 0
        seen_fall = False
        prev = 1
        for p, levels in self.changes:
            now = levels & 1
            if now == prev:
                continue
            prev = now
            if not now:
                seen_fall = True
                continue
            r0, prev_rise = prev_rise, p
            if not seen_fall:
                continue
            q = p - r0
            for j, (half, code) in enumerate(PULSES):
                nominal = 2 * half / NS
                if 0.8 < q / nominal < 1.2:
                    if counts[j] == 0:
                        start = r0
                    counts[j] += 1
                    if counts[j] == 2:
                        self.item(start, code)
                        train = True
                else:
                    counts[j] = 0
            if train and not any(counts):
                self.item(r0, IDLE)
                train = False

    def end(self, tail_ns=20000):
        self.high(tail_ns)
        self.settle(True)
        self.pulses()
        falls = [p for i, (p, levels) in enumerate(self.changes)
                 if i and not levels & 1 and self.changes[i - 1][1] & 1]
        for after, at in self.closings:
            nxt = min([f for f in falls if f > after] + [self.pos()])
            self.item(min(at, nxt), IDLE)
        for p, levels in self.changes:
            self.out.write('c %d %d\n' % (p, levels))
        for p, code in sorted(self.items):
            self.out.write('x %d %d\n' % (p, code))
        for row in decode_rows(self.changes):
            self.out.write('r %s\n' % row)
        self.out.write('tail %d\n' % self.pos())


def decode_rows(changes):
    """An independent reading of the line into report rows: bits by their low
    time against half the frame's bit period, frames split at high times over
    4 us (and after 11 bits), a lone bit after an unanswered frame its
    acknowledge; each transaction's cells as the report shows them (hex
    addresses and data, '*' where no acknowledge came)."""
    edges = []
    prev = 1
    for p, levels in changes:
        if (levels & 1) != prev:
            prev = levels & 1
            edges.append(p)
    pairs = [(edges[i], edges[i + 1]) for i in range(0, len(edges) - 1, 2)]
    groups, group = [], []
    for i, (fall, rise) in enumerate(pairs):
        if group and (fall - pairs[i - 1][1] > 4000 // NS or len(group) == 11):
            groups.append(group)
            group = []
        group.append((fall, rise))
    if group:
        groups.append(group)
    period = 2750 // NS
    frames = []  # [kind, bits, acked, ack]
    for g in groups:
        if len(g) > 1:
            period = sorted(g[i + 1][0] - g[i][0] for i in range(len(g) - 1))[(len(g) - 1) // 2]
        bits = [1 if rise - fall < period / 2 else 0 for fall, rise in g]
        if len(g) == 1 and frames and frames[-1][2] is None:
            frames[-1][2] = bits[0]
        elif len(g) in (5, 6):
            frames.append(['C', bits[1:4], bits[5] if len(g) == 6 else None])
        elif len(g) in (10, 11):
            frames.append(['B', bits[1:9], bits[10] if len(g) == 11 else None])
    rows = []
    cells = None
    index = 0
    for kind, bits, ack in frames:
        v = 0
        for b in bits:
            v = v << 1 | b
        star = '' if ack == 1 else '*'
        if kind == 'C':
            if cells:
                rows.append(cells)
            cells = [''] * 14
            cells[0] = '%s(%X%s)' % (['SRST', 'ROTF', 'WOTF'][v] if v < 3 else 'Reserved', v, star)
            index = 0
            continue
        if cells is None:
            continue
        if index == 0:
            cells[1] = '%d%s' % (v, star)
        elif index < 4:
            cells[1 + index] = '%02X%s' % (v, star)
        else:
            d = index - 4
            if d and d % 8 == 0:
                rows.append(cells)
                cells = [''] * 14
            cells[5 + d % 8] = '%02X%s' % (v, star)
        index += 1
    if cells:
        rows.append(cells)
    return ['|'.join(r) for r in rows]


def main(path):
    with open(path, 'w') as out:
        l = Line(out, 'entry')
        l.entry()
        l.write(0x007F80, [0xA0])
        l.read(0x007F99, [0x38])
        l.end()

        for j, (half, _) in enumerate(PULSES):
            l = Line(out, 'train%d' % j)
            l.entry(((half // 1000 * 1000, 5),))
            l.end(3000000)

        l = Line(out, 'late_ack')
        l.write(0x007F99, [0x20], late=6000)
        l.end()

        # The command unanswered, a NACK, a wrong parity.
        l = Line(out, 'nack_parity')
        l.command(2, ack=None)
        l.gap()
        l.byte(2)
        l.gap()
        for v in (0, 0x01, 0x00):
            l.byte(v)
            l.gap()
        l.byte(0x12, ack=0)
        l.gap()
        l.byte(0x34, wrong_parity=True)
        l.end()

        # Frames left waiting for their acknowledge, ended by silence.
        l = Line(out, 'no_ack')
        l.command(1)
        l.gap()
        for v in (1, 0, 0x7F, 0x80):
            l.byte(v)
            l.gap()
        l.byte(0x5A, start=1, ack=None)
        l.silence()
        l.command(0, ack=None)
        l.silence()
        l.byte(3)
        l.end()

        # A frame of 7 bits makes the next command within 100 us malformed too.
        l = Line(out, 'malformed')
        l.malformed(7)
        l.gap(20000)
        l.malformed(6)
        l.gap(150000)
        l.malformed(3)
        l.silence(150000)
        l.command(0)
        l.end()

        l = Line(out, 'high_speed')
        l.speed = HIGH_SPEED
        l.write(0x000100, [0x11, 0xEE])
        l.speed = LOW_SPEED
        l.read(0x000100, [0x11])
        l.end()

        # ROTF: the target answers the host's last address byte, sent with
        # bits of 2.9 us, with its data frame 2.8 us after its acknowledge.
        l = Line(out, 'quick_reply')
        l.speed = SLOW_HOST
        l.command(1)
        l.gap()
        for v in (1, 0x00, 0x7F):
            l.byte(v)
            l.gap()
        l.byte(0x99, ack_ns=2800)
        l.speed = LOW_SPEED
        l.byte(0x38, start=1)
        l.end()

        l = Line(out, 'nine')
        l.read(0x008000, list(range(0xB0, 0xB9)))
        l.end()

        l = Line(out, 'registers')
        l.write(0x007F99, [0x20])
        l.gap(30000)
        l.read(0x007F99, [0x38])
        l.gap(30000)
        l.write(0x007FB2, [0x12])
        l.gap(30000)
        l.write(0x007F9B, [0xFF])
        l.gap(30000)
        l.write(0x007F96, [0x38])
        l.gap(30000)
        l.write(0x007F80, [0xA0])
        l.gap(30000)
        l.write(0x0050CD, [0x01])
        l.gap(30000)
        l.write(0x0050CE, [0x01])
        l.end()

        # A write without data: its register described on the value 0.
        l = Line(out, 'no_data')
        l.write(0x007F80, [])
        l.end()

        l = Line(out, 'silence')
        l.reset_pulse(4000)
        l.end(100000)

        # Random transactions, the second half in high speed as after a
        # write of SWIM_CSR's HS bit (only a reset brings the low speed back).
        rng = random.Random(2309)
        l = Line(out, 'soak')
        l.entry()
        for i in range(40):
            l.speed = LOW_SPEED if i < 20 else HIGH_SPEED
            data = [rng.randrange(256) for _ in range(rng.randint(1, 8))]
            address = rng.randrange(1 << 24)
            if rng.random() < 0.5:
                l.write(address, data)
            else:
                l.read(address, data)
            l.gap(rng.randint(20000, 60000))
        l.speed = LOW_SPEED
        l.end()


def scene(path):
    """The simulated instrument's scene: the entry, the SWIM_CSR write and a
    read of DM_CSR2, as a VCD of 20-ns samples."""
    class Sink:
        def write(self, _):
            pass
    l = Line(Sink(), 'scene')
    l.entry()
    l.write(0x007F80, [0xA0])
    l.gap(30000)
    l.read(0x007F99, [0x38])
    l.high(200000)
    with open(path, 'w') as out:
        out.write('$timescale 1 ns $end\n$scope module swim $end\n'
                  '$var wire 1 ! swim $end\n$var wire 1 " rst $end\n$upscope $end\n$enddefinitions $end\n')
        for p, levels in l.changes:
            out.write('#%d\n%d!\n%d"\n' % (p * NS, levels & 1, (levels >> 1) & 1))
        out.write('#%d\n' % (l.pos() * NS))


if __name__ == '__main__':
    if sys.argv[1] == '--scene':
        scene(sys.argv[2])
    else:
        main(sys.argv[1])
