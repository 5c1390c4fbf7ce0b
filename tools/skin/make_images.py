#!/usr/bin/python3
"""Draws the skin's PNG images and the window icon (zandor.ico).

usage: /usr/bin/python3 tools/skin/make_images.py [--product NAME [--tagline TEXT]]
                                                  [--language TAG] [OUT_DIR]
                                                  (default: Zandor, src/skin)

With --language (en-US) only the images that carry text are drawn, with that language's
labels, into OUT_DIR/TAG/: the skin package's art of that language.

Each image is drawn at 1x as "<name>.png" and again at 1.5x and 2x as "<name>@1.5x.png" and
"<name>@2x.png" for denser screens: lengths in the drawing code stay 1x pixels and SCALE maps
them; a scaled side is the 1x side times the scale, halves rounded up, as the toolkit scales.

Needs Debian's python3-pil and fonts-wqy-microhei (and fonts-dejavu-core). The build does
not run this: it packs the committed PNGs, so a rebuild never depends on Pillow or fonts.
Shapes are drawn at SS times the size and reduced with a box filter, which gives clean
anti-aliased edges and keeps flat areas exactly their colour; text is drawn at 1:1 so the
font's hinting keeps it sharp.
"""
import argparse
import math
import os
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFont

SS = 4
SCALE = 1.0  # the one being drawn; see scaled()
SCALES = {1.0: "", 1.5: "@1.5x", 2.0: "@2x"}
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "src", "skin"))
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
LATIN_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# The texts drawn into the art, by language; the default language's are the entries' own.
LABELS = {
    "zh-CN": {
        "tagline": "轻快好用的图片查看器",
        "yes": "确定", "no": "取消", "sure": "完成", "cancel": "取消", "start_uninstall": "开始卸载",
        "install_now": "立即安装", "run": "立即运行", "finish": "完成", "next": "下一步",
        "ask": "您确定要卸载{product}吗？", "thanks": "感谢您使用{product}", "done": "{product}已成功卸载",
    },
    "en-US": {
        "tagline": "The light, quick picture viewer",
        "yes": "Yes", "no": "No", "sure": "Finish", "cancel": "Cancel",
        "start_uninstall": "Uninstall", "install_now": "Install now", "run": "Run now",
        "finish": "Finish", "next": "Next",
        "ask": "Uninstall {product}?", "thanks": "Thanks for using {product}",
        "done": "{product} is uninstalled",
    },
}
# The images that carry a label: a language's art holds these.
LABELLED = ["bk_ins_01a.png", "bk_ins_01b.png", "bk_ins_0203.png", "btn_yes.png", "btn_no.png",
            "btn_sure.png", "btn_unins_cancel.png", "btn_start_unins.png", "btn_startins.png",
            "btn_ins_cancel.png", "btn_run.png", "btn_finish.png", "btn_next.png",
            "info_unins_ask.png", "info_unins_ing.png", "info_unins_finish.png"]
language = "zh-CN"


def label(key):
    if key == "tagline" and TAGLINE:
        return TAGLINE
    return LABELS[language][key].replace("{product}", PRODUCT)


# Palette: white text sits on every wizard page, so the pages are a deep blue.
PAGE = (27, 50, 82)
HEADER = (20, 39, 66)
FOOTER = (22, 42, 70)
GLOW = (255, 255, 255)
ACCENT = (31, 111, 214)
ACCENT_HOT = (52, 131, 232)
ACCENT_DOWN = (22, 86, 171)
ACCENT_LIGHT = (125, 184, 255)
CHECK_BLUE = (47, 140, 255)
CLOSE_RED = (229, 72, 77)
CLOSE_RED_DOWN = (190, 45, 52)
DISABLED = (70, 86, 108)
DISABLED_TEXT = (150, 164, 182)
WHITE = (255, 255, 255)
SUCCESS = (46, 180, 110)
WARN = (245, 166, 35)
BOX_BODY = (255, 255, 255)
BOX_FOOTER = (243, 245, 248)
BOX_LINE = (224, 229, 236)
FIELD_LINE = (150, 170, 196)

# The product whose name the backgrounds and the uninstall pictures show (--product), and the
# line under it (--tagline; else the language's own).
PRODUCT = "Zandor"
TAGLINE = None


def scaled(v):
    """A 1x length in pixels of the scale being drawn, halves rounded up."""
    return int(math.floor(v * SCALE + 0.5))


