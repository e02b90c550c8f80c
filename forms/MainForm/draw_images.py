#!/usr/bin/python3
# Draws the main window's small pictures:
#   Home.png, Back.png, Forward.png, Chapters.png, Search.png,
#   Information.png, Help.png      16 x 16 toolbar buttons
#   Goto.png, GotoDisabled.png     17 x 17 "go to chapter" button, normal and greyed
#   Image1.png                     16 x 16 picture left of the chapter panel's title
#   WindowIcon16.png, WindowIcon32.png   the window icon (its larger sizes come
#                                        from packaging/render_icons.sh)
# and each picture but the window icon again as NAME@2x.png, drawn at twice
# the size for screens of twice the density.
# Run from the repository root: /usr/bin/python3 forms/MainForm/draw_images.py
# Needs python3-pil (only for running this script by hand; the build uses the PNGs).
#
# Every picture is drawn on a canvas SS times larger than the result and then
# reduced with a box filter, which gives smooth edges.  Coordinates are given
# in result pixels; a 1-pixel line on a pixel centre (x.5) stays sharp.
from PIL import Image, ImageChops, ImageDraw
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 16
# The result's pixels per picture pixel: 1 for the pictures themselves, 2 for
# the "@2x" drawings a screen at twice the density shows instead.
OUT = 1

# palette
NAVY = (31, 52, 102, 255)
NAVY_DARK = (18, 30, 62, 255)
BLUE = (62, 98, 170, 255)
BLUE_LIGHT = (128, 162, 222, 255)
OLIVE = (128, 128, 0, 255)
OLIVE_DARK = (82, 82, 0, 255)
OLIVE_LIGHT = (178, 178, 52, 255)
GOLD = (222, 172, 36, 255)
GOLD_LIGHT = (250, 222, 120, 255)
GOLD_DARK = (150, 104, 10, 255)
CREAM = (255, 250, 232, 255)
PAPER_SHADE = (236, 224, 190, 255)
BROWN = (110, 64, 28, 255)
BROWN_DARK = (70, 38, 14, 255)
ROOF = (176, 70, 40, 255)
ROOF_DARK = (112, 38, 20, 255)
ROOF_LIGHT = (216, 110, 70, 255)
RUST = (196, 84, 30, 255)
RUST_LIGHT = (236, 140, 66, 255)
RUST_DARK = (120, 44, 12, 255)
INK = (120, 110, 90, 255)
WHITE = (255, 255, 255, 255)


def vgrad(top, bottom, y0, y1):
    return ("v", top, bottom, y0, y1)


def dgrad(c0, c1, p0, p1):
    """Linear gradient from colour c0 at point p0 to c1 at point p1."""
    return ("l", c0, c1, p0, p1)


class Canvas:
    def __init__(self, w, h=None):
        self.w = w
        self.h = h if h is not None else w
        self.img = Image.new("RGBA", (self.w * SS, self.h * SS), (0, 0, 0, 0))

    # --- coordinate helpers -------------------------------------------------
    @staticmethod
    def pts(points):
        return [(x * SS, y * SS) for x, y in points]

    def new_mask(self):
        return Image.new("L", self.img.size, 0)

    # --- painting -----------------------------------------------------------
    def paint(self, mask, fill):
        """Paints fill (a colour or a gradient) through mask."""
        if isinstance(fill, tuple) and isinstance(fill[0], str):
            layer = self.gradient(fill)
        else:
            layer = Image.new("RGBA", self.img.size, fill)
        alpha = ImageChops.multiply(layer.getchannel("A"), mask)
        layer.putalpha(alpha)
        self.img.alpha_composite(layer)

    def gradient(self, g):
        kind, c0, c1, a, b = g
        W, H = self.img.size
        if kind == "v":
            p0, p1 = (0, a), (0, b)
        else:
            p0, p1 = a, b
        # a small gradient image, enlarged: cheap and smooth enough
        small = Image.new("RGBA", (self.w * 2, self.h * 2))
        px = small.load()
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        ll = dx * dx + dy * dy or 1.0
        for j in range(self.h * 2):
            for i in range(self.w * 2):
                x, y = (i + 0.5) / 2, (j + 0.5) / 2
                t = ((x - p0[0]) * dx + (y - p0[1]) * dy) / ll
                t = min(1.0, max(0.0, t))
                px[i, j] = tuple(round(c0[k] + (c1[k] - c0[k]) * t) for k in range(4))
        return small.resize((W, H), Image.BILINEAR)

    def poly_mask(self, points):
        m = self.new_mask()
        ImageDraw.Draw(m).polygon(self.pts(points), fill=255)
        return m

    def ellipse_mask(self, x0, y0, x1, y1):
        m = self.new_mask()
        ImageDraw.Draw(m).ellipse([x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], fill=255)
        return m

    def stroke_mask(self, points, width, closed=False, round_caps=True):
        m = self.new_mask()
        d = ImageDraw.Draw(m)
        p = self.pts(points)
        if closed:
            p = p + [p[0], p[1]]
        d.line(p, fill=255, width=max(1, round(width * SS)), joint="curve")
        if round_caps and not closed:
            r = width * SS / 2
            for x, y in (p[0], p[-1]):
                d.ellipse([x - r, y - r, x + r - 1, y + r - 1], fill=255)
        return m

    def ring_mask(self, cx, cy, r, width):
        outer = self.ellipse_mask(cx - r - width / 2, cy - r - width / 2, cx + r + width / 2, cy + r + width / 2)
        inner = self.ellipse_mask(cx - r + width / 2, cy - r + width / 2, cx + r - width / 2, cy + r - width / 2)
        return ImageChops.subtract(outer, inner)

    def poly(self, points, fill=None, outline=None, width=1.0):
        if fill is not None:
            self.paint(self.poly_mask(points), fill)
        if outline is not None:
            self.paint(self.stroke_mask(points, width, closed=True), outline)

    def line(self, points, colour, width=1.0, round_caps=True):
        self.paint(self.stroke_mask(points, width, round_caps=round_caps), colour)

    def rect(self, x0, y0, x1, y1, fill):
        """Fills whole result pixels from (x0, y0) up to, not including, (x1, y1)."""
        self.paint(self.poly_mask([(x0, y0), (x1, y0), (x1, y1), (x0, y1)]), fill)

    def circle(self, cx, cy, r, fill=None, outline=None, width=1.0):
        if fill is not None:
            self.paint(self.ellipse_mask(cx - r, cy - r, cx + r, cy + r), fill)
        if outline is not None:
            self.paint(self.ring_mask(cx, cy, r - width / 2, width), outline)

    def result(self):
        # Pillow reduces RGBA images with premultiplied alpha, so edges keep their colour
        return self.img.resize((self.w * OUT, self.h * OUT), Image.BOX)


