#!/usr/bin/env python3
"""Writes the seed corpus of the entity-message fuzzer to tests/data/fuzz/entitymessage. Each file
is a list of steps: target and sender selector (bit 0: 0 the player character, 1 the non-player
character; bits 1-2: 0 the other one sends, 1 itself, 2 and 3 nobody), message choice (an index
into entityfuzz::MESSAGES), clock step in ms (16 bits), record length and the record
(tools/fuzz/EntityMessageFuzzInput.h)."""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "tests/data/fuzz/entitymessage")

# Indexes into entityfuzz::MESSAGES.
ANI_RATIO, START, JUMP, STOP, WARP, DELAY_START = 0, 1, 2, 3, 4, 5
ATTACK, DOUBLE_ATTACK, DAMAGED, DEAD, HIT_NUMBER, REVIVED = 9, 10, 11, 13, 14, 15
MOUNT, DISMOUNT, LAUNCH_SKILL, SKILL_HIT, DAMAGED_BY_SKILL = 17, 18, 20, 21, 24
MODEL_BY_APPEARANCE, KNOCK, SIT, HALT, RIGHT_WEAPON, NPC_HEADING = 37, 39, 43, 45, 47, 49
HIT_NUMBER_RECORD, HOLD, EMOTION, CHANGE_MODEL = 51, 53, 58, 62
PC, NPC = 0, 1
FROM_NOBODY = 4
NAN = float("nan")
INF = float("inf")


def step(target, msg, ms, record=b""):
    return struct.pack("<BBHB", target, msg, ms, len(record)) + record


def move(pos, direction, mv, kind=1):
    return struct.pack("<I3f3f5fi", 1000, *pos, *direction, *mv, kind)


def stop(pos, direction, water=0):
    return struct.pack("<I3f3fI", 2000, *pos, *direction, water)


def attack(value, extra, index, ratio, delay=0, critical=0, motion=1):
    return struct.pack("<iiiiiifiBBxxI", value, extra, critical, 0, index, 0, ratio, 77, motion, 1 if delay else 0,
                       delay)


def damage(value, result, kind, weapon=-1, index=0):
    return struct.pack("<8i", 0, value, result, 0, index, kind, weapon, 5)


def knock(direction, speed, vertical, look=0.0, value=0):
    return struct.pack("<4I3ff4xffi", 0, 0, 0, 0, *direction, speed, look, vertical, value)


