#!/usr/bin/env python3
"""Draws the gallery's pictures (a small computer, its mask, a letter icon) as PNG files."""
import struct
import zlib


def write_png(path, width, height, pixel):
    rows = []
    for y in range(height):
        rows.append(b"\x00" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(width)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def inside(x, y, left, top, right, bottom):
    return left <= x <= right and top <= y <= bottom


def computer(x, y):
    """A desktop computer on transparent ground; None where nothing is drawn."""
    if inside(x, y, 6, 4, 41, 31):                      # monitor case
        if x in (6, 41) or y in (4, 31):
            return (0, 0, 0)
        if inside(x, y, 10, 8, 37, 27):                 # screen
            if y in (12, 16, 20) and 13 <= x <= 34 - (y % 7):
                return (255, 255, 255)
            return (0, 0, 160)
        return (192, 192, 192)
    if inside(x, y, 18, 32, 29, 35):                    # neck
        return (128, 128, 128)
    if inside(x, y, 8, 36, 39, 43):                     # base unit
        if x in (8, 39) or y in (36, 43):
            return (0, 0, 0)
        if inside(x, y, 30, 39, 34, 40):                # drive light
            return (0, 192, 0)
        return (192, 192, 192)
    return None


def computer_rgba(x, y):
    color = computer(x, y)
    return (0, 0, 0, 0) if color is None else color + (255,)


def computer_mask(x, y):
    return (0, 0, 0, 255) if computer(x, y) is not None else (255, 255, 255, 255)


def letter(x, y):
    """A letter envelope for the gallery's icon."""
    if not inside(x, y, 2, 7, 29, 24):
        return (0, 0, 0, 0)
    if x in (2, 29) or y in (7, 24):
        return (0, 0, 0, 255)
    # the flap: two lines from the top corners to the middle
    if abs((y - 7) - (x - 2) * 9 // 14) <= 0 or abs((y - 7) - (29 - x) * 9 // 14) <= 0:
        return (128, 0, 0, 255)
    return (255, 255, 224, 255)


write_png("bitmaps/GALLERY_PC.png", 48, 48, computer_rgba)
write_png("bitmaps/GALLERY_PC_MASK.png", 48, 48, computer_mask)
write_png("icons/GALLERY_ICON.png", 32, 32, letter)
