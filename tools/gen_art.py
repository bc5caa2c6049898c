#!/usr/bin/env python3
"""Draws every sprite of Fern Hollow as SVG under resources/sprites/.

Run from anywhere:  python3 tools/gen_art.py
Output is deterministic (fixed seeds, fixed number formatting), so re-running
gives byte-identical files.

Only plain SVG is written (paths, circles, ellipses, rects, linear and radial
gradients, groups, transforms, opacity): the phone loads the files through
librsvg, and text, filters, masks, CSS and external references are avoided.

Garden map landmarks (garden/map.svg, 2400 x 1800 px, origin top-left, y down),
for placing the garden's blocked areas:
  pond   - ellipse centred at (720, 630), radii 230 x 190 (water edge);
           the stone rim reaches about 250 x 210
  rocks  - cluster centred at (1920, 1260), within radius ~170
           (largest boulders at (1880, 1230) r 95 and (2010, 1300) r 70)
  fences - along the top edge, posts from x = 40 to 2360, rails at y 40..150
           (short side runs down the left and right edges to y = 420)
The same list lives in resources/sprites/garden/README.md.
"""

import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
OUT = os.path.join(ROOT, 'resources', 'sprites')

# ---------------------------------------------------------------------------
# palette

INK = '#4a3328'          # warm dark brown all outlines lean towards
CREAM = '#fff6e4'
CREAM_D = '#f3e2c2'
SAGE = '#a8c69a'
LEAF = '#6fb35a'
LEAF_D = '#3f8a45'
TERRA = '#d9774f'
TERRA_D = '#a9512f'
SKY = '#9fd6f2'
SKY_L = '#dff3fb'
GOLD = '#f7c742'
PINK = '#f59ab5'
BERRY = '#e0567a'
LILAC = '#b597e0'
BLUE = '#6aaee8'
ORANGE = '#f5a04a'
WOOD = '#c98e5b'
WOOD_D = '#8e5a36'
SOIL = '#8a5a3c'
SOIL_D = '#5e3b27'


def rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, k):
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(ra[i] + (rb[i] - ra[i]) * k for i in range(3)))


def light(c, k=0.35):
    return mix(c, '#ffffff', k)


def dark(c, k=0.3):
    return mix(c, '#1e1410', k)


def line_of(c):
    """Outline colour of a fill: deeper and warmer, never pure black."""
    return mix(mix(c, INK, 0.55), '#000000', 0.08)


def f(v):
    s = '%.1f' % v
    if s.endswith('.0'):
        s = s[:-2]
    if s == '-0':
        s = '0'
    return s


def P(*pts):
    """'x,y x,y' point list."""
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in pts)


# ---------------------------------------------------------------------------
# document

class Doc:
    def __init__(self, w, h, vw=None, vh=None):
        self.w, self.h = w, h
        self.vw, self.vh = vw or w, vh or h
        self.defs = []
        self.body = []
        self.n = 0
        self.cache = {}

    def _id(self):
        self.n += 1
        return 'g%d' % self.n

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            a = '<stop offset="%s" stop-color="%s"' % (f(off * 100) + '%', col)
            if op != 1:
                a += ' stop-opacity="%s"' % ('%.2f' % op).rstrip('0').rstrip('.')
            out.append(a + '/>')
        return ''.join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        key = ('l', tuple(map(tuple, stops)), x1, y1, x2, y2, user)
        if key in self.cache:
            return self.cache[key]
        gid = self._id()
        if user:
            attrs = 'gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s"' % (f(x1), f(y1), f(x2), f(y2))
        else:
            attrs = 'x1="%s" y1="%s" x2="%s" y2="%s"' % (f(x1 * 100) + '%', f(y1 * 100) + '%', f(x2 * 100) + '%', f(y2 * 100) + '%')
        self.defs.append('<linearGradient id="%s" %s>%s</linearGradient>' % (gid, attrs, self._stops(stops)))
        ref = 'url(#%s)' % gid
        self.cache[key] = ref
        return ref

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        key = ('r', tuple(map(tuple, stops)), cx, cy, r, fx, fy, user)
        if key in self.cache:
            return self.cache[key]
        gid = self._id()
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        if user:
            attrs = 'gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s" fx="%s" fy="%s"' % tuple(map(f, (cx, cy, r, fx, fy)))
        else:
            attrs = 'cx="%s" cy="%s" r="%s" fx="%s" fy="%s"' % tuple(f(v * 100) + '%' for v in (cx, cy, r, fx, fy))
        self.defs.append('<radialGradient id="%s" %s>%s</radialGradient>' % (gid, attrs, self._stops(stops)))
        ref = 'url(#%s)' % gid
        self.cache[key] = ref
        return ref

    # vertical light-to-dark fill of a base colour
    def vfill(self, c, top=0.3, bot=0.12):
        return self.lin([(0, light(c, top)), (1, dark(c, bot))])

    def hfill(self, c, a=0.3, b=0.12):
        return self.lin([(0, light(c, a)), (1, dark(c, b))], 0, 0, 1, 0)

    def glow(self, c, op=0.8):
        return self.rad([(0, c, op), (0.45, c, op * 0.45), (1, c, 0)])

    def add(self, *parts):
        for p in parts:
            if isinstance(p, (list, tuple)):
                self.add(*p)
            elif p:
                self.body.append(p)

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s">'
                % (self.w, self.h, f(self.vw), f(self.vh)))
        defs = '<defs>%s</defs>' % '\n'.join(self.defs) if self.defs else ''
        return head + '\n' + defs + '\n' + '\n'.join(self.body) + '\n</svg>\n'


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        if isinstance(v, float):
            v = f(v)
        out.append('%s="%s"' % (k, v))
    return ' '.join(out)


