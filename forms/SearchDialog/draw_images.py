#!/usr/bin/python3
# Draws the search dialog's two pictures:
#   BitImage.bmp        16 x 14, 16 colours (4 bits per pixel, the standard
#                       16-colour palette): the glyph in front of each result, a
#                       page of text with a magnifying glass over its lower left
#                       corner.  The result list paints every pure white pixel
#                       in the row's background colour, so white is used for
#                       the paper and the surroundings only; outline, lines of
#                       text and glass must read on a selected (blue) row too.
#   FindAnimation.gif   48 x 50, 24 frames of 70 ms looping forever, shown while
#                       a search runs: a magnifying glass circling over a stack
#                       of written sheets.  Transparent background; the edges
#                       are blended with a light dialog grey.  Every frame,
#                       the last one too, also stands as a still picture.
# Run from the repository root: /usr/bin/python3 forms/SearchDialog/draw_images.py
# Needs python3-pil (only for running this script by hand; the build uses the
# BMP and the GIF).
#
# The glyph is set pixel by pixel in the 16 colours and never blended, which
# keeps it crisp; its round lens is drawn SS times larger and takes the pixels
# it covers at least half.  The animation is drawn SS times larger, reduced
# with a box filter for smooth edges, and its frames share one palette (no
# dithering).  Both files are written by hand below: Pillow writes 16-colour
# bitmaps only as 8-bit ones and chooses its own GIF frame rectangles.
from PIL import Image, ImageChops, ImageDraw
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 8


# --- shape masks ----------------------------------------------------------------

