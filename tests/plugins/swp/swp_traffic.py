#!/usr/bin/env python3
"""SWP traffic for the decoder tests, written from the protocol's definition:
S1 bits by pulse width (a 1 high for three quarters of the period, a 0 for a
quarter), S2 bits as short pulses inside the high phase of an S1 bit, a 0
stuffed after five 1s, start flag 01111110, end flag 01111111, CRC-16 by
binascii.crc_hqx (0x1021 from 0). S1 is channel 0, S2 channel 1.

Each named case is written as
  case NAME / c POSITION LEVELS / x POSITION CODE / tail POSITION
where the x lines are the items between the decode's first and last end
marks that the frames sent should give, in the decoder's result codes.
With --scene PATH it writes the VCD scene of the end-to-end test instead.
"""
import binascii
import sys

P = 50  # samples a bit (1 us at 50 MHz)
HIGH = {1: 37, 0: 13}
S1_SOF, S2_SOF, S1_DATA, S2_DATA = 0x80000000, 0x40000000, 0x20000000, 0x01000000
CRC1, CRC2, CRC_ERR, EOF, MARK = 0x04000100, 0x04000000, 0x00800000, 0x10000000, 0x08000000


def bits_of(byte):
    return [(byte >> (7 - i)) & 1 for i in range(8)]


def stuffed(bits):
    out, ones = [], 0
    for b in bits:
        out.append((b, True))
        ones = ones + 1 if b else 0
        if ones == 5:
            out.append((0, False))  # stuffed, not a data bit
            ones = 0
    return out


class Line:
    def __init__(self, out, name, s1_high_first=False):
        self.out = out
        self.t = 0
        self.s1 = 0
        self.s2 = 0
        self.changes = [(0, 0)]
        self.items = []
        out.write('case %s\n' % name)
        if s1_high_first:
            self.set(1, 0)
            self.t += 3 * P + 7
            self.set(0, 0)
        self.t += 2 * P

    def set(self, s1, s2):
        self.s1, self.s2 = s1, s2
        levels = s1 | s2 << 1
        if self.changes[-1][0] == self.t:
            self.changes[-1] = (self.t, levels)
        else:
            self.changes.append((self.t, levels))

    def bit(self, b, s2=0, period=P):
        """One S1 bit from its rising edge; with s2 a pulse in its high phase;
        with s2 == 'low' a pulse in its low phase. Its start."""
        start = self.t
        high = HIGH[b] * period // P
        self.set(1, 0)
        if s2 == 1:
            self.t += 3
            self.set(1, 1)
            self.t += high - 6
            self.set(1, 0)
            self.t += 3
        else:
            self.t += high
        self.set(0, 0)
        if s2 == 'low':
            self.t += 3
            self.set(0, 1)
            self.t += period - high - 6
            self.set(0, 0)
            self.t += 3
        else:
            self.t += period - high
        return start

    def idle(self, count, b=0, s2=0):
        for _ in range(count):
            self.bit(b, s2)

    def frame(self, payload, flip_crc=False, s2=False, s2_low=False, inner_flag=False):
        """A frame on S1 (or on S2 under S1 1 bits); the items it should give."""
        crc = binascii.crc_hqx(bytes(payload), 0)
        if flip_crc:
            crc ^= 0x0010
        body = list(payload) + ([] if inner_flag else [crc >> 8, crc & 0xFF])
        send = lambda b: self.bit(1, b) if s2 else self.bit(b, 'low' if s2_low else 0)
        sof = None
        for b in bits_of(0x7E):
            at = send(b)
            sof = at if sof is None else sof
        self.items.append((sof, S2_SOF if s2 else S1_SOF))
        data_bits = []
        for byte in body:
            data_bits += bits_of(byte)
        starts = []
        for b, counted in stuffed(data_bits):
            at = send(b)
            if counted:
                starts.append(at)
        k = len(payload)
        for i, byte in enumerate(body):
            at = starts[8 * i]
            if i < k:
                n = min(i + 1, 255)
                self.items.append((at, (S2_DATA if s2 else S1_DATA) + 256 * n + byte))
            else:
                err = CRC_ERR if flip_crc else 0
                self.items.append((at, (CRC1 if i == k else CRC2) + byte + err))
        end = None
        for b in bits_of(0x7E if inner_flag else 0x7F):
            at = send(b)
            end = at if end is None else end
        if inner_flag:
            self.items.append((end, MARK))
        else:
            self.items.append((end, EOF))
            self.items.append((self.t, MARK))  # the rising edge that ends the flag's last bit

    def close(self, extra=3 * P):
        self.idle(3)
        self.set(1, 0)  # the last bit is timed by a rising edge
        tail = self.t + extra
        for pos, levels in self.changes:
            self.out.write('c %d %d\n' % (pos, levels))
        for pos, code in self.items:
            self.out.write('x %d %d\n' % (pos, code))
        self.out.write('tail %d\n' % tail)


