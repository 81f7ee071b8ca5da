#!/usr/bin/env python3
"""TDM traffic written from the frame formats, apart from the decoder, and an
independent receiver of two of them.

  tdm_encoder.py encode SCENE CHANGES TRUTH
      SCENE is JSON: mode 0-6, S slot bits, A sample bits, n channels, d data
      offset, start_high, rising (latch edge), lsb, half (samples a clock half
      period), frame_bits (bits a frame, a half frame in modes 4-6; a number,
      a list walked round, or [lo, hi] with "jitter" for random lengths),
      frames (frames in the truth), lead and tail (filler frames around
      them), seed. CHANGES gets "position levels" lines (bit 0 SCK, 1 WS,
      2 DATA) and "tail N"; TRUTH gets one line a frame slot:
      "S channel value position short" for a complete slot and
      "T channel missing bits position short" for the partial tail of a
      short frame, then "W first last": the span of the truth's frames.
      "values" (a list) replaces the random samples, walked round.
  tdm_encoder.py receive SCENE CHANGES OUT
      Reads CHANGES as a receiver of "Bit Width Mode(Middle Align)" (a one-bit
      sync pulse before each frame) or of I2S (the word starts one clock after
      each WS change), and writes "channel value position" per whole word.
"""
import json
import random
import sys


