#!/usr/bin/env python3
"""Writes the gallery's pictures: twelve 580 x 436 PNGs of gradients and
noise, made here so that the bench fetches nothing."""
import random
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT, COUNT = 580, 436, 12


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def picture(index):
    rng = random.Random(index)
    r0, g0, b0 = rng.randrange(256), rng.randrange(256), rng.randrange(256)
    rows = bytearray()
    for y in range(HEIGHT):
        noise = rng.randbytes(WIDTH * 3)
        rows.append(0)
        rows += bytes(
            ((r0 + x // 2 + y // 3) ^ (noise[3 * x] & 7)) & 255 if c == 0 else
            ((g0 + y // 2) ^ (noise[3 * x + 1] & 7)) & 255 if c == 1 else
            ((b0 + (x + y) // 4) ^ (noise[3 * x + 2] & 7)) & 255
            for x in range(WIDTH) for c in range(3))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for index in range(COUNT):
        (folder / f"img-{index:02d}.png").write_bytes(picture(index))


if __name__ == "__main__":
    main()
