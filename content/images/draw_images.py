# Draws the images used by Velmora's HTML pages: the three header pieces
# (LEFT/MIDDLE/RIGHT_HEADER_GIF.gif), the invocation calligraphy (BISM_GIF.gif)
# and the framed title picture (MAIN_GIF.jpg).
#
# Run it by hand from the repository root:
#     /usr/bin/python3 content/images/draw_images.py
# It needs python3-pil (with raqm and littlecms2 support), libraqm0,
# fonts-hosny-amiri and fonts-dejavu-core. The output is deterministic; the
# files it writes are committed, the build only embeds them.

import io
import math
import os
import struct
import sys

from PIL import Image, ImageCms, ImageDraw, ImageFilter, ImageFont, features

HERE = os.path.dirname(os.path.abspath(__file__))

AMIRI_DIR = "/usr/share/fonts/opentype/fonts-hosny-amiri"
DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu"

SS = 4  # supersampling factor for the antialiased drawings
# Pixels of the result per pixel of the page: 1 for the pictures the pages
# name, 2 for the NAME@2x drawings that screens of twice the density show in
# their place (the page view's style sheet picks them).
SCALE = 1


def output_path(name):
    stem, ext = os.path.splitext(name)
    return os.path.join(HERE, stem + ("@%dx" % SCALE if SCALE != 1 else "") + ext)

# ---------------------------------------------------------------- colours

NAVY = (19, 39, 92)
DEEP = (33, 66, 145)
MID = (62, 106, 190)
SKY = (126, 166, 225)
PALE = (196, 219, 245)
ICE = (236, 244, 253)

# Row colours of the header strip. The middle piece is nothing but these rows;
# the left and right pieces use exactly the same rows wherever they join it.
STRIP_ROWS = (
    [NAVY, NAVY, MID, ICE]
    + [None] * 31
    + [(170, 196, 232), MID, NAVY, NAVY]
)
BODY_TOP = (222, 234, 249)
BODY_BOTTOM = (203, 221, 244)
BODY_STEPS = 6


def strip_row_colours(height=39):
    assert len(STRIP_ROWS) == height
    body = [i for i, c in enumerate(STRIP_ROWS) if c is None]
    rows = list(STRIP_ROWS)
    for n, y in enumerate(body):
        t = n / (len(body) - 1)
        step = min(BODY_STEPS - 1, int(t * BODY_STEPS))
        u = step / (BODY_STEPS - 1)
        rows[y] = tuple(round(a + (b - a) * u) for a, b in zip(BODY_TOP, BODY_BOTTOM))
    return rows


def strip_colours():
    seen = []
    for c in strip_row_colours():
        if c not in seen:
            seen.append(c)
    return seen


def ramp(stops, count):
    """count colours spread evenly along the polyline through stops."""
    lengths = [math.dist(a, b) for a, b in zip(stops, stops[1:])]
    total = sum(lengths)
    out = []
    for i in range(count):
        d = total * i / (count - 1) if count > 1 else 0
        for (a, b), seg in zip(zip(stops, stops[1:]), lengths):
            if d <= seg or (a, b) == (stops[-2], stops[-1]):
                t = d / seg if seg else 0
                out.append(tuple(round(x + (y - x) * min(t, 1)) for x, y in zip(a, b)))
                break
            d -= seg
    return out


def fixed_palette(colours, size):
    """A palette of exactly size entries: the given colours first, then padding."""
    colours = list(colours)[:size]
    while len(colours) < size:
        colours.append(colours[-1])
    return colours


def to_palette(rgb, colours):
    """Map an RGB image onto the given palette: exact nearest colour, no dithering."""
    cache = {}
    indices = []
    for c in rgb.getdata():
        i = cache.get(c)
        if i is None:
            i = min(range(len(colours)),
                    key=lambda k: sum((a - b) ** 2 for a, b in zip(c, colours[k])))
            cache[c] = i
        indices.append(i)
    out = Image.new("P", rgb.size)
    out.putdata(indices)
    out.putpalette([v for c in colours for v in c])
    return out


