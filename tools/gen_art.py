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
           the stone rim reaches about 275 x 235
  rocks  - cluster centred at (1920, 1260), within radius ~205
           (largest boulders at (1880, 1230) r 95 and (2010, 1300) r 70)
  fences - along the top edge, x 20..2380, posts and rails at y 30..160
           (short side runs: x 12..48 and 2352..2388, y 140..440)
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
    for (y, a, L) in ((206, -58, 58), (192, 56, 54), (166, -50, 44), (150, 48, 40)):
        doc.add(leaf(doc, 130, y, L, 7, a, LEAF, 'lance', vein=False, sw=3))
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
# leafy plants

def frond(doc, x, y, L, rot, c, n=9, wmax=20, curl=0.18):
    """A fern frond: a curved rachis with paired leaflets."""
    parts = []
    pts = []
    for i in range(n + 1):
        t = i / n
        pts.append((math.sin(t * 1.6) * L * curl, -t * L))
    parts.append(path(smooth(pts), stroke=line_of(c), sw=5))
    for i in range(1, n):
        t = i / n
        px, py = pts[i]
        w = wmax * math.sin(math.pi * (0.15 + 0.85 * (1 - t))) * (1 - t * 0.5)
        for side in (-1, 1):
            parts.append(G(path(leaf_d(w * 1.3, w * 0.36, 'oval'), fill=doc.hfill(c), stroke=line_of(c), sw=2.6),
                           transform=tr(px, py, side * (62 - t * 20))))
    parts.append(path(smooth(pts), stroke=light(c, 0.1), sw=2.4))
    return G(parts, transform=tr(x, y, rot))


def leaf_fern(doc):
    for (rot, L, c) in ((-58, 120, LEAF_D), (58, 116, LEAF_D), (-28, 146, LEAF), (28, 142, LEAF), (-4, 170, light(LEAF, 0.1))):
        doc.add(frond(doc, 128, GROUND, L, rot, c, n=10, wmax=30, curl=0.12 if rot < 0 else -0.12))


def monstera_leaf(doc, x, y, L, W, rot, c='#3f9a57'):
    """Split-leaf: lobes fanned from the midrib with open gaps between them."""
    ol = line_of(c)
    fill = doc.lin([(0, light(c, 0.25)), (0.6, c), (1, dark(c, 0.15))], 0, 0, 1, 0.5)
    parts = []

    def half_width(t):
        return W * math.sin(math.pi * min(1.0, 0.1 + t)) ** 0.7

    cuts = [0.0, 0.2, 0.38, 0.55, 0.7]
    for side in (-1, 1):
        for k, t0 in enumerate(cuts):
            t1 = cuts[k + 1] - 0.035 if k + 1 < len(cuts) else 1.0
            lift = 0.14
            w0, w1 = half_width(t0 + lift), half_width(min(1.0, t1 + lift))
            if k + 1 == len(cuts):
                d = ('M0 %s C%s %s %s %s 0 %s Z' % tuple(map(f, (-L * t0, side * w0 * 1.1, -L * (t0 + lift),
                                                                  side * W * 0.5, -L * 0.95, -L))))
            else:
                d = ('M0 %s L%s %s Q%s %s %s %s L0 %s Z'
                     % tuple(map(f, (-L * t0, side * w0, -L * (t0 + lift),
                                     side * (w0 + w1) * 0.56, -L * ((t0 + t1) / 2 + lift),
                                     side * w1, -L * (t1 + lift), -L * t1))))
            parts.append(path(d, fill=fill, stroke=ol, sw=3.5))
    parts.append(path('M0 0 L0 %s' % f(-L * 0.95), stroke=light(c, 0.25), sw=4.5))
    parts.append(path('M0 0 L0 %s' % f(-L * 0.95), stroke=ol, sw=1.6, opacity='0.5'))
    return G(parts, transform=tr(x, y, rot))


def leaf_monstera(doc):
    c = '#3f9a57'
    for (x, y) in ((92, 176), (170, 168), (124, 130)):
        doc.add(stem(doc, [(128, GROUND), ((x + 128) / 2, (y + GROUND) / 2 + 8), (x, y)], 5, '#5aa865'))
    doc.add(monstera_leaf(doc, 92, 180, 92, 40, -58, dark(c, 0.05)))
    doc.add(monstera_leaf(doc, 170, 172, 96, 42, 54, c))
    doc.add(monstera_leaf(doc, 124, 136, 110, 50, -4, light(c, 0.1)))


def clover_leaf(doc, x, y, s, rot, c='#5fbf5a'):
    parts = []
    for k in range(3):
        parts.append(G(path(petal_d(34, 18, 'heart'), fill=doc.lin([(0, dark(c, 0.05)), (1, light(c, 0.3))], 0, 1, 0, 0),
                            stroke=line_of(c), sw=3.2), transform='rotate(%s)' % f(k * 120)))
        parts.append(G(path('M0 -6 Q6 -18 0 -28', stroke='#e9f7dc', sw=2.4, opacity='0.7'), transform='rotate(%s)' % f(k * 120)))
    parts.append(circle(0, 0, 4, dark(c, 0.2)))
    return G(parts, transform=tr(x, y, rot, s))


def leaf_clover(doc):
    heads = [(88, 118, 0.9, 10), (166, 108, 0.95, -20), (126, 74, 1.05, 30), (106, 162, 0.75, -15), (156, 160, 0.8, 40)]
    for (x, y, s, r) in heads:
        doc.add(stem(doc, [(128, GROUND), ((x + 128) / 2, (y + GROUND) / 2 + 10), (x, y)], 3.5))
    for (x, y, s, r) in heads:
        doc.add(clover_leaf(doc, x, y, s, r))
    doc.add(circle(142, 140, 9, '#f7f2ff', '#c2a7c9', 2.5))
    doc.add(circle(142, 140, 4, '#f2c3de'))


def ivy_leaf(doc, x, y, s, rot, c):
    d = ('M0 0 C-8 -2 -22 2 -30 -6 C-24 -12 -20 -18 -22 -26 C-14 -24 -8 -30 -6 -40 C-3 -44 0 -48 0 -52'
         ' C0 -48 3 -44 6 -40 C8 -30 14 -24 22 -26 C20 -18 24 -12 30 -6 C22 2 8 -2 0 0 Z')
    return G([path(d, fill=doc.lin([(0, light(c, 0.3)), (1, dark(c, 0.15))], 0, 0, 1, 1), stroke=line_of(c), sw=3.2),
              path('M0 -2 L0 -40 M0 -12 L-18 -14 M0 -12 L18 -14', stroke=light(c, 0.45), sw=2)],
             transform=tr(x, y, rot, s))


def leaf_ivy(doc):
    vines = [[(120, GROUND), (110, 190), (80, 150), (70, 100), (90, 56)],
             [(136, GROUND), (150, 196), (180, 160), (186, 110), (168, 70)],
             [(128, GROUND), (126, 180), (132, 120), (126, 70)]]
    for v in vines:
        doc.add(stem(doc, v, 3.2, '#7a8a4a'))
    rnd = random.Random(5)
    for v in vines:
        for (x, y) in v[1:]:
            doc.add(ivy_leaf(doc, x, y, rnd.uniform(0.65, 0.85), rnd.uniform(-40, 40),
                             rnd.choice(['#4e9a55', '#62ad5c', '#3d8a4f'])))
    doc.add(ivy_leaf(doc, 112, 232, 0.6, -60, '#4e9a55'))
    doc.add(ivy_leaf(doc, 146, 232, 0.6, 60, '#62ad5c'))


def palm_frond(doc, x, y, L, rot, c):
    parts = []
    pts = [(0, 0), (L * 0.25, -L * 0.45), (L * 0.6, -L * 0.75), (L, -L * 0.78)]
    n = 12
    for i in range(1, n):
        t = i / n
        px = L * t
        py = -L * (0.45 * t * 2 if t < 0.5 else 0.45 + 0.33 * (t - 0.5) * 2) * 1.0
        py = -L * (1.6 * t - 0.82 * t * t)
        w = 40 * (1 - t * 0.65)
        for side in (-1, 1):
            ang = math.degrees(math.atan2(-1.6 + 1.64 * t, 1)) + 90
            parts.append(G(path(leaf_d(w, 7, 'lance'), fill=doc.hfill(c), stroke=line_of(c), sw=2.4),
                           transform=tr(px, py, ang - 90 + side * 62)))
        pts.append((px, py))
    rach = [(L * k / 10, -L * (1.6 * k / 10 - 0.82 * (k / 10) ** 2)) for k in range(11)]
    parts.append(path(smooth(rach), stroke=line_of(c), sw=4.5))
    parts.append(path(smooth(rach), stroke=light(c, 0.25), sw=2))
    return G(parts, transform=tr(x, y, rot))


def leaf_palm(doc):
    trunk = '#b98a5a'
    doc.add(path('M118 238 C120 200 122 170 124 126 L134 126 C136 170 138 200 142 238 Z', fill=doc.hfill(trunk), stroke=line_of(trunk), sw=4))
    for y in range(140, 236, 14):
        doc.add(path('M%s %s Q130 %s %s %s' % (f(121 + (238 - y) * 0.02), y, f(y + 5), f(139 - (238 - y) * 0.02), y), stroke=dark(trunk, 0.25), sw=2.4))
    c = '#4fa85a'
    for (rot, L, cc) in ((-200, 84, dark(c, 0.1)), (20, 84, dark(c, 0.1)), (-160, 96, c), (-20, 96, c)):
        doc.add(palm_frond(doc, 129, 126, L, rot, cc) if rot > -90 else
                G(palm_frond(doc, 0, 0, L, -180 - rot, cc), transform='translate(129 126) scale(-1 1)'))
    for a in (-14, 14):
        doc.add(leaf(doc, 129, 128, 58, 9, a, light(c, 0.12), 'lance', sw=3))
    doc.add(circle(122, 134, 7, '#8a5a30', '#5a3a20', 2.5))
    doc.add(circle(134, 136, 7, '#8a5a30', '#5a3a20', 2.5))


def maple_leaf_d(s):
    pts = [(0, 0), (-4, -10), (-26, -8), (-22, -16), (-40, -30), (-30, -32), (-34, -46), (-18, -38), (-14, -52),
           (-8, -46), (0, -66), (8, -46), (14, -52), (18, -38), (34, -46), (30, -32), (40, -30), (22, -16), (26, -8), (4, -10)]
    return 'M' + ' L'.join('%s %s' % (f(x * s), f(y * s)) for x, y in pts) + ' Z'


def leaf_maple(doc):
    trunk = '#9a6a44'
    doc.add(stem(doc, [(128, GROUND), (126, 180), (130, 130)], 10, trunk))
    doc.add(stem(doc, [(127, 182), (100, 150), (86, 130)], 5, trunk))
    doc.add(stem(doc, [(129, 166), (158, 136), (170, 118)], 5, trunk))
    rnd = random.Random(9)
    spots = [(86, 112), (72, 140), (104, 128), (168, 100), (184, 128), (152, 120), (130, 92), (112, 70), (148, 72), (128, 120)]
    for (x, y) in spots:
        c = rnd.choice(['#f0703c', '#f59a3a', '#e8503a', '#f7b53e'])
        doc.add(G([path(maple_leaf_d(1), fill=doc.lin([(0, light(c, 0.25)), (1, dark(c, 0.12))], 0, 0, 1, 1), stroke=line_of(c), sw=3),
                   path('M0 -2 L0 -50 M0 -14 L-24 -30 M0 -14 L24 -30', stroke=dark(c, 0.25), sw=1.8, opacity='0.6')],
                  transform=tr(x, y + 26, rnd.uniform(-30, 30), 0.62)))


def rosette(doc, cx, cy, rings, c, tip=None, sy=0.55, pointed=True, sw=3):
    """Succulent rosette seen from slightly above; rings from outside in."""
    parts = []
    for (n, L, W, rot) in rings:
        fill = doc.lin([(0, dark(c, 0.1)), (0.7, c), (1, tip or light(c, 0.35))], 0, 1, 0, 0)
        d = petal_d(L, W, 'point' if pointed else 'round')
        order = sorted(range(n), key=lambda i: -math.cos(math.radians(rot + i * 360 / n)))
        for i in order:
            a = rot + i * 360.0 / n
            parts.append(path(d, fill=fill, stroke=line_of(c), sw=sw, transform='rotate(%s)' % f(a)))
        c = light(c, 0.1)
    return G(parts, transform=tr(cx, cy, 0, 1, sy))


def leaf_echeveria(doc):
    doc.add(rosette(doc, 128, 168, [(12, 100, 30, 0), (10, 80, 27, 18), (8, 58, 22, 8), (6, 36, 16, 30), (4, 18, 10, 0)],
                    '#74b09c', tip='#f29aae', sy=0.7, sw=3.4))


def leaf_snake(doc):
    c = '#4f8f4a'
    for (x, L, rot, W) in ((96, 120, -14, 16), (160, 126, 12, 16), (112, 170, -5, 19), (146, 160, 6, 18), (128, 190, 0, 20)):
        parts = [path(leaf_d(L, W, 'lance'), fill=doc.hfill(c, 0.2, 0.15), stroke=line_of(c), sw=3.8)]
        for k in range(2, 9):
            yy = -L * k / 10
            parts.append(path('M%s %s Q0 %s %s %s' % (f(-W * 0.6), f(yy), f(yy - 8), f(W * 0.6), f(yy)),
                              stroke='#2f6a34', sw=3, opacity='0.55'))
        parts.append(path(leaf_d(L, W, 'lance'), fill='none', stroke='#e5e27a', sw=2.2, opacity='0.85'))
        parts.append(path(leaf_d(L, W, 'lance'), fill='none', stroke=line_of(c), sw=3.4))
        doc.add(G(parts, transform=tr(x, GROUND, rot)))


def leaf_pothos(doc):
    c = '#5bb45a'
    vines = [[(128, GROUND), (104, 200), (84, 160), (90, 118)], [(128, GROUND), (156, 196), (170, 150), (162, 112)],
             [(128, GROUND), (128, 180), (122, 120), (130, 72)]]
    for v in vines:
        doc.add(stem(doc, v, 3.2, '#7aa85a'))
    rnd = random.Random(3)
    for v in vines:
        for i, (x, y) in enumerate(v[1:]):
            cc = mix(c, '#f2e36a', rnd.uniform(0, 0.35))
            doc.add(leaf(doc, x, y + 6, 50 - i * 4, 26 - i * 2, rnd.uniform(-50, 50), cc, 'heart'))


def leaf_aloe(doc):
    c = '#7dbb8a'
    rnd = random.Random(13)
    for (rot, L, W) in ((-68, 96, 14), (68, 96, 14), (-46, 124, 16), (46, 124, 16), (-22, 146, 17), (22, 146, 17), (0, 156, 18)):
        parts = [path(leaf_d(L, W, 'lance'), fill=doc.hfill(c, 0.25, 0.15), stroke=line_of(c), sw=3.6)]
        for k in range(2, 9):
            for side in (-1, 1):
                yy = -L * k / 10
                ww = W * (1 - k / 10) * 0.9 + 1
                parts.append(path('M%s %s l%s -4 l%s -2' % (f(side * ww), f(yy), f(side * 5), f(-side * 3)), fill='#f4f7e0', stroke='#f4f7e0', sw=1.6))
        for k in range(5):
            parts.append(circle(rnd.uniform(-W * 0.35, W * 0.35), -L * rnd.uniform(0.15, 0.7), 2, '#e8f4e0', opacity='0.8'))
        doc.add(G(parts, transform=tr(128, GROUND, rot)))


