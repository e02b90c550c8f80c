#!/usr/bin/python3
# Draws the about box's emblem:
#   Image1.jpg   81 x 81, shown in the 85 x 85 bevelled panel at the top left
#                of the About dialog, beside the program's name
#   Image1@2x.jpg the same drawing at 162 x 162, which a screen of twice the
#                density shows in the same room
# The emblem is an eight-pointed gold star round a small open book on a deep
# blue field, inside a thin gold frame; the colours are those of the main
# window's pictures (forms/MainForm/draw_images.py), so the two sit together.
#
# It is saved as a plain baseline JFIF JPEG (YCbCr, no EXIF, no ICC profile)
# because the program decodes it with libjpeg, which handles that form
# everywhere; progressive files and extra markers buy nothing at this size.
# Chroma is kept at full resolution: the gold lines are only a pixel or two
# wide and would bleed into the blue if the colour were halved.
#
# Run from the repository root: /usr/bin/python3 forms/AboutDialog/draw_images.py
# Needs python3-pil (only for running this script by hand; the build uses the JPEG).
#
# The picture is drawn SS times larger and reduced with a Lanczos filter, which
# gives smooth edges.  Coordinates are given in result pixels.  Nothing random
# or time-dependent goes in, so running it again gives the same bytes.
from PIL import Image, ImageChops, ImageDraw
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 81
SS = 8
C = SIZE / 2          # centre of the emblem

# palette, shared with the main window's pictures
NAVY = (31, 52, 102)
NAVY_DARK = (18, 30, 62)
NAVY_DEEP = (12, 21, 46)
BLUE = (62, 98, 170)
GOLD = (222, 172, 36)
GOLD_LIGHT = (250, 222, 120)
GOLD_DARK = (150, 104, 10)
GOLD_DEEP = (104, 70, 6)
CREAM = (255, 250, 232)
PAPER_SHADE = (236, 224, 190)
BROWN_DARK = (70, 38, 14)
INK = (120, 110, 90)


class Canvas:
    def __init__(self, size, background):
        self.size = size
        self.img = Image.new("RGB", (size * SS, size * SS), background)

    @staticmethod
    def pts(points):
        return [(x * SS, y * SS) for x, y in points]

    def new_mask(self):
        return Image.new("L", self.img.size, 0)

    def paint(self, mask, fill):
        """Paints fill (a colour or a gradient image) through mask."""
        if isinstance(fill, Image.Image):
            layer = fill
        else:
            layer = Image.new("RGB", self.img.size, fill)
        self.img.paste(layer, (0, 0), mask)

    def gradient(self, c0, c1, p0, p1=None, radial=False):
        """Linear gradient from c0 at p0 to c1 at p1, or radial from c0 at p0
        out to c1 at distance p1 (a number)."""
        # worked out on a small grid and enlarged: smooth enough, and cheap
        n = self.size * 2
        small = Image.new("RGB", (n, n))
        px = small.load()
        for j in range(n):
            for i in range(n):
                x, y = (i + 0.5) / 2, (j + 0.5) / 2
                if radial:
                    t = math.hypot(x - p0[0], y - p0[1]) / p1
                else:
                    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
                    t = ((x - p0[0]) * dx + (y - p0[1]) * dy) / (dx * dx + dy * dy)
                t = min(1.0, max(0.0, t))
                px[i, j] = tuple(round(c0[k] + (c1[k] - c0[k]) * t) for k in range(3))
        return small.resize(self.img.size, Image.BILINEAR)

    def poly_mask(self, points):
        m = self.new_mask()
        ImageDraw.Draw(m).polygon(self.pts(points), fill=255)
        return m

    def circle_mask(self, cx, cy, r):
        m = self.new_mask()
        ImageDraw.Draw(m).ellipse([(cx - r) * SS, (cy - r) * SS, (cx + r) * SS - 1, (cy + r) * SS - 1], fill=255)
        return m

    def stroke_mask(self, points, width, closed=False):
        m = self.new_mask()
        p = self.pts(points)
        if closed:
            p = p + [p[0], p[1]]
        ImageDraw.Draw(m).line(p, fill=255, width=max(1, round(width * SS)), joint="curve")
        return m

    def result(self, scale=1):
        return self.img.resize((self.size * scale, self.size * scale), Image.LANCZOS)


def grow(mask, by):
    """The shape in mask grown outwards by about `by` result pixels."""
    out = mask
    step = round(by * SS)
    for i in range(16):
        a = math.radians(i * 22.5)
        out = ImageChops.lighter(out, ImageChops.offset(mask, round(step * math.cos(a)), round(step * math.sin(a))))
    return out


def shrink(mask, by):
    return ImageChops.invert(grow(ImageChops.invert(mask), by))


def square(cx, cy, r, turn):
    """Corners of a square whose corners lie r from its centre."""
    return [(cx + r * math.cos(math.radians(turn + 90 * i)),
             cy + r * math.sin(math.radians(turn + 90 * i))) for i in range(4)]


def octagram_mask(c, r):
    # two squares, one turned 45 degrees; their union is the eight-pointed star
    return ImageChops.lighter(c.poly_mask(square(C, C, r, 0)), c.poly_mask(square(C, C, r, 45)))


