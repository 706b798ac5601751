#!/usr/bin/env python3
"""Draws the program's icon and bitmaps at build time.

pavolet.ico   16, 32 and 48 px: a violet rounded tile holding a white note
              with a folded corner.
plank.bmp     16 x 16, 24 bpp: four wooden boards with dark seams.
banner.bmp    64 x 16, 24 bpp: the accent gradient strip with a light line.
"""
import struct
import sys
from pathlib import Path

ACCENT = (158, 142, 250)
ACCENT_DARK = (118, 100, 224)


def icon_pixel(x, y, size):
    """RGBA of the icon at a sub-pixel point, coordinates in 0..size."""
    r = size * 0.22
    # rounded-square tile
    cx = min(max(x, r), size - r)
    cy = min(max(y, r), size - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    t = y / size
    base = tuple(int(a + (b - a) * t) for a, b in zip(ACCENT, ACCENT_DARK))
    # the note
    left, top, right, bottom = size * 0.26, size * 0.22, size * 0.74, size * 0.78
    fold = size * 0.16
    if left <= x <= right and top <= y <= bottom:
        if x > right - fold and y > bottom - fold:
            # folded corner: darker triangle, tile colour beyond the diagonal
            if (x - (right - fold)) + (y - (bottom - fold)) > fold:
                return base + (255,)
            return (214, 208, 250, 255)
        # two text lines
        for line in (0.40, 0.54):
            if size * (line - 0.03) <= y <= size * (line + 0.03) and size * 0.34 <= x <= size * 0.66:
                return (150, 136, 236, 255)
        return (255, 255, 255, 255)
    return base + (255,)


def render_icon(size, samples=4):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    p = icon_pixel(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples, size)
                    a = p[3]
                    acc[0] += p[0] * a
                    acc[1] += p[1] * a
                    acc[2] += p[2] * a
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] // n
            if acc[3]:
                rgb = [c // acc[3] for c in acc[:3]]
            else:
                rgb = [0, 0, 0]
            row.append((rgb[0], rgb[1], rgb[2], alpha))
        rows.append(row)
    return rows


def ico_image(rows):
    size = len(rows)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def write_ico(path, sizes):
    images = [ico_image(render_icon(s)) for s in sizes]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    for img in images:
        out += img
    Path(path).write_bytes(out)


def write_bmp24(path, rows):
    h = len(rows)
    w = len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        data += line
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(data), 0, 0, 14 + len(info))
    Path(path).write_bytes(head + info + bytes(data))


def plank_rows():
    light = [(196, 150, 92), (184, 138, 82), (170, 126, 74), (190, 144, 88)]
    seam = (92, 64, 36)
    rows = []
    for y in range(16):
        board = y // 4
        row = []
        for x in range(16):
            if y % 4 == 3:
                row.append(seam)
                continue
            r, g, b = light[board]
            # grain: a darker streak per board and staggered board ends
            if (x * 7 + board * 5 + y * 3) % 11 == 0:
                r, g, b = r - 22, g - 18, b - 12
            if x == (board * 5 + 3) % 16:
                r, g, b = seam
            row.append((r, g, b))
        rows.append(row)
    return rows


def banner_rows():
    rows = []
    for y in range(16):
        row = []
        for x in range(64):
            t = x / 63
            c = tuple(int(a + (b - a) * t) for a, b in zip(ACCENT, ACCENT_DARK))
            if y == 7:
                c = (236, 232, 255)
            row.append(c)
        rows.append(row)
    return rows


def main(out_dir):
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    write_ico(out / 'pavolet.ico', [16, 32, 48])
    write_bmp24(out / 'plank.bmp', plank_rows())
    write_bmp24(out / 'banner.bmp', banner_rows())


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else '.')