def value(v, v2=0):
    return struct.pack("<ii", v, v2)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "walk-and-stop": step(PC | FROM_NOBODY, START, 500, move((0, 0, 0), (0, -1, 0), (45, 1, 0, 0, 0)))
        + step(PC | FROM_NOBODY, START, 500, move((0, -22, 0), (0, -1, 0), (45, 1, 0, 0, 0), kind=2))
        + step(PC | FROM_NOBODY, STOP, 500, stop((0, -45, 0), (0, -1, 0)))
        + step(NPC | FROM_NOBODY, START, 500, move((0, 0, 0), (1, 0, 0), (30, 1, 0, 0, 3.14159)))
        + step(NPC | FROM_NOBODY, STOP, 500, stop((30, 0, 0), (1, 0, 0), water=1)),
        "attacks": step(PC, RIGHT_WEAPON | 0, 10, value(5))
        + step(PC, ATTACK, 100, attack(40, 10, 2, 2.0, delay=250))
        + step(PC, DOUBLE_ATTACK, 100, attack(7, 3, 0, 1.5, critical=1))
        + step(NPC, ATTACK, 100, attack(12, 0, 1, 0.0, critical=1))
        + step(NPC, ATTACK, 3000, attack(12, 0, 5, -1.0)),
        "damage-kinds": b"".join(step(t, DAMAGED, 50, damage(9, r, k, w, i))
                                 for t in (PC, NPC) for (r, k, w, i) in
                                 ((0, 1, -1, 0), (1, 2, 3, 1), (4, 5, 999, 7), (0, 6, -7, -3), (1, 99, 2, 2))),
        "knock-and-death": step(NPC | FROM_NOBODY, KNOCK, 50, knock((0.6, 0.8, 0), 40, 60, value=1))
        + step(NPC | FROM_NOBODY, HALT, 2000)
        + step(PC | FROM_NOBODY, KNOCK, 50, knock((1, 0, 0), 30, 50))
        + step(PC | FROM_NOBODY, DEAD, 100) + step(PC | FROM_NOBODY, START, 100, move((0, 0, 0), (1, 0, 0), (45, 1, 0, 0, 0)))
        + step(PC | FROM_NOBODY, REVIVED, 100) + step(NPC | FROM_NOBODY, DEAD, 100) + step(NPC | FROM_NOBODY, KNOCK, 100, knock((1, 0, 0), 10, 10)),
        "not-a-number": step(PC | FROM_NOBODY, START, 100, move((NAN, 0, INF), (NAN, NAN, INF), (NAN, INF, 0, 0, NAN)))
        + step(NPC | FROM_NOBODY, START, 100, move((NAN, 0, INF), (NAN, NAN, INF), (NAN, INF, 0, 0, NAN)))
        + step(PC | FROM_NOBODY, ANI_RATIO, 100, struct.pack("<f", NAN))
        + step(NPC | FROM_NOBODY, NPC_HEADING, 100, struct.pack("<fi", INF, 1))
        + step(PC, ATTACK, 100, attack(1, 5, 2, NAN)),
        "looks": step(PC | FROM_NOBODY, MODEL_BY_APPEARANCE, 50, bytes(28) + struct.pack("<i", 7) + bytes(120))
        + step(PC | FROM_NOBODY, MODEL_BY_APPEARANCE, 50, bytes(20))
        + step(NPC | FROM_NOBODY, MODEL_BY_APPEARANCE, 50, bytes(28) + struct.pack("<i", -5) + bytes(120))
        + step(NPC | FROM_NOBODY, CHANGE_MODEL, 50, value(424242, 3)),
        "hit-numbers": b"".join(step(t, HIT_NUMBER, 20, struct.pack("<5iBBxx", odd, v, ty, st, dk, 1, 1))
                                for t in (PC, NPC) for (odd, v, ty, st, dk) in
                                ((1, 5, 0, 0, 1), (0, 5, 0, 1, 3), (1, 5, 9, 0, 1), (0, 5, -1, -9, 6), (1, 5, 0, 2, 99)))
        + step(PC, HIT_NUMBER_RECORD, 20, struct.pack("<3iB3x", 9, 1, 2, 1)),
        "skills-and-holds": step(PC, LAUNCH_SKILL, 100, value(1001)) + step(PC, SKILL_HIT, 100, struct.pack("<iBxxxi", 1001, 1, 30))
        + step(NPC, SKILL_HIT, 100, struct.pack("<iBxxxi", -1, 0, 30)) + step(NPC, DAMAGED_BY_SKILL, 100, bytes(32))
        + step(PC | FROM_NOBODY, HOLD, 10, value(1)) + step(PC | FROM_NOBODY, HOLD, 10, value(0)) * 3
        + step(PC | FROM_NOBODY, SIT, 10) + step(PC | FROM_NOBODY, EMOTION, 10, value(1010001))
        + step(PC | FROM_NOBODY, MOUNT, 10, value(0)) + step(PC | FROM_NOBODY, DISMOUNT, 10),
        "nobody-and-riding": step(PC | FROM_NOBODY, MOUNT, 10, value(1)) + step(PC | FROM_NOBODY, ATTACK, 10, attack(5, 0, 0, 1.0))
        + step(PC | FROM_NOBODY, LAUNCH_SKILL, 10, value(1001)) + step(PC | FROM_NOBODY, DAMAGED, 10, damage(3, 0, 1))
        + step(NPC | FROM_NOBODY, MOUNT, 10, value(2)) + step(NPC | FROM_NOBODY, LAUNCH_SKILL, 10, value(1001))
        + step(NPC | FROM_NOBODY, ATTACK, 10, attack(5, 0, 2, 1.0, critical=1)) + step(NPC | FROM_NOBODY, DAMAGED_BY_SKILL, 10, bytes(32)),
        "cut-record": step(PC | FROM_NOBODY, START, 100, move((0, 0, 0), (1, 0, 0), (45, 1, 0, 0, 0)))[:20],
        "empty": b"",
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
