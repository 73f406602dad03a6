#!/usr/bin/env python3
"""Writes the Control Center's pictures into a folder: the project pane's
item images (bitmap 142: computer, task, registry, disk), the tree types'
images for the snapshot and journal windows (103 and 102 for disks: file,
folder, open folder, drive; 146 and 145 for the registry: value, key, open
key, computer), the toolbar's buttons (128: Add Computer, Open Window, Take
Snapshot, Prepare for Move, Fill Moving Van, Help) and the splash screen
(259). Images of the image lists are 16 by 16 (the large ones twice that)
on magenta, which stands for transparent; the toolbar's are 16 by 15 on the
button face's light grey. Run it again only to change the artwork:
    tools/make-control-center-bitmaps.py app/controlcenter/pictures"""
import os
import struct
import sys

COLOURS = {
    '.': None,                 # the background: magenta or the button face
    'k': (0, 0, 0), 'g': (128, 128, 128), 'l': (192, 192, 192), 'w': (255, 255, 255),
    'y': (255, 224, 96), 'Y': (176, 136, 24), 'b': (64, 112, 232), 'B': (0, 0, 128),
    'r': (216, 40, 32), 'R': (128, 0, 0), 'G': (0, 144, 48), 'e': (96, 208, 96),
    'c': (96, 200, 240), 'C': (0, 112, 160), 'o': (248, 160, 32), 'n': (128, 72, 24),
}
MAGENTA = (255, 0, 255)
FACE = (192, 192, 192)

COMPUTER = """
................
..kkkkkkkkkkkk..
..kllllllllllk..
..klBBBBBBBBlk..
..klBccccccBlk..
..klBccccccBlk..
..klBccccccBlk..
..klBBBBBBBBlk..
..kllllllllllk..
..kkkkkkkkkkkk..
......kggk......
....kkkkkkkk....
...kllllllllk...
..kwwwwwwwwwwk..
..kkkkkkkkkkkk..
................"""

TASK = """
................
................
................
kkkkkkkkkk......
kwwwwwwwwk......
kwrrrrrrwkkkkk..
kwwwwwwwwkccwwk.
kwrrrrrrwkcccwwk
kwwwwwwwwkwwwwwk
kwwwwwwwwkwwwwwk
kkkkkkkkkkkkkkkk
kggkkggkkkkkggkk
..kwwk.....kwwk.
..kggk.....kggk.
...kk.......kk..
................"""

REGISTRY = """
................
....kkkkkkkk....
....kbbbbbbk....
....kbbbbbbk....
....kbbbbbbk....
....kBBBBBBk....
....kkkkkkkk....
................
.kkkkkkkkkkkkkk.
.keeeeekrrrrrrk.
.keeeeekrrrrrrk.
.keeeeekrrrrrrk.
.kGGGGGkRRRRRRk.
.kkkkkkkkkkkkkk.
................
................"""

DRIVE = """
................
................
................
................
..kkkkkkkkkkkk..
.kwwwwwwwwwwwwk.
kwllllllllllllgk
kkkkkkkkkkkkkkkk
kllllllllllllllk
kllllllllllGGllk
kllllllllllllllk
kggggggggggggggk
.kkkkkkkkkkkkkk.
................
................
................"""

FILE = """
................
..kkkkkkkkk.....
..kwwwwwwwkk....
..kwwwwwwwkwk...
..kwggggwwkkkk..
..kwwwwwwwwwwk..
..kwggggggggwk..
..kwwwwwwwwwwk..
..kwggggggggwk..
..kwwwwwwwwwwk..
..kwggggggwwwk..
..kwwwwwwwwwwk..
..kwggggggggwk..
..kwwwwwwwwwwk..
..kkkkkkkkkkkk..
................"""

FOLDER = """
................
................
................
.kkkkk..........
kyyyyyk.........
kyyyyyykkkkkkkk.
kywwwwwwwwwwwwYk
kywyyyyyyyyyyyYk
kywyyyyyyyyyyyYk
kywyyyyyyyyyyyYk
kywyyyyyyyyyyyYk
kywyyyyyyyyyyyYk
kyYYYYYYYYYYYYYk
kkkkkkkkkkkkkkkk
................
................"""

FOLDER_OPEN = """
................
................
................
.kkkkk..........
kyyyyyk.........
kyyyyyykkkkkkk..
kywwwwwwwwwwwyk.
kyw.kkkkkkkkkkkk
kywkyyyyyyyyyyyk
kywkyyyyyyyyyyk.
kyykyyyyyyyyyyk.
kykyyyyyyyyyyk..
kykyyyyyyyyyyk..
kkkkkkkkkkkkk...
................
................"""

