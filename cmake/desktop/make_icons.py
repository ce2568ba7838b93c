#!/usr/bin/env python3
"""Draws the desktop's icons of the game from the pixel text of its Windows
icon (cmake/windows/icon.txt), so that both show the same lottery ball: a
scalable SVG, one square of the picture per pixel, and PNGs in the hicolor
theme's sizes, each pixel widened to a block (half the picture for 16x16,
as make_icon.py does for Windows). Run once after a change to the picture;
its output is committed, so a build needs no image tool.

    make_icons.py cmake/windows/icon.txt cmake/desktop/icons
"""
import os
import struct
import sys
import zlib

# No bytecode left in the sources by the import.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows"))
from make_icon import halved, read_picture  # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256)


def scaled(picture, size):
    """The picture at `size` pixels: each target pixel takes the source pixel
    it falls on, which keeps the hard edges (a 48x48 icon widens every other
    pixel)."""
    if size == len(picture) // 2:
        return halved(picture)
    return [[picture[y * len(picture) // size][x * len(picture) // size] for x in range(size)] for y in range(size)]


def png(picture):
    """RGBA, 8 bits a channel, no filter, no time or text chunk: the same
    picture always gives the same bytes."""
    size = len(picture)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in picture)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def svg(picture):
    size = len(picture)
    rects = []
    for y, row in enumerate(picture):
        x = 0
        while x < size:
            r, g, b, a = row[x]
            run = 1
            while x + run < size and row[x + run] == row[x]:
                run += 1
            if a:
                rects.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" fill="#{r:02x}{g:02x}{b:02x}"/>')
            x += run
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}" '
            'shape-rendering="crispEdges">\n' + "\n".join(rects) + "\n</svg>\n")


def main():
    source, target = sys.argv[1], sys.argv[2]
    picture = read_picture(source)
    for size in SIZES:
        folder = os.path.join(target, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "zarvell.png"), "wb") as out:
            out.write(png(scaled(picture, size)))
    folder = os.path.join(target, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "zarvell.svg"), "w", encoding="ascii", newline="\n") as out:
        out.write(svg(picture))


if __name__ == "__main__":
    main()
