#!/usr/bin/python3
"""Draws practice theme D into resources/sprites/D/: the practice game as another site would
show it ("Moonlit", a night-blue arcade), with other card art, other pictures, other colours,
other typefaces for its numbers and its own site header, break page and home button. Only
the geometry is the practice game's (sim/render/layout.h, the same numbers as in
tools/gen_artwork.py), because the reader's layout is fixed. No template or font of the
program is cut from these pictures: theme D is the art a resource pack is proved on.

Run with Debian's Python and PIL (python3-pil), the DejaVu and Liberation fonts
(fonts-dejavu-core, fonts-liberation2):

    /usr/bin/python3 tools/gen_theme_d.py [resources/sprites/D]

The output is deterministic. The files are named as tools/gen_artwork.py names theme A's
(one rendering: no _A/_B suffixes); the renderer looks them up under "D/". The number digit
sheets are digits_card, digits_total_plain, digits_total_reached, digits_total_over and
digits_target.
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

from artwork_common import (downsample, draw_text_centred, ellipse_mask, fill_masked, mask_shape, panel, paste,
                            rgba, rounded_mask, save_sheet, save_sprite, smooth, vgradient)

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "sprites",
                                                           "D")

LIB = "/usr/share/fonts/truetype/liberation2/"
DEJAVU = "/usr/share/fonts/truetype/dejavu/"


def lib(name, size):
    return ImageFont.truetype(LIB + "Liberation" + name + ".ttf", size)


SANS = "Sans-Regular"
SANS_BOLD = "Sans-Bold"
SERIF_BOLD = "Serif-Bold"
SERIF_BOLD_ITALIC = "Serif-BoldItalic"
SERIF_ITALIC = "Serif-Italic"
MONO_BOLD = "Mono-Bold"

# Geometry shared with sim/render/layout.h (game-area coordinates).
AREA_W, AREA_H = 848, 568
HEADER_H = 32
BOARD = (64, 48)
START = (56, 31)
MENU = (266, 13)
LANE_DX = (0, 171, 366)
UPPER_DX = (0, -195, -366)
CARD_W, CARD_H = 70, 86

# The palette. Number inks (RGB), and the prize markers' colour, which the reader still fixes.
CARD_INK = (150, 20, 40)          # crimson card values
TOTAL_PLAIN = (255, 190, 60)      # amber lane totals...
TOTAL_REACHED = (90, 230, 170)    # ...mint on the target or on 1000...
TOTAL_OVER = (255, 110, 100)      # ...coral past 1000
TARGET_INK = (46, 40, 110)        # indigo lane targets
MARKER = (0x6A, 0x83, 0x80)
WHITE = (255, 255, 255)

NIGHT_TOP, NIGHT_BOTTOM = (44, 36, 92), (20, 18, 52)
PLUM = (86, 30, 64)
GOLD = (240, 196, 88)
GOLD_DARK = (176, 122, 40)
IVORY = (255, 248, 232)
PARCHMENT = (250, 242, 226)
LED_PLATE = (30, 36, 58)
LAVENDER = (200, 190, 240)


def save(name, img, opaque=False):
    save_sprite(OUT, name, img, opaque)


# ----------------------------------------------------------------------------------------
# Digits: crisp two-colour glyphs on white sheets (the renderer copies every pixel that is not
# white), in typefaces of their own: an italic serif for card values (it draws 0 and 0
# touching), seven-segment digits drawn here for the lane totals, a monospace for targets.

def crisp_text_glyph(text, f, ink, rows):
    w = int(f.getlength(text)) + 12
    img = Image.new("RGB", (w, 64), WHITE)
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    d.text((6, 0), text, font=f, fill=ink)
    cols = [x for x in range(w) if any(img.getpixel((x, y)) != WHITE for y in range(64))]
    return img.crop((cols[0], rows[0], cols[-1] + 1, rows[1] + 1))


def text_digit_rows(f):
    img = Image.new("L", (400, 64), 0)
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    d.text((6, 0), "0123456789", font=f, fill=255)
    ys = [y for y in range(64) if any(img.getpixel((x, y)) for x in range(400))]
    return ys[0], ys[-1]


def touching(a, b):
    """Two glyphs side by side, no blank column between them: one glyph of the font."""
    out = Image.new("RGB", (a.width + b.width, max(a.height, b.height)), WHITE)
    out.paste(a, (0, 0))
    out.paste(b, (a.width, 0))
    return out


SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
            "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def segment_glyph(ch, ink, w=13, h=19, t=3, slant=3, k=8):
    """A seven-segment digit: each segment a hexagon with a small gap at the joints, the whole
    leaning right by `slant` pixels over its height. Drawn k times larger and thresholded, so
    the glyph is crisp."""
    W = w + slant
    big = Image.new("L", (W * k, h * k), 0)
    d = ImageDraw.Draw(big)

    def at(x, y):
        return ((x + slant * (h - y) / h) * k, y * k)

    g, s = 0.55, t / 2
    xl, xr = s, w - s
    yt, ym, yb = s, h / 2, h - s

    def horizontal(y):
        return [at(xl + g, y), at(xl + g + s, y - s), at(xr - g - s, y - s), at(xr - g, y), at(xr - g - s, y + s),
                at(xl + g + s, y + s)]

    def vertical(x, y0, y1):
        return [at(x, y0 + g), at(x + s, y0 + g + s), at(x + s, y1 - g - s), at(x, y1 - g), at(x - s, y1 - g - s),
                at(x - s, y0 + g + s)]

    shapes = {"a": horizontal(yt), "g": horizontal(ym), "d": horizontal(yb), "f": vertical(xl, yt, ym),
              "e": vertical(xl, ym, yb), "b": vertical(xr, yt, ym), "c": vertical(xr, ym, yb)}
    for seg in SEGMENTS[ch]:
        d.polygon(shapes[seg], fill=255)
    cover = big.resize((W, h), Image.BOX)
    img = Image.new("RGB", (W, h), WHITE)
    px, cv = img.load(), cover.load()
    for y in range(h):
        for x in range(W):
            if cv[x, y] >= 110:
                px[x, y] = ink
    cols = [x for x in range(W) if any(px[x, y] != WHITE for y in range(h))]
    return img.crop((cols[0], 0, cols[-1] + 1, h))


def digit_sheets():
    card = lib(SERIF_BOLD_ITALIC, 27)
    rows = text_digit_rows(card)
    glyphs = [crisp_text_glyph(str(i), card, CARD_INK, rows) for i in range(10)]
    glyphs.append(touching(glyphs[0], glyphs[0]))  # the pair "00"
    save_sheet(OUT, "digits_card", glyphs)
    for name, ink in (("plain", TOTAL_PLAIN), ("reached", TOTAL_REACHED), ("over", TOTAL_OVER)):
        save_sheet(OUT, "digits_total_" + name, [segment_glyph(str(i), ink) for i in range(10)])
    target = lib(MONO_BOLD, 14)
    rows = text_digit_rows(target)
    save_sheet(OUT, "digits_target", [crisp_text_glyph(str(i), target, TARGET_INK, rows) for i in range(10)])


def ui_font(name, f):
    """Anti-aliased text as coverage (white on black); the renderer tints it."""
    asc, desc = f.getmetrics()
    h = asc + desc
    glyphs = []
    for code in range(32, 127):
        ch = chr(code)
        adv = max(1, int(math.ceil(f.getlength(ch))))
        g = Image.new("RGB", (adv, h), (0, 0, 0))
        ImageDraw.Draw(g).text((0, 0), ch, font=f, fill=WHITE)
        glyphs.append(g)
    save_sheet(OUT, name, glyphs, paper=(0, 0, 0), gap=1)


def fonts():
    ui_font("font_small", lib(SANS_BOLD, 11))
    ui_font("font_text", lib(SANS, 15))
    ui_font("font_bold", lib(SANS_BOLD, 16))
    ui_font("font_title", lib(SERIF_BOLD_ITALIC, 25))


# ----------------------------------------------------------------------------------------
# Shapes

def star_points(cx, cy, r_out, r_in, n, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def crescent(size, colour, cut_colour=(0, 0, 0, 0), offset=0.28):
    """A crescent moon on transparent ground."""
    def draw(d, s, img):
        d.ellipse([0, 0, size * s - 1, size * s - 1], fill=colour + (255,))
        o = size * offset * s
        d.ellipse([o, -o * 0.35, size * s - 1 + o, size * s - 1 - o * 0.35], fill=cut_colour)
    return smooth(size, size, draw)


def night_sky(w, h, seed, top=NIGHT_TOP, bottom=NIGHT_BOTTOM, stars=140, keep_clear=()):
    """A night gradient with a scatter of one- and two-pixel stars (none inside keep_clear)."""
    img = vgradient(w, h, top, bottom)
    px = img.load()
    rng = random.Random(seed)
    for _ in range(stars):
        x, y = rng.randrange(w), rng.randrange(h)
        if any(x0 - 4 <= x <= x1 + 4 and y0 - 4 <= y <= y1 + 4 for (x0, y0, x1, y1) in keep_clear):
            continue
        light = rng.choice([(190, 190, 230), (230, 220, 170), (150, 150, 200)])
        px[x, y] = light + (255,)
        if rng.random() < 0.2 and x + 1 < w:
            px[x + 1, y] = tuple(c * 3 // 4 for c in light) + (255,)
    return img


def outline_ring(w, h, colour, radius=8, width=2, fill=None):
    img = rgba(w, h)
    m = rounded_mask(w, h, radius)
    inner = rounded_mask(w, h, max(1, radius - width), inset=width)
    from PIL import ImageChops
    img = fill_masked(img, Image.new("RGBA", (w, h), colour), ImageChops.subtract(m, inner))
    if fill:
        img = fill_masked(img, Image.new("RGBA", (w, h), fill), inner)
    return img


def pill(w, h, text, f, top, bottom, border, ink, shadow_ink=None):
    img = panel(w, h, h // 2, top, bottom, border, border_w=2, highlight=(255, 255, 255, 50))
    draw_text_centred(img, (w / 2, h / 2), text, f, ink + (255,), shadow_colour=shadow_ink)
    return img


def crisp_rosette(size, ring_a, ring_b, rim, seed_phase=0.0):
    """A round badge whose inside is a crisp pattern of rings and sectors, two pixels a step, so
    that it matches at one position only."""
    def draw(d, s, img):
        d.ellipse([0, 0, size * s - 1, size * s - 1], fill=rim + (255,))
    img = smooth(size, size, draw)
    px = img.load()
    c = size / 2 - 0.5
    for y in range(2, size - 2):
        for x in range(2, size - 2):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            if r > size / 2 - 2.5:
                continue
            sector = int(((math.atan2(dy, dx) + seed_phase) % (2 * math.pi)) / (2 * math.pi) * 8)
            ring = int(r / 2.0)
            px[x, y] = (ring_a if (sector + ring) % 2 == 0 else ring_b) + (255,)
    return img


# ----------------------------------------------------------------------------------------
# Site: header, home button, loading page, break page

def header():
    bar = vgradient(1, HEADER_H, (60, 40, 96), (30, 24, 64))
    px = bar.load()
    px[0, HEADER_H - 2] = GOLD_DARK + (255,)
    px[0, HEADER_H - 1] = GOLD + (255,)
    save("header_fill", bar, opaque=True)
    logo = rgba(230, HEADER_H)
    logo = paste(logo, crescent(22, GOLD), (10, 4))
    d = ImageDraw.Draw(logo)
    d.text((40, 3), "Moonlit", font=lib(SERIF_BOLD_ITALIC, 20), fill=(250, 240, 220))
    d.text((124, 10), "arcade", font=lib(SANS, 13), fill=(190, 180, 230))
    save("header_logo", logo)


def house_icon():
    """The site's home button (23 x 23): a gold tile with a night-blue house, its frame crisp."""
    def draw(d, s, img):
        d.rectangle([0, 0, 23 * s, 23 * s], fill=GOLD + (255,))
        d.polygon([(11.5 * s, 3.5 * s), (3 * s, 11 * s), (20 * s, 11 * s)], fill=(36, 30, 80, 255))
        d.rectangle([5 * s, 10.5 * s, 18 * s, 19 * s], fill=(36, 30, 80, 255))
        d.rectangle([9.5 * s, 13 * s, 13.5 * s, 19 * s], fill=GOLD + (255,))
        d.rectangle([5 * s, 4 * s, 7.5 * s, 8 * s], fill=(36, 30, 80, 255))
    img = smooth(23, 23, draw)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 22, 22], outline=(40, 24, 70, 255), width=1)
    d.point([(1, 1), (21, 1), (1, 21), (21, 21)], fill=(255, 236, 170, 255))
    save("house", img, opaque=True)