def rgba(color, alpha=1.0):
    return tuple(color[:3]) + (round(255 * alpha),)


class Canvas:
    """An RGBA picture in final pixels; shapes are placed in final-pixel coordinates."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h  # 1x pixels, the coordinates of every shape
        self.k = SS * SCALE
        self.big = Image.new("RGBA", (scaled(w) * SS, scaled(h) * SS), fill)

    def _shape(self, draw_mask, color):
        mask = Image.new("L", self.big.size, 0)
        draw_mask(ImageDraw.Draw(mask))
        alpha = color[3] if len(color) == 4 else 255
        if alpha != 255:
            mask = mask.point(lambda v: v * alpha // 255)
        layer = Image.new("RGBA", self.big.size, tuple(color[:3]) + (0,))
        layer.putalpha(mask)
        self.big.alpha_composite(layer)

    def _box(self, box):
        x0, y0, x1, y1 = box
        k = self.k
        return [x0 * k, y0 * k, x1 * k - 1, y1 * k - 1]

    def rect(self, box, color, radius=0):
        b = self._box(box)
        if radius:
            self._shape(lambda d: d.rounded_rectangle(b, radius * self.k, fill=255), color)
        else:
            self._shape(lambda d: d.rectangle(b, fill=255), color)

    def frame(self, box, color, radius=0, width=1.0):
        """A ring of the given width just inside box."""
        b = self._box(box)
        w = round(width * self.k)

        def ring(d):
            d.rounded_rectangle(b, radius * self.k, fill=255)
            inner = [b[0] + w, b[1] + w, b[2] - w, b[3] - w]
            d.rounded_rectangle(inner, max(0, radius * self.k - w), fill=0)

        self._shape(ring, color)

    def circle(self, cx, cy, r, color):
        k = self.k
        self._shape(lambda d: d.ellipse([(cx - r) * k, (cy - r) * k, (cx + r) * k - 1,
                                         (cy + r) * k - 1], fill=255), color)

    def arc(self, cx, cy, r, start, end, width, color):
        k = self.k
        box = [(cx - r) * k, (cy - r) * k, (cx + r) * k - 1, (cy + r) * k - 1]
        self._shape(lambda d: d.arc(box, start, end, fill=255, width=round(width * k)), color)

    def polygon(self, points, color):
        k = self.k
        self._shape(lambda d: d.polygon([(x * k, y * k) for x, y in points], fill=255), color)

    def line(self, points, width, color):
        pts = [(x * self.k, y * self.k) for x, y in points]
        wpx = round(width * self.k)

        def draw(d):
            d.line(pts, fill=255, width=wpx, joint="curve")
            for x, y in (pts[0], pts[-1]):  # round caps
                d.ellipse([x - wpx / 2, y - wpx / 2, x + wpx / 2, y + wpx / 2], fill=255)

        self._shape(draw, color)

    def clip_round(self, radius):
        """Makes everything outside a rounded rectangle of the canvas' size transparent."""
        mask = Image.new("L", self.big.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, self.big.width - 1, self.big.height - 1],
                                               radius * self.k, fill=255)
        self.big.putalpha(ImageChops.multiply(self.big.getchannel("A"), mask))

    def done(self):
        # Premultiplied while reducing, so transparent pixels do not darken the edges.
        small = self.big.convert("RGBa").resize((scaled(self.w), scaled(self.h)),
                                                Image.Resampling.BOX)
        return small.convert("RGBA")


_fonts = {}


def font(size, latin_bold=False):
    size = round(size * SCALE)
    key = (size, latin_bold)
    if key not in _fonts:
        _fonts[key] = (ImageFont.truetype(LATIN_BOLD, size) if latin_bold
                       else ImageFont.truetype(CJK_FONT, size, index=0))
    return _fonts[key]


def text(img, xy, s, fnt, color, anchor="mm"):
    fill = tuple(color) if len(color) == 4 else tuple(color) + (255,)
    layer = Image.new("RGBA", img.size, fill[:3] + (0,))
    xy = (xy[0] * SCALE, xy[1] * SCALE)
    ImageDraw.Draw(layer).text(xy, s, font=fnt, fill=fill, anchor=anchor)
    img.alpha_composite(layer)


