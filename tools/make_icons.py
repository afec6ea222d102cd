#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the game's icons and its title bitmap as palette PNG files.

Run by hand from the repository root after changing a picture, and commit its output:

    python3 tools/make_icons.py

Writes into resources/icons/:
    main32.png        program icon, 32 x 32, 16 colours
    main16.png        small program icon, 16 x 16, 16 colours
    about32.png       About icon, 32 x 32, 256 colours (the one a dialog shows)
    about48.png       About icon, 48 x 48, 256 colours
    about32_16c.png   About icon, 32 x 32, 16 colours
    about16.png       About icon, 16 x 16, 16 colours
    about32_mono.png  About icon, 32 x 32, black and white
    logo.png          title bitmap, 150 x 24, 16 colours

and the same pictures at twice the size for screens of twice the density, drawn there rather
than enlarged (outlines stay one pixel), under the names Qt looks for beside the originals:
    main32@2x.png, main16@2x.png, about32@2x.png, logo@2x.png

Writes into dist/linux/icons/ the desktop's icon of the installed game, one picture (the bar of
three over the board, as the program icon shows it) drawn at every size of the icon theme:
    16.png 22.png 24.png 32.png 48.png 64.png 128.png 256.png

The 16-colour pictures use only the 16 standard colours of the classic screens; icons keep a
transparent background (one more palette entry), the title bitmap has none. Only the Python
standard library is used, and the output is the same on every run.
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "resources", "icons")
DESKTOP_OUT = os.path.join(ROOT, "dist", "linux", "icons")
DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The 16 colours of the classic screens.
BLACK, MAROON, GREEN, OLIVE = (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0)
NAVY, PURPLE, TEAL, SILVER = (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192)
GREY, RED, LIME, YELLOW = (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0)
BLUE, FUCHSIA, AQUA, WHITE = (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)
VGA16 = {BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE}

# Block colours (main, light, dark) in 16 colours, as close to the game's palette as they go.
RED16 = (RED, WHITE, MAROON)
BLUE16 = (BLUE, AQUA, NAVY)
GREEN16 = (LIME, WHITE, GREEN)
YELLOW16 = (YELLOW, WHITE, OLIVE)
VIOLET16 = (PURPLE, FUCHSIA, NAVY)
CYAN16 = (AQUA, WHITE, TEAL)

# The game's own block colours, for the 256-colour pictures.
RED256 = ((255, 0, 0), (255, 191, 191), (151, 0, 0))
BLUE256 = ((64, 64, 255), (191, 191, 255), (0, 0, 151))
GREEN256 = ((0, 255, 0), (191, 255, 191), (0, 151, 0))
YELLOW256 = ((255, 255, 0), (255, 255, 255), (151, 151, 0))
VIOLET256 = ((128, 0, 255), (223, 191, 255), (61, 0, 151))
CYAN256 = ((0, 255, 255), (191, 255, 255), (0, 151, 151))