def leaf_calathea(doc):
    c = '#4f9a6a'
    for (rot, L, W) in ((-56, 96, 30), (52, 100, 30), (-22, 128, 34), (22, 124, 33), (0, 150, 36)):
        r = math.radians(rot - 90)
        sx, sy = 128 + L * 0.45 * math.cos(r), GROUND + L * 0.45 * math.sin(r)
        doc.add(stem(doc, [(128, GROUND), (sx, sy)], 4, '#8a5a6a'))
        parts = [path(leaf_d(L * 0.6, W * 0.7, 'oval'), fill=doc.hfill(c), stroke=line_of(c), sw=3.5)]
        for k in range(1, 7):
            yy = -L * 0.6 * k / 7.5
            ww = W * 0.62 * math.sin(math.pi * k / 7.5)
            parts.append(path('M0 %s Q%s %s %s %s M0 %s Q%s %s %s %s' % (
                f(yy), f(ww * 0.5), f(yy - 4), f(ww * 0.8), f(yy - 8), f(yy), f(-ww * 0.5), f(yy - 4), f(-ww * 0.8), f(yy - 8)),
                stroke='#a6dcb0', sw=3.5, opacity='0.8'))
        parts.append(path('M0 0 L0 %s' % f(-L * 0.56), stroke='#d96a8a', sw=2.2))
        doc.add(G(parts, transform=tr(sx, sy, rot)))


def ginkgo_d(s):
    return 'M0 0 C-4 -10 -34 -26 -30 -44 C-20 -52 -8 -50 0 -44 C8 -50 20 -52 30 -44 C34 -26 4 -10 0 0 Z'


def leaf_ginkgo(doc):
    doc.add(stem(doc, [(128, GROUND), (124, 180), (130, 110)], 8, '#9a7a5a'))
    doc.add(stem(doc, [(126, 176), (98, 150), (86, 132)], 4, '#9a7a5a'))
    doc.add(stem(doc, [(129, 156), (156, 132), (170, 112)], 4, '#9a7a5a'))
    rnd = random.Random(17)
    spots = [(86, 130), (76, 150), (100, 140), (170, 110), (182, 132), (156, 126), (130, 106), (116, 88), (144, 88), (128, 70)]
    for (x, y) in spots:
        c = rnd.choice(['#b7d65a', '#f2d04a', '#cfe06a'])
        doc.add(G([path(ginkgo_d(1), fill=doc.lin([(0, light(c, 0.3)), (1, dark(c, 0.1))], 0, 1, 0, 0), stroke=line_of(c), sw=3),
                   path('M0 -2 L-14 -40 M0 -2 L0 -42 M0 -2 L14 -40', stroke=dark(c, 0.18), sw=1.5, opacity='0.5')],
                  transform=tr(x, y, rnd.uniform(-40, 40), 0.75)))


def leaf_bamboo(doc):
    c = '#8ccf5a'
    for (x, top, lean) in ((100, 70, -10), (128, 40, 0), (156, 84, 10)):
        pts = [(x, GROUND), (x + lean * 0.5, (GROUND + top) / 2), (x + lean, top)]
        doc.add(stem(doc, pts, 11, c))
        for k in range(1, 5):
            t = k / 5
            yy = GROUND - t * (GROUND - top)
            xx = x + lean * t
            doc.add(path('M%s %s L%s %s' % (f(xx - 7), f(yy), f(xx + 7), f(yy)), stroke=line_of(c), sw=3.5))
    for (x, y, rot, L) in ((92, 90, -70, 52), (104, 110, 60, 46), (130, 62, -60, 54), (132, 88, 64, 50), (162, 100, 70, 48),
                           (150, 128, -64, 44), (128, 44, 20, 46)):
        doc.add(leaf(doc, x, y, L, 9, rot, '#5fae4a', 'lance'))


def leaf_basil(doc):
    c = '#5cb55a'
    rnd = random.Random(23)
    branches = [[(128, GROUND), (120, 190), (100, 150), (92, 120)], [(128, GROUND), (136, 190), (156, 150), (164, 116)],
                [(128, GROUND), (128, 170), (128, 96)]]
    for b in branches:
        doc.add(stem(doc, b, 4.5, '#6aa64a'))
    for b in branches:
        for (x, y) in b[1:]:
            for side in (-1, 1):
                doc.add(leaf(doc, x, y, rnd.uniform(34, 44), rnd.uniform(17, 21), side * rnd.uniform(40, 70), c, 'round'))
        x, y = b[-1]
        doc.add(leaf(doc, x, y, 30, 15, 0, light(c, 0.1), 'round'))


def leaf_rubber(doc):
    c = '#2f6e4a'
    doc.add(stem(doc, [(128, GROUND), (126, 160), (130, 60)], 7, '#7a5a4a'))
    for (y, side, L, W) in ((214, -1, 64, 24), (196, 1, 66, 25), (170, -1, 66, 25), (146, 1, 62, 24), (118, -1, 56, 22), (96, 1, 50, 20)):
        doc.add(leaf(doc, 128 + side * 2, y, L, W, side * 62, c, 'oval'))
    doc.add(path(leaf_d(34, 8, 'lance'), fill='#c9506a', stroke=line_of('#c9506a'), sw=3, transform=tr(130, 62, 8)))
    doc.add(leaf(doc, 130, 76, 40, 16, -8, light(c, 0.15)))


def leaf_pearls(doc):
    """String of pearls: a low mound of beads with strands spilling down."""
    c = '#86c46e'
    bead = doc.rad([(0, light(c, 0.55)), (0.6, c), (1, dark(c, 0.15))], 0.35, 0.3, 0.7)
    rnd = random.Random(27)
    strands = [[(96, 150), (76, 176), (70, 210), (74, 236)], [(112, 156), (104, 190), (100, 232)],
               [(144, 156), (152, 192), (156, 228)], [(160, 150), (182, 178), (188, 214), (184, 238)],
               [(128, 160), (126, 200), (130, 222)]]
    for st in strands:
        doc.add(path(smooth(st), stroke='#6a9a4a', sw=2.4))
    for st in strands:
        for i in range(len(st) - 1):
            n = int(math.hypot(st[i + 1][0] - st[i][0], st[i + 1][1] - st[i][1]) / 12)
            for k in range(n):
                t = (k + 0.5) / n
                x = st[i][0] + (st[i + 1][0] - st[i][0]) * t
                y = st[i][1] + (st[i + 1][1] - st[i][1]) * t
                doc.add(circle(x, y, 6.5, bead, line_of(c), 2.4))
                doc.add(path('M%s %s l2.5 -1.5' % (f(x - 2), f(y + 1)), stroke=dark(c, 0.3), sw=1.2))
    spots = []
    for i in range(34):
        a = rnd.uniform(math.pi, 2 * math.pi)
        r = math.sqrt(rnd.uniform(0, 1))
        spots.append((128 + 52 * r * math.cos(a), 156 + 34 * r * math.sin(a)))
    spots.sort(key=lambda p: p[1])
    for (x, y) in spots:
        doc.add(circle(x, y, 8.5, bead, line_of(c), 2.6))
        doc.add(path('M%s %s l3 -2' % (f(x - 3), f(y + 1)), stroke=dark(c, 0.3), sw=1.4))


def leaf_jade(doc):
    trunk = '#8a7a4a'
    doc.add(stem(doc, [(128, GROUND), (124, 200), (128, 160)], 12, trunk))
    for b in ([(126, 196), (96, 170), (84, 140)], [(128, 176), (160, 150), (172, 122)], [(128, 164), (124, 130), (130, 100)]):
        doc.add(stem(doc, b, 6, trunk))
    c = '#5aa46a'
    rnd = random.Random(31)
    for (x, y) in ((84, 140), (172, 122), (130, 100), (100, 166), (158, 150), (124, 132)):
        for k in range(4):
            a = -150 + k * 100 + rnd.uniform(-15, 15)
            doc.add(G([ellipse(0, -16, 12, 19, doc.rad([(0, light(c, 0.35)), (0.7, c), (1, dark(c, 0.12))], 0.35, 0.3, 0.8), line_of(c), 3),
                       path('M-2 -31 Q0 -34 3 -31', stroke='#d9606a', sw=3)], transform=tr(x, y, a)))


def leaf_hosta(doc):
    c = '#4f9a5a'
    for (rot, L, W) in ((-70, 84, 34), (70, 84, 34), (-40, 104, 40), (40, 104, 40), (-12, 118, 42), (14, 114, 40)):
        edge = [path(leaf_d(L, W, 'oval'), fill='#f4f1d6', stroke=line_of(c), sw=3.8)]
        inner = G(path(leaf_d(L * 0.9, W * 0.78, 'oval'), fill=doc.hfill(c)), transform='translate(0 %s)' % f(-L * 0.04))
        veins = [path('M0 %s Q%s %s 0 %s' % (f(-L * 0.05), f(side * W * 0.5), f(-L * 0.45), f(-L * 0.86)), stroke=dark(c, 0.2), sw=1.8, opacity='0.6')
                 for side in (-1, -0.5, 0.5, 1)]
        doc.add(G(edge + [inner] + veins, transform=tr(128, GROUND - 6, rot)))


def oak_leaf_d():
    pts = [(0, 0), (-6, -6), (-14, -8), (-18, -18), (-12, -22), (-22, -32), (-14, -38), (-20, -50), (-10, -52), (-12, -62), (0, -70),
           (12, -62), (10, -52), (20, -50), (14, -38), (22, -32), (12, -22), (18, -18), (14, -8), (6, -6)]
    return closed_smooth(pts)


def leaf_oak(doc):
    trunk = '#8e6a48'
    doc.add(stem(doc, [(128, GROUND), (130, 190), (126, 130)], 9, trunk))
    doc.add(stem(doc, [(129, 180), (158, 156)], 4.5, trunk))
    doc.add(stem(doc, [(128, 160), (100, 136)], 4.5, trunk))
    c = '#6aa84a'
    rnd = random.Random(41)
    for (x, y, a) in ((158, 156, 60), (100, 136, -60), (126, 130, 0), (112, 150, -30), (146, 138, 30), (128, 160, 8)):
        cc = mix(c, '#a8c64a', rnd.uniform(0, 0.5))
        doc.add(G([path(oak_leaf_d(), fill=doc.lin([(0, light(cc, 0.3)), (1, dark(cc, 0.12))], 0, 0, 1, 1), stroke=line_of(cc), sw=3),
                   path('M0 -2 L0 -60', stroke=dark(cc, 0.2), sw=1.8, opacity='0.6')], transform=tr(x, y, a, 0.95)))
    # a pair of acorns
    for (x, y) in ((114, 176), (126, 180)):
        doc.add(ellipse(x, y + 8, 7, 9, doc.vfill('#c9843a'), line_of('#c9843a'), 2.5))
        doc.add(path('M%s %s Q%s %s %s %s Z' % (f(x - 8), f(y + 3), f(x), f(y - 8), f(x + 8), f(y + 3)), fill='#8a6030', stroke=line_of('#8a6030'), sw=2.5))


def leaf_zz(doc):
    c = '#3e8a4e'
    for (rot, L) in ((-40, 150), (-14, 176), (14, 170), (40, 146)):
        parts = [path('M0 0 Q%s %s 0 %s' % (f(rot * 0.2), f(-L * 0.5), f(-L)), stroke=line_of(c), sw=6.5),
                 path('M0 0 Q%s %s 0 %s' % (f(rot * 0.2), f(-L * 0.5), f(-L)), stroke='#6aa65a', sw=3.5)]
        for k in range(2, 8):
            yy = -L * k / 8
            s = 0.6 + 0.3 * (1 - abs(k - 4.5) / 4)
            for side in (-1, 1):
                parts.append(G(path(leaf_d(30 * s, 12 * s, 'oval'), fill=doc.hfill(c, 0.35, 0.1), stroke=line_of(c), sw=2.8),
                               transform=tr(0, yy, side * 55)))
        parts.append(path(leaf_d(28, 11, 'oval'), fill=doc.hfill(c, 0.35, 0.1), stroke=line_of(c), sw=2.8, transform=tr(0, -L + 4)))
        doc.add(G(parts, transform=tr(128, GROUND, rot)))


def leaf_lettuce(doc):
    # ruffled leafy rosette: a little cabbage-like head of frilled leaves
    c = '#8ccf5e'
    for (rot, L, W, cc) in ((-70, 80, 40, dark(c, 0.1)), (70, 80, 40, dark(c, 0.1)), (-38, 96, 44, c), (38, 96, 44, c),
                            (-10, 104, 46, light(c, 0.08)), (12, 100, 44, light(c, 0.15))):
        pts = []
        for k in range(28):
            t = k / 27 * math.pi
            r = 1 + 0.08 * math.sin(k * 2.1)
            x = math.cos(t) * W * r * (0.75 + 0.25 * math.sin(t))
            y = -L * 0.5 - math.sin(t) * L * 0.5 * r
            pts.append((x, y))
        pts = [(W * 0.3, 0)] + pts[1:-1] + [(-W * 0.3, 0)]
        doc.add(G([path(closed_smooth(pts), fill=doc.lin([(0, light(cc, 0.3)), (1, dark(cc, 0.12))], 0, 0, 0, 1), stroke=line_of(cc), sw=3.4),
                   path('M0 0 L0 %s' % f(-L * 0.9), stroke=light(cc, 0.5), sw=3)], transform=tr(128, GROUND - 4, rot)))


LEAVES = [leaf_fern, leaf_monstera, leaf_clover, leaf_ivy, leaf_palm, leaf_maple, leaf_echeveria, leaf_snake,
          leaf_pothos, leaf_aloe, leaf_calathea, leaf_ginkgo, leaf_bamboo, leaf_basil, leaf_rubber, leaf_pearls,
          leaf_jade, leaf_hosta, leaf_oak, leaf_zz]


# ---------------------------------------------------------------------------
# cacti

CACT = '#5fae6a'


def spines(cx, cy, n, rx, ry, rnd, c='#fff7dc', l=6):
    out = []
    for i in range(n):
        a = rnd.uniform(0, 6.283)
        r = math.sqrt(rnd.uniform(0.05, 0.9))
        x, y = cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)
        ang = rnd.uniform(0, 6.283)
        out.append(path('M%s %s l%s %s M%s %s l%s %s' % (f(x), f(y), f(l * math.cos(ang)), f(l * math.sin(ang)),
                                                       f(x), f(y), f(-l * math.cos(ang + 0.6)), f(-l * math.sin(ang + 0.6))),
                        stroke=c, sw=1.8))
    return out


def ribbed(doc, cx, cy, rx, ry, c, ribs=5, top_round=True):
    """A cactus body: rounded column with vertical ribs and spine dots on the ribs."""
    fill = doc.lin([(0, light(c, 0.3)), (0.45, c), (1, dark(c, 0.2))], 0, 0, 1, 0)
    if top_round:
        d = ('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z'
             % tuple(map(f, (cx - rx, cy + ry, cx - rx * 1.05, cy - ry * 0.6, cx - rx * 0.6, cy - ry, cx, cy - ry,
                             cx + rx * 0.6, cy - ry, cx + rx * 1.05, cy - ry * 0.6, cx + rx, cy + ry))))
    else:
        d = closed_smooth([(cx, cy - ry), (cx + rx * 0.85, cy - ry * 0.6), (cx + rx, cy + ry * 0.1), (cx + rx * 0.8, cy + ry * 0.75),
                           (cx, cy + ry), (cx - rx * 0.8, cy + ry * 0.75), (cx - rx, cy + ry * 0.1), (cx - rx * 0.85, cy - ry * 0.6)])
    parts = [path(d, fill=fill, stroke=line_of(c), sw=4)]
    for k in range(1, ribs):
        t = -1 + 2 * k / ribs
        x = cx + rx * t * 0.92
        top = cy - ry * math.sqrt(max(0.0, 1 - t * t)) * 0.92
        bot = cy + ry * (0.98 if top_round else 0.7)
        parts.append(path('M%s %s Q%s %s %s %s' % (f(cx + rx * t * 0.4), f(top + 4), f(x + rx * t * 0.08), f((top + bot) / 2), f(x * 0.96 + cx * 0.04), f(bot - 2)),
                          stroke=dark(c, 0.22), sw=2.4, opacity='0.6'))
        for j in range(1, 6):
            yy = top + (bot - top) * j / 6
            parts.append(path('M%s %s l-3 -3 M%s %s l3 -3' % (f(x), f(yy), f(x), f(yy)), stroke='#fff8e0', sw=1.7))
    parts.append(ellipse(cx - rx * 0.45, cy - ry * 0.3, rx * 0.12, ry * 0.35, '#ffffff', opacity='0.25'))
    return parts


