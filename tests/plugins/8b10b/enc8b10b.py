#!/usr/bin/env python3
"""Reference 8b/10b encoder for the decoder's tests, written from the code
definition (5b/6b and 3b/4b sub-blocks with running disparity).

python3 enc8b10b.py <folder> writes table.txt (the 268 code-group rows),
one VCD per case and cases.txt: for each case the decoder settings and the
symbols a receiver must find (start sample, kind, value), found here by a
plain search of the bit string rather than by a cell machine.
"""
import os
import random
import sys

# abcdei for RD-; RD+ is the complement where the sub-block is unbalanced,
# and the special forms of D.07 as listed.
SIX = ["100111", "011101", "101101", "110001", "110101", "101001", "011001", "111000",
       "111001", "100101", "010101", "110100", "001101", "101100", "011100", "010111",
       "011011", "100011", "010011", "110010", "001011", "101010", "011010", "111010",
       "110011", "100110", "010110", "110110", "001110", "101110", "011110", "101011"]
FOUR = ["1011", "1001", "0101", "1100", "1101", "1010", "0110", "1110"]
ALT7 = "0111"


def flip(s):
    return "".join("1" if c == "0" else "0" for c in s)


def six(x, rd):
    s = SIX[x]
    if rd > 0 and (s.count("1") != 3 or x == 7):
        s = flip(s)
    return s


def four(x, y, rd):
    if y == 7 and ((rd < 0 and x in (17, 18, 20)) or (rd > 0 and x in (11, 13, 14))):
        s = ALT7
    else:
        s = FOUR[y]
    if rd > 0 and (s.count("1") != 2 or y == 3):
        s = flip(s)
    return s


def after(block, rd):
    ones = block.count("1")
    if ones * 2 == len(block):
        return rd
    return 1 if ones * 2 > len(block) else -1


def encode_data(b, rd):
    x, y = b & 31, b >> 5
    a = six(x, rd)
    rd = after(a, rd)
    c = four(x, y, rd)
    return a + c, after(c, rd)


K_SPECIAL = [(28, y) for y in range(8)] + [(23, 7), (27, 7), (29, 7), (30, 7)]


def encode_special(row, rd):
    x, y = K_SPECIAL[row]
    if x == 28:
        form = "001111" + ["0100", "1001", "0101", "0011", "0010", "1010", "0110", "1000"][y]
        if rd > 0:
            form = flip(form)
    else:
        form = six(x, rd) + ("1000" if rd < 0 else "0111")
    return form, after(form, rd)


def rows():
    out = []
    for r in range(12):
        x, y = K_SPECIAL[r]
        out.append(("K%d.%d" % (x, y), (y << 5) | x, encode_special(r, -1)[0], encode_special(r, 1)[0]))
    for b in range(256):
        out.append(("D%d.%d" % (b & 31, b >> 5), b, encode_data(b, -1)[0], encode_data(b, 1)[0]))
    return out


ROWS = rows()
BY_FORM = {}
for i, (name, byte, neg, pos) in enumerate(ROWS):
    BY_FORM.setdefault(neg, i)
    BY_FORM.setdefault(pos, i)


def encode(stream, lsb):
    """stream: ("K", row) / ("D", byte) / ("raw", bits) / ("run", level, cells);
    with lsb each code-group goes out bit j first."""
    rd = -1
    bits = ""
    for s in stream:
        if s[0] == "K":
            form, rd = encode_special(s[1], rd)
        elif s[0] == "D":
            form, rd = encode_data(s[1], rd)
        elif s[0] == "raw":
            form = s[1]
        else:
            form = str(s[1]) * s[2]
        if lsb and s[0] in ("K", "D"):
            form = form[::-1]
        bits += form
    return bits


def runs_of(bits):
    out = []
    i = 0
    while i < len(bits):
        j = i
        while j < len(bits) and bits[j] == bits[i]:
            j += 1
        out.append((i, j - i))
        i = j
    return out


