#!/usr/bin/env python3
"""The simulated instrument's UNI/O scene: one READ frame at 100 kbit/s after an
800-us standby pulse (device 0xA0, word address 0x0010, the bytes "UNI/O"),
written as a VCD in microseconds to stdout."""

HALF = 5  # us


def main():
    t, level, out = 0, None, []

    def put(v):
        nonlocal level
        if v != level:
            out.append((t, v))
            level = v

    def half(v, n=1):
        nonlocal t
        put(v)
        t += n * HALF

    def bit(v):
        half(0 if v else 1)
        half(1 if v else 0)

    def byte(v, mak):
        for k in range(7, -1, -1):
            bit(v >> k & 1)
        bit(mak)
        bit(1)  # SAK

    half(1, 160)  # standby
    half(0, 2)  # header low pulse
    for k in range(7, -1, -1):
        bit(0x55 >> k & 1)
    bit(1)  # MAK
    half(1, 2)  # NoSAK
    data = b"UNI/O"
    for v in (0xA0, 0x03, 0x00, 0x10):
        byte(v, 1)
    for i, v in enumerate(data):
        byte(v, i < len(data) - 1)
    half(1, 40)  # idle high into the next standby
    print("$comment UNI/O READ frame of five bytes after its standby pulse, written by unio_scene.py $end")
    print("$timescale 1us $end")
    print("$scope module unio $end")
    print("$var wire 1 ! SCIO $end")
    print("$upscope $end")
    print("$enddefinitions $end")
    for when, v in out:
        print(f"#{when}")
        print(f"{v}!")
    print(f"#{t}")


main()
