#!/usr/bin/env python3
"""USB 1.1 traffic written from the bus definition, independent of the decoder.

Usage: usb11_encoder.py OUTDIR. Writes one VCD per case (D+ then D-, one
timestep a sample) and OUTDIR/cases.txt:
    case NAME RATE MODE OPTION FILE
    codes HEX HEX ...        (the items a receiver has to find, in order)
    row C0|C1|...|C10        (a report row at 8 bytes a row; C9, the
                              duration, is "-" on a packet's last row)
    dso HEX HEX ...          (the compact codes an oscilloscope host gets)
CRC16 comes from crcmod's predefined USB CRC; CRC5 is computed bitwise here
(crcmod takes whole bytes only).
"""
import os
import sys

import crcmod.predefined

CRC16 = crcmod.predefined.mkCrcFun('crc-16-usb')

IDLE, RESET, UNKNOWN = 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
SYNC, EOP = 0x00010054, 0x000F0000
PIDS = {'OUT': 0x1, 'IN': 0x9, 'SOF': 0x5, 'SETUP': 0xD, 'DATA0': 0x3, 'DATA1': 0xB,
        'ACK': 0x2, 'NAK': 0xA, 'STALL': 0xE, 'PRE': 0xC, 'EXT': 0x0}
PID_NAMES = {'SOF': 'SOF(TOKEN)', 'SETUP': 'SETUP(TOKEN)', 'IN': 'IN(TOKEN)', 'OUT': 'OUT(TOKEN)',
             'DATA0': 'DATA0(DATA)', 'DATA1': 'DATA1(DATA)', 'ACK': 'ACK(HANDSHAKE)',
             'NAK': 'NAK(HANDSHAKE)', 'STALL': 'STALL(HANDSHAKE)', 'PRE': 'PRE(SPECIAL)', 'EXT': ''}
# Standard requests by bRequest: the text of the report and the bmRequestType
# values they are defined for.
REQUESTS = {0: ('Get Status', (0x80, 0x81, 0x82)), 1: ('Clear Feature', (0, 1, 2)),
            3: ('Set Feature', (0, 1, 2)), 5: ('Set Address: ', (0,)),
            6: ('Get Descriptor: ', (0x80,)), 7: ('Set Descriptor: ', (0,)),
            8: ('Get Configuration', (0x80,)), 9: ('Set Configuration: ', (0,)),
            10: ('Get Interface', (0x81,)), 11: ('Set Interface', (1,)), 12: ('Synch Frame', (0x82,))}
DESCRIPTORS = ['DEVICE', 'CONFIGURATION', 'STRING', 'INTERFACE', 'ENDPOINT', 'DEVICE_QUALIFIER',
               'OTHER_SPEED_CONFIGURATION', 'INTERFACE_POWER']


def request_text(setup):
    bm, req, value = setup[0], setup[1], setup[2] | setup[3] << 8
    if req not in REQUESTS or bm not in REQUESTS[req][1]:
        return ''
    text = REQUESTS[req][0]
    if text.endswith('Descriptor: '):
        t = value >> 8
        text += DESCRIPTORS[t - 1] if 1 <= t <= 8 else 'Unknown'
    elif text.endswith(': '):
        text += '%Xh' % value
    return text


def compact(code):
    """The oscilloscope host's form of an item: fields as a flag over their
    value, the CRC check's result dropped; None for an item it does not get."""
    pids = [0x1006C, 0x10072, 0x1004E, 0x10050, 0x10028, 0x10036, 0x100D8, 0x100C6, 0x100FA, 0x10082]
    if code in [SYNC, EOP, IDLE, UNKNOWN, 0x90000] + pids:
        return code
    kind, value = (code >> 16) & 0xF, code & 0xFFFF
    if code >> 20 == 0 and kind in (2, 3, 4, 7):
        return {2: 0x80000000 | value & 2047, 3: 0x40000000 | value & 127,
                4: 0x20000000 | value & 15, 7: 0x04000000 | value & 255}[kind]
    if kind == 5 and code & ~0x100FFFFF == 0:
        return 0x10000000 | value & 31
    if kind == 6 and code & ~0x200FFFFF == 0:
        return 0x08000000 | value
    return None


