#!/usr/bin/env python3
"""UNI/O traffic for the decoder tests, written from the bus's own rules: each
case is a SCIO line (level changes at a 10 MHz sample rate) and the items a
decoder of it should give, their boundaries taken from the bit grid the line
was built on (item k begins at its position; the last position ends the last
item). Output, per case:
  case NAME / flags F / tolerance W / tail T / c POS LEVEL ... / i POS CODE ... / e POS
"""

RATE = 10_000_000  # samples per second: 10 samples per microsecond

UNKNOWN, STANDBY, HEADER = 0x10000000, 0x40000000, 0x80000000
MAK, NMAK, SAK, NSAK, HOLD = 0x01000000, 0x02000000, 0x04000000, 0x08000000, 0x00200000
FAMILY, DEVICE, MSB, LSB, DATA = 0x00400000, 0x00010000, 0x00020000, 0x00040000, 0x00080000
CLASS = {0x03: 1, 0x6C: 1, 0x05: 2, 0x06: 2, 0x6E: 2, 0x67: 3, 0x6D: 3, 0x91: 3, 0x96: 3}


def pattern(value):
    """The 16 half-bit levels of a byte, the first half of bit 7 highest."""
    p = 0
    for k in range(7, -1, -1):
        p = p << 2 | (0b01 if value >> k & 1 else 0b10)
    return p


class Line:
    def __init__(self, half):
        self.hp = half
        self.t = 0
        self.level = 0
        self.changes = [(0, 0)]
        self.items = []
        self.end = None

    def hold(self, level, samples):
        if level != self.level:
            if self.changes[-1][0] == self.t:
                self.changes[-1] = (self.t, level)
            else:
                self.changes.append((self.t, level))
            self.level = level
        self.t += samples

    def half(self, level, count=1):
        self.hold(level, count * self.hp)

    def bit(self, value):
        # 1: low then high; 0: high then low
        self.half(0 if value else 1)
        self.half(1 if value else 0)

    def byte(self, value):
        for k in range(7, -1, -1):
            self.bit(value >> k & 1)

    def item(self, code):
        if self.end is None:
            self.items.append((self.t, code))

    def stop_items(self, *tail):
        """The items end here (a decode that gives up): the given (pos, code)
        items, the last position is the capture's end."""
        self.items.extend(tail)
        self.end = -1


def fields(values, twelve):
    """The code of each byte of a frame after the header, by its place."""
    codes = []
    state = 0  # 0 family/device, 1 device, 2 command, 3 operands
    cls, msb, lsb = 0, False, False
    for v in values:
        if not codes and twelve:
            codes.append(FAMILY | pattern(v))
        elif len(codes) == (1 if twelve else 0):
            codes.append(DEVICE | pattern(v))
        elif len(codes) == (2 if twelve else 1):
            cls = CLASS.get(v, 0)
            codes.append(v if v in CLASS else UNKNOWN)
        elif cls == 1 and not msb:
            msb = True
            codes.append(MSB | pattern(v))
        elif cls == 1 and not lsb:
            lsb = True
            codes.append(LSB | pattern(v))
        elif cls == 3:
            codes.append(None)  # not shown: the frame ends
        else:
            codes.append(DATA | pattern(v))
    return codes


def frame(line, values, acks=None, twelve=False, standby_us=800, low_us=10, first=False, mak_at=None,
          sak_at=None, hold_after=None, first_standby=STANDBY):
    """A standby pulse, the start header and the bytes with their acknowledges
    (acks: per byte (mak, sak), default MAK/SAK with NoMAK/SAK on the last).
    mak_at/sak_at: (byte index, fraction of the bit at which its mid-bit
    rising edge lies); hold_after: (byte index, half periods the line stays
    high after that byte instead of its NoMAK's first half)."""
    hp = line.hp
    if acks is None:
        acks = [(1, 1)] * (len(values) - 1) + [(0, 1)]
    if first:
        line.item(UNKNOWN)
        line.hold(0, 20 * 10)
        line.item(first_standby)
    line.hold(1, standby_us * 10)
    line.item(HEADER)
    line.hold(0, low_us * 10)
    line.byte(0x55)
    line.item(MAK)
    line.bit(1)
    line.item(NSAK)
    line.half(1, 2)
    codes = fields(values, twelve)
    for i, v in enumerate(values):
        if codes[i] is not None:
            line.item(codes[i])
        line.byte(v)
        mak, sak = acks[i]
        byte_end = line.t
        if hold_after and hold_after[0] == i:
            line.item(HOLD)
            line.half(1, hold_after[1] - 1)
            line.item(NMAK)
            line.bit(0)
        else:
            line.item(MAK if mak else NMAK)
            if mak_at and mak_at[0] == i:
                f, glitch = mak_at[1], mak_at[2] if len(mak_at) > 2 else None
                bit = 2 * hp
                if glitch is not None:
                    g = int(glitch * bit)
                    line.hold(0, g)
                    line.hold(1, int(0.02 * bit))
                    line.hold(0, int(f * bit) - g - int(0.02 * bit))
                else:
                    line.hold(0, int(f * bit))
                line.hold(1, bit - int(f * bit))
                if mak_at[3] if len(mak_at) > 3 else False:
                    sak_start = line.t
                    line.bit(sak)
                    line.items.pop()  # no MAK item
                    line.stop_items((byte_end, UNKNOWN), (sak_start, UNKNOWN))
                    continue
            else:
                line.bit(mak)
        sak_start = line.t
        line.item(SAK if sak else NSAK)
        if sak_at and sak_at[0] == i:
            bit = 2 * hp
            line.hold(0, int(sak_at[1] * bit))
            line.hold(1, bit - int(sak_at[1] * bit))
            if sak_at[2]:
                line.items.pop()  # no SAK item
                line.stop_items((sak_start, UNKNOWN), (line.t, UNKNOWN))
        elif sak:
            line.bit(1)
        else:
            line.half(1, 2)
        if codes[i] is None:
            break
    line.item(STANDBY)
    line.hold(1, 0)