def el(tag, **kw):
    return '<%s %s/>' % (tag, attrs(**kw))


def G(children, **kw):
    if isinstance(children, str):
        children = [children]
    flat = []

    def walk(c):
        for x in c:
            if isinstance(x, (list, tuple)):
                walk(x)
            elif x:
                flat.append(x)
    walk(children)
    a = attrs(**kw)
    return '<g%s>%s</g>' % ((' ' + a) if a else '', ''.join(flat))


def circle(cx, cy, r, fill, stroke=None, sw=None, **kw):
    return el('circle', cx=f(cx), cy=f(cy), r=f(r), fill=fill, stroke=stroke,
              stroke_width=f(sw) if sw else None, **kw)


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=None, **kw):
    return el('ellipse', cx=f(cx), cy=f(cy), rx=f(rx), ry=f(ry), fill=fill, stroke=stroke,
              stroke_width=f(sw) if sw else None, **kw)


def rect(x, y, w, h, r, fill, stroke=None, sw=None, **kw):
    return el('rect', x=f(x), y=f(y), width=f(w), height=f(h), rx=f(r) if r else None,
              fill=fill, stroke=stroke, stroke_width=f(sw) if sw else None, **kw)


def path(d, fill='none', stroke=None, sw=None, cap='round', join='round', **kw):
    if stroke:
        return el('path', d=d, fill=fill, stroke=stroke, stroke_width=f(sw or 4),
                  stroke_linecap=cap, stroke_linejoin=join, **kw)
    return el('path', d=d, fill=fill, **kw)


def poly(pts, fill, stroke=None, sw=None, **kw):
    if stroke:
        return el('polygon', points=P(*pts), fill=fill, stroke=stroke, stroke_width=f(sw or 4),
                  stroke_linejoin='round', **kw)
    return el('polygon', points=P(*pts), fill=fill, **kw)


def tr(x=0, y=0, rot=0, s=1, sy=None):
    parts = []
    if x or y:
        parts.append('translate(%s %s)' % (f(x), f(y)))
    if rot:
        parts.append('rotate(%s)' % f(rot))
    if s != 1 or (sy is not None and sy != 1):
        parts.append('scale(%s %s)' % (('%.3f' % s).rstrip('0').rstrip('.'),
                                       ('%.3f' % (s if sy is None else sy)).rstrip('0').rstrip('.')))
    return ' '.join(parts) or None


def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ('M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z'
            % tuple(map(f, (x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
                            x + r, r, r, x, y + h - r, y + r, r, r, x + r, y))))


def star_path(cx, cy, n, ro, ri, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in pts) + ' Z'


def sparkle(cx, cy, r, fill='#fffbe8', op=1.0):
    """Four-pointed twinkle."""
    k = r * 0.16
    d = ('M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z'
         % tuple(map(f, (cx, cy - r, cx + k, cy - k, cx + r, cy, cx + k, cy + k, cx, cy + r,
                         cx - k, cy + k, cx - r, cy, cx - k, cy - k, cx, cy - r))))
    return path(d, fill=fill, opacity=None if op == 1 else f(op))


def smooth(pts):
    """Catmull-Rom through points as cubic beziers."""
    d = 'M%s %s' % (f(pts[0][0]), f(pts[0][1]))
    for i in range(len(pts) - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < len(pts) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += ' C%s %s %s %s %s %s' % tuple(map(f, (c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])))
    return d


def closed_smooth(pts):
    n = len(pts)
    d = 'M%s %s' % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += ' C%s %s %s %s %s %s' % tuple(map(f, (c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])))
    return d + ' Z'


def write(name, doc):
    p = os.path.join(OUT, name + '.svg')
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, 'w', newline='\n') as fh:
        fh.write(doc.text())


# ---------------------------------------------------------------------------
# plant parts (256 x 256 canvas, ground line at y = 238)

GROUND = 238
OL = 4.0    # outline width of plant parts


def stem(doc, pts, w, c=LEAF, ol=None):
    d = smooth(pts)
    ol = ol or line_of(c)
    return [path(d, stroke=ol, sw=w + OL * 1.6),
            path(d, stroke=c, sw=w),
            path(d, stroke=light(c, 0.35), sw=max(1.2, w * 0.28), opacity='0.7')]


