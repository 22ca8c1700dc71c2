#!/usr/bin/env python3
"""Draws the program's icon, a hamburger, from one list of shapes: as a scalable SVG, as the
window's 32 x 32 PNG of at most 256 colours, at 192 and 512 pixels for the web page's
manifest, and at 512 pixels as a maskable icon for Android's launchers. Standard library only;
run it again after changing a shape.

    python3 tools/make-icon.py resources/
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32  # the box the shapes are drawn in, and the window icon's size
SAMPLES = 4  # per pixel and axis, for smooth edges
LARGE_SIZES = (192, 512)  # the page's manifest icons
LARGE_SAMPLES = 2  # enough where a pixel is a sixth of a shape unit or less

# A launcher cuts a maskable icon to a shape of its own (circle, squircle, rounded square), and
# keeps at least the circle of 40 % of the width round the centre: the hamburger stands inside
# that circle, with a pixel to spare for its smoothed edge, on a background that fills the
# whole square. The background is the page's own (calendar/palette.hpp, windowBackground, the
# manifest's background_color), so the launcher's shape and the splash screen match.
MASKABLE_SIZE = 512
MASKABLE_SAFE_RADIUS = 0.4
MASKABLE_BACKGROUND = "#C0C0FF"

# (kind, colour, geometry) in a 32 x 32 box, drawn in order, later over earlier.
# ellipse: cx, cy, rx, ry, keep ("top", "bottom" or "all" of it); rect: x, y, w, h, corner radius
SHAPES = [
    ("ellipse", "#C8842E", (16, 14, 14, 11, "top")),      # top bun
    ("rect", "#C8842E", (2, 13, 28, 3, 1)),               # its rim
    ("ellipse", "#FFF3C4", (10, 7.5, 1.4, 0.8, "all")),   # sesame
    ("ellipse", "#FFF3C4", (16, 5.5, 1.4, 0.8, "all")),
    ("ellipse", "#FFF3C4", (22, 7.5, 1.4, 0.8, "all")),
    ("ellipse", "#FFF3C4", (13, 10.5, 1.4, 0.8, "all")),
    ("ellipse", "#FFF3C4", (19, 10.5, 1.4, 0.8, "all")),
    ("rect", "#3FA535", (1, 16, 30, 3, 1.5)),             # lettuce
    ("rect", "#F5C400", (3, 18.5, 26, 2, 0.5)),           # cheese
    ("rect", "#6B3A1E", (2, 20, 28, 4, 2)),               # patty
    ("rect", "#C8842E", (2, 24, 28, 3, 0)),               # bottom bun
    ("ellipse", "#C8842E", (16, 27, 14, 3, "bottom")),
]


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def inside(kind, geometry, x, y):
    if kind == "ellipse":
        cx, cy, rx, ry, keep = geometry
        if keep == "top" and y > cy:
            return False
        if keep == "bottom" and y < cy:
            return False
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1
    rx, ry, w, h, r = geometry
    if not (rx <= x <= rx + w and ry <= y <= ry + h):
        return False
    # outside the rounded corners?
    nx = min(max(x, rx + r), rx + w - r)
    ny = min(max(y, ry + r), ry + h - r)
    return (x - nx) ** 2 + (y - ny) ** 2 <= r * r


def vertical_extent(kind, geometry):
    if kind == "ellipse":
        _, cy, _, ry, _ = geometry
        return cy - ry, cy + ry
    _, y, _, h, _ = geometry
    return y, y + h


def outline_points(kind, geometry):
    """Points on each shape's outline, dense enough that the farthest of them from a centre is
    within a hundredth of a shape unit of the shape's own farthest point."""
    if kind == "ellipse":
        cx, cy, rx, ry, keep = geometry
        for step in range(3600):
            angle = 2 * math.pi * step / 3600
            x, y = cx + rx * math.cos(angle), cy + ry * math.sin(angle)
            if (keep == "top" and y > cy) or (keep == "bottom" and y < cy):
                y = cy  # the cut edge, which the half's ends bound
            yield x, y
        return
    x, y, w, h, r = geometry
    for ccx, ccy in ((x + r, y + r), (x + w - r, y + r), (x + r, y + h - r), (x + w - r, y + h - r)):
        for step in range(360):
            angle = 2 * math.pi * step / 360
            yield ccx + r * math.cos(angle), ccy + r * math.sin(angle)


def maskable_placement(size):
    """The centre, in shape units, and the pixels per shape unit that put the hamburger's
    farthest point from its centre on the safe circle, less a pixel."""
    points = [p for kind, _, geometry in SHAPES for p in outline_points(kind, geometry)]
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    reach = max(math.hypot(x - cx, y - cy) for x, y in points)
    return (cx, cy), (MASKABLE_SAFE_RADIUS * size - 1) / reach


