#!/usr/bin/env python3
"""Writes the preshader seeds of the effect fuzzer into tests/data/fuzz/effect: the compiled
form of preshader.fx (made by "hlslc --effect -o") with a preshader put into its pixel shader,
which computes the shader's c0 from g_A and g_B (a product in temporaries, a literal added, a
dot product), and a copy whose preshader reads a literal past its list; with a second file,
the compiled form of expression.fx, whose AlphaRef and MipMapLodBias references become
expressions (AlphaRef = g_Ref * 2, MipMapLodBias = g_Bias - 1).
  make_effect_preshader_corpus.py preshader.fxo [expression.fxo]"""
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "data", "fuzz", "effect")


def tag(s):
    return struct.unpack("<I", s.encode())[0]


def comment(body):
    return [0xFFFE | (len(body) << 16)] + body


def table(inputs, columns=4):
    """The preshader's constant table: a float vector (a scalar with one column) for each
    (name, register)."""
    n = len(inputs)
    b = bytearray(28 + 20 * n + 16 * n)
    names = []
    for name, _ in inputs:
        names.append(len(b))
        b += name.encode() + b"\0"
    creator = len(b)
    b += b"\0"
    target = len(b)
    b += b"fx_2_0\0"
    while len(b) % 4:
        b += b"\0"
    struct.pack_into("<7I", b, 0, 28, creator, 0x46580200, n, 28, 0, target)
    types = 28 + 20 * n
    for i, (_, reg) in enumerate(inputs):
        struct.pack_into("<I4HI", b, 28 + 20 * i, names[i], 2, reg, 1, 0, types + 16 * i)
        struct.pack_into("<6HI", b, types + 16 * i, 1 if columns > 1 else 0, 3, 1, columns, 1, 0, 0)
    return [tag("CTAB")] + list(struct.unpack("<%dI" % (len(b) // 4), bytes(b)))


def program(inputs, literals, code, columns=4):
    """The preshader words from the version token: constant table, literals, code, end."""
    clit = [tag("CLIT"), len(literals)] + list(struct.unpack("<%dI" % (2 * len(literals)), struct.pack("<%dd" % len(literals), *literals)))
    fxlc = [tag("FXLC"), len(code)]
    for op, elements, sources, out in code:
        fxlc += [op << 16 | elements, len(sources)]
        for kind, index in sources + [out]:
            fxlc += [0, kind, index]
    return [0x46580200] + comment(table(inputs, columns)) + comment(clit) + comment(fxlc) + [0xFFFF]


def expression(name, literal, op):
    """A state's expression over one float parameter and one literal: name op literal."""
    return program([(name, 0)], [literal], [(op, 1, [(2, 0), (1, 0)], (4, 0))], columns=1)


def replace_reference(binary, name, words):
    """The last large object naming the parameter becomes an expression (kind 0, the words)."""
    text = name.encode() + b"\0"
    padded = text + b"\0" * (-len(text) % 4)
    at = binary.rfind(padded)
    while at >= 24 and (at % 4 or struct.unpack_from("<2I", binary, at - 8) != (1, len(text))):
        at = binary.rfind(padded, 0, at)
    if at < 24:
        sys.exit("no reference to %s in the compiled effect" % name)
    block = struct.pack("<%dI" % len(words), *words)
    return binary[: at - 8] + struct.pack("<2I", 0, len(block)) + block + binary[at + len(padded) :]


def preshader(literal_index=0):
    literals = [0.25, 0.5, 0.75, 1.0]
    code = [
        (0x2050, 4, [(2, 0), (2, 4)], (7, 0)),  # temp = g_A * g_B
        (0x2040, 3, [(7, 0), (1, literal_index)], (4, 0)),  # c0.xyz = temp + literals
        (0x5000, 4, [(2, 0), (2, 4)], (4, 3)),  # c0.w = dot(g_A, g_B)
    ]
    return comment([tag("PRES")] + program([("g_A", 0), ("g_B", 1)], literals, code))


def insert(binary, words):
    """The first ps_2_0 code of the compiled effect gets the comment after its version token."""
    for at in range(4, len(binary) - 3, 4):
        length = struct.unpack_from("<I", binary, at - 4)[0]
        if struct.unpack_from("<I", binary, at)[0] == 0xFFFF0200 and length % 4 == 0 and 8 <= length <= len(binary) - at:
            block = struct.pack("<%dI" % len(words), *words)
            return binary[: at - 4] + struct.pack("<I", length + len(block)) + binary[at : at + 4] + block + binary[at + 4 :]
    sys.exit("no ps_2_0 code in the compiled effect")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        binary = f.read()
    for name, words in (("preshader.fxo", preshader()), ("preshader_bad_literal.fxo", preshader(literal_index=2))):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(insert(binary, words))
    if len(sys.argv) == 3:
        with open(sys.argv[2], "rb") as f:
            binary = f.read()
        binary = replace_reference(binary, "g_Ref", expression("g_Ref", 2.0, 0x2050))
        binary = replace_reference(binary, "g_Bias", expression("g_Bias", -1.0, 0x2040))
        with open(os.path.join(OUT, "expression.fxo"), "wb") as f:
            f.write(binary)


if __name__ == "__main__":
    main()
