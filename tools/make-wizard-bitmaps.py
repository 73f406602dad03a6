#!/usr/bin/env python3
"""Writes the wizard's header pictures: 8-bit BMPs of 50 by 275 pixels, each
with its own palette, one per page kind (the ids in app/wizard/WizardRes.h).
The old computer's pages are warm, the new computer's cool, undo violet; the
top shows the computer, the middle what the page is about. Run it again only
to change the artwork:
    tools/make-wizard-bitmaps.py app/wizard/pictures"""
import math
import os
import struct
import sys

W, H = 50, 275

THEMES = {
    'old': ((252, 232, 190), (196, 112, 44)),
    'new': ((214, 236, 252), (36, 92, 164)),
    'undo': ((232, 222, 244), (104, 72, 148)),
    'neutral': ((206, 228, 248), (60, 132, 84)),
}

WHITE = (250, 250, 250)
INK = (40, 40, 48)
SHADOW = (0, 0, 0)
BEIGE = (226, 214, 180)
BEIGE_DARK = (168, 154, 120)
SCREEN_OLD = (70, 110, 90)
SCREEN_NEW = (90, 160, 230)
GREY = (96, 100, 108)
GREY_LIGHT = (180, 184, 190)
RED = (200, 48, 36)
YELLOW = (250, 204, 48)
GREEN = (40, 150, 60)
BROWN = (150, 92, 52)
BLUE = (40, 80, 170)


class Picture:
    def __init__(self, theme):
        top, bottom = THEMES[theme]
        self.px = []
        for y in range(H):
            t = (y * 47 // (H - 1)) / 47.0          # 48 steps: room for the palette
            c = tuple(int(round(top[i] + (bottom[i] - top[i]) * t)) for i in range(3))
            self.px.append([c] * W)

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(H, y1)):
            for x in range(max(0, x0), min(W, x1)):
                self.px[y][x] = c

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0 + 1, c)
        self.rect(x0, y1 - 1, x1, y1, c)
        self.rect(x0, y0, x0 + 1, y1, c)
        self.rect(x1 - 1, y0, x1, y1, c)

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def ring(self, cx, cy, r, width, c, start=0.0, end=360.0):
        for y in range(cy - r - 1, cy + r + 2):
            for x in range(cx - r - 1, cx + r + 2):
                d = math.hypot(x - cx, y - cy)
                if r - width <= d <= r:
                    a = math.degrees(math.atan2(cy - y, x - cx)) % 360
                    if start <= a <= end:
                        self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            for dy in range(width):
                for dx in range(width):
                    self.put(int(round(x)) + dx - width // 2, int(round(y)) + dy - width // 2, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            for i in range(len(points)):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % len(points)]
                if ya != yb and min(ya, yb) <= y < max(ya, yb):
                    xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a)), int(math.floor(b)) + 1):
                    self.put(x, y, c)

    def save(self, path):
        colours = sorted({c for row in self.px for c in row})
        assert len(colours) <= 256, (path, len(colours))
        index = {c: i for i, c in enumerate(colours)}
        stride = (W + 3) & ~3
        bits = b''.join(bytes(index[c] for c in self.px[y]) + b'\0' * (stride - W) for y in reversed(range(H)))
        table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in colours)
        table += b'\0\0\0\0' * (256 - len(colours))
        header = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 0, len(bits), 3780, 3780, 256, 0)
        offset = 14 + len(header) + len(table)
        with open(path, 'wb') as f:
            f.write(b'BM' + struct.pack('<IHHI', offset + len(bits), 0, 0, offset))
            f.write(header + table + bits)


# ----- the computers -----

def old_computer(p, cx, top):
    """A deep beige monitor on a box."""
    p.rect(cx - 16, top, cx + 16, top + 24, BEIGE)
    p.frame(cx - 16, top, cx + 16, top + 24, BEIGE_DARK)
    p.rect(cx - 12, top + 3, cx + 12, top + 19, SCREEN_OLD)
    p.rect(cx - 10, top + 5, cx - 4, top + 7, (120, 170, 140))
    p.rect(cx - 19, top + 27, cx + 19, top + 35, BEIGE)
    p.frame(cx - 19, top + 27, cx + 19, top + 35, BEIGE_DARK)
    p.rect(cx + 6, top + 30, cx + 15, top + 32, BEIGE_DARK)
    p.rect(cx - 5, top + 24, cx + 5, top + 27, BEIGE_DARK)


def new_computer(p, cx, top):
    """A slim dark monitor on a stand."""
    p.rect(cx - 18, top, cx + 18, top + 25, GREY)
    p.rect(cx - 16, top + 2, cx + 16, top + 23, SCREEN_NEW)
    p.polygon([(cx - 16, top + 23), (cx + 4, top + 2), (cx + 16, top + 2), (cx - 4, top + 23)], (130, 190, 240))
    p.rect(cx - 2, top + 25, cx + 2, top + 31, GREY)
    p.rect(cx - 10, top + 31, cx + 10, top + 34, GREY)


# ----- what the page is about -----

