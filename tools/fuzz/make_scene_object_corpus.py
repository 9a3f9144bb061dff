#!/usr/bin/env python3
"""Writes the seed corpus of the scene-object fuzzer to tests/data/fuzz/sceneobject. Each file is
a list of steps: object selector, message choice (an index into scenefuzz::MESSAGES), clock step
in ms (16 bits), record length and the record (tools/fuzz/SceneObjectFuzzInput.h)."""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "tests/data/fuzz/sceneobject")

# Indexes into scenefuzz::MESSAGES.
SET_ANIMATION, START, STOP, DELAY_START, DELAY_STOP, SET_SCALE, KNOCK, SCALE_FACTOR = 0, 5, 7, 9, 10, 13, 17, 20
DELAY_SIT, FORCE_STAND, NPC_MOVE, TINT = 24, 27, 29, 32
NAN = float("nan")
INF = float("inf")


def step(obj, msg, ms, record=b""):
    return struct.pack("<BBHB", obj, msg, ms, len(record)) + record


def move(time, pos, direction, mv):
    return struct.pack("<I3f3f5fi", time, *pos, *direction, *mv, 2)


def stop(time, pos, direction):
    return struct.pack("<I3f3fI", time, *pos, *direction, 0)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "walk-and-stop": step(0, START, 500, move(1000, (0, 0, 0), (0, -1, 0), (45, 1, 0, 0, 0)))
        + step(0, STOP, 500, stop(2000, (0, -45, 0), (0, -1, 0))),
        "circle": step(1, START, 250, move(1000, (5, 5, 0), (1, 0, 0), (30, 1, 0, 1.5, 0.2))) * 4,
        "no-direction": step(2, START, 100, move(1000, (0, 0, 0), (0, 0, 0), (10, 1, 0, 0, 0)))
        + step(0, START, 100, move(1000, (0, 0, 0), (0, 0, 1), (10, 1, 0, 0, 0))),
        "not-a-number": step(0, START, 100, move(1000, (NAN, 0, INF), (NAN, NAN, 0), (NAN, INF, NAN, 0, NAN)))
        + step(1, SET_SCALE, 100, struct.pack("<f", NAN))
        + step(2, SCALE_FACTOR, 100, struct.pack("<f", INF)),
        "delays": step(0, DELAY_START, 0, move(0xFFFFFFF0, (0, 0, 0), (1, 0, 0), (10, 1, 0, 0, 0)))
        + step(0, DELAY_STOP, 30000, stop(0x7FFFFFFF, (1, 1, 1), (0, 1, 0)))
        + step(0, DELAY_SIT, 20000, struct.pack("<I", 5000)),
        "knock-back": step(1, KNOCK, 200, struct.pack("<I3f3f4fi", 1000, 1, 2, 3, 0, 0, 0, 9, 2, 0.5, 30, 7))
        + step(2, FORCE_STAND, 200, struct.pack("<I3f", 1000, 4, 4, 4))
        + step(0, NPC_MOVE, 200, struct.pack("<I3f", 1000, 0, 0, 0)),
        "queued-before-the-model": step(1, SET_ANIMATION, 16, struct.pack("<iB", 1, 1)) * 8
        + step(2, SET_ANIMATION, 16, struct.pack("<iB", -1, 0))
        + step(2, TINT, 16, struct.pack("<i", 1)),
        "cut-record": step(0, START, 100, move(1000, (0, 0, 0), (1, 0, 0), (1, 1, 0, 0, 0)))[:20],
        "empty": b"",
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