def hstrip(frames, frame_w):
    """Frame k starts at the scaled k * frame_w, where the toolkit cuts it; at 1.5x a frame
    may lose its last column to the next."""
    out = Image.new(frames[0].mode, (scaled(frame_w * len(frames)), frames[0].height))
    for k, f in enumerate(frames):
        out.paste(f, (scaled(k * frame_w), 0))
    return out


# ---------------------------------------------------------------------------------------
# Pieces


def logo(c, x, y, size):
    """The product mark: a framed landscape picture on a blue tile."""
    s = size
    c.rect((x, y, x + s, y + s), rgba((47, 128, 237)), radius=s * 0.22)
    px0, py0, px1, py1 = x + s * 0.17, y + s * 0.2, x + s * 0.83, y + s * 0.8
    c.rect((px0, py0, px1, py1), rgba(WHITE), radius=s * 0.07)
    ix0, iy0, ix1, iy1 = px0 + s * 0.06, py0 + s * 0.06, px1 - s * 0.06, py1 - s * 0.06
    c.rect((ix0, iy0, ix1, iy1), rgba((191, 224, 255)), radius=s * 0.03)
    iw, ih = ix1 - ix0, iy1 - iy0
    c.circle(ix0 + iw * 0.72, iy0 + ih * 0.3, s * 0.065, rgba((255, 200, 69)))
    c.polygon([(ix0, iy1), (ix0 + iw * 0.36, iy0 + ih * 0.38), (ix0 + iw * 0.7, iy1)],
              rgba((47, 128, 237)))
    c.polygon([(ix0 + iw * 0.45, iy1), (ix0 + iw * 0.72, iy0 + ih * 0.58), (ix1, iy0 + ih * 0.86),
               (ix1, iy1)], rgba((29, 95, 191)))


def page_background(w, h, header=40, footer=None, decorate=True):
    c = Canvas(w, h, rgba(PAGE))
    if decorate:
        c.circle(w - 70, 10, 150, rgba(GLOW, 0.035))
        c.circle(w - 10, 150, 95, rgba(GLOW, 0.03))
        c.circle(40, h - 40, 120, rgba(GLOW, 0.02))
    c.rect((0, 0, w, header), rgba(HEADER))
    if footer is not None:
        c.rect((0, footer, w, h), rgba(FOOTER))
        c.rect((0, footer, w, footer + 1), rgba(GLOW, 0.08))
    return c


def finish_page(c, radius=10):
    c.frame((0, 0, c.w, c.h), rgba(GLOW, 0.10), radius=radius, width=1)
    c.clip_round(radius)
    return c.done()


def chevron(c, cx, cy, up, color):
    d = 3
    if up:
        c.line([(cx - d, cy + d / 2), (cx, cy - d / 2), (cx + d, cy + d / 2)], 1.4, color)
    else:
        c.line([(cx - d, cy - d / 2), (cx, cy + d / 2), (cx + d, cy - d / 2)], 1.4, color)


def field(c, box, radius=4):
    c.rect(box, rgba(FIELD_LINE), radius=radius)
    x0, y0, x1, y1 = box
    c.rect((x0 + 1, y0 + 1, x1 - 1, y1 - 1), rgba(WHITE), radius=radius - 1)


# ---------------------------------------------------------------------------------------
# Page backgrounds


def bk_install_start(tall):
    h = 467 if tall else 355
    c = page_background(590, h)
    logo(c, 259, 62, 72)
    chevron(c, 570, 320, up=tall, color=rgba(WHITE, 0.85))
    if tall:
        c.rect((0, 356, 590, h), rgba(FOOTER))
        c.rect((0, 356, 590, 357), rgba(GLOW, 0.08))
    img = finish_page(c)
    text(img, (295, 158), PRODUCT, font(26, latin_bold=True), WHITE)
    text(img, (295, 186), label("tagline"), font(13), rgba(ACCENT_LIGHT))
    return img


def bk_install_progress():
    c = page_background(590, 405, footer=318)
    logo(c, 259, 90, 72)
    img = finish_page(c)
    text(img, (295, 188), PRODUCT, font(26, latin_bold=True), WHITE)
    text(img, (295, 216), label("tagline"), font(13), rgba(ACCENT_LIGHT))
    return img


def bk_uninstall_short():
    c = page_background(494, 266, footer=192)
    return finish_page(c)


