#!/usr/bin/env python3
"""Generates the demo game's pictures and music (run once; the results are committed).

Writes PNG pictures and a 4-channel module into examples/demo/; the two sounds are made
with sox (see examples/demo/README.md).
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo")


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)"""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


CLEAR = (0, 0, 0, 0)


def tiles(x, y):
    """Four 16x16 tiles side by side: grass, water, stone, flower."""
    t, u, v = x // 16, x % 16, y
    n = (u * 7 + v * 13 + t * 5) % 11
    if t == 0:
        return (40 + n * 3, 110 + n * 6, 50, 255)
    if t == 1:
        w = int(20 * math.sin((u + v * 0.5) * 0.8))
        return (30, 70 + w, 160 + w, 255)
    if t == 2:
        edge = u in (0, 15) or v in (0, 15)
        g = 90 if edge else 130 + n * 4
        return (g, g, g + 10, 255)
    # Flower on grass.
    d = (u - 7.5) ** 2 + (v - 7.5) ** 2
    if d < 4:
        return (250, 220, 40, 255)
    if d < 20 and (u + v) % 2 == 0:
        return (240, 90, 160, 255)
    return (40 + n * 3, 110 + n * 6, 50, 255)


def ship(x, y):
    """A small upward-pointing ship on a transparent background."""
    cx = 7.5
    half = (y + 1) * 0.45
    if abs(x - cx) <= half and y >= 2:
        if y > 12 and abs(x - cx) > 2:
            return (230, 80, 40, 255)
        if abs(x - cx) < 1.6 and 5 <= y <= 9:
            return (120, 220, 255, 255)
        return (220, 225, 235, 255)
    return CLEAR


def star(x, y):
    """A five-pointed star, 16x16."""
    dx, dy = x - 7.5, y - 7.5
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx) + math.pi / 2
    edge = 4 + 3.5 * (0.5 + 0.5 * math.cos(5 * a))
    if r <= edge:
        return (255, 230 - int(r * 12), 60, 255)
    return CLEAR


# Bitmap font for the score: digits 0-9, 5x7, with the marker row above. Everything but
# the glyphs and markers is see-through (the key colour once packed); marker pixels are
# white.
DIGITS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def digits(x, y):
    glyph, col = divmod(x, 6)  # 5 columns of glyph, 1 key column between
    if y == 0:
        return (255, 255, 255, 255) if col < 5 and glyph < 10 else CLEAR
    if y == 1 or col == 5 or glyph >= 10:
        return CLEAR
    rows = DIGITS[str(glyph)]
    return (255, 255, 255, 255) if rows[y - 2][col] == "1" else CLEAR


def write_mod(name):
    """A short looping tune: lead and bass on two of four channels."""
    def sample(length, make):
        return bytes((int(make(i)) & 0xFF) for i in range(length))

    lead = sample(64, lambda i: 40 if (i // 16) % 2 == 0 else -40)
    bass = sample(128, lambda i: int(50 * math.sin(2 * math.pi * i / 128)))
    header = name.ljust(20, "\0").encode()[:20]
    samples = [(b"lead", lead), (b"bass", bass)]
    for i in range(31):
        if i < len(samples):
            nm, data = samples[i]
            header += nm.ljust(22, b"\0") + struct.pack(">HBBHH", len(data) // 2, 0, 40, 0, len(data) // 2)
        else:
            header += b"\0" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    order = [0, 1, 0, 2]
    header += bytes([len(order), 127]) + bytes(order + [0] * (128 - len(order))) + b"M.K."

    periods = {"C2": 428, "D2": 381, "E2": 339, "F2": 320, "G2": 285, "A2": 254, "B2": 226,
               "C3": 214, "D3": 190, "E3": 170, "G3": 143, "C1": 856, "G1": 570, "A1": 508, "F1": 640}

    def note(smp, period, effect=0, param=0):
        return bytes([(smp & 0xF0) | (period >> 8), period & 0xFF, ((smp & 0x0F) << 4) | effect, param])

    def pattern(melody, basses):
        rows = bytearray()
        for r in range(64):
            cells = [b"\0\0\0\0"] * 4
            m = melody[(r // 4) % len(melody)] if r % 4 == 0 else None
            if m:
                cells[0] = note(1, periods[m])
            if r % 16 == 0:
                cells[1] = note(2, periods[basses[(r // 16) % len(basses)]])
            rows += b"".join(cells)
        return bytes(rows)

    p0 = pattern(["C2", "E2", "G2", "E2", "C3", "G2", "E2", "G2", "A2", "C3", "A2", "G2", "F2", "E2", "D2", "E2"],
                 ["C1", "A1", "F1", "G1"])
    p1 = pattern(["E2", "G2", "C3", "D3", "E3", "D3", "C3", "G2", "A2", "G2", "F2", "E2", "D2", "G2", "C2", None],
                 ["C1", "F1", "G1", "C1"])
    p2 = pattern(["G2", None, "E2", None, "C2", "D2", "E2", "F2", "G2", "A2", "B2", "C3", None, "G2", "C3", None],
                 ["A1", "F1", "G1", "G1"])
    data = header + p0 + p1 + p2 + lead + bass
    with open(os.path.join(OUT, name + ".mod"), "wb") as f:
        f.write(data)


write_png("tiles.png", 64, 16, tiles)
write_png("ship.png", 16, 16, ship)
write_png("star.png", 16, 16, star)
write_png("digits.png", 60, 9, digits)
write_mod("music")