VALUE = """
................
.kkkkkkkkkkkkkk.
.kwwwwwwwwwwwwk.
.kwwwwwwwwwwwwk.
.kwwrrwwbbbwwwk.
.kwrwwrwbwwbwwk.
.kwrwwrwbbbwwwk.
.kwrrrrwbwwbwwk.
.kwrwwrwbwwbwwk.
.kwrwwrwbbbwwwk.
.kwwwwwwwwwwwwk.
.kwwwwwwwwwwwwk.
.kkkkkkkkkkkkkk.
................
................
................"""

# The toolbar's buttons: 16 by 15.
ADD_COMPUTER = """
................
.kkkkkkkkkkk....
.kBBBBBBBBBk....
.kBcccccccBk....
.kBcccccccBk....
.kBcccccccBk....
.kBBBBBBBBBk....
.kkkkkkkkkkk.GG.
.....kgk.....GG.
...kkkkkkk.GGGGG
..klllllllkGGGGG
..kkkkkkkkk..GG.
.............GG.
................
................"""

OPEN_WINDOW = """
................
.kkkkkkkkkkkkkk.
.kBBBBBBBBBBBBk.
.kBBBBBBBBBwBwk.
.kkkkkkkkkkkkkk.
.kwwwwwwwwwwwwk.
.kwggggwwwwwwwk.
.kwwwwwwwwwwwwk.
.kwggggggggwwwk.
.kwwwwwwwwwwwwk.
.kwggggggwwwwwk.
.kwwwwwwwwwwwwk.
.kkkkkkkkkkkkkk.
................
................"""

TAKE_SNAPSHOT = """
................
................
.....kkkkk......
....kgggggk.....
.kkkkkkkkkkkkkk.
.kgggggggggggyk.
.kggggkkkkggggk.
.kgggkcbbckgggk.
.kgggkbcbbkgggk.
.kgggkbbbckgggk.
.kggggkkkkggggk.
.kggggggggggggk.
.kkkkkkkkkkkkkk.
................
................"""

PREPARE = """
................
.....kkkkkk.....
..kkkkllllkkkk..
..kwwkkkkkkwwk..
..kwwwwwwwwwwk..
..kwGwwggggwwk..
..kwGGwwwwwwwk..
..kwwGwwggggwk..
..kwwwwwwwwwwk..
..kwGwwggggwwk..
..kwGGwwwwwwwk..
..kwwGwwgggwwk..
..kwwwwwwwwwwk..
..kkkkkkkkkkkk..
................"""

FILL_VAN = """
................
.....oo.........
.....oo.........
...oooooo.......
....oooo........
kkkkkookkk......
kwwwwwwwwkkkkk..
kwrrrrrrwkccwwk.
kwwwwwwwwkcccwwk
kwwwwwwwwkwwwwwk
kkkkkkkkkkkkkkkk
kggkkggkkkkkggkk
..kwwk.....kwwk.
..kggk.....kggk.
...kk.......kk.."""

HELP = """
................
k.......kkkkk...
kk.....kBBBBBk..
kwk...kBBkkkBBk.
kwwk..kBBk.kBBk.
kwwwk..kk.kBBk..
kwwwwk...kBBk...
kwwwwwk..kBBk...
kwwkkkk..kBBk...
kwk......kkkk...
kk.......kBBk...
k........kBBk...
.........kkkk...
................
................"""


def parse(art):
    rows = [r for r in art.strip('\n').split('\n')]
    return [[COLOURS[ch] for ch in row] for row in rows]


def strip(images, background, scale=1):
    """One bitmap of the images side by side."""
    h = len(images[0]) * scale
    w = sum(len(img[0]) for img in images) * scale
    px = [[background] * w for _ in range(h)]
    x0 = 0
    for img in images:
        for y, row in enumerate(img):
            for x, c in enumerate(row):
                for dy in range(scale):
                    for dx in range(scale):
                        px[y * scale + dy][x0 + x * scale + dx] = c if c else background
        x0 += len(img[0]) * scale
    return px


def write24(path, px):
    h, w = len(px), len(px[0])
    stride = (w * 3 + 3) & ~3
    bits = b''
    for row in reversed(px):
        line = b''.join(struct.pack('BBB', b, g, r) for (r, g, b) in row)
        bits += line + b'\0' * (stride - len(line))
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 54 + len(bits), 0, 0, 54))
        f.write(header + bits)


# ---- the splash screen: an 8-bit picture with its own palette.