def bk_uninstall_reasons():
    c = page_background(494, 369, footer=300, decorate=False)
    c.circle(494 - 60, 0, 120, rgba(GLOW, 0.03))
    for y in (76, 158, 209):  # marks before the three group headings
        c.rect((35, y, 38, y + 14), rgba(CHECK_BLUE), radius=1.5)
    for y in (148, 199, 250):
        c.rect((35, y, 459, y + 1), rgba(GLOW, 0.08))
    field(c, (44, 258, 454, 288))
    return finish_page(c)


# ---------------------------------------------------------------------------------------
# Buttons


def button_frame(fw, h, style, label, size, design_w=None, radius=4):
    """One state of a button; design_w draws it at that width and scales to fw, for a strip
    whose frames are wider than the button that shows them."""
    dw = design_w or fw
    c = Canvas(dw, h)
    fill, line, fg, dy = style
    c.rect((0, 0, dw, h), fill, radius=radius)
    if line:
        c.frame((0, 0, dw, h), line, radius=radius, width=1)
    img = c.done()
    if label:
        text(img, (dw / 2, h / 2 + dy), label, font(size), fg)
    if dw != fw:
        img = img.convert("RGBa").resize((scaled(fw), scaled(h)),
                                         Image.Resampling.LANCZOS).convert("RGBA")
    return img


PRIMARY = [
    (rgba(ACCENT), None, WHITE, 0),
    (rgba(ACCENT_HOT), None, WHITE, 0),
    (rgba(ACCENT_DOWN), None, rgba(WHITE, 0.92), 1),
]
SECONDARY = [
    (rgba(GLOW, 0.10), rgba(GLOW, 0.55), WHITE, 0),
    (rgba(GLOW, 0.22), rgba(GLOW, 0.85), WHITE, 0),
    (rgba((0, 0, 0), 0.18), rgba(GLOW, 0.60), rgba(WHITE, 0.9), 1),
]


def button_strip(fw, h, styles, label, size=13, design_w=None):
    return hstrip([button_frame(fw, h, s, label, size, design_w) for s in styles], fw)


def install_now():
    styles = PRIMARY + [(rgba(DISABLED), None, DISABLED_TEXT, 0)]
    frames = [button_frame(147, 48, s, label("install_now"), 20, radius=8) for s in styles]
    return hstrip(frames, 147)


def caption_button(kind):
    frames = []
    for state in range(3):
        c = Canvas(26, 26)
        if state:
            if kind == "close":
                bg = rgba(CLOSE_RED) if state == 1 else rgba(CLOSE_RED_DOWN)
            else:
                bg = rgba(GLOW, 0.18) if state == 1 else rgba(GLOW, 0.30)
            c.rect((1, 1, 25, 25), bg, radius=5)
        fg = rgba(WHITE, 0.85 if state == 0 else 1.0)
        if kind == "close":
            c.line([(8.5, 8.5), (17.5, 17.5)], 1.3, fg)
            c.line([(17.5, 8.5), (8.5, 17.5)], 1.3, fg)
        else:
            c.rect((8, 13, 18, 14), fg)
        frames.append(c.done())
    return hstrip(frames, 26)


def option_check():
    frames = []
    for state in range(3):
        c = Canvas(11, 12)
        box = (0, 0, 11, 11)
        if state == 0:
            c.rect(box, rgba(WHITE, 0.85), radius=2)
            c.rect((1, 1, 10, 10), rgba(PAGE), radius=1.2)
            c.rect((1, 1, 10, 10), rgba(GLOW, 0.06), radius=1.2)
        elif state == 1:
            c.rect(box, rgba(ACCENT_LIGHT), radius=2)
            c.rect((1, 1, 10, 10), rgba((52, 84, 128)), radius=1.2)
        else:
            c.rect(box, rgba(CHECK_BLUE), radius=2)
            c.line([(2.6, 5.6), (4.6, 7.7), (8.5, 3.3)], 1.5, rgba(WHITE))
        frames.append(c.done())
    return hstrip(frames, 11)


def combo():
    c = Canvas(359, 23)
    field(c, (0, 0, 359, 23), radius=3)
    c.rect((336, 4, 337, 19), rgba(BOX_LINE))
    # a folder: the drop strip opens the folder browser
    blue = rgba(ACCENT)
    c.rect((341, 7, 347, 10), blue, radius=1)
    c.rect((341, 8.5, 354, 17), blue, radius=1.2)
    c.rect((342, 10.5, 353, 16), rgba((92, 156, 236)), radius=0.8)
    return c.done()


