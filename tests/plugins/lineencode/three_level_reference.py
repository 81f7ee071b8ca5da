#!/usr/bin/env python3
"""Three-level line codes from their definitions, for the encoder's tests.

usage: three_level_reference.py CODE BITS
CODE: ami, b8zs, hdb3, pseudoternary or mlt3; BITS a string of 0 and 1.
Prints one level a bit: 0 zero, + positive, - negative.

AMI sends a 1 as a mark of alternating polarity and a 0 as zero
(pseudoternary the other way round). B8ZS replaces eight zeros by
000VB0VB, V of the last mark's polarity and B opposite. HDB3 replaces four
zeros by 000V when an odd number of marks went since the last substitution,
else by B00V, V and B opposite to the last mark; a V keeps the polarity of
the pulse before it. MLT-3 steps through 0, +, 0, - at every 1.
"""
import sys


def encode(code, bits):
    out = []
    if code == "mlt3":
        cycle = ["0", "+", "0", "-"]
        i = 0
        for b in bits:
            if b == "1":
                i = (i + 1) % 4
            out.append(cycle[i])
        return out
    mark = "0" if code == "pseudoternary" else "1"
    last = "-"  # polarity of the last pulse sent; the first mark is positive
    marks = 0
    zeros = 0
    for b in bits:
        if b == mark:
            last = "+" if last == "-" else "-"
            out.append(last)
            marks += 1
            zeros = 0
            continue
        out.append("0")
        zeros += 1
        if code == "b8zs" and zeros == 8:
            v = last
            bb = "+" if v == "-" else "-"
            out[-8:] = ["0", "0", "0", v, bb, "0", bb, v]
            zeros = 0
        elif code == "hdb3" and zeros == 4:
            if marks % 2 == 1:
                out[-4:] = ["0", "0", "0", last]
            else:
                p = "+" if last == "-" else "-"
                out[-4:] = [p, "0", "0", p]
                last = p
            marks = 0
            zeros = 0
    return out


def main():
    code, bits = sys.argv[1], sys.argv[2]
    print("".join(encode(code, bits)))


if __name__ == "__main__":
    main()