def render(size=SIZE, samples=SAMPLES, placement=None, background=None):
    """The shapes in a square of `size` pixels: filling it (32 units to the side), or, given a
    placement, centred there at that many pixels per unit. Uncovered parts are transparent, or
    the background colour if one is given."""
    if placement:
        (cx, cy), pixels_per_unit = placement
        scale = 1 / pixels_per_unit
        left, top_edge = cx - size / 2 * scale, cy - size / 2 * scale
    else:
        scale = SIZE / size  # shape units per pixel
        left = top_edge = 0
    under = rgb(background) if background else None
    extents = [vertical_extent(kind, geometry) for kind, _, geometry in SHAPES]
    pixels = []
    for py in range(size):
        # Only the shapes that reach this row of pixels are asked.
        top, bottom = top_edge + py * scale, top_edge + (py + 1) * scale
        shapes = [(kind, rgb(fill), geometry) for (kind, fill, geometry), (low, high) in zip(SHAPES, extents)
                  if high >= top and low <= bottom]
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = left + (px + (sx + 0.5) / samples) * scale
                    y = top_edge + (py + (sy + 0.5) / samples) * scale
                    colour = under
                    for kind, fill, geometry in shapes:
                        if inside(kind, geometry, x, y):
                            colour = fill
                    if colour:
                        r += colour[0]; g += colour[1]; b += colour[2]; a += 255
            n = samples * samples
            covered = a / 255
            if covered:
                pixel = (round(r / covered), round(g / covered), round(b / covered), round(a / n))
            else:
                pixel = (0, 0, 0, 0)
            pixels.append(pixel)
    return pixels


def quantise(pixels, levels):
    step = 255 / (levels - 1)
    return [tuple(round(round(c / step) * step) for c in p) if p[3] else (0, 0, 0, 0) for p in pixels]


def write_png(path, pixels, size=SIZE):
    # Fewer distinct colours until they fit an indexed image of 256 entries.
    levels = 256
    palette = sorted(set(pixels))
    while len(palette) > 256:
        levels //= 2
        pixels = quantise(pixels, levels)
        palette = sorted(set(pixels))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    # The page's icons are fetched on a phone's first visit: of the palette in colour order or in
    # order of use, and of zlib's ways of compressing, the smallest file is kept. Each row is
    # unfiltered, which suits an indexed image best.
    def compressed(order):
        index = {p: i for i, p in enumerate(order)}
        raw = b"".join(b"\0" + bytes(index[pixels[y * size + x]] for x in range(size)) for y in range(size))
        ways = (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED, zlib.Z_RLE)
        packed = []
        for strategy in ways:
            packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9, strategy)
            packed.append(packer.compress(raw) + packer.flush())
        return min(packed, key=len)

    uses = {}
    for p in pixels:
        uses[p] = uses.get(p, 0) + 1
    orders = (palette, sorted(palette, key=lambda p: (-uses[p], p)))
    palette, data = min(((order, compressed(order)) for order in orders), key=lambda choice: len(choice[1]))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(p[:3]) for p in palette))
    # An image with no transparent pixel has no transparency table, and so is opaque to every
    # reader.
    if any(p[3] != 255 for p in palette):
        png += chunk(b"tRNS", bytes(p[3] for p in palette))
    png += chunk(b"IDAT", data)
    png += chunk(b"IEND", b"")
    path.write_bytes(png)
    return len(palette)


def write_svg(path):
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">',
             "  <title>Hamburger</title>"]
    for kind, fill, geometry in SHAPES:
        if kind == "ellipse":
            cx, cy, rx, ry, keep = geometry
            if keep == "all":
                parts.append(f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"/>')
            else:
                sweep = 1 if keep == "top" else 0
                parts.append(f'  <path d="M {cx - rx} {cy} A {rx} {ry} 0 0 {sweep} {cx + rx} {cy} Z" fill="{fill}"/>')
        else:
            x, y, w, h, r = geometry
            parts.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"/>')
    parts.append("</svg>")
    path.write_text("\n".join(parts) + "\n")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "resources")
    out.mkdir(parents=True, exist_ok=True)
    colours = write_png(out / "pollen-calendar.png", render())
    write_svg(out / "pollen-calendar.svg")
    print(f"pollen-calendar.png: {SIZE}x{SIZE}, {colours} colours; pollen-calendar.svg")
    for size in LARGE_SIZES:
        name = f"pollen-calendar-{size}.png"
        colours = write_png(out / name, render(size, LARGE_SAMPLES), size)
        print(f"{name}: {size}x{size}, {colours} colours")
    name = f"pollen-calendar-maskable-{MASKABLE_SIZE}.png"
    placement = maskable_placement(MASKABLE_SIZE)
    pixels = render(MASKABLE_SIZE, LARGE_SAMPLES, placement, MASKABLE_BACKGROUND)
    colours = write_png(out / name, pixels, MASKABLE_SIZE)
    print(f"{name}: {MASKABLE_SIZE}x{MASKABLE_SIZE}, {colours} colours, opaque; "
          f"the hamburger at {placement[1]:.2f} pixels per unit, within the middle {2 * MASKABLE_SAFE_RADIUS:.0%} circle")


if __name__ == "__main__":
    main()