def ascii_text(data):
    return ''.join('.' if b < 30 or b > 127 else chr(b) for b in data)


def crc5(value, nbits=11):
    crc = 0x1F
    for i in range(nbits):
        bit = (value >> i) & 1
        crc = (crc >> 1) ^ 0x14 if (crc ^ bit) & 1 else crc >> 1
    return crc ^ 0x1F


def lsb_bits(value, n):
    return [(value >> i) & 1 for i in range(n)]


class Bus:
    def __init__(self, rate, low):
        self.rate, self.low = rate, low
        self.spb = rate / (1.5e6 if low else 12e6)
        self.t = 0.0
        self.changes = []  # (sample, d+, d-)
        self.codes = [IDLE]
        self.rows = []
        self.number = 0
        self.state = 'J'
        self.put('J', 0)

    def levels(self, s):
        if s == '0':
            return (0, 0)
        j = (0, 1) if self.low else (1, 0)
        return j if s == 'J' else (j[1], j[0])

    def put(self, s, bits, crossover=False):
        at = int(round(self.t))
        lv = self.levels(s)
        if crossover and self.state == 'J' and s == 'K':
            # D- falls a sample before D+ rises: one sample of SE0 first.
            self.changes.append((at, 0, 0))
            at += 1
        if not self.changes or self.changes[-1][1:] != lv:
            if self.changes and self.changes[-1][0] == at:
                self.changes[-1] = (at,) + lv
            else:
                self.changes.append((at,) + lv)
        self.state = s
        self.t += bits * self.spb

    def idle(self, bits):
        self.put('J', bits)

    def reset(self, microseconds):
        self.put('0', microseconds * 1e-6 * self.rate / self.spb)
        self.put('J', 4)
        self.codes += [RESET, IDLE]

    def line_bits(self, bits, stuff=True):
        """NRZI cells (J/K) of the bits, with stuffing; the line pattern of each bit."""
        ones = 0
        out = []
        level = 'J'
        for b in bits:
            if b == 0:
                level = 'K' if level == 'J' else 'J'
                ones = 0
            else:
                ones += 1
            out.append(level)
            if stuff and ones == 6:
                level = 'K' if level == 'J' else 'J'
                out.append(level)
                ones = 0
        return out

    def packet(self, pid, fields, items, eop_bits=2, stuff=True, pid_code=None, crossover=False):
        """`crossover`: each J-to-K edge of the SYNC passes one sample of SE0."""
        pid_byte = PIDS[pid] | ((~PIDS[pid] & 0xF) << 4)
        bits = [0, 0, 0, 0, 0, 0, 0, 1] + lsb_bits(pid_byte, 8) + fields
        cells = self.line_bits(bits, stuff)
        for i, c in enumerate(cells):
            self.put(c, 1, crossover and i < 8)
        self.put('0', eop_bits)
        self.put('J', 1)
        if pid_code is None:
            pattern = 0
            for c in cells[8:16]:
                pattern = pattern << 1 | (1 if c == 'J' else 0)
            pid_code = 0x10000 | pattern
        self.codes += [SYNC, pid_code] + items + [EOP, IDLE]
        self.number += 1
        row = [''] * 11
        row[0] = str(self.number)
        row[1] = '' if pid_code == 0x10029 else PID_NAMES[pid]
        row[9] = '-'
        self.rows.append(row)
        return row

    def sof(self, frame, bad_crc=False):
        c = crc5(frame) ^ (1 if bad_crc else 0)
        row = self.packet('SOF', lsb_bits(frame, 11) + lsb_bits(c, 5),
                          [0x20000 + frame, 0x50000 + c + (0 if bad_crc else 0x10000000)])
        row[2], row[5] = '%04X' % frame, '%02X' % c
        row[10] = 'Invalid CRC 5' if bad_crc else ''

    def token(self, pid, addr, ep, bad_crc=False, crossover=False):
        c = crc5(addr | ep << 7) ^ (2 if bad_crc else 0)
        row = self.packet(pid, lsb_bits(addr, 7) + lsb_bits(ep, 4) + lsb_bits(c, 5),
                          [0x30000 + addr, 0x40000 + ep, 0x50000 + c + (0 if bad_crc else 0x10000000)],
                          crossover=crossover)
        row[3], row[4], row[5] = '%02X' % addr, '%02X' % ep, '%02X' % c
        row[10] = 'Invalid CRC 5' if bad_crc else ''

    def lpm(self, attributes):
        c = crc5(attributes)
        row = self.packet('DATA0', lsb_bits(attributes, 11) + lsb_bits(c, 5),
                          [0x80000 + attributes, 0x50000 + c + 0x10000000], pid_code=0x10029)
        row[5] = '%02X' % c
        row[10] = '%sBESL(%X);bRemoteWake(%X)' % (
            'bLinkState(L1-Sleep);' if attributes & 0xF == 1 else 'bLinkState(Reserved);',
            (attributes >> 4) & 0xF, (attributes >> 8) & 1)

    def data(self, pid, payload, items=None, bad_crc=False, crossover=False):
        c = CRC16(bytes(payload)) ^ (1 if bad_crc else 0)
        bits = []
        for b in payload:
            bits += lsb_bits(b, 8)
        bits += lsb_bits(c, 16)
        request = '' if items is None else request_text(payload)
        shown = payload if items is None else []  # request items stand for the bytes
        if items is None:
            items = [0x70000 + b for b in payload]
        row = self.packet(pid, bits, items + [0x60000 + c + (0 if bad_crc else 0x20000000)],
                          crossover=crossover)
        for at in range(0, len(shown), 8):
            if at:
                row[9] = ''
                row = [''] * 11
                row[9] = '-'
                self.rows.append(row)
            chunk = shown[at:at + 8]
            row[6] = ''.join('%02X ' % b for b in chunk)
            row[7] = ascii_text(chunk)
        row[8] = '%04X' % c
        row[10] = request or ('Invalid CRC 16' if bad_crc else '')

    def handshake(self, pid, crossover=False):
        self.packet(pid, [], [], crossover=crossover)

    def pre(self):
        """A PRE packet at full speed, the hub's J, then low-speed timing
        (full-speed polarity) for the next packet, full speed again after it."""
        pid_byte = PIDS['PRE'] | ((~PIDS['PRE'] & 0xF) << 4)
        cells = self.line_bits([0, 0, 0, 0, 0, 0, 0, 1] + lsb_bits(pid_byte, 8))
        for c in cells:
            self.put(c, 1)
        self.put('J', 4)
        self.codes += [SYNC, 0x10082, IDLE]
        self.number += 1
        self.rows.append([str(self.number), 'PRE(SPECIAL)'] + [''] * 9)
        self.codes.pop()  # the low-speed packet's SYNC follows the PRE's Idle directly
        self.codes.append(IDLE)
        self.spb *= 8

    def full_speed_again(self):
        self.spb /= 8

    def write(self, path):
        end = int(round(self.t + 20 * self.spb))
        with open(path, 'w') as f:
            f.write('$timescale 1 ns $end\n$scope module usb $end\n')
            f.write('$var wire 1 ! dp $end\n$var wire 1 " dm $end\n$upscope $end\n$enddefinitions $end\n')
            for at, dp, dm in self.changes:
                f.write('#%d\n%d!\n%d"\n' % (at, dp, dm))
            f.write('#%d\n' % end)


