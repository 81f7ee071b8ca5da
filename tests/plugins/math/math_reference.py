#!/usr/bin/env python3
"""Reference evaluator of the math channel's formulas, written from their
definition with exact integers: python3 math_reference.py <in> <out>.

Input lines: "formula <text>", "mode <m>", "condition <op> <value>",
"width <name> <bits>" per operand, then "step <name>=<value> ..." lines.
Output: "width <w>", then per step "<status word> <value> <emitted>": the
value as a signed 64-bit number, and 1 where a result is due (the first
step, and each step where one of the formula's own operands changed).
"""
import sys

MIN, MAX = -(1 << 63), (1 << 63) - 1
M64 = (1 << 64) - 1
OPS = ["+", "-", "x", "/", "AND", "XOR", "OR", "NAND", "NOR", "XNOR", "<<", ">>"]
VALID, OVER, UNDER, ZERO = 0x20000000, 0x10000000, 0x08000000, 0x40000000


def signed(v):
    v &= M64
    return v - (1 << 64) if v >> 63 else v


def tokens(text):
    out, word = [], ""
    for c in text:
        if c in " ()":
            if word:
                out.append(word)
            word = ""
            if c != " ":
                out.append(c)
        else:
            word += c
    if word:
        out.append(word)
    return out


def parse(toks):
    pos = [0]

    def term():
        t = toks[pos[0]]
        pos[0] += 1
        if t == "(":
            e = expr()
            assert toks[pos[0]] == ")"
            pos[0] += 1
            return e
        return ("name", t)

    def expr():
        left = term()
        op = toks[pos[0]]
        pos[0] += 1
        assert op in OPS
        return (op, left, term())

    tree = expr()
    assert pos[0] == len(toks)
    return tree


def operate(op, a, b, mode):
    if op == "+" or op == "-" or op == "x":
        exact = a + b if op == "+" else a - b if op == "-" else a * b
        if exact > MAX:
            return OVER, 0
        if exact < MIN:
            return UNDER, 0
        return VALID, exact
    if op == "/":
        if b == 0:
            return ZERO, 0
        q = abs(a) // abs(b)
        q = q if (a < 0) == (b < 0) else -q
        return (OVER, 0) if q > MAX else (VALID, q)
    ua, ub = a & M64, b & M64
    if op in ("AND", "OR", "XOR", "NAND", "NOR", "XNOR"):
        r = {"AND": ua & ub, "OR": ua | ub, "XOR": ua ^ ub, "NAND": ~(ua & ub), "NOR": ~(ua | ub),
             "XNOR": ~(ua ^ ub)}[op]
        return VALID, signed(r)
    if op == "<<":
        if mode == 2:
            v = ua
            for _ in range(ub % 64):
                v = ((v << 1) | (v >> 63)) & M64
        elif mode == 3:
            v, carry = ua, 0
            for _ in range(ub % 65):
                v, carry = ((v << 1) | carry) & M64, v >> 63
        else:
            v = 0 if ub >= 64 else (ua << ub) & M64
        return VALID, signed(v)
    # ">>"
    if mode == 0:
        v = (MIN if a < 0 else 0) if ub >= 64 else a >> ub
        return VALID, signed(v)
    if mode == 2:
        v = ua
        for _ in range(ub % 64):
            v = (v >> 1) | ((v & 1) << 63)
    elif mode == 3:
        v, carry = ua, 0
        for _ in range(ub % 65):
            v, carry = (v >> 1) | (carry << 63), v & 1
    else:
        v = 0 if ub >= 64 else ua >> ub
    return VALID, signed(v)


def width(tree, widths, mode):
    if tree[0] == "name":
        return widths.get(tree[1], 0)
    w1, w2 = width(tree[1], widths, mode), width(tree[2], widths, mode)
    op = tree[0]
    m = (1 << w2) - 1 if w2 < 64 else M64
    if op == "+":
        w = 64 if max(w1, w2) >= 64 else max(w1, w2) + 1
    elif op == "-":
        w = 64 if w1 < w2 else w1
    elif op == "x":
        w = w1 + w2
    elif op == "/":
        w = 64 if w2 == 64 else w1
    elif op == "<<":
        if mode == 3:
            w = 64 if ((m + 1) & M64) > w1 else w1 + w2
        else:
            w = 64 if m > 64 - w1 else w1 + w2
    elif op == ">>":
        if mode == 2:
            w = 64 if m > w1 else w1
        elif mode == 3:
            w = 64 if ((m + 1) & M64) > w1 else w1
        else:
            w = w1
    else:
        w = max(w1, w2)
    return min(w, 64)


def value(tree, values, mode):
    """(status, value): an inner failure passes 0 on; the outermost status stays."""
    if tree[0] == "name":
        return VALID, values.get(tree[1], 0)
    _, a = value(tree[1], values, mode)
    _, b = value(tree[2], values, mode)
    return operate(tree[0], a, b, mode)


def names(tree):
    if tree[0] == "name":
        return {tree[1]}
    return names(tree[1]) | names(tree[2])


def met(v, op, c):
    return {0: v > c, 1: v >= c, 2: v == c, 3: v < c, 4: v <= c}.get(op, False)


def main():
    formula, mode, cond_op, cond, widths, steps = None, 1, 0, 0, {}, []
    for line in open(sys.argv[1]):
        f = line.rstrip("\n").split(" ", 1)
        if f[0] == "formula":
            formula = f[1]
        elif f[0] == "mode":
            mode = int(f[1])
        elif f[0] == "condition":
            cond_op, cond = (int(x) for x in f[1].split())
        elif f[0] == "width":
            name, w = f[1].split()
            widths[name] = int(w)
        elif f[0] == "step":
            steps.append({k: int(v) for k, v in (p.split("=") for p in f[1].split())})
    tree = parse(tokens(formula))
    w = width(tree, widths, mode)
    with open(sys.argv[2], "w") as out:
        out.write("width %d\n" % w)
        used = names(tree)
        last = None
        for values in steps:
            status, v = value(tree, values, mode)
            if status == VALID:
                status = VALID + w + (0x04000000 if met(v, cond_op, cond) else 0)
            own = {n: values.get(n, 0) for n in used}
            out.write("%d %d %d\n" % (status, v, 1 if own != last else 0))
            last = own


if __name__ == "__main__":
    main()