def cactus_flower(doc, x, y, s, c='#ff7aa6', n=8):
    return [blossom(doc, x, y, n, 16 * s, 6 * s, c, 'point', sw=2.4), circle(x, y, 4 * s, '#ffe070', '#d49a3a', 1.4)]


def cactus_barrel(doc):
    doc.add(ribbed(doc, 128, 170, 64, 66, CACT, ribs=7, top_round=False))
    doc.add(cactus_flower(doc, 128, 106, 1.2))
    doc.add(cactus_flower(doc, 104, 112, 0.8, '#ffa0c0'))


def cactus_saguaro(doc):
    c = '#58a866'
    # arms as rounded columns joined to the trunk
    doc.add(ribbed(doc, 84, 126, 15, 36, c, ribs=3))
    doc.add(path('M84 160 Q84 178 104 178', stroke=line_of(c), sw=33))
    doc.add(path('M84 156 Q84 174 104 174', stroke=c, sw=25))
    doc.add(ribbed(doc, 174, 112, 14, 34, c, ribs=3))
    doc.add(path('M174 144 Q174 160 154 160', stroke=line_of(c), sw=31))
    doc.add(path('M174 140 Q174 156 154 156', stroke=c, sw=23))
    doc.add(ribbed(doc, 128, 140, 28, 98, c, ribs=4))
    doc.add(cactus_flower(doc, 128, 48, 0.9, '#fff3c0'))
    doc.add(cactus_flower(doc, 84, 92, 0.7, '#ffd0e0'))


def pad(doc, x, y, rx, ry, rot, c, rnd, fruit=0):
    parts = [ellipse(0, 0, rx, ry, doc.rad([(0, light(c, 0.3)), (0.7, c), (1, dark(c, 0.15))], 0.4, 0.35, 0.75), line_of(c), 4)]
    for i in range(int(rx * ry / 90)):
        a = rnd.uniform(0, 6.283)
        r = math.sqrt(rnd.uniform(0.02, 0.75))
        px, py = rx * r * math.cos(a), ry * r * math.sin(a)
        parts.append(circle(px, py, 2.2, '#f5efb0'))
        parts.append(path('M%s %s l-3 -4 M%s %s l3 -4' % (f(px), f(py), f(px), f(py)), stroke='#fff8e0', sw=1.3))
    for i in range(fruit):
        a = -math.pi / 2 + (i - (fruit - 1) / 2) * 0.55
        fx, fy = rx * 0.95 * math.cos(a), ry * 0.98 * math.sin(a)
        parts.append(ellipse(fx, fy - 8, 8, 11, doc.vfill('#e0467a'), line_of('#e0467a'), 3, transform='rotate(%s %s %s)' % (f(math.degrees(a) + 90), f(fx), f(fy - 8))))
    return G(parts, transform=tr(x, y, rot))


def cactus_pear(doc):
    rnd = random.Random(51)
    c = '#6fb86a'
    doc.add(pad(doc, 128, 190, 38, 48, 0, c, rnd))
    doc.add(pad(doc, 96, 132, 30, 38, -28, light(c, 0.05), rnd, fruit=2))
    doc.add(pad(doc, 160, 124, 32, 40, 26, c, rnd, fruit=3))
    doc.add(pad(doc, 130, 84, 22, 28, 6, light(c, 0.1), rnd, fruit=1))


def cactus_bunny(doc):
    rnd = random.Random(53)
    c = '#86c26a'
    doc.add(pad(doc, 128, 198, 36, 40, 0, c, rnd))
    doc.add(pad(doc, 100, 150, 20, 26, -30, light(c, 0.05), rnd))
    doc.add(pad(doc, 156, 150, 20, 26, 30, light(c, 0.05), rnd))
    for (x, y) in ((88, 126), (170, 126), (128, 160)):
        doc.add(cactus_flower(doc, x, y, 0.9, '#ffd24a'))


def cactus_star(doc):
    c = '#7aa878'
    d = closed_smooth([(128 + r * math.cos(math.radians(-90 + k * 36)), 186 + r * 0.62 * math.sin(math.radians(-90 + k * 36)))
                       for k, r in enumerate([88 if i % 2 == 0 else 64 for i in range(10)])])
    doc.add(path(d, fill=doc.rad([(0, light(c, 0.35)), (0.7, c), (1, dark(c, 0.2))], 0.45, 0.35, 0.7), stroke=line_of(c), sw=4))
    rnd = random.Random(55)
    for k in range(5):
        a = math.radians(-90 + k * 72)
        doc.add(path('M128 186 L%s %s' % (f(128 + 82 * math.cos(a)), f(186 + 52 * math.sin(a))), stroke=dark(c, 0.2), sw=2.5, opacity='0.6'))
        a2 = math.radians(-90 + k * 72 + 36)
        for j in range(1, 4):
            doc.add(circle(128 + 60 * j / 4 * math.cos(a2), 186 + 38 * j / 4 * math.sin(a2), 3.2, '#fbf6e4'))
    for i in range(40):
        a = rnd.uniform(0, 6.283)
        r = math.sqrt(rnd.uniform(0.05, 0.8))
        doc.add(circle(128 + 64 * r * math.cos(a), 186 + 40 * r * math.sin(a), 1.6, '#f4f0dc', opacity='0.9'))
    doc.add(blossom(doc, 128, 140, 12, 34, 10, '#ffd84a', 'point', sw=2.6, sy=0.85))
    doc.add(blossom(doc, 128, 140, 10, 22, 8, '#ffe98a', 'point', sw=2.2, rot=18, sy=0.85))
    doc.add(circle(128, 140, 6, '#f5a02a'))


def cactus_mammillaria(doc):
    c = '#78b872'
    rnd = random.Random(57)
    for (x, y, r) in ((86, 194, 40), (170, 194, 40), (128, 156, 54)):
        doc.add(circle(x, y, r, doc.rad([(0, light(c, 0.4)), (0.7, c), (1, dark(c, 0.18))], 0.38, 0.3, 0.75), line_of(c), 4))
        doc.add(spines(x, y, int(r * 1.3), r * 0.95, r * 0.95, rnd, '#ffffff', 4.5))
    for k in range(9):
        a = math.radians(-170 + k * 20)
        doc.add(cactus_flower(doc, 128 + 46 * math.cos(a), 160 + 46 * math.sin(a) * 0.9, 0.7, '#ff6fa0', n=6))


def cactus_organ(doc):
    c = '#4fa070'
    for (x, h, w) in ((92, 120, 20), (164, 130, 20), (112, 170, 22), (146, 186, 23), (128, 150, 19)):
        doc.add(ribbed(doc, x, GROUND - h / 2, w, h / 2, c, ribs=3))
    doc.add(cactus_flower(doc, 146, 54, 0.8, '#ffb0c8'))
    doc.add(cactus_flower(doc, 92, 130, 0.7, '#ffb0c8'))


def cactus_moon(doc):
    c = CACT
    doc.add(ribbed(doc, 128, 196, 24, 44, c, ribs=3))
    top = '#f0566e'
    doc.add(ribbed(doc, 128, 130, 50, 44, top, ribs=6, top_round=False))
    for (x, y) in ((96, 122), (160, 118), (116, 96), (144, 98)):
        doc.add(circle(x, y, 7, doc.rad([(0, '#ffb0a0'), (1, '#e03a56')]), line_of(top), 2.4))
    doc.add(cactus_flower(doc, 128, 88, 0.9, '#fff0a0'))


def cactus_golden(doc):
    c = '#6aae6a'
    doc.add(circle(128, 170, 68, doc.rad([(0, light(c, 0.35)), (0.65, c), (1, dark(c, 0.22))], 0.38, 0.3, 0.75), line_of(c), 4))
    rnd = random.Random(59)
    doc.add(spines(128, 170, 90, 64, 64, rnd, '#ffd84a', 8))
    doc.add(ellipse(128, 106, 26, 8, '#f4e4a0', '#d8b860', 2))
    doc.add(cactus_flower(doc, 128, 104, 0.9, '#ffcf3a'))


def cactus_cereus(doc):
    c = '#5aa872'
    doc.add(ribbed(doc, 110, 170, 22, 68, c, ribs=3))
    doc.add(ribbed(doc, 150, 184, 20, 54, light(c, 0.05), ribs=3))
    # big white night bloom on the tall stem
    doc.add(blossom(doc, 110, 90, 12, 44, 12, '#fff8f0', 'point', base='#f2d8d0', ol='#b49a94', sw=3, rot=15))
    doc.add(blossom(doc, 110, 90, 10, 32, 11, '#ffffff', 'oval', base='#f6e6e0', ol='#b49a94', sw=2.6))
    doc.add(circle(110, 90, 8, '#fff0a0', '#d8b040', 2))
    doc.add(cactus_flower(doc, 150, 128, 0.7, '#ff9ab8'))


CACTI = [cactus_barrel, cactus_saguaro, cactus_pear, cactus_bunny, cactus_star, cactus_mammillaria, cactus_organ,
         cactus_moon, cactus_golden, cactus_cereus]


# ---------------------------------------------------------------------------
# rare plants: glow behind, something precious in front, sparkles around

def halo(doc, cx, cy, r, c, op=0.75):
    return circle(cx, cy, r, doc.glow(c, op))


def twinkles(doc, rnd, n=6, c='#fffbe0', box=(40, 30, 216, 200)):
    out = []
    for i in range(n):
        x, y = rnd.uniform(box[0], box[2]), rnd.uniform(box[1], box[3])
        r = rnd.uniform(6, 13)
        out.append(sparkle(x, y, r + 3.5, '#f2b93a', 0.55))
        out.append(sparkle(x, y, r, c))
    for i in range(n):
        out.append(circle(rnd.uniform(box[0], box[2]), rnd.uniform(box[1], box[3]), rnd.uniform(1.8, 3.2), '#ffffff', opacity='0.85'))
    return out


def crystal(doc, x, y, L, W, rot, c):
    """A faceted shard standing on (x, y)."""
    ol = line_of(c)
    left = doc.lin([(0, light(c, 0.55)), (1, light(c, 0.1))], 0, 0, 1, 1)
    right = doc.lin([(0, c), (1, dark(c, 0.25))], 0, 0, 1, 1)
    parts = [poly([(0, 0), (-W, -L * 0.2), (-W * 0.8, -L * 0.78), (0, -L), (0, 0)], left),
             poly([(0, 0), (W, -L * 0.2), (W * 0.8, -L * 0.78), (0, -L), (0, 0)], right),
             poly([(0, 0), (-W, -L * 0.2), (-W * 0.8, -L * 0.78), (0, -L), (W * 0.8, -L * 0.78), (W, -L * 0.2)], 'none', ol, 3.5),
             path('M0 0 L0 %s' % f(-L), stroke=light(c, 0.7), sw=2, opacity='0.8'),
             path('M%s %s L%s %s' % (f(-W * 0.55), f(-L * 0.3), f(-W * 0.45), f(-L * 0.7)), stroke='#ffffff', sw=3, opacity='0.7')]
    return G(parts, transform=tr(x, y, rot))


def rare_crystal_flower(doc):
    rnd = random.Random(61)
    doc.add(halo(doc, 128, 96, 100, '#9be3ff'))
    doc.add(stem(doc, [(128, GROUND), (122, 180), (128, 120)], 6, '#6cc6c0'))
    doc.add(leaf(doc, 126, 200, 52, 18, -56, '#7fd6d0'))
    doc.add(leaf(doc, 130, 186, 48, 17, 56, '#7fd6d0'))
    for k in range(6):
        doc.add(crystal(doc, 128, 98, 62, 17, k * 60 + 30, '#8fd8ff'))
    for k in range(6):
        doc.add(crystal(doc, 128, 98, 42, 13, k * 60, '#b8a8ff'))
    doc.add(path(star_path(128, 98, 6, 16, 9), fill='#ffffff', stroke='#8aa8e0', sw=2.5))
    doc.add(twinkles(doc, rnd, 6, '#ffffff'))


def rare_golden_rose(doc):
    rnd = random.Random(63)
    g = '#f2c038'
    doc.add(halo(doc, 128, 100, 104, '#ffe27a'))
    doc.add(stem(doc, [(128, GROUND), (124, 180), (128, 124)], 7, '#c9a040'))
    doc.add(leaf(doc, 126, 190, 50, 21, -54, '#e8c050'))
    doc.add(leaf(doc, 130, 170, 46, 19, 54, '#e8c050'))
    ol = line_of(g)
    for a in (-60, 60, -150, 150, 180):
        doc.add(G(path(petal_d(56, 31, 'round'), fill=doc.lin([(0, '#c98a20'), (0.6, g), (1, '#fff0a0')], 0, 1, 0, 0), stroke=ol, sw=3.5),
                  transform=tr(128, 100, a)))
    doc.add(circle(128, 96, 42, doc.rad([(0, '#fff6c0'), (0.5, '#ffd24a'), (1, '#d08a1a')], 0.4, 0.35, 0.7), ol, 4))
    for (r0, a0) in ((34, 200), (26, 20), (19, 250), (12, 80)):
        a1, a2 = math.radians(a0), math.radians(a0 + 200)
        doc.add(path('M%s %s A%s %s 0 0 1 %s %s' % (f(128 + r0 * math.cos(a1)), f(96 + r0 * math.sin(a1)), f(r0), f(r0),
                                                    f(128 + r0 * math.cos(a2)), f(96 + r0 * math.sin(a2))), stroke='#b8781a', sw=3.5))
    doc.add(ellipse(110, 76, 13, 7, '#ffffff', opacity='0.6', transform='rotate(-30 110 76)'))
    doc.add(twinkles(doc, rnd, 6, '#fff6c8'))


def rare_moon_lily(doc):
    rnd = random.Random(65)
    c = '#b9d4ff'
    doc.add(halo(doc, 128, 104, 106, '#a8c8ff', 0.8))
    doc.add(path('M150 38 A30 30 0 1 0 182 74 A24 24 0 1 1 150 38 Z', fill=doc.lin([(0, '#fffbe0'), (1, '#ffe27a')], 0, 0, 1, 1), stroke='#d8b860', sw=3))
    doc.add(stem(doc, [(128, GROUND), (132, 180), (128, 124)], 6, '#7ab8c8'))
    doc.add(leaf(doc, 126, 226, 90, 14, -28, '#86c4d0', 'lance'))
    doc.add(leaf(doc, 130, 226, 84, 14, 28, '#86c4d0', 'lance'))
    doc.add(blossom(doc, 128, 112, 3, 66, 22, '#d8e6ff', 'point', rot=60, base='#9ab8f0', sw=3.2, sy=0.85))
    doc.add(blossom(doc, 128, 112, 3, 60, 22, '#f2f7ff', 'point', base='#b8ccf8', sw=3.2, sy=0.85))
    doc.add(circle(128, 112, 12, doc.glow('#fffbe0', 1)))
    doc.add(circle(128, 112, 6, '#fffbe0', '#b8ccf8', 2))
    doc.add(twinkles(doc, rnd, 7, '#ffffff'))