def frame_lengths(sc, count, rng):
    fb = sc.get("frame_bits")
    if fb is None:  # just room for the slots
        s, n = sc["S"], sc["n"]
        fb = n * s if sc["mode"] < 4 else (n // 2 + n % 2) * s + (1 if sc["mode"] == 4 else 0)
    if isinstance(fb, list) and sc.get("jitter"):
        return [rng.randint(fb[0], fb[1]) for _ in range(count)]
    if isinstance(fb, list):
        return [fb[i % len(fb)] for i in range(count)]
    return [fb] * count


def slot_bits(x, s, a, lsb, rng):
    """The S bits of a slot carrying sample x of A bits, in the order sent."""
    w = min(s, a)
    bits = [(x >> i) & 1 for i in range(w)] if lsb else [(x >> (w - 1 - i)) & 1 for i in range(w)]
    return bits + [rng.randint(0, 1) for _ in range(s - w)]


def encode(sc, changes_path, truth_path):
    rng = random.Random(sc.get("seed", 1))
    mode, s, n = sc["mode"], sc["S"], sc["n"]
    a = sc.get("A", s)
    d = sc.get("d", 0)
    lsb = sc.get("lsb", False)
    act = 1 if sc.get("start_high", True) else 0
    h1 = n // 2 + n % 2
    lead, tail, count = sc.get("lead", 1), sc.get("tail", 3), sc["frames"]
    total = lead + count + tail
    lengths = frame_lengths(sc, total, rng)

    # Bit times: the sync level and the data bit of each.
    t0 = 3
    period = [(L + 1 if mode == 3 else 2 * L if mode >= 4 else L) for L in lengths]
    nbits = t0 + sum(period) + 3 * s + 8
    ws = [1 - act] * nbits
    data = [rng.randint(0, 1) for _ in range(nbits)]
    truth = []
    b = t0
    window = [None, None]  # the truth frames' first bit and the bit after them
    values = sc.get("values")
    nvalue = 0
    for k in range(total):
        if k == lead:
            window[0] = b
        if k == lead + count:
            window[1] = b
        L = lengths[k]
        in_truth = lead <= k < lead + count
        # (first bit time of the slot run, slots, their channels) per part.
        if mode == 0:
            for t in range(b, b + s):
                ws[t] = act
            parts = [(b + d, L, 0, n)]
        elif mode == 1:
            ws[b] = act
            parts = [(b + d, L, 0, n)]
        elif mode == 2:
            ws[b + L - 1] = act
            need = n * s
            parts = [(b + (L - need if L >= need else 0) + d, L, 0, n)]
        elif mode == 3:
            ws[b] = act
            parts = [(b + 1, L, 0, n)]
        else:
            for t in range(b, b + L):
                ws[t] = act
            halves = [(b, h1, 0), (b + L, n // 2, h1)]
            parts = []
            for start, slots, c0 in halves:
                if mode == 4:
                    first = start + 1
                elif mode == 5:
                    first = start + d
                else:
                    first = start + max(0, L - slots * s) + d
                parts.append((first, L, c0, c0 + slots))
        short = any((end - c0) * s + (1 if mode == 4 else 0) > room for _, room, c0, end in parts)
        for first, room, c0, end in parts:
            avail = room - (1 if mode == 4 else 0)
            t = first
            for c in range(c0, end):
                x = rng.getrandbits(min(s, a))
                if values:
                    x = values[nvalue % len(values)]
                    nvalue += 1
                bits = slot_bits(x, s, a, lsb, rng)
                got = min(s, max(0, avail - (c - c0) * s))
                for i in range(got):
                    data[t + i] = bits[i]
                if in_truth:
                    if got == s:
                        truth.append("S %d %d %d %d" % (c, x, t, int(short)))
                    else:
                        # The slots still missing: the bits gathered so far
                        # (MSB first as received), at the unfinished slot's
                        # first bit, or the last whole slot's without any.
                        raw = 0
                        for i in range(got):
                            raw = raw * 2 + bits[i]
                        at = t if got else t - s
                        truth.append("T %d %d %d %d %d" % (c, end - c, raw, at, 1))
                        break
                t += s
        b += period[k]

    half = sc.get("half", 2)
    base = 10
    rising = sc.get("rising", True)

    def pos(t):
        return base + t * 2 * half + half

    out = []
    for t in range(nbits):
        # The bit and the sync change with the edge that is not latched.
        lead_level = 0 if rising else 1
        out.append((base + t * 2 * half, lead_level, ws[t], data[t]))
        out.append((base + t * 2 * half + half, 1 - lead_level, ws[t], data[t]))
    end = base + nbits * 2 * half + 5
    with open(changes_path, "w") as f:
        last = None
        for p, sck, w, dt in out:
            lv = sck | w << 1 | dt << 2
            if lv != last:
                f.write("%d %d\n" % (p, lv))
                last = lv
        f.write("tail %d\n" % end)
    with open(truth_path, "w") as f:
        for line in truth:
            kind, c, x, y, *rest = line.split()
            if kind == "S":
                f.write("S %s %s %d %s\n" % (c, x, pos(int(y)), rest[0]))
            else:
                f.write("T %s %s %s %d %s\n" % (c, x, y, pos(int(rest[0])), rest[1]))
        if window[1] is None:
            window[1] = b
        f.write("W %d %d\n" % (pos(window[0]), pos(window[1]) - 1))


def receive(sc, changes_path, out_path):
    """A receiver from the format definitions: mode 3 (a one-bit sync pulse
    precedes each frame of n slots) or mode 4 (I2S: each WS change starts a
    word one clock later; the WS level says which half, h1 slots or n / 2)."""
    mode, s, n = sc["mode"], sc["S"], sc["n"]
    a = sc.get("A", s)
    lsb = sc.get("lsb", False)
    act = 1 if sc.get("start_high", True) else 0
    rising = sc.get("rising", True)
    h1 = n // 2 + n % 2
    edges = []
    prev_sck = None
    with open(changes_path) as f:
        for line in f:
            p, v = line.split()
            if p == "tail":
                break
            v = int(v)
            sck = v & 1
            if prev_sck is not None and sck != prev_sck and sck == (1 if rising else 0):
                edges.append((int(p), (v >> 1) & 1, (v >> 2) & 1))
            prev_sck = sck
    words = []

    def word(ch, bits, at):
        w = min(s, a)
        x = 0
        for i in range(w):
            x = x * 2 + bits[i] if not lsb else x | bits[i] << i
        words.append((ch, x, at))

    if mode == 3:
        prev_ws = None
        pending = None  # (bits, positions) of the frame being read
        for p, w, bit in edges:
            if w == act and prev_ws is not None and prev_ws != act:
                pending = ([], [])
            elif pending is not None:
                pending[0].append(bit)
                pending[1].append(p)
                i = len(pending[0])
                if i % s == 0:
                    c = i // s - 1
                    word(c, pending[0][i - s:i], pending[1][i - s])
                    if c == n - 1:
                        pending = None
            prev_ws = w
    else:
        prev_ws = None
        cur = None
        for p, w, bit in edges:
            if prev_ws is not None and w != prev_ws:
                # The last bit of the previous word; the new one starts next clock.
                cur = {"level": w, "bits": [], "pos": [], "skip": True}
            elif cur is not None:
                cur["bits"].append(bit)
                cur["pos"].append(p)
                i = len(cur["bits"])
                c0, slots = (0, h1) if cur["level"] == act else (h1, n // 2)
                if i % s == 0 and i // s <= slots:
                    k = i // s - 1
                    word(c0 + k, cur["bits"][i - s:i], cur["pos"][i - s])
            prev_ws = w
    with open(out_path, "w") as f:
        for c, x, p in words:
            f.write("%d %d %d\n" % (c, x, p))


if __name__ == "__main__":
    scene = json.loads(sys.argv[2])
    if sys.argv[1] == "encode":
        encode(scene, sys.argv[3], sys.argv[4])
    else:
        receive(scene, sys.argv[3], sys.argv[4])