SW, SH = 320, 200
GLYPHS = {
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'o': [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    'v': [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    'a': [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    'n': [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    'e': [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    'l': ["..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..##."],
}


def splash(path):
    pal = []
    for i in range(96):                    # 0-95 sky: deep blue to pale
        pal.append((24 + i, 48 + i * 3 // 2, 120 + i))
    for i in range(32):                    # 96-127 field
        pal.append((60 + i, 150 - i, 64))
    extra = {128: (250, 250, 250), 129: (200, 40, 30), 130: (40, 40, 40), 131: (250, 200, 40),
             132: (150, 90, 50), 133: (90, 60, 40), 134: (120, 170, 230), 135: (190, 190, 190),
             136: (40, 60, 120), 137: (255, 255, 255)}
    for i in range(128, 256):
        pal.append(extra.get(i, (0, 0, 0)))
    px = [[0] * SW for _ in range(SH)]
    for y in range(SH):
        for x in range(SW):
            px[y][x] = (y * 95 // 139) if y < 140 else 96 + (y - 140) * 31 // 59

    def rect(x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(SH, y1)):
            for x in range(max(0, x0), min(SW, x1)):
                px[y][x] = c

    def disc(cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if 0 <= x < SW and 0 <= y < SH and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    px[y][x] = c

    def text(s, x0, y0, scale, c):
        for ch in s:
            for gy, row in enumerate(GLYPHS[ch]):
                for gx, bit in enumerate(row):
                    if bit == '#':
                        rect(x0 + gx * scale, y0 + gy * scale, x0 + (gx + 1) * scale, y0 + (gy + 1) * scale, c)
            x0 += 6 * scale

    def computer(x, y, screen):
        rect(x, y, x + 44, y + 32, 130)
        rect(x + 3, y + 3, x + 41, y + 29, screen)
        rect(x + 18, y + 32, x + 26, y + 38, 130)
        rect(x + 8, y + 38, x + 36, y + 42, 130)

    disc(292, 26, 12, 131)                 # the sun
    text("Tovanel", 56, 40, 5, 137)        # the product's name
    computer(14, 112, 136)                 # the old computer
    computer(262, 112, 134)                # the new computer
    rect(96, 122, 196, 156, 128)           # the van's box
    rect(106, 132, 186, 138, 129)          # a stripe on it
    rect(196, 134, 220, 156, 129)          # its cab
    rect(201, 137, 214, 145, 134)          # window
    rect(96, 154, 220, 158, 130)
    disc(116, 160, 7, 130)
    disc(200, 160, 7, 130)
    disc(116, 160, 3, 135)
    disc(200, 160, 3, 135)

    stride = (SW + 3) & ~3
    bits = b''.join(bytes(px[y]) + b'\0' * (stride - SW) for y in reversed(range(SH)))
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in pal)
    header = struct.pack('<IiiHHIIiiII', 40, SW, SH, 1, 8, 0, len(bits), 3780, 3780, 256, 0)
    offset = 14 + len(header) + len(table)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(bits), 0, 0, offset))
        f.write(header + table + bits)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    art = {name: parse(a) for name, a in globals().items() if name.isupper() and isinstance(a, str) and '\n' in a}
    write24(os.path.join(out, 'ProjectItems.bmp'),
            strip([art['COMPUTER'], art['TASK'], art['REGISTRY'], art['DRIVE']], MAGENTA))
    disk = [art['FILE'], art['FOLDER'], art['FOLDER_OPEN'], art['DRIVE']]
    write24(os.path.join(out, 'DiskSmall.bmp'), strip(disk, MAGENTA))
    write24(os.path.join(out, 'DiskLarge.bmp'), strip(disk[:2], MAGENTA, 2))
    registry = [art['VALUE'], art['FOLDER'], art['FOLDER_OPEN'], art['COMPUTER']]
    write24(os.path.join(out, 'RegistrySmall.bmp'), strip(registry, MAGENTA))
    write24(os.path.join(out, 'RegistryLarge.bmp'), strip(registry[:2], MAGENTA, 2))
    buttons = [art[n] for n in ('ADD_COMPUTER', 'OPEN_WINDOW', 'TAKE_SNAPSHOT', 'PREPARE', 'FILL_VAN', 'HELP')]
    for b in buttons:
        assert len(b) == 15 and all(len(r) == 16 for r in b), 'a button is 16 by 15'
    write24(os.path.join(out, 'Toolbar.bmp'), strip(buttons, FACE))
    splash(os.path.join(out, 'Splash.bmp'))


main()