def network(p, cx, cy, big=True):
    """Three computers linked; the small one is drawn on white."""
    k = 1.0 if big else 0.6
    nodes = [(cx, cy - int(14 * k)), (cx - int(13 * k), cy + int(10 * k)), (cx + int(13 * k), cy + int(10 * k))]
    for a in nodes:
        for b in nodes:
            p.line(a[0], a[1], b[0], b[1], WHITE if big else GREY, 2 if big else 1)
    for x, y in nodes:
        p.disc(x, y, 5 if big else 3, BLUE)
        if big:
            p.disc(x, y, 2, WHITE)


def cable(p, cx, cy):
    p.polygon([(cx - 13, cy - 14), (cx + 13, cy - 14), (cx + 10, cy - 2), (cx - 10, cy - 2)], GREY_LIGHT)
    for i in range(5):
        p.rect(cx - 9 + i * 4, cy - 11, cx - 7 + i * 4, cy - 9, INK)
    for i in range(4):
        p.rect(cx - 7 + i * 4, cy - 7, cx - 5 + i * 4, cy - 5, INK)
    p.rect(cx - 4, cy - 2, cx + 4, cy + 3, GREY)
    p.line(cx, cy + 3, cx, cy + 8, INK, 3)
    for i in range(12):
        x = cx + int(round(8 * math.sin(i / 11.0 * math.pi)))
        p.line(x, cy + 8 + i * 2, x, cy + 10 + i * 2, INK, 3)


def floppy(p, cx, cy, s=1.0):
    h = int(14 * s)
    p.rect(cx - h - 1, cy - h - 1, cx + h + 1, cy + h + 1, WHITE)
    p.rect(cx - h, cy - h, cx + h, cy + h, BLUE)
    p.rect(cx - h + int(6 * s), cy - h, cx + h - int(6 * s), cy - h + int(9 * s), GREY_LIGHT)
    p.rect(cx + int(2 * s), cy - h + int(2 * s), cx + int(5 * s), cy - h + int(7 * s), BLUE)
    p.rect(cx - h + int(4 * s), cy + int(1 * s), cx + h - int(4 * s), cy + h, WHITE)
    for k in range(3):
        y = cy + int((4 + k * 3) * s)
        p.rect(cx - h + int(6 * s), y, cx + h - int(6 * s), y + 1, GREY_LIGHT)


def methods(p, cx, cy):
    """The three ways: network, cable, file."""
    for dy in (-38, 0, 38):
        p.disc(cx, cy + dy, 17, WHITE)
        p.ring(cx, cy + dy, 17, 2, GREY_LIGHT)
    network(p, cx, cy - 38, big=False)
    small_plug(p, cx, cy)
    floppy(p, cx, cy + 38, 0.6)


def small_plug(p, cx, cy):
    p.polygon([(cx - 9, cy - 8), (cx + 9, cy - 8), (cx + 7, cy + 1), (cx - 7, cy + 1)], GREY)
    for i in range(4):
        p.rect(cx - 6 + i * 4, cy - 5, cx - 4 + i * 4, cy - 3, WHITE)
    p.line(cx, cy + 1, cx, cy + 9, INK, 2)


def checklist(p, cx, cy):
    p.rect(cx - 15, cy - 20, cx + 15, cy + 22, BROWN)
    p.rect(cx - 12, cy - 16, cx + 12, cy + 19, WHITE)
    p.rect(cx - 6, cy - 23, cx + 6, cy - 16, GREY)
    for k in range(3):
        y = cy - 10 + k * 10
        p.frame(cx - 10, y, cx - 4, y + 6, INK)
        p.line(cx - 9, y + 3, cx - 7, y + 5, GREEN, 2)
        p.line(cx - 7, y + 5, cx - 3, y - 1, GREEN, 2)
        p.rect(cx - 1, y + 2, cx + 10, y + 4, GREY_LIGHT)


def switches(p, cx, cy):
    for k, on in enumerate((True, False, True)):
        y = cy - 20 + k * 20
        p.rect(cx - 14, y - 4, cx + 14, y + 5, GREY_LIGHT)
        p.rect(cx - 14, y - 4, cx + 14, y + 5, GREEN if on else GREY_LIGHT)
        p.disc(cx + 8 if on else cx - 8, y, 7, WHITE)
        p.ring(cx + 8 if on else cx - 8, y, 7, 2, GREY)


def done(p, cx, cy):
    p.disc(cx, cy, 19, WHITE)
    p.ring(cx, cy, 19, 2, GREEN)
    p.line(cx - 10, cy, cx - 3, cy + 8, GREEN, 4)
    p.line(cx - 3, cy + 8, cx + 11, cy - 9, GREEN, 4)


def finish_flag(p, cx, cy):
    """The end of a run, whichever way it went."""
    p.rect(cx - 13, cy - 20, cx - 10, cy + 24, GREY)
    for row in range(4):
        for col in range(6):
            c = INK if (row + col) % 2 else WHITE
            p.rect(cx - 10 + col * 4, cy - 19 + row * 4, cx - 6 + col * 4, cy - 15 + row * 4, c)
    p.rect(cx - 16, cy + 24, cx - 7, cy + 27, GREY)