def progress_track():
    c = Canvas(506, 10)
    c.rect((0, 0, 506, 10), rgba((9, 22, 40), 0.75), radius=2)
    c.rect((0, 0, 506, 1), rgba((0, 0, 0), 0.12))
    return c.done()


def progress_fill():
    # Even along its length: the toolkit stretches the middle and keeps 1-pixel corners.
    c = Canvas(290, 10)
    c.rect((0, 0, 290, 10), rgba((46, 138, 245)), radius=1.5)
    c.rect((1, 1, 289, 4), rgba((120, 190, 255), 0.55), radius=1)
    return c.done()


# ---------------------------------------------------------------------------------------
# Message box


def box_background():
    w, h = 353, 180
    c = Canvas(w, h, rgba(BOX_BODY))
    c.rect((0, 0, w, 31), rgba(PAGE))
    c.rect((0, 114, w, h), rgba(BOX_FOOTER))
    c.rect((0, 114, w, 115), rgba(BOX_LINE))
    c.frame((0, 0, w, h), rgba((0, 0, 0), 0.28), radius=8, width=1)
    c.clip_round(8)
    return c.done()


def box_button(state):
    fill, line = [(WHITE, (197, 206, 217)), ((234, 242, 253), ACCENT),
                  ((213, 229, 250), ACCENT_DOWN)][state]
    c = Canvas(84, 36)
    c.rect((0, 0, 84, 36), rgba(line), radius=4)
    c.rect((1, 1, 83, 35), rgba(fill), radius=3)
    return c.done()


def box_close(state):
    """state 0 has alpha; the hot and pushed files are opaque RGB, so they carry the header
    colour of the box behind their rounded red square."""
    c = Canvas(23, 23, (0, 0, 0, 0) if state == 0 else rgba(PAGE))
    if state:
        c.rect((0, 0, 23, 23), rgba(CLOSE_RED if state == 1 else CLOSE_RED_DOWN), radius=4)
    fg = rgba(WHITE, 0.85 if state == 0 else 1.0)
    c.line([(7.5, 7.5), (15.5, 15.5)], 1.5, fg)
    c.line([(15.5, 7.5), (7.5, 15.5)], 1.5, fg)
    img = c.done()
    return img if state == 0 else img.convert("RGB")


def box_tip():
    c = Canvas(35, 35)
    c.circle(17.5, 17.5, 16.5, rgba(WARN))
    c.rect((16, 8, 19.5, 21), rgba(WHITE), radius=1.7)
    c.circle(17.75, 26, 2.1, rgba(WHITE))
    return c.done()


# ---------------------------------------------------------------------------------------
# Pictures of the uninstall pages (texts drawn in: the layout gives these places no text)


def picture(w, h, icon, caption):
    c = Canvas(w, h)
    r = min(h, 44) / 2 - 2
    cx, cy = 4 + r, h / 2
    icon(c, cx, cy, r)
    img = c.done()
    text(img, (cx + r + 14, h / 2), caption, font(20), WHITE, anchor="lm")
    return img


def icon_question(c, cx, cy, r):
    c.circle(cx, cy, r, rgba(WARN))
    c.arc(cx, cy - r * 0.18, r * 0.36, 190, 40, r * 0.2, rgba(WHITE))
    c.line([(cx + r * 0.22, cy - r * 0.02), (cx, cy + r * 0.2), (cx, cy + r * 0.3)], r * 0.2,
           rgba(WHITE))
    c.circle(cx, cy + r * 0.58, r * 0.12, rgba(WHITE))


def icon_heart(c, cx, cy, r):
    c.circle(cx, cy, r, rgba(CHECK_BLUE))
    s = r * 0.32
    c.circle(cx - s * 0.9, cy - s * 0.35, s, rgba(WHITE))
    c.circle(cx + s * 0.9, cy - s * 0.35, s, rgba(WHITE))
    c.polygon([(cx - s * 1.84, cy - s * 0.1), (cx + s * 1.84, cy - s * 0.1), (cx, cy + s * 1.9)],
              rgba(WHITE))


def icon_done(c, cx, cy, r):
    c.circle(cx, cy, r, rgba(SUCCESS))
    c.line([(cx - r * 0.45, cy + r * 0.02), (cx - r * 0.1, cy + r * 0.36),
            (cx + r * 0.48, cy - r * 0.32)], r * 0.2, rgba(WHITE))


