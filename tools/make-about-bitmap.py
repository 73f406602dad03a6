#!/usr/bin/env python3
"""Writes the About box picture (bitmap 247): an 8-bit BMP with its own
palette, a sky-to-field gradient with a small moving van between two
houses; with --orbelin, Orbelin's: the sun rising behind a computer whose
screen lists start-up entries in green and red. Run it again only to change
the artwork:
    tools/make-about-bitmap.py app/resources/About.bmp
    tools/make-about-bitmap.py --orbelin orbelin/About.bmp"""
import struct
import sys

W, H = 112, 160
orbelin = sys.argv[1] == '--orbelin'
out = sys.argv[-1]
pal = []
for i in range(64):                      # 0-63 sky: pale to deep blue
    pal.append((235 - i * 2, 225 - i, 200 + i // 2))
for i in range(64):                      # 64-127 field: light to dark green
    pal.append((60 + i // 2, 170 - i, 60))
extra = {128: (250, 250, 250), 129: (200, 40, 30), 130: (40, 40, 40), 131: (250, 200, 40),
         132: (150, 90, 50), 133: (90, 60, 40), 134: (120, 170, 230)}
if orbelin:
    extra[135] = (0, 128, 0)             # an enabled entry's green
for i in range(128, 256):
    pal.append(extra.get(i, (0, 0, 0)))

px = [[0] * W for _ in range(H)]         # row 0 is the top
for y in range(H):
    for x in range(W):
        px[y][x] = (y * 63 // 100) if y < 100 else 64 + (y - 100) * 63 // 59

def rect(x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            px[y][x] = c

def disc(cx, cy, r, c):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if 0 <= x < W and 0 <= y < H and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                px[y][x] = c

def van_scene():
    disc(88, 22, 9, 131)                     # sun
    for left, roof in ((4, 132), (86, 129)):  # two houses: the old computer's and the new
        rect(left, 84, left + 22, 104, 128)
        for k in range(12):
            rect(left - 1 + k, 84 - k, left + 23 - k, 85 - k, roof)
        rect(left + 8, 94, left + 14, 104, 133)
    rect(34, 90, 70, 112, 128)               # the van's box
    rect(70, 98, 82, 112, 129)               # its cab
    rect(73, 100, 80, 105, 134)              # window
    rect(34, 110, 82, 113, 130)
    disc(44, 114, 4, 130)
    disc(74, 114, 4, 130)
    rect(38, 96, 66, 100, 129)               # a stripe on the box

def orbelin_scene():
    disc(92, 98, 15, 131)                    # the sun rising behind the field
    rect(0, 100, W, H, 64)
    for y in range(100, H):
        rect(0, y, W, y + 1, 64 + (y - 100) * 63 // 59)
    rect(26, 52, 86, 96, 130)                # the screen's case
    rect(30, 56, 82, 90, 128)                # the screen
    for k, colour in enumerate((135, 135, 129, 135, 129)):
        rect(34, 60 + k * 6, 40, 64 + k * 6, 134)  # an entry's icon
        rect(43, 61 + k * 6, 78 - (k % 2) * 10, 63 + k * 6, colour)
    rect(50, 96, 62, 104, 130)               # the stand
    rect(40, 104, 72, 108, 130)

(orbelin_scene if orbelin else van_scene)()

stride = (W + 3) & ~3
bits = b''.join(bytes(px[y]) + b'\0' * (stride - W) for y in reversed(range(H)))
table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in pal)
header = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 0, len(bits), 3780, 3780, 256, 0)
offset = 14 + len(header) + len(table)
with open(out, 'wb') as f:
    f.write(b'BM' + struct.pack('<IHHI', offset + len(bits), 0, 0, offset))
    f.write(header + table + bits)
