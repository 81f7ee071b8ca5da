#!/usr/bin/env python3
"""HDQ lines written from the bus's definition, independently of the decoder:
one VCD per case (one wire, one tick a sample) and the items a receiver has to
find, in cases.txt of the folder given as argv[1]:

    case <name> <rate Hz> <option word> <vcd file>
    item <code hex> <start sample>        (one line an item, in order)
    end <capture end sample>

The bus: the host opens with a break (line low at least 190 us) and a
recovery (high at least 40 us), then sends a 7-bit register address and the
R/W bit (1 write), least significant bit first, one bit a cycle that begins
with a falling edge: a 1 is a short low (up to 50 us), a 0 a long one (100 to
145 us). The data byte follows 190 to 950 us after the R/W bit's fall, LSB
first, in device timing (a 1 low 32 to 50 us, a 0 low 80 to 145 us, cycles
of 190 us or more), whichever side drives it. After a whole byte the next
command needs no break. Pulses of 1 ns or less are glitches, not edges.

Items: idle, break, break recovery, command (to the R/W bit's fall), read or
write (to the first data bit's fall), data (to 190 us after its last bit's
fall), each starting where the one before it ends; an R/W cycle outside 190
to 950 us is an R/W error of no length, after which the line is ignored up
to the next break. A data bit in no window is not counted, so the next low
is taken as the byte's last bit: a break's low, in no window, makes the byte a
data error of no length at its start."""
import os
import random
import sys

IDLE, RW_ERROR, DATA_ERROR, RECOVERY, BREAK, WRITE, READ, DATA, COMMAND = (
    0x01000000, 0x02000001, 0x02000002, 0x04000000, 0x08000000, 0x10000000, 0x20000000, 0x40000000, 0x80000000)
INVERSE = 1 << 12


class Wire:
    """The line as (sample, level) changes at `rate`, times in microseconds,
    and the items it should give, each as (code, start sample)."""

    def __init__(self, rate, high=True):
        self.rate = rate
        self.t = 0
        self.level = 1 if high else 0
        self.changes = [(0, self.level)]
        self.items = []
        self.idle_from = 0  # where the idle before the next command starts
        self.glitches = []

    def samples(self, us):
        return int(round(us * self.rate / 1e6))

    def put(self, level, us=0, samples=None):
        if level != self.level:
            self.changes.append((self.t, level))
            self.level = level
        self.t += samples if samples is not None else self.samples(us)

    def bit(self, low_us, cycle_us):
        self.put(0, low_us)
        self.put(1, cycle_us - low_us)

    def transaction(self, address, write, data, timing, brk=None, response_us=None, expect=True):
        """A command and its byte (none for `data` None). `brk` (low us,
        recovery us[, low samples]) sends a break first. `expect` False: the
        line gives no items (no break since power-up or an error)."""
        if brk:
            bs = self.t
            self.put(0, brk[0], brk[2] if len(brk) > 2 else None)
            be = self.t
            self.put(1, brk[1])
        cs = self.t
        for k in range(7):
            self.bit(timing.host_one() if address >> k & 1 else timing.host_zero(), timing.host_cycle())
        rws = self.t
        response = response_us if response_us is not None else timing.response()
        self.bit(timing.host_one() if write else timing.host_zero(), response)
        ds = last = self.t
        if data is not None:
            for k in range(8):
                last = self.t
                self.bit(timing.device_one() if data >> k & 1 else timing.device_zero(), timing.device_cycle())
        if not expect:
            return
        self.items.append((IDLE, self.idle_from))
        if brk:
            self.items += [(BREAK, bs), (RECOVERY, be)]
        self.items.append((COMMAND + address, cs))
        if not 190 <= response <= 950:
            self.items.append((RW_ERROR, rws))
            self.idle_from = rws
            return
        self.items.append((WRITE if write else READ, rws))
        if data is None:
            self.idle_from = ds  # an unfinished byte is idle time
        else:
            self.items.append((DATA + data, ds))
            self.idle_from = last + self.samples(190)

    def glitch(self, at_us, samples):
        """A pulse of `samples` against the level at `at_us`, put into the
        finished line without moving any edge or item."""
        self.glitches.append((self.samples(at_us), samples))

    def finish(self, inverse, idle_us=500):
        self.put(1, idle_us)
        changes = list(self.changes)
        for at, n in self.glitches:
            k = max(i for i, c in enumerate(changes) if c[0] <= at)
            level = changes[k][1]
            changes[k + 1:k + 1] = [(at, level ^ 1), (at + n, level)]
        if inverse:
            changes = [(t, v ^ 1) for t, v in changes]
        self.items.append((IDLE, self.idle_from))
        return changes, self.t