# ---------------------------------------------------------------------------------------
# Window icon


def icon_image(size):
    c = Canvas(size, size)
    logo(c, 0, 0, size)
    return c.done()


def write_ico(path, images):
    """Classic ICO of 32-bit DIBs with their AND masks, the form every loader reads."""
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for img in images:
        w, h = img.size
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        px = img.tobytes("raw", "BGRA")
        rows = [px[y * w * 4:(y + 1) * w * 4] for y in range(h)]
        xor = b"".join(reversed(rows))
        stride = ((w + 31) // 32) * 4
        mask = bytearray()
        alpha = img.getchannel("A")
        for y in reversed(range(h)):
            row = bytearray(stride)
            for x in range(w):
                if alpha.getpixel((x, y)) == 0:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        blob = header + xor + bytes(mask)
        entries.append(struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)))
        f.write(b"".join(entries))
        f.write(b"".join(blobs))


# ---------------------------------------------------------------------------------------


def images():
    return {
        "bk_ins_01a.png": bk_install_start(tall=False),
        "bk_ins_01b.png": bk_install_start(tall=True),
        "bk_ins_0203.png": bk_install_progress(),
        "bk_unins_01.png": bk_uninstall_short(),
        "bk_unins_03.png": bk_uninstall_reasons(),
        "box_bk.png": box_background(),
        "btn_box_norm.png": box_button(0),
        "btn_box_hove.png": box_button(1),
        "btn_box_down.png": box_button(2),
        "btn_close_norm.png": box_close(0),
        "btn_close_hove.png": box_close(1),
        "btn_close_down.png": box_close(2),
        "btn_close.png": caption_button("close"),
        "btn_min.png": caption_button("min"),
        "btn_yes.png": button_strip(74, 28, PRIMARY, label("yes")),
        "btn_no.png": button_strip(74, 28, SECONDARY, label("no")),
        "btn_sure.png": button_strip(74, 28, PRIMARY, label("sure")),
        "btn_unins_cancel.png": button_strip(74, 28, SECONDARY, label("cancel")),
        # shown squeezed into a 74-pixel button, so drawn at 74 and widened to 80
        "btn_start_unins.png": button_strip(80, 28, PRIMARY, label("start_uninstall"),
                                            design_w=74),
        "btn_startins.png": install_now(),
        "btn_ins_cancel.png": button_strip(80, 28, SECONDARY, label("cancel")),
        "btn_run.png": button_strip(80, 28, PRIMARY, label("run")),
        "btn_finish.png": button_strip(80, 28, SECONDARY, label("finish")),
        "btn_next.png": button_strip(80, 28, PRIMARY, label("next")),
        "combo_ins.png": combo(),
        "option_check.png": option_check(),
        "info_unins_ask.png": picture(326, 44, icon_question, label("ask")),
        "info_unins_ing.png": picture(345, 53, icon_heart, label("thanks")),
        "info_unins_finish.png": picture(292, 44, icon_done, label("done")),
        "lb_box_tip.png": box_tip(),
        "progress_bk.png": progress_track(),
        "progress_for.png": progress_fill(),
    }


def main():
    global language, PRODUCT, TAGLINE, SCALE
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--product", default=PRODUCT, help="product name drawn into the images")
    ap.add_argument("--tagline", help="line under the name on the backgrounds")
    ap.add_argument("--language", choices=[t for t in LABELS if t != "zh-CN"])
    ap.add_argument("out", nargs="?", default=DEFAULT_OUT)
    args = ap.parse_args()
    PRODUCT, TAGLINE = args.product, args.tagline
    if args.language:
        language = args.language
        out = os.path.join(args.out, language)
        os.makedirs(out, exist_ok=True)
        # A language's art is drawn at 1x only; denser screens resample it.
        drawn = images()
        for name in LABELLED:
            drawn[name].save(os.path.join(out, name), optimize=True)
        return
    out = args.out
    os.makedirs(out, exist_ok=True)
    for SCALE, suffix in SCALES.items():
        for name, img in images().items():
            stem, ext = os.path.splitext(name)
            img.save(os.path.join(out, stem + suffix + ext), optimize=True)
    SCALE = 1.0
    write_ico(os.path.join(out, "zandor.ico"), [icon_image(s) for s in (16, 32, 48)])


if __name__ == "__main__":
    main()
