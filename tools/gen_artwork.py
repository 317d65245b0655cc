#!/usr/bin/python3
"""Draws every sprite of the practice game and its site into resources/sprites/.

Run with Debian's Python and PIL (python3-pil) and the DejaVu fonts (fonts-dejavu-core):

    /usr/bin/python3 tools/gen_artwork.py [resources/sprites]

The output is deterministic. The renderer (sim/render) places these pictures; the positions
baked into the backgrounds below are the same numbers as sim/render/layout.h, in game-area
coordinates (page coordinates minus the 32-pixel site header).

Files: NAME.png holds the colours; NAME_a.png, when present, the opacity as grey levels.
Glyph sheets (digits_*, font_*) mark each glyph's columns with red pixels in row 0.
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw

from artwork_common import (BOLD, COND_BOLD, SANS, SERIF_BOLD, downsample, draw_text_centred, ellipse_mask,
                            fill_masked, font, mask_shape, panel, paste, rgba, rounded_mask, save_sheet,
                            save_sprite, smooth, text_size, vgradient)

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "sprites")

# Geometry shared with sim/render/layout.h (game-area coordinates).
AREA_W, AREA_H = 848, 568
HEADER_H = 32
BOARD = (64, 48)    # board anchor
START = (56, 31)    # start screen anchor (centre of the question-mark emblem)
MENU = (266, 13)    # menu anchor (centre of the frame piece)
LANE_DX = (0, 171, 366)
UPPER_DX = (0, -195, -366)

# Colours the reader looks for (0x00BBGGRR constants written as RGB here).
CARD_INK = (0x05, 0x34, 0x3B)
TOTAL_BLACK = (0, 0, 0)
TOTAL_GREEN = (0x02, 0x9C, 0x14)
TOTAL_YELLOW = (0xDF, 0xBD, 0x20)
TARGET_INK = (0x40, 0x25, 0x18)
MARKER = (0x6A, 0x83, 0x80)
WHITE = (255, 255, 255)

HEADER_GREY = (46, 46, 50)


def save(name, img, opaque=False):
    save_sprite(OUT, name, img, opaque)


# ----------------------------------------------------------------------------------------
# Digit styles read by the board reader: crisp two-colour glyphs, no anti-aliasing, so that
# every rendered number is exactly ink on white.

def crisp_glyph(text, f, ink, rows):
    """Renders text without anti-aliasing; crops to its ink columns and to `rows` (top, bottom)."""
    w = int(f.getlength(text)) + 8
    img = Image.new("RGB", (w, 64), WHITE)
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    d.text((4, 0), text, font=f, fill=ink)
    cols = [x for x in range(w) if any(img.getpixel((x, y)) != WHITE for y in range(64))]
    return img.crop((cols[0], rows[0], cols[-1] + 1, rows[1] + 1))


def digit_rows(f):
    img = Image.new("L", (400, 64), 0)
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    d.text((4, 0), "0123456789", font=f, fill=255)
    ys = [y for y in range(64) if any(img.getpixel((x, y)) for x in range(400))]
    return ys[0], ys[-1]


def joined(a, b):
    """Two glyphs side by side with no blank column between them: one glyph of the font."""
    out = Image.new("RGB", (a.width + b.width, max(a.height, b.height)), WHITE)
    out.paste(a, (0, 0))
    out.paste(b, (a.width, 0))
    return out


def digit_sheet(name, f, ink, pair):
    rows = digit_rows(f)
    glyphs = [crisp_glyph(str(i), f, ink, rows) for i in range(10)]
    glyphs.append(joined(glyphs[int(pair[0])], glyphs[int(pair[1])]))
    save_sheet(OUT, name, glyphs)


def digit_sheets():
    card = font(BOLD, 28)
    digit_sheet("digits_card", card, CARD_INK, "10")
    total = font(COND_BOLD, 25)
    digit_sheet("digits_total_black", total, TOTAL_BLACK, "10")
    digit_sheet("digits_total_green", total, TOTAL_GREEN, "10")
    digit_sheet("digits_total_yellow", total, TOTAL_YELLOW, "10")
    digit_sheet("digits_target", font(COND_BOLD, 14), TARGET_INK, "70")


def ui_font(name, f, extra_rows=0):
    """Anti-aliased text as coverage (white on black); the renderer tints it."""
    asc, desc = f.getmetrics()
    h = asc + desc + extra_rows
    glyphs = []
    for code in range(32, 127):
        ch = chr(code)
        adv = max(1, int(math.ceil(f.getlength(ch))))
        g = Image.new("RGB", (adv, h), (0, 0, 0))
        ImageDraw.Draw(g).text((0, 0), ch, font=f, fill=WHITE)
        glyphs.append(g)
    save_sheet(OUT, name, glyphs, paper=(0, 0, 0), gap=1)


def fonts():
    ui_font("font_small", font(BOLD, 12))
    ui_font("font_text", font(SANS, 14))
    ui_font("font_bold", font(BOLD, 16))
    ui_font("font_title", font(SERIF_BOLD, 24))
    ui_font("font_huge", font(SERIF_BOLD, 40))


# ----------------------------------------------------------------------------------------
# Site header and pages

def house_icon():
    """The site's home button: a white house on the header's dark grey (23 x 23), pinned to the
    page's right edge below the header."""
    def draw(d, s, img):
        d.rectangle([0, 0, 23 * s, 23 * s], fill=HEADER_GREY + (255,))
        d.polygon([(11.5 * s, 4 * s), (3.5 * s, 11.5 * s), (19.5 * s, 11.5 * s)], fill=WHITE + (255,))
        d.rectangle([6 * s, 11 * s, 17 * s, 18 * s], fill=WHITE + (255,))
        d.rectangle([10 * s, 13.5 * s, 13 * s, 18 * s], fill=HEADER_GREY + (255,))
        d.rectangle([14.5 * s, 5 * s, 16.5 * s, 8 * s], fill=WHITE + (255,))
    img = smooth(23, 23, draw)
    # A crisp white frame on the outermost pixels makes the button a rounded tile and pins the
    # locator's match to one position: shifted by a pixel, the frame falls on grey.
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, 22, 22], radius=4, outline=(235, 235, 240, 255), width=1)
    save("house", img, opaque=True)


