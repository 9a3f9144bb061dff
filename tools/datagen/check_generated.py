#!/usr/bin/env python3
"""Checks that the data files written by the generators of this folder are what the generators
write now: a file edited by hand, or a generator changed without its output written again, fails
here with the files that differ. Run from anywhere:
    python3 tools/datagen/check_generated.py [REPOSITORY_ROOT]
Exits 0 when every generated file is the same, 1 with the list of those that are not."""
import filecmp
import os
import subprocess
import sys
import tempfile

# Each generator, the argument it writes to (relative to the scratch folder) and the folder of
# the repository its output stands for.
GENERATORS = [
    ("model_alpha_effects.py", "ModelAlpha.fx", "data/shaders/ModelAlpha.fx"),
    ("terrain_effects.py", "Terrain.fx", "data/shaders/Terrain.fx"),
    ("sample_xmls.py", "xmls", "data/xmls"),
    ("sample_ui.py", "data", "data"),
]


def written_files(path):
    """The files under a generator's output (a file, or a folder it filled), relative to it."""
    if os.path.isfile(path):
        return [""]
    found = []
    for folder, _, names in os.walk(path):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), path))
    return sorted(found)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    here = os.path.join(root, "tools", "datagen")
    differ = []
    with tempfile.TemporaryDirectory() as scratch:
        for script, out, kept in GENERATORS:
            target = os.path.join(scratch, script + ".out", out)
            os.makedirs(target if not out.endswith(".fx") else os.path.dirname(target), exist_ok=True)
            run = subprocess.run([sys.executable, os.path.join(here, script), target], cwd=root,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if run.returncode != 0:
                differ.append("%s failed (exit %d): %s" % (script, run.returncode, run.stderr.strip()[-400:]))
                continue
            files = written_files(target)
            if not files:
                differ.append("%s wrote nothing" % script)
            for name in files:
                made = os.path.join(target, name) if name else target
                stored = os.path.join(root, kept, name) if name else os.path.join(root, kept)
                if not os.path.isfile(stored):
                    differ.append("%s: %s is not in the repository" % (script, os.path.relpath(stored, root)))
                elif not filecmp.cmp(made, stored, shallow=False):
                    differ.append("%s: %s differs from what it writes now" % (script, os.path.relpath(stored, root)))
    for line in differ:
        print("check_generated: " + line)
    if differ:
        print("check_generated: write them again with the generators (see each one's first lines)")
        return 1
    print("check_generated: the files of %d generators are as they write them" % len(GENERATORS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