def save_gif(im, path, transparency=None):
    im.info["version"] = b"89a"
    extra = {}
    if transparency is not None:
        extra["transparency"] = transparency
    im.save(path, "GIF", optimize=False, **extra)


# ---------------------------------------------------------------- headers

def thick_line(draw, pts, width, colour):
    draw.line(pts, fill=colour, width=round(width))
    r = width / 2
    for x, y in pts:
        draw.ellipse((x - r, y - r, x + r, y + r), fill=colour)


def band(draw, pts, width, edge, fill, outline):
    """A strap of the interlace: dark outline round a lighter core."""
    thick_line(draw, pts, width + 2 * outline, edge)
    thick_line(draw, pts, width, fill)


def star_squares(cx, cy, r):
    sq = []
    for k in range(2):
        base = k * math.pi / 4 + math.pi / 8
        sq.append([(cx + r * math.cos(base + j * math.pi / 2),
                    cy + r * math.sin(base + j * math.pi / 2)) for j in range(4)])
    return sq


def seg_intersection(p1, p2, p3, p4):
    (x1, y1), (x2, y2), (x3, y3), (x4, y4) = p1, p2, p3, p4
    d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
    if abs(d) < 1e-9:
        return None
    t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / d
    u = -((x1 - x2) * (y1 - y3) - (y1 - y2) * (x1 - x3)) / d
    if 0 < t < 1 and 0 < u < 1:
        return t
    return None


def interlaced_star(draw, cx, cy, r, w, o, field=None, strap=ICE):
    """An eight-pointed star of two squares woven over and under each other."""
    a, b = star_squares(cx, cy, r)
    if field is not None:
        draw.polygon(a, fill=field)
        draw.polygon(b, fill=field)
    ca = a + a[:1]
    cb = b + b[:1]
    band(draw, ca, w, NAVY, strap, o)
    band(draw, cb, w, NAVY, strap, o)
    # lift square a back over b at every other crossing
    crossings = []
    for i in range(4):
        for j in range(4):
            t = seg_intersection(ca[i], ca[i + 1], cb[j], cb[j + 1])
            if t is not None:
                crossings.append((i, t))
    crossings.sort()
    half = (w + 2 * o) * 1.25
    for n, (i, t) in enumerate(crossings):
        if n % 2:
            continue
        (x1, y1), (x2, y2) = ca[i], ca[i + 1]
        length = math.dist(ca[i], ca[i + 1])
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        px, py = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
        seg = [(px - ux * half, py - uy * half), (px + ux * half, py + uy * half)]
        draw.line(seg, fill=NAVY, width=round(w + 2 * o))
        draw.line(seg, fill=strap, width=round(w))


def rosette(draw, cx, cy, r, petals, fill, edge, o):
    pts = []
    for k in range(petals * 2):
        ang = k * math.pi / petals - math.pi / 2
        rr = r if k % 2 == 0 else r * 0.55
        pts.append((cx + rr * math.cos(ang), cy + rr * math.sin(ang)))
    draw.polygon(pts, fill=edge)
    inner = [(cx + (x - cx) * (1 - o / r * 1.6), cy + (y - cy) * (1 - o / r * 1.6)) for x, y in pts]
    draw.polygon(inner, fill=fill)