def loading_page():
    img = night_sky(AREA_W, AREA_H, 11)
    card = panel(420, 190, 20, (64, 52, 120), (44, 36, 92), GOLD_DARK, border_w=2)
    img = paste(img, card, (214, 150))
    img = paste(img, crescent(40, GOLD), (240, 170))
    draw_text_centred(img, (440, 205), "Thousand Trails", lib(SERIF_BOLD_ITALIC, 30), (250, 240, 220, 255))
    draw_text_centred(img, (424, 250), "The night's game is on its way...", lib(SERIF_ITALIC, 16),
                      (200, 190, 240, 255))
    bar = panel(300, 18, 9, (24, 20, 52), (34, 30, 66), GOLD_DARK)
    img = paste(img, bar, (274, 278))
    save("bg_loading", img, opaque=True)
    save("loading_fill", vgradient(4, 12, (255, 226, 140), (230, 160, 50)), opaque=True)


def break_page():
    """The site's page between games: it covers the whole page, header included."""
    W, H = 848, 600
    img = vgradient(W, H, (236, 232, 248), (220, 214, 240))
    d = ImageDraw.Draw(img)
    band = night_sky(W, 57, 5, (60, 40, 96), (36, 28, 76), stars=60)
    img.paste(band, (0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 57, W, 59], fill=GOLD + (255,))
    img = paste(img, crescent(30, GOLD), (22, 13))
    d = ImageDraw.Draw(img)
    d.text((62, 12), "Moonlit", font=lib(SERIF_BOLD_ITALIC, 26), fill=(250, 240, 220))
    d.text((172, 22), "take five, the board will wait", font=lib(SERIF_ITALIC, 15), fill=(200, 190, 240))
    card = panel(560, 150, 24, (255, 252, 244), (246, 240, 252), (170, 150, 210), border_w=2)
    img = paste(img, card, (144, 220))
    draw_text_centred(img, (424, 252), "Intermission", lib(SERIF_BOLD_ITALIC, 26), PLUM + (255,))
    draw_text_centred(img, (424, 288), "Your table is kept exactly as you left it.", lib(SANS, 15),
                      (90, 70, 110, 255))
    draw_text_centred(img, (424, 310), "Pour some tea; the moon is not going anywhere.", lib(SANS, 15),
                      (90, 70, 110, 255))
    for i, (cx, cy) in enumerate(((120, 520), (730, 500), (640, 560), (200, 470))):
        r = 6 + (i % 2) * 3
        img = paste(img, smooth(2 * r, 2 * r, lambda dd, s, im, r=r: dd.polygon(
            star_points(r * s, r * s, r * s, r * 0.45 * s, 4), fill=(190, 170, 240, 255))), (cx - r, cy - r))
    draw_text_centred(img, (424, 578), "Moonlit arcade \u00b7 card games after dark", lib(SANS, 12),
                      (120, 110, 150, 255))
    save("bg_break", img, opaque=True)
    f = lib(SANS_BOLD, 16)
    colours = ((255, 226, 130), (236, 178, 64), (130, 80, 20))
    ink = (44, 30, 90)
    save("btn_continue", pill(180, 44, "CONTINUE", f, *colours, ink))
    save("btn_backtogame", pill(200, 44, "BACK TO GAME", f, *colours, ink))
    save("btn_continuegame", pill(240, 44, "CONTINUE GAME", f, *colours, ink))