def bezier(p0, p1, p2, n=16):
    out = []
    for i in range(n + 1):
        t = i / n
        a, b, d = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        out.append((a * p0[0] + b * p1[0] + d * p2[0], a * p0[1] + b * p1[1] + d * p2[1]))
    return out


def open_book(c, x0, x1, ytop, ybot, sag):
    """An open book seen from the front, spine in the middle, pages curling up
    towards the outer edges."""
    mid = (x0 + x1) / 2
    # the cover shows as a dark rim below and beside the pages
    cover_top = bezier((x0 - 1.0, ytop + 2.0), (x0 + (mid - x0) * 0.5, ytop + 2.0), (mid, ytop + 2.0 + sag))
    cover = [(x0 - 1.0, ybot + 1.6)] + cover_top
    cover += [(2 * mid - x, y) for x, y in reversed(cover_top)]
    cover += [(x1 + 1.0, ybot + 1.6), (mid, ybot + 1.6 + sag)]
    cm = c.poly_mask(cover)
    c.paint(grow(cm, 0.7), NAVY_DEEP)
    c.paint(cm, c.gradient(BLUE, NAVY, (C, ytop), (C, ybot + 2)))
    for xe in (x0, x1):
        top = bezier((xe, ytop), (xe + (mid - xe) * 0.45, ytop - sag * 0.6), (mid, ytop + sag))
        bot = bezier((mid, ybot + sag), (xe + (mid - xe) * 0.45, ybot - sag * 0.6), (xe, ybot))
        pm = c.poly_mask(top + bot)
        c.paint(grow(pm, 0.55), BROWN_DARK)
        c.paint(pm, c.gradient(CREAM, PAPER_SHADE, (xe, ytop), (mid, ytop)))
        # lines of text, following the curl of the page
        y = ytop + 2.0
        while y < ybot - 1.2:
            a = xe + (mid - xe) * 0.2
            b = xe + (mid - xe) * 0.8
            ln = bezier((a, y), ((a + b) / 2, y - sag * 0.5), (b, y + sag * 0.55), 10)
            c.paint(c.stroke_mask(ln, 0.75), INK)
            y += 1.8
    c.paint(c.stroke_mask([(mid, ytop + sag + 0.4), (mid, ybot + sag + 0.6)], 0.8), BROWN_DARK)


def draw_emblem(scale=1):
    c = Canvas(SIZE, NAVY_DARK)

    # field: deep blue, a little lighter behind the star so it seems lit from within
    c.paint(Image.new("L", c.img.size, 255), c.gradient(NAVY, NAVY_DEEP, (C, C), 56, radial=True))

    # frame: a gold line just inside the edge with a fine one inside it,
    # the way a book's cover is tooled
    outer = 3.5
    c.paint(c.stroke_mask([(outer, outer), (SIZE - outer, outer), (SIZE - outer, SIZE - outer),
                           (outer, SIZE - outer)], 1.3, closed=True), GOLD)
    inner = 6.5
    c.paint(c.stroke_mask([(inner, inner), (SIZE - inner, inner), (SIZE - inner, SIZE - inner),
                           (inner, SIZE - inner)], 0.6, closed=True), GOLD_DARK)
    # a small diamond in each corner, between the two lines
    for cx, cy in ((outer, outer), (SIZE - outer, outer), (outer, SIZE - outer), (SIZE - outer, SIZE - outer)):
        d = c.poly_mask(square(cx, cy, 2.8, 0))
        c.paint(grow(d, 0.5), GOLD_DARK)
        c.paint(d, GOLD_LIGHT)

    # dots between the star's points keep the corners of the field from looking empty
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        r = 28.5
        x, y = C + r * math.cos(a), C + r * math.sin(a)
        c.paint(c.circle_mask(x, y, 1.15), GOLD)

    # the star: gold, lighter towards the top left, with a darker rim and an
    # engraved line following its edge a little further in
    star_r = 31.5
    sm = octagram_mask(c, star_r)
    c.paint(grow(sm, 0.9), GOLD_DEEP)
    c.paint(sm, c.gradient(GOLD_LIGHT, GOLD_DARK, (C - 24, C - 24), (C + 26, C + 26)))
    inset = octagram_mask(c, star_r - 4.6)
    c.paint(ImageChops.subtract(inset, shrink(inset, 0.7)), GOLD_DARK)

    # medallion in the middle of the star, carrying the open book
    ring_r = 16.0
    c.paint(c.circle_mask(C, C, ring_r + 0.9), GOLD_DEEP)
    c.paint(c.circle_mask(C, C, ring_r), GOLD_LIGHT)
    c.paint(c.circle_mask(C, C, ring_r - 1.3), GOLD_DARK)
    c.paint(c.circle_mask(C, C, ring_r - 2.0), c.gradient(NAVY, NAVY_DEEP, (C, C - 6), 16, radial=True))

    open_book(c, C - 10.2, C + 10.2, C - 5.0, C + 4.2, 1.5)
    return c.result(scale)


def main():
    # baseline JFIF, full-resolution chroma, no metadata: see the header
    for scale, name in ((1, "Image1.jpg"), (2, "Image1@2x.jpg")):
        draw_emblem(scale).save(os.path.join(HERE, name), "JPEG", quality=92, subsampling=0,
                                progressive=False, optimize=True)


if __name__ == "__main__":
    main()