def bezier(p0, p1, p2, n=24):
    """Points of a quadratic curve from p0 to p2 pulled towards p1."""
    out = []
    for i in range(n + 1):
        t = i / n
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        out.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return out


def cubic(p0, p1, p2, p3, n=24):
    """Points of a cubic curve from p0 to p3 with control points p1 and p2."""
    out = []
    for i in range(n + 1):
        t = i / n
        a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
        out.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                    a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return out


# --- toolbar pictures ---------------------------------------------------------

def draw_home():
    c = Canvas(16)
    # chimney
    c.poly([(11.5, 2.5), (13.5, 2.5), (13.5, 6.5), (11.5, 6.5)], fill=BROWN, outline=BROWN_DARK)
    # walls
    c.poly([(3.5, 7.5), (8, 3.2), (12.5, 7.5), (12.5, 14.5), (3.5, 14.5)],
           fill=vgrad(CREAM, PAPER_SHADE, 4, 15), outline=BROWN_DARK)
    # door and window
    c.rect(6, 10, 8, 15, NAVY)
    c.rect(9, 9, 11, 11, BLUE_LIGHT)
    # roof
    c.poly([(8, 1.2), (15.2, 8.5), (13.6, 8.5), (8, 3.4), (2.4, 8.5), (0.8, 8.5)],
           fill=ROOF, outline=ROOF_DARK, width=1.0)
    return c.result()


def arrow_points(flip):
    pts = [(1.5, 8.0), (8.0, 1.5), (8.0, 5.5), (14.5, 5.5), (14.5, 10.5), (8.0, 10.5), (8.0, 14.5)]
    if flip:
        pts = [(16 - x, y) for x, y in pts]
    return pts


def draw_arrow(flip):
    c = Canvas(16)
    c.poly(arrow_points(flip), fill=vgrad(BLUE_LIGHT, NAVY, 2, 14), outline=NAVY_DARK)
    # light along the upper edge of the shaft
    if flip:
        c.line([(2.5, 6.5), (7.0, 6.5)], (190, 210, 245, 255), 1.0, round_caps=False)
    else:
        c.line([(9.0, 6.5), (13.5, 6.5)], (190, 210, 245, 255), 1.0, round_caps=False)
    return c.result()


def draw_chapters():
    c = Canvas(16)
    # a sheet with a coloured binding strip at the left
    c.poly([(2.5, 0.5), (13.5, 0.5), (13.5, 15.5), (2.5, 15.5)],
           fill=vgrad(CREAM, PAPER_SHADE, 0, 16), outline=BROWN_DARK)
    for y in (3, 6, 9, 12):
        c.rect(4, y, 6, y + 2, vgrad(GOLD_LIGHT, GOLD_DARK, y, y + 2))
        c.rect(7, y, 12, y + 1, NAVY)
        c.rect(7, y + 1, 10, y + 2, (130, 140, 170, 255))
    return c.result()