class Masks:
    """Masks SS times the size of a w x h result; coordinates in result pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.size = (w * SS, h * SS)

    def new(self):
        return Image.new("L", self.size, 0)

    @staticmethod
    def pts(points):
        return [(x * SS, y * SS) for x, y in points]

    def poly(self, points):
        m = self.new()
        ImageDraw.Draw(m).polygon(self.pts(points), fill=255)
        return m

    def rect(self, x0, y0, x1, y1):
        """Whole result pixels from (x0, y0) up to, not including, (x1, y1)."""
        return self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])

    def ellipse(self, x0, y0, x1, y1):
        m = self.new()
        ImageDraw.Draw(m).ellipse([x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], fill=255)
        return m

    def disc(self, cx, cy, r):
        return self.ellipse(cx - r, cy - r, cx + r, cy + r)

    def ring(self, cx, cy, r_out, r_in):
        return ImageChops.subtract(self.disc(cx, cy, r_out), self.disc(cx, cy, r_in))

    def stroke(self, points, width, closed=False, round_caps=True):
        m = self.new()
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


def outline(m, poly_points, width=1.0):
    return m.stroke(poly_points, width, closed=True)


# --- the result glyph -------------------------------------------------------------

# the standard 16-colour palette, in its usual order
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, \
    BLUE, FUCHSIA, AQUA, WHITE = range(16)


class Glyph:
    """A picture in palette indices; every shape covers the pixels it covers at least half."""

    def __init__(self, w, h):
        self.m = Masks(w, h)
        self.img = Image.new("P", (w, h), WHITE)
        self.img.putpalette([v for c in PALETTE16 for v in c])

    def paint(self, mask, index):
        cover = mask.resize((self.m.w, self.m.h), Image.BOX).point(lambda v: 255 if v >= 128 else 0)
        self.img.paste(index, (0, 0, self.m.w, self.m.h), cover)

    def pixels(self, points, index):
        for p in points:
            self.img.putpixel(p, index)

    def hline(self, x0, x1, y, index):
        self.pixels([(x, y) for x in range(x0, x1 + 1)], index)


def draw_bit_image():
    g = Glyph(16, 14)
    m = g.m
    # the page, 10 x 12 pixels, with a grey shadow right and below
    g.paint(m.rect(15, 4, 16, 13), GREY)
    g.paint(m.rect(6, 12, 16, 13), GREY)
    g.hline(5, 11, 0, BLACK)
    g.pixels([(5, y) for y in range(1, 12)] + [(14, y) for y in range(3, 12)], BLACK)
    g.hline(5, 14, 11, BLACK)
    # its folded upper right corner
    g.pixels([(12, 1), (13, 2)], BLACK)
    g.pixels([(11, 1), (11, 2), (11, 3), (12, 3), (13, 3)], GREY)
    g.pixels([(12, 2)], SILVER)
    # lines of text
    g.hline(7, 9, 2, GREY)
    g.hline(7, 10, 4, GREY)
    for y in (6, 8, 10):
        g.hline(7, 12, y, GREY)

    # the magnifying glass over the page's lower left corner: a short handle
    # towards the lower left, light blue glass showing the lines larger, dark rim
    g.pixels([(2, 11), (1, 12), (0, 13)], BLACK)
    g.pixels([(3, 11), (2, 12), (1, 13)], MAROON)
    cx, cy = 5.5, 8.5
    lens = m.disc(cx, cy, 3.5)
    g.paint(lens, AQUA)
    g.hline(4, 7, 7, TEAL)
    g.hline(4, 7, 9, TEAL)
    g.paint(m.ring(cx, cy, 3.5, 2.5), BLACK)
    return g.img


def save_bmp4(img, name):
    """Writes a palette image of at most 16 colours as an uncompressed 4-bit BMP."""
    w, h = img.size
    row = ((w * 4 + 31) // 32) * 4
    pal = img.getpalette()[:48]
    px = img.load()
    data = bytearray()
    for y in range(h - 1, -1, -1):           # rows bottom up
        line = bytearray(row)
        for x in range(w):
            v = px[x, y]
            assert v < 16
            line[x // 2] |= v << 4 if x % 2 == 0 else v
        data += line
    colours = b"".join(bytes((pal[i * 3 + 2], pal[i * 3 + 1], pal[i * 3], 0)) for i in range(16))
    offset = 14 + 40 + len(colours)
    header = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(data), 2835, 2835, 16, 16)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + colours + bytes(data))


# --- the find animation ---------------------------------------------------------------

W, H = 48, 50
FRAMES = 24
DELAY_CS = 7                      # 70 ms per frame
MATTE = (228, 228, 228)           # a light dialog grey, for blending the outer edges

PAPER = (255, 255, 255, 255)
PAPER_SHADE = (226, 230, 240, 255)
PAPER_BACK = (236, 236, 232, 255)
EDGE = (70, 74, 86, 255)
INK = (112, 122, 148, 255)
INK_TITLE = (36, 58, 120, 255)
SHADOW = (0, 0, 0, 70)
RIM = (26, 34, 60, 255)
RIM_LIGHT = (118, 134, 172, 255)
GLASS = (140, 200, 245, 110)
GLINT = (255, 255, 255, 210)
HANDLE = (64, 40, 24, 255)
HANDLE_LIGHT = (150, 100, 58, 255)
FERRULE = (150, 154, 166, 255)
FERRULE_DARK = (72, 76, 90, 255)


class Canvas:
    def __init__(self, w, h):
        self.m = Masks(w, h)
        self.img = Image.new("RGBA", self.m.size, (0, 0, 0, 0))

    def paint(self, mask, colour):
        layer = Image.new("RGBA", self.img.size, colour)
        layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
        self.img.alpha_composite(layer)


def sheet(c, x0, y0, x1, y1, fold, fill, lines, title):
    """A sheet with a folded upper right corner and lines of text."""
    m = c.m
    shape = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    c.paint(m.poly(shape), fill)
    if lines:
        y = y0 + 4
        n = 0
        while y < y1 - 3:
            if n == 0 and title:
                c.paint(m.rect(x0 + 4, y, x0 + 4 + (x1 - x0 - 8) * 0.55, y + 2), INK_TITLE)
                y += 4
            else:
                right = x1 - (fold + 3 if y < y0 + fold + 1 else 4)
                if n % 5 == 4:
                    right = x0 + 4 + (right - x0 - 4) * 0.6   # a paragraph's last line
                c.paint(m.rect(x0 + 4, y, right, y + 1), INK)
                y += 3
            n += 1
    if fold:
        edge = [(x0 + 0.5, y0 + 0.5), (x1 - fold - 0.2, y0 + 0.5), (x1 - 0.5, y0 + fold + 0.2),
                (x1 - 0.5, y1 - 0.5), (x0 + 0.5, y1 - 0.5)]
    else:
        edge = [(x0 + 0.5, y0 + 0.5), (x1 - 0.5, y0 + 0.5), (x1 - 0.5, y1 - 0.5), (x0 + 0.5, y1 - 0.5)]
    c.paint(outline(m, edge), EDGE)
    if not fold:
        return
    # the folded corner
    flap = [(x1 - fold + 0.5, y0 + 0.5), (x1 - fold + 0.5, y0 + fold - 0.5), (x1 - 0.5, y0 + fold - 0.5)]
    c.paint(m.poly(flap), PAPER_SHADE)
    c.paint(outline(m, flap), EDGE)


def draw_desk():
    """The sheets under the glass, at SS times the result size."""
    c = Canvas(W, H)
    m = c.m
    # the sheet behind, the front sheet's shadow on it, and the front sheet
    sheet(c, 10, 7, 44, 48, 0, PAPER_BACK, False, False)
    c.paint(m.poly([(5, 3), (39, 3), (40, 45), (5, 45)]), SHADOW)
    sheet(c, 3, 1, 38, 44, 8, PAPER, True, True)
    return c.img


def glass(c, scene, cx, cy):
    """The magnifying glass with its lens centred on (cx, cy), handle to the lower right."""
    m = c.m
    r_lens, rim = 7.6, 2.2
    mag = 1.45
    # the handle: a light collar next to the rim, then the grip
    d = (math.sqrt(0.5), math.sqrt(0.5))
    at = lambda r: (cx + d[0] * r, cy + d[1] * r)
    c.paint(m.stroke([at(r_lens + 4.2), at(r_lens + 11.5)], 4.2), HANDLE)
    c.paint(m.stroke([at(r_lens + 4.6), at(r_lens + 10.4)], 1.3), HANDLE_LIGHT)
    c.paint(m.stroke([at(r_lens + 1.0), at(r_lens + 3.6)], 3.2, round_caps=False), FERRULE_DARK)
    c.paint(m.stroke([at(r_lens + 1.0), at(r_lens + 3.6)], 1.4, round_caps=False), FERRULE)
    # the lens shows what is under it, larger
    lens = m.disc(cx, cy, r_lens)
    s = r_lens / mag * SS
    box = (round(cx * SS - s), round(cy * SS - s), round(cx * SS + s), round(cy * SS + s))
    big = scene.crop(box).resize((round(2 * r_lens * SS),) * 2, Image.BICUBIC)
    layer = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
    layer.paste(big, (round((cx - r_lens) * SS), round((cy - r_lens) * SS)))
    layer.putalpha(ImageChops.multiply(layer.getchannel("A"), lens))
    c.img.alpha_composite(layer)
    c.paint(lens, GLASS)
    # a glint at the upper left of the glass
    glint = ImageChops.subtract(m.disc(cx - 0.6, cy - 0.6, r_lens - 1.6), m.disc(cx + 0.4, cy + 0.4, r_lens - 1.9))
    arc = ImageChops.multiply(glint, m.poly([(cx - 9, cy + 1), (cx - 9, cy - 9), (cx + 1, cy - 9)]))
    c.paint(arc, GLINT)
    # the rim
    c.paint(m.ring(cx, cy, r_lens + rim, r_lens), RIM)
    c.paint(m.ring(cx - 0.3, cy - 0.3, r_lens + rim - 0.7, r_lens + rim - 1.3), RIM_LIGHT)


def glass_centre(k):
    """Where the lens is in frame k: once round an ellipse, frame 23 at its lower left."""
    a = math.radians(135) + 2 * math.pi * (k - (FRAMES - 1)) / FRAMES
    return 19.5 + 6.0 * math.cos(a), 20.0 + 5.5 * math.sin(a)


def draw_frames():
    scene = draw_desk()
    frames = []
    for k in range(FRAMES):
        c = Canvas(W, H)
        c.img = scene.copy()
        glass(c, scene, *glass_centre(k))
        frames.append(c.img.resize((W, H), Image.BOX))
    return frames


def flatten(img):
    """Opaque over the matte where at least half covered, fully transparent elsewhere."""
    out = Image.new("RGBA", img.size, MATTE + (255,))
    out.alpha_composite(img)
    out = out.convert("RGB")
    keep = img.getchannel("A").point(lambda v: 255 if v >= 128 else 0)
    return out, keep


def to_palette(frames, colours=31):
    """One palette for all frames (no dithering); index `colours` is transparent."""
    flat = [flatten(f) for f in frames]
    strip = Image.new("RGB", (W, H * len(flat)))
    for i, (rgb, _) in enumerate(flat):
        strip.paste(rgb, (0, H * i))
    pal_img = strip.quantize(colours, method=Image.Quantize.MEDIANCUT, kmeans=4, dither=Image.Dither.NONE)
    out = []
    for rgb, keep in flat:
        q = rgb.quantize(palette=pal_img, dither=Image.Dither.NONE)
        q.paste(colours, (0, 0, W, H), ImageChops.invert(keep))
        out.append(list(q.getdata()))
    palette = pal_img.getpalette()[:colours * 3] + [MATTE[0], MATTE[1], MATTE[2]]
    return out, palette, colours


def lzw(indices, min_size):
    """Compresses palette indices with GIF's variable-length LZW; returns the data sub-blocks."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    bits = nbits = 0
    out = bytearray()

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    size = min_size + 1
    table, nxt = {}, end + 1
    emit(clear, size)
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, size)
        if nxt < 4096:
            table[key] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table, nxt, size = {}, end + 1, min_size + 1
        prefix = k
    emit(prefix, size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray([min_size])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def save_gif(frames, palette, trans, name):
    """Frame 0 whole, every later one only the rectangle that changes; nothing is
    disposed, so a pixel may never turn transparent again (checked here)."""
    n = len(palette) // 3
    bits = max(1, (n - 1).bit_length())
    palette = palette + [0] * (3 * (1 << bits) - len(palette))
    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", W, H, 0x80 | 0x70 | (bits - 1), trans, 0)
    gif += bytes(palette)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01" + struct.pack("<H", 0) + b"\x00"   # loop forever
    prev = None
    for f in frames:
        if prev is None:
            x0, y0, x1, y1 = 0, 0, W, H
            data = f
        else:
            changed = [i for i in range(W * H) if f[i] != prev[i]]
            for i in changed:
                assert f[i] != trans, "a pixel turns transparent at (%d, %d)" % (i % W, i // W)
            if not changed:
                changed = [0]
            xs = [i % W for i in changed]
            ys = [i // W for i in changed]
            x0, y0, x1, y1 = min(xs), min(ys), max(xs) + 1, max(ys) + 1
            data = [f[y * W + x] if f[y * W + x] != prev[y * W + x] else trans
                    for y in range(y0, y1) for x in range(x0, x1)]
        gif += b"\x21\xF9\x04" + struct.pack("<BHBB", (1 << 2) | 1, DELAY_CS, trans, 0)
        gif += b"\x2C" + struct.pack("<HHHHB", x0, y0, x1 - x0, y1 - y0, 0)
        gif += lzw(data, max(2, bits))
        prev = f
    gif += b"\x3B"
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(gif)


def main():
    save_bmp4(draw_bit_image(), "BitImage.bmp")
    frames, palette, trans = to_palette(draw_frames())
    save_gif(frames, palette, trans, "FindAnimation.gif")


if __name__ == "__main__":
    main()