def rare_star_bloom(doc):
    rnd = random.Random(67)
    doc.add(halo(doc, 128, 96, 108, '#ffe66a', 0.85))
    doc.add(stem(doc, [(128, GROUND), (124, 180), (128, 130)], 6, '#7ab85a'))
    doc.add(leaf(doc, 126, 200, 50, 17, -56, '#8ac860'))
    doc.add(leaf(doc, 130, 184, 46, 16, 56, '#8ac860'))
    doc.add(path(star_path(128, 96, 5, 70, 32), fill=doc.rad([(0, '#fffbe0'), (0.5, '#ffe04a'), (1, '#f5a020')]), stroke='#c98a20', sw=4.5))
    doc.add(path(star_path(128, 96, 5, 40, 18), fill='#fff6b0', opacity='0.8'))
    doc.add(circle(116, 90, 4.5, '#6a4a2a'))
    doc.add(circle(140, 90, 4.5, '#6a4a2a'))
    doc.add(path('M118 104 Q128 112 138 104', stroke='#6a4a2a', sw=3.5))
    doc.add(circle(110, 102, 4, '#ff9a8a', opacity='0.7'))
    doc.add(circle(146, 102, 4, '#ff9a8a', opacity='0.7'))
    doc.add(twinkles(doc, rnd, 7, '#fff6c0'))


def rare_rainbow(doc):
    rnd = random.Random(69)
    doc.add(halo(doc, 128, 98, 106, '#ffd0f0', 0.7))
    doc.add(basic_stem_leaves(doc, (128, 120), leaves=((196, -52, 52, 20), (210, 52, 48, 18)), w=6))
    cols = ['#ff6f7d', '#ffa24a', '#ffd84a', '#7fd66a', '#5fb8ff', '#8f7ff0', '#e27ae0']
    for k, c in enumerate(cols):
        doc.add(G(path(petal_d(60, 20, 'round'), fill=doc.lin([(0, dark(c, 0.05)), (1, light(c, 0.45))], 0, 1, 0, 0), stroke=line_of(c), sw=3.4),
                  transform=tr(128, 98, k * 360 / 7)))
    doc.add(eye(doc, 128, 98, 16, '#ffffff'))
    doc.add(twinkles(doc, rnd, 6))


def flame_d(L, W):
    return ('M0 0 C%s %s %s %s %s %s C%s %s %s %s 0 %s C%s %s %s %s %s %s C%s %s %s %s 0 0 Z'
            % tuple(map(f, (W, -L * 0.1, W * 1.1, -L * 0.5, W * 0.4, -L * 0.7, W * 0.6, -L * 0.85, W * 0.1, -L * 0.9, -L,
                            -W * 0.2, -L * 0.8, -W * 0.9, -L * 0.7, -W * 0.6, -L * 0.45, -W * 1.1, -L * 0.2, -W * 0.9, -L * 0.05))))


def rare_fire(doc):
    rnd = random.Random(71)
    doc.add(halo(doc, 128, 96, 106, '#ffb060', 0.8))
    doc.add(stem(doc, [(128, GROUND), (132, 180), (128, 126)], 6, '#8a6a4a'))
    doc.add(leaf(doc, 126, 200, 50, 16, -56, '#c05a3a'))
    doc.add(leaf(doc, 130, 186, 46, 15, 56, '#c05a3a'))
    for k in range(7):
        a = -90 + (k - 3) * 26
        doc.add(G(path(flame_d(74 - abs(k - 3) * 8, 18), fill=doc.lin([(0, '#e8402a'), (0.5, '#ff8a2a'), (1, '#ffe26a')], 0, 1, 0, 0),
                       stroke='#a8321e', sw=3.2), transform=tr(128, 118, a + 90)))
    for k in range(5):
        a = -90 + (k - 2) * 28
        doc.add(G(path(flame_d(40 - abs(k - 2) * 5, 10), fill=doc.lin([(0, '#ffb040'), (1, '#fff6b0')], 0, 1, 0, 0)),
                  transform=tr(128, 118, a + 90)))
    doc.add(ellipse(128, 120, 20, 10, '#ffe27a', '#c9702a', 3))
    for i in range(6):
        doc.add(circle(rnd.uniform(70, 186), rnd.uniform(30, 120), rnd.uniform(2.5, 4.5), '#ffd04a', opacity='0.9'))
    doc.add(twinkles(doc, rnd, 4, '#fff0a0'))


def rare_amethyst(doc):
    rnd = random.Random(73)
    doc.add(halo(doc, 128, 140, 110, '#d0a8ff', 0.8))
    for (x, rot, L, W, c) in ((96, -30, 96, 20, '#b58af0'), (162, 28, 104, 21, '#a47ae8'), (112, -10, 140, 25, '#c9a2ff'),
                              (146, 12, 122, 23, '#b58af0'), (128, 0, 160, 27, '#d8b8ff')):
        doc.add(crystal(doc, x, 226, L, W, rot, c))
    doc.add(leaf(doc, 110, 232, 54, 18, -70, '#6fbf7a'))
    doc.add(leaf(doc, 146, 232, 54, 18, 70, '#6fbf7a'))
    doc.add(twinkles(doc, rnd, 7, '#ffffff'))


def rare_glow_bells(doc):
    rnd = random.Random(75)
    doc.add(halo(doc, 128, 110, 108, '#8ae8e0', 0.7))
    doc.add(stem(doc, [(128, GROUND), (122, 170), (110, 110), (76, 70)], 5, '#5a9a8a'))
    doc.add(stem(doc, [(124, 180), (150, 130), (184, 92)], 4.5, '#5a9a8a'))
    doc.add(stem(doc, [(118, 140), (130, 96), (128, 52)], 4, '#5a9a8a'))
    doc.add(leaf(doc, 124, 230, 60, 18, -50, '#6ab8a0'))
    doc.add(leaf(doc, 130, 226, 56, 17, 50, '#6ab8a0'))
    for (x, y, s) in ((76, 78, 1.0), (184, 100, 1.0), (128, 60, 0.9), (104, 110, 0.8), (152, 130, 0.8)):
        doc.add(circle(x, y + 20 * s, 30 * s, doc.glow('#c8fff4', 0.9)))
        bell = ('M0 -4 C18 -4 22 14 22 30 C24 34 18 36 14 34 C10 38 4 38 0 34 C-4 38 -10 38 -14 34 C-18 36 -24 34 -22 30 C-22 14 -18 -4 0 -4 Z')
        doc.add(G([path(bell, fill=doc.lin([(0, '#f0fffc'), (1, '#6ad8e0')], 0, 0, 0, 1), stroke='#3a9aa8', sw=3),
                   circle(0, 36, 5, '#fff8c0', '#e0c060', 1.5),
                   path('M-10 6 Q-13 16 -13 26', stroke='#ffffff', sw=3, opacity='0.7')], transform=tr(x, y, 0, s)))
    doc.add(twinkles(doc, rnd, 6, '#e8fffc'))


def rare_gold_tree(doc):
    rnd = random.Random(77)
    doc.add(halo(doc, 128, 110, 110, '#ffe27a', 0.75))
    trunk = '#a8743a'
    doc.add(stem(doc, [(128, GROUND), (124, 190), (128, 140)], 12, trunk))
    for b in ([(126, 192), (94, 160), (76, 130)], [(128, 170), (162, 140), (180, 112)], [(128, 150), (124, 110), (130, 76)]):
        doc.add(stem(doc, b, 6, trunk))
    spots = [(76, 124), (62, 148), (92, 140), (180, 106), (194, 132), (164, 126), (130, 70), (112, 90), (148, 92), (128, 112),
             (100, 108), (156, 108)]
    for (x, y) in spots:
        doc.add(circle(x, y, 15, doc.rad([(0, '#fff6c0'), (0.5, '#ffd24a'), (1, '#d8961a')], 0.35, 0.3, 0.8), '#a8701a', 3))
        doc.add(circle(x, y, 9, 'none', '#c9861a', 2))
        doc.add(ellipse(x - 5, y - 6, 4, 2.5, '#ffffff', opacity='0.7'))
    doc.add(twinkles(doc, rnd, 6, '#fff6c8'))


def rare_galaxy(doc):
    rnd = random.Random(79)
    doc.add(halo(doc, 128, 98, 110, '#b49aff', 0.85))
    doc.add(basic_stem_leaves(doc, (128, 120), c='#5a6ab8', leaves=((196, -52, 52, 20), (210, 52, 48, 18)), w=6))
    doc.add(blossom(doc, 128, 98, 6, 66, 30, '#5a3aa8', 'round', rot=30, base='#2a1a5a', ol='#24184a', sw=3.5))
    doc.add(blossom(doc, 128, 98, 6, 52, 26, '#7a5ad8', 'round', base='#3a2a7a', ol='#24184a', sw=3.5))
    for i in range(26):
        a = rnd.uniform(0, 6.283)
        r = rnd.uniform(12, 58)
        doc.add(circle(128 + r * math.cos(a), 98 + r * math.sin(a), rnd.uniform(1, 2.4), '#ffffff', opacity='0.9'))
    for (x, y) in ((104, 76), (154, 116), (150, 70)):
        doc.add(sparkle(x, y, 7, '#fffbe0'))
    doc.add(circle(128, 98, 14, doc.rad([(0, '#ffffff'), (0.5, '#ffe8a0'), (1, '#f0a0e0')]), '#8a6ad8', 2.5))
    doc.add(twinkles(doc, rnd, 5, '#f0e8ff'))


RARES = [rare_crystal_flower, rare_golden_rose, rare_moon_lily, rare_star_bloom, rare_rainbow, rare_fire, rare_amethyst,
         rare_glow_bells, rare_gold_tree, rare_galaxy]


# ---------------------------------------------------------------------------
# pot, sprouts and small pickups

def build_pot():
    d = Doc(400, 360)
    ol = line_of(TERRA)
    # ground shadow
    d.add(ellipse(200, 344, 150, 14, '#5a3a2a', opacity='0.18'))
    body = 'M52 92 L348 92 L318 316 Q314 340 290 340 L110 340 Q86 340 82 316 Z'
    d.add(path(body, fill=d.lin([(0, light(TERRA, 0.18)), (0.35, TERRA), (1, dark(TERRA, 0.2))], 0, 0, 1, 0), stroke=ol, sw=6))
    # soft shade under the rim and a painted band
    d.add(path('M60 104 L340 104 L337 126 L63 126 Z', fill=TERRA_D, opacity='0.35'))
    d.add(path('M72 218 L328 218 L324 246 L76 246 Z', fill=light(TERRA, 0.25), opacity='0.9'))
    for k in range(7):
        x = 98 + k * 34
        d.add(circle(x, 232, 6, '#fff1d8', opacity='0.9'))
    d.add(path('M72 218 L328 218 M76 246 L324 246', stroke=dark(TERRA, 0.1), sw=3, opacity='0.6'))
    # highlight down the left side
    d.add(path('M96 140 L108 300', stroke='#ffffff', sw=12, opacity='0.22'))
    d.add(path('M122 140 L128 190', stroke='#ffffff', sw=6, opacity='0.2'))
    # rim with the soil inside
    d.add(rect(22, 36, 356, 72, 22, d.lin([(0, light(TERRA, 0.3)), (0.5, light(TERRA, 0.08)), (1, TERRA_D)]), ol, 6))
    d.add(ellipse(200, 48, 160, 24, d.lin([(0, SOIL_D), (1, SOIL)]), dark(SOIL_D, 0.2), 4))
    rnd = random.Random(81)
    for i in range(22):
        a = rnd.uniform(0, 6.283)
        r = math.sqrt(rnd.uniform(0, 0.85))
        d.add(ellipse(200 + 140 * r * math.cos(a), 50 + 18 * r * math.sin(a), rnd.uniform(3, 6), rnd.uniform(1.5, 3), light(SOIL, 0.2), opacity='0.7'))
    d.add(path('M44 84 Q200 98 356 84', stroke='#ffffff', sw=5, opacity='0.3'))
    d.add(path('M48 58 Q50 44 70 42', stroke='#ffffff', sw=6, opacity='0.45'))
    write('ui/pot', d)


def seed_shape(doc, x, y, s, rot=0):
    c = '#b8824a'
    return G([ellipse(0, 0, 14, 20, doc.rad([(0, light(c, 0.4)), (0.7, c), (1, dark(c, 0.2))], 0.35, 0.3, 0.8), line_of(c), 3.5),
              path('M-2 -14 Q4 0 -2 14', stroke=dark(c, 0.25), sw=2.2, opacity='0.6'),
              ellipse(-5, -7, 4, 6, '#ffffff', opacity='0.45')], transform=tr(x, y, rot, s))


def mound(doc, cx=128, base=232, w=92, h=30):
    d = 'M%s %s Q%s %s %s %s Q%s %s %s %s Z' % tuple(map(f, (cx - w, base, cx - w * 0.55, base - h * 1.25, cx, base - h,
                                                           cx + w * 0.55, base - h * 0.75, cx + w, base)))
    out = [path(d, fill=doc.lin([(0, light(SOIL, 0.15)), (1, SOIL_D)]), stroke=dark(SOIL_D, 0.2), sw=4)]
    rnd = random.Random(83)
    for i in range(9):
        out.append(ellipse(cx + rnd.uniform(-w * 0.7, w * 0.7), base - rnd.uniform(4, h * 0.8), rnd.uniform(3, 5), 2, light(SOIL, 0.3), opacity='0.7'))
    return out


def build_sprouts():
    g = '#7cc45e'
    for stage in range(7):
        d = Doc(256, 256)
        d.add(mound(d))
        top = 206
        if stage == 0:
            d.add(seed_shape(d, 128, 196, 1.0, -20))
        elif stage == 1:
            d.add(seed_shape(d, 124, 208, 0.9, -30))
            d.add(stem(d, [(128, 206), (130, 190), (138, 180)], 5, g))
            d.add(leaf(d, 138, 182, 18, 8, 50, g, vein=False, sw=3))
        else:
            hgt = [0, 0, 46, 78, 108, 132, 150][stage]
            top = 206 - hgt
            sway = [0, 0, 4, -6, 8, -6, 4][stage]
            d.add(stem(d, [(128, 208), (128 - sway, 208 - hgt * 0.5), (128 + sway * 0.5, top)], 5 + stage * 0.6, g))
            pairs = {2: [(0, 30, 16)], 3: [(0, 38, 19), (0.5, 24, 11)], 4: [(0.15, 44, 21), (0.6, 32, 15)],
                     5: [(0.1, 50, 23), (0.45, 40, 19), (0.75, 26, 12)], 6: [(0.1, 52, 24), (0.4, 44, 20), (0.68, 32, 15)]}[stage]
            for (t, L, W) in pairs:
                y = top + (208 - top) * t
                x = 128 + (sway * 0.5 if t < 0.2 else -sway * 0.3)
                for side in (-1, 1):
                    d.add(leaf(d, x + side * 2, y + 2, L, W, side * (62 - t * 20), g, 'round' if stage < 4 else 'oval'))
            if stage == 5:
                d.add(ellipse(128 + sway * 0.5, top - 8, 10, 14, d.vfill('#9ad46a'), line_of(g), 3))
            if stage == 6:
                bx, by = 128 + sway * 0.5, top - 14
                d.add(path('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % tuple(map(f, (
                    bx, by - 30, bx + 22, by - 16, bx + 20, by + 12, bx, by + 14, bx - 20, by + 12, bx - 22, by - 16, bx, by - 30))),
                    fill=d.lin([(0, '#ffb8cc'), (1, '#f06a8a')], 0, 0, 0, 1), stroke=line_of('#f06a8a'), sw=4))
                d.add(path('M%s %s Q%s %s %s %s' % tuple(map(f, (bx, by - 26, bx + 8, by - 4, bx + 2, by + 12))), stroke=dark('#f06a8a', 0.2), sw=2.5))
                for side in (-1, 1):
                    d.add(leaf(d, bx, by + 16, 26, 10, side * 28, g, 'lance', vein=False, sw=3))
                d.add(sparkle(bx + 30, by - 24, 9, '#fff6c0'))
        write('ui/sprout_%d' % stage, d)


