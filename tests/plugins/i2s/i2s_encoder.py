#!/usr/bin/env python3
"""An I2S transmitter written from the framings' definitions, not from the
decoder: SCK, WS and SD, data changing on the falling clock edge and read on
the rising one, words most significant bit first.

  i2s   WS low for the left slot, changing one clock before the slot's first
        bit; the word in the first w bits after that delay
  lj    left-justified: WS low for the left slot, the word in the first w bits
  rj    right-justified: WS high for the left slot, the word in the last w bits

usage: i2s_encoder.py FRAMING W SLOT FRAMES SEED [VCD]
prints "c <time> <levels>" for each change (SCK bit 0, WS bit 1, SD bit 2,
a clock edge every 4 samples) and "w <L|R> <hex>" for each word sent; with
VCD, the same lines as a VCD file (1 us a sample) for sigrok-cli.
"""
import random
import sys

HALF = 4


def main():
    framing, w, slot, frames, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    rng = random.Random(seed)
    words = [rng.getrandbits(w) for _ in range(2 * frames)]
    total = 2 * frames * slot
    bits = []  # (ws, sd) for each clock
    for b in range(total):
        s, p = divmod(b, slot)
        left = s % 2 == 0
        word = words[s]
        if framing == "i2s":
            ws = ((b + 1) // slot) % 2 if b + 1 < total else 1
            sd = (word >> (w - 1 - p)) & 1 if p < w else 0
        elif framing == "lj":
            ws = 0 if left else 1
            sd = (word >> (w - 1 - p)) & 1 if p < w else 0
        else:
            ws = 1 if left else 0
            q = p - (slot - w)
            sd = (word >> (w - 1 - q)) & 1 if q >= 0 else 0
        bits.append((ws, sd))
    # A slot of the other level after the last one ends the last word.
    last_ws = bits[-1][0]
    bits += [(1 - last_ws, 0)] * slot

    changes = []
    levels = None
    t = 8
    for ws, sd in bits:
        v = ws << 1 | sd << 2  # falling edge, new data
        if v != levels:
            changes.append((t, v))
            levels = v
        changes.append((t + HALF, v | 1))
        t += 2 * HALF
        levels = v | 1
    changes.insert(0, (0, bits[0][0] << 1))
    changes.append((t, levels & ~1))
    for c in changes:
        print("c", c[0], c[1])
    for i, word in enumerate(words):
        print("w", "LR"[i % 2], "%X" % word)
    if len(sys.argv) > 6:
        with open(sys.argv[6], "w") as f:
            f.write("$timescale 1 us $end\n$scope module bus $end\n")
            for i, name in enumerate(("sck", "ws", "sd")):
                f.write("$var wire 1 %s %s $end\n" % ("!\"#"[i], name))
            f.write("$upscope $end\n$enddefinitions $end\n")
            for tt, v in changes:
                f.write("#%d\n" % tt)
                for i in range(3):
                    f.write("%d%s\n" % ((v >> i) & 1, "!\"#"[i]))
            f.write("#%d\n" % (t + 10))


if __name__ == "__main__":
    main()
