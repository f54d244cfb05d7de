#!/usr/bin/env python3
"""Draws the program's window icon: flat shapes on a rounded square, 1024x1024 RGBA, written as PNG.

Usage: make_icon.py OUT.png

Our own picture, made from circles and polygons only (no game art). Only the Python standard library
is used; the output is the same on every run.
"""
import struct
import sys
import zlib

SIZE = 1024
CORNER = 180  # radius of the rounded corners

SKY = (46, 84, 150, 255)
SUN = (247, 178, 56, 255)
FAR_HILL = (58, 128, 88, 255)
NEAR_HILL = (92, 170, 84, 255)
STONE = (120, 96, 78, 255)
STONE_TOP = (168, 142, 116, 255)
CLEAR = (0, 0, 0, 0)


def inside_rounded_square(x, y):
    cx = min(max(x, CORNER), SIZE - 1 - CORNER)
    cy = min(max(y, CORNER), SIZE - 1 - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER ** 2


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    has_neg = d1 < 0 or d2 < 0 or d3 < 0
    has_pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (has_neg and has_pos)


def colour_at(x, y):
    if not inside_rounded_square(x, y):
        return CLEAR
    # A standing stone: a tall slab with a lighter cap, in front of everything.
    if 430 <= x <= 600 and 380 <= y <= 900:
        return STONE_TOP if y < 450 else STONE
    if in_triangle(x, y, (430, 380), (515, 300), (600, 380)):
        return STONE_TOP
    if in_circle(x, y, 760, 1300, 620):
        return NEAR_HILL
    if in_circle(x, y, 150, 1180, 560):
        return FAR_HILL
    if in_circle(x, y, 300, 300, 150):
        return SUN
    return SKY


def png_bytes(rows):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_icon.py OUT.png\n")
        return 2
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            row.extend(colour_at(x, y))
        rows.append(bytes(row))
    with open(argv[1], "wb") as f:
        f.write(png_bytes(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
