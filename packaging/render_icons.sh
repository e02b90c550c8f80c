#!/usr/bin/env bash
# Renders the icon's larger sizes from packaging/velmora.svg into
# forms/MainForm/WindowIcon<N>.png, where the main window takes its icon from
# and the install takes the hicolor icons from. 16 and 32 are not rendered:
# forms/MainForm/draw_images.py draws them on the pixel grid, which keeps them
# crisp where a scaled-down vector blurs the book's lines.
# Run from anywhere by hand after changing the SVG; needs librsvg2-bin (the
# build uses the committed PNGs).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
svg="$root/packaging/velmora.svg"
for size in 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "$root/forms/MainForm/WindowIcon$size.png" "$svg"
done