class Nominal:
    """Timings from the middle of each window."""

    def host_one(self):
        return 30

    def host_zero(self):
        return 120

    def host_cycle(self):
        return 200

    def response(self):
        return 250

    def device_one(self):
        return 40

    def device_zero(self):
        return 100

    def device_cycle(self):
        return 200


class Spread(Nominal):
    """Timings drawn across each window, clear of its bounds by a margin
    that no rounding to whole samples can cross."""

    def __init__(self, seed):
        self.r = random.Random(seed)

    def host_one(self):
        return self.r.uniform(2, 48)

    def host_zero(self):
        return self.r.uniform(102, 143)

    def host_cycle(self):
        return self.r.uniform(190, 260)

    def response(self):
        return self.r.uniform(195, 940)

    def device_one(self):
        return self.r.uniform(34, 48)

    def device_zero(self):
        return self.r.uniform(82, 143)

    def device_cycle(self):
        return self.r.uniform(192, 260)


def case_transaction(rate=10_000_000):
    w = Wire(rate)
    w.put(1, 100)
    w.transaction(0x45, True, 0xA6, Nominal(), brk=(200, 60))
    return w


def case_low_at_start():
    w = Wire(10_000_000, high=False)
    w.put(0, 30)
    w.put(1, 100)
    w.transaction(0x02, False, 0x10, Nominal(), brk=(200, 60))
    return w


def case_no_break():
    w = Wire(10_000_000)
    w.put(1, 100)
    w.transaction(0x02, False, 0x10, Nominal(), expect=False)
    return w


def case_host_one_as_data(then_break):
    """The byte 0x55 with its second 1 bit host-timed (10 us low): the
    device windows apply to data, so the bit is not counted and the byte
    stays unfinished, a data error once a break follows."""
    w = Wire(10_000_000)
    w.put(1, 100)
    w.transaction(0x03, False, None, Nominal(), brk=(200, 60))
    for k in range(8):
        w.bit((10 if k == 2 else 40) if 0x55 >> k & 1 else 100, 200)
    if then_break:
        w.items.append((DATA_ERROR, w.idle_from))
        w.put(1, 300)
        w.transaction(0x04, True, 0x99, Nominal(), brk=(200, 60))
    return w


def case_rw_out_of_range(then_break):
    w = Wire(10_000_000)
    w.put(1, 100)
    w.transaction(0x03, False, 0x55, Nominal(), brk=(200, 60), response_us=1000)
    w.put(1, 300)
    if then_break:
        w.transaction(0x21, True, 0x7E, Nominal(), brk=(200, 60))
    else:
        w.transaction(0x21, True, 0x7E, Nominal(), expect=False)
    return w


def case_break_bound(rate, low_samples, is_break):
    w = Wire(rate)
    w.put(1, 100)
    w.transaction(0x11, True, 0x22, Nominal(), brk=(0, 60, low_samples), expect=is_break)
    return w


def case_sequence(seed, rate, count=6):
    """Transactions in timings spread across the windows: the first after a
    break, the later ones after a break or straight after the byte before."""
    r = random.Random(seed)
    w = Wire(rate)
    w.put(1, 100)
    timing = Spread(seed)
    for k in range(count):
        brk = (r.uniform(195, 400), r.uniform(45, 120)) if k == 0 or r.random() < 0.4 else None
        w.transaction(r.randrange(128), r.random() < 0.5, r.randrange(256), timing, brk=brk)
        w.put(1, r.uniform(100, 600))
    return w


