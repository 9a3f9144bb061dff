#!/usr/bin/env python3
"""Writes the seed corpus of the program-cache fuzzer into tests/data/fuzz/programcache:
whole files of the cache format (programs, failed names, uniforms), an old version, foreign
headers, stale and repeated entries, and damaged copies (cut, oversized counts)."""
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "data", "fuzz", "programcache")


def u32(v):
    return struct.pack("<I", v)


def text(s):
    if s is None:
        return u32(0)
    b = s.encode() + b"\0"
    return u32(len(b)) + b


def header(version=7, platform="DX9", language="hlsl", profile="vs_2_0", order=1):
    return b"NiGPUProgram Cache File\0" + bytes([order]) + u32(version) + text(platform) + text(language) + text(profile)


def uniform(variable, count=1):
    return text("float4") + text("TexCoord") + text("label") + text(variable) + text(None) + u32(count) + u32(2) + u32(0) + u32(3)


def program(name, code, stamp=1, klass="NiD3DHLSLVertexShader", uniforms=()):
    body = u32(stamp) + text(name) + b"\0" + text(klass) + u32(len(code)) + code
    return body + u32(len(uniforms)) + b"".join(uniforms)


def failed(name, stamp=1):
    return u32(stamp) + text(name) + b"\1"


def main():
    os.makedirs(OUT, exist_ok=True)
    whole = header() + program("Skin01", b"\x00\x02\xfe\xff" + b"code" * 8, uniforms=[uniform("World", 4), uniform("Fog")]) \
        + program("Plain", b"\x00\x02\xfe\xff\xff\xff\x00\x00", klass="NiD3DHLSLPixelShader") + failed("Broken")
    files = {
        "whole.cache": whole,
        "header-only.cache": header(),
        "old-version.cache": header(version=6) + program("Skin01", b"abcd"),
        "newer-version.cache": header(version=9) + program("Skin01", b"abcd"),
        "other-platform.cache": header(platform="GL") + program("Skin01", b"abcd"),
        "other-profile.cache": header(profile="vs_3_0") + program("Skin01", b"abcd"),
        "byte-order-2.cache": header(order=2) + program("Skin01", b"abcd"),
        "stale.cache": header() + program("Skin01", b"old!", stamp=0) + program("Skin01", b"new!") + failed("Gone", stamp=0),
        "repeated.cache": header() + program("Skin01", b"first") + program("Skin01", b"second"),
        "unknown-class.cache": header() + program("Skin01", b"abcd", klass="NiD3DVertexShader"),
        "long-name.cache": header() + program("N" * 600, b"abcd"),
        "huge-code.cache": header() + u32(1) + text("Skin01") + b"\0" + text("NiD3DHLSLVertexShader") + u32(0xFFFFFFF0),
        "huge-uniforms.cache": header() + u32(1) + text("Skin01") + b"\0" + text("NiD3DHLSLVertexShader") + u32(4) + b"abcd" + u32(0x7FFFFFFF),
        "string-without-nul.cache": header() + u32(1) + u32(6) + b"Skin01" + b"\0",
        "empty.cache": b"",
    }
    for cut in (10, 27, 40, len(whole) // 2, len(whole) - 1):
        files["cut-%d.cache" % cut] = whole[:cut]
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print("%d files in %s" % (len(files), os.path.normpath(OUT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