def draw_search():
    c = Canvas(16)
    # handle
    c.line([(10.2, 10.2), (14.0, 14.0)], BROWN_DARK, 3.2)
    c.line([(10.4, 10.4), (13.8, 13.8)], (156, 100, 48, 255), 1.6)
    # lens
    c.circle(6.5, 6.5, 5.2, fill=(200, 222, 250, 150))
    c.paint(c.ellipse_mask(3.4, 3.2, 7.0, 6.4), (255, 255, 255, 190))
    c.circle(6.5, 6.5, 5.5, outline=NAVY, width=1.6)
    return c.result()


def round_badge(top, bottom, edge):
    c = Canvas(16)
    c.circle(8, 8, 7.6, fill=dgrad(top, bottom, (4, 2), (12, 14)))
    c.circle(8, 8, 7.6, outline=edge, width=1.0)
    return c


def draw_information():
    c = round_badge(BLUE_LIGHT, NAVY, NAVY_DARK)
    c.circle(8, 4.6, 1.35, fill=WHITE)
    c.poly([(6.5, 7), (9, 7), (9, 11.5), (10, 11.5), (10, 13), (6, 13), (6, 11.5), (7, 11.5), (7, 8.3), (6.5, 8.3)],
           fill=WHITE)
    return c.result()


def draw_help():
    c = round_badge(OLIVE_LIGHT, OLIVE_DARK, (58, 58, 0, 255))
    # hook of the question mark: an arc round (8, 5.8), then down to the stem
    arc = []
    for i in range(0, 25):
        a = math.radians(200 - i * (290 / 24))   # from lower left, over the top, round to below right
        arc.append((8 + 2.6 * math.cos(a), 5.8 - 2.6 * math.sin(a)))
    hook = arc + [(8.0, 9.0), (8.0, 9.9)]
    c.line(hook, WHITE, 2.0)
    c.circle(8, 12.3, 1.15, fill=WHITE)
    return c.result()


# --- "go to chapter" ---------------------------------------------------------

def draw_goto():
    c = Canvas(17)
    # page at the lower right with a folded corner; the highlighted line is the goal
    page = [(5.5, 5.5), (12.5, 5.5), (15.5, 8.5), (15.5, 16.5), (5.5, 16.5)]
    c.poly(page, fill=vgrad(CREAM, PAPER_SHADE, 5, 17), outline=BROWN_DARK)
    c.poly([(12.5, 5.5), (12.5, 8.5), (15.5, 8.5)], fill=PAPER_SHADE, outline=BROWN_DARK)
    c.rect(7, 10, 14, 11, INK)
    c.rect(7, 12, 14, 14, vgrad(GOLD_LIGHT, GOLD, 12, 14))
    c.rect(7, 15, 12, 16, INK)
    # arrow leaping from the left over the page's top and down onto the goal
    path = cubic((1.6, 12.4), (1.4, 2.4), (8.6, 0.4), (10.3, 6.6), 28)
    c.line(path, RUST_DARK, 2.6)
    c.line(path, RUST_LIGHT, 1.0)
    tip = (10.6, 11.6)
    head = [tip, (7.6, 7.0), (13.4, 6.6)]
    c.poly(head, fill=dgrad(RUST_LIGHT, RUST, (9, 7), (12, 10)), outline=RUST_DARK, width=1.0)
    return c.result()


def greyed(img):
    """A disabled-looking copy: light grey picture over a white relief shadow."""
    w, h = img.size
    grey = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    src = img.load()
    dst = grey.load()
    for y in range(h):
        for x in range(w):
            r, g, b, a = src[x, y]
            lum = 0.299 * r + 0.587 * g + 0.114 * b
            v = round(100 + lum * 0.48)        # squeeze into a mid-grey band
            dst[x, y] = (v, v, v, a)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    shadow = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    shadow.putalpha(img.getchannel("A"))
    out.alpha_composite(shadow, (OUT, OUT))
    out.alpha_composite(grey)
    return out


# --- books ---------------------------------------------------------------------