def leaf_d(L, W, shape='oval'):
    """Leaf outline in local space: base at (0,0), tip at (0,-L)."""
    if shape == 'oval':
        return ('M0 0 C%s %s %s %s 0 %s C%s %s %s %s 0 0 Z'
                % tuple(map(f, (W, -L * 0.15, W * 0.9, -L * 0.8, -L, -W * 0.9, -L * 0.8, -W, -L * 0.15))))
    if shape == 'lance':
        return ('M0 0 C%s %s %s %s 0 %s C%s %s %s %s 0 0 Z'
                % tuple(map(f, (W, -L * 0.3, W * 0.5, -L * 0.85, -L, -W * 0.5, -L * 0.85, -W, -L * 0.3))))
    if shape == 'heart':
        return ('M0 %s C%s %s %s %s %s %s C%s %s %s %s 0 %s C%s %s %s %s %s %s C%s %s %s %s 0 %s Z'
                % tuple(map(f, (-L * 0.12,
                                W * 0.5, -L * 0.02, W * 1.05, -L * 0.12, W * 0.98, -L * 0.42,
                                W * 0.9, -L * 0.7, W * 0.3, -L * 0.86, -L,
                                -W * 0.3, -L * 0.86, -W * 0.9, -L * 0.7, -W * 0.98, -L * 0.42,
                                -W * 1.05, -L * 0.12, -W * 0.5, -L * 0.02, -L * 0.12))))
    if shape == 'round':
        return ('M0 0 C%s %s %s %s 0 %s C%s %s %s %s 0 0 Z'
                % tuple(map(f, (W * 1.3, -L * 0.05, W * 1.25, -L * 1.0, -L, -W * 1.25, -L * 1.0, -W * 1.3, -L * 0.05))))
    if shape == 'needle':
        return 'M0 0 Q%s %s 0 %s Q%s %s 0 0 Z' % tuple(map(f, (W, -L * 0.5, -L, -W, -L * 0.5)))
    raise ValueError(shape)


def leaf(doc, x, y, L, W, rot, c=LEAF, shape='oval', vein=True, ol=None, sw=None):
    fill = doc.lin([(0, light(c, 0.28)), (0.55, c), (1, dark(c, 0.16))], 0, 0, 1, 0.4)
    ol = ol or line_of(c)
    parts = [path(leaf_d(L, W, shape), fill=fill, stroke=ol, sw=sw or OL)]
    if vein:
        parts.append(path('M0 %s Q%s %s 0 %s' % (f(-L * 0.06), f(W * 0.08), f(-L * 0.5), f(-L * 0.84)),
                          stroke=dark(c, 0.22), sw=2.2, opacity='0.55'))
    parts.append(path('M%s %s Q%s %s %s %s' % (f(-W * 0.45), f(-L * 0.3), f(-W * 0.55), f(-L * 0.6), f(-W * 0.22), f(-L * 0.8)),
                      stroke='#ffffff', sw=2.4, opacity='0.35'))
    return G(parts, transform=tr(x, y, rot))


def petal_d(L, W, shape):
    if shape == 'round':
        return leaf_d(L, W, 'round')
    if shape == 'oval':
        return leaf_d(L, W, 'oval')
    if shape == 'point':
        return leaf_d(L, W, 'lance')
    if shape == 'thin':
        return ('M0 0 C%s %s %s %s 0 %s C%s %s %s %s 0 0 Z'
                % tuple(map(f, (W, -L * 0.2, W, -L * 0.9, -L, -W, -L * 0.9, -W, -L * 0.2))))
    if shape == 'notch':
        return ('M0 0 C%s %s %s %s %s %s L%s %s L0 %s L%s %s L%s %s C%s %s %s %s 0 0 Z'
                % tuple(map(f, (W * 1.3, -L * 0.2, W * 1.2, -L * 0.8, W * 0.8, -L,
                                W * 0.45, -L * 0.93, -L * 0.99, -W * 0.45, -L * 0.93, -W * 0.8, -L,
                                -W * 1.2, -L * 0.8, -W * 1.3, -L * 0.2))))
    if shape == 'heart':
        return ('M0 0 C%s %s %s %s %s %s C%s %s %s %s 0 %s C%s %s %s %s %s %s C%s %s %s %s 0 0 Z'
                % tuple(map(f, (W * 1.1, -L * 0.2, W * 1.3, -L * 0.75, W * 0.8, -L,
                                W * 0.45, -L * 1.12, W * 0.05, -L * 0.98, -L * 0.86,
                                -W * 0.05, -L * 0.98, -W * 0.45, -L * 1.12, -W * 0.8, -L,
                                -W * 1.3, -L * 0.75, -W * 1.1, -L * 0.2))))
    raise ValueError(shape)


def blossom(doc, cx, cy, n, L, W, c, shape='oval', rot=0, base=None, ol=None, sw=3.5, sy=1.0, start=0.0):
    """A ring of n petals around (cx, cy); sy < 1 tilts the flower back."""
    base = base or dark(c, 0.05)
    fill = doc.lin([(0, base), (0.6, c), (1, light(c, 0.45))], 0, 1, 0, 0)
    ol = ol or line_of(c)
    d = petal_d(L, W, shape)
    parts = []
    for i in range(n):
        a = rot + start + i * 360.0 / n
        parts.append(path(d, fill=fill, stroke=ol, sw=sw, transform='rotate(%s)' % f(a)))
    return G(parts, transform=tr(cx, cy, 0, 1, sy))


