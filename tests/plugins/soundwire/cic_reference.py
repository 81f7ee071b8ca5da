#!/usr/bin/env python3
"""Reference of the SoundWire PDM decimation, written from the filter's
definition rather than from the decoder: each channel's bits form one +1/-1
stream, three running sums of it are taken at every R-th bit, and three
differences of those samples give the output (32-bit registers, 16-bit offset
binary out). Which channel a word feeds follows from how many outputs the
channels before it produced.

usage: cic_reference.py INPUT OUTPUT
INPUT: JSON {"values": [...], "bits": n, "pdm_khz": k, "rate": r, "channels": [...]}
OUTPUT: one line per output sample: "<value> <word index>"
"""
import json
import sys

import numpy as np


def main():
    with open(sys.argv[1]) as f:
        request = json.load(f)
    values, bits, channels = request["values"], request["bits"], request["channels"]
    ratio = int(request["pdm_khz"] * 1000.0 / request["rate"])
    bits = max(0, min(32, bits))

    # Walk the words only to learn their channel and how many outputs each
    # one ends with: a channel's n-th bit (from 1) ends an output when n is a
    # multiple of R (every bit when R is 0).
    count = {}
    streams = {c: [] for c in set(channels)}
    order = []  # (channel, word index) per output, in time order
    k = 0
    for i, word in enumerate(values):
        if k >= len(channels):
            k = 0
        c = channels[k]
        before = count.get(c, 0)
        after = before + bits
        count[c] = after
        outputs = bits if ratio == 0 else after // ratio - before // ratio
        streams[c].extend((word >> b) & 1 for b in range(bits))
        order.extend([(c, i)] * outputs)
        k += outputs

    per_channel = {}
    for c, stream in streams.items():
        x = np.where(np.array(stream, dtype=np.int64) == 1, 1, -1).astype(np.uint32)
        i3 = np.cumsum(np.cumsum(np.cumsum(x, dtype=np.uint32), dtype=np.uint32), dtype=np.uint32)
        step = 1 if ratio == 0 else ratio
        taken = i3[step - 1 :: step]
        c3 = taken
        for _ in range(3):
            c3 = np.diff(c3, prepend=np.uint32(0)).astype(np.uint32)
        per_channel[c] = ((c3.astype(np.uint64) + 32768) & 0xFFFF).tolist()

    used = {c: 0 for c in streams}
    with open(sys.argv[2], "w") as out:
        for c, i in order:
            out.write("%d %d\n" % (per_channel[c][used[c]], i))
            used[c] += 1


if __name__ == "__main__":
    main()