def draw_ornament(width, height=39):
    """The arabesque end piece, drawn for the left side (plain strip on the right)."""
    s = SS
    W, H = width * s, height * s
    rows = strip_row_colours(height)
    img = Image.new("RGB", (W, H))
    d = ImageDraw.Draw(img)
    for y, c in enumerate(rows):
        d.rectangle((0, y * s, W, (y + 1) * s - 1), fill=c)

    top, bottom = 4 * s, 35 * s          # body rows 4..34
    cy = (top + bottom) / 2
    panel_end = W - 26 * s               # the ornament gives way to the plain strip here

    # deep blue panel with a pointed end, edged like the strip
    tip = panel_end + 14 * s
    panel = [(3 * s, top), (panel_end, top), (tip, cy), (panel_end, bottom), (3 * s, bottom)]
    d.polygon(panel, fill=NAVY)
    inset = 1.5 * s
    panel_in = [(3 * s + inset, top + inset), (panel_end - inset * 0.6, top + inset),
                (tip - inset * 1.9, cy), (panel_end - inset * 0.6, bottom - inset),
                (3 * s + inset, bottom - inset)]
    d.polygon(panel_in, fill=DEEP)

    # the stars sit point to point along the panel
    r_star = 13.6 * s
    pitch = 30 * s
    centres = []
    x = 5 * s + r_star
    while x + r_star <= panel_end + 3 * s:
        centres.append(x)
        x += pitch

    def lozenge(x, y, rx, ry, fill):
        d.polygon([(x, y - ry), (x + rx, y), (x, y + ry), (x - rx, y)], fill=fill)

    # between the stars: a lozenge on the axis with a dot above and below;
    # a last lozenge marks the point of the panel
    gaps = [(a + b) / 2 for a, b in zip(centres, centres[1:])]
    for mx in gaps:
        for dy in (-1, 1):
            d.ellipse((mx - 1.6 * s, cy + dy * 11 * s - 1.6 * s, mx + 1.6 * s, cy + dy * 11 * s + 1.6 * s),
                      fill=SKY)
    for mx in gaps + [tip - 6.5 * s]:
        lozenge(mx, cy, 4 * s, 5 * s, NAVY)
        lozenge(mx, cy, 2.6 * s, 3.4 * s, PALE)
        lozenge(mx, cy, 0.9 * s, 1.2 * s, DEEP)

    # the stars: a woven khatam in each, with a rosette at its heart
    for x in centres:
        interlaced_star(d, x, cy, r_star, 1.8 * s, 0.6 * s, field=MID, strap=ICE)
        d.ellipse((x - 5.4 * s, cy - 5.4 * s, x + 5.4 * s, cy + 5.4 * s), fill=NAVY)
        rosette(d, x, cy, 4.9 * s, 8, PALE, SKY, 0.7 * s)
        d.ellipse((x - 1.4 * s, cy - 1.4 * s, x + 1.4 * s, cy + 1.4 * s), fill=DEEP)

    # the outer end of the bar
    d.rectangle((0, 0, 2 * s - 1, H), fill=NAVY)
    d.rectangle((2 * s, 2 * s, 3 * s - 1, H - 2 * s - 1), fill=MID)

    small = img.resize((width * SCALE, height * SCALE), Image.Resampling.LANCZOS)
    # the joining columns must be the strip exactly
    px = small.load()
    for xx in range((width - 8) * SCALE, width * SCALE):
        for yy in range(height * SCALE):
            px[xx, yy] = rows[yy // SCALE]
    return small


def header_palette(size):
    strip = strip_colours()
    extra = ramp([NAVY, DEEP, MID, SKY, PALE, ICE, (255, 255, 255)], size - len(strip) + 2)
    extra = [c for c in extra if c not in strip]
    return fixed_palette(strip + extra, size)


def draw_headers():
    pal32 = header_palette(32)
    left = to_palette(draw_ornament(160), pal32)
    save_gif(left, output_path("LEFT_HEADER_GIF.gif"))

    right = draw_ornament(164).transpose(Image.Transpose.FLIP_LEFT_RIGHT)
    save_gif(to_palette(right, pal32), output_path("RIGHT_HEADER_GIF.gif"))

    rows = strip_row_colours()
    mid = Image.new("RGB", (337 * SCALE, 39 * SCALE))
    md = ImageDraw.Draw(mid)
    for y in range(39 * SCALE):
        md.line((0, y, 337 * SCALE - 1, y), fill=rows[y // SCALE])
    save_gif(to_palette(mid, header_palette(16)), output_path("MIDDLE_HEADER_GIF.gif"))


# ---------------------------------------------------------------- calligraphy

def amiri_font(size):
    quran = os.path.join(AMIRI_DIR, "AmiriQuran.ttf")
    path = quran if os.path.exists(quran) else os.path.join(AMIRI_DIR, "Amiri-Regular.ttf")
    return ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.RAQM)


def arabic_mask(text, size, embolden=0):
    """Coverage mask of shaped, right-to-left Arabic text, cropped to its ink.

    embolden thickens the strokes by that many pixels at the drawing size, so
    the pen still reads once the mask is scaled down a long way."""
    font = amiri_font(size)
    left, top, right, bottom = font.getbbox(text, direction="rtl", language="ar")
    pad = size // 2
    mask = Image.new("L", (right - left + 2 * pad, bottom - top + 2 * pad), 0)
    ImageDraw.Draw(mask).text((pad - left, pad - top), text, fill=255, font=font,
                              direction="rtl", language="ar")
    if embolden:
        mask = mask.filter(ImageFilter.MaxFilter(2 * embolden + 1))
    return mask.crop(mask.getbbox())


def fit(mask, box_w, box_h):
    scale = min(box_w / mask.width, box_h / mask.height)
    size = (max(1, round(mask.width * scale)), max(1, round(mask.height * scale)))
    return mask.resize(size, Image.Resampling.LANCZOS)


BISMILLAH = "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ"
KASHIDA = "\u0640"


def stretched_bismillah():
    """The invocation with kashidas drawn out, as a calligrapher lengthens the
    seen of bism and the joins of al-rahman and al-rahim to fill a wide strip."""
    text = BISMILLAH
    text = text.replace("بِسْمِ", "بِسْ" + KASHIDA * 10 + "مِ", 1)
    text = text.replace("الرَّحْمَٰنِ", "الرَّحْ" + KASHIDA * 3 + "مَٰنِ", 1)
    text = text.replace("الرَّحِيمِ", "الرَّحِي" + KASHIDA * 5 + "مِ", 1)
    assert text.count(KASHIDA) == 18
    return text
BISM_INK = (16, 28, 72)
BISM_EDGE = (248, 250, 255)


def draw_bism():
    width, height = 289 * SCALE, 43 * SCALE
    mask = fit(arabic_mask(stretched_bismillah(), 240, embolden=2), width - 6 * SCALE, height - 4 * SCALE)
    cover = Image.new("L", (width, height), 0)
    cover.paste(mask, ((width - mask.width) // 2, (height - mask.height) // 2))

    # entries 0..254 run from the ink colour to a white-ish edge; 255 is the ground
    colours = []
    for i in range(255):
        t = i / 254
        colours.append(tuple(round(a + (b - a) * t) for a, b in zip(BISM_INK, BISM_EDGE)))
    colours.append((255, 255, 255))

    threshold = 40
    lut = [255 if v < threshold else round((255 - v) * 254 / (255 - threshold)) for v in range(256)]
    im = Image.frombytes("P", cover.size, cover.point(lut).tobytes())
    im.putpalette([v for c in colours for v in c])
    save_gif(im, output_path("BISM_GIF.gif"), transparency=255)


# ---------------------------------------------------------------- title picture

PARCHMENT = (250, 246, 234)
GOLD = (176, 136, 58)


def srgb_profile_bytes():
    data = bytearray(ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes())
    # lcms stamps the creation time into the header; pin it so reruns match
    data[24:36] = struct.pack(">6H", 2020, 1, 1, 0, 0, 0)
    return bytes(data)


def draw_main():
    width, height = 283, 324
    s = SS
    W, H = width * s, height * s
    img = Image.new("RGB", (W, H), PARCHMENT)
    d = ImageDraw.Draw(img)

    # frame: navy outer band, gold rule, blue inner band with a running pattern
    d.rectangle((0, 0, W - 1, H - 1), fill=NAVY)
    m1 = 5 * s
    d.rectangle((m1, m1, W - 1 - m1, H - 1 - m1), fill=DEEP)
    m2 = 6 * s
    d.rectangle((m2, m2, W - 1 - m2, H - 1 - m2), fill=MID)
    # little lozenges round the band
    band_mid = (m2 + 13 * s) / 2 + 0.5 * s
    step = 9 * s

    def lozenge(x, y, r, fill):
        d.polygon([(x, y - r), (x + r, y), (x, y + r), (x - r, y)], fill=fill)

    n = int((W - 2 * 20 * s) // step)
    x0 = (W - n * step) / 2
    for k in range(n + 1):
        x = x0 + k * step
        for y in (band_mid, H - band_mid):
            lozenge(x, y, 2.6 * s, PALE)
            lozenge(x, y, 1.1 * s, NAVY)
    n = int((H - 2 * 20 * s) // step)
    y0 = (H - n * step) / 2
    for k in range(n + 1):
        y = y0 + k * step
        for x in (band_mid, W - band_mid):
            lozenge(x, y, 2.6 * s, PALE)
            lozenge(x, y, 1.1 * s, NAVY)
    m3 = 13 * s
    d.rectangle((m3, m3, W - 1 - m3, H - 1 - m3), fill=GOLD)
    m4 = 14 * s
    d.rectangle((m4, m4, W - 1 - m4, H - 1 - m4), fill=NAVY)
    # the paper inside, softly shaded
    m5 = 15 * s
    for y in range(m5, H - m5):
        t = abs(y / H - 0.45)
        d.line((m5, y, W - 1 - m5, y), fill=tuple(round(p - 12 * t) for p in PARCHMENT))
    m6 = 19 * s
    d.rectangle((m6, m6, W - 1 - m6, H - 1 - m6), outline=GOLD, width=round(0.8 * s))

    # corner rosettes
    for cx in (m3 + 0.5 * s, W - m3 - 0.5 * s):
        for cy in (m3 + 0.5 * s, H - m3 - 0.5 * s):
            d.ellipse((cx - 11 * s, cy - 11 * s, cx + 11 * s, cy + 11 * s), fill=NAVY)
            d.ellipse((cx - 9.8 * s, cy - 9.8 * s, cx + 9.8 * s, cy + 9.8 * s), fill=GOLD)
            d.ellipse((cx - 9 * s, cy - 9 * s, cx + 9 * s, cy + 9 * s), fill=DEEP)
            interlaced_star(d, cx, cy, 8.2 * s, 1.6 * s, 0.6 * s)
            rosette(d, cx, cy, 3.6 * s, 8, ICE, GOLD, 0.6 * s)

    # calligraphy at the top, inside a cartouche: a panel with notched
    # corners and pointed ends
    cart_top, cart_bottom = 32 * s, 96 * s
    cx = W / 2
    cyc = (cart_top + cart_bottom) / 2
    half_w = 84 * s
    half_h = (cart_bottom - cart_top) / 2
    notch = 9 * s
    point = 14 * s

    def cartouche(grow, fill):
        hw, hh, rn = half_w + grow, half_h + grow, notch - grow
        pts = []
        # corners clockwise from top right, each a concave quarter circle
        for sx, sy, start in ((1, -1, 180), (1, 1, 270), (-1, 1, 0), (-1, -1, 90)):
            ox, oy = cx + sx * hw, cyc + sy * hh
            for k in range(13):
                ang = math.radians(start - 90 * k / 12)
                pts.append((ox + rn * math.cos(ang), oy + rn * math.sin(ang)))
            if (sx, sy) == (1, -1):
                pts.append((cx + hw + point + grow * 0.4, cyc))
            if (sx, sy) == (-1, 1):
                pts.append((cx - hw - point - grow * 0.4, cyc))
        d.polygon(pts, fill=fill)

    cartouche(2.4 * s, GOLD)
    cartouche(1.4 * s, NAVY)
    cartouche(0, ICE)
    for sx in (-1, 1):
        x = cx + sx * (half_w + 3 * s)
        d.polygon([(x, cyc - 4 * s), (x + 3 * s, cyc), (x, cyc + 4 * s), (x - 3 * s, cyc)], fill=GOLD)
    mask = fit(arabic_mask("القرآن الكريم", 240 * s // 4), 150 * s, 50 * s)
    ink = Image.new("RGB", mask.size, NAVY)
    img.paste(ink, (round(cx - mask.width / 2), round(cyc - mask.height / 2)), mask)

    # the title
    title_font = ImageFont.truetype(os.path.join(DEJAVU_DIR, "DejaVuSerif-Bold.ttf"), 46 * s)
    ty = 160 * s
    d.text((cx + 1.2 * s, ty + 1.4 * s), "Velmora", font=title_font, fill=(190, 176, 140), anchor="mm")
    d.text((cx, ty), "Velmora", font=title_font, fill=DEEP, anchor="mm")

    def gold_star(x, y, r):
        for k in range(2):
            a0 = k * math.pi / 4
            d.polygon([(x + r * math.cos(a0 + j * math.pi / 2), y + r * math.sin(a0 + j * math.pi / 2))
                       for j in range(4)], fill=GOLD)
        d.ellipse((x - r / 3, y - r / 3, x + r / 3, y + r / 3), fill=ICE)

    # divider with a small star
    dy = 196 * s
    d.line((cx - 80 * s, dy, cx - 9 * s, dy), fill=GOLD, width=round(1 * s))
    d.line((cx + 9 * s, dy, cx + 80 * s, dy), fill=GOLD, width=round(1 * s))
    gold_star(cx, dy, 6 * s)

    # a row of stars closing the page
    for k in (-1, 0, 1):
        gold_star(cx + k * 16 * s, 288 * s, (4.5 if k == 0 else 3.2) * s)

    # credits: each source with the part of the text it gave, as the data
    # package names them
    credit_font = ImageFont.truetype(os.path.join(DEJAVU_DIR, "DejaVuSerif.ttf"), round(9.5 * s))
    credit_bold = ImageFont.truetype(os.path.join(DEJAVU_DIR, "DejaVuSerif-Bold.ttf"), round(10.5 * s))
    d.text((cx, 213 * s), "Arabic text", font=credit_font, fill=NAVY, anchor="mm")
    d.text((cx, 226 * s), "The Noble Qur'an Encyclopedia", font=credit_bold, fill=NAVY, anchor="mm")
    d.text((cx, 243 * s), "English translation", font=credit_font, fill=NAVY, anchor="mm")
    d.text((cx, 256 * s), "Saheeh International", font=credit_bold, fill=NAVY, anchor="mm")
    d.text((cx, 273 * s), "114 chapters", font=ImageFont.truetype(
        os.path.join(DEJAVU_DIR, "DejaVuSerif-Italic.ttf"), round(8.5 * s)), fill=(92, 80, 60), anchor="mm")

    small = img.resize((width * SCALE, height * SCALE), Image.Resampling.LANCZOS)
    small.save(output_path("MAIN_GIF.jpg"), "JPEG", quality=88, optimize=True,
               progressive=False, subsampling="4:2:0", icc_profile=srgb_profile_bytes())


# ---------------------------------------------------------------- checks

def gif_info(path):
    data = open(path, "rb").read()
    info = {"magic": data[:6].decode("latin-1"),
            "size": struct.unpack("<HH", data[6:10]),
            "gct": (2 << (data[10] & 7)) if data[10] & 0x80 else 0}
    pos = 13 + 3 * info["gct"]
    frames, transparent = 0, None
    while pos < len(data):
        b = data[pos]
        if b == 0x3B:
            break
        if b == 0x21:
            label = data[pos + 1]
            pos += 2
            if label == 0xF9 and data[pos] == 4 and data[pos + 1] & 1:
                transparent = data[pos + 4]
            while data[pos]:
                pos += data[pos] + 1
            pos += 1
        elif b == 0x2C:
            frames += 1
            flags = data[pos + 9]
            pos += 10
            if flags & 0x80:
                pos += 3 * (2 << (flags & 7))
            pos += 1  # LZW minimum code size
            while data[pos]:
                pos += data[pos] + 1
            pos += 1
        else:
            raise ValueError("%s: unexpected block 0x%02x" % (path, b))
    info["frames"] = frames
    info["transparent"] = transparent
    info["bytes"] = len(data)
    return info


def jpeg_info(path):
    data = open(path, "rb").read()
    info = {"jfif": data[:4] == b"\xff\xd8\xff\xe0" and data[6:11] == b"JFIF\0",
            "icc": False, "baseline": False, "bytes": len(data)}
    pos = 2
    while pos < len(data) and data[pos] == 0xFF:
        marker = data[pos + 1]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        seg = data[pos + 4:pos + 2 + length]
        if marker == 0xE2 and seg.startswith(b"ICC_PROFILE\0"):
            info["icc"] = True
        if marker == 0xC0:
            info["baseline"] = True
            info["size"] = (struct.unpack(">H", seg[3:5])[0], struct.unpack(">H", seg[1:3])[0])
            info["components"] = seg[5]
        if marker == 0xDA:
            break
        pos += 2 + length
    return info


def verify():
    ok = True

    def check(cond, text):
        nonlocal ok
        print(("ok    " if cond else "FAIL  ") + text)
        ok = ok and cond

    expected = [("LEFT_HEADER_GIF.gif", (160, 39), 32, None),
                ("MIDDLE_HEADER_GIF.gif", (337, 39), 16, None),
                ("RIGHT_HEADER_GIF.gif", (164, 39), 32, None),
                ("BISM_GIF.gif", (289, 43), 256, 255)]
    for name, size, colours, transparent in expected:
        info = gif_info(os.path.join(HERE, name))
        check(info["magic"] == "GIF89a", "%s: magic %s" % (name, info["magic"]))
        check(info["size"] == size, "%s: %dx%d pixels" % ((name,) + info["size"]))
        check(info["gct"] == colours, "%s: global colour table of %d entries" % (name, info["gct"]))
        check(info["transparent"] == transparent, "%s: transparent index %s" % (name, info["transparent"]))
        check(info["frames"] == 1, "%s: %d frame(s), %d bytes" % (name, info["frames"], info["bytes"]))

    # the ground of the invocation is the transparent entry and nothing else is
    bism = Image.open(os.path.join(HERE, "BISM_GIF.gif"))
    hist = bism.histogram()
    corners = [bism.getpixel(p) for p in ((0, 0), (288, 0), (0, 42), (288, 42))]
    check(corners == [255] * 4 and 0 < hist[255] < 289 * 43,
          "BISM_GIF.gif: ground is index 255 (%d px), ink uses %d other entries"
          % (hist[255], sum(1 for c in hist[:255] if c)))

    # the header pieces join the strip without a seam
    mid = Image.open(os.path.join(HERE, "MIDDLE_HEADER_GIF.gif")).convert("RGB")
    lh = Image.open(os.path.join(HERE, "LEFT_HEADER_GIF.gif")).convert("RGB")
    rh = Image.open(os.path.join(HERE, "RIGHT_HEADER_GIF.gif")).convert("RGB")
    col = [mid.getpixel((0, y)) for y in range(39)]
    check(all(mid.getpixel((336, y)) == col[y] for y in range(39))
          and [lh.getpixel((159, y)) for y in range(39)] == col
          and [rh.getpixel((0, y)) for y in range(39)] == col,
          "header pieces share the strip's edge column")

    info = jpeg_info(os.path.join(HERE, "MAIN_GIF.jpg"))
    check(info["jfif"], "MAIN_GIF.jpg: starts FF D8 FF E0 with JFIF")
    check(info["baseline"] and info.get("components") == 3, "MAIN_GIF.jpg: baseline, %s components"
          % info.get("components"))
    check(info.get("size") == (283, 324), "MAIN_GIF.jpg: %sx%s pixels" % info.get("size", (0, 0)))
    check(info["icc"], "MAIN_GIF.jpg: embedded ICC profile, %d bytes" % info["bytes"])
    with Image.open(os.path.join(HERE, "MAIN_GIF.jpg")) as im:
        desc = ImageCms.getProfileDescription(ImageCms.ImageCmsProfile(
            io.BytesIO(im.info["icc_profile"]))).strip()
    check("sRGB" in desc, "MAIN_GIF.jpg: profile is %r" % desc)
    return ok


def main():
    if not features.check("raqm"):
        sys.exit("Pillow lacks the raqm layout engine (install libraqm0)")
    global SCALE, SS
    draw_headers()
    draw_bism()
    draw_main()
    # The same drawings at twice the size, from a canvas twice as fine.
    SCALE, SS = 2, 2 * SS
    draw_headers()
    draw_bism()
    draw_main()
    sys.exit(0 if verify() else 1)


if __name__ == "__main__":
    main()
