#!/usr/bin/python3
"""Draws the artwork of Corvane's main window: the skin, the four-state button bitmaps,
the icons and the hint marker, into resources/ui/<id>.png.

Run from the repository root:  /usr/bin/python3 tools/ui_art/make_ui_art.py
Needs Debian's python3-pil and fonts-dejavu-core. The output is committed; rerun the tool
after changing it (the result is deterministic).
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "resources", "ui")
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

SKIN_W, SKIN_H = 227, 328
BUTTON_W, BUTTON_H = 102, 30

# Palette: a calm slate window with one accent per button.
SLATE_TOP = (44, 54, 68)
SLATE_BOTTOM = (28, 34, 44)
PANEL = (236, 240, 244)
PANEL_LINE = (222, 228, 234)
STRIP = (226, 232, 238)
BAR = (20, 24, 31)
PILL = (214, 222, 230)


def font(size, bold=True):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def vertical_gradient(w, h, top, bottom):
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line([(0, y), (w, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return img


def skin():
    img = vertical_gradient(SKIN_W, SKIN_H, SLATE_TOP, SLATE_BOTTOM)
    d = ImageDraw.Draw(img)
    # Hint panel: the panel (control 1009, 212 x 177 at (8, 11)) shows the block of the skin
    # that starts at (8, 11), so the light area covers exactly that block.
    d.rounded_rectangle([5, 8, 222, 191], radius=6, fill=(16, 20, 26))
    d.rectangle([8, 11, 219, 187], fill=PANEL)
    for x in range(18, 220, 20):
        d.line([(x, 11), (x, 187)], fill=PANEL_LINE)
    for y in range(21, 188, 20):
        d.line([(8, y), (219, y)], fill=PANEL_LINE)
    # Counters strip under the panel (status lines 2, 3 and 4, drawn in black).
    d.rounded_rectangle([5, 191, 222, 224], radius=5, fill=STRIP)
    # Button bed (buttons sit at (7, 237), (7, 266), (114, 236), (114, 266)).
    # Its top edge is the first row a collapsed window shows (232).
    d.rounded_rectangle([4, 232, 222, 300], radius=6, fill=(36, 44, 56), outline=(58, 70, 86))
    # Status bar: white main status on the left, black clock in a light pill on the right.
    d.rectangle([0, 303, SKIN_W, SKIN_H], fill=BAR)
    d.line([(0, 303), (SKIN_W, 303)], fill=(70, 84, 102))
    d.rounded_rectangle([164, 307, 224, 325], radius=8, fill=PILL)
    return img


def button(label, base, state):
    """state: normal, hover, pressed, disabled."""
    img = Image.new("RGB", (BUTTON_W, BUTTON_H), (36, 44, 56))
    d = ImageDraw.Draw(img)
    r, g, b = base
    if state == "hover":
        fill = tuple(min(255, int(c * 1.18 + 18)) for c in base)
    elif state == "pressed":
        fill = tuple(int(c * 0.78) for c in base)
    elif state == "disabled":
        grey = int(0.3 * r + 0.59 * g + 0.11 * b)
        fill = (grey // 2 + 40, grey // 2 + 44, grey // 2 + 50)
    else:
        fill = base
    off = 1 if state == "pressed" else 0
    # shadow, body, top highlight
    if state != "pressed":
        d.rounded_rectangle([1, 2, BUTTON_W - 2, BUTTON_H - 1], radius=6, fill=(18, 22, 28))
    d.rounded_rectangle([1, 1 + off, BUTTON_W - 2, BUTTON_H - 3 + off], radius=6, fill=fill)
    hl = tuple(min(255, c + 30) for c in fill)
    d.line([(6, 2 + off), (BUTTON_W - 7, 2 + off)], fill=hl)
    text_col = (150, 156, 164) if state == "disabled" else (255, 255, 255)
    f = font(12)
    w = d.textlength(label, font=f)
    d.text(((BUTTON_W - w) / 2, 7 + off), label, font=f, fill=text_col)
    return img


BUTTONS = {
    # id: (label, colour, state)
    **{i: ("AutoPlay", (46, 160, 96), s) for i, s in zip((150, 151, 152, 164), ("normal", "hover", "pressed", "disabled"))},
    **{i: ("Stop", (214, 84, 62), s) for i, s in zip((153, 154, 155, 159), ("normal", "hover", "pressed", "disabled"))},
    **{i: ("Play Hint", (58, 118, 204), s) for i, s in zip((144, 145, 146, 162), ("normal", "hover", "pressed", "disabled"))},
    **{i: ("Show Hint", (58, 118, 204), s) for i, s in zip((147, 148, 149, 163), ("normal", "hover", "pressed", "disabled"))},
    **{i: ("Collapse", (96, 108, 124), s) for i, s in zip((138, 139, 140, 160), ("normal", "hover", "pressed", "disabled"))},
    **{i: ("Expand", (96, 108, 124), s) for i, s in zip((141, 142, 143, 161), ("normal", "hover", "pressed", "disabled"))},
}


def app_icon(size):
    s = size * 4  # draw large, scale down smoothly
    img = Image.new("RGB", (s, s), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, s - 1, s - 1], radius=s // 5, fill=(40, 52, 70))
    # two fanned cards
    d.rounded_rectangle([s * 0.22, s * 0.18, s * 0.62, s * 0.78], radius=s // 14, fill=(200, 210, 222))
    d.rounded_rectangle([s * 0.38, s * 0.24, s * 0.80, s * 0.84], radius=s // 14, fill=(255, 255, 255))
    # a corvid-black chevron mark on the front card
    d.polygon([(s * 0.47, s * 0.42), (s * 0.71, s * 0.54), (s * 0.47, s * 0.66), (s * 0.54, s * 0.54)], fill=(30, 36, 46))
    d.ellipse([s * 0.62, s * 0.30, s * 0.72, s * 0.40], fill=(46, 160, 96))
    return img.resize((size, size), Image.LANCZOS)


def play_icon():
    img = Image.new("RGB", (64, 64), (240, 240, 240))
    d = ImageDraw.Draw(img)
    d.polygon([(18, 10), (54, 32), (18, 54)], fill=(46, 140, 86))
    return img.resize((16, 16), Image.LANCZOS)


def browse_icon():
    img = Image.new("RGB", (64, 64), (240, 240, 240))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([6, 14, 30, 24], radius=3, fill=(214, 160, 48))
    d.rounded_rectangle([6, 18, 58, 52], radius=4, fill=(236, 186, 70))
    d.line([(8, 26), (56, 26)], fill=(250, 214, 120), width=3)
    return img.resize((16, 16), Image.LANCZOS)


def marker():
    """23 x 23 hint marker; white is transparent when drawn."""
    img = Image.new("RGB", (23, 23), (255, 255, 255))
    d = ImageDraw.Draw(img)
    red = (226, 40, 52)
    d.ellipse([1, 1, 21, 21], outline=red, width=3)
    d.ellipse([9, 9, 13, 13], fill=red)
    for a, b in (((11, 0), (11, 4)), ((11, 18), (11, 22)), ((0, 11), (4, 11)), ((18, 11), (22, 11))):
        d.line([a, b], fill=(120, 10, 20), width=1)
    # No antialiasing against white: every pixel is either marker or exactly white.
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    skin().save(os.path.join(OUT, "156.png"))
    for rid, (label, colour, state) in BUTTONS.items():
        button(label, colour, state).save(os.path.join(OUT, f"{rid}.png"))
    app_icon(32).save(os.path.join(OUT, "128.png"))
    play_icon().save(os.path.join(OUT, "133.png"))
    browse_icon().save(os.path.join(OUT, "134.png"))
    marker().save(os.path.join(OUT, "158.png"))
    print(f"wrote {2 + len(BUTTONS) + 3} pictures to {OUT}", file=sys.stderr)


if __name__ == "__main__":
    main()