def build_pickups():
    d = Doc(48, 64)
    drop = 'M24 4 C30 18 42 30 42 42 C42 53 34 60 24 60 C14 60 6 53 6 42 C6 30 18 18 24 4 Z'
    d.add(path(drop, fill=d.lin([(0, '#d8f2ff'), (0.5, '#7cc8f2'), (1, '#3f98d8')], 0, 0, 0.6, 1), stroke='#2f78b8', sw=3.5))
    d.add(path('M15 40 Q15 48 21 52', stroke='#ffffff', sw=4, opacity='0.8'))
    d.add(circle(16, 33, 2.8, '#ffffff', opacity='0.9'))
    write('ui/raindrop', d)

    d = Doc(64, 64, 64, 64)
    d.add(G(seed_shape(d, 0, 0, 1.35, -24), transform='translate(32 33)'))
    d.add(G(leaf(d, 0, 0, 18, 7, 40, '#7cc45e', vein=False, sw=2.5), transform='translate(38 10)'))
    write('ui/seed', d)

    d = Doc(64, 64)
    d.add(circle(32, 33, 25, d.rad([(0, '#ffffff'), (0.35, '#fff2f6'), (0.8, '#f6c6d8'), (1, '#e6a0bc')], 0.38, 0.32, 0.75), '#c67a9a', 3.5))
    d.add(ellipse(24, 24, 8, 5, '#ffffff', opacity='0.9', transform='rotate(-35 24 24)'))
    d.add(circle(42, 42, 3, '#ffffff', opacity='0.6'))
    write('ui/pearl', d)

    d = Doc(64, 64)
    gem = [(18, 10), (46, 10), (58, 24), (32, 56), (6, 24)]
    d.add(poly(gem, d.lin([(0, '#cdf0ff'), (0.5, '#5ab8f5'), (1, '#2a78d8')], 0, 0, 0.7, 1), '#1f5aa8', 3.5))
    d.add(poly([(18, 10), (26, 24), (6, 24)], '#e8f8ff', opacity='0.8'))
    d.add(poly([(26, 24), (38, 24), (32, 56)], '#8ad4ff', opacity='0.8'))
    d.add(poly([(46, 10), (58, 24), (38, 24)], '#3a8ae0', opacity='0.7'))
    d.add(path('M6 24 L58 24 M18 10 L26 24 L32 10 L38 24 L46 10 M26 24 L32 56 L38 24', stroke='#1f5aa8', sw=2, opacity='0.55'))
    d.add(sparkle(48, 14, 7, '#ffffff'))
    write('ui/dia', d)

    d = Doc(64, 64)
    d.add(circle(32, 34, 26, '#c9861a'))
    d.add(circle(32, 31, 26, d.rad([(0, '#fff3b0'), (0.5, '#ffd23a'), (1, '#e89a1a')], 0.38, 0.32, 0.75), '#a8661a', 3.5))
    d.add(circle(32, 31, 18, 'none', '#d8901a', 3))
    d.add(path(star_path(32, 31, 5, 10, 4.5), fill='#f7a91a', stroke='#c9801a', sw=1.5))
    d.add(ellipse(22, 20, 7, 4, '#ffffff', opacity='0.7', transform='rotate(-35 22 20)'))
    write('ui/gold', d)

    d = Doc(64, 64)
    bolt = [(38, 4), (12, 36), (28, 36), (22, 60), (52, 24), (35, 24), (42, 4)]
    d.add(poly(bolt, d.lin([(0, '#fff6a0'), (0.5, '#ffd83a'), (1, '#f59a1a')], 0, 0, 0.5, 1), '#b8701a', 3.5))
    d.add(path('M36 10 L20 32', stroke='#ffffff', sw=3, opacity='0.7'))
    write('ui/energy', d)

    d = Doc(64, 64)
    d.add(circle(32, 32, 24, d.glow('#fff2a0', 0.8)))
    d.add(sparkle(32, 32, 28, '#f5c542'))
    d.add(sparkle(32, 32, 22, '#fffbe0'))
    d.add(sparkle(50, 14, 7, '#ffffff'))
    write('ui/sparkle', d)


# ---------------------------------------------------------------------------
# home background

def cloud(doc, x, y, s, op=1.0):
    parts = []
    # outline pass then fill pass so bumps merge into one shape
    for (stroke, extra) in (('#b9d3e6', 5), (None, 0)):
        for (bx, by, r) in [(-60, 10, 34), (-28, -12, 42), (14, -24, 50), (56, -6, 38), (82, 16, 26), (10, 14, 46)]:
            if stroke:
                parts.append(circle(bx, by, r + extra, stroke))
            else:
                parts.append(circle(bx, by, r, doc.lin([(0, '#ffffff'), (1, '#eaf4fb')], user=True, x1=0, y1=-70, x2=0, y2=50)))
        if stroke:
            parts.append(rect(-94, 8, 202, 40 + extra, 20, stroke))
        else:
            parts.append(rect(-90, 8, 194, 36, 18, '#eaf4fb'))
    parts.append(path('M-30 -36 Q-10 -52 12 -50', stroke='#ffffff', sw=6, opacity='0.9'))
    return G(parts, transform=tr(x, y, 0, s), opacity=None if op == 1 else f(op))


def build_cloud():
    d = Doc(300, 160)
    d.add(cloud(d, 140, 92, 1.15))
    write('ui/cloud', d)


SILL_TOP = 1350


def build_bg_home():
    W, H = 1080, 1920
    d = Doc(W, H)
    d.add(rect(0, 0, W, H, 0, d.lin([(0, '#8ecdf0'), (0.38, '#c6e8f7'), (0.58, '#fbefd8'), (1, '#fbefd8')])))
    # sun glow
    d.add(circle(820, 330, 320, d.glow('#fff5c8', 0.9)))
    d.add(circle(820, 330, 86, d.rad([(0, '#fffbe6'), (1, '#ffe9a0')]), '#ffe0a0', 6))
    for (x, y, s, op) in ((210, 250, 1.5, 1), (640, 520, 1.1, 0.95), (930, 720, 0.9, 0.9), (120, 640, 0.8, 0.85), (480, 180, 0.7, 0.8)):
        d.add(cloud(d, x, y, s, op))
    # hills, far to near
    d.add(path('M0 980 C180 860 360 900 520 950 C700 1000 860 860 1080 900 L1080 1500 L0 1500 Z', fill=d.lin([(0, '#c8e2c0'), (1, '#aed2a8')])))
    d.add(path('M0 1060 C220 960 420 1040 600 1060 C780 1080 900 980 1080 1010 L1080 1500 L0 1500 Z', fill=d.lin([(0, '#a2d18e'), (1, '#86bf78')])))
    rnd = random.Random(91)
    # round trees on the middle hill
    for (x, y, r) in ((140, 1010, 46), (205, 1030, 34), (860, 990, 50), (930, 1010, 36), (470, 1040, 30)):
        d.add(rect(x - 7, y, 14, 50, 5, '#9a7050'))
        d.add(circle(x, y - 6, r, d.rad([(0, '#a8dc8a'), (1, '#5fa85a')], 0.4, 0.3, 0.8), '#4f8a4a', 5))
    d.add(path('M0 1160 C260 1080 520 1150 760 1140 C900 1134 1000 1110 1080 1120 L1080 1500 L0 1500 Z', fill=d.lin([(0, '#8cc870'), (1, '#6fae5c')])))
    for i in range(70):
        x = rnd.uniform(10, 1070)
        y = rnd.uniform(1170, 1330)
        c = rnd.choice(['#ffffff', '#ffd6e4', '#fff0a0', '#f7a8c0'])
        d.add(circle(x, y, rnd.uniform(4, 7), c, opacity='0.9'))
    # window frame sides and top
    wood = WOOD
    for x in (0, W - 46):
        d.add(rect(x, -10, 46, SILL_TOP + 20, 0, d.hfill(wood, 0.25, 0.15), line_of(wood), 5))
    # the sill: top face, front face, shadow line
    d.add(rect(-10, SILL_TOP - 10, W + 20, 50, 12, d.lin([(0, light(wood, 0.35)), (1, light(wood, 0.1))]), line_of(wood), 6))
    d.add(rect(-10, SILL_TOP + 34, W + 20, 96, 10, d.lin([(0, wood), (1, dark(wood, 0.15))]), line_of(wood), 6))
    for y in (SILL_TOP + 62, SILL_TOP + 96):
        d.add(path('M40 %d Q300 %d 540 %d T1040 %d' % (y, y - 6, y, y), stroke=dark(wood, 0.2), sw=3, opacity='0.45'))
    d.add(path('M30 %d H1050' % (SILL_TOP + 2), stroke='#ffffff', sw=5, opacity='0.35'))
    # wall below: warm cream with a soft dotted pattern
    d.add(rect(0, SILL_TOP + 130, W, H - SILL_TOP - 130, 0, d.lin([(0, '#f4e2c4'), (1, '#ecd3ae')])))
    d.add(rect(0, SILL_TOP + 130, W, 26, 0, '#000000', opacity='0.08'))
    for row in range(8):
        for col in range(10):
            x = 54 + col * 108 + (row % 2) * 54
            y = SILL_TOP + 190 + row * 64
            if y > H - 10:
                continue
            d.add(path(star_path(x, y, 4, 9, 3.5, -90), fill='#e6c8a0', opacity='0.8'))
    write('ui/bg_home', d)


# ---------------------------------------------------------------------------
# controls

BUTTONS = {'green': '#6cc25a', 'orange': '#f7a03c', 'blue': '#5fb4ec', 'grey': '#b8b2a8'}


def raised(doc, x, y, w, h, r, c, lip=10, sw=5):
    """A soft 3D control: darker lip below, gradient face, gloss on top."""
    ol = line_of(c)
    return [rect(x, y + lip, w, h - lip, r, dark(c, 0.3), ol, sw),
            rect(x, y, w, h - lip, r, doc.lin([(0, light(c, 0.3)), (0.55, c), (1, dark(c, 0.06))]), ol, sw),
            rect(x + r * 0.5, y + 7, w - r, (h - lip) * 0.36, (h - lip) * 0.18, '#ffffff', opacity='0.32')]


def build_buttons():
    for name, c in BUTTONS.items():
        d = Doc(360, 130)
        d.add(raised(d, 5, 5, 350, 120, 56, c, lip=12))
        d.add(circle(312, 30, 5, '#ffffff', opacity='0.7'))
        write('ui/btn_' + name, d)

    d = Doc(140, 140)
    c = '#8ccf6a'
    d.add(circle(70, 76, 62, dark(c, 0.3), line_of(c), 5))
    d.add(circle(70, 68, 62, d.lin([(0, light(c, 0.3)), (0.6, c), (1, dark(c, 0.05))]), line_of(c), 5))
    d.add(ellipse(70, 36, 40, 18, '#ffffff', opacity='0.3'))
    write('ui/btn_round', d)

    d = Doc(96, 96)
    c = '#f0606a'
    d.add(circle(48, 52, 42, dark(c, 0.3), line_of(c), 4.5))
    d.add(circle(48, 46, 42, d.lin([(0, light(c, 0.3)), (1, c)]), line_of(c), 4.5))
    d.add(path('M33 31 L63 61 M63 31 L33 61', stroke=line_of(c), sw=16))
    d.add(path('M33 31 L63 61 M63 31 L33 61', stroke='#ffffff', sw=9))
    d.add(ellipse(48, 22, 22, 8, '#ffffff', opacity='0.3'))
    write('ui/close', d)

    d = Doc(48, 48)
    d.add(circle(24, 24, 20, d.lin([(0, '#ff7a6a'), (1, '#e03a3a')]), '#ffffff', 4))
    d.add(ellipse(19, 16, 7, 4, '#ffffff', opacity='0.6'))
    write('ui/badge', d)

    # the mark of a claimed day
    d = Doc(96, 96)
    c = '#6cbf4a'
    d.add(circle(48, 50, 40, '#3a2a20', opacity='0.22'))
    d.add(circle(48, 46, 40, c, line_of(c), 5))
    d.add(path('M28 47 L42 61 L68 33', stroke='#ffffff', sw=10))
    write('ui/check', d)


def track(doc, w, h, m=3):
    r = (h - 2 * m) / 2
    return [rect(m, m, w - 2 * m, h - 2 * m, r, doc.lin([(0, '#6a4a38'), (1, '#8a6650')]), '#4a3328', 4),
            rect(m + 8, m + 5, w - 2 * m - 16, 5, 2.5, '#000000', opacity='0.18')]


def fill_bar(doc, w, h, c, m=3, inset=6):
    x, y = m + inset, m + inset
    fw, fh = w - 2 * (m + inset), h - 2 * (m + inset)
    return [rect(x, y, fw, fh, fh / 2, doc.lin([(0, light(c, 0.35)), (0.5, c), (1, dark(c, 0.12))]), dark(c, 0.35), 2.5),
            rect(x + fh * 0.4, y + fh * 0.14, fw - fh * 0.8, fh * 0.26, fh * 0.13, '#ffffff', opacity='0.45')]


def build_bars():
    d = Doc(600, 48)
    d.add(track(d, 600, 48))
    write('ui/bar_bg', d)
    d = Doc(600, 48)
    d.add(fill_bar(d, 600, 48, '#7ccf5a'))
    write('ui/bar_fill', d)
    d = Doc(700, 70)
    d.add(track(d, 700, 70))
    write('ui/meter_bg', d)
    d = Doc(700, 70)
    d.add(fill_bar(d, 700, 70, '#5fc0ee', inset=8))
    for k in range(9):
        x = 60 + k * 70
        d.add(path('M%d 18 L%d 52' % (x, x - 14), stroke='#ffffff', sw=10, opacity='0.16'))
    write('ui/meter_fill', d)

    d = Doc(1000, 130)
    d.add(rect(4, 4, 992, 122, 61, '#2a1d16', opacity='0.74'))
    d.add(rect(6, 6, 988, 118, 59, 'none', '#ffffff', 3, opacity='0.18'))
    write('ui/warning_bar', d)

    # four chips and the option button share the top bar
    # each chip as wide as its longest count needs; the "+" is a button of its own
    for name, w in (('gold', 300), ('dia', 268), ('pearl', 232), ('seed', 222)):
        d = Doc(w, 96)
        d.add(rect(20, 14, w - 28, 72, 36, '#3a2a20', opacity='0.22'))
        d.add(rect(16, 8, w - 28, 72, 36, d.lin([(0, '#fffaf0'), (1, CREAM_D)]), line_of(CREAM_D), 5))
        d.add(circle(44, 44, 40, d.lin([(0, '#ffffff'), (1, '#f0e0c0')]), line_of(CREAM_D), 5))
        write('ui/topbar_chip_' + name, d)
    d = Doc(44, 48)
    d.add(rect(4, 4, 36, 40, 18, '#8ccf6a', line_of('#8ccf6a'), 3.5))
    d.add(path('M22 14 V34 M12 24 H32', stroke='#ffffff', sw=5.5))
    write('ui/chip_plus', d)


def card(doc, w, h, r=64, border=WOOD):
    ol = line_of(border)
    return [rect(8, 18, w - 16, h - 24, r, '#3a2a20', opacity='0.18'),
            rect(6, 6, w - 12, h - 22, r, doc.lin([(0, light(border, 0.25)), (1, border)]), ol, 6),
            rect(24, 24, w - 48, h - 58, r - 18, doc.lin([(0, '#fffaf0'), (1, CREAM)]), dark(CREAM_D, 0.08), 4),
            rect(44, 40, w - 88, 14, 7, '#ffffff', opacity='0.7')]


