#!/usr/bin/env python3
"""SWI traffic for the decoder tests: tokens in both timing sets at 10 MHz, the
packet CRCs by crcmod. Writes one block per named case:
  case NAME / c POSITION LEVEL / b START END VALUE SET / cursor POSITION / tail POSITION / end
"""
import sys

import crcmod

RATE_NS = 100  # 10 MHz
# (start pulse, bit time, turnaround) in samples; pulses of 4.3 us and 6 us.
SETS = {0: (43, 390, 640), 1: (60, 540, 930)}
WAKE_LOW = 700
crc16 = crcmod.mkCrcFun(0x18005, initCrc=0, rev=True, xorOut=0)


def bitrev16(v):
    return int('{:016b}'.format(v)[::-1], 2)


def with_crc(body):
    """A packet's bytes after its flag: the count first, then the CRC as sent."""
    count = (len(body) + 3) & 0xFF
    data = [count] + list(body)
    v = bitrev16(crc16(bytes(data)))
    return data + [v & 0xFF, v >> 8]


class Line:
    def __init__(self, out, name):
        self.out, self.t, self.level = out, 0, 1
        self.changes = [(0, 1)]
        self.bytes = []
        self.cursor = None
        self.last_rise = 0
        out.write('case %s\n' % name)
        self.rest(1000)

    def set(self, level):
        if level != self.level:
            self.changes.append((self.t, level))
            self.level = level
            if level:
                self.last_rise = self.t

    def rest(self, samples):
        self.t += samples
        return self

    def low(self, samples):
        """A low pulse from now, the line high after it."""
        self.set(0)
        self.t += samples
        self.set(1)
        return self

    def token(self, bit, s):
        pulse, period, _ = SETS[s]
        start = self.t
        self.low(pulse)
        if not bit:
            self.t += pulse
            self.low(pulse)
        self.t = start + period

    def byte(self, value, s):
        start = self.t
        for i in range(8):
            self.token((value >> i) & 1, s)
        self.bytes.append((start, self.t, value, s))

    def send(self, values, s, gap=None):
        """Bytes of one packet, then the line high for the turnaround (or `gap`)."""
        for v in values:
            self.byte(v, s)
        self.hold(SETS[s][2] + 100 if gap is None else gap)

    def hold(self, after_rise):
        # The next edge lies `after_rise` samples past the last rising edge.
        self.t = max(self.t, self.last_rise + after_rise)

    def wake(self):
        self.low(WAKE_LOW)
        self.rest(2000)

    def finish(self):
        """A last falling edge ends the last byte; the line stays low."""
        self.set(0)
        self.rest(5000)
        for p, l in self.changes:
            self.out.write('c %d %d\n' % (p, l))
        for b in self.bytes:
            self.out.write('b %d %d %d %d\n' % b)
        if self.cursor is not None:
            self.out.write('cursor %d\n' % self.cursor)
        self.out.write('tail %d\nend\n' % self.t)


def random_command():
    return [0x77] + with_crc([0x1B, 0x00, 0x00, 0x00])


def main(path):
    with open(path, 'w') as out:
        l = Line(out, 'wake')
        l.wake()
        l.finish()

        l = Line(out, 'command right CRC')
        l.wake()
        l.send(random_command(), 1)
        l.finish()

        l = Line(out, 'command wrong CRC')
        l.wake()
        bad = random_command()
        bad[-1] ^= 0x01
        l.send(bad, 1)
        l.finish()

        l = Line(out, 'transmit and response')
        l.wake()
        l.send([0x88], 1, gap=1500)  # the device answers after a pause
        l.send(with_crc([0x11, 0x22, 0x33, 0x44]), 0)
        l.finish()

        for name, flag in (('idle flag', 0xBB), ('sleep flag', 0xCC), ('reserved flag', 0x5A)):
            l = Line(out, name)
            l.wake()
            l.send([flag], 1)
            l.finish()

        l = Line(out, 'bytes after a one-byte flag')
        l.wake()
        l.send([0xBB], 1)
        l.send(random_command(), 1)
        l.finish()

        l = Line(out, 'parameter masks')
        l.wake()
        l.send([0x77] + with_crc([0x43, 0x0C, 0x00, 0x0F]), 1)  # ECDH: Param2 0x0F00 under mask F0FF
        l.send([0x77] + with_crc([0x16, 0x01, 0x80, 0x00]), 1)  # Nonce: Param1 under mask FE, Param2 0080
        l.send([0x77] + with_crc([0x02, 0x82, 0x10, 0x00, 0xAB]), 1)  # Read, one data byte
        l.finish()

        l = Line(out, 'unknown opcode')
        l.wake()
        l.send(random_command(), 1)
        l.send([0x77] + with_crc([0x99, 0x01, 0x02, 0x03]), 1)
        l.finish()

        l = Line(out, 'turnaround end')
        l.wake()
        l.send(random_command(), 1, gap=930)  # exactly the set-1 turnaround
        l.send([0xCC], 1)
        l.finish()

        l = Line(out, 'below the turnaround')
        l.wake()
        l.send(random_command(), 1, gap=929)
        l.send([0xCC], 1)
        l.finish()

        l = Line(out, 'pulses between the sets')
        l.wake()
        # A pulse too short for any set is measured into the next one (from
        # its own start), which then lies past set 1.
        l.low(20).rest(200)    # 2 us: too short for any set
        l.low(45).rest(1000)   # 4.5 us: past set 0, short of set 1
        l.low(100).rest(1000)  # 10 us: past set 1
        l.send([0xCC], 1)
        l.finish()

        l = Line(out, 'over-long packet')
        l.wake()
        l.send([0x88], 1, gap=1500)
        l.send(with_crc([(7 * i + 3) & 0xFF for i in range(297)]), 0)
        l.finish()

        l = Line(out, 'response then idle')
        l.wake()
        l.send([0x88], 1, gap=1500)
        l.send(with_crc([0x40 + i for i in range(35)]), 0)
        l.send([0xBB], 1)
        l.finish()

        l = Line(out, 'range end')
        l.wake()
        cmd = [0x77] + with_crc([0x1B, 0x00, 0x00, 0x00, 0x5D, 0x6E])
        l.send(cmd[:8], 1, gap=0)
        l.cursor = l.t + 10  # cursor A inside the packet, after its eighth byte's first edge
        l.send(cmd[8:], 1)
        l.finish()


def scene(path):
    """The simulated instrument's scene: a wake, a Random command, a transmit
    flag with the device's 32-byte answer, an idle flag; as a VCD of 1-ns steps."""
    class Sink:
        def write(self, _):
            pass
    l = Line(Sink(), 'scene')
    l.wake()
    l.send(random_command(), 1)
    l.send([0x88], 1, gap=1500)
    l.send(with_crc([0x40 + i for i in range(32)]), 0)
    l.send([0xBB], 1)
    l.rest(3000)
    with open(path, 'w') as out:
        out.write('$timescale 1 ns $end\n$scope module swi $end\n$var wire 1 ! swi $end\n'
                  '$upscope $end\n$enddefinitions $end\n')
        for p, level in l.changes:
            out.write('#%d\n%d!\n' % (p * RATE_NS, level))
        out.write('#%d\n' % (l.t * RATE_NS))


if __name__ == '__main__':
    if sys.argv[1] == '--scene':
        scene(sys.argv[2])
    else:
        main(sys.argv[1])