def main(path):
    with open(path, 'w') as out:
        def case(name, build, **kw):
            line = Line(out, name, **kw)
            build(line)
            line.close()

        def good(l):
            l.idle(4)
            l.frame([0x12, 0x34])
            l.idle(4)

        case('good', good)
        case('s1_high_start', good, s1_high_first=True)

        def flipped(l):
            l.idle(4)
            l.frame([0x12, 0x34], flip_crc=True)
            l.idle(4)

        case('flipped_crc', flipped)

        def stuffing(l):
            l.idle(4)
            l.frame([0xFF, 0x3E, 0x1F, 0xF8, 0x7C])
            l.idle(4)

        case('stuffing', stuffing)

        def two(l):
            l.idle(4)
            l.frame([0x81, 0x02, 0x03])
            l.idle(5)
            l.frame([0x19, 0x40])
            l.idle(4)

        case('two_frames', two)

        def window(l):
            l.idle(4)
            # start flag and one byte, then bits of 0.5 and 1.4 periods: nothing more
            sof = None
            for b in bits_of(0x7E):
                at = l.bit(b)
                sof = at if sof is None else sof
            l.items.append((sof, S1_SOF))
            starts = [l.bit(b) for b in bits_of(0x55)]
            l.items.append((starts[0], S1_DATA + 256 + 0x55))
            l.bit(1, period=P // 2)
            l.bit(0, period=P * 14 // 10)
            for b in bits_of(0xAA) + bits_of(0x7F):
                l.bit(b)
            l.idle(4)

        case('window', window)

        def s2_frame(l):
            l.idle(4)
            l.idle(3, b=1, s2=1)  # S2 idle 1s under S1 1 bits
            l.frame([0x60, 0x03, 0xFF], s2=True)
            l.idle(4, b=1)
            l.idle(4)

        case('s2_frame', s2_frame)

        def s2_low(l):
            l.idle(4)
            l.frame([0x12, 0x34], s2_low=True)
            l.idle(4)

        case('s2_while_s1_low', s2_low)

        def short(l):
            l.idle(4)
            sof = None
            for b in bits_of(0x7E):
                at = l.bit(b)
                sof = at if sof is None else sof
            l.items.append((sof, S1_SOF))
            s = [l.bit(b) for b in bits_of(0x12)]
            e = [l.bit(b) for b in bits_of(0x7F)]
            l.items += [(s[0], CRC1 + 0x12 + CRC_ERR), (e[0], EOF), (l.t, MARK)]
            l.idle(5)
            sof = None
            for b in bits_of(0x7E):
                at = l.bit(b)
                sof = at if sof is None else sof
            l.items.append((sof, S1_SOF))
            e = [l.bit(b) for b in bits_of(0x7F)]
            l.items += [(e[0], EOF), (l.t, MARK)]
            l.idle(4)

        case('short_frames', short)

        def long_frame(l):
            l.idle(4)
            l.frame([(7 * i + 3) & 0xFF for i in range(40)])
            l.idle(4)

        case('forty_bytes', long_frame)

        def inner(l):
            l.idle(4)
            l.frame([0x12], inner_flag=True)
            l.idle(4)

        case('inner_flag', inner)

        def twenty(l):
            l.idle(4)
            l.frame(list(range(1, 21)))
            l.idle(4)

        case('twenty_bytes', twenty)

        def s2(l, payload, **kw):
            l.idle(3, b=1, s2=1)
            l.frame(payload, s2=True, **kw)
            l.idle(4, b=1)
            l.idle(4)

        def llc(l):
            l.idle(4)
            l.frame([0xF9, 0x02, 0x03])  # RSET, window 2, SREJ
            l.idle(4)
            s2(l, [0xE6])  # UA
            l.frame([0x89, 0x11, 0x22, 0x33, 0x44, 0x55])  # I-frame N(S) 1, N(R) 1
            l.idle(4)
            l.frame([0xCA])  # S-frame REJ, N(R) 2
            l.idle(4)
            s2(l, [0x60, 0x03])  # ACT_READY, INR 0
            s2(l, [0x68, 0x03])  # INR 1
            l.frame([0x59, 0xAA], flip_crc=True)  # CLT, byte aligned, CL_PROTO_INF(F)
            l.idle(4)
            l.frame([0x71, 0x12, 0x34])  # ACT_SYNC, FR 1
            l.idle(4)

        case('llc', llc)

        def windows(l):
            l.idle(4)
            l.frame([0xF9, 0x07])  # RSET, window 7
            l.idle(4)
            l.frame([0x80, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06])
            l.idle(4)
            l.frame([0xF9, 0x00])  # RSET, window 0
            l.idle(4)
            l.frame([0x80, 0x11])
            l.idle(4)

        case('windows', windows)


def scene(path):
    """The simulated instrument's scene: a RSET with a window of 4 and an
    I-frame on S1, as a VCD of 20-ns samples (S1 and S2)."""
    class Sink:
        def write(self, _):
            pass
    l = Line(Sink(), 'scene')
    l.idle(4)
    l.frame([0xF9, 0x04, 0x01])
    l.idle(6)
    l.frame([0x80, 0x01, 0x02, 0x03, 0x04])
    l.idle(20)
    l.set(1, 0)
    with open(path, 'w') as out:
        out.write('$timescale 1 ns $end\n$scope module swp $end\n'
                  '$var wire 1 ! s1 $end\n$var wire 1 " s2 $end\n$upscope $end\n$enddefinitions $end\n')
        for p, levels in l.changes:
            out.write('#%d\n%d!\n%d"\n' % (p * 20, levels & 1, (levels >> 1) & 1))
        out.write('#%d\n' % ((l.t + 100) * 20))


if __name__ == '__main__':
    if sys.argv[1] == '--scene':
        scene(sys.argv[2])
    else:
        main(sys.argv[1])