def header():
    bar = vgradient(1, HEADER_H, (58, 58, 64), (40, 40, 44))
    px = bar.load()
    for y in range(8, 27):
        px[0, y] = HEADER_GREY + (255,)
    px[0, HEADER_H - 1] = (230, 126, 34, 255)
    save("header_fill", bar, opaque=True)
    logo = rgba(190, HEADER_H)
    star = smooth(22, 22, lambda d, s, i: d.polygon(star_points(11 * s, 11 * s, 10 * s, 4.2 * s, 5),
                                                   fill=(245, 166, 35, 255)))
    logo = paste(logo, star, (8, 5))
    d = ImageDraw.Draw(logo)
    d.text((36, 6), "Playfield", font=font(BOLD, 16), fill=(250, 250, 250))
    d.text((123, 9), "games", font=font(SANS, 12), fill=(190, 190, 198))
    save("header_logo", logo)


def star_points(cx, cy, r_out, r_in, n, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def page_backdrop(top, bottom):
    return vgradient(AREA_W, AREA_H, top, bottom)


def loading_page():
    img = page_backdrop((236, 238, 242), (214, 218, 226))
    card = panel(420, 190, 14, (255, 255, 255), (244, 246, 250), (200, 205, 215))
    img = paste(img, card, (214, 150))
    draw_text_centred(img, (424, 205), "Thousand Trails", font(SERIF_BOLD, 30), (60, 70, 90))
    draw_text_centred(img, (424, 245), "Loading the game...", font(SANS, 15), (110, 118, 135))
    bar = panel(300, 18, 9, (226, 230, 238), (236, 239, 244), (190, 196, 208))
    img = paste(img, bar, (274, 278))
    save("bg_loading", img, opaque=True)
    fill = vgradient(4, 12, (120, 190, 255), (40, 120, 220))
    save("loading_fill", fill, opaque=True)


# ----------------------------------------------------------------------------------------
# The board

def felt(theme):
    if theme == "A":
        img = page_backdrop((54, 128, 96), (34, 96, 72))
    else:
        img = page_backdrop((44, 102, 128), (28, 74, 100))
    # A soft lighter pool in the middle of the table.
    glow = rgba(AREA_W, AREA_H)
    m = ellipse_mask(AREA_W, AREA_H, (60, 40, AREA_W - 60, AREA_H - 20)).point(lambda v: v * 40 // 255)
    glow = fill_masked(glow, Image.new("RGBA", (AREA_W, AREA_H), (255, 255, 255, 255)), m)
    return Image.alpha_composite(img, glow)


def slot_outline(w, h, colour=(255, 255, 255, 70)):
    img = rgba(w, h)
    m = rounded_mask(w, h, 7)
    inner = rounded_mask(w, h, 6, inset=2)
    from PIL import ImageChops
    ring = ImageChops.subtract(m, inner)
    img = fill_masked(img, Image.new("RGBA", (w, h), colour), ring)
    img = fill_masked(img, Image.new("RGBA", (w, h), (0, 0, 0, 40)), inner)
    return img


def swirl_emblem(theme):
    """The board's emblem: a swirl on sand (two renderings). The swirl is drawn crisp, with
    stripes and gaps two pixels wide, so that the emblem matches at one position only and not
    at another zoom."""
    size = 31
    sand = (236, 214, 162) if theme == "A" else (244, 228, 186)
    ink = (128, 72, 24) if theme == "A" else (24, 96, 120)

    def draw(d, s, img):
        d.ellipse([0, 0, size * s - 1, size * s - 1], fill=(120, 84, 40, 255))
        d.ellipse([2 * s, 2 * s, (size - 2) * s - 1, (size - 2) * s - 1], fill=sand + (255,))
    img = smooth(size, size, draw)
    px = img.load()
    c = size / 2 - 0.5
    phase = 0.0 if theme == "A" else math.pi
    for y in range(3, size - 3):
        for x in range(3, size - 3):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            if r > 12.5:
                continue
            # Archimedean spiral r = 4 * turns: two pixels of ink, two of sand.
            t = (math.atan2(dy, dx) + phase) / (2 * math.pi)
            if (r / 4.0 - t) % 1.0 < 0.5:
                px[x, y] = ink + (255,)
    return img


def board_background(theme):
    img = felt(theme)
    bx, by = BOARD
    em = swirl_emblem(theme)
    img = paste(img, em, (bx - 16 - em.width // 2, by + 8 - em.height // 2))
    # Title beside the emblem.
    d = ImageDraw.Draw(img)
    d.text((bx + 6, by - 4), "Thousand Trails", font=font(SERIF_BOLD, 22), fill=(250, 244, 228))
    # Upper row and lower row slots, deck, controls.
    for dx in UPPER_DX:
        img = paste(img, slot_outline(70, 86), (bx + 526 + dx + 1, by + 31))
    for k in range(2):
        img = paste(img, slot_outline(70, 86), (bx + 330 + 130 * k, by + 370))
    img = paste(img, slot_outline(71, 86), (bx + 199, by + 371))
    img = paste(img, slot_outline(50, 44, (255, 255, 255, 50)), (bx + 32, by + 388))
    img = paste(img, slot_outline(66, 75, (255, 255, 255, 50)), (bx + 623, by + 383))
    small = font(BOLD, 11)
    for text, cx, cy in (("RECALL", bx + 57, by + 452), ("DECK", bx + 234, by + 470), ("CLEAR", bx + 656, by + 470),
                         ("CURRENT", bx + 365, by + 470), ("SECOND", bx + 495, by + 470)):
        draw_text_centred(img, (cx, cy), text, small, (235, 240, 230, 255))
    # Lanes: total plate, card area, target plate.
    for i, dx in enumerate(LANE_DX):
        plate = panel(102, 30, 8, WHITE, WHITE, (150, 146, 136), border_w=2)
        img = paste(img, plate, (bx + 143 + dx, by + 188))
        img = paste(img, slot_outline(69, 86, (255, 255, 255, 110)), (bx + 161 + dx, by + 219))
        tgt = target_plate()
        img = paste(img, tgt, (bx + 82 + dx, by + 266))
    save("bg_board_" + theme, img, opaque=True)


def target_plate():
    """White label left of a lane's card area: a flag, then the target number (drawn at run time)."""
    w, h = 79, 23
    img = rgba(w, h)
    m = mask_shape(w, h, lambda d, s: d.rounded_rectangle([0, 0, (w + 10) * s, h * s - 1], radius=7 * s, fill=255))
    img = fill_masked(img, Image.new("RGBA", (w, h), (150, 146, 136, 255)), m)
    m2 = mask_shape(w, h, lambda d, s: d.rounded_rectangle([2 * s, 2 * s, (w + 10) * s, (h - 2) * s - 1], radius=5 * s, fill=255))
    img = fill_masked(img, Image.new("RGBA", (w, h), WHITE + (255,)), m2)
    d = ImageDraw.Draw(img)
    d.line([(6, 5), (6, 18)], fill=(110, 80, 50, 255), width=1)
    d.polygon([(7, 5), (13, 8), (7, 11)], fill=(220, 60, 50, 255))
    # The plate's right side joins the card area; keep its last columns white.
    for x in range(w - 3, w):
        for y in range(2, h - 2):
            img.putpixel((x, y), WHITE + (255,))
    return img


# ----------------------------------------------------------------------------------------
# Cards (70 x 86, drawn one pixel inside the reader's slot rectangles)

CARD_W, CARD_H = 70, 86
BAND = {25: (86, 160, 220), 50: (80, 170, 90), 75: (235, 140, 50), 100: (150, 90, 190), 200: (215, 70, 70)}


def card_base(face=(253, 252, 248), border=(188, 182, 170)):
    img = rgba(CARD_W, CARD_H)
    img = fill_masked(img, Image.new("RGBA", (CARD_W, CARD_H), border + (255,)), rounded_mask(CARD_W, CARD_H, 7))
    img = fill_masked(img, vgradient(CARD_W, CARD_H, face, face), rounded_mask(CARD_W, CARD_H, 6, inset=1))
    return img


def band(img, colour, label):
    top = mask_shape(CARD_W, CARD_H, lambda d, s: d.rounded_rectangle([1 * s, 1 * s, (CARD_W - 1) * s - 1, 15 * s], radius=6 * s, fill=255))
    img = fill_masked(img, Image.new("RGBA", (CARD_W, CARD_H), colour + (255,)), top)
    d = ImageDraw.Draw(img)
    d.rectangle([1, 12, CARD_W - 2, 15], fill=colour + (255,))
    bot = mask_shape(CARD_W, CARD_H, lambda d2, s: d2.rounded_rectangle([1 * s, 72 * s, (CARD_W - 1) * s - 1, (CARD_H - 1) * s - 1], radius=6 * s, fill=255))
    img = fill_masked(img, Image.new("RGBA", (CARD_W, CARD_H), colour + (255,)), bot)
    d.rectangle([1, 72, CARD_W - 2, 75], fill=colour + (255,))
    draw_text_centred(img, (CARD_W // 2, 8), label, font(BOLD, 10), (255, 255, 255, 255))
    draw_text_centred(img, (CARD_W // 2, 79), label, font(BOLD, 10), (255, 255, 255, 255))
    return img


def number_cards():
    for v, colour in BAND.items():
        save("card_%d" % v, band(card_base(), colour, str(v)))


def metal_digits(text, size, light, dark, outline):
    """Large bonus numerals with a vertical metal gradient and a light outline (no dark ink)."""
    f = font(SERIF_BOLD, size)
    w, h, x0, y0 = text_size(f, text)
    W, H = w + 6, h + 6
    big = Image.new("L", (W * 4, H * 4), 0)
    ImageDraw.Draw(big).text(((3 - x0) * 4, (3 - y0) * 4), text, font=font(SERIF_BOLD, size * 4), fill=255)
    m = big.resize((W, H), Image.BOX)
    ring = big.filter(__import__("PIL.ImageFilter", fromlist=["MaxFilter"]).MaxFilter(9)).resize((W, H), Image.BOX)
    img = rgba(W, H)
    img = fill_masked(img, Image.new("RGBA", (W, H), outline + (255,)), ring)
    img = fill_masked(img, vgradient(W, H, light, dark), m)
    # Shine across the upper half.
    shine = mask_shape(W, H, lambda d, s: d.rectangle([0, 0, W * s, int(H * 0.42) * s], fill=90))
    from PIL import ImageChops
    img = fill_masked(img, Image.new("RGBA", (W, H), (255, 255, 255, 255)), ImageChops.multiply(shine, m))
    return img


def bonus_cards():
    silver = dict(light=(236, 238, 244), dark=(140, 146, 160), outline=(112, 118, 132))
    gold = dict(light=(255, 232, 130), dark=(206, 140, 30), outline=(150, 98, 22))
    for v, style, face, colour in ((150, silver, (240, 242, 246), (150, 156, 170)),
                                   (200, silver, (240, 242, 246), (150, 156, 170)),
                                   (300, gold, (255, 249, 230), (214, 160, 40))):
        img = band(card_base(face, (170, 164, 150)), colour, "BONUS")
        digits = metal_digits(str(v), 27, **style)
        img = paste(img, digits, ((CARD_W - digits.width) // 2, 43 - digits.height // 2))
        save("card_bonus_%d" % v, img)


def picture(kind, size=44):
    """The pictures of the special cards, on transparent ground."""
    s_ = size

    def draw(d, s, img):
        c = s_ * s / 2
        if kind == "remedy2":   # first aid: green cross on white
            d.ellipse([1 * s, 1 * s, (s_ - 1) * s, (s_ - 1) * s], fill=(40, 160, 80, 255))
            d.ellipse([4 * s, 4 * s, (s_ - 4) * s, (s_ - 4) * s], fill=(255, 255, 255, 255))
            a = 6.5 * s
            d.rectangle([c - a, 10 * s, c + a, (s_ - 10) * s], fill=(40, 170, 80, 255))
            d.rectangle([10 * s, c - a, (s_ - 10) * s, c + a], fill=(40, 170, 80, 255))
        elif kind == "remedy3":  # umbrella against the storm
            d.pieslice([4 * s, 6 * s, (s_ - 4) * s, (s_ + 14) * s], 180, 360, fill=(150, 80, 200, 255))
            for i in range(4):
                x0 = 4 * s + i * (s_ - 8) * s / 4
                d.pieslice([x0, 22 * s, x0 + (s_ - 8) * s / 4, 30 * s], 180, 360, fill=(255, 255, 255, 0))
            d.line([(c, 8 * s), (c, 36 * s)], fill=(120, 80, 50, 255), width=int(2.5 * s))
            d.arc([c - 7 * s, 31 * s, c + 1 * s, 40 * s], 0, 180, fill=(120, 80, 50, 255), width=int(2.5 * s))
            d.pieslice([12 * s, 6 * s, 32 * s, 40 * s], 180, 360, fill=(190, 120, 230, 255))
        elif kind == "remedy4":  # water drop against the fire
            d.polygon([(c, 3 * s), (9 * s, 25 * s), ((s_ - 9) * s, 25 * s)], fill=(60, 140, 230, 255))
            d.ellipse([9 * s, 15 * s, (s_ - 9) * s, 41 * s], fill=(60, 140, 230, 255))
            d.ellipse([15 * s, 23 * s, 21 * s, 33 * s], fill=(190, 225, 255, 255))
        elif kind == "lift":     # green arrow through an open bar
            d.rounded_rectangle([4 * s, 4 * s, (s_ - 4) * s, (s_ - 4) * s], radius=8 * s, fill=(70, 175, 90, 255))
            d.polygon([(c, 8 * s), (10 * s, 22 * s), (18 * s, 22 * s), (18 * s, 36 * s), (26 * s, 36 * s),
                       (26 * s, 22 * s), (34 * s, 22 * s)], fill=(255, 255, 255, 255))
        elif kind == "wild":     # rainbow star
            cols = [(230, 70, 70), (245, 150, 40), (245, 210, 50), (80, 190, 90), (70, 130, 230), (160, 90, 210)]
            for i, col in enumerate(cols):
                r = (21 - i * 3) * s
                d.polygon(star_points(c, c + 1 * s, r, r * 0.45, 5), fill=col + (255,))
        elif kind.startswith("haz"):
            hazard_picture(d, s, kind, s_)
    return smooth(size, size, draw)


def hazard_picture(d, s, kind, s_):
    c = s_ * s / 2
    theme_b = kind.endswith("B")
    ring = (200, 40, 40, 255)
    if theme_b:
        d.rounded_rectangle([1 * s, 1 * s, (s_ - 1) * s, (s_ - 1) * s], radius=7 * s, fill=(250, 196, 40, 255))
        d.rounded_rectangle([4 * s, 4 * s, (s_ - 4) * s, (s_ - 4) * s], radius=5 * s, fill=(255, 250, 235, 255))
    else:
        d.ellipse([1 * s, 1 * s, (s_ - 1) * s, (s_ - 1) * s], fill=ring)
        d.ellipse([5 * s, 5 * s, (s_ - 5) * s, (s_ - 5) * s], fill=(255, 255, 255, 255))
    if kind.startswith("haz2"):   # a cross: dark (A) or red (B)
        col = (55, 55, 60, 255) if not theme_b else (215, 40, 40, 255)
        a = 5 * s
        d.polygon([(c - 12 * s, c - 12 * s + a), (c - 12 * s + a, c - 12 * s), (c + 12 * s, c + 12 * s - a),
                   (c + 12 * s - a, c + 12 * s)], fill=col)
        d.polygon([(c + 12 * s, c - 12 * s + a), (c + 12 * s - a, c - 12 * s), (c - 12 * s, c + 12 * s - a),
                   (c - 12 * s + a, c + 12 * s)], fill=col)
    elif kind.startswith("haz3"):  # a storm cloud with lightning
        cloud = (95, 100, 115, 255) if not theme_b else (70, 90, 140, 255)
        d.ellipse([9 * s, 12 * s, 25 * s, 26 * s], fill=cloud)
        d.ellipse([18 * s, 9 * s, 35 * s, 25 * s], fill=cloud)
        d.rounded_rectangle([9 * s, 18 * s, 36 * s, 27 * s], radius=4 * s, fill=cloud)
        bolt = (250, 200, 30, 255) if not theme_b else (255, 160, 20, 255)
        d.polygon([(22 * s, 24 * s), (16 * s, 33 * s), (21 * s, 33 * s), (18 * s, 40 * s), (28 * s, 29 * s),
                   (23 * s, 29 * s), (26 * s, 24 * s)], fill=bolt)
    else:                          # fire: a flame (A) or a campfire (B)
        if theme_b:
            d.line([(11 * s, 36 * s), (33 * s, 30 * s)], fill=(120, 70, 30, 255), width=int(4 * s))
            d.line([(11 * s, 30 * s), (33 * s, 36 * s)], fill=(140, 85, 40, 255), width=int(4 * s))
        d.polygon([(c, 6 * s), (11 * s, 24 * s), (13 * s, 34 * s), (31 * s, 34 * s), (33 * s, 24 * s)],
                  fill=(235, 80, 30, 255))
        d.ellipse([11 * s, 20 * s, 33 * s, 38 * s], fill=(235, 80, 30, 255))
        d.polygon([(c, 16 * s), (16 * s, 28 * s), (c, 37 * s), (28 * s, 28 * s)], fill=(252, 196, 40, 255))


def picture_cards():
    for kind, label, colour in (("remedy2", "AID", (40, 160, 80)), ("remedy3", "SHELTER", (150, 80, 200)),
                                ("remedy4", "WATER", (60, 140, 230)), ("lift", "LIFT", (70, 175, 90)),
                                ("wild", "WILD", (230, 120, 40))):
        img = band(card_base(), colour, label)
        p = picture(kind)
        img = paste(img, p, ((CARD_W - p.width) // 2, 43 - p.height // 2))
        save("card_" + kind, img)


def card_back():
    img = card_base((60, 88, 170), (30, 50, 110))
    d = ImageDraw.Draw(img)
    for i in range(-CARD_H, CARD_W, 8):
        d.line([(i, 0), (i + CARD_H, CARD_H)], fill=(74, 104, 188, 255), width=2)
    img = fill_masked(img, Image.new("RGBA", (CARD_W, CARD_H), (0, 0, 0, 0)), Image.new("L", (CARD_W, CARD_H), 0))
    edge = card_base((60, 88, 170), (30, 50, 110))
    m = rounded_mask(CARD_W, CARD_H, 6, inset=4)
    from PIL import ImageChops
    keep = ImageChops.invert(m)
    img = fill_masked(img, edge, keep)
    badge = mask_shape(CARD_W, CARD_H, lambda d2, s: d2.rounded_rectangle([12 * s, 10 * s, 58 * s, 40 * s], radius=8 * s, fill=255))
    img = fill_masked(img, Image.new("RGBA", (CARD_W, CARD_H), (255, 255, 255, 255)), badge)
    star = smooth(26, 26, lambda d2, s, i: d2.polygon(star_points(13 * s, 13 * s, 12 * s, 5 * s, 5), fill=(245, 166, 35, 255)))
    img = paste(img, star, (22, 12))
    return img


def deck_sprite():
    back = card_back()
    img = rgba(72, 87)
    under = card_base((44, 66, 130), (26, 40, 90))
    img = paste(img, under, (2, 1))
    img = paste(img, under, (1, 0))
    img = paste(img, back, (0, 0))
    save("deck", img)
    save("card_back", back)


def lane_extras():
    for k in ("haz2A", "haz2B", "haz3A", "haz3B", "haz4A", "haz4B"):
        save("hazard_%s_%s" % (k[3], k[4]), picture(k, 40))
    # The limit marker: the word Limit, dark on a light tag.
    w, h = 50, 22
    img = panel(w, h, 5, (255, 244, 190), (250, 226, 140), (150, 110, 40), border_w=1)
    draw_text_centred(img, (w // 2, h // 2), "Limit", font(BOLD, 14), (60, 40, 20, 255))
    save("limit", img)
    # A closed lane gets a ribbon across the top of its card area.
    img = panel(66, 18, 4, (255, 215, 90), (230, 170, 40), (150, 100, 20), border_w=1)
    draw_text_centred(img, (33, 9), "CLOSED", font(BOLD, 11), (90, 50, 10, 255))
    save("lane_closed", img)


def recall_button(theme):
    w, h = 50, 44
    wood_top, wood_bot = ((226, 186, 128), (190, 140, 80)) if theme == "A" else ((176, 124, 82), (136, 90, 56))
    img = panel(w, h, 12, wood_top, wood_bot, (110, 70, 35), border_w=2)
    ink = (70, 38, 14, 255) if theme == "A" else (30, 18, 10, 255)

    def draw(d, s, i):
        c = (w / 2 * s, h / 2 * s)
        r = 12 * s
        d.arc([c[0] - r, c[1] - r, c[0] + r, c[1] + r], 40, 330, fill=ink, width=int((4 if theme == "A" else 5) * s))
        tip = (c[0] + r * math.cos(math.radians(330)), c[1] + r * math.sin(math.radians(330)))
        d.polygon([(tip[0] + 7 * s, tip[1] - 1 * s), (tip[0] - 4 * s, tip[1] - 7 * s), (tip[0] - 1 * s, tip[1] + 6 * s)], fill=ink)
    img = Image.alpha_composite(img, smooth(w, h, draw))
    save("recall_" + theme, img)
    pip = smooth(8, 8, lambda d, s, i: d.ellipse([0, 0, 8 * s - 1, 8 * s - 1], fill=(250, 220, 110, 255)))
    save("pip", pip)
    pip = smooth(8, 8, lambda d, s, i: d.ellipse([1 * s, 1 * s, 7 * s - 1, 7 * s - 1], fill=(255, 255, 255, 70)))
    save("pip_used", pip)


def clear_button(theme):
    w, h = 66, 75
    img = panel(w, h, 9, (250, 250, 248), (236, 234, 228), (120, 110, 100), border_w=2)
    label = font(BOLD, 14) if theme == "A" else font(COND_BOLD, 15)
    draw_text_centred(img, (w // 2, 16), "CLEAR", label, (40, 36, 34, 255) if theme == "A" else (20, 30, 60, 255))
    red = (214, 48, 48) if theme == "A" else (190, 30, 70)

    def draw(d, s, i):
        if theme == "A":   # an eraser block
            d.rounded_rectangle([10 * s, 27 * s, 56 * s, 63 * s], radius=6 * s, fill=red + (255,))
            d.rectangle([10 * s, 50 * s, 56 * s, 63 * s], fill=(240, 240, 240, 255))
            d.rounded_rectangle([10 * s, 27 * s, 56 * s, 63 * s], radius=6 * s, outline=(130, 30, 30, 255), width=2 * s)
        else:              # a broom head with stripes
            d.polygon([(14 * s, 27 * s), (52 * s, 27 * s), (58 * s, 64 * s), (8 * s, 64 * s)], fill=red + (255,))
            for x in range(14, 56, 7):
                d.line([(x * s, 40 * s), ((x - 2) * s, 63 * s)], fill=(255, 210, 220, 255), width=2 * s)
    img = Image.alpha_composite(img, smooth(w, h, draw))
    save("clear_" + theme, img)


# ----------------------------------------------------------------------------------------
# Buttons with labels

def button(w, h, text, f, top, bottom, border, ink, radius=10, shadow_ink=None):
    img = panel(w, h, radius, top, bottom, border, border_w=2, highlight=(255, 255, 255, 60))
    draw_text_centred(img, (w / 2, h / 2), text, f, ink + (255,), shadow_colour=shadow_ink)
    return img


def buttons():
    for theme in "AB":
        a = theme == "A"
        # Board-independent game buttons: dark letters on light wood (A) or on light green (B).
        wood = ((246, 222, 170), (214, 172, 104), (120, 80, 40)) if a else ((214, 240, 190), (150, 200, 120), (60, 110, 50))
        ink = (60, 34, 12) if a else (20, 60, 20)
        save("btn_newgame_" + theme, button(121, 46, "NEW GAME", font(BOLD, 15) if a else font(COND_BOLD, 16), *wood, ink))
        save("btn_next_" + theme, button(112, 38, "NEXT", font(BOLD, 15) if a else font(COND_BOLD, 16), *wood, ink))
        save("btn_play_" + theme, button(150, 56, "PLAY", font(BOLD, 22) if a else font(COND_BOLD, 24), *wood, ink, radius=14))
        gold = ((255, 226, 120), (232, 172, 40), (140, 90, 10)) if a else ((255, 240, 170), (240, 200, 80), (150, 110, 20))
        save("btn_again_won_" + theme, button(108, 50, "PLAY AGAIN", font(BOLD, 12) if a else font(COND_BOLD, 13), *gold,
                                              (80, 40, 0)))
        steel = ((224, 232, 244), (170, 186, 210), (80, 96, 126)) if a else ((236, 226, 244), (190, 170, 214), (96, 80, 126))
        save("btn_again_lost_" + theme, button(108, 50, "TRY AGAIN", font(BOLD, 13) if a else font(COND_BOLD, 14), *steel,
                                               (30, 40, 70)))
        # The site's break page buttons: white capitals on blue.
        blue = ((76, 150, 240), (30, 100, 210), (20, 70, 160)) if a else ((60, 130, 220), (24, 84, 190), (16, 56, 140))
        f = font(BOLD, 15) if a else font(COND_BOLD, 16)
        save("btn_continue_" + theme, button(180, 44, "CONTINUE", f, *blue, WHITE, radius=22, shadow_ink=(10, 40, 110, 255)))
        save("btn_backtogame_" + theme, button(200, 44, "BACK TO GAME", f, *blue, WHITE, radius=22,
                                               shadow_ink=(10, 40, 110, 255)))
        save("btn_continuegame_" + theme, button(240, 44, "CONTINUE GAME", f, *blue, WHITE, radius=22,
                                                 shadow_ink=(10, 40, 110, 255)))


# ----------------------------------------------------------------------------------------
# Start, menus, prize, results, break page

def wood_panel(w, h):
    img = panel(w, h, 16, (164, 112, 64), (128, 82, 44), (76, 46, 22), border_w=4)
    inner = panel(w - 28, h - 28, 10, (252, 244, 222), (240, 226, 194), (196, 160, 110), border_w=2)
    return paste(img, inner, (14, 14))


def question_emblem():
    """The start screen's emblem: a cream question mark on dark brown."""
    size = 33

    def draw(d, s, img):
        d.ellipse([0, 0, size * s - 1, size * s - 1], fill=(200, 150, 70, 255))
        d.ellipse([2 * s, 2 * s, (size - 2) * s - 1, (size - 2) * s - 1], fill=(78, 44, 20, 255))
    img = smooth(size, size, draw)
    draw_text_centred(img, (size / 2, size / 2 + 1), "?", font(SERIF_BOLD, 24), (250, 234, 196, 255))
    return img


def start_screen(theme):
    img = felt(theme)
    pnl = wood_panel(768, 520)
    img = paste(img, pnl, (40, 16))
    q = question_emblem()
    sx, sy = START
    img = paste(img, q, (sx - q.width // 2, sy - q.height // 2))
    d = ImageDraw.Draw(img)
    draw_text_centred(img, (424, 74), "Thousand Trails", font(SERIF_BOLD, 40), (92, 52, 20, 255), (255, 255, 255, 160))
    draw_text_centred(img, (424, 112), "Build three trails to exactly 1000", font(SANS, 16), (110, 80, 50, 255))
    rules = ["Play the current card onto a trail; swap it with the second card",
             "or with one of the three cards at the top.",
             "Reach a trail's target for a bonus, exactly 1000 for a bigger one.",
             "Storms, fires and accidents block a trail until their remedy comes;",
             "under a Limit only 25 and 50 may be played."]
    for i, line in enumerate(rules):
        draw_text_centred(img, (424, 150 + 22 * i), line, font(SANS, 14), (80, 60, 40, 255))
    btn = Image.open(os.path.join(OUT, "btn_newgame_%s.png" % theme)).convert("RGBA")
    a = Image.open(os.path.join(OUT, "btn_newgame_%s_a.png" % theme)).convert("L")
    btn.putalpha(a)
    # Region 5 of the reader is anchor + (327..427, 242..269); the button covers it.
    img = paste(img, btn, (sx + 317, sy + 233))
    d.text((sx + 24, sy - 9), "How to play", font=font(BOLD, 14), fill=(110, 70, 30))
    save("bg_start_" + theme, img, opaque=True)


def frame_piece():
    """The brown end cap of the menu plaque (the menu screens' anchor): burl wood in two crisp
    tones around a brass rivet. The grain is irregular, so the piece matches at one position
    only and not at another zoom."""
    w, h = 30, 30

    def draw(d, s, img):
        d.rounded_rectangle([0, 0, w * s - 1, h * s - 1], radius=6 * s, fill=(70, 40, 18, 255))
        d.rounded_rectangle([2 * s, 2 * s, (w - 2) * s - 1, (h - 2) * s - 1], radius=4 * s, fill=(132, 84, 42, 255))
    img = smooth(w, h, draw)
    px = img.load()
    rng = random.Random(206)
    cells = {(cx, cy): rng.random() < 0.5 for cx in range(16) for cy in range(16)}
    for y in range(4, h - 4):
        for x in range(4, w - 4):
            light = cells[(x // 2, y // 2)]
            px[x, y] = (156, 104, 52, 255) if light else (78, 44, 18, 255)
    for y in range(h):
        for x in range(w):
            if (x - 14.5) ** 2 + (y - 14.5) ** 2 <= 9:
                px[x, y] = (230, 190, 96, 255)
    return img


def menu_background():
    img = page_backdrop((110, 72, 44), (70, 44, 26))
    # Soft planks.
    d = ImageDraw.Draw(img)
    for y in range(40, AREA_H, 56):
        d.line([(0, y), (AREA_W, y)], fill=(60, 36, 20, 255), width=2)
    pnl = panel(800, 520, 18, (252, 244, 222), (236, 220, 186), (96, 60, 30), border_w=4)
    img = paste(img, pnl, (24, 36))
    mx, my = MENU
    plaque = panel(340, 36, 8, (150, 100, 54), (112, 70, 34), (64, 38, 16), border_w=3)
    img = paste(img, plaque, (mx - 8, my - 18))
    fp = frame_piece()
    img = paste(img, fp, (mx - fp.width // 2, my - fp.height // 2))
    fp2 = frame_piece().transpose(Image.FLIP_LEFT_RIGHT)
    img = paste(img, fp2, (mx + 332 - fp2.width // 2, my - fp2.height // 2))
    save("bg_menu", img, opaque=True)


def prize_cards():
    w, h = 96, 132
    img = rgba(w, h)
    img = fill_masked(img, Image.new("RGBA", (w, h), (90, 20, 40, 255)), rounded_mask(w, h, 10))
    img = fill_masked(img, vgradient(w, h, (180, 40, 70), (130, 24, 50)), rounded_mask(w, h, 8, inset=3))
    d = ImageDraw.Draw(img)
    for i in range(-h, w, 10):
        d.line([(i, 0), (i + h, h)], fill=(196, 60, 90, 255), width=1)
    # Keep the border clean after the stripes.
    edge = rgba(w, h)
    edge = fill_masked(edge, Image.new("RGBA", (w, h), (90, 20, 40, 255)), rounded_mask(w, h, 10))
    from PIL import ImageChops
    img = fill_masked(img, edge, ImageChops.invert(rounded_mask(w, h, 8, inset=3)))
    ring = smooth(30, 30, lambda d2, s, i: (d2.ellipse([0, 0, 30 * s - 1, 30 * s - 1], fill=(250, 214, 120, 255)),
                                           d2.ellipse([3 * s, 3 * s, 27 * s - 1, 27 * s - 1], fill=(150, 30, 60, 255))))
    img = paste(img, ring, (w // 2 - 15, h // 2 - 15))
    # The marker: a flat 6 x 6 gem of exactly the marker colour, on dark ground.
    for y in range(6):
        for x in range(6):
            if (x in (0, 5)) and (y in (0, 5)):
                continue
            img.putpixel((w // 2 - 3 + x, h // 2 - 3 + y), MARKER + (255,))
    save("prize_back", img)
    front = panel(w, h, 10, (255, 250, 230), (250, 230, 170), (170, 120, 30), border_w=3)
    star = smooth(50, 50, lambda d2, s, i: d2.polygon(star_points(25 * s, 25 * s, 24 * s, 10 * s, 5), fill=(245, 180, 30, 255)))
    front = paste(front, star, (w // 2 - 25, 26))
    save("prize_front", front)


def results_panels():
    for won in (True, False):
        w, h = 420, 250
        if won:
            img = panel(w, h, 18, (255, 248, 214), (250, 224, 150), (170, 120, 30), border_w=4)
            draw_text_centred(img, (w // 2, 46), "You won!", font(SERIF_BOLD, 36), (150, 90, 0, 255), (255, 255, 255, 200))
            for cx, cy, r in ((50, 44, 16), (w - 50, 44, 16), (84, 30, 9), (w - 84, 30, 9)):
                st = smooth(2 * r, 2 * r, lambda d, s, i, r=r: d.polygon(star_points(r * s, r * s, r * s, r * 0.42 * s, 5),
                                                                       fill=(245, 176, 30, 255)))
                img = paste(img, st, (cx - r, cy - r))
        else:
            img = panel(w, h, 18, (236, 240, 248), (200, 210, 228), (90, 100, 130), border_w=4)
            draw_text_centred(img, (w // 2, 46), "Game over", font(SERIF_BOLD, 34), (60, 70, 100, 255), (255, 255, 255, 200))
        save("results_" + ("won" if won else "lost"), img)


def main_menu_logo():
    w, h = 520, 130
    img = rgba(w, h)
    draw_text_centred(img, (w // 2 + 2, 52), "Thousand Trails", font(SERIF_BOLD, 48), (70, 40, 16, 255))
    draw_text_centred(img, (w // 2, 50), "Thousand Trails", font(SERIF_BOLD, 48), (196, 120, 40, 255))
    draw_text_centred(img, (w // 2, 100), "three trails  \u2022  one thousand  \u2022  no detours", font(SANS, 16),
                      (110, 80, 50, 255))
    save("logo", img)


def break_page():
    """The site's page between games: it covers the whole page, header included."""
    W, H = 848, 600
    img = vgradient(W, H, (244, 246, 250), (226, 230, 238))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, W, 56], fill=(30, 86, 170, 255))
    d.text((24, 14), "Playfield", font=font(BOLD, 22), fill=(255, 255, 255))
    d.text((140, 21), "a short break between games", font=font(SANS, 14), fill=(200, 220, 250))
    card = panel(560, 150, 14, (255, 255, 255), (248, 250, 253), (200, 206, 218))
    img = paste(img, card, (144, 220))
    draw_text_centred(img, (424, 250), "Thanks for playing Thousand Trails!", font(SERIF_BOLD, 22), (40, 60, 100, 255))
    draw_text_centred(img, (424, 282), "Your game is saved. Stretch, breathe, and come back", font(SANS, 14),
                      (90, 100, 120, 255))
    draw_text_centred(img, (424, 302), "whenever you are ready.", font(SANS, 14), (90, 100, 120, 255))
    draw_text_centred(img, (424, 574), "Playfield \u00b7 free card games for everyone", font(SANS, 12), (130, 136, 150, 255))
    save("bg_break", img, opaque=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    digit_sheets()
    fonts()
    house_icon()
    header()
    loading_page()
    for t in "AB":
        board_background(t)
        recall_button(t)
        clear_button(t)
    number_cards()
    bonus_cards()
    picture_cards()
    deck_sprite()
    lane_extras()
    buttons()
    for t in "AB":
        start_screen(t)
    menu_background()
    prize_cards()
    results_panels()
    main_menu_logo()
    break_page()


if __name__ == "__main__":
    main()