def eye(doc, cx, cy, r, c=GOLD, dots=None, sy=1.0):
    parts = [ellipse(cx, cy, r, r * sy, doc.rad([(0, light(c, 0.4)), (0.7, c), (1, dark(c, 0.2))], 0.4, 0.35, 0.7),
                     stroke=line_of(c), sw=3.2)]
    if dots:
        rnd = random.Random(int(cx * 7 + cy * 13 + r))
        for i in range(dots):
            a = i * 2.39996
            rr = r * 0.75 * math.sqrt((i + 0.5) / dots)
            parts.append(circle(cx + rr * math.cos(a), cy + rr * math.sin(a) * sy, max(1.2, r * 0.07 + rnd.random() * 0.6),
                                dark(c, 0.45), opacity='0.7'))
    parts.append(ellipse(cx - r * 0.3, cy - r * 0.35 * sy, r * 0.32, r * 0.2 * sy, '#ffffff', opacity='0.45'))
    return parts


def plant_doc():
    return Doc(256, 256)


# ---------------------------------------------------------------------------
# flowers

def basic_stem_leaves(doc, top, c=LEAF, lean=0, leaves=((150, -40, 56, 20), (175, 40, 50, 18)), w=7):
    x0 = 128
    pts = [(x0, GROUND), (x0 + lean * 0.3, (GROUND + top[1]) / 2 + 10), top]
    out = stem(doc, pts, w, c)
    for (y, rot, L, W) in leaves:
        side = 1 if rot > 0 else -1
        out.append(leaf(doc, x0 + lean * (GROUND - y) / (GROUND - top[1]) * 0.6 + side * 2, y, L, W, rot, c))
    return out


def flower_daisy(doc):
    doc.add(basic_stem_leaves(doc, (128, 104), leaves=((196, -50, 50, 18), (210, 50, 46, 17))))
    doc.add(blossom(doc, 128, 98, 14, 54, 11, '#ffffff', 'oval', base='#f1e8ef', ol='#b79aa8', sw=3))
    doc.add(eye(doc, 128, 98, 22, '#ffcf3a', dots=26))


def flower_tulip(doc, c='#ef5b6b', c2=None):
    doc.add(basic_stem_leaves(doc, (128, 120), leaves=((226, -28, 100, 26), (230, 26, 92, 24)), w=7))
    c2 = c2 or light(c, 0.15)
    ol = line_of(c)
    back = doc.lin([(0, dark(c, 0.2)), (1, c)], 0, 1, 0, 0)
    front = doc.lin([(0, dark(c, 0.08)), (0.7, c2), (1, light(c2, 0.4))], 0, 1, 0, 0)
    side = doc.lin([(0, dark(c, 0.1)), (1, light(c, 0.2))], 0, 1, 1, 0)
    doc.add(path('M128 40 C150 52 168 70 166 104 C164 128 148 140 128 140 C108 140 92 128 90 104 C88 70 106 52 128 40 Z',
                 fill=back, stroke=ol, sw=4))
    doc.add(path('M128 140 C100 140 82 122 84 92 C85 74 90 62 96 54 C106 68 116 84 122 108 Z', fill=side, stroke=ol, sw=4))
    doc.add(path('M128 140 C156 140 174 122 172 92 C171 74 166 62 160 54 C150 68 140 84 134 108 Z', fill=side, stroke=ol, sw=4))
    doc.add(path('M128 142 C108 142 100 118 104 92 C108 72 118 60 128 50 C138 60 148 72 152 92 C156 118 148 142 128 142 Z',
                 fill=front, stroke=ol, sw=4))
    doc.add(path('M116 118 C112 100 116 80 124 66', stroke='#ffffff', sw=4, opacity='0.45'))


def flower_rose(doc):
    doc.add(basic_stem_leaves(doc, (128, 118), leaves=((160, -52, 46, 20), (190, 48, 44, 19), (140, 60, 34, 15))))
    c = '#f06a8a'
    ol = line_of(c)
    # outer cup petals
    for a, rr in ((-60, 1), (60, 1), (-150, 0.9), (150, 0.9), (180, 0.95)):
        doc.add(G(path(petal_d(54 * rr, 30, 'round'), fill=doc.lin([(0, dark(c, 0.12)), (1, light(c, 0.25))], 0, 1, 0, 0),
                       stroke=ol, sw=3.5), transform=tr(128, 100, a)))
    doc.add(circle(128, 96, 42, doc.rad([(0, light(c, 0.35)), (0.7, c), (1, dark(c, 0.15))], 0.4, 0.35, 0.7), ol, 4))
    # spiral of inner petals
    for i, (r0, a0) in enumerate(((34, 200), (26, 20), (19, 250), (12, 80))):
        a1 = math.radians(a0)
        a2 = math.radians(a0 + 200)
        x1, y1 = 128 + r0 * math.cos(a1), 96 + r0 * math.sin(a1)
        x2, y2 = 128 + r0 * math.cos(a2), 96 + r0 * math.sin(a2)
        doc.add(path('M%s %s A%s %s 0 0 1 %s %s' % (f(x1), f(y1), f(r0), f(r0), f(x2), f(y2)),
                     stroke=dark(c, 0.28), sw=3.5))
    doc.add(circle(128, 96, 6, dark(c, 0.2)))
    doc.add(ellipse(110, 76, 12, 7, '#ffffff', opacity='0.4', transform='rotate(-30 110 76)'))


