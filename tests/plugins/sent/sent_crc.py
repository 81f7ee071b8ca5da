#!/usr/bin/env python3
# Reference CRCs for the SENT tests, by polynomial long division bit by bit
# (no tables): CRC-4 x^4+x^3+x^2+1 with seed 5, CRC-6 x^6+x^4+x^3+1 with seed
# 0x15, the message being the seed, then the data, then (recommended variant)
# one zero group. Run it to see the values the tests hold.

def remainder(value, bits, poly, degree):
    for i in range(bits - 1, degree - 1, -1):
        if (value >> i) & 1:
            value ^= poly << (i - degree)
    return value

def crc4(nibbles, recommended=True):
    m, n = 5, 4
    for x in nibbles + ([0] if recommended else []):
        m, n = (m << 4) | x, n + 4
    return remainder(m, n, 0b11101, 4)

def enhanced_status(config, ident, data):
    """The 18 status values of an enhanced serial message, and its CRC-6."""
    if config == 0:
        id_hi, id_lo, d12 = ident >> 4, ident & 0xF, data & 0xFFF
        b3_14_17 = id_lo
    else:
        id_hi, d12 = ident & 0xF, data & 0xFFF
        b3_14_17 = (data >> 12) & 0xF
    bit3 = [1] * 6 + [0, config] + [(id_hi >> (3 - i)) & 1 for i in range(4)] + [0] + \
        [(b3_14_17 >> (3 - i)) & 1 for i in range(4)] + [0]
    bit2_data = [(d12 >> (11 - i)) & 1 for i in range(12)]
    word = 0
    for f in range(12):
        word = (word << 2) | (bit2_data[f] << 1) | bit3[6 + f]
    crc = remainder((0x15 << 30) | (word << 6), 36, 0b1011001, 6)
    bit2 = [(crc >> (5 - i)) & 1 for i in range(6)] + bit2_data
    return crc, [(b3 << 3) | (b2 << 2) for b3, b2 in zip(bit3, bit2)]

if __name__ == "__main__":
    print("fast 1..6 recommended", crc4([1, 2, 3, 4, 5, 6]))
    print("fast 1..6 legacy", crc4([1, 2, 3, 4, 5, 6], False))
    print("six zeros", crc4([0] * 6, False), crc4([0] * 6))
    print("short id 3 data 0xA5", crc4([3, 0xA, 5]))
    for config, ident, data in ((0, 0x91, 0x123), (1, 0x4, 0xBEEF)):
        crc, status = enhanced_status(config, ident, data)
        print("enhanced", config, hex(ident), hex(data), "crc6", hex(crc), status)
