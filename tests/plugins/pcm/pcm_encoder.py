#!/usr/bin/env python3
"""PCM traffic written from the three frame-sync modes, apart from the
decoder, and an independent receiver of "PCM Mode A".

  pcm_encoder.py encode SCENE CHANGES TRUTH
      SCENE is JSON: mode 0 (A: the sync is active for the one clock before
      slot 0), 1 (B: the sync turns active with the first bit of slot 0 and
      stays so for "sync" clocks) or 2 (Multiple: the sync clock carries no
      data, the frame's bits follow it); w word bits, n slots (1-8; 0 for no
      limit), frames, spans (clocks from one frame's first bit to the next
      one's; a number, a list walked round, or [lo, hi] with "jitter"),
      lead (idle clocks before the first sync), tail (idle clocks after the
      last frame), rising (latch edge), low (sync active low), lsb, half
      (samples a clock half period), seed.
      CHANGES gets "position levels" lines (bit 0 SCK, 1 CS, 2 DATA) and
      "tail N"; TRUTH one line an item the decoder writes between its range
      markers: "D slot value position partial" for a word, "B slot position"
      for a blank.
  pcm_encoder.py receive SCENE CHANGES OUT
      Reads CHANGES as a "PCM Mode A" receiver (a sync active for one clock
      alone announces a frame starting at the next clock; a frame ends after
      n words or with the clock of the next sync) and writes the same lines.
"""
import json
import random
import sys


def spans(sc, count, rng):
    sp = sc.get("spans")
    n, w = sc["n"], sc["w"]
    if sp is None:
        sp = n * w if n else 4 * w
    if isinstance(sp, list) and sc.get("jitter"):
        return [rng.randint(sp[0], sp[1]) for _ in range(count)]
    if isinstance(sp, list):
        return [sp[i % len(sp)] for i in range(count)]
    return [sp] * count