def flower_sunflower(doc):
    doc.add(basic_stem_leaves(doc, (128, 120), leaves=((170, -50, 64, 30), (200, 50, 60, 28)), w=10))
    doc.add(blossom(doc, 128, 96, 18, 62, 12, '#f7a928', 'point', rot=10, base='#e98a1a'))
    doc.add(blossom(doc, 128, 96, 18, 56, 12, '#ffd23c', 'point', base='#f5b22a'))
    doc.add(eye(doc, 128, 96, 30, '#8a5230', dots=44))


def flower_bell(doc):
    c = '#7fa6ea'
    doc.add(stem(doc, [(128, GROUND), (122, 170), (130, 110), (158, 66), (196, 58)], 6))
    doc.add(leaf(doc, 126, 226, 80, 14, -24, LEAF, 'lance'))
    doc.add(leaf(doc, 130, 228, 72, 13, 22, LEAF, 'lance'))
    ol = line_of(c)
    fill = doc.lin([(0, light(c, 0.35)), (1, dark(c, 0.1))], 0, 0, 1, 1)
    for (x, y, a, s) in ((198, 66, 0, 0.75), (170, 70, -6, 0.9), (146, 92, -14, 1.0), (132, 124, -24, 1.05)):
        doc.add(stem(doc, [(x, y - 8 * s), (x - 4, y - 2)], 3))
        bell = ('M0 -6 C16 -6 20 10 20 28 C24 32 26 38 20 38 C16 42 12 36 8 40 C4 44 -4 44 -8 40'
                ' C-12 36 -16 42 -20 38 C-26 38 -24 32 -20 28 C-20 10 -16 -6 0 -6 Z')
        doc.add(G([path(bell, fill=fill, stroke=ol, sw=3.5),
                   path('M-10 6 C-12 14 -12 22 -12 28', stroke='#ffffff', sw=3, opacity='0.45')],
                  transform=tr(x - 4, y + 4, a, s)))


def flower_lavender(doc):
    c = '#9c7fd9'
    for (x, top, lean) in ((104, 56, -18), (128, 40, 0), (152, 60, 18)):
        doc.add(stem(doc, [(128, GROUND), (128 + (x - 128) * 0.5, 170), (x + lean * 0.3, top + 70)], 4.5, SAGE))
    for (x, top, lean) in ((104, 56, -18), (128, 40, 0), (152, 60, 18)):
        for i in range(9):
            t = i / 8.0
            y = top + t * 78
            xx = x + lean * 0.3 * t
            cc = mix(light(c, 0.25), dark(c, 0.05), t)
            s = 1 - 0.35 * (1 - t) * 0.5
            for sx in (-1, 1):
                doc.add(ellipse(xx + sx * 6 * s, y, 7 * s, 9 * s, doc.vfill(cc), line_of(c), 2.6,
                                transform='rotate(%s %s %s)' % (f(sx * 25), f(xx + sx * 6 * s), f(y))))
        doc.add(ellipse(x, top - 4, 5, 7, light(c, 0.3), line_of(c), 2.5))
    doc.add(leaf(doc, 122, 232, 70, 9, -34, SAGE, 'lance'))
    doc.add(leaf(doc, 134, 232, 64, 9, 34, SAGE, 'lance'))


def flower_poppy(doc):
    c = '#f2543f'
    doc.add(stem(doc, [(128, GROUND), (120, 180), (128, 110)], 5, SAGE))
    doc.add(leaf(doc, 124, 222, 60, 16, -48, SAGE, 'lance'))
    doc.add(leaf(doc, 128, 210, 54, 15, 44, SAGE, 'lance'))
    doc.add(blossom(doc, 128, 100, 4, 60, 44, dark(c, 0.05), 'round', rot=45, sw=4))
    doc.add(blossom(doc, 128, 100, 4, 52, 38, c, 'round', rot=0, sw=4))
    doc.add(circle(128, 100, 20, '#3a2630'))
    for i in range(12):
        a = math.radians(i * 30)
        doc.add(circle(128 + 17 * math.cos(a), 100 + 17 * math.sin(a), 3.2, '#2a1a22'))
    doc.add(circle(128, 100, 10, '#7c8c4a', '#2a1a22', 3))
    doc.add(ellipse(104, 76, 10, 6, '#ffffff', opacity='0.35', transform='rotate(-40 104 76)'))