def case_glitches(rate, samples, where):
    """Two nominal transactions at `rate` with glitches at `where` (us from
    the start): break 100-300, recovery to 360, command bits of 200 from 360,
    R/W 1760-2010, data bits from 2010, its end at 3600, idle to 3910."""
    w = case_transaction(rate)
    w.put(1, 300)
    w.transaction(0x3C, False, 0x5A, Nominal())
    for at in where:
        w.glitch(at, samples)
    return w


CASES = [
    ("a write after a break", 0, case_transaction),
    ("line low at start: its first rise is no edge", 0, case_low_at_start),
    ("no break after power-up: nothing", 0, case_no_break),
    ("a host 1 bit (10 us) in the byte: no data item", 0, lambda: case_host_one_as_data(False)),
    ("an unfinished byte before a break: a data error", 0, lambda: case_host_one_as_data(True)),
    ("R/W cycle over 950 us: an error of no length, then nothing", 0, lambda: case_rw_out_of_range(False)),
    ("after an R/W error the next break decodes", 0, lambda: case_rw_out_of_range(True)),
    ("1 MHz: a low of 190 samples is a break", 0, lambda: case_break_bound(1_000_000, 190, True)),
    ("1 MHz: a low of 189 samples is none", 0, lambda: case_break_bound(1_000_000, 189, False)),
    ("25 MHz: a low of 4750 samples is a break", 0, lambda: case_break_bound(25_000_000, 4750, True)),
    ("25 MHz: a low of 4749 samples is none", 0, lambda: case_break_bound(25_000_000, 4749, False)),
    ("spread timings at 10 MHz", 0, lambda: case_sequence(1, 10_000_000)),
    ("spread timings at 2 MHz", 0, lambda: case_sequence(2, 2_000_000)),
    ("spread timings at 250 MHz", 0, lambda: case_sequence(3, 250_000_000, 4)),
    ("inverse waveform", INVERSE, lambda: case_sequence(4, 10_000_000)),
    ("1 GHz: glitches on the break, a command bit, the R/W bit and a data bit", 0,
     lambda: case_glitches(1_000_000_000, 1, [200, 370.5, 1770, 2050, 2160])),
    ("1 GHz: glitches in the recovery, the seventh bit, the last data bit and the idle", 0,
     lambda: case_glitches(1_000_000_000, 1, [330, 1570, 3430, 3700])),
    ("4 GHz: glitches of four samples", 0, lambda: case_glitches(4_000_000_000, 4, [200, 370.5, 2050])),
    ("inverse at 1 GHz with glitches", INVERSE, lambda: case_glitches(1_000_000_000, 1, [200, 1770, 2160])),
]


def main():
    out = sys.argv[1]
    with open(os.path.join(out, "cases.txt"), "w") as manifest:
        for k, (name, option, build) in enumerate(CASES):
            w = build()
            changes, tail = w.finish(option & INVERSE)
            vcd = "case%02d.vcd" % k
            with open(os.path.join(out, vcd), "w") as f:
                f.write("$comment %s; one tick a sample at %d Hz, written by hdq_encoder.py $end\n" % (name, w.rate))
                f.write("$timescale 1ns $end\n$scope module hdq $end\n$var wire 1 ! HDQ $end\n")
                f.write("$upscope $end\n$enddefinitions $end\n")
                for t, v in changes:
                    f.write("#%d\n%d!\n" % (t, v))
                f.write("#%d\n" % tail)
            manifest.write("case %s|%d|%d|%s\n" % (name, w.rate, option, vcd))
            for code, start in w.items:
                manifest.write("item %08X %d\n" % (code, start))
            manifest.write("end %d\n" % tail)


if __name__ == "__main__":
    main()
