#!/usr/bin/env python3
"""Draws the 200 x 10 bookmark icon strip: ten numbered markers for bookmarks
set in the hex field (blue), then ten for the character field (green). The
top-left pixel's colour (magenta) is the transparent colour."""
import struct
import sys
import zlib

DIGITS = {  # 3 x 5 pixel digits, rows top to bottom
    0: ["111", "101", "101", "101", "111"], 1: ["010", "110", "010", "010", "111"],
    2: ["111", "001", "111", "100", "111"], 3: ["111", "001", "111", "001", "111"],
    4: ["101", "101", "111", "001", "001"], 5: ["111", "100", "111", "001", "111"],
    6: ["111", "100", "111", "101", "111"], 7: ["111", "001", "010", "010", "010"],
    8: ["111", "101", "111", "101", "111"], 9: ["111", "101", "111", "001", "111"],
}
KEY = (255, 0, 255)
WHITE = (255, 255, 255)
FILLS = [(0, 64, 192), (0, 128, 64)]  # hex field, character field
EDGES = [(0, 32, 96), (0, 64, 32)]


def icon(digit, kind):
    px = [[KEY] * 10 for _ in range(10)]
    for y in range(10):
        for x in range(1, 9):
            corner = (x in (1, 8)) and (y in (0, 9))
            if corner:
                continue
            edge = x in (1, 8) or y in (0, 9)
            px[y][x] = EDGES[kind] if edge else FILLS[kind]
    for y, row in enumerate(DIGITS[digit]):
        for x, bit in enumerate(row):
            if bit == "1":
                px[y + 2][x + 4] = WHITE
    return px


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main(path):
    icons = [icon(d, 0) for d in range(10)] + [icon(d, 1) for d in range(10)]
    rows = [[p for ic in icons for p in ic[y]] for y in range(10)]
    with open(path, "wb") as f:
        f.write(png(200, 10, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "hexeditor/resources/bookmark_icons.png")
