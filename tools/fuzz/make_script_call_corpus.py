#!/usr/bin/env python3
"""Writes the seed corpus of the script-call fuzzer to tests/data/fuzz/scriptcalls. Each file is
one input: a layout byte, then calls of three bytes each (row as u16 little-endian, a count
byte) followed by one byte per argument (below 0x80 a good value of the row's type, 0x80 and
above a value of the odd pool). The seeds call every row of the function table: with good
arguments, with each place odd in turn, and with too few and too many arguments."""
import os
import re
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "tests/data/fuzz/scriptcalls")
LAYOUTS = 28  # the layouts the input header lists
ODD_VALUES = 28  # the odd values it lists
CALLS_PER_FILE = 64


def rows():
    text = open(os.path.join(ROOT, "src/client/script/LuaGlueTable.cpp"), encoding="utf-8").read()
    return re.findall(r'^    \{"(\w+)", "([^"]*)", \d+,', text, re.M)


def arg_count(signature):
    inside = signature[1:signature.index(")")]
    return len([c for c in inside if c != ","])


def call(row, count_byte, args):
    return struct.pack("<HB", row, count_byte) + bytes(args)


def write(name, layout, calls):
    for start in range(0, len(calls), CALLS_PER_FILE):
        chunk = calls[start:start + CALLS_PER_FILE]
        path = os.path.join(OUT, "%s_%02d" % (name, start // CALLS_PER_FILE))
        with open(path, "wb") as f:
            f.write(bytes([(layout + start // CALLS_PER_FILE) % LAYOUTS]) + b"".join(chunk))


# Inputs that found faults: (file, layout index, [(row name, [argument bytes])]).
REGRESSIONS = [
    # The chat tab keys counted the neighbour of the largest and smallest channel past int.
    ("chat_tab_past_the_ends", 12, [("ClickedChatType", [0, 0x80 + 14]), ("chat_UpTabKey", [0]),
                                    ("ClickedChatType", [0, 0x80 + 9]), ("chat_DownTabKey", [0])]),
]


def write_regressions(table):
    names = [name for name, _ in table]
    for file, layout, calls in REGRESSIONS:
        data = bytes([layout]) + b"".join(call(names.index(n), 0, args) for n, args in calls)
        with open(os.path.join(OUT, file), "wb") as f:
            f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        os.remove(os.path.join(OUT, old))
    table = rows()
    good, odd, counts = [], [], []
    for index, (name, signature) in enumerate(table):
        n = arg_count(signature)
        good.append(call(index, 0, [0] * n))
        # Each place odd in turn, the odd value moving through the pool.
        for place in range(n):
            args = [0] * n
            args[place] = 0x80 + (index * 7 + place) % ODD_VALUES
            odd.append(call(index, 0, args))
        # Nothing at all, and one more argument than the row takes.
        counts.append(call(index, 0x80, []))
        counts.append(call(index, 0x80 | min(n + 1, 7), [0] * n + [0x80 + index % ODD_VALUES]))
    write_regressions(table)
    write("good", 0, good)
    write("odd", 3, odd)
    write("counts", 7, counts)


if __name__ == "__main__":
    main()