def flower_lily(doc):
    c = '#ff9e5a'
    doc.add(basic_stem_leaves(doc, (128, 120), leaves=((200, -40, 76, 14), (185, 42, 70, 13)), w=6))
    doc.add(blossom(doc, 128, 100, 3, 66, 20, dark(c, 0.05), 'point', rot=60, sw=3.5))
    doc.add(blossom(doc, 128, 100, 3, 62, 20, c, 'point', rot=0, sw=3.5))
    rnd = random.Random(7)
    for i in range(18):
        a = math.radians(rnd.uniform(0, 360))
        r = rnd.uniform(12, 34)
        doc.add(circle(128 + r * math.cos(a), 100 + r * math.sin(a), 2.1, '#b8432a', opacity='0.75'))
    for i in range(6):
        a = math.radians(-90 + i * 60 + 30)
        x2, y2 = 128 + 38 * math.cos(a), 100 + 38 * math.sin(a)
        doc.add(path('M128 100 L%s %s' % (f(x2), f(y2)), stroke='#7a9a3c', sw=2.5))
        doc.add(ellipse(x2, y2, 5, 3, '#a8482a', transform='rotate(%s %s %s)' % (f(math.degrees(a)), f(x2), f(y2))))
    doc.add(circle(128, 100, 8, '#d9f07a', '#7a9a3c', 2.5))


def flower_cosmos(doc):
    doc.add(stem(doc, [(128, GROUND), (136, 170), (128, 110)], 5))
    for (y, a) in ((200, -60), (186, 60), (160, -56)):
        doc.add(G([stem(doc, [(0, 0), (0, -24), (0, -42)], 2.5)] +
                  [path('M0 %s L%s %s' % (f(-12 - k * 10), f(s * 12), f(-20 - k * 10)), stroke=LEAF, sw=3)
                   for k in range(3) for s in (-1, 1)], transform=tr(130, y, a)))
    doc.add(blossom(doc, 128, 100, 8, 58, 22, '#f38ab8', 'notch', rot=22.5, base='#e26aa0'))
    doc.add(eye(doc, 128, 100, 15, '#ffcc3a', dots=14))


def flower_aster(doc):
    doc.add(basic_stem_leaves(doc, (128, 110), leaves=((175, -46, 50, 14), (195, 46, 48, 14))))
    doc.add(blossom(doc, 128, 98, 24, 54, 7, '#8f6fe0', 'thin', rot=7.5))
    doc.add(blossom(doc, 128, 98, 24, 46, 6, '#b79df0', 'thin'))
    doc.add(eye(doc, 128, 98, 17, '#ffc533', dots=18))


def flower_hyacinth(doc):
    c = '#f58fb6'
    doc.add(leaf(doc, 120, 236, 110, 16, -18, LEAF, 'lance'))
    doc.add(leaf(doc, 136, 236, 104, 16, 20, LEAF, 'lance'))
    doc.add(stem(doc, [(128, GROUND), (128, 150), (128, 70)], 8))
    rnd = random.Random(11)
    pts = []
    for row in range(7):
        y = 60 + row * 17
        wdt = 22 + 12 * math.sin((row + 1) / 8 * math.pi)
        for k in range(4):
            x = 128 + (k - 1.5) / 1.5 * wdt + (row % 2) * 7 - 3.5
            pts.append((x, y + rnd.uniform(-3, 3)))
    for (x, y) in pts:
        cc = mix(light(c, 0.25), dark(c, 0.08), (y - 60) / 110)
        doc.add(path(star_path(x, y, 6, 13, 6), fill=doc.vfill(cc), stroke=line_of(c), sw=2.6))
        doc.add(circle(x, y, 3, light(c, 0.6)))
    doc.add(leaf(doc, 126, 236, 84, 14, -40, LEAF, 'lance'))


def flower_hibiscus(doc):
    c = '#ff6f7d'
    doc.add(stem(doc, [(128, GROUND), (120, 180), (128, 112)], 7, LEAF_D))
    doc.add(leaf(doc, 124, 190, 58, 26, -62, LEAF_D))
    doc.add(leaf(doc, 130, 170, 54, 24, 58, LEAF_D))
    doc.add(blossom(doc, 128, 104, 5, 64, 34, c, 'round', rot=18, base='#c9344d', sw=4))
    for i in range(5):
        a = math.radians(-72 + i * 72)
        doc.add(path('M128 104 Q%s %s %s %s' % (f(128 + 16 * math.cos(a + 0.3)), f(104 + 16 * math.sin(a + 0.3)),
                                               f(128 + 34 * math.cos(a)), f(104 + 34 * math.sin(a))),
                     stroke='#b0263f', sw=2.2, opacity='0.55'))
    doc.add(circle(128, 104, 13, '#b0263f'))
    doc.add(path('M128 104 Q140 80 150 64', stroke='#ffe3a0', sw=5))
    for (x, y) in ((150, 62), (156, 68), (146, 58), (155, 59)):
        doc.add(circle(x, y, 3.8, '#ffd33d', '#c9873a', 1.5))


