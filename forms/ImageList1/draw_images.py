#!/usr/bin/python3
# Draws the chapter index's two 16 x 16 pictures (image 0: a closed white book
# lying flat, black outline, grey shadow; image 1: the same book with a cyan
# cover and a small four-pointed sparkle at its upper left).
# Run from the repository root: /usr/bin/python3 forms/ImageList1/draw_images.py
# Needs python3-pil.
from PIL import Image, ImageDraw
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def book(cover):
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # shadow below and to the right
    d.polygon([(4, 13), (14, 13), (15, 10), (15, 12), (14, 14), (4, 14)], fill=(128, 128, 128, 255))
    # pages block (lying flat, seen slightly from above)
    d.polygon([(2, 9), (12, 9), (14, 6), (14, 8), (12, 12), (2, 12)], fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    # cover
    d.polygon([(2, 9), (5, 4), (15, 4), (12, 9)], fill=cover, outline=(0, 0, 0, 255))
    # page lines on the front edge
    d.line([(3, 10), (11, 10)], fill=(160, 160, 160, 255))
    d.line([(3, 11), (11, 11)], fill=(160, 160, 160, 255))
    d.line([(2, 12), (12, 12)], fill=(0, 0, 0, 255))
    d.line([(12, 9), (12, 12)], fill=(0, 0, 0, 255))
    d.line([(12, 12), (15, 7)], fill=(0, 0, 0, 255))
    d.line([(15, 4), (15, 7)], fill=(0, 0, 0, 255))
    return img


chapter = book((255, 255, 255, 255))
chapter.save(os.path.join(HERE, "0.png"))

home = book((0, 255, 255, 255))
d = ImageDraw.Draw(home)
sparkle = (255, 200, 0, 255)
for x, y in [(2, 0), (2, 1), (2, 3), (2, 4), (0, 2), (1, 2), (3, 2), (4, 2), (2, 2)]:
    d.point((x, y), fill=sparkle)
home.save(os.path.join(HERE, "1.png"))