def build_panels():
    d = Doc(900, 1300)
    d.add(card(d, 900, 1300))
    for (x, y, a) in ((60, 1214, -30), (840, 1214, 30)):
        d.add(leaf(d, x, y, 60, 22, a, LEAF))
    write('ui/panel', d)
    d = Doc(820, 620)
    d.add(card(d, 820, 620, 56))
    write('ui/panel_small', d)

    d = Doc(700, 140)
    c = '#ef7a6a'
    ol = line_of(c)
    for side in (-1, 1):
        x0 = 350 + side * 350
        tail = [(x0 - side * 10, 40), (x0 - side * 130, 40), (x0 - side * 130, 124), (x0 - side * 10, 124), (x0 - side * 48, 82)]
        d.add(poly(tail, dark(c, 0.15), ol, 5))
        d.add(poly([(x0 - side * 130, 108), (x0 - side * 100, 132), (x0 - side * 100, 108)], dark(c, 0.4), ol, 4))
    d.add(rect(100, 10, 500, 100, 18, d.lin([(0, light(c, 0.3)), (1, c)]), ol, 6))
    d.add(rect(120, 20, 460, 18, 9, '#ffffff', opacity='0.3'))
    d.add(path('M116 96 H584', stroke='#ffffff', sw=3, opacity='0.35'))
    write('ui/ribbon', d)

    d = Doc(600, 600)
    d.add(circle(300, 300, 298, d.glow('#fff2a0', 0.95)))
    n = 16
    for k in range(n):
        a0 = math.radians(k * 360 / n)
        a1 = math.radians(k * 360 / n + 360 / n * 0.5)
        d.add(poly([(300, 300), (300 + 300 * math.cos(a0), 300 + 300 * math.sin(a0)), (300 + 300 * math.cos(a1), 300 + 300 * math.sin(a1))],
                   d.rad([(0, '#fffbe0', 0.95), (0.55, '#ffe27a', 0.55), (1, '#ffd24a', 0)], 300, 300, 300, user=True)))
    d.add(circle(300, 300, 150, d.glow('#ffffff', 0.85)))
    rnd = random.Random(101)
    for i in range(10):
        a = rnd.uniform(0, 6.283)
        r = rnd.uniform(150, 260)
        d.add(sparkle(300 + r * math.cos(a), 300 + r * math.sin(a), rnd.uniform(10, 18), '#ffffff'))
    write('ui/popup_burst', d)

    for name, on in (('tab_on', True), ('tab_off', False)):
        d = Doc(230, 110)
        c = '#fffaf0' if on else '#e6cfa8'
        ol = line_of('#d8b888')
        shape = 'M8 110 L8 36 Q8 8 36 8 L194 8 Q222 8 222 36 L222 110 Z'
        d.add(path(shape, fill=d.lin([(0, light(c, 0.2)), (1, c if on else dark(c, 0.08))]), stroke=ol, sw=5))
        if on:
            d.add(rect(30, 16, 170, 12, 6, '#8ccf6a', opacity='0.9'))
        else:
            d.add(path('M8 100 H222', stroke='#000000', sw=8, opacity='0.08'))
        write('ui/' + name, d)

    d = Doc(180, 180)
    d.add(rect(8, 12, 164, 164, 30, '#3a2a20', opacity='0.16'))
    d.add(rect(6, 6, 168, 164, 30, d.lin([(0, '#f2dcb4'), (1, '#dcbc8c')]), line_of('#dcbc8c'), 5))
    d.add(rect(18, 18, 144, 140, 22, d.rad([(0, '#ffffff'), (0.7, '#fff6e4'), (1, '#f6e4c4')]), '#e4caa0', 3))
    for (x, y, a) in ((26, 26, 135), (154, 26, -135)):
        d.add(leaf(d, x, y, 22, 8, a, LEAF, vein=False, sw=2.5))
    write('ui/slot', d)


def build_bottom_bar():
    d = Doc(1080, 200)
    d.add(rect(-10, 10, 1100, 200, 40, '#3a2a20', opacity='0.15'))
    d.add(rect(-10, 18, 1100, 200, 44, d.lin([(0, light(WOOD, 0.35)), (0.3, WOOD), (1, dark(WOOD, 0.15))]), line_of(WOOD), 6))
    d.add(rect(10, 34, 1060, 14, 7, '#ffffff', opacity='0.3'))
    for x in (216, 432, 648, 864):
        d.add(path('M%d 64 V170' % x, stroke=dark(WOOD, 0.25), sw=3, opacity='0.45'))
    write('ui/bottombar', d)

    for name, on in (('tabbtn_on', True), ('tabbtn_off', False)):
        d = Doc(200, 170)
        if on:
            d.add(circle(100, 78, 92, d.glow('#fff2b0', 0.8)))
            d.add(raised(d, 14, 8, 172, 150, 40, '#fff3d6', lip=12))
            d.add(rect(60, 146, 80, 10, 5, '#8ccf6a'))
        else:
            d.add(rect(18, 22, 164, 130, 38, '#000000', opacity='0.1'))
        write('ui/' + name, d)


# ---------------------------------------------------------------------------
# icons (128 x 128)

def icon_doc():
    return Doc(128, 128)


def build_icons():
    # home
    d = icon_doc()
    d.add(rect(28, 58, 72, 56, 10, d.vfill('#fff1d6'), line_of('#e8cfa0'), 5))
    d.add(path('M14 66 L64 20 L114 66', fill='none', stroke=line_of(TERRA), sw=20))
    d.add(path('M14 66 L64 20 L114 66', fill='none', stroke=TERRA, sw=11))
    d.add(rect(82, 22, 14, 26, 3, TERRA_D, line_of(TERRA), 4))
    d.add(rect(52, 80, 24, 34, 8, d.vfill(WOOD), line_of(WOOD), 4))
    d.add(circle(70, 98, 2.5, '#fff0c0'))
    d.add(rect(34, 70, 14, 14, 3, SKY, line_of(SKY), 3))
    d.add(rect(80, 70, 14, 14, 3, SKY, line_of(SKY), 3))
    write('ui/icon_home', d)

    # garden: fence and a flower in grass
    d = icon_doc()
    d.add(ellipse(64, 104, 56, 16, d.vfill('#8ccf6a'), line_of('#8ccf6a'), 4))
    for x in (22, 46, 82, 106):
        d.add(path('M%d 100 L%d 52 L%d 44 L%d 52 L%d 100 Z' % (x - 8, x - 8, x, x + 8, x + 8), fill=d.vfill('#f2dcb4'), stroke=line_of('#dcbc8c'), sw=4))
    d.add(rect(10, 62, 108, 10, 4, '#e4c89a', line_of('#dcbc8c'), 3.5))
    d.add(G([stem(d, [(0, 0), (0, -40)], 5), leaf(d, 0, -10, 22, 9, 50, LEAF, vein=False, sw=3),
             blossom(d, 0, -46, 6, 18, 9, PINK, 'round', sw=3), circle(0, -46, 6, GOLD, line_of(GOLD), 2.5)], transform='translate(64 102)'))
    write('ui/icon_garden', d)

    # book
    d = icon_doc()
    d.add(rect(24, 18, 84, 96, 12, d.vfill('#fff6e4'), line_of(CREAM_D), 4))
    d.add(rect(18, 12, 84, 96, 12, d.lin([(0, '#8ccf6a'), (1, '#4f9a4a')], 0, 0, 1, 1), line_of('#4f9a4a'), 5))
    d.add(rect(18, 12, 18, 96, 8, '#3f7a3a', opacity='0.5'))
    d.add(G([leaf(d, 0, 0, 40, 16, 30, '#fff6e4', vein=True, ol='#4f8a4a', sw=3.5),
             leaf(d, 0, 0, 30, 12, -40, '#fff6e4', vein=False, ol='#4f8a4a', sw=3.5)], transform='translate(66 82)'))
    d.add(path('M92 12 V40 L98 34 L104 40 V12', fill='#f06a6a', stroke=line_of('#f06a6a'), sw=3))
    write('ui/icon_book', d)

    # shop: striped awning stall
    d = icon_doc()
    d.add(rect(22, 56, 84, 56, 8, d.vfill('#fff1d6'), line_of('#e8cfa0'), 5))
    d.add(rect(44, 74, 40, 38, 6, d.vfill(WOOD), line_of(WOOD), 4))
    aw = []
    for k in range(5):
        x = 14 + k * 20
        col = '#f0606a' if k % 2 == 0 else '#fff6e4'
        aw.append(path('M%d 30 L%d 30 L%d 56 Q%d 68 %d 56 Z' % (x, x + 20, x + 20, x + 10, x), fill=col))
    d.add(aw)
    d.add(path('M14 30 H114 V56 Q104 68 94 56 Q84 68 74 56 Q64 68 54 56 Q44 68 34 56 Q24 68 14 56 Z', stroke=line_of('#f0606a'), sw=5))
    d.add(rect(10, 20, 108, 14, 6, '#f0606a', line_of('#f0606a'), 4))
    d.add(circle(64, 92, 9, GOLD, line_of(GOLD), 3))
    write('ui/icon_shop', d)

    # quest: scroll with a check
    d = icon_doc()
    d.add(rect(26, 18, 76, 94, 10, d.vfill('#fff6e4'), line_of(CREAM_D), 5))
    d.add(rect(20, 12, 88, 16, 8, d.vfill(WOOD), line_of(WOOD), 4))
    d.add(rect(20, 102, 88, 16, 8, d.vfill(WOOD), line_of(WOOD), 4))
    for y in (44, 62, 80):
        d.add(path('M40 %d H60' % y, stroke='#d8c09a', sw=6))
    d.add(path('M64 66 L76 80 L98 46', stroke=line_of('#6cc25a'), sw=16))
    d.add(path('M64 66 L76 80 L98 46', stroke='#6cc25a', sw=9))
    write('ui/icon_quest', d)

    # settings: gear
    d = icon_doc()
    gear = []
    n = 8
    for k in range(n * 4):
        a = math.radians(k * 360 / (n * 4) - 90)
        r = 50 if (k % 4) in (0, 1) else 38
        gear.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    d.add(poly(gear, d.lin([(0, '#d8dce4'), (1, '#8a92a8')], 0, 0, 1, 1), '#525a70', 5))
    d.add(circle(64, 64, 18, '#fff6e4', '#525a70', 5))
    d.add(ellipse(50, 38, 12, 6, '#ffffff', opacity='0.5', transform='rotate(-30 50 38)'))
    write('ui/icon_settings', d)

    # gift
    d = icon_doc()
    c = '#f0707a'
    d.add(rect(20, 56, 88, 60, 8, d.vfill(c), line_of(c), 5))
    d.add(rect(14, 40, 100, 22, 7, d.vfill(light(c, 0.1)), line_of(c), 5))
    d.add(rect(56, 40, 16, 76, 2, GOLD, line_of(GOLD), 4))
    for side in (-1, 1):
        d.add(ellipse(64 + side * 17, 30, 17, 10, d.vfill(GOLD), line_of(GOLD), 4, transform='rotate(%d %d 30)' % (side * 28, 64 + side * 17)))
        d.add(ellipse(64 + side * 17, 30, 6, 3, dark(GOLD, 0.25), transform='rotate(%d %d 30)' % (side * 28, 64 + side * 17)))
    d.add(circle(64, 40, 7, light(GOLD, 0.2), line_of(GOLD), 3))
    d.add(rect(24, 44, 30, 6, 3, '#ffffff', opacity='0.45'))
    write('ui/icon_gift', d)

    # roulette wheel: the six slices of the big wheel, in its colours
    d = icon_doc()
    cols = [GOLD, LILAC, ORANGE, '#5fb4ec', '#6cc25a', '#f0707a']
    d.add(circle(64, 66, 52, '#c98a4a', line_of('#c98a4a'), 5))
    for k, c in enumerate(cols):
        a0, a1 = math.radians(k * 60 - 120), math.radians(k * 60 - 60)
        d.add(path('M64 66 L%s %s A44 44 0 0 1 %s %s Z' % (f(64 + 44 * math.cos(a0)), f(66 + 44 * math.sin(a0)),
                                                           f(64 + 44 * math.cos(a1)), f(66 + 44 * math.sin(a1))), fill=c))
    d.add(circle(64, 66, 44, 'none', line_of('#c98a4a'), 3))
    d.add(circle(64, 66, 10, GOLD, line_of(GOLD), 3.5))
    d.add(poly([(54, 6), (74, 6), (64, 26)], '#f0606a', line_of('#f0606a'), 4))
    write('ui/icon_roulette', d)

    # speed: clock with a bolt
    d = icon_doc()
    d.add(circle(58, 66, 46, d.lin([(0, '#ffffff'), (1, '#e6eef8')]), '#4f6a9a', 6))
    for k in range(12):
        a = math.radians(k * 30)
        d.add(circle(58 + 36 * math.cos(a), 66 + 36 * math.sin(a), 2.6 if k % 3 else 4, '#4f6a9a'))
    d.add(path('M58 66 L58 40 M58 66 L76 74', stroke='#4f6a9a', sw=6))
    d.add(poly([(96, 40), (76, 74), (90, 74), (82, 112), (112, 66), (98, 66), (108, 40)], d.lin([(0, '#fff6a0'), (1, '#f5a01a')]), '#b8701a', 4))
    write('ui/icon_speed', d)

    # auto: circling arrows around a sprout
    d = icon_doc()
    c = '#5fb4ec'
    for (a0, a1) in ((200, 330), (20, 150)):
        r0, r1 = math.radians(a0), math.radians(a1)
        arc = 'M%s %s A44 44 0 0 1 %s %s' % (f(64 + 44 * math.cos(r0)), f(64 + 44 * math.sin(r0)), f(64 + 44 * math.cos(r1)), f(64 + 44 * math.sin(r1)))
        d.add(path(arc, stroke=line_of(c), sw=17, cap='butt'))
        d.add(path(arc, stroke=c, sw=9, cap='butt'))
        ex, ey = 64 + 44 * math.cos(r1), 64 + 44 * math.sin(r1)
        tx, ty = -math.sin(r1), math.cos(r1)
        nx, ny = math.cos(r1), math.sin(r1)
        d.add(poly([(ex + nx * 15, ey + ny * 15), (ex - nx * 15, ey - ny * 15), (ex + tx * 18, ey + ty * 18)], c, line_of(c), 4))
    d.add(G([stem(d, [(0, 0), (0, -26)], 5), leaf(d, 0, -22, 20, 9, -55, LEAF, vein=False, sw=3), leaf(d, 0, -22, 20, 9, 55, LEAF, vein=False, sw=3)],
            transform='translate(64 82)'))
    write('ui/icon_auto', d)

    # upgrade: a coin under a rising arrow
    d = icon_doc()
    d.add(circle(52, 84, 34, '#c9861a'))
    d.add(circle(52, 80, 34, d.rad([(0, '#fff3b0'), (0.5, '#ffd23a'), (1, '#e89a1a')], 0.38, 0.32, 0.75), '#a8661a', 4.5))
    d.add(circle(52, 80, 23, 'none', '#d8901a', 4))
    d.add(path(star_path(52, 80, 5, 13, 6), fill='#f7a91a', stroke='#c9801a', sw=2))
    arrow = [(92, 10), (122, 46), (104, 46), (104, 92), (80, 92), (80, 46), (62, 46)]
    d.add(poly(arrow, d.lin([(0, '#a8e68a'), (1, '#4f9a4a')]), '#2f6b2a', 5))
    d.add(path('M92 20 L76 40', stroke='#ffffff', sw=4, opacity='0.6'))
    write('ui/icon_upgrade', d)

    # pointer of the tutorial: a bold arrow, its tip at the bottom centre
    d = icon_doc()
    tip = [(64, 124), (112, 70), (84, 70), (84, 8), (44, 8), (44, 70), (16, 70)]
    d.add(poly(tip, d.lin([(0, '#ffffff'), (1, '#ffe08a')]), '#e06a2a', 7))
    d.add(path('M54 18 V72', stroke='#ffffff', sw=6, opacity='0.8'))
    write('ui/pointer', d)

    # seed bag
    d = icon_doc()
    c = '#d8b07a'
    d.add(path('M40 40 C20 60 18 96 30 110 Q64 122 98 110 C110 96 108 60 88 40 Z', fill=d.vfill(c), stroke=line_of(c), sw=5))
    d.add(path('M42 40 Q36 22 48 18 L80 18 Q92 22 86 40 Z', fill=d.vfill(light(c, 0.1)), stroke=line_of(c), sw=5))
    d.add(path('M38 42 Q64 50 90 42', stroke='#a86a3a', sw=7))
    d.add(G(seed_shape(d, 0, 0, 1.0, -20), transform='translate(64 80)'))
    d.add(G(leaf(d, 0, 0, 16, 6, 40, LEAF, vein=False, sw=2.5), transform='translate(70 62)'))
    write('ui/icon_seed_bag', d)