def get_descriptor_items():
    return [0x100080, 0x200080, 0x400080, 0x800300, 0x21000100, 0x32000000, 0x04000012]


def traffic(bus, requests):
    bus.idle(40)
    bus.sof(0x123)
    bus.idle(30)
    bus.token('SETUP', 0, 0)
    bus.idle(8)
    setup = [0x80, 0x06, 0x00, 0x01, 0x00, 0x00, 0x12, 0x00]
    bus.data('DATA0', setup, get_descriptor_items() if requests else None)
    bus.idle(8)
    bus.handshake('ACK')
    bus.idle(30)
    bus.token('IN', 0x15, 0x3)
    bus.idle(8)
    bus.data('DATA1', [0xFF] * 9 + [0x00, 0x7F, 0x3C])  # long runs of ones: stuffing
    bus.idle(8)
    bus.handshake('NAK')
    bus.idle(30)
    bus.token('OUT', 0x7F, 0xF)
    bus.idle(8)
    bus.data('DATA0', [])
    bus.idle(8)
    bus.handshake('STALL')
    bus.idle(40)


def main():
    out = sys.argv[1]
    cases = []

    def add(name, rate, mode, option, bus):
        path = os.path.join(out, name + '.vcd')
        bus.write(path)
        cases.append((name, rate, mode, option, path, bus.codes, bus.rows))

    for rate in (48000000, 100000000):
        b = Bus(rate, False)
        traffic(b, False)
        add('full_%d' % rate, rate, 1, 0, b)
        b = Bus(rate, False)
        traffic(b, True)
        add('full_requests_%d' % rate, rate, 2, 1, b)
    for rate in (12000000, 25000000):
        b = Bus(rate, True)
        traffic(b, False)
        add('low_%d' % rate, rate, 0, 0, b)

    # Low speed as a real transmitter drives it: D- falls a sample before D+
    # rises at the J-to-K edges of each SYNC of a SETUP transaction (the
    # DATA0 packet's SYNC ends in four K cells with its PID).
    for rate in (12000000, 25000000):
        b = Bus(rate, True)
        b.idle(40)
        b.token('SETUP', 0, 0, crossover=True)
        b.idle(8)
        b.data('DATA0', [0x80, 0x06, 0x00, 0x01, 0x00, 0x00, 0x12, 0x00], crossover=True)
        b.idle(8)
        b.handshake('ACK', crossover=True)
        b.idle(30)
        add('low_crossover_%d' % rate, rate, 0, 0, b)

    b = Bus(50000000, False)
    b.idle(20)
    b.reset(10)
    b.sof(0x7FF, bad_crc=True)
    b.idle(20)
    b.token('SETUP', 1, 0)
    b.idle(8)
    b.data('DATA0', [0x00, 0x09, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00],
           [0x100000, 0x200000, 0x400000, 0x800700, 0x41000001, 0x42000000, 0x04000000])
    b.idle(8)
    b.token('SETUP', 1, 0)
    b.idle(8)
    b.data('DATA0', [0x00, 0x06, 0x00, 0x01, 0x00, 0x00, 0x12, 0x00],
           [0x100000, 0x200000, 0x400000, 0x800006, 0x01000100, 0x02000000, 0x04000012])
    b.idle(20)
    b.token('EXT', 2, 0)
    b.idle(8)
    b.lpm(0x1A3)
    b.idle(8)
    b.handshake('ACK')
    b.idle(20)
    b.token('OUT', 2, 1, bad_crc=True)
    b.idle(8)
    b.data('DATA0', [0x55])
    b.idle(20)
    add('reset_requests_ext', 50000000, 1, 1, b)

    # Two resets before the first packet, one between packets, a PRE'd
    # low-speed token and handshake on the full-speed bus.
    b = Bus(48000000, False)
    b.idle(20)
    b.reset(3)
    b.idle(20)
    b.reset(12)
    b.sof(5)
    b.idle(20)
    b.reset(10)
    b.idle(10)
    b.sof(6)
    b.idle(20)
    b.pre()
    b.token('IN', 3, 1)
    b.full_speed_again()
    b.idle(20)
    b.sof(7)
    b.idle(20)
    add('resets_pre', 48000000, 2, 0, b)

    with open(os.path.join(out, 'cases.txt'), 'w') as f:
        for name, rate, mode, option, path, codes, rows in cases:
            f.write('case %s %d %d %d %s\n' % (name, rate, mode, option, path))
            f.write('codes %s\n' % ' '.join('%X' % c for c in codes))
            for row in rows:
                f.write('row %s\n' % '|'.join(row))
            f.write('dso %s\n' % ' '.join('%X' % compact(c) for c in codes if compact(c) is not None))


if __name__ == '__main__':
    main()