def expected(bits, sync_rows, lsb):
    """Symbols a receiver finds: segments restart at the last five cells of
    each run longer than five; within one, the first window equal to a
    selected sync form aligns (at once without sync rows); the run after the
    last transition is never seen."""
    runs = runs_of(bits)
    seen = runs[:-1]  # the final run has no transition that ends it
    if not seen:
        return []
    end = seen[-1][0] + seen[-1][1]
    starts = [0]
    for (a, n) in seen:
        if n > 5:
            starts.append(a + n - 5)
    bounds = starts[1:] + [end]
    long_begin = {a + n - 5: a for (a, n) in seen if n > 5}
    forms = set()
    for r in sync_rows:
        forms.add(ROWS[r][2])
        forms.add(ROWS[r][3])

    def rx(w):
        return w[::-1] if lsb else w

    items = []
    for seg, (s, e) in enumerate(zip(starts, bounds)):
        # A segment that a long run opens ends where the next long run begins.
        stop = e if seg + 1 >= len(starts) else long_begin[starts[seg + 1]]
        stop = min(stop, end)
        i = s
        if forms:
            while i + 10 <= stop and rx(bits[i:i + 10]) not in forms:
                i += 1
        while i + 10 <= stop:
            w = rx(bits[i:i + 10])
            if w in BY_FORM:
                r = BY_FORM[w]
                items.append((i, "K", r) if r < 12 else (i, "D", ROWS[r][1]))
            else:
                items.append((i, "E", int(w, 2)))
            i += 10
    return items


def write_vcd(path, bits, spb, invert):
    with open(path, "w") as f:
        f.write("$timescale 10 ns $end\n$scope module line $end\n$var wire 1 ! data $end\n")
        f.write("$upscope $end\n$enddefinitions $end\n")
        last = None
        for i, c in enumerate(bits):
            level = int(c) ^ invert
            if level != last:
                f.write("#%d\n%d!\n" % (i * spb, level))
                last = level
        f.write("#%d\n" % (len(bits) * spb))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rnd = random.Random(8010)
    with open(folder + "/table.txt", "w") as t:
        for i, (name, byte, neg, pos) in enumerate(ROWS):
            t.write("row %d %s %d %d %d\n" % (i, name, byte, int(neg, 2), int(pos, 2)))

    # The first form of short runs that no code-group has.
    bad = next(b for b in (format(v, "010b") for v in range(1024))
               if b not in BY_FORM and b[::-1] not in BY_FORM and max(n for _, n in runs_of(b)) <= 2)
    traffic = [("D", rnd.randrange(256)) for _ in range(40)]
    k285 = ("K", 5)
    cases = [
        # name, stream, sync rows, lsb, invert, spb
        ("k28_5_align", [("raw", "101"), ("D", 0xB5), k285, ("D", 0x4A)] + traffic + [k285, ("D", 1)],
         [5], False, False, 10),
        ("all_sync", [("raw", "0110")] + [k285] + traffic + [("K", 1), ("K", 7)] + traffic, list(range(12)),
         False, False, 10),
        ("several_sync", [("D", 0x55), ("K", 1), ("D", 3), ("K", 7)] + traffic, [1, 7], False, False, 8),
        ("no_sync", [("D", 0x10), ("D", 0x20)] + traffic, [], False, False, 10),
        ("long_runs_sync", [k285] + traffic[:8] + [("run", 1, 9), k285] + traffic[8:16] +
         [("run", 0, 14), k285] + traffic[16:], [5], False, False, 10),
        ("long_runs_no_sync", [("D", 7)] + traffic[:6] + [("run", 0, 12)] + traffic[6:12] +
         [("run", 1, 7)] + traffic[12:], [], False, False, 10),
        ("lsb", [("raw", "11")] + [k285] + traffic + [k285], [5], True, False, 10),
        ("invert", [k285] + traffic + [("D", 0xFF)], [5], False, True, 10),
        ("not_in_table", [k285, ("D", 0x11), ("raw", bad), ("D", 0x22)] + traffic[:5], [5], False, False, 10),
        ("odd_rate", [k285] + traffic + [k285, ("D", 0)], [5], False, False, 7),
    ]
    with open(folder + "/cases.txt", "w") as m:
        for name, stream, sync, lsb, invert, spb in cases:
            line = encode(stream, lsb)
            write_vcd("%s/%s.vcd" % (folder, name), line, spb, 1 if invert else 0)
            syncword = sum(2 << r for r in sync)
            options = (0x100 if lsb else 0) | (0x200 if invert else 0)
            m.write("case %s %s.vcd %d %d %d\n" % (name, name, options, syncword, spb))
            for (at, kind, value) in expected(line, sync, lsb):
                m.write("item %d %s %d\n" % (at * spb, kind, value))
            m.write("end\n")


if __name__ == "__main__":
    main()