# ---------------------------------------------------------------------------
# roulette: the wheel, its needle

# Stroke digits on a 10 x 16 box (y down): the wheel's prizes are drawn, not typed,
# as the sprites carry no text.
DIGITS = {
    '0': 'M5 0 C8 0 9.6 3.4 9.6 8 C9.6 12.6 8 16 5 16 C2 16 0.4 12.6 0.4 8 C0.4 3.4 2 0 5 0 Z',
    '1': 'M2.4 3.2 L6 0 V16',
    '2': 'M0.6 4.2 C0.6 1.6 2.6 0 5 0 C7.6 0 9.4 1.7 9.4 4.2 C9.4 7.2 6.4 9.4 0.6 16 H9.6',
    '3': 'M0.8 2.2 C1.8 0.7 3.3 0 5 0 C7.6 0 9.2 1.6 9.2 4 C9.2 6.4 7.2 7.7 4.4 7.7 C7.7 7.7 9.8 9.3 9.8 11.9 '
         'C9.8 14.5 7.7 16 5 16 C3 16 1.3 15.2 0.3 13.7',
    '5': 'M9 0 H1.6 L0.9 7.2 C2.1 6.4 3.5 6 5 6 C7.9 6 9.8 8 9.8 10.9 C9.8 14 7.6 16 4.8 16 C2.8 16 1.2 15.2 0.2 13.7',
    '7': 'M0.4 0 H9.6 L3.6 16',
}


def number_art(text, cx, cy, h, fill='#ffffff', ol=INK):
    """A number centred on (cx, cy), `h` tall, in the thick outlined strokes of the close cross."""
    s = h / 16
    adv = 13 * s
    x0 = cx - (adv * len(text) - 3 * s) / 2
    out = []
    for i, ch in enumerate(text):
        g = tr(x0 + i * adv, cy - h / 2, 0, s)
        out.append(G(path(DIGITS[ch], stroke=ol, sw=5.2), transform=g))
    for i, ch in enumerate(text):
        g = tr(x0 + i * adv, cy - h / 2, 0, s)
        out.append(G(path(DIGITS[ch], stroke=fill, sw=2.6), transform=g))
    return out


def gem(doc, cx, cy, s):
    """The diamond of ui/dia, `s` times its 64-unit size, centred."""
    pts = [(18, 10), (46, 10), (58, 24), (32, 56), (6, 24)]
    body = poly(pts, doc.lin([(0, '#cdf0ff'), (0.5, '#5ab8f5'), (1, '#2a78d8')], 0, 0, 0.7, 1), '#1f5aa8', 4)
    facets = [poly([(18, 10), (26, 24), (6, 24)], '#e8f8ff', opacity='0.8'),
              poly([(26, 24), (38, 24), (32, 56)], '#8ad4ff', opacity='0.8'),
              path('M6 24 L58 24 M26 24 L32 56 L38 24', stroke='#1f5aa8', sw=2, opacity='0.55')]
    return G([body, facets], transform=tr(cx - 32 * s, cy - 33 * s, 0, s))


# The prizes by their place on the wheel: degrees turned the way the wheel turns
# (anticlockwise on screen) from the needle at the top; the same table as the scene's.
WHEEL_SLICES = ((0, '50', GOLD), (60, '2', '#f0707a'), (120, '3', '#6cc25a'),
                (180, '5', '#5fb4ec'), (240, '7', ORANGE), (300, '10', LILAC))


def wheel_point(cx, cy, r, a):
    """The point `a` degrees anticlockwise from the top (SVG's y runs down)."""
    t = math.radians(a)
    return cx - r * math.sin(t), cy - r * math.cos(t)


def build_roulette():
    W = 720
    c = W / 2
    d = Doc(W, W)
    rim = WOOD
    d.add(circle(c, c + 10, 352, '#3a2a20', opacity='0.2'))
    d.add(circle(c, c, 350, d.lin([(0, light(rim, 0.35)), (1, dark(rim, 0.15))]), line_of(rim), 7))
    d.add(circle(c, c, 312, dark(rim, 0.25), line_of(rim), 4))
    R = 300
    for a, label, col in WHEEL_SLICES:
        x0, y0 = wheel_point(c, c, R, a - 30)
        x1, y1 = wheel_point(c, c, R, a + 30)
        # from a - 30 to a + 30 anticlockwise: SVG's sweep flag 0
        d.add(path('M%s %s L%s %s A%s %s 0 0 0 %s %s Z' % (f(c), f(c), f(x0), f(y0), f(R), f(R), f(x1), f(y1)),
                   fill=d.rad([(0, light(col, 0.45)), (0.75, col), (1, dark(col, 0.12))], c, c, R, user=True)))
    for a, label, col in WHEEL_SLICES:
        x, y = wheel_point(c, c, R, a + 30)
        d.add(path('M%s %s L%s %s' % (f(c), f(c), f(x), f(y)), stroke='#fff6e4', sw=8))
    d.add(circle(c, c, R, 'none', line_of(rim), 5))
    for a, label, col in WHEEL_SLICES:
        # upright when the slice stands under the needle
        d.add(G([number_art(label, 0, -200, 92, '#ffffff', line_of(col)), gem(d, 0, -92, 1.05)],
                transform='translate(%s %s) rotate(%s)' % (f(c), f(c), f(-a))))
    for k in range(12):
        x, y = wheel_point(c, c, 331, k * 30 + 15)
        d.add(circle(x, y, 11, d.rad([(0, '#ffffff'), (0.5, '#fff3b0'), (1, GOLD)]), line_of(GOLD), 3))
    d.add(circle(c, c, 58, d.lin([(0, light(GOLD, 0.3)), (1, dark(GOLD, 0.15))]), line_of(GOLD), 6))
    d.add(circle(c, c, 24, d.rad([(0, '#fffbe6'), (1, light(GOLD, 0.2))]), line_of(GOLD), 4))
    d.add(ellipse(c - 18, c - 28, 20, 9, '#ffffff', opacity='0.5', transform='rotate(-30 %s %s)' % (f(c - 18), f(c - 28))))
    write('ui/roulette_wheel', d)

    # the needle: a pin at the top whose tip points down into the wheel
    d = Doc(120, 170)
    col = '#f0606a'
    ol = line_of(col)
    tip = 'M60 164 L24 70 C18 52 24 30 40 20 C52 12 68 12 80 20 C96 30 102 52 96 70 Z'
    d.add(path(tip, fill='#3a2a20', opacity='0.2', transform='translate(4 6)'))
    d.add(path(tip, fill=d.lin([(0, light(col, 0.3)), (0.6, col), (1, dark(col, 0.15))], 0, 0, 1, 0), stroke=ol, sw=6))
    d.add(circle(60, 52, 22, d.rad([(0, '#fffbe6'), (1, GOLD)]), line_of(GOLD), 5))
    d.add(path('M38 44 Q40 30 52 26', stroke='#ffffff', sw=6, opacity='0.55'))
    write('ui/roulette_needle', d)


# ---------------------------------------------------------------------------
# option panel switches: music and sound on and off, light and dark mode

MUTED = '#b8b2a8'   # a switched-off icon is greyed, with a red bar across it
SLASH = '#f0606a'


def outlined(doc, shapes, c, ol_w=10):
    """Shapes drawn as one silhouette: the outline of all of them first, then their fill,
    so pieces that touch (a note's head and stem) read as one body."""
    doc.add(G(shapes, fill=line_of(c), stroke=line_of(c), stroke_width=f(ol_w), stroke_linejoin='round'))
    doc.add(G(shapes, fill=doc.vfill(c)))


def slash(doc):
    doc.add(path('M26 26 L102 102', stroke=line_of(SLASH), sw=20))
    doc.add(path('M26 26 L102 102', stroke=SLASH, sw=11))
    doc.add(path('M34 30 L48 44', stroke='#ffffff', sw=4, opacity='0.5'))


def music_note(doc, c):
    heads = [ellipse(40, 96, 17, 12, None, transform='rotate(-22 40 96)'),
             ellipse(90, 84, 17, 12, None, transform='rotate(-22 90 84)')]
    stems = [rect(49, 34, 9, 62, 3, None), rect(99, 22, 9, 62, 3, None)]
    beam = [poly([(49, 34), (108, 20), (108, 38), (49, 52)], None)]
    outlined(doc, heads + stems + beam, c)
    for (x, y) in ((34, 90), (84, 78)):
        doc.add(ellipse(x, y, 6, 3.5, '#ffffff', opacity='0.6', transform='rotate(-22 %d %d)' % (x, y)))


def speaker(doc, c):
    body = [rect(16, 48, 28, 34, 6, None), poly([(40, 50), (70, 24), (70, 106), (40, 80)], None)]
    outlined(doc, body, c)
    doc.add(path('M58 38 L58 54', stroke='#ffffff', sw=4, opacity='0.5'))


def sound_waves(doc, c):
    for r in (20, 36):
        a = math.radians(42)
        arc = 'M%s %s A%d %d 0 0 1 %s %s' % (f(76 + r * math.cos(-a)), f(65 + r * math.sin(-a)), r, r,
                                             f(76 + r * math.cos(a)), f(65 + r * math.sin(a)))
        doc.add(path(arc, stroke=line_of(c), sw=15))
        doc.add(path(arc, stroke=c, sw=7))


def build_switch_icons():
    d = icon_doc()
    music_note(d, LILAC)
    write('ui/icon_music_on', d)

    d = icon_doc()
    music_note(d, MUTED)
    slash(d)
    write('ui/icon_music_off', d)

    d = icon_doc()
    speaker(d, ORANGE)
    sound_waves(d, BLUE)
    write('ui/icon_sound_on', d)

    d = icon_doc()
    speaker(d, MUTED)
    slash(d)
    write('ui/icon_sound_off', d)

    # sun: the light mode
    d = icon_doc()
    for k in range(8):
        a = math.radians(k * 45)
        x0, y0, x1, y1 = 64 + 40 * math.cos(a), 64 + 40 * math.sin(a), 64 + 54 * math.cos(a), 64 + 54 * math.sin(a)
        ray = 'M%s %s L%s %s' % (f(x0), f(y0), f(x1), f(y1))
        d.add(path(ray, stroke=line_of(ORANGE), sw=16))
        d.add(path(ray, stroke=ORANGE, sw=8))
    d.add(circle(64, 64, 30, d.rad([(0, '#fff6b0'), (0.6, GOLD), (1, '#f2a53a')], 0.4, 0.36, 0.7), line_of(GOLD), 5))
    d.add(ellipse(54, 52, 10, 6, '#ffffff', opacity='0.6', transform='rotate(-35 54 52)'))
    write('ui/icon_sun', d)

    # moon: the dark mode, a crescent with two stars
    d = icon_doc()
    (ox, oy, ro), (ix, iy, ri) = (60, 68, 44), (84, 50, 38)
    dx, dy = ix - ox, iy - oy
    dist = math.hypot(dx, dy)
    a = (ro * ro - ri * ri + dist * dist) / (2 * dist)
    h = math.sqrt(ro * ro - a * a)
    mx, my = ox + a * dx / dist, oy + a * dy / dist
    p1 = (mx + h * dy / dist, my - h * dx / dist)
    p2 = (mx - h * dy / dist, my + h * dx / dist)
    crescent = 'M%s %s A%d %d 0 1 0 %s %s A%d %d 0 0 1 %s %s Z' % (f(p1[0]), f(p1[1]), ro, ro, f(p2[0]), f(p2[1]),
                                                                ri, ri, f(p1[0]), f(p1[1]))
    moon = '#ffe48a'
    d.add(path(crescent, fill=d.lin([(0, '#fff6c8'), (1, '#f2c23a')], 0, 0, 0.6, 1), stroke=line_of(moon), sw=5))
    d.add(path('M34 56 Q32 80 48 96', stroke='#ffffff', sw=5, opacity='0.5'))
    d.add(path(star_path(96, 64, 5, 15, 7), fill='#fff6c8', stroke=line_of(moon), sw=3.5))
    d.add(path(star_path(106, 26, 5, 9, 4), fill='#fff6c8', stroke=line_of(moon), sw=3))
    write('ui/icon_moon', d)


# ---------------------------------------------------------------------------
# loading screen and logo frame

def vine(doc, pts, rnd, c=LEAF, every=1, size=1.0, w=5):
    out = [stem(doc, pts, w, '#6a9a4a')]
    for i in range(1, len(pts) - 1):
        if i % every:
            continue
        x, y = pts[i]
        px, py = pts[i - 1]
        ang = math.degrees(math.atan2(y - py, x - px))
        side = 1 if i % 2 else -1
        out.append(leaf(doc, x, y, rnd.uniform(26, 36) * size, rnd.uniform(10, 13) * size, ang + 90 + side * 55,
                        rnd.choice([LEAF, light(LEAF, 0.1), '#5aa65a']), sw=3))
    return out


def little_flower(doc, x, y, s, c):
    return [blossom(doc, x, y, 5, 16 * s, 9 * s, c, 'round', sw=2.6), circle(x, y, 5 * s, GOLD, line_of(GOLD), 2)]


LOAD_FRAME = (180, 500, 720, 720)   # x, y, w, h of the picture frame


def build_loading_bg():
    W, H = 1080, 1920
    d = Doc(W, H)
    d.add(rect(0, 0, W, H, 0, d.lin([(0, '#cfe8c4'), (0.5, '#eef6e0'), (1, '#f8ecd4')])))
    d.add(circle(540, 860, 760, d.glow('#ffffff', 0.7)))
    rnd = random.Random(111)
    # big leaves tucked in from the edges
    for (x, y, a, L, c) in ((-20, 160, 130, 260, '#7cbf6a'), (60, 60, 160, 200, '#5aa65a'), (1100, 180, -130, 270, '#6fb35a'),
                            (1020, 40, -160, 200, '#8ccf6a'), (-30, 1700, 60, 280, '#6fb35a'), (80, 1880, 30, 220, '#8ccf6a'),
                            (1110, 1720, -60, 280, '#5aa65a'), (1010, 1900, -25, 220, '#7cbf6a')):
        d.add(leaf(d, x, y, L, L * 0.36, a, c, sw=6))
    for (x, y, s, c) in ((150, 260, 1.6, PINK), (930, 300, 1.5, '#fff6e4'), (120, 1560, 1.5, '#fff6e4'), (960, 1580, 1.6, PINK), (880, 180, 1.1, GOLD)):
        d.add(little_flower(d, x, y, s, c))
    x, y, w, h = LOAD_FRAME
    d.add(rect(x - 20, y - 4, w + 40, h + 44, 90, '#3a2a20', opacity='0.14'))
    d.add(rect(x - 24, y - 24, w + 48, h + 48, 90, d.lin([(0, light(WOOD, 0.35)), (1, WOOD)]), line_of(WOOD), 7))
    d.add(rect(x, y, w, h, 70, d.rad([(0, '#ffffff'), (0.65, '#fffaf0'), (1, '#f4e6cc')]), '#e4caa0', 5))
    d.add(rect(x + 40, y + 24, w - 80, 22, 11, '#ffffff', opacity='0.8'))
    d.add(vine(d, [(x - 10, y + 120), (x - 6, y + 40), (x + 40, y - 10), (x + 130, y - 24), (x + 220, y - 20)], rnd))
    d.add(vine(d, [(x + w + 10, y + h - 120), (x + w + 6, y + h - 40), (x + w - 40, y + h + 10), (x + w - 130, y + h + 24), (x + w - 220, y + h + 20)], rnd))
    d.add(little_flower(d, x + 10, y + 10, 1.7, PINK))
    d.add(little_flower(d, x + w - 10, y + h - 10, 1.7, '#fff6e4'))
    for i in range(14):
        d.add(sparkle(rnd.uniform(60, 1020), rnd.choice([rnd.uniform(320, 470), rnd.uniform(1290, 1460)]), rnd.uniform(8, 16), '#fffbe0', 0.9))
    write('ui/loading_bg', d)


