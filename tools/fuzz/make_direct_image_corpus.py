#!/usr/bin/env python3
"""Writes the seed corpus of direct_image_fuzzer (tests/data/fuzz/direct): small DDS (DXT1,
DXT5 with mipmaps, a cube map), TGA and BMP images, and the same kinds cut short or claiming
sizes their bytes do not hold."""
import os
import struct
import sys


def dds(w, h, fourcc, levels=1, cube=False, cut=0):
    hdr = bytearray(128)
    hdr[0:4] = b'DDS '
    struct.pack_into('<I', hdr, 4, 124)
    struct.pack_into('<I', hdr, 8, 0x1007 | (0x20000 if levels > 1 else 0))
    struct.pack_into('<I', hdr, 12, h)
    struct.pack_into('<I', hdr, 16, w)
    struct.pack_into('<I', hdr, 28, levels)
    struct.pack_into('<I', hdr, 76, 32)
    struct.pack_into('<I', hdr, 80, 4)
    hdr[84:88] = fourcc
    struct.pack_into('<I', hdr, 108, 0x1000 | (0x8 if cube else 0))
    struct.pack_into('<I', hdr, 112, 0xFE00 if cube else 0)
    block = 8 if fourcc == b'DXT1' else 16
    size = 0
    for level in range(levels):
        lw, lh = max(1, w >> level), max(1, h >> level)
        size += ((lw + 3) // 4) * ((lh + 3) // 4) * block
    size *= 6 if cube else 1
    out = bytes(hdr) + bytes((i * 37) & 0xFF for i in range(size))
    return out[:len(out) - cut] if cut else out


def tga(w, h, pixels=True):
    hdr = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, w, h, 32, 8)
    return hdr + (bytes([0x40, 0x80, 0xC0, 0xFF]) * (w * h) if pixels else b'')


def bmp(w, h):
    row = (w * 3 + 3) & ~3
    return (b'BM' + struct.pack('<IHHI', 54 + row * h, 0, 0, 54) +
            struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, row * h, 2835, 2835, 0, 0) + bytes(row * h))


def main(folder):
    small = dds(4, 4, b'DXT1')
    files = {
        'dxt1-4x4.dds': small,
        'dxt5-16x16-mips.dds': dds(16, 16, b'DXT5', 5),
        'dxt1-cube-8.dds': dds(8, 8, b'DXT1', 1, True),
        'dxt1-cut-short.dds': dds(16, 16, b'DXT1', 1, False, 5),
        'dds-header-only.dds': dds(64, 64, b'DXT5')[:128],
        'dds-huge-edge.dds': small[:12] + struct.pack('<II', 0x7FFFFFFF, 0x7FFFFFFF) + small[20:],
        'cube-not-square.dds': dds(8, 4, b'DXT1', 1, True),
        'rgba-4x2.tga': tga(4, 2),
        'tga-huge-no-pixels.tga': tga(65535, 65535, False),
        'tga-cut.tga': tga(8, 8)[:40],
        'rgb-3x3.bmp': bmp(3, 3),
        'bmp-huge-no-pixels.bmp': bmp(30000, 30000)[:54],
        'tiny.bin': b'DDS',
    }
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'tests/data/fuzz/direct')
