#!/usr/bin/env python3
"""SPI condition records, computed apart from the C++ code.

The words of a condition go into one 128-bit value number and one 128-bit
mask number, word 1 most significant, the last word in the lowest bits;
words that do not fit whole are dropped from the front. Each record starts
from 35 bytes of 0xFF, as in the test: byte 0 keeps all but bits 3-5, bytes
1-2 keep bits 12-15. Prints the rows of the placement table in
SPITriggerModelTest.cpp: python3 spi_record_oracle.py
"""
import struct

# name, word size, [(value, mask), ...] word 1 first, flags byte, offset
CASES = [
    ("two bytes", 8, [(0xA5, 0xFF), (0x3C, 0xFF)], 0x00, 0),
    ("fixed offset 3", 8, [(0xA5, 0xFF), (0x3C, 0xFF)], 0x80, 3),
    ("don't-care word first", 8, [(0x12, 0x00), (0x55, 0x0F)], 0x60, 0),
    ("widest, five words", 32, [(0x11111111, 0xFFFFFFFF), (0x89ABCDEF, 0xFFFF0000),
                                (0x01234567, 0x0000FFFF), (0xDEADBEEF, 0xFFFFFFFF),
                                (0xCAFEF00D, 0x80000001)], 0xA1, 0),
    ("12 bits at offset 100", 12, [(0xABC, 0xFFF), (0x123, 0xF0F), (0x456, 0x00F)], 0x80, 100),
    ("5 bits, eight words", 5, [(k + 3, 0x1F) for k in range(8)], 0x82, 50),
    ("1 bit, trailing unused", 1, [(1, 1), (0, 1), (1, 0), (0, 0)], 0x00, 0),
    ("no cared word", 8, [(0x77, 0), (0x66, 0)], 0x80, 9),
]


def record(ws, words, flags, offset):
    n = max((k + 1 for k, (_, m) in enumerate(words) if m), default=0)
    value = mask = 0
    e = 0
    for k in range(n, 0, -1):
        if e + ws > 128:
            break
        v, m = words[k - 1]
        value |= (v & ((1 << ws) - 1)) << e
        mask |= (m & ((1 << ws) - 1)) << e
        e += ws
    byte0 = (0xFF & ~0x38) | (0x20 if flags & 0x20 else 0) | (0x10 if flags & 0x40 else 0) \
        | (0x08 if flags & 0x80 else 0)
    last = ((offset + n) * ws - 1) % 4096 if (flags & 0x80 and n) else 0
    head = struct.pack("<BH", byte0, 0xF000 | last)
    return head + value.to_bytes(16, "little") + mask.to_bytes(16, "little"), n


for name, ws, words, flags, offset in CASES:
    rec, n = record(ws, words, flags, offset)
    assert len(rec) == 35
    print('    // %s: n = %d' % (name, n))
    print('    "%s",' % rec.hex())