def build_logo():
    d = Doc(800, 300)
    rnd = random.Random(121)
    c = '#8ccf6a'
    d.add(rect(66, 62, 668, 190, 95, '#3a2a20', opacity='0.15'))
    d.add(rect(60, 50, 680, 190, 95, d.lin([(0, light(c, 0.3)), (1, dark(c, 0.1))]), line_of(c), 7))
    d.add(rect(80, 68, 640, 154, 77, d.lin([(0, '#fffdf6'), (1, CREAM)]), '#d8c49a', 4))
    d.add(rect(130, 80, 540, 16, 8, '#ffffff', opacity='0.8'))
    d.add(vine(d, [(40, 170), (60, 100), (120, 50), (210, 30), (300, 34), (370, 40)], rnd, size=1.1))
    d.add(vine(d, [(760, 130), (740, 200), (680, 250), (590, 268), (500, 264), (430, 258)], rnd, size=1.1))
    d.add(vine(d, [(760, 130), (750, 80), (700, 40), (640, 26)], rnd, size=0.9))
    d.add(vine(d, [(40, 170), (50, 220), (100, 258), (160, 270)], rnd, size=0.9))
    for (x, y, s, col) in ((60, 100, 1.6, PINK), (210, 30, 1.2, '#fff6e4'), (740, 200, 1.6, PINK), (590, 268, 1.2, '#fff6e4'),
                           (700, 40, 1.2, GOLD), (100, 258, 1.2, GOLD)):
        d.add(little_flower(d, x, y, s, col))
    d.add(sparkle(400, 34, 14, '#fffbe0'))
    d.add(sparkle(420, 268, 11, '#fffbe0'))
    write('ui/logo', d)


# ---------------------------------------------------------------------------
# garden (world sprites)

POND = (720, 630, 230, 190)
ROCKS = (1920, 1260)


def build_garden():
    W, H = 2400, 1800
    d = Doc(W, H)
    rnd = random.Random(131)
    d.add(rect(0, 0, W, H, 0, d.lin([(0, '#a6d68a'), (1, '#8cc672')], 0, 0, 1, 1)))
    # patches of lighter and darker grass
    for i in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        c = rnd.choice(['#b4de96', '#98cc7c', '#84bf6c', '#a8d88c'])
        d.add(ellipse(x, y, rnd.uniform(90, 240), rnd.uniform(60, 160), c, opacity='0.55', transform='rotate(%d %s %s)' % (rnd.randint(0, 179), f(x), f(y))))
    for i in range(160):
        x, y = rnd.uniform(20, W - 20), rnd.uniform(200, H - 20)
        d.add(path('M%s %s l-6 -16 M%s %s l0 -20 M%s %s l6 -16' % (f(x), f(y), f(x), f(y), f(x), f(y)), stroke='#6aa85a', sw=4, opacity='0.7'))
    for i in range(60):
        x, y = rnd.uniform(20, W - 20), rnd.uniform(220, H - 20)
        d.add(circle(x, y, 7, rnd.choice(['#ffffff', '#fff0a0', '#ffd0e0']), opacity='0.9'))
    # winding sand path
    route = [(-40, 1180), (300, 1120), (560, 960), (900, 920), (1200, 1000), (1420, 880), (1640, 700), (1980, 640), (2440, 600)]
    branch = [(1200, 1000), (1160, 1300), (1020, 1560), (980, 1840)]
    for pts in (route, branch):
        d.add(path(smooth(pts), stroke='#c9a978', sw=150))
        d.add(path(smooth(pts), stroke='#ead3a4', sw=128))
        d.add(path(smooth(pts), stroke='#f3e2bc', sw=60, opacity='0.5'))
    for pts in (route, branch):
        for i in range(len(pts) - 1):
            for k in range(3):
                t = (k + 0.5) / 3
                x = pts[i][0] + (pts[i + 1][0] - pts[i][0]) * t + rnd.uniform(-30, 30)
                y = pts[i][1] + (pts[i + 1][1] - pts[i][1]) * t + rnd.uniform(-30, 30)
                d.add(ellipse(x, y, rnd.uniform(12, 22), rnd.uniform(8, 14), '#d8bc8c', '#b89a6a', 3))
    # pond
    px, py, rx, ry = POND
    d.add(ellipse(px + 8, py + 14, rx + 26, ry + 26, '#5a7a4a', opacity='0.25'))
    for k in range(26):
        a = k * 2 * math.pi / 26
        sx, sy = px + (rx + 14) * math.cos(a), py + (ry + 14) * math.sin(a)
        d.add(ellipse(sx, sy, rnd.uniform(22, 32), rnd.uniform(16, 24), d.vfill('#c8c2b8'), '#8a8478', 4))
    d.add(ellipse(px, py, rx, ry, d.rad([(0, '#bfe8f6'), (0.6, '#7cc6e8'), (1, '#4f9fcf')], 0.45, 0.4, 0.65), '#3f7fa8', 6))
    for (x, y, r) in ((px - 90, py - 40, 34), (px + 60, py + 70, 40), (px + 120, py - 60, 28), (px - 30, py + 100, 24)):
        d.add(path('M%s %s L%s %s A%s %s 0 1 1 %s %s Z' % (f(x), f(y), f(x + r), f(y - 6), f(r), f(r * 0.8), f(x + r * 0.9), f(y + 12)),
                   fill=d.vfill('#6fbf5a'), stroke='#3f8a45', sw=4))
    d.add(little_flower(d, px + 62, py + 62, 1.4, PINK))
    for (x, y) in ((px - 120, py + 20), (px + 20, py - 90), (px + 150, py + 30)):
        d.add(ellipse(x, y, 40, 10, 'none', '#ffffff', 4, opacity='0.5'))
    for (x, y) in ((px - rx - 10, py - 80), (px - rx + 10, py + 90), (px + rx - 20, py + 110)):
        for k in range(5):
            d.add(path('M%s %s q%s -40 %s -70' % (f(x + k * 8), f(y), f(rnd.uniform(-10, 10)), f(rnd.uniform(-14, 14))), stroke='#5a9a4a', sw=6))
        d.add(ellipse(x + 16, y - 70, 7, 16, '#9a6a3a', '#6a4a2a', 3))
    # rock cluster
    rx0, ry0 = ROCKS
    for (x, y, r, c) in ((rx0 + 110, ry0 + 120, 40, '#b4aea4'), (rx0 - 110, ry0 + 70, 46, '#aea89e'), (rx0 - 40, ry0 - 30, 95, '#bcb6ac'),
                         (rx0 + 90, ry0 + 40, 70, '#a8a298'), (rx0 + 30, ry0 + 130, 44, '#c4beb4'), (rx0 - 130, ry0 - 70, 34, '#b4aea4')):
        d.add(ellipse(x + 10, y + r * 0.5, r * 1.05, r * 0.45, '#3a4a2a', opacity='0.22'))
        d.add(path(closed_smooth([(x - r, y + r * 0.3), (x - r * 0.8, y - r * 0.5), (x - r * 0.1, y - r * 0.85), (x + r * 0.7, y - r * 0.6),
                                  (x + r, y + r * 0.1), (x + r * 0.6, y + r * 0.55), (x - r * 0.4, y + r * 0.6)]),
                   fill=d.lin([(0, light(c, 0.3)), (1, dark(c, 0.15))], 0, 0, 0.6, 1), stroke=line_of(c), sw=5))
        d.add(ellipse(x - r * 0.3, y - r * 0.4, r * 0.3, r * 0.14, '#ffffff', opacity='0.35'))
        d.add(ellipse(x + r * 0.2, y + r * 0.1, r * 0.18, r * 0.1, '#8ab86a', opacity='0.6'))
    # flower beds
    for (x, y, w, h) in ((1280, 260, 420, 150), (200, 1380, 380, 160), (1500, 1460, 300, 130), (1880, 300, 300, 140)):
        d.add(rect(x - 6, y - 4, w + 12, h + 16, 60, '#6a4a30', opacity='0.25'))
        d.add(rect(x, y, w, h, 60, d.lin([(0, '#9a6a48'), (1, '#7a5034')]), '#5a3a24', 5))
        for i in range(int(w * h / 2200)):
            fx, fy = x + rnd.uniform(34, w - 34), y + rnd.uniform(30, h - 30)
            d.add(leaf(d, fx, fy + 10, 22, 9, rnd.uniform(-60, 60), LEAF, vein=False, sw=2.5))
        for i in range(int(w * h / 3000)):
            fx, fy = x + rnd.uniform(34, w - 34), y + rnd.uniform(28, h - 28)
            d.add(little_flower(d, fx, fy, rnd.uniform(1.0, 1.4), rnd.choice([PINK, '#fff6e4', GOLD, LILAC, '#ff8a7a'])))
    # bushes and tufts
    for (x, y, r) in ((120, 620, 70), (2280, 980, 80), (1450, 1700, 60), (560, 1700, 70), (2240, 1640, 60)):
        for k in range(4):
            a = k * 1.6
            d.add(circle(x + r * 0.6 * math.cos(a), y + r * 0.4 * math.sin(a), r * 0.7, d.rad([(0, '#9ad67a'), (1, '#4f9a4a')], 0.4, 0.3, 0.8), '#3f7a3a', 5))
    # fence along the top, short runs down the sides
    wood = '#d8b488'
    for y in (62, 120):
        d.add(rect(20, y, W - 40, 22, 10, d.vfill(wood), line_of(wood), 5))
    for x in range(40, W, 120):
        d.add(rect(x - 18, 30, 36, 130, 10, d.lin([(0, light(wood, 0.3)), (1, dark(wood, 0.1))], 0, 0, 1, 0), line_of(wood), 5))
        d.add(ellipse(x, 36, 16, 8, light(wood, 0.4)))
    for x0 in (30, W - 30):
        d.add(rect(x0 - 10, 140, 20, 280, 8, d.hfill(wood), line_of(wood), 4))
        for y in range(200, 440, 110):
            d.add(rect(x0 - 18, y - 18, 36, 36, 8, d.lin([(0, light(wood, 0.3)), (1, dark(wood, 0.1))]), line_of(wood), 5))
    write('garden/map', d)

    d = Doc(100, 100)
    d.add(rect(4, 6, 92, 90, 30, '#5a8a3a', opacity='0.3'))
    d.add(rect(6, 6, 88, 86, 28, d.lin([(0, '#a8d88a'), (1, '#7ab862')]), '#5a9a4a', 3))
    d.add(rect(16, 16, 68, 64, 22, d.rad([(0, '#b88a62'), (0.8, '#9a6a48'), (1, '#845a3c')], 0.45, 0.4, 0.65), '#6a4a30', 3))
    rnd = random.Random(141)
    for i in range(7):
        d.add(ellipse(rnd.uniform(28, 72), rnd.uniform(28, 68), rnd.uniform(3, 5), 2, '#c9a07a', opacity='0.7'))
    for (x, y) in ((14, 30), (86, 60), (40, 90), (70, 12)):
        d.add(path('M%d %d l-3 -8 M%d %d l0 -10 M%d %d l3 -8' % (x, y, x, y, x, y), stroke='#5a9a4a', sw=2.5))
    write('garden/tile', d)

    d = Doc(100, 40)
    d.add(ellipse(50, 20, 48, 18, d.rad([(0, '#2a3a1a', 0.45), (0.6, '#2a3a1a', 0.28), (1, '#2a3a1a', 0)])))
    write('garden/shadow', d)


GARDEN_README = """# Garden sprites

Drawn by tools/gen_art.py (do not edit the SVGs by hand; change the generator and re-run it).

- map.svg: 2400 x 1800 px top-down garden.
- tile.svg: 100 x 100 dirt patch with a grass rim, one per garden tile.
- shadow.svg: 100 x 40 soft ellipse shadow under a plant.

Landmarks on map.svg, in pixels from its top-left corner (y down), for the blocked areas:

| Landmark | Where | Size |
|---|---|---|
| pond | ellipse centred at (720, 630) | water radii 230 x 190; stone rim out to about 275 x 235 |
| rocks | cluster centred at (1920, 1260) | within radius ~205; big boulders at (1880, 1230) r 95 and (2010, 1300) r 70 |
| fence, top | along the top edge, x 20..2380 | posts and rails at y 30..160 |
| fence, sides | left at x 12..48, right at x 2352..2388 | y 140..440 |

As fractions of the map: pond centre (30%, 35%), rocks (80%, 70%), fence the top 9%.
"""

HOME_README = """# UI sprites

Drawn by tools/gen_art.py (do not edit the SVGs by hand; change the generator and re-run it).

Placement notes for the home screen (canvas 1080 x 1920, origin at the centre, y up):

- bg_home.svg fills the canvas. The top of the windowsill is at 1350 px from the top,
  i.e. y = -390 in canvas units; the pot (ui/pot, 400 x 360) stands on it with its
  centre at (0, -210), its soil at the top edge of the picture.
- The sprout stages (256 x 256) have their soil mound at the bottom (base at y 232 of
  256); drawn at 256 x 256 they sit in the pot's soil with their centre about 225 units
  above the pot's centre, i.e. at (0, 15). Scaled up, keep the mound base on the soil.
- loading_bg.svg: the picture frame for the loading plant is the rectangle
  x 180..900, y 500..1220 from the top-left, i.e. centred at (0, 100) in canvas units,
  720 x 720; the band below y = 1290 is free for the loading bar.
- Controls are drawn at their intended size: btn_* 360 x 130, btn_round 140 x 140,
  close 96 x 96, bar_* 600 x 48, meter_* 700 x 70 (the fill is inset to sit inside its track),
  panel 900 x 1300, panel_small 820 x 620, bottombar 1080 x 200, tabbtn_* 200 x 170.
- roulette_wheel.svg (720 x 720): the prize of each slice is drawn on it, centred the
  slice's angle anticlockwise from the top (50 at 0, 2 at 60, 3 at 120, 5 at 180, 7 at
  240, 10 at 300), so the needle (roulette_needle.svg, 120 x 170, tip at the bottom)
  stands at the top; the slice borders are at 30 + 60k degrees.
"""


def write_readmes():
    for (p, text) in (('garden/README.md', GARDEN_README), ('ui/README.md', HOME_README)):
        full = os.path.join(OUT, p)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', newline='\n') as fh:
            fh.write(text)

# ---------------------------------------------------------------------------

def build_plants():
    for i, fn in enumerate(FLOWERS):
        d = plant_doc()
        fn(d)
        write('Flower/flower_%d' % i, d)
    for i, fn in enumerate(LEAVES):
        d = plant_doc()
        fn(d)
        write('Leaf/leaf_%d' % i, d)
    for i, fn in enumerate(CACTI):
        d = plant_doc()
        fn(d)
        write('Cactus/cactus_%d' % i, d)
    for i, fn in enumerate(RARES):
        d = plant_doc()
        fn(d)
        write('Rare/rare_%d' % i, d)


def main():
    build_plants()
    build_pot()
    build_sprouts()
    build_pickups()
    build_cloud()
    build_bg_home()
    build_buttons()
    build_bars()
    build_panels()
    build_bottom_bar()
    build_icons()
    build_roulette()
    build_switch_icons()
    build_loading_bg()
    build_logo()
    build_garden()
    write_readmes()


if __name__ == '__main__':
    main()
