#!/usr/bin/env python3
"""Writes the seed corpus of the binary-shader fuzzer into tests/data/fuzz/nsb: whole files of
the current and older versions in both byte orders (attributes of every type, user data,
packing definitions, implementations with requirements, states, constant maps, passes, stages
and textures), and damaged copies (cut, oversized counts and lengths, wrong sizes)."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "data", "fuzz", "nsb")


class Writer:
    def __init__(self, version, big=False):
        self.version = version
        self.order = ">" if big else "<"
        self.out = bytearray(b"nsb\0" + struct.pack("<I", version))
        if version >= 0x00010010:
            self.out += bytes([0 if big else 1])

    def u32(self, v):
        self.out += struct.pack(self.order + "I", v)
        return self

    def u16(self, v):
        self.out += struct.pack(self.order + "H", v)
        return self

    def f32(self, *vs):
        for v in vs:
            self.out += struct.pack(self.order + "f", v)
        return self

    def s(self, text):
        b = text.encode()
        self.u32(len(b))
        self.out += b
        return self

    def opt_user_data(self, present):
        if self.version < 0x00010006:
            return
        if not present:
            self.u32(0)
            return
        self.u32(1).u32(1).s("Game")
        self.const_map(0, [("Words", 0x10000003, 0, 0xFFFFFFFF, 1, "", [7, 8])])

    def const_map(self, program, entries):
        self.u32(program)
        self.entry_list(entries)
        v = self.version
        if v >= 0x00010004:
            if v <= 0x00010007:
                self.u32(0)
            self.u32(0).u32(0)
            if v >= 0x00010012:
                self.u32(0)
            if v >= 0x00010013:
                self.u32(0)

    def entry_list(self, entries):
        self.u32(len(entries))
        for key, flags, extra, reg, count, var, words in entries:
            self.s(key).u32(flags).u32(extra).u32(reg).u32(count)
            if self.version != 0x00010001:
                self.s(var)
            self.u32(4 * len(words)).u32(4).u32(4 * len(words))
            for w in words:
                self.u32(w)

    def maps(self, pixel, vertex):
        if self.version >= 0x00010013:
            for entries in (pixel, vertex, []):
                if entries:
                    self.u32(1).u32(1)
                    self.const_map(0, entries)
                else:
                    self.u32(0)
        else:
            for entries in (pixel, vertex):
                if entries:
                    self.u32(1)
                    self.const_map(0, entries)
                else:
                    self.u32(0)

    def names(self, file, pixel):
        v = self.version
        if v == 0x00010001:
            self.s(file)
            if not pixel:
                self.s("main").s("vs_1_1")
            return
        if v <= 0x00010007:
            self.s("").s("")
        self.s(file)
        if v >= 0x00010008:
            self.s("")
        if v >= 0x00010012:
            self.s("")
        if v >= 0x00010013:
            self.s("")
        self.s("main").s("ps_2_0" if pixel else "vs_2_0")

    def one_map(self, entries):
        v = self.version
        if v >= 0x00010013:
            self.u32(1)
        if entries:
            self.u32(1)
            self.const_map(0, entries)
        else:
            self.u32(0)

    def states(self, entries):
        if not entries:
            self.u32(0)
            return
        self.u32(1).u32(len(entries))
        for flags, state, value in entries:
            self.u32(flags).u32(state).u32(value).s("")

    def pass_(self):
        v = self.version
        self.s("Base")
        self.opt_user_data(True)
        self.states([(1, 13, 1), (0, 6, 4), (0, 7, 5)])
        self.names("glow.psh", True)
        self.one_map([("Gloss", 0x30000004, 0, 2, 1, "", [])])
        self.names("skin", False)
        self.one_map([("WorldViewProj", 0x20000000, 0, 0, 4, "g", []), ("time", 0x20000000, 0, 4, 1, "", [])])
        if v >= 0x00010013:
            self.names("", False)
            self.u32(0)
        self.u32(1)
        self.u32(2)
        for stage in range(2):
            self.s("S%d" % stage).u32(stage).u32(0x00200000)
            self.states([(0, 0, 3), (0, 2, 5)])
            self.states([(4, 4, 0), (0, 0, 0)])
            self.u32(1).f32(*[1.0 if i % 5 == 0 else 0.0 for i in range(16)]).u32(0x10000001).s("Proj")
            if v >= 0x00010009:
                self.u32(0x0801)
        if v >= 0x00010014:
            self.u32(1).s("Tex").u32(0).u32(0x00300000).u16(2)

    def shader(self):
        v = self.version
        self.s("Seed").s("seed shader")
        self.opt_user_data(True)
        self.u32(1).s("Proj").s("").u32(0).u32(9).f32(*[1.0 if i % 5 == 0 else 0.0 for i in range(16)])
        attrs = [
            ("Flag", 1, lambda: self.u32(1)),
            ("Name", 2, lambda: self.s("text").u32(9)),
            ("Count", 3, lambda: self.u32(3).u32(1).u32(8)),
            ("Gloss", 4, lambda: self.f32(0.5, 0.0, 1.0)),
            ("Offset", 5, lambda: self.f32(1, 2, 0, 0, 4, 4)),
            ("Axis", 6, lambda: self.f32(0, 0, 1, -1, -1, -1, 1, 1, 1)),
            ("Plane", 7, lambda: self.f32(*range(12))),
            ("Turn", 8, lambda: self.f32(*range(9))),
            ("Tint", 10, lambda: self.f32(*range(12))),
            ("Detail", 11, lambda: self.u32(2).s("detail.dds")),
            ("Weights", 14, lambda: self.u32(2).u32(5).u32(8).f32(*range(12))),
        ]
        self.u32(len(attrs))
        for name, kind, value in attrs:
            ranged = 1 if kind in (2, 3, 4, 5, 6, 7, 10, 14) else 0
            self.s(name).s("").u32(ranged).u32(kind)
            value()
        self.u32(1).s("PD").u32(0).u32(2)
        for row in ((0, 0, 0, 2, 0, 0, 0), (1, 3, 5, 1, 0, 5, 0)):
            for f in row:
                self.u32(f)
        self.u32(1).s("Impl").s("")
        if v >= 0x00010005:
            self.s("ObjectPickBinaryShader")
        self.u32(0).u32(1).u32(0xFFFF0200).u32(0xFFFE0200)
        if v >= 0x00010013:
            self.u32(0)
        self.u32(0).u32(2).u32(1).u32(0).u32(20).u32(3).u32(1).u32(0)
        if v >= 0x00010011:
            self.u32(0xFFFF)
        if v >= 0x00010007:
            self.u32(1).u32(0)
        self.opt_user_data(False)
        self.s("PD")
        self.states([(1, 22, 1)])
        self.maps([], [("SkinWorldViewProj", 0x20000000, 0, 0, 4, "", [])])
        self.u32(1)
        self.pass_()
        if v >= 0x00010007:
            self.u32(0)
        return bytes(self.out)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {}
    for version in (0x00010001, 0x00010005, 0x00010006, 0x00010008, 0x0001000F, 0x00010012, 0x00010013, 0x00010015):
        for big in (False, True) if version >= 0x00010010 else (False,):
            data = Writer(version, big).shader()
            seeds["v%05x%s.nsb" % (version & 0xFFFFF, "_be" if big else "")] = data
    whole = seeds["v10015.nsb"]
    seeds["cut_header.nsb"] = whole[:7]
    seeds["cut_middle.nsb"] = whole[: len(whole) // 2]
    seeds["cut_last.nsb"] = whole[:-1]
    seeds["bad_magic.nsb"] = b"nsc\0" + whole[4:]
    seeds["newer.nsb"] = whole[:4] + struct.pack("<I", 0x00010016) + whole[8:]
    seeds["long_name.nsb"] = whole[:9] + struct.pack("<I", 0x7FFFFFF0) + whole[13:]
    w = Writer(0x00010015)
    w.s("Huge").s("").u32(0).u32(0).u32(1).s("A").s("").u32(0).u32(14).u32(0x40000000).u32(7).u32(16).f32(1)
    seeds["huge_array.nsb"] = bytes(w.out)
    w = Writer(0x00010015)
    w.s("Lists").s("").u32(0).u32(0xFFFFFFFF)
    seeds["huge_count.nsb"] = bytes(w.out)
    w = Writer(0x00010015)
    w.s("Stream").s("").u32(0).u32(0).u32(0).u32(1).s("PD").u32(0).u32(1)
    for f in (16, 0, 0, 2, 0, 0, 0):
        w.u32(f)
    w.u32(0)
    seeds["stream16.nsb"] = bytes(w.out)
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print("wrote %d seeds to %s" % (len(seeds), OUT))


if __name__ == "__main__":
    main()
