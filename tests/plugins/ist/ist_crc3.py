#!/usr/bin/env python3
# The IST CRC-3 reference the tests' frame CRCs come from: polynomial
# x^3 + x + 1, start 0, no final inversion, over R/W, the 7 address bits and
# the 8 data bits, most significant first. Prints "rw address data crc".
def crc3(bits):
    r = 0
    for b in bits:
        feedback = b ^ ((r >> 2) & 1)
        r = (r << 1) & 7
        if feedback:
            r ^= 3
    return r

def bits(v, n):
    return [(v >> (n - 1 - i)) & 1 for i in range(n)]

for rw, a, d in [(0, 0x12, 0xA5), (1, 0x5A, 0x3C), (0, 0x7F, 0x00), (1, 0x01, 0xFF), (0, 0x33, 0x81),
                 (0, 0x40, 0x02), (0, 0x05, 0x0E)]:
    print(rw, hex(a), hex(d), crc3([rw] + bits(a, 7) + bits(d, 8)))