class Image:
    """Pixels as RGB tuples; None is transparent."""

    def __init__(self, width, height, fill=None):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def fill(self, inside, colour):
        """Sets every pixel whose centre the predicate accepts."""
        for y in range(self.height):
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    self.pixels[y][x] = colour(x, y) if callable(colour) else colour

    def rect(self, x0, y0, x1, y1, colour):  # inclusive corners
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                self.pixels[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.set(x, y0, colour)
            self.set(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.set(x0, y, colour)
            self.set(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def outline(self, region, colour):
        """Draws the pixels of a region (a set of (x, y)) that touch a pixel outside it."""
        for (x, y) in region:
            if any((x + dx, y + dy) not in region for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                self.set(x, y, colour)


def in_ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def in_polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            (xi, yi), (xj, yj) = points[i], points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    return inside


def region_of(image, inside):
    return {(x, y) for y in range(image.height) for x in range(image.width) if inside(x + 0.5, y + 0.5)}


def paint(image, region, colour):
    for (x, y) in region:
        image.set(x, y, colour(x, y) if callable(colour) else colour)


# --- Blocks: the three shapes of the game, flat-shaded for 16 colours --------------------------


def ball(image, x, y, s, colours, outline=BLACK):
    """A disc with a dark crescent at its lower right and a light spot at its upper left."""
    main, light, dark = colours
    cx, cy, r = x + s / 2, y + s / 2, s / 2
    disc = region_of(image, in_ellipse(cx, cy, r, r))
    paint(image, disc, dark)
    body = region_of(image, in_ellipse(cx - s * 0.08, cy - s * 0.08, r * 0.86, r * 0.86))
    paint(image, body & disc, main)
    spot = region_of(image, in_ellipse(x + s * 0.34, y + s * 0.34, s * 0.13, s * 0.13))
    paint(image, spot, light)
    if outline:
        image.outline(disc, outline)


def cube(image, x, y, s, colours, outline=BLACK):
    """An oblique cube with its depth toward the upper right."""
    main, light, dark = colours
    k = max(2, s // 3)
    image.rect(x, y + k, x + s - k, y + s, main)
    top = [(x, y + k), (x + k, y), (x + s + 1, y), (x + s - k + 1, y + k)]
    side = [(x + s - k + 1, y + k), (x + s + 1, y), (x + s + 1, y + s - k + 1), (x + s - k + 1, y + s + 1)]
    image.fill(in_polygon(top), light)
    image.fill(in_polygon(side), dark)
    if outline:
        image.frame(x, y + k, x + s - k, y + s, outline)
        image.line(x, y + k, x + k, y, outline)
        image.line(x + k, y, x + s, y, outline)
        image.line(x + s - k, y + k, x + s, y, outline)
        image.line(x + s, y, x + s, y + s - k, outline)
        image.line(x + s, y + s - k, x + s - k, y + s, outline)


def pyramid(image, x, y, s, colours, outline=BLACK):
    """A triangle with its side face on the right."""
    main, light, dark = colours
    k = max(2, s // 3)
    apex = (x + s / 2 + 0.5, y)
    front = [(x, y + s + 1), (x + s - k + 1, y + s + 1), apex]
    side = [apex, (x + s + 1, y + s - k + 1), (x + s - k + 1, y + s + 1)]
    image.fill(in_polygon(front), main)
    image.fill(in_polygon(side), dark)
    if outline:
        ax = x + s // 2
        image.line(x, y + s, x + s - k, y + s, outline)
        image.line(x, y + s, ax, y, outline)
        image.line(ax, y, x + s, y + s - k, outline)
        image.line(x + s, y + s - k, x + s - k, y + s, outline)
        if s >= 12:  # on small blocks the change of colour shows the ridge well enough
            image.line(ax, y, x + s - k, y + s, outline)


SHAPES = {"ball": ball, "cube": cube, "pyramid": pyramid}


# --- Smooth blocks for the 256-colour pictures ---------------------------------------------------


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def quantise(colour, levels=8):
    """Keeps the colours of shaded areas few enough for a 256-colour palette."""
    step = 255 / (levels - 1)
    return tuple(int(round(round(c / step) * step)) for c in colour)


def smooth_ball(image, x, y, s, colours):
    main, light, dark = colours
    cx, cy, r = x + s / 2, y + s / 2, s / 2
    disc = region_of(image, in_ellipse(cx, cy, r, r))

    def shade(px, py):
        # Light from the upper left: bright spot, main colour, dark rim at the lower right.
        dx, dy = (px + 0.5 - cx) / r, (py + 0.5 - cy) / r
        to_light = math.hypot(dx + 0.42, dy + 0.42)
        if to_light < 0.35:
            return quantise(mix(light, main, to_light / 0.35))
        return quantise(mix(main, dark, (to_light - 0.35) / 1.0))

    paint(image, disc, shade)
    image.outline(disc, BLACK)


def smooth_cube(image, x, y, s, colours):
    main, light, dark = colours
    k = max(2, s // 3)
    front = region_of(image, in_polygon([(x, y + k), (x + s - k + 1, y + k), (x + s - k + 1, y + s + 1), (x, y + s + 1)]))
    paint(image, front, lambda px, py: quantise(mix(main, dark, 0.45 * (py - y - k) / max(1, s - k))))
    top = [(x, y + k), (x + k, y), (x + s + 1, y), (x + s - k + 1, y + k)]
    side = [(x + s - k + 1, y + k), (x + s + 1, y), (x + s + 1, y + s - k + 1), (x + s - k + 1, y + s + 1)]
    image.fill(in_polygon(top), quantise(mix(light, main, 0.25)))
    image.fill(in_polygon(side), lambda px, py: quantise(mix(dark, mix(dark, BLACK, 0.4), (py - y) / s)))
    for (ax, ay, bx, by) in ((x, y + k, x + s - k, y + k), (x, y + k, x, y + s), (x, y + s, x + s - k, y + s),
                             (x + s - k, y + k, x + s - k, y + s), (x, y + k, x + k, y), (x + k, y, x + s, y),
                             (x + s - k, y + k, x + s, y), (x + s, y, x + s, y + s - k), (x + s, y + s - k, x + s - k, y + s)):
        image.line(ax, ay, bx, by, BLACK)


def smooth_pyramid(image, x, y, s, colours):
    main, light, dark = colours
    k = max(2, s // 3)
    apex = (x + s / 2 + 0.5, y)
    front = [(x, y + s + 1), (x + s - k + 1, y + s + 1), apex]
    side = [apex, (x + s + 1, y + s - k + 1), (x + s - k + 1, y + s + 1)]
    image.fill(in_polygon(front), lambda px, py: quantise(mix(mix(light, main, 0.55), main, (py - y) / s)))
    image.fill(in_polygon(side), lambda px, py: quantise(mix(dark, mix(dark, BLACK, 0.35), (py - y) / s)))
    ax = x + s // 2
    for (p, q) in (((x, y + s), (x + s - k, y + s)), ((x, y + s), (ax, y)), ((ax, y), (x + s, y + s - k)),
                   ((x + s, y + s - k), (x + s - k, y + s)), ((ax, y), (x + s - k, y + s))):
        image.line(p[0], p[1], q[0], q[1], BLACK)


SMOOTH = {"ball": smooth_ball, "cube": smooth_cube, "pyramid": smooth_pyramid}


# --- The pictures ---------------------------------------------------------------------------------


def board(image, x0, y0, x1, y1, grid=None):
    """The white playing field in its black border, on light grey, with faint cell lines."""
    image.rect(x0, y0, x1, y1, WHITE)
    if grid:
        for gx in range(x0 + grid, x1, grid):
            for gy in range(y0 + 1, y1):
                image.set(gx, gy, SILVER)
        for gy in range(y0 + grid, y1, grid):
            for gx in range(x0 + 1, x1):
                image.set(gx, gy, SILVER)
    image.frame(x0, y0, x1, y1, BLACK)


def main_icon_32(k=1):
    """The program icon; k = 2 draws it at 64 x 64."""
    size = 32 * k
    image = Image(size, size)
    image.rect(k, k, size - 1, size - 1, GREY)  # a shadow under the board
    board(image, 0, 0, 31 * k - 1, 31 * k - 1, grid=6 * k)
    ball(image, k, 10 * k, 10 * k - 1, RED16)
    cube(image, 11 * k, 10 * k, 9 * k - 1, BLUE16)
    pyramid(image, 20 * k, 10 * k, 10 * k - 1, YELLOW16)
    # The direction of flight: a small arrow under the bar.
    image.fill(in_polygon([(21 * k, 22 * k), (21 * k, 29 * k + k - 1), (25.5 * k + (k - 1) / 2, 25.5 * k + (k - 1) / 2)]), GREY)
    image.rect(13 * k, 25 * k, 21 * k, 26 * k - 1, GREY)
    return image


# Blocks too small for outlines, drawn pixel by pixel: m main, l light, d dark, k black.
SPRITES = {
    ("ball", 4): [".mm.", "mlmd", "mmdd", ".dd."],
    ("cube", 4): [".lll", "llld", "mmmd", "mmmd"],
    ("pyramid", 4): [".m..", ".md.", "mmd.", "mmdd"],
    ("ball", 7): ["..kkk..", ".kmmmk.", "kmlmmdk", "kmmmmdk", "kmmmddk", ".kdddk.", "..kkk.."],
    ("cube", 7): ["..kkkkk", ".kllllk", "kkkkkdk", "kmmmkdk", "kmmmkdk", "kmmmkk.", "kkkkk.."],
    ("pyramid", 7): ["...k...", "..kmk..", "..kmdk.", ".kmmdk.", ".kmmddk", "kmmmdk.", "kkkkk.."],
}


def sprite(image, shape, size, x, y, colours):
    main, light, dark = colours
    pick = {"m": main, "l": light, "d": dark, "k": BLACK}
    for dy, row in enumerate(SPRITES[(shape, size)]):
        for dx, c in enumerate(row):
            if c in pick:
                image.set(x + dx, y + dy, pick[c])


def small_icon_32():
    """The small icon at twice its size: room enough for outlined blocks."""
    image = Image(32, 32)
    board(image, 0, 2, 31, 29)
    ball(image, 3, 11, 7, RED16)
    cube(image, 12, 11, 7, BLUE16)
    pyramid(image, 21, 11, 7, YELLOW16)
    image.rect(12, 22, 21, 23, GREY)
    image.fill(in_polygon([(21, 20), (21, 26), (25, 23)]), GREY)
    return image


def small_icon_16():
    """The bar of three on a piece of board, as the big icon shows it."""
    image = Image(16, 16)
    board(image, 0, 1, 15, 14)
    sprite(image, "ball", 4, 2, 6, RED16)
    sprite(image, "cube", 4, 6, 6, BLUE16)
    sprite(image, "pyramid", 4, 10, 6, YELLOW16)
    image.rect(6, 11, 10, 11, GREY)
    image.set(11, 11, GREY)
    image.set(10, 10, GREY)
    image.set(10, 12, GREY)
    return image


def about_icon_16c(size):
    """A little pyramid of blocks: three at the bottom, two above, one at the top."""
    image = Image(size, size)
    if size == 32:
        s, step = 9, 10
        rows = [[("ball", RED16), ("cube", BLUE16), ("pyramid", YELLOW16)],
                [("cube", GREEN16), ("ball", VIOLET16)],
                [("pyramid", CYAN16)]]
        for level, row in enumerate(rows):
            y = 31 - s - 1 - level * step
            x = (32 - (len(row) * step)) // 2
            for i, (shape, colours) in enumerate(row):
                SHAPES[shape](image, x + i * step, y, s, colours)
    else:
        sprite(image, "pyramid", 7, 4, 1, YELLOW16)
        sprite(image, "ball", 7, 0, 8, RED16)
        sprite(image, "cube", 7, 8, 8, BLUE16)
    return image


def about_icon_256(size):
    image = Image(size, size)
    s = size * 9 // 32
    step = s + max(1, size // 32)
    rows = [[("ball", RED256), ("cube", BLUE256), ("pyramid", YELLOW256)],
            [("cube", GREEN256), ("ball", VIOLET256)],
            [("pyramid", CYAN256)]]
    for level, row in enumerate(rows):
        y = size - 1 - s - 1 - level * step
        x = (size - len(row) * step) // 2
        for i, (shape, colours) in enumerate(row):
            SMOOTH[shape](image, x + i * step, y, s, colours)
    return image


def about_icon_mono():
    """Black and white: white blocks in black outlines, each shape with a black shaded side."""
    image = Image(32, 32)
    mono = (WHITE, WHITE, BLACK)
    s, step = 9, 10
    for level, row in enumerate([["ball", "cube", "pyramid"], ["cube", "ball"], ["pyramid"]]):
        y = 31 - s - 1 - level * step
        x = (32 - len(row) * step) // 2
        for i, shape in enumerate(row):
            SHAPES[shape](image, x + i * step, y, s, mono)
    return image


# Digits of the title bitmap, 3 pixels per stroke.
GLYPHS = {
    "'": ["###", "###", "##.", "#..", "..."],
    "9": [".#######.", "####.####", "###...###", "###...###", "###...###", "####.####", ".########",
          "......###", "......###", "###...###", "####.####", ".#######."],
    "7": ["#########", "#########", "......###", ".....###.", "....###..", "...###...", "...###...",
          "..###....", "..###....", "..###....", "..###....", "..###...."],
}


def glyph(image, ch, x, y, colour, shadow, k=1):
    """A digit of the title, each of its pixels k x k, its shadow k pixels below right."""
    rows = GLYPHS[ch]
    for offset, ink in ((k, shadow), (0, colour)):
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c == "#":
                    image.rect(x + dx * k + offset, y + dy * k + offset, x + dx * k + offset + k - 1,
                               y + dy * k + offset + k - 1, ink)
    return x + (len(rows[0]) + 3) * k


def logo(k=1):
    """A row of the game's blocks, one of each colour, and the year; k = 2 draws it at 300 x 48."""
    image = Image(150 * k, 24 * k, SILVER)
    blocks = [("ball", RED16), ("cube", BLUE16), ("pyramid", GREEN16), ("ball", YELLOW16),
              ("cube", VIOLET16), ("pyramid", CYAN16)]
    x = 3 * k
    for shape, colours in blocks:
        SHAPES[shape](image, x, 3 * k, 18 * k - 1, colours)
        x += 19 * k
    x += 6 * k
    x = glyph(image, "'", x, 5 * k, NAVY, GREY, k)
    x = glyph(image, "9", x - k, 6 * k, NAVY, GREY, k)
    glyph(image, "7", x, 6 * k, NAVY, GREY, k)
    return image


def desktop_icon(size):
    """The desktop's icon at SIZE: the program icon's board, bar and arrow, laid out by the same
    proportions at every size. Small sizes take the hand-drawn blocks, 48 and up the shaded ones."""
    image = Image(size, size)
    f = size / 32
    edge = size - 1 - max(1, size // 32)  # the board's last pixel; the shadow lies beyond it
    image.rect(size - 1 - edge, size - 1 - edge, size - 1, size - 1, GREY)
    board(image, 0, 0, edge, edge, grid=max(4, round(6 * f)) if size >= 22 else None)
    colours = (RED16, BLUE16, YELLOW16) if size < 48 else (RED256, BLUE256, YELLOW256)
    shapes = ("ball", "cube", "pyramid")
    if size < 22:
        # As the small program icon draws it: blocks of four pixels, a three-pixel arrow head.
        for i, shape in enumerate(shapes):
            sprite(image, shape, 4, 2 + 4 * i, 5, colours[i])
        image.rect(5, 11, 9, 11, GREY)
        image.set(10, 11, GREY)
        image.set(9, 10, GREY)
        image.set(9, 12, GREY)
        return image
    s = round(9.5 * f) - 1 if size >= 32 else (size - 3) // 3 - 1  # the bar inside the frame
    step = round(10 * f) if size >= 32 else s + 1
    x = round(f)
    y = round(10 * f)
    for i, shape in enumerate(shapes):
        (SMOOTH if size >= 48 else SHAPES)[shape](image, x + i * step, y, s, colours[i])
    bar_end = x + 2 * step + s
    arrow_y = y + s + round(4 * f)
    # The direction of flight: an arrow under the bar, pointing to the edge it flies to.
    head = max(2, round(3.5 * f))
    tip = min(edge - 1, bar_end - round(2 * f))
    shaft = max(1, round(f))
    image.rect(tip - head - round(8 * f), arrow_y - shaft // 2, tip - head, arrow_y + (shaft - 1) // 2, GREY)
    image.fill(in_polygon([(tip - head, arrow_y - head + 0.5), (tip - head, arrow_y + head + 0.5),
                           (tip + 1, arrow_y + 0.5)]), GREY)
    return image


# --- PNG output -----------------------------------------------------------------------------------


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(path, image, limit):
    """Writes a palette PNG; `limit` is the most colours allowed besides transparency."""
    colours = sorted({c for row in image.pixels for c in row if c is not None})
    if limit == 16 and not set(colours) <= VGA16:
        raise SystemExit("%s: colours outside the 16 standard ones: %s" % (path, set(colours) - VGA16))
    if len(colours) > limit:
        raise SystemExit("%s: %d colours, at most %d allowed" % (path, len(colours), limit))
    transparent = any(c is None for row in image.pixels for c in row)
    palette = colours + ([(255, 0, 255)] if transparent else [])  # the last entry: transparent
    index = {c: i for i, c in enumerate(colours)}
    clear = len(palette) - 1
    depth = next(d for d in (1, 2, 4, 8) if len(palette) <= 1 << d)
    raw = bytearray()
    for row in image.pixels:
        raw.append(0)
        bits, acc, n = 0, 0, 0
        for c in row:
            acc = (acc << depth) | (clear if c is None else index[c])
            n += depth
            if n == 8:
                raw.append(acc)
                acc, n = 0, 0
        if n:
            raw.append(acc << (8 - n))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, depth, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if transparent:
        png += chunk(b"tRNS", bytes([255] * clear + [0]))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    outputs = [
        ("main32.png", main_icon_32(), 16),
        ("main16.png", small_icon_16(), 16),
        ("about32_16c.png", about_icon_16c(32), 16),
        ("about16.png", about_icon_16c(16), 16),
        ("about48.png", about_icon_256(48), 256),
        ("about32.png", about_icon_256(32), 256),
        ("about32_mono.png", about_icon_mono(), 2),
        ("logo.png", logo(), 16),
        ("main32@2x.png", main_icon_32(2), 16),
        ("main16@2x.png", small_icon_32(), 16),
        ("about32@2x.png", about_icon_256(64), 256),
        ("logo@2x.png", logo(2), 16),
    ]
    for name, image, limit in outputs:
        write_png(os.path.join(OUT, name), image, limit)
    os.makedirs(DESKTOP_OUT, exist_ok=True)
    for size in DESKTOP_SIZES:
        write_png(os.path.join(DESKTOP_OUT, "%d.png" % size), desktop_icon(size), 16 if size < 48 else 256)
    return 0


if __name__ == "__main__":
    sys.exit(main())
