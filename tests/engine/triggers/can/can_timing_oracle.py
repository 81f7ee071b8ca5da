#!/usr/bin/env python3
"""Timing words of the CAN trigger, computed apart from the C++ code.

Each word is rate / bit rate x factor in double precision, stored as
value + 0.5 truncated; a bit rate of 0 stores 0, a negative value 0 and a
value past the 16-bit field 65535. Prints the rows of the timing table in
CANTriggerModelTest.cpp: python3 can_timing_oracle.py
"""
import math

def word(rate, bit_rate, factor):
    if bit_rate == 0:
        return 0
    v = rate / bit_rate * factor + 0.5
    if not v >= 1.0:
        return 0
    return 0xFFFF if v >= 65535.0 else math.trunc(v)

RECOMPUTED = 0.7875  # 0x3FE9333333333333
assert RECOMPUTED.hex() == '0x1.9333333333333p-1'

rows = [
    # name, rate, nominal, data, nominal factor, data factor
    ("encode, CAN FD off", 200e6, 500000, 500000, 0.80, 0.80),
    ("encode, CAN FD on", 200e6, 500000, 5000000, 0.80, 0.80),
    ("writeDefaults", 200e6, 400000, 0, 0.5, 0.5),
    ("writeDefaults at 0 Hz", 0, 400000, 0, 0.5, 0.5),
    ("protocol defaults, 2000 kbit/s data", 200e6, 500000, 2000000, 0.5, 0.5),
    ("recompute, data rate 0", 200e6, 1000000, 0, RECOMPUTED, RECOMPUTED),
    ("recompute, 4 GHz at 33300 bit/s saturates", 4e9, 33300, 33300, RECOMPUTED, RECOMPUTED),
    ("recompute, negative rate", -200e6, 500000, 500000, RECOMPUTED, RECOMPUTED),
]
for name, rate, nominal, data, fn, fd in rows:
    print(f'{{"{name}", {word(rate, nominal, 1.0)}, {word(rate, nominal, fn)}, '
          f'{word(rate, data, 1.0)}, {word(rate, data, fd)}}},')