# ----------------------------------------------------------------------------------------
# The board

def slot(w, h, colour=(200, 190, 255, 90)):
    return outline_ring(w, h, colour, radius=9, width=1, fill=(10, 8, 30, 60))


def board_background():
    bx, by = BOARD
    clear = [(bx + 140, by + 185, bx + 610, by + 310)]  # lanes: plates and card areas stay clean
    img = night_sky(AREA_W, AREA_H, 4, keep_clear=clear)
    glow = rgba(AREA_W, AREA_H)
    m = ellipse_mask(AREA_W, AREA_H, (120, 150, AREA_W - 120, AREA_H - 40)).point(lambda v: v * 26 // 255)
    img = Image.alpha_composite(img, fill_masked(glow, Image.new("RGBA", (AREA_W, AREA_H), (140, 120, 255, 255)), m))
    em = crisp_rosette(31, GOLD, PLUM, (250, 236, 200))
    img = paste(img, em, (bx - 16 - em.width // 2, by + 8 - em.height // 2))
    d = ImageDraw.Draw(img)
    d.text((bx + 6, by - 6), "Thousand Trails", font=lib(SERIF_BOLD_ITALIC, 23), fill=(250, 236, 200))
    d.text((bx + 200, by + 2), "by moonlight", font=lib(SERIF_ITALIC, 14), fill=(190, 180, 240))
    for dx in UPPER_DX:
        img = paste(img, slot(70, 86), (bx + 526 + dx + 1, by + 31))
    for k in range(2):
        img = paste(img, slot(70, 86), (bx + 330 + 130 * k, by + 370))
    img = paste(img, slot(71, 86), (bx + 199, by + 371))
    img = paste(img, slot(50, 44, (200, 190, 255, 60)), (bx + 32, by + 388))
    img = paste(img, slot(66, 75, (200, 190, 255, 60)), (bx + 623, by + 383))
    small = lib(SANS_BOLD, 11)
    for text, cx, cy in (("SHUFFLE", bx + 57, by + 452), ("DRAW PILE", bx + 234, by + 470),
                         ("SWEEP", bx + 656, by + 470), ("IN HAND", bx + 365, by + 470),
                         ("NEXT UP", bx + 495, by + 470)):
        draw_text_centred(img, (cx, cy), text, small, (200, 190, 240, 255))
    for i, dx in enumerate(LANE_DX):
        # The total: a lit display on a dark plate.
        plate = panel(102, 30, 5, LED_PLATE, LED_PLATE, (120, 110, 170), border_w=2)
        img = paste(img, plate, (bx + 143 + dx, by + 188))
        img = paste(img, slot(69, 86, (230, 210, 150, 120)), (bx + 161 + dx, by + 219))
        img = paste(img, target_plate(), (bx + 82 + dx, by + 266))
        draw_text_centred(img, (bx + 195 + dx, by + 178), "TRAIL %d" % (i + 1), small, (190, 180, 240, 255))
    save("bg_board", img, opaque=True)


def target_plate():
    """A parchment label left of a lane's card area, a little star first; the target is drawn
    at run time."""
    w, h = 79, 23
    img = rgba(w, h)
    m = mask_shape(w, h, lambda d, s: d.rounded_rectangle([0, 0, (w + 10) * s, h * s - 1], radius=11 * s, fill=255))
    img = fill_masked(img, Image.new("RGBA", (w, h), GOLD_DARK + (255,)), m)
    m2 = mask_shape(w, h, lambda d, s: d.rounded_rectangle([2 * s, 2 * s, (w + 10) * s, (h - 2) * s - 1],
                                                            radius=9 * s, fill=255))
    img = fill_masked(img, Image.new("RGBA", (w, h), PARCHMENT + (255,)), m2)
    star = smooth(10, 10, lambda d, s, i: d.polygon(star_points(5 * s, 5 * s, 5 * s, 2 * s, 5),
                                                    fill=GOLD_DARK + (255,)))
    img = paste(img, star, (4, 6))
    for x in range(w - 3, w):
        for y in range(2, h - 2):
            img.putpixel((x, y), PARCHMENT + (255,))
    return img


# ----------------------------------------------------------------------------------------
# Cards (70 x 86). A card's middle (the reader's value rectangles, rows 27 to 58) shows only
# its value or its picture.

RIBBON = {25: (64, 150, 210), 50: (70, 160, 110), 75: (220, 150, 50), 100: (120, 90, 200), 200: (60, 60, 90)}


def card_face(face=IVORY, border=(110, 96, 150)):
    img = rgba(CARD_W, CARD_H)
    img = fill_masked(img, Image.new("RGBA", (CARD_W, CARD_H), border + (255,)), rounded_mask(CARD_W, CARD_H, 9))
    img = fill_masked(img, Image.new("RGBA", (CARD_W, CARD_H), face + (255,)), rounded_mask(CARD_W, CARD_H, 8, inset=2))
    return img


def corner_marks(img, colour, label):
    """A sash across the top-left corner and the label in the lower right."""
    sash = mask_shape(CARD_W, CARD_H, lambda d, s: d.polygon(
        [(2 * s, 14 * s), (14 * s, 2 * s), (26 * s, 2 * s), (2 * s, 26 * s)], fill=255))
    img = fill_masked(img, Image.new("RGBA", (CARD_W, CARD_H), colour + (255,)), sash)
    img = fill_masked(img, Image.new("RGBA", (CARD_W, CARD_H), colour + (255,)),
                      mask_shape(CARD_W, CARD_H, lambda d, s: d.rounded_rectangle(
                          [4 * s, 64 * s, 66 * s, 82 * s], radius=6 * s, fill=255)))
    draw_text_centred(img, (CARD_W // 2, 73), label, lib(SANS_BOLD, 11), (255, 255, 255, 255))
    gem = smooth(10, 10, lambda d, s, i: d.polygon([(5 * s, 0), (10 * s, 5 * s), (5 * s, 10 * s), (0, 5 * s)],
                                                   fill=colour + (255,)))
    return paste(img, gem, (55, 7))


def number_cards():
    for v, colour in RIBBON.items():
        save("card_%d" % v, corner_marks(card_face(), colour, "%d PTS" % v))


def moon_digits(text, light, dark, outline):
    """The bonus cards' large numerals: a gradient face inside a dark outline, drawn smooth."""
    f = lib(SERIF_BOLD, 27 * 4)
    x0, y0, x1, y1 = f.getbbox(text)
    W, H = (x1 - x0) // 4 + 6, (y1 - y0) // 4 + 6
    big = Image.new("L", (W * 4, H * 4), 0)
    ImageDraw.Draw(big).text((12 - x0, 12 - y0), text, font=f, fill=255)
    m = big.resize((W, H), Image.BOX)
    from PIL import ImageFilter
    ring = big.filter(ImageFilter.MaxFilter(9)).resize((W, H), Image.BOX)
    img = rgba(W, H)
    img = fill_masked(img, Image.new("RGBA", (W, H), outline + (255,)), ring)
    return fill_masked(img, vgradient(W, H, light, dark), m)


def bonus_cards():
    styles = {150: ((200, 250, 250), (60, 150, 170), (16, 40, 60)),
              200: ((236, 220, 255), (130, 96, 210), (30, 16, 60)),
              300: ((255, 226, 140), (200, 120, 40), (60, 30, 10))}
    for v, (light, dark, outline) in styles.items():
        img = card_face((36, 30, 72), (200, 170, 90))
        for i in range(5):  # a band of small stars along the top
            img = paste(img, smooth(6, 6, lambda d, s, im: d.polygon(star_points(3 * s, 3 * s, 3 * s, 1.2 * s, 4),
                                                                     fill=light + (255,))), (10 + 11 * i, 8))
        digits = moon_digits(str(v), light, dark, outline)
        img = paste(img, digits, ((CARD_W - digits.width) // 2, 43 - digits.height // 2))
        draw_text_centred(img, (CARD_W // 2, 74), "BONUS", lib(SANS_BOLD, 10), light + (255,))
        save("card_bonus_%d" % v, img)


def picture(kind, size=44):
    """The special cards' pictures, on transparent ground; no reds (a card's middle holds no
    colour near the card values' crimson)."""
    S = size

    def draw(d, s, img):
        c = S * s / 2
        if kind == "remedy2":    # a bandage on a teal tile
            d.rounded_rectangle([3 * s, 3 * s, (S - 3) * s, (S - 3) * s], radius=10 * s, fill=(30, 150, 150, 255))
            band = [(10 * s, 28 * s), (28 * s, 10 * s), (34 * s, 16 * s), (16 * s, 34 * s)]
            d.polygon(band, fill=(255, 240, 210, 255))
            for dx, dy in ((-2, -2), (2, 2), (-2, 2), (2, -2)):
                d.ellipse([c + (dx - 1) * s, c + (dy - 1) * s, c + (dx + 1) * s, c + (dy + 1) * s],
                          fill=(200, 160, 110, 255))
        elif kind == "remedy3":  # a tent against the storm
            d.polygon([(c, 5 * s), (4 * s, 38 * s), ((S - 4) * s, 38 * s)], fill=(140, 110, 220, 255))
            d.polygon([(c, 5 * s), (c - 7 * s, 38 * s), (c + 7 * s, 38 * s)], fill=(90, 60, 170, 255))
            d.polygon([(c, 20 * s), (c - 5 * s, 38 * s), (c + 5 * s, 38 * s)], fill=(30, 20, 60, 255))
            d.line([(2 * s, 39 * s), ((S - 2) * s, 39 * s)], fill=(60, 50, 100, 255), width=int(2 * s))
        elif kind == "remedy4":  # three drops against the fire
            for cx, cy in ((c, 12 * s), (13 * s, 30 * s), ((S - 13) * s, 30 * s)):
                d.polygon([(cx, cy - 10 * s), (cx - 7 * s, cy + 1 * s), (cx + 7 * s, cy + 1 * s)],
                          fill=(50, 120, 230, 255))
                d.ellipse([cx - 7 * s, cy - 5 * s, cx + 7 * s, cy + 9 * s], fill=(50, 120, 230, 255))
                d.ellipse([cx - 3 * s, cy, cx, cy + 5 * s], fill=(200, 230, 255, 255))
        elif kind == "lift":     # a gold key
            d.ellipse([5 * s, 5 * s, 23 * s, 23 * s], fill=GOLD_DARK + (255,))
            d.ellipse([10 * s, 10 * s, 18 * s, 18 * s], fill=(0, 0, 0, 0))
            d.line([(19 * s, 19 * s), (38 * s, 38 * s)], fill=GOLD_DARK + (255,), width=int(5 * s))
            d.line([(30 * s, 30 * s), (25 * s, 35 * s)], fill=GOLD_DARK + (255,), width=int(4 * s))
            d.line([(35 * s, 35 * s), (30 * s, 40 * s)], fill=GOLD_DARK + (255,), width=int(4 * s))
        elif kind == "wild":     # the site's crescent and a star on night blue
            d.ellipse([1 * s, 1 * s, (S - 1) * s, (S - 1) * s], fill=(40, 34, 90, 255))
            d.ellipse([8 * s, 7 * s, 34 * s, 33 * s], fill=GOLD + (255,))
            d.ellipse([15 * s, 3 * s, 41 * s, 29 * s], fill=(40, 34, 90, 255))
            d.polygon(star_points(31 * s, 31 * s, 8 * s, 3.2 * s, 5), fill=(150, 230, 250, 255))
    return smooth(size, size, draw)


def picture_cards():
    for kind, label, colour in (("remedy2", "MEND", (30, 150, 150)), ("remedy3", "CAMP", (110, 80, 200)),
                                ("remedy4", "DOUSE", (50, 120, 230)), ("lift", "UNLOCK", (200, 140, 40)),
                                ("wild", "MOON", (44, 36, 92))):
        img = corner_marks(card_face(), colour, label)
        p = picture(kind)
        img = paste(img, p, ((CARD_W - p.width) // 2, 43 - p.height // 2))
        save("card_" + kind, img)


def card_back():
    """Deep teal with gold crescents: nothing like the night-blue table it lies on, so that the
    draw pile's picture never matches its empty place."""
    img = card_face((22, 96, 112), GOLD_DARK)
    px = img.load()
    # Crisp crescent stamps in a lattice, gold on night blue.
    for y in range(4, CARD_H - 4):
        for x in range(4, CARD_W - 4):
            cx, cy = (x - 4) % 12 - 5.5, (y - 4) % 14 - 6.5
            if cx * cx + cy * cy <= 16 and (cx - 1.6) ** 2 + (cy + 1.2) ** 2 > 10:
                px[x, y] = (210, 170, 80, 255)
    ring = outline_ring(CARD_W, CARD_H, GOLD + (255,), radius=8, width=2)
    return Image.alpha_composite(img, ring)


def deck_sprite():
    back = card_back()
    img = rgba(72, 87)
    under = card_face((16, 70, 84), (120, 90, 40))
    img = paste(img, under, (2, 1))
    img = paste(img, under, (1, 0))
    img = paste(img, back, (0, 0))
    save("deck", img)
    save("card_back", back)


def hazard(kind, size=40):
    """Road-sign diamonds: amber with a dark rim, and a symbol of its own."""
    S = size

    def draw(d, s, img):
        c = S * s / 2
        d.polygon([(c, 0), (S * s - 1, c), (c, S * s - 1), (0, c)], fill=(40, 26, 20, 255))
        d.polygon([(c, 3 * s), ((S - 3) * s, c), (c, (S - 3) * s), (3 * s, c)], fill=(252, 200, 50, 255))
        if kind == 2:    # a broken axle: two crossed bars
            d.line([(12 * s, 12 * s), (28 * s, 28 * s)], fill=(40, 30, 30, 255), width=int(5 * s))
            d.line([(28 * s, 12 * s), (12 * s, 28 * s)], fill=(40, 30, 30, 255), width=int(5 * s))
            d.ellipse([16 * s, 16 * s, 24 * s, 24 * s], fill=(252, 200, 50, 255))
        elif kind == 3:  # lightning
            d.polygon([(23 * s, 8 * s), (13 * s, 22 * s), (19 * s, 22 * s), (15 * s, 33 * s), (28 * s, 17 * s),
                       (21 * s, 17 * s), (25 * s, 8 * s)], fill=(36, 30, 90, 255))
        else:            # a flame
            d.polygon([(c, 8 * s), (12 * s, 24 * s), (14 * s, 31 * s), (26 * s, 31 * s), (28 * s, 24 * s)],
                      fill=(230, 90, 20, 255))
            d.ellipse([13 * s, 20 * s, 27 * s, 33 * s], fill=(230, 90, 20, 255))
            d.polygon([(c, 18 * s), (16 * s, 27 * s), (c, 32 * s), (24 * s, 27 * s)], fill=(60, 20, 10, 255))
    return smooth(size, size, draw)


def lane_extras():
    for k in (2, 3, 4):
        save("hazard_%d" % k, hazard(k))
    w, h = 50, 22
    img = panel(w, h, 11, (226, 220, 255), LAVENDER, (70, 50, 130), border_w=2)
    draw_text_centred(img, (w // 2, h // 2), "MAX 50", lib(SANS_BOLD, 12), (50, 30, 100, 255))
    save("limit", img)
    img = panel(66, 18, 9, (80, 70, 130), (50, 44, 96), GOLD, border_w=1)
    draw_text_centred(img, (33, 9), "FINISHED", lib(SANS_BOLD, 10), (255, 236, 180, 255))
    save("lane_closed", img)


def recall_button():
    w, h = 50, 44
    img = panel(w, h, 22, (80, 50, 120), (50, 28, 80), GOLD, border_w=2)
    px = img.load()
    # Two crisp arcs of arrows, chasing each other round.
    cx, cy = w / 2 - 0.5, h / 2 - 0.5
    for y in range(h):
        for x in range(w):
            r = math.hypot(x - cx, y - cy)
            a = math.degrees(math.atan2(y - cy, x - cx)) % 360
            if 10 <= r <= 14 and (20 <= a <= 160 or 200 <= a <= 340):
                px[x, y] = (255, 226, 140, 255)
    d = ImageDraw.Draw(img)
    d.polygon([(cx + 16, cy - 6), (cx + 8, cy - 6), (cx + 12, cy + 1)], fill=(255, 226, 140, 255))
    d.polygon([(cx - 16, cy + 6), (cx - 8, cy + 6), (cx - 12, cy - 1)], fill=(255, 226, 140, 255))
    save("recall", img)
    save("pip", smooth(8, 8, lambda d, s, i: d.polygon(star_points(4 * s, 4 * s, 4 * s, 1.8 * s, 4),
                                                       fill=GOLD + (255,))))
    save("pip_used", smooth(8, 8, lambda d, s, i: d.polygon(star_points(4 * s, 4 * s, 4 * s, 1.8 * s, 4),
                                                            fill=(160, 150, 210, 90))))


def clear_button():
    w, h = 66, 75
    img = panel(w, h, 12, (236, 230, 255), (200, 190, 240), (70, 50, 130), border_w=2)
    draw_text_centred(img, (w // 2, 16), "SWEEP", lib(SANS_BOLD, 13), (50, 30, 100, 255))

    def draw(d, s, i):   # a crescent broom: a handle and a fan of straws
        d.line([(33 * s, 26 * s), (33 * s, 44 * s)], fill=(120, 80, 40, 255), width=int(3 * s))
        d.polygon([(22 * s, 44 * s), (44 * s, 44 * s), (52 * s, 66 * s), (14 * s, 66 * s)], fill=(90, 70, 170, 255))
        for x in range(18, 50, 5):
            d.line([(x * s, 48 * s), ((x - 3) * s, 65 * s)], fill=(220, 210, 255, 255), width=int(1.5 * s))
    img = Image.alpha_composite(img, smooth(w, h, draw))
    save("clear", img)


# ----------------------------------------------------------------------------------------
# Buttons, start screen, menus

GAME_BUTTON = ((120, 200, 230), (40, 120, 180), (20, 50, 90))
GAME_INK = (255, 255, 255)


def buttons():
    f = lib(SANS_BOLD, 16)
    save("btn_next", pill(112, 38, "ONWARD", lib(SANS_BOLD, 15), *GAME_BUTTON, GAME_INK, shadow_ink=(20, 40, 80, 255)))
    save("btn_play", pill(150, 56, "DEAL", lib(SERIF_BOLD_ITALIC, 26), *GAME_BUTTON, GAME_INK,
                          shadow_ink=(20, 40, 80, 255)))
    save("btn_again_won", pill(108, 50, "ENCORE", lib(SANS_BOLD, 15), (255, 230, 140), (236, 170, 50), (120, 70, 10),
                               (70, 30, 20)))
    save("btn_again_lost", pill(108, 50, "RETRY", lib(SANS_BOLD, 16), (150, 140, 200), (80, 70, 140), (30, 24, 70),
                                (255, 255, 255)))
    return pill(121, 46, "BEGIN", lib(SANS_BOLD, 17), *GAME_BUTTON, GAME_INK, shadow_ink=(20, 40, 80, 255))


def start_emblem():
    """The start screen's emblem: a crisp checkered ring round a question mark."""
    size = 33
    img = crisp_rosette(size, (236, 200, 110), (60, 40, 110), (250, 240, 220), seed_phase=math.pi / 8)
    d = ImageDraw.Draw(img)
    d.ellipse([7, 7, 25, 25], fill=(60, 40, 110, 255))
    d.fontmode = "1"
    f = lib(SERIF_BOLD_ITALIC, 18)
    x0, y0, x1, y1 = f.getbbox("?")
    d.text((16.5 - (x1 + x0) / 2, 16.5 - (y1 + y0) / 2), "?", font=f, fill=(255, 244, 220, 255))
    return img


def start_screen(new_game):
    img = night_sky(AREA_W, AREA_H, 8)
    pnl = panel(768, 520, 28, (64, 52, 120), (40, 32, 86), GOLD_DARK, border_w=3)
    img = paste(img, pnl, (40, 16))
    q = start_emblem()
    sx, sy = START
    img = paste(img, q, (sx - q.width // 2, sy - q.height // 2))
    draw_text_centred(img, (424, 74), "Thousand Trails", lib(SERIF_BOLD_ITALIC, 42), (255, 236, 180, 255),
                      (20, 16, 40, 200), (2, 2))
    draw_text_centred(img, (424, 112), "three trails under the moon, each to exactly 1000", lib(SERIF_ITALIC, 17),
                      (200, 190, 240, 255))
    rules = ["Lay the card in hand on a trail, or trade it for the next one",
             "or for any of the three cards along the top.",
             "A trail on its mark earns a bonus; exactly 1000 earns more.",
             "Storms, fires and broken axles close a trail until mended;",
             "under MAX 50 only the 25s and 50s will do."]
    for i, line in enumerate(rules):
        draw_text_centred(img, (424, 152 + 22 * i), line, lib(SANS, 15), (226, 220, 250, 255))
    img = paste(img, new_game, (sx + 317, sy + 233))
    d = ImageDraw.Draw(img)
    d.text((sx + 24, sy - 9), "Before you deal", font=lib(SANS_BOLD, 14), fill=(255, 226, 140))
    save("bg_start", img, opaque=True)


def frame_piece():
    """The end cap of the menu plaque (the menu screens' anchor): a crisp mosaic of gold and plum
    around a pale stone, irregular so that it matches at one position only."""
    w, h = 30, 30

    def draw(d, s, img):
        d.rounded_rectangle([0, 0, w * s - 1, h * s - 1], radius=15 * s, fill=(30, 20, 50, 255))
    img = smooth(w, h, draw)
    px = img.load()
    rng = random.Random(2026)
    cells = {(cx, cy): rng.random() < 0.5 for cx in range(16) for cy in range(16)}
    for y in range(3, h - 3):
        for x in range(3, w - 3):
            if (x - 14.5) ** 2 + (y - 14.5) ** 2 > 12.5 ** 2:
                continue
            px[x, y] = (236, 196, 96, 255) if cells[(x // 2, y // 2)] else (96, 40, 80, 255)
    for y in range(h):
        for x in range(w):
            if (x - 14.5) ** 2 + (y - 14.5) ** 2 <= 12:
                px[x, y] = (240, 236, 255, 255)
    return img


def menu_background():
    img = night_sky(AREA_W, AREA_H, 6, (60, 34, 80), (30, 18, 50), stars=200)
    pnl = panel(800, 520, 26, PARCHMENT, (240, 228, 208), (120, 80, 60), border_w=4)
    img = paste(img, pnl, (24, 36))
    mx, my = MENU
    plaque = panel(340, 36, 18, (110, 44, 80), PLUM, GOLD_DARK, border_w=3)
    img = paste(img, plaque, (mx - 8, my - 18))
    fp = frame_piece()
    img = paste(img, fp, (mx - fp.width // 2, my - fp.height // 2))
    fp2 = frame_piece().transpose(Image.ROTATE_180)
    img = paste(img, fp2, (mx + 332 - fp2.width // 2, my - fp2.height // 2))
    save("bg_menu", img, opaque=True)


def prize_cards():
    w, h = 96, 132
    img = rgba(w, h)
    img = fill_masked(img, Image.new("RGBA", (w, h), GOLD_DARK + (255,)), rounded_mask(w, h, 14))
    img = fill_masked(img, vgradient(w, h, (110, 44, 80), (70, 24, 56)), rounded_mask(w, h, 12, inset=3))
    px = img.load()
    for y in range(8, h - 8):
        for x in range(8, w - 8):
            if (x + 2 * y) % 16 == 0 or (x - 2 * y) % 16 == 0:
                px[x, y] = (140, 70, 100, 255)
    disc = smooth(30, 30, lambda d, s, i: (d.ellipse([0, 0, 30 * s - 1, 30 * s - 1], fill=GOLD + (255,)),
                                           d.ellipse([3 * s, 3 * s, 27 * s - 1, 27 * s - 1], fill=(40, 16, 36, 255))))
    img = paste(img, disc, (w // 2 - 15, h // 2 - 15))
    # The marker: a flat 6 x 6 gem of exactly the marker colour, on dark ground.
    for y in range(6):
        for x in range(6):
            if (x in (0, 5)) and (y in (0, 5)):
                continue
            img.putpixel((w // 2 - 3 + x, h // 2 - 3 + y), MARKER + (255,))
    save("prize_back", img)
    front = panel(w, h, 14, (255, 248, 230), (250, 230, 180), GOLD_DARK, border_w=3)
    front = paste(front, crescent(46, GOLD_DARK), (w // 2 - 23, 22))
    save("prize_front", front)


def results_panels():
    for won in (True, False):
        w, h = 420, 250
        if won:
            img = panel(w, h, 24, (255, 246, 220), (250, 226, 170), GOLD_DARK, border_w=4)
            draw_text_centred(img, (w // 2, 46), "A winning night!", lib(SERIF_BOLD_ITALIC, 34), PLUM + (255,),
                              (255, 255, 255, 200))
            img = paste(img, crescent(34, GOLD_DARK), (28, 28))
            img = paste(img, crescent(34, GOLD_DARK), (w - 62, 28))
        else:
            img = panel(w, h, 24, (246, 240, 252), (220, 212, 240), (110, 90, 160), border_w=4)
            draw_text_centred(img, (w // 2, 46), "The moon has set", lib(SERIF_BOLD_ITALIC, 32), (90, 50, 90, 255),
                              (255, 255, 255, 200))
        save("results_" + ("won" if won else "lost"), img)


def main_menu_logo():
    w, h = 520, 130
    img = rgba(w, h)
    img = paste(img, crescent(70, GOLD_DARK), (10, 20))
    draw_text_centred(img, (w // 2 + 32, 52), "Thousand Trails", lib(SERIF_BOLD_ITALIC, 50), (120, 50, 20, 255))
    draw_text_centred(img, (w // 2 + 30, 50), "Thousand Trails", lib(SERIF_BOLD_ITALIC, 50), (200, 130, 40, 255))
    draw_text_centred(img, (w // 2 + 30, 102), "a card game for the small hours", lib(SERIF_ITALIC, 17),
                      (110, 60, 60, 255))
    save("logo", img)


def main():
    os.makedirs(OUT, exist_ok=True)
    digit_sheets()
    fonts()
    header()
    house_icon()
    loading_page()
    board_background()
    number_cards()
    bonus_cards()
    picture_cards()
    deck_sprite()
    lane_extras()
    recall_button()
    clear_button()
    new_game = buttons()
    start_screen(new_game)
    menu_background()
    prize_cards()
    results_panels()
    main_menu_logo()
    break_page()


if __name__ == "__main__":
    main()
