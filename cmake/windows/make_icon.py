#!/usr/bin/env python3
"""Makes the program's .ico from its pixel text (icon.txt): the picture as it
is drawn there, and the same at half its size for the small icons, each with
its own transparency.

    make_icon.py icon.txt zarvell.ico
"""
import struct
import sys


def read_picture(path):
    palette = {}
    rows = []
    with open(path, encoding="ascii") as text:
        for line in text:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            if len(parts) == 2 and len(parts[0]) == 1 and len(parts[1]) == 6:
                palette[parts[0]] = tuple(int(parts[1][i:i + 2], 16) for i in (0, 2, 4))
            else:
                rows.append(line)
    if not rows or any(len(r) != len(rows) for r in rows):
        sys.exit(f"{path}: the picture must be square")
    # A pixel: (red, green, blue, alpha).
    return [[palette[c] + (255,) if c != "." else (0, 0, 0, 0) for c in row] for row in rows]


def halved(picture):
    """Each 2x2 block as one pixel: the mean of its opaque pixels, clear when
    fewer than two of them are opaque."""
    out = []
    for y in range(0, len(picture), 2):
        row = []
        for x in range(0, len(picture), 2):
            block = [picture[y + j][x + i] for j in (0, 1) for i in (0, 1)]
            opaque = [p for p in block if p[3]]
            if len(opaque) < 2:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(sum(p[k] for p in opaque) // len(opaque) for k in range(3)) + (255,))
        out.append(row)
    return out


def image(picture):
    """One icon image: a 32-bit bitmap, bottom row first, then its mask."""
    size = len(picture)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, a) for row in reversed(picture) for (r, g, b, a) in row)
    mask_row_bytes = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(picture):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if not a:
                bits |= 1 << (mask_row_bytes * 8 - 1 - x)
        mask += bits.to_bytes(mask_row_bytes, "big")
    return header + colours + mask


def main():
    source, target = sys.argv[1], sys.argv[2]
    picture = read_picture(source)
    pictures = [picture, halved(picture)]
    images = [image(p) for p in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for p, data in zip(pictures, images):
        out += struct.pack("<BBBBHHII", len(p) % 256, len(p) % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(target, "wb") as ico:
        ico.write(out + b"".join(images))


if __name__ == "__main__":
    main()
