#!/usr/bin/env python3
"""Writes src/client/terrain/TerrainLodTables.inc: the index tables of one terrain sector tile
(9 x 9 vertices, index = row * 9 + column) at the four detail levels.

For each level: the tile bodies of the 16 shapes (bit s of a shape set: side s left open) and
the side pieces that close side s against a neighbour drawn at a coarser level k, as runs of
uint16 (strip count n, the n strip lengths, then the indices); and the plain triangle list of
the whole tile. Every triangle is counter-clockwise in (column, row); full cells of bodies are
split from their (low column, low row) corner to their (high column, high row) corner.

Run it again after a change and check the result in:
    python3 tools/terrain/make_lod_tables.py > src/client/terrain/TerrainLodTables.inc
"""

LEVELS = 4
SIDE = 8


def vid(c, r):
    return r * 9 + c


def spacing(level):
    return SIDE >> level


def rotate(c, r, turns):
    for _ in range(turns):
        c, r = SIDE - r, c
    return c, r


def band_side0(level, side_spacing, main_diagonal=True):
    """Triangles of the band of side 0 (row 0) at this level, side vertices at side_spacing.
    Full cells (side spacing equal to the level's) are split along the (low, low) - (high, high)
    diagonal, or along the other one, which a quarter turn makes the first."""
    d = spacing(level)
    bottom = [(x, 0) for x in range(0, SIDE + 1, side_spacing)]
    top = [(x, d) for x in range(d, SIDE - d + 1, d)] if level > 1 else [(4, 4)]
    tris = []
    i = j = 0
    while i + 1 < len(bottom) or j + 1 < len(top):
        advance_top = False
        if j + 1 < len(top):
            if i + 1 >= len(bottom):
                advance_top = True
            elif side_spacing == d:
                if main_diagonal:
                    advance_top = top[j + 1][0] <= bottom[i + 1][0]
                else:
                    advance_top = top[j + 1][0] < bottom[i + 1][0]
            else:
                advance_top = top[j + 1][0] <= (bottom[i][0] + bottom[i + 1][0]) / 2
        if advance_top:
            tris.append((bottom[i], top[j + 1], top[j]))
            j += 1
        else:
            tris.append((bottom[i], bottom[i + 1], top[j]))
            i += 1
    return tris


def band(level, side, side_spacing):
    # An odd number of quarter turns swaps the diagonals, so those sides are made with the other.
    tris = band_side0(level, side_spacing, main_diagonal=side % 2 == 0)
    return [tuple(rotate(c, r, side) for (c, r) in t) for t in tris]


def inner_square(level):
    s = d = spacing(level)
    tris = []
    for r in range(d, SIDE - d, s):
        for c in range(d, SIDE - d, s):
            a, b, cc, e = (c, r), (c + s, r), (c + s, r + s), (c, r + s)
            tris.append((a, b, cc))
            tris.append((a, cc, e))
    return tris


def strips_of(tris):
    """Each triangle its own strip of three (an even triangle keeps its winding)."""
    return [[vid(*p) for p in t] for t in tris]


def run(strips):
    out = [len(strips)] + [len(s) for s in strips]
    for s in strips:
        out += s
    return out


# Rows the tile is known by, kept as they are.
FIXED_BODIES = {
    (0, 0): [[8, 80, 0, 72]],
    (1, 0): [[8, 44, 4, 40, 0, 36, 36, 36, 72, 40, 76, 44, 80]],
    (1, 15): [[0, 0, 0]],
}
FIXED_SIDE0 = {
    (1, 0): [[0, 8, 40]],
    (2, 1): [[8, 24, 4, 22, 0, 20]],
    (3, 2): [[8, 16, 6, 15, 4, 14, 4, 13, 2, 12, 2, 11, 0, 10]],
    (3, 0): [[0, 11, 10], [0, 12, 11], [0, 13, 12], [0, 8, 13], [8, 14, 13], [8, 15, 14], [8, 16, 15]],
}


def rotate_strips(strips, turns):
    out = []
    for s in strips:
        out.append([vid(*rotate(v % 9, v // 9, turns)) for v in s])
    return out


def body(level, shape):
    if (level, shape) in FIXED_BODIES:
        return FIXED_BODIES[(level, shape)]
    tris = inner_square(level) if level >= 2 else []
    for side in range(4):
        if not shape & (1 << side):
            tris += band(level, side, spacing(level))
    return strips_of(tris)


def side_piece(level, side, k):
    if (level, k) in FIXED_SIDE0:
        return rotate_strips(FIXED_SIDE0[(level, k)], side)
    return strips_of(band(level, side, spacing(k)))


def triangle_list(level):
    s = spacing(level)
    out = []
    for r in range(0, SIDE, s):
        for c in range(0, SIDE, s):
            a, b, cc, e = vid(c, r), vid(c + s, r), vid(c + s, r + s), vid(c, r + s)
            if ((c // s) + (r // s)) % 2 == 0:
                out += [a, b, cc, cc, e, a]
            else:
                out += [a, b, e, b, cc, e]
    return out


def emit(name, values):
    lines = []
    for i in range(0, len(values), 20):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + 20]) + ",")
    return "const uint16_t %s[] = {\n%s\n};\n" % (name, "\n".join(lines))


def main():
    print("// Written by tools/terrain/make_lod_tables.py: the index tables of a terrain sector tile.")
    print("// Do not edit; run the script again instead.")
    print("// NOLINTBEGIN")
    print()
    rows = []
    for level in range(LEVELS):
        for shape in range(16 if level else 1):
            name = "kTerrainBody_%d_%d" % (level, shape)
            print(emit(name, run(body(level, shape))))
            rows.append(("body", level, shape, 0, name))
        for side in range(4):
            for k in range(level):
                name = "kTerrainSide_%d_%d_%d" % (level, side, k)
                print(emit(name, run(side_piece(level, side, k))))
                rows.append(("side", level, side, k, name))
    for level in range(LEVELS):
        print(emit("kTerrainList_%d" % level, triangle_list(level)))
    print("struct STerrainLodSource")
    print("{")
    print("    bool side;")
    print("    int level, shapeOrSide, sideLevel;")
    print("    const uint16_t* data;")
    print("    size_t bytes;")
    print("};")
    print()
    print("const STerrainLodSource kTerrainLodSources[] = {")
    for kind, level, a, k, name in rows:
        print("    {%s, %d, %d, %d, %s, sizeof %s}," % ("true" if kind == "side" else "false", level, a, k, name, name))
    print("};")
    print()
    print("const uint16_t* const kTerrainLists[] = {kTerrainList_0, kTerrainList_1, kTerrainList_2, kTerrainList_3};")
    print("// NOLINTEND")


if __name__ == "__main__":
    main()
