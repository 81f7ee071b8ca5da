#!/usr/bin/env python3
"""Writes MPHY_8b10b.bin, the 8b/10b decoding table sent to the instrument
before an MPHY capture.

Layout (little-endian): 16 zero bytes, the marker 0x62179694, the value 2,
then 1024 32-bit entries indexed by a 10-bit code group (bit 0 = a ... bit 9
= j). An entry holds the decoded byte, plus 0x100 for a control (K) symbol;
0x100 alone marks a code group the code never sends.

The valid code groups are exactly those the published 8b/10b encoder emits
for the 256 data and 12 control characters from either running disparity.

Usage: gen_mphy_8b10b.py [output]   (default: MPHY_8b10b.bin beside this script)
"""
import os
import struct
import sys

# 5b/6b: EDCBA -> abcdei for running disparity -1; None: the +1 form is the
# complement. Balanced groups other than D.07 are the same for both.
SIX = [
    "100111", "011101", "101101", "110001", "110101", "101001", "011001", "111000",
    "111001", "100101", "010101", "110100", "001101", "101100", "011100", "010111",
    "011011", "100011", "010011", "110010", "001011", "101010", "011010", "111010",
    "110011", "100110", "010110", "110110", "001110", "101110", "011110", "101011",
]
K28_SIX = "001111"

# 3b/4b: HGF -> fghj for running disparity -1 (data and control).
FOUR_D = ["1011", "1001", "0101", "1100", "1101", "1010", "0110", "1110"]
FOUR_D_A7 = "0111"
FOUR_K = ["1011", "0110", "1010", "1100", "1101", "0101", "1001", "0111"]

K_CODES = [(28, y) for y in range(8)] + [(23, 7), (27, 7), (29, 7), (30, 7)]


def complement(bits):
    return "".join("1" if b == "0" else "0" for b in bits)


def disparity(bits):
    return bits.count("1") - bits.count("0")


def sub_block(minus_form, rd, always_pair):
    """The form of a sub-block for running disparity rd (-1 or +1) and the
    running disparity after it."""
    d = disparity(minus_form)
    if d == 0 and not always_pair:
        return minus_form, rd
    form = minus_form if rd < 0 else complement(minus_form)
    return form, rd if d == 0 else -rd


def encode(x, y, control, rd):
    six_minus = K28_SIX if (control and x == 28) else SIX[x]
    # D.07 is balanced yet sent in two forms.
    six, rd = sub_block(six_minus, rd, x == 7 and not (control and x == 28))
    if control:
        four_minus = FOUR_K[y]
    elif y == 7 and ((rd < 0 and x in (17, 18, 20)) or (rd > 0 and x in (11, 13, 14))):
        four_minus = FOUR_D_A7
    else:
        four_minus = FOUR_D[y]
    # D.x.3 is balanced yet sent in two forms, as are all control fghj groups.
    four, rd = sub_block(four_minus, rd, y == 3 or control)
    return six + four


def code_index(bits):
    # bits reads a b c d e i f g h j; bit 0 of the index is a.
    return sum(1 << n for n, b in enumerate(bits) if b == "1")


def build_table():
    table = [0x100] * 1024
    owner = {}
    chars = [(v & 31, v >> 5, False) for v in range(256)] + [(x, y, True) for x, y in K_CODES]
    for x, y, control in chars:
        value = (y << 5 | x) + (0x100 if control else 0)
        for rd in (-1, 1):
            index = code_index(encode(x, y, control, rd))
            if owner.get(index, value) != value:
                raise SystemExit("code group 0x%03x decodes two ways" % index)
            owner[index] = value
            table[index] = value
    return table


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "MPHY_8b10b.bin")
    data = bytes(16) + struct.pack("<II", 0x62179694, 2) + struct.pack("<1024I", *build_table())
    assert len(data) == 4120
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
