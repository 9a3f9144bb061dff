#!/usr/bin/env python3
"""Writes the seed corpus of the network fuzzer to tests/data/fuzz/net: one valid packet per
named server id (its registered head, zero-filled, the length set for variable packets), under
both settings of the mode flags, and a few streams of hand-laid packets with sight-extend
tails, cut records and unknown record types. Each file is one input: a flag byte (bit 0 region
mode, bit 1 client ready) and then the server's bytes."""
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def registrations():
    text = open(os.path.join(ROOT, "src/common/ClientServerPacketTable.cpp"), encoding="utf-8").read()
    ids = dict(re.findall(r"X\((\w+), (\d+)\)", open(os.path.join(ROOT, "src/common/PacketIds.h")).read()))
    out = {}
    for name, kind, size in re.findall(r"Register\((\w+), (\d), (\d+),", text):
        pid = int(ids.get(name, name)) if not name.isdigit() else int(name)
        out[pid] = (name, int(kind), int(size))
    return out


def packet(pid, size, variable, body=b""):
    p = bytearray(max(size, 2 + len(body)))
    struct.pack_into("<H", p, 0, pid)
    start = 4 if variable else 2
    p[start:start + len(body)] = body
    if variable:
        struct.pack_into("<H", p, 2, len(p))
    return bytes(p)


def pc_enter(object_id, tail):
    head = bytearray(248)
    struct.pack_into("<HHQ3f3f", head, 0, 251, 0, object_id, 1.0, 2.0, 3.0, 0.0, 1.0, 0.0)
    head[40:45] = b"Alice"
    struct.pack_into("<ff", head, 176, 1.0, 1.0)
    head[197:204] = b"Knights"
    p = bytes(head) + tail
    return p[:2] + struct.pack("<H", len(p)) + p[4:]


def main():
    out_dir = os.path.join(ROOT, "tests/data/fuzz/net")
    os.makedirs(out_dir, exist_ok=True)
    regs = registrations()
    count = 0
    for pid, (name, kind, size) in sorted(regs.items()):
        if not name.startswith("PACKET_SC_"):
            continue
        data = packet(pid, size, kind == 1)
        for flags in (0, 3):
            with open(os.path.join(out_dir, "%04d_%d.bin" % (pid, flags)), "wb") as f:
                f.write(bytes([flags]) + data)
            count += 1
    tails = {
        "sight_records": bytes([4, 6]) + bytes([14]) + struct.pack("<Q", 0x11) + bytes([1]) + struct.pack("<I4fB", 5, 1, 2, 3, 4, 0),
        "sight_buffs": (bytes([7]) + struct.pack("<IIHHI", 1, 500, 30, 0, 5)) * 2 + bytes([3]) + struct.pack("<I", 66),
        "sight_cut_record": bytes([6, 1, 0, 0]),
        "sight_unknown_type": bytes([0, 99, 6]),
        "sight_models": bytes([12]) + bytes(152) + bytes([13]) + bytes(60),
    }
    for name, tail in tails.items():
        stream = pc_enter(0x22, tail) + struct.pack("<HQ", 252, 0x22) + struct.pack("<HQ", 271, 0x22)
        with open(os.path.join(out_dir, name + ".bin"), "wb") as f:
            f.write(bytes([3]) + stream)
        count += 1
    print("%d corpus files in %s" % (count, out_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