def finish(line, name, flags=2, tolerance=0x570D69B, idle_us=1000, headers=None):
    line.hold(1, idle_us * 10)
    tail = line.t
    print("case", name)
    if headers is not None:
        print("headers", headers)  # only the number of start headers is checked
    print("flags", flags)
    print("tolerance", tolerance)
    print("tail", tail)
    for pos, level in line.changes:
        print("c", pos, level)
    items = line.items
    if line.end is None:
        # The last standby's end is the next frame's first edge: not an item yet.
        items = items[:-1]
    for pos, code in items:
        print("i", pos, code)
    if line.end == -1:
        print("e", tail)
    else:
        print("e", line.last_end)


def ends_at(line):
    line.last_end = line.items[-1][0]


SLOW, FAST = 500, 50  # half periods in samples: 10 kbit/s and 100 kbit/s
READ = [0xA0, 0x03, 0x01, 0x23, 0x5A, 0xFF, 0x00]


def two_frames(name, hp, first_values, second_values=(0xA0, 0x96), **kw):
    line = Line(hp)
    flags = kw.pop("flags", 2)
    tolerance = kw.pop("tolerance", 0x570D69B)
    headers = kw.pop("headers", None)
    twelve = bool(flags & 1)
    frame(line, first_values, first=True, twelve=twelve, **kw)
    if line.end is None:
        frame(line, list(second_values), twelve=twelve)
        line.last_end = line.items[-1][0]  # where the second frame's NoMAK/SAK ended
    else:
        line.last_end = None
    finish(line, name, flags, tolerance, headers=headers)


def no_header(name):
    """Pulses too long for a header: every run is a standby pulse (600 us or
    more) or unknown (156 to 599 us)."""
    line = Line(FAST)
    line.item(UNKNOWN)
    line.hold(0, 200)
    level = 1
    for us in (700, 300, 800, 200, 600, 599, 156, 650):
        line.item(STANDBY if us >= 600 else UNKNOWN)
        line.hold(level, us * 10)
        level ^= 1
    line.last_end = line.t  # the closing high run has no end edge
    line.items.append((line.t, STANDBY))  # the run to the end has no end edge
    finish(line, name)


def main():
    two_frames("read_slow", SLOW, READ)
    two_frames("read_fast", FAST, READ)
    two_frames("header_four_fast", FAST, [0x50, 0x03, 0x01, 0x23, 0x5A])
    two_frames("twelve_bit", FAST, [0xA0, 0x12, 0x6C, 0x00, 0x10, 0x99], flags=3)
    two_frames("wren_nomak", FAST, [0xA0, 0x96])
    two_frames("wren_mak", FAST, [0xA0, 0x96], acks=[(1, 1), (1, 1)])
    two_frames("rdsr_nosak", FAST, [0xA0, 0x05, 0x42], acks=[(1, 1), (1, 0), (0, 1)])
    two_frames("standby_600us", FAST, [0xA0, 0x96], standby_us=600)
    two_frames("low_pulse_155us", FAST, [0xA0, 0x96], low_us=155)
    two_frames("mak_at_48", FAST, [0xA1, 0x03, 0x00, 0x00, 0x11], mak_at=(1, 0.48),
               tolerance=0x570D69B & ~0xF00000)
    two_frames("mak_glitch", FAST, [0xA1, 0x03, 0x00, 0x00, 0x11], mak_at=(1, 0.5, 0.1))
    two_frames("mak_at_45", FAST, [0xA1, 0x03, 0x00, 0x00, 0x11], mak_at=(1, 0.45, None, True),
               tolerance=0x570D69B & ~0xF00000)
    two_frames("sak_at_35", FAST, [0xA1, 0x03, 0x00, 0x00, 0x11], sak_at=(1, 0.35, False),
               tolerance=0x570D69B & ~0xF000000)
    two_frames("sak_at_27", FAST, [0xA1, 0x03, 0x00, 0x00, 0x11], sak_at=(1, 0.27, True),
               tolerance=0x570D69B & ~0xF000000)
    two_frames("hold", FAST, [0xA1, 0x05, 0x11], hold_after=(2, 12))
    two_frames("standby_599us", FAST, [0xA0, 0x96], standby_us=599, first_standby=UNKNOWN)
    two_frames("low_pulse_160us", FAST, [0xA0, 0x96], low_us=160, headers=1)
    two_frames("header_four_slow", SLOW, [0x50, 0x03, 0x01, 0x23, 0x5A], headers=1)
    no_header("no_header")


if __name__ == "__main__":
    main()
