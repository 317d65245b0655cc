"""Drawing helpers shared by the artwork generator: supersampled shapes, gradients, text,
and the two file formats the renderer reads (sprite + optional alpha mask, glyph sheets)."""

import os
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
SS = 4  # supersampling factor of smooth shapes


def font(name, size):
    return ImageFont.truetype(FONT_DIR + name, size)


BOLD = "DejaVuSans-Bold.ttf"
COND_BOLD = "DejaVuSansCondensed-Bold.ttf"
SANS = "DejaVuSans.ttf"
SERIF_BOLD = "DejaVuSerif-Bold.ttf"


def rgba(w, h, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), colour)


def downsample(img, w, h):
    """Box-filters a supersampled RGBA picture with premultiplied alpha (no dark fringes)."""
    return img.convert("RGBa").resize((w, h), Image.BOX).convert("RGBA")


def smooth(w, h, draw_fn):
    """Calls draw_fn(draw, s) on a canvas SS times larger, then scales it down to w x h."""
    big = rgba(w * SS, h * SS)
    draw_fn(ImageDraw.Draw(big), SS, big)
    return downsample(big, w, h)


def vgradient(w, h, top, bottom):
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(round(top[i] + (bottom[i] - top[i]) * t)) for i in range(3)) + (255,)
        for x in range(w):
            px[x, y] = c
    return img


def mask_shape(w, h, shape_fn):
    """A smooth single-channel mask drawn by shape_fn(draw, s) with fill 255."""
    big = Image.new("L", (w * SS, h * SS), 0)
    shape_fn(ImageDraw.Draw(big), SS)
    return big.resize((w, h), Image.BOX)


def fill_masked(dst, src, mask, pos=(0, 0)):
    """Pastes src (RGBA) onto dst through mask (L), combining with src's own alpha."""
    m = Image.new("L", dst.size, 0)
    m.paste(mask, pos)
    s = rgba(dst.width, dst.height)
    s.paste(src, pos)
    s.putalpha(ImageChops.multiply(m, s.getchannel("A")))
    return Image.alpha_composite(dst, s)


def rounded_mask(w, h, radius, inset=0):
    return mask_shape(w, h, lambda d, s: d.rounded_rectangle(
        [inset * s, inset * s, (w - inset) * s - 1, (h - inset) * s - 1], radius=radius * s, fill=255))


def ellipse_mask(w, h, box):
    x0, y0, x1, y1 = box
    return mask_shape(w, h, lambda d, s: d.ellipse([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=255))


def panel(w, h, radius, top, bottom, border, border_w=2, highlight=None):
    """A rounded gradient panel with a border and an optional inner top highlight."""
    img = rgba(w, h)
    img = fill_masked(img, vgradient(w, h, border, border), rounded_mask(w, h, radius))
    inner = rounded_mask(w, h, max(1, radius - border_w), inset=border_w)
    img = fill_masked(img, vgradient(w, h, top, bottom), inner)
    if highlight:
        hl = rgba(w, h)
        hm = mask_shape(w, h, lambda d, s: d.rounded_rectangle(
            [(border_w + 2) * s, (border_w + 1) * s, (w - border_w - 2) * s - 1, (h // 2) * s],
            radius=max(1, radius - border_w - 1) * s, fill=255))
        hl = Image.new("RGBA", (w, h), highlight[:3] + (highlight[3],))
        img = fill_masked(img, hl, hm)
    return img


def shadow(img, offset=(2, 3), blur=3, opacity=90, pad=6):
    """Returns a larger picture: img over a soft drop shadow, and the top-left shift."""
    w, h = img.size
    out = rgba(w + 2 * pad, h + 2 * pad)
    a = img.getchannel("A").point(lambda v: v * opacity // 255)
    sh = Image.new("RGBA", img.size, (0, 0, 0, 255))
    sh.putalpha(a)
    tmp = rgba(out.width, out.height)
    tmp.paste(sh, (pad + offset[0], pad + offset[1]))
    tmp = tmp.filter(ImageFilter.GaussianBlur(blur))
    out = Image.alpha_composite(out, tmp)
    layer = rgba(out.width, out.height)
    layer.paste(img, (pad, pad))
    return Image.alpha_composite(out, layer), pad


def text_size(f, text):
    x0, y0, x1, y1 = f.getbbox(text)
    return x1 - x0, y1 - y0, x0, y0


def draw_text_centred(img, centre, text, f, colour, shadow_colour=None, shadow_off=(0, 1)):
    d = ImageDraw.Draw(img)
    w, h, x0, y0 = text_size(f, text)
    x = centre[0] - w / 2 - x0
    y = centre[1] - h / 2 - y0
    if shadow_colour:
        d.text((x + shadow_off[0], y + shadow_off[1]), text, font=f, fill=shadow_colour)
    d.text((x, y), text, font=f, fill=colour)
    return img


def paste(dst, src, pos):
    layer = rgba(dst.width, dst.height)
    layer.paste(src, pos)
    return Image.alpha_composite(dst, layer)


def save_sprite(outdir, name, img, opaque=False):
    """Writes name.png (RGB); a picture with any transparency also gets name_a.png, its
    alpha as grey levels, which the renderer blends with."""
    img = img.convert("RGBA")
    alpha = img.getchannel("A")
    rgb = Image.new("RGB", img.size, (0, 0, 0))
    rgb.paste(img.convert("RGB"), (0, 0))
    # Fully transparent pixels get black so the files compress well.
    rgb = Image.composite(rgb, Image.new("RGB", img.size, (0, 0, 0)), alpha.point(lambda v: 255 if v else 0))
    rgb.save(os.path.join(outdir, name + ".png"), optimize=True)
    path_a = os.path.join(outdir, name + "_a.png")
    if not opaque and alpha.getextrema()[0] < 255:
        alpha.convert("RGB").save(path_a, optimize=True)
    elif os.path.exists(path_a):
        os.remove(path_a)


def save_sheet(outdir, name, glyphs, paper=(255, 255, 255), gap=2):
    """Glyph sheet: row 0 marks each glyph's columns with a run of red pixels, rows 1.. hold
    the glyphs side by side on paper, `gap` paper columns apart. `glyphs` are RGB pictures of
    one height, in the order the renderer expects."""
    h = max(g.height for g in glyphs)
    w = sum(g.width for g in glyphs) + gap * (len(glyphs) + 1)
    sheet = Image.new("RGB", (w, h + 1), paper)
    px = sheet.load()
    x = gap
    for g in glyphs:
        sheet.paste(g, (x, 1))
        for i in range(g.width):
            px[x + i, 0] = (255, 0, 0)
        for i in range(-gap, 0):
            px[x + i, 0] = paper if paper != (255, 0, 0) else (0, 0, 0)
        x += g.width + gap
    for i in range(x - gap, w):
        px[i, 0] = paper
    sheet.save(os.path.join(outdir, name + ".png"), optimize=True)