def flower_pansy(doc):
    doc.add(basic_stem_leaves(doc, (128, 120), leaves=((190, -54, 44, 22), (200, 54, 42, 22)), w=6))
    cv, cy_ = '#7a5ad0', '#ffd45a'
    ol = line_of(cv)
    for a in (-28, 28):
        doc.add(G(path(petal_d(56, 30, 'round'), fill=doc.vfill(cv), stroke=ol, sw=3.5), transform=tr(128, 104, a)))
    for a in (-105, 105):
        doc.add(G(path(petal_d(50, 28, 'round'), fill=doc.lin([(0, '#5c3ea8'), (0.5, cy_), (1, light(cy_, 0.3))], 0, 1, 0, 0),
                       stroke=ol, sw=3.5), transform=tr(128, 104, a)))
    doc.add(G(path(petal_d(54, 32, 'round'), fill=doc.lin([(0, '#5c3ea8'), (0.45, cy_), (1, light(cy_, 0.3))], 0, 1, 0, 0),
                   stroke=ol, sw=3.5), transform=tr(128, 104, 180)))
    for a in (-100, 100, 160, 180, 200):
        r = math.radians(a - 90)
        doc.add(path('M128 106 L%s %s' % (f(128 + 18 * math.cos(r)), f(106 + 18 * math.sin(r))), stroke='#3e2670', sw=2.2))
    doc.add(circle(128, 106, 6, '#ffe27a', '#a07020', 2))


def flower_forgetmenot(doc):
    doc.add(stem(doc, [(128, GROUND), (126, 180), (120, 130), (96, 96)], 4.5))
    doc.add(stem(doc, [(126, 180), (140, 140), (160, 108)], 4))
    doc.add(stem(doc, [(124, 150), (128, 110), (130, 74)], 4))
    doc.add(leaf(doc, 126, 226, 46, 14, -50))
    doc.add(leaf(doc, 128, 214, 44, 13, 52))
    rnd = random.Random(21)
    centres = [(96, 92), (160, 104), (130, 70)]
    spots = []
    for (cx, cy) in centres:
        for i in range(6):
            a = rnd.uniform(0, 6.283)
            r = rnd.uniform(6, 26)
            spots.append((cx + r * math.cos(a), cy + r * math.sin(a) * 0.8, rnd.uniform(0.7, 1.0)))
    spots.sort(key=lambda s: s[1])
    for (x, y, s) in spots:
        doc.add(blossom(doc, x, y, 5, 12 * s, 7 * s, '#7fb8f2', 'round', rot=rnd.uniform(0, 72), sw=2.4))
        doc.add(circle(x, y, 3.4 * s, '#ffe066', '#d7a53a', 1.4))


def flower_dandelion(doc):
    doc.add(stem(doc, [(128, GROUND), (122, 170), (110, 100)], 5, '#8cc46a'))
    doc.add(stem(doc, [(128, GROUND), (140, 180), (160, 130)], 4, '#8cc46a'))
    for (a, L) in ((-70, 70), (-40, 80), (36, 76), (66, 64)):
        d = 'M0 0 L-10 -%s L-4 -%s L-12 -%s L-3 -%s L0 -%s L3 -%s L12 -%s L4 -%s L10 -%s Z' % tuple(
            f(L * k) for k in (0.25, 0.35, 0.55, 0.65, 1, 0.65, 0.55, 0.35, 0.25))
        doc.add(G(path(d, fill=doc.hfill(LEAF), stroke=line_of(LEAF), sw=3.5), transform=tr(128, 236, a)))
    # puffball
    for i in range(26):
        a = math.radians(i * 360 / 26)
        x2, y2 = 160 + 30 * math.cos(a), 112 + 30 * math.sin(a)
        doc.add(path('M160 112 L%s %s' % (f(x2), f(y2)), stroke='#d9d2c4', sw=1.8))
        doc.add(circle(x2, y2, 4.2, '#ffffff', '#cfc5b6', 1.5))
    doc.add(circle(160, 112, 6, '#c9b48a'))
    doc.add(blossom(doc, 110, 94, 22, 34, 6, '#f7c330', 'thin', rot=8, base='#eaa21e', sw=2.6))
    doc.add(blossom(doc, 110, 94, 18, 25, 5.5, '#ffd84a', 'thin', sw=2.4))
    doc.add(circle(110, 94, 9, '#ffe880', '#d99a20', 2))