def open_book(c, x0, x1, ytop, ybot, sag, cover, cover_dark, lines=True, line_step=2.0):
    """An open book seen from the front, pages from ytop to ybot, spine at the middle."""
    mid = (x0 + x1) / 2
    # cover peeking out below and at the sides
    cov = bezier((x0 - 0.6, ytop + 1.2), (x0 + (mid - x0) * 0.5, ytop + 1.2), (mid, ytop + 1.2 + sag), 12)
    cov = [(x0 - 0.6, ybot + 1.4)] + cov + [(x1 + 0.6 - (p[0] - x0 + 0.6), p[1]) for p in reversed(cov)]
    cov += [(x1 + 0.6, ybot + 1.4), (mid, ybot + 1.4 + sag)]
    c.poly(cov, fill=cover, outline=cover_dark, width=1.0)
    for side in (-1, 1):
        xe = x0 if side < 0 else x1
        top = bezier((xe, ytop), (xe + (mid - xe) * 0.45, ytop - sag * 0.6), (mid, ytop + sag), 16)
        bot = bezier((mid, ybot + sag), (xe + (mid - xe) * 0.45, ybot - sag * 0.6), (xe, ybot), 16)
        page = top + bot
        c.poly(page, fill=dgrad(CREAM, PAPER_SHADE, (xe, ytop), (mid, ytop)), outline=BROWN_DARK, width=1.0)
        if lines:
            y = ytop + line_step * 1.1
            while y < ybot - line_step * 0.6:
                a = xe + (mid - xe) * 0.18
                b = xe + (mid - xe) * 0.82
                ln = bezier((a, y), ((a + b) / 2, y - sag * 0.5), (b, y + sag * 0.55), 10)
                c.line(ln, INK, 0.75, round_caps=False)
                y += line_step
    return c


def draw_image1():
    c = Canvas(16)
    open_book(c, 1.2, 14.8, 3.0, 12.0, 1.4, vgrad(OLIVE_LIGHT, OLIVE_DARK, 3, 15), (58, 58, 0, 255), line_step=2.1)
    c.line([(8, 4.2), (8, 13.2)], BROWN_DARK, 0.9, round_caps=False)
    return c.result()


def grow(mask, by):
    """The shape in mask grown outwards by about `by` result pixels."""
    out = mask
    step = round(by * SS)
    for i in range(8):
        a = math.radians(i * 45)
        out = ImageChops.lighter(out, ImageChops.offset(mask, round(step * math.cos(a)), round(step * math.sin(a))))
    return out


def crescent(c, cx, cy, r, cut_dx, cut_dy, cut_r, fill, edge, edge_width=0.6):
    outer = c.ellipse_mask(cx - r, cy - r, cx + r, cy + r)
    cut = c.ellipse_mask(cx + cut_dx - cut_r, cy + cut_dy - cut_r, cx + cut_dx + cut_r, cy + cut_dy + cut_r)
    m = ImageChops.subtract(outer, cut)
    c.paint(grow(m, edge_width), edge)
    c.paint(m, fill)


def star(c, cx, cy, r_out, r_in, fill, edge, edge_width=0.6, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    m = c.poly_mask(pts)
    c.paint(grow(m, edge_width), edge)
    c.paint(m, fill)


def draw_window_icon(size):
    c = Canvas(size)
    if size >= 32:
        open_book(c, 2.0, 30.0, 13.0, 27.0, 2.2, vgrad(BLUE, NAVY_DARK, 13, 31), NAVY_DARK, line_step=2.4)
        c.line([(16, 15.0), (16, 29.0)], BROWN_DARK, 1.0, round_caps=False)
        crescent(c, 14.6, 6.8, 5.6, 2.5, -1.3, 4.6, vgrad(GOLD_LIGHT, GOLD, 1, 12), GOLD_DARK)
        star(c, 20.4, 5.6, 2.7, 1.15, GOLD, GOLD_DARK, 0.5)
    else:
        open_book(c, 0.8, 15.2, 8.0, 13.2, 1.0, vgrad(BLUE, NAVY_DARK, 7, 16), NAVY_DARK, lines=False)
        c.line([(8, 8.8), (8, 14.4)], BROWN_DARK, 0.8, round_caps=False)
        crescent(c, 7.5, 4.0, 4.0, 2.2, -0.6, 3.2, vgrad(GOLD_LIGHT, GOLD, 0, 8), GOLD_DARK, 0.5)
    return c.result()


def main():
    global OUT
    draw_all()
    # The toolbar pictures and the panel's picture again at twice the size.
    OUT = 2
    draw_all(suffix="@2x", window_icons=False)


def draw_all(suffix="", window_icons=True):
    def save(img, name):
        stem, ext = os.path.splitext(name)
        img.save(os.path.join(HERE, stem + suffix + ext))

    save(draw_home(), "Home.png")
    save(draw_arrow(False), "Back.png")
    save(draw_arrow(True), "Forward.png")
    save(draw_chapters(), "Chapters.png")
    save(draw_search(), "Search.png")
    save(draw_information(), "Information.png")
    save(draw_help(), "Help.png")
    goto = draw_goto()
    save(goto, "Goto.png")
    save(greyed(goto), "GotoDisabled.png")
    save(draw_image1(), "Image1.png")
    if window_icons:
        save(draw_window_icon(16), "WindowIcon16.png")
        save(draw_window_icon(32), "WindowIcon32.png")


if __name__ == "__main__":
    main()