def encode(sc, changes_path, truth_path):
    rng = random.Random(sc.get("seed", 1))
    mode, w, n = sc["mode"], sc["w"], sc["n"]
    lsb = sc.get("lsb", False)
    act = 0 if sc.get("low", False) else 1
    lead = sc.get("lead", 5)
    tail = sc.get("tail", 3) if n else 0
    count = sc["frames"]
    lengths = spans(sc, count, rng)
    if not n:
        # Without a slot limit only a sync ends a frame: the last one holds
        # whole words and the capture ends with it.
        lengths[-1] = (lengths[-1] // w or 1) * w
    else:
        # The last frame ends by its count; in Multiple mode every frame does
        # (a restart on a frame's last word would end reception).
        lengths = [max(L, n * w) if (mode == 2 or k == count - 1) else L for k, L in enumerate(lengths)]
    pre = 1 if mode in (0, 2) else 0  # clocks of the sync before slot 0
    nbits = lead + pre + sum(lengths) + (count - 1 if mode == 2 else 0) + tail
    cs = [1 - act] * nbits
    data = [rng.randint(0, 1) for _ in range(nbits)]
    truth = []
    b = lead + pre
    for k in range(count):
        span = lengths[k]
        last = k == count - 1
        # The sync of this frame.
        if mode == 0:
            cs[b - 1] = act
        elif mode == 1:
            for t in range(b, b + min(sc.get("sync", 1), span - 2 if not last else span)):
                cs[t] = act
        else:
            cs[b - 1] = act
        # The clocks that carry this frame's bits, and where it is cut.
        room = span
        full = n * w if n else None
        bits = room if full is None else min(room, full)
        value, slot, t0 = 0, 0, b
        for i in range(bits):
            t = b + i
            if i % w == 0:
                t0 = t
                value = 0
            x = data[t]
            value = value | x << (i % w) if lsb else value * 2 + x
            if i % w == w - 1:
                truth.append("D %d %d %d 0" % (slot, value, t0))
                slot += 1
        cut = full is None or room < full
        nxt = b + span + (1 if mode == 2 else 0)  # the next frame's first clock
        if cut and not last:
            got = bits % w
            if mode == 1 or mode == 2 or got:
                if not lsb:
                    value <<= w - got
                at = t0 if got else (nxt if mode == 1 else nxt - 1)
                truth.append("D %d %d %d 1" % (slot, value if got else 0, at))
                slot += 1
            if mode == 2:
                truth.append("B 0 %d" % (nxt - 1))
        elif not cut:
            # A frame ended by its slot count: a blank at the next clock
            # unless the next frame starts there.
            if mode == 2 or span > full or last:
                truth.append("B 0 %d" % (b + full))
        b = nxt
    write_changes(sc, cs, data, changes_path)
    with open(truth_path, "w") as f:
        for line in truth:
            kind, *rest = line.split()
            if kind == "D":
                f.write("D %s %s %d %s\n" % (rest[0], rest[1], pos(sc, int(rest[2])), rest[3]))
            else:
                f.write("B %s %d\n" % (rest[0], pos(sc, int(rest[1]))))


def pos(sc, t):
    half = sc.get("half", 2)
    return 10 + t * 2 * half + half


def write_changes(sc, cs, data, path):
    half = sc.get("half", 2)
    rising = sc.get("rising", True)
    lead_level = 0 if rising else 1
    out = []
    for t in range(len(cs)):
        # CS and DATA change with the clock edge that is not latched.
        out.append((10 + t * 2 * half, lead_level, cs[t], data[t]))
        out.append((pos(sc, t), 1 - lead_level, cs[t], data[t]))
    end = 10 + len(cs) * 2 * half + (half if not sc.get("n") else 5)
    with open(path, "w") as f:
        last = None
        for p, sck, c, d in out:
            lv = sck | c << 1 | d << 2
            if lv != last:
                f.write("%d %d\n" % (p, lv))
                last = lv
        f.write("tail %d\n" % end)


def receive(sc, changes_path, out_path):
    w, n = sc["w"], sc["n"]
    lsb = sc.get("lsb", False)
    act = 0 if sc.get("low", False) else 1
    rising = sc.get("rising", True)
    edges = []
    prev = 0
    with open(changes_path) as f:
        for line in f:
            p, v = line.split()
            if p == "tail":
                break
            v = int(v)
            sck = v & 1
            if sck != prev and sck == (1 if rising else 0):
                edges.append((int(p), 1 if ((v >> 1) & 1) == act else 0, (v >> 2) & 1))
            prev = sck
    active = [e[1] for e in edges]
    # A lone active clock (inactive on both sides) announces a frame.
    starts = [i + 1 for i in range(1, len(edges) - 1)
              if active[i] and not active[i - 1] and not active[i + 1]]
    out = []
    for k, s in enumerate(starts):
        end = starts[k + 1] - 1 if k + 1 < len(starts) else len(edges) - 1
        full = n * w if n else None
        # The frame's clocks: to its slot count or to the next sync's clock.
        last = end if full is None else min(end, s + full - 1)
        bits = [edges[i][2] for i in range(s, last + 1)]
        for j in range(0, len(bits), w):
            chunk = bits[j:j + w]
            if len(chunk) < w and not (k + 1 < len(starts) and last == end):
                break  # still open when the capture ends
            chunk = chunk + [0] * (w - len(chunk))
            x = 0
            for i, bit in enumerate(chunk):
                x = x | bit << i if lsb else x * 2 + bit
            out.append("D %d %d %d %d" % (j // w, x, edges[s + j][0], int(len(bits) - j < w)))
        if full is not None and last < end:
            out.append("B 0 %d" % edges[s + full][0])
    with open(out_path, "w") as f:
        for line in out:
            f.write(line + "\n")


if __name__ == "__main__":
    scene = json.loads(sys.argv[2])
    if sys.argv[1] == "encode":
        encode(scene, sys.argv[3], sys.argv[4])
    else:
        receive(scene, sys.argv[3], sys.argv[4])
