#!/usr/bin/env python3
"""Writes the seed corpus of the network fuzzer to tests/data/fuzz/net: one valid packet per
named server id (its registered head, zero-filled, the length set for variable packets), under
both settings of the mode flags, a few streams of hand-laid packets with sight-extend tails,
cut records and unknown record types, and the recording of the village scenario. Each file is one input: a flag byte (bit 0 region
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


def var(pid, body):
    return struct.pack("<HH", pid, 4 + len(body)) + body


def fixed(pid, body):
    return struct.pack("<H", pid) + body


def slot_item(serial, type_id, count):
    return struct.pack("<iIi4xii4xi", serial, type_id, count, 40, 50, 0) + bytes(300) + bytes(4)


def equip_change(kind, serial, slot, further=b""):
    record = struct.pack("<BiB", kind, serial, slot)
    return record + (further + bytes(20))[:20] if kind >= 2 else record


def party_member(index, name, object_id):
    head = struct.pack("<i", index) + (name.encode() + bytes(26))[:26] + bytes([1, 0])
    return head + struct.pack("<QBBBx", object_id, 1, 2, 1) + struct.pack("<8i", 10, 5, 100, 200, 50, 60, 7, 8) + bytes(20)


def handler_streams():
    """Hand-laid streams for the item, equipment, dialogue, quest, skill, trade and party
    handlers: whole records, a cut record, an unknown record type, texts without their zero. The
    fixed-size lists that close the connection stay whole here, so that no input is refused."""
    inventory = var(601, struct.pack("<iB", 30, 1) + slot_item(0, 0, 500) + slot_item(5, 111, 2) + bytes(10))
    inventory += fixed(604, bytes([0]) + slot_item(6, 111, 1)[:332]) + fixed(605, struct.pack("<Biii", 0, 0, 9, 0))
    inventory += var(608, struct.pack("<BI8xBI8x", 0, 5, 0, 7) + bytes(13))
    inventory += var(625, struct.pack("<QQIHHHHi", 0x22, 1, 901, 1, 2, 3, 4, 900) + bytes(12))
    equipment = var(653, equip_change(1, 5, 1) + equip_change(0, 5, 1) + equip_change(0, 6, 2))
    equipment += var(653, equip_change(2, 7, 3, bytes(range(30, 50))) + equip_change(3, 8, 3, b"\x1e\x1f"))
    equipment += var(660, equip_change(0, 9, 4) + equip_change(9, 9, 4) + equip_change(1, 9, 4))
    equipment += var(653, equip_change(1, 5, 1)[:4])
    equipment += var(703, struct.pack("<iIi", 1, 111, 3) + bytes(324) + bytes(50)) + fixed(712, struct.pack("<ii4x", 1, 3))
    dialogue = var(353, struct.pack("<Q", 0x33) + b"Hi [[DialogChoice:1:Yes]] [[Quest:700:1]] there")
    dialogue += var(356, struct.pack("<Q", 0x33) + b"oops]] [[DialogChoice:1:No]]") + fixed(358, b"")
    dialogue += var(406, bytes(12) + struct.pack("<I", 7) + struct.pack("<IB3x", 700, 2) + b"A\0"
                    + struct.pack("<IB3x", 701, 2) + b"BC")
    dialogue += var(408, struct.pack("<I", 702) + b"[[Wolf]]{{0/5}}") + var(411, struct.pack("<IB", 702, 1))
    dialogue += var(414, struct.pack("<IQ", 702, 0x33) + b"done") + var(403, struct.pack("<II", 700, 1))
    skills = var(751, struct.pack("<iH2xi", 10, 2, 3000) * 2) + var(768, struct.pack("<iH2xi", 10, 3, 0))
    skills += var(772, b"\x01" + (struct.pack("<ii8xB3x", 20, 1, 1)) * 2)
    skills += var(766, struct.pack("<QQiHHHHi", 0x22, 0x22, 10, 1, 2, 3, 4, 0) + bytes(8))
    trade = fixed(807, struct.pack("<Q", 0x44)) + fixed(809, struct.pack("<Iiii", 0, 0, 300, 0))
    trade += fixed(810, struct.pack("<Iiiiiii", 111, 70, 2, 0, 9, 10, 0) + bytes(300))
    trade += fixed(813, struct.pack("<Iiii", 111, 70, 2, 0)) + fixed(822, b"")
    trade += var(853, struct.pack("<Qi4xB", 0x55, 2, 1) + struct.pack("<6i", 111, 1, 40, 5, 5, 0) + bytes(300) + bytes(30))
    party = var(906, (b"Wolves" + bytes(41))[:41] + struct.pack("<iiB", 1, 1, 2) + party_member(1, "Hero", 0x22)
                + party_member(2, "Friend", 0x44))
    party += var(172, struct.pack("<iii", 2, 5, 0) + b"/wave") + var(172, struct.pack("<iii", 9, 5, 0) + b"who")
    party += fixed(927, struct.pack("<iii", 8, 1, 1)) + fixed(930, struct.pack("<ii3f", 2, 4, -2.5, 1e30, 0.0))
    party += fixed(909, struct.pack("<i", 1))
    guild_head = struct.pack("<I4x", 1) + (b"G" * 60)[:51] + bytes(1) + struct.pack("<iii5x", 1, 5, 6)
    guild_head += (b"notice" + bytes(103))[:103] + struct.pack("<HHH10xi4x", 2026, 12, 15, 3)
    guild_member = struct.pack("<i", 2) + (b"Friend" + bytes(26))[:26] + bytes([1, 0]) + struct.pack("<Q4xii12x", 0x44, 1, 2)
    guild = var(957, guild_head + guild_member) + var(173, struct.pack("<iii", 2, 5, 0) + b"hi")
    guild += var(173, struct.pack("<iii", 7, 5, 0) + b"who") + fixed(966, struct.pack("<ii4x", 2, 9))
    guild += fixed(969, b"n" * 101) + fixed(977, b"K" * 51 + struct.pack("<Q", 0x44)) + fixed(960, struct.pack("<i8x", 1))
    look = bytes(136) + struct.pack("<ff", 1.5, 0.5) + bytes([0, 10, 20, 30]) + bytes(4)
    commands = pc_enter(0x22, b"") + fixed(1052, struct.pack("<Q", 0x22) + look) + fixed(1055, struct.pack("<Q", 0x22) + look)
    commands += fixed(1051, struct.pack("<Qif", 0x22, 3, 1.0)) + fixed(1054, struct.pack("<Qi", 0x22, -5))
    commands += fixed(1057, struct.pack("<QfB", 0x22, 2.0, 1)) + fixed(1060, struct.pack("<Qi", 0x22, 77))
    commands += fixed(1061, struct.pack("<iifi", 3, -4, 1.0, 600)) + fixed(1063, struct.pack("<Q3f3f", 0x22, 1, 2, 3, 2, 0, 0))
    commands += var(1067, bytes(8) + b"choose [[DialogChoice:1:Smith]]") + fixed(1072, struct.pack("<i", -1))
    commands += fixed(1073, struct.pack("<ii", 9, 1)) + fixed(155, struct.pack("<Q3fi", 0x22, 0, 3, 0, 1))
    commands += fixed(178, struct.pack("<Qi", 0x22, 1)) + fixed(187, struct.pack("<QI", 0x22, 31))
    commands += fixed(192, struct.pack("<iiH2xiQ", 31, 500, 5, 1000, 0x22)) + fixed(193, struct.pack("<Qi", 0x22, 31))
    commands += var(194, struct.pack("<iiH2xi", 1, 500, 1, 1000) * 2 + bytes(9))
    commands += fixed(196, struct.pack("<Q3f3ffiff", 0x22, 1, 2, 3, 1, 0, 0, 0.5, 7, 1.5, 2.5))
    commands += fixed(197, struct.pack("<Q3f3ffifff", 0x22, 1, 2, 3, 0, 0, 0, 0.5, 7, 1.5, 2.5, 3.5))
    commands += fixed(199, struct.pack("<QB", 0x22, 1)) + struct.pack("<HQ", 271, 0x22)
    make_results = b"".join(struct.pack("<I4xii", t, c, 0) for t, c in ((111, 1), (4444, 2), (0, 0), (0, 0), (0, 0)))
    making = fixed(553, struct.pack("<ii4xiHIiii", 200100, 80, 3000, 25, 111, 1, 100, 200) + bytes(616))
    making += fixed(555, struct.pack("<QiiB", 0x22, 200100, 0, 1)) + fixed(556, struct.pack("<BQ2xHi", 1, 0x22, 30, 0))
    making += fixed(561, struct.pack("<i", 300)) + fixed(563, struct.pack("<iiiH", 300, 70, 2000, 12) + make_results
                                                        + struct.pack("<i4xi4x", 5, 2))
    making += fixed(565, struct.pack("<iiiH", 300, 70, 2000, 12) + make_results + struct.pack("<i4xi4x", 5, 9))
    making += fixed(567, struct.pack("<Qii", 0x22, 300, 1200)) + fixed(568, struct.pack("<BQ2xH", 3, 0x22, 0))
    return {"handlers_commands": commands, "handlers_making": making, "handlers_guild": guild, "handlers_inventory": inventory, "handlers_equipment": equipment, "handlers_dialogue": dialogue,
            "handlers_skills": skills, "handlers_trade": trade, "handlers_party": party}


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
    # The village scenario as the test server sent it (KESTRAVA_SCENARIO_RECORD=PATH while the
    # scenario's end-to-end test runs keeps it); its file stays when no recording is given.
    recording = os.environ.get("KESTRAVA_SCENARIO_RECORD")
    if recording and os.path.exists(recording):
        with open(recording, "rb") as f:
            stream = f.read()
        with open(os.path.join(out_dir, "scenario_village.bin"), "wb") as f:
            f.write(bytes([3]) + stream)
        count += 1
    for name, stream in handler_streams().items():
        with open(os.path.join(out_dir, name + ".bin"), "wb") as f:
            f.write(bytes([3]) + stream)
        count += 1
    print("%d corpus files in %s" % (count, out_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
