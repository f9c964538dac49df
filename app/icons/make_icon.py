#!/usr/bin/env python3
"""Draws the 32 x 32 RGBA program icon (window, taskbar and tray) as a PNG.

Run it again after changing the drawing; the PNG beside it is what the build embeds.
"""
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32
BACKGROUND = (79, 70, 229)   # the interface's accent
PAPER = (255, 255, 255)
BAND = (224, 231, 255)
MARK = (34, 197, 94)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    """Coverage (0..1) of the pixel centred at (x, y) by a rounded rectangle."""
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    return max(0.0, min(1.0, r - d + 0.5))


def near_segment(px, py, ax, ay, bx, by, width):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    d = ((px - ax - t * vx) ** 2 + (py - ay - t * vy) ** 2) ** 0.5
    return max(0.0, min(1.0, width / 2 - d + 0.5))


def blend(under, over, a):
    return tuple(round(u * (1 - a) + o * a) for u, o in zip(under, over))


def pixel(x, y):
    px, py = x + 0.5, y + 0.5
    alpha = inside_rounded(px, py, 1, 1, 31, 31, 7)
    colour = BACKGROUND
    # a sheet of a day planner with a header band and a check mark
    colour = blend(colour, PAPER, inside_rounded(px, py, 7, 7, 25, 26, 2.5))
    colour = blend(colour, BAND, inside_rounded(px, py, 7, 7, 25, 12, 1.5) * (py < 12))
    for ring_x in (11.5, 20.5):
        colour = blend(colour, BACKGROUND, inside_rounded(px, py, ring_x - 1, 5, ring_x + 1, 10, 1))
    tick = max(near_segment(px, py, 11, 18.5, 14.5, 22, 2.6), near_segment(px, py, 14.5, 22, 21.5, 14.5, 2.6))
    colour = blend(colour, MARK, tick)
    return (*colour, round(alpha * 255))


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA, not interlaced
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("quelmora-32.png")
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    out.write_bytes(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