def undo_arrow(p, cx, cy):
    p.ring(cx, cy, 17, 5, WHITE, 0, 270)
    p.polygon([(cx - 20, cy - 3), (cx - 8, cy - 3), (cx - 14, cy + 8)], WHITE)


def hourglass(p, cx, cy):
    p.rect(cx - 10, cy - 14, cx + 10, cy - 12, BROWN)
    p.rect(cx - 10, cy + 12, cx + 10, cy + 14, BROWN)
    p.polygon([(cx - 8, cy - 12), (cx + 8, cy - 12), (cx, cy), (cx + 8, cy + 12), (cx - 8, cy + 12), (cx, cy)], WHITE)
    p.polygon([(cx - 4, cy + 8), (cx + 4, cy + 8), (cx + 7, cy + 12), (cx - 7, cy + 12)], YELLOW)
    p.polygon([(cx - 6, cy - 10), (cx + 6, cy - 10), (cx, cy - 3)], YELLOW)


def van(p, cx, cy):
    p.rect(cx - 17, cy - 10, cx + 5, cy + 5, WHITE)
    p.rect(cx - 15, cy - 6, cx + 3, cy - 3, RED)
    p.rect(cx + 5, cy - 5, cx + 15, cy + 5, RED)
    p.rect(cx + 8, cy - 3, cx + 13, cy + 1, (150, 200, 240))
    p.rect(cx - 17, cy + 4, cx + 15, cy + 6, INK)
    p.disc(cx - 10, cy + 7, 3, INK)
    p.disc(cx + 9, cy + 7, 3, INK)


def house(p, cx, cy, roof):
    p.rect(cx - 12, cy - 4, cx + 12, cy + 14, WHITE)
    for k in range(13):
        p.rect(cx - 14 + k, cy - 4 - k, cx + 14 - k, cy - 3 - k, roof)
    p.rect(cx - 3, cy + 4, cx + 3, cy + 14, BROWN)


def question(p, cx, cy):
    p.ring(cx, cy - 10, 11, 5, WHITE, 0, 190)
    p.ring(cx, cy - 10, 11, 5, WHITE, 270, 360)
    p.rect(cx - 2, cy - 2, cx + 3, cy + 8, WHITE)
    p.rect(cx - 2, cy + 12, cx + 3, cy + 17, WHITE)


def ground(p):
    """A quiet line under the picture."""
    p.rect(6, 262, W - 6, 263, WHITE)


def picture(theme, computer, subject):
    p = Picture(theme)
    if computer:
        computer(p, 25, 18)
    subject(p)
    ground(p)
    return p


CX, CY = 25, 140

PICTURES = {
    'NewFiles': lambda: picture('new', new_computer, lambda p: floppy(p, CX, CY)),
    'NewNetwork': lambda: picture('new', new_computer, lambda p: network(p, CX, CY)),
    'NewMethod': lambda: picture('new', new_computer, lambda p: methods(p, CX, CY + 10)),
    'NewCable': lambda: picture('new', new_computer, lambda p: cable(p, CX, CY)),
    'OldDone': lambda: picture('old', old_computer, lambda p: finish_flag(p, CX + 2, CY)),
    'OldFiles': lambda: picture('old', old_computer, lambda p: floppy(p, CX, CY)),
    'OldNetwork': lambda: picture('old', old_computer, lambda p: network(p, CX, CY)),
    'OldMethod': lambda: picture('old', old_computer, lambda p: methods(p, CX, CY + 10)),
    'OldCable': lambda: picture('old', old_computer, lambda p: cable(p, CX, CY)),
    'NewDone': lambda: picture('new', new_computer, lambda p: finish_flag(p, CX + 2, CY)),
    'UndoChoice': lambda: picture('undo', new_computer, lambda p: undo_arrow(p, CX, CY)),
    'UndoProgress': lambda: picture('undo', new_computer, lambda p: (undo_arrow(p, CX, CY - 20), hourglass(p, CX, CY + 40))),
    'UndoDone': lambda: picture('undo', new_computer, lambda p: done(p, CX, CY)),
    'NewChecklist': lambda: picture('new', new_computer, lambda p: checklist(p, CX, CY)),
    'OldChecklist': lambda: picture('old', old_computer, lambda p: checklist(p, CX, CY)),
    'MigMods': lambda: picture('old', old_computer, lambda p: switches(p, CX, CY)),
    'Welcome': lambda: picture('neutral', None, lambda p: (
        p.disc(36, 22, 8, YELLOW), house(p, CX, 70, BROWN), van(p, CX, 140), house(p, CX, 210, RED))),
    'Which': lambda: picture('neutral', None, lambda p: (
        old_computer(p, CX, 30), question(p, CX, 118), new_computer(p, CX, 170))),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'app/wizard/pictures'
    os.makedirs(out, exist_ok=True)
    for name, make in PICTURES.items():
        make().save(os.path.join(out, name + '.bmp'))


if __name__ == '__main__':
    main()
