#!/usr/bin/env python3
"""Writes the part-model fuzzer's corpus (tests/data/fuzz/partmodel) from the sample models
that `datagen models` writes: each input is a slot byte (0 head, 1 garment, 2 weapon, 3 effect
model) and the NIF bytes. Usage: make_part_model_corpus.py <models folder> <corpus folder>"""
import os
import sys

SLOTS = [(0, "pc/pm/head0.nif"), (1, "pc/pm/7302.nif"), (2, "pc/pm/weapon5111.nif"),
         (3, "eff/eff_hit_general_00.nif")]


def main():
    models, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    inputs = {}
    files = {}
    for slot, name in SLOTS:
        with open(os.path.join(models, name), "rb") as f:
            data = f.read()
        files[slot] = data
        inputs["s%d_whole" % slot] = bytes([slot]) + data
        for part in (3, 2):
            inputs["s%d_cut_%d" % (slot, part)] = bytes([slot]) + data[:len(data) * (part - 1) // part]
        inputs["s%d_header_only" % slot] = bytes([slot]) + data[:48]
        flipped = bytearray(data)
        for at in range(len(flipped) // 7, len(flipped), max(1, len(flipped) // 9)):
            flipped[at] ^= 0xFF
        inputs["s%d_flipped" % slot] = bytes([slot]) + bytes(flipped)
        inputs["s%d_empty" % slot] = bytes([slot])
    # A weapon worn as the head, a head as the weapon, a body part as the effect.
    inputs["s0_weapon_as_head"] = bytes([0]) + files[2]
    inputs["s2_head_as_weapon"] = bytes([2]) + files[0]
    inputs["s3_garment_as_effect"] = bytes([3]) + files[1]
    inputs["s1_text"] = bytes([1]) + b"not a scene file at all\n" * 4
    for name, data in inputs.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