def flower_foxglove(doc):
    c = '#e58ad0'
    doc.add(stem(doc, [(128, GROUND), (126, 150), (130, 36)], 6))
    doc.add(leaf(doc, 124, 232, 70, 22, -58))
    doc.add(leaf(doc, 132, 232, 66, 20, 58))
    doc.add(leaf(doc, 128, 224, 54, 16, -14))
    ol = line_of(c)
    fill = doc.lin([(0, light(c, 0.3)), (1, dark(c, 0.1))], 0, 0, 1, 0)
    for i in range(8):
        y = 48 + i * 20
        side = 1 if i % 2 == 0 else -1
        s = 0.55 + 0.5 * i / 7
        bell = 'M0 -8 C18 -10 30 -4 34 6 C36 12 30 14 26 10 C20 14 10 14 4 8 C0 6 0 -4 0 -8 Z'
        doc.add(G([path(bell, fill=fill, stroke=ol, sw=3 / s),
                   circle(24, 6, 2.2, '#8a2e70'), circle(16, 8, 1.8, '#8a2e70')],
                  transform='translate(%s %s) scale(%s %s)' % (f(130 + side * 2), f(y), f(side * s), f(s))))
    doc.add(ellipse(130, 36, 4, 6, LEAF, line_of(LEAF), 2))


def flower_peony(doc):
    doc.add(basic_stem_leaves(doc, (128, 120), leaves=((170, -56, 54, 22), (190, 54, 52, 22)), w=7))
    c = '#f9a8b8'
    ol = line_of(c)
    for (r, n, L, W, cc, rot) in ((0, 9, 58, 30, dark(c, 0.04), 0), (0, 8, 46, 28, c, 20),
                                  (0, 7, 34, 22, light(c, 0.15), 8), (0, 6, 22, 16, light(c, 0.3), 30)):
        doc.add(blossom(doc, 128, 98, n, L, W, cc, 'round', rot=rot, ol=ol, sw=3.2, sy=0.88))
    doc.add(circle(128, 96, 9, '#ffe08a', '#d89b3c', 2))


def flower_morningglory(doc):
    doc.add(stem(doc, [(128, GROUND), (108, 196), (140, 160), (116, 126), (128, 104)], 4.5))
    doc.add(leaf(doc, 110, 196, 46, 22, -70, LEAF, 'heart'))
    doc.add(leaf(doc, 140, 160, 42, 20, 70, LEAF, 'heart'))
    doc.add(leaf(doc, 118, 130, 36, 17, -60, LEAF, 'heart'))
    c = '#6f8ef0'
    doc.add(circle(128, 94, 52, doc.rad([(0, '#ffffff'), (0.25, '#f6f0ff'), (0.45, light(c, 0.3)), (1, dark(c, 0.1))]),
                   line_of(c), 4))
    for i in range(5):
        a = math.radians(-90 + i * 72)
        doc.add(path('M128 94 L%s %s' % (f(128 + 50 * math.cos(a)), f(94 + 50 * math.sin(a))), stroke='#ffffff', sw=3, opacity='0.6'))
    doc.add(circle(128, 94, 10, '#fff4b0', '#e0c35a', 2))
    doc.add(ellipse(106, 70, 12, 6, '#ffffff', opacity='0.4', transform='rotate(-35 106 70)'))


def flower_chrysanthemum(doc):
    doc.add(basic_stem_leaves(doc, (128, 120), leaves=((168, -50, 48, 20), (192, 52, 46, 20))))
    for (n, L, W, c, rot) in ((22, 60, 8, '#e8742a', 0), (20, 50, 8, '#f59a3a', 9), (16, 38, 7.5, '#ffb84e', 4),
                              (12, 24, 6.5, '#ffd070', 15)):
        doc.add(blossom(doc, 128, 98, n, L, W, c, 'thin', rot=rot, sw=2.6))
    doc.add(circle(128, 98, 8, '#ffe2a0', '#d88a30', 2))


def flower_daffodil(doc):
    doc.add(leaf(doc, 118, 236, 118, 13, -14, LEAF, 'lance'))
    doc.add(leaf(doc, 138, 236, 112, 13, 16, LEAF, 'lance'))
    doc.add(stem(doc, [(128, GROUND), (128, 170), (130, 112)], 6))
    doc.add(blossom(doc, 128, 100, 6, 54, 21, '#fff4c8', 'point', rot=0, base='#f3dc8e', ol='#c0a060'))
    doc.add(circle(128, 100, 24, doc.rad([(0, '#ffb02a'), (0.6, '#ffc83a'), (1, '#ffde70')]), '#c98a2a', 3.5))
    doc.add(path(star_path(128, 100, 9, 25, 20), fill='none', stroke='#e89a20', sw=2.5))
    doc.add(circle(128, 100, 12, '#f59a1a', '#c97a1a', 2.5))
    doc.add(circle(128, 100, 4, '#ffe070'))


FLOWERS = [flower_daisy, flower_tulip, flower_rose, flower_sunflower, flower_bell, flower_lavender,
           flower_poppy, flower_lily, flower_cosmos, flower_aster,
           flower_hyacinth, flower_hibiscus, flower_pansy, flower_forgetmenot,
           flower_dandelion, flower_foxglove, flower_peony, flower_morningglory, flower_chrysanthemum,
           flower_daffodil]


# ---------------------------------------------------------------------------

def build_plants():
    for i, fn in enumerate(FLOWERS):
        d = plant_doc()
        fn(d)
        write('Flower/flower_%d' % i, d)


def main():
    build_plants()


if __name__ == '__main__':
    main()
