#!/usr/bin/env python3
"""A fuzzing campaign over every libFuzzer target of tools/fuzz.

    tools/fuzz/campaign.py [--minutes N] [--jobs J] [--build-dir DIR] [--no-build]
                           [--targets a,b,...] [--table FILE] [--nice N]
                           [--corpus-out DIR | --into-repo] [--target-output] [--max-execs N]
    tools/fuzz/campaign.py --minimise [--targets a,b,...]

Builds the targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (unless
--no-build), then runs each for N minutes, J at a time, under nice. Each run starts from the
target's corpus in tests/data/fuzz and from what earlier campaigns grew, and writes what it finds
into a scratch folder; afterwards the new entries are merged with -merge=1 into the grown corpus
(tools/fuzz/corpus/<target>, or --corpus-out), so only the inputs that add coverage are kept. The
grown corpora are kept in the repository for the next campaign: commit them after one, once
--minimise has cut each to the inputs that still add coverage. The unit tests replay only the
seeds, which stay small: --into-repo merges into them instead (a few minutes of a file reader's
fuzzing adds megabytes). A crash (or leak, time-out, out-of-memory) is kept under DIR/campaign/artifacts and the
run goes on from where it stopped until its minutes are used up (or, with --max-execs, until it
has run that many inputs). The table (executions, coverage,
corpus entries added, crashes, minutes) is printed and written to --table (default
DIR/campaign/table.md); the logs stay in DIR/campaign/logs. What the targets themselves write (the
client's log lines, assertion reports) is left out of the logs unless --target-output: a client
target writes megabytes a minute, which slows it and fills the disk; libFuzzer's own lines and the
sanitizers' reports are kept either way.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join("tests", "data", "fuzz")
# What the campaigns grew, minimised, kept beside the targets for the next campaign (the seeds
# under CORPUS are replayed by the unit tests and stay small; these are not).
KEPT = os.path.join("tools", "fuzz", "corpus")

# Every target and its corpus folders (under tests/data/fuzz); the first one receives the merge.
TARGETS = [
    ("nif_load_fuzzer", ["nif"]),
    ("tga_read_fuzzer", ["images/tga"]),
    ("sgi_read_fuzzer", ["images/sgi"]),
    ("dds_read_fuzzer", ["images/dds"]),
    ("bmp_read_fuzzer", ["images/bmp"]),
    ("nff_font_fuzzer", ["nff"]),
    ("collision_nif_fuzzer", ["collision"]),
    ("net_dispatch_fuzzer", ["net"]),
    ("kfm_read_fuzzer", ["kfm"]),
    ("program_cache_fuzzer", ["programcache"]),
    ("sound_decode_fuzzer", ["sound"]),
    ("shader_program_fuzzer", ["shaders"]),
    ("direct_image_fuzzer", ["direct"]),
    ("hlsl_compile_fuzzer", ["hlsl"]),
    ("effect_fuzzer", ["effect"]),
    ("scene_object_fuzzer", ["sceneobject"]),
    ("entity_message_fuzzer", ["entitymessage"]),
    ("nif_draw_fuzzer", ["nifdraw", "nif"]),
    ("particle_nif_fuzzer", ["particle"]),
    ("cursor_set_fuzzer", ["cursor"]),
    ("zfile_fuzzer", ["zfile"]),
    ("texture_change_fuzzer", ["texchange"]),
    ("world_info_fuzzer", ["worldinfo"]),
    ("section_map_fuzzer", ["sectionmap"]),
    ("mdi_fuzzer", ["mdi"]),
    ("mvc_fuzzer", ["mvc"]),
    ("nsb_fuzzer", ["nsb"]),
    ("nsf_fuzzer", ["nsf"]),
    ("shader_list_fuzzer", ["shaderlist"]),
    ("layout_script_fuzzer", ["layout"]),
    ("widget_layout_fuzzer", ["widgets"]),
    ("terrain_fuzzer", ["terrain"]),
    ("sky_list_fuzzer", ["skylist"]),
    ("rich_text_fuzzer", ["richtext"]),
    ("chat_history_fuzzer", ["chathistory"]),
    ("camera_path_fuzzer", ["camerapath"]),
    ("apply_result_fuzzer", ["applyresult"]),
    ("web_page_fuzzer", ["webpage"]),
    ("part_model_fuzzer", ["partmodel"]),
    ("script_call_fuzzer", ["scriptcalls"]),
]

# What libFuzzer keeps: faults, and inputs that were merely slow (counted apart).
ARTIFACT_KINDS = ("crash-", "leak-", "timeout-", "oom-")
SLOW_KIND = "slow-unit-"
# At most this many restarts after crashes in one target's minutes (the same fault is found again
# and again once it is there).
MAX_RESTARTS = 5


def configure_and_build(build_dir, names, jobs, nice):
    if not os.path.exists(os.path.join(build_dir, "build.ninja")):
        subprocess.run(
            ["nice", "-n", str(nice), "cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja",
             "-DCMAKE_CXX_COMPILER=clang++", "-DCMAKE_C_COMPILER=clang",
             "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
             "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1", "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1",
             "-DKESTRAVA_FUZZ=ON", "-DKESTRAVA_SANITIZE=ON", "-DKESTRAVA_TESTS=OFF",
             "-DKESTRAVA_UNITY=ON", "-DKESTRAVA_PCH=ON"],
            check=True)
    known = set()
    with open(os.path.join(build_dir, "build.ninja"), encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"build tools/fuzz/([a-z0-9_]+_fuzzer):", line)
            if m:
                known.add(m.group(1))
    listed = {name for name, _ in TARGETS}
    for name in sorted(known - listed):
        print(f"campaign: {name} is built but has no corpus here: add it to TARGETS", file=sys.stderr)
    missing = [n for n in names if n not in known]
    for name in missing:
        print(f"campaign: {name} is not a target of {build_dir}", file=sys.stderr)
    present = [n for n in names if n in known]
    subprocess.run(["nice", "-n", str(nice), "ninja", "-C", build_dir, f"-j{jobs}"] +
                   [f"tools/fuzz/{n}" for n in present], check=True)
    return present


def parse_run(log_text):
    """Executions, the last cov:/ft: figures and the final stats of one libFuzzer log."""
    execs = 0
    m = None
    for m in re.finditer(r"stat::number_of_executed_units:\s*(\d+)", log_text):
        pass
    if m:
        execs = int(m.group(1))
    else:
        # A run cut by a crash prints no final stats: the last status line's count.
        for m in re.finditer(r"^#(\d+)\s", log_text, re.M):
            pass
        if m:
            execs = int(m.group(1))
    cov = ft = 0
    for m in re.finditer(r"cov: (\d+) ft: (\d+)", log_text):
        cov, ft = int(m.group(1)), int(m.group(2))
    return execs, cov, ft


def run_target(name, corpus_dirs, build_dir, minutes, nice, out_dir, grown_root, target_output=False, max_execs=0):
    binary = os.path.join(build_dir, "tools", "fuzz", name)
    corpus = [os.path.join(ROOT, CORPUS, d) for d in corpus_dirs]
    if grown_root:
        # The grown corpus comes first: the merge adds to it.
        corpus.insert(0, os.path.join(grown_root, name))
    for d in corpus:
        os.makedirs(d, exist_ok=True)
    scratch = os.path.join(out_dir, "new", name)
    artifacts = os.path.join(out_dir, "artifacts", name) + os.sep
    logs = os.path.join(out_dir, "logs")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    os.makedirs(artifacts, exist_ok=True)
    os.makedirs(logs, exist_ok=True)
    env = dict(os.environ, KESTRAVA_HEADLESS="1", SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env.setdefault("ASAN_OPTIONS", "abort_on_error=0:detect_leaks=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env.setdefault("LSAN_OPTIONS", "suppressions=" + os.path.join(ROOT, "tools", "fuzz", "lsan.supp"))
    before = set(os.listdir(artifacts))
    execs = cov = ft = 0
    runs = 0
    started = time.monotonic()
    deadline = started + minutes * 60
    while runs <= MAX_RESTARTS:
        left = int(deadline - time.monotonic())
        if left < 5 or (max_execs and execs >= max_execs):
            break
        log_path = os.path.join(logs, f"{name}.{runs}.log")
        cmd = ["nice", "-n", str(nice), binary, f"-max_total_time={left}", "-print_final_stats=1",
               "-timeout=30", "-rss_limit_mb=3072", f"-artifact_prefix={artifacts}"]
        if not target_output:
            cmd.append("-close_fd_mask=3")
        if max_execs:
            cmd.append(f"-runs={max_execs - execs}")
        cmd += [scratch] + corpus
        with open(log_path, "w", encoding="utf-8") as log:
            code = subprocess.run(cmd, cwd=ROOT, env=env, stdout=log, stderr=subprocess.STDOUT).returncode
        with open(log_path, encoding="utf-8", errors="replace") as log:
            e, c, f = parse_run(log.read())
        execs += e
        cov, ft = max(cov, c), max(ft, f)
        runs += 1
        if code == 0:
            break
    elapsed = (time.monotonic() - started) / 60.0
    new = set(os.listdir(artifacts)) - before
    found = sorted(a for a in new if a.startswith(ARTIFACT_KINDS))
    slow = sorted(a for a in new if a.startswith(SLOW_KIND))
    # Only the new inputs that add coverage go into the corpus, minimised.
    count_before = sum(len(files) for _, _, files in os.walk(corpus[0]))
    merge_log = os.path.join(logs, f"{name}.merge.log")
    with open(merge_log, "w", encoding="utf-8") as log:
        subprocess.run(["nice", "-n", str(nice), binary, "-merge=1", "-timeout=30", "-rss_limit_mb=3072",
                        f"-artifact_prefix={artifacts}", corpus[0], scratch],
                       cwd=ROOT, env=env, stdout=log, stderr=subprocess.STDOUT)
    added = sum(len(files) for _, _, files in os.walk(corpus[0])) - count_before
    shutil.rmtree(scratch, ignore_errors=True)
    return {"name": name, "minutes": elapsed, "execs": execs, "cov": cov, "ft": ft, "added": added,
            "crashes": found, "slow": len(slow), "runs": runs}


def minimise(name, build_dir, grown_root, nice):
    """Keeps of a target's grown corpus only the inputs that add coverage (libFuzzer's -merge=1
    into an empty folder, which takes the smallest inputs first); answers the counts before and after."""
    binary = os.path.join(build_dir, "tools", "fuzz", name)
    grown = os.path.join(grown_root, name)
    if not os.path.isdir(grown) or not os.listdir(grown):
        return 0, 0
    fresh = grown + ".min"
    shutil.rmtree(fresh, ignore_errors=True)
    os.makedirs(fresh)
    env = dict(os.environ, KESTRAVA_HEADLESS="1", SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env.setdefault("LSAN_OPTIONS", "suppressions=" + os.path.join(ROOT, "tools", "fuzz", "lsan.supp"))
    code = subprocess.run(["nice", "-n", str(nice), binary, "-merge=1", "-timeout=30", "-rss_limit_mb=3072",
                           "-close_fd_mask=3", fresh, grown],
                          cwd=ROOT, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    before = len(os.listdir(grown))
    if code != 0 or not os.listdir(fresh):
        print(f"campaign: {name}: the minimising merge failed ({code}); the corpus is kept as it was",
              file=sys.stderr)
        shutil.rmtree(fresh, ignore_errors=True)
        return before, before
    shutil.rmtree(grown)
    os.rename(fresh, grown)
    return before, len(os.listdir(grown))


def report_from_logs(name, out_dir, minutes):
    """The figures of an earlier run of the target, read back from its logs and artifacts."""
    logs = os.path.join(out_dir, "logs")
    execs = cov = ft = 0
    runs = 0
    while os.path.exists(os.path.join(logs, f"{name}.{runs}.log")):
        with open(os.path.join(logs, f"{name}.{runs}.log"), encoding="utf-8", errors="replace") as log:
            e, c, f = parse_run(log.read())
        execs += e
        cov, ft = max(cov, c), max(ft, f)
        runs += 1
    if runs == 0:
        return None
    added = 0
    merge_log = os.path.join(logs, f"{name}.merge.log")
    if os.path.exists(merge_log):
        with open(merge_log, encoding="utf-8", errors="replace") as log:
            m = re.search(r"MERGE-OUTER: (\d+) new files", log.read())
            added = int(m.group(1)) if m else 0
    artifacts = os.path.join(out_dir, "artifacts", name)
    kept = os.listdir(artifacts) if os.path.isdir(artifacts) else []
    return {"name": name, "minutes": minutes, "execs": execs, "cov": cov, "ft": ft, "added": added,
            "crashes": sorted(a for a in kept if a.startswith(ARTIFACT_KINDS)),
            "slow": sum(1 for a in kept if a.startswith(SLOW_KIND)), "runs": runs}


def table(results, minutes, jobs):
    lines = [f"| target | minutes | executions | exec/s | cov | ft | corpus added | slow inputs | crashes |",
             "|---|---:|---:|---:|---:|---:|---:|---:|---|"]
    for r in results:
        rate = r["execs"] / (r["minutes"] * 60) if r["minutes"] > 0 else 0
        crashes = ", ".join(r["crashes"]) if r["crashes"] else "0"
        lines.append(f"| {r['name']} | {r['minutes']:.1f} | {r['execs']:,} | {rate:,.0f} | {r['cov']} | {r['ft']} | "
                     f"{r['added']} | {r['slow']} | {crashes} |")
    total = sum(r["execs"] for r in results)
    lines.append("")
    lines.append(f"{len(results)} targets, {minutes} min each, {jobs} at a time; {total:,} executions in all.")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--minutes", type=float, default=3.0)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build", "fuzz"))
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--targets", default="")
    parser.add_argument("--table", default="")
    parser.add_argument("--nice", type=int, default=10)
    parser.add_argument("--corpus-out", default="")
    parser.add_argument("--into-repo", action="store_true")
    parser.add_argument("--target-output", action="store_true",
                        help="keep what the targets write in the logs (libFuzzer's lines are kept always)")
    parser.add_argument("--max-execs", type=int, default=0,
                        help="end a target once it has run this many inputs, before its minutes are up")
    parser.add_argument("--report", action="store_true", help="only write the table of the last run from its logs")
    parser.add_argument("--minimise", action="store_true",
                        help="only minimise the grown corpora of the targets (no fuzzing)")
    args = parser.parse_args()

    build_dir = os.path.abspath(args.build_dir)
    # The targets named run in the order named (the fast ones first frees their job sooner).
    named = args.targets.split(",") if args.targets else [n for n, _ in TARGETS]
    chosen = [t for n in named for t in TARGETS if t[0] == n]
    names = [n for n, _ in chosen]
    if args.report:
        out_dir = os.path.join(build_dir, "campaign")
        ordered = [r for r in (report_from_logs(n, out_dir, args.minutes) for n in names) if r]
        text = table(ordered, args.minutes, args.jobs)
        print(text)
        with open(args.table or os.path.join(out_dir, "table.md"), "w", encoding="utf-8") as f:
            f.write(text)
        return 0
    if args.no_build:
        present = [n for n in names if os.path.exists(os.path.join(build_dir, "tools", "fuzz", n))]
    else:
        present = configure_and_build(build_dir, names, max(1, min(args.jobs + 1, 3)), args.nice)
    out_dir = os.path.join(build_dir, "campaign")
    os.makedirs(out_dir, exist_ok=True)
    dirs = dict(chosen)
    grown = "" if args.into_repo else os.path.abspath(args.corpus_out or os.path.join(ROOT, KEPT))
    if args.minimise:
        for n in present:
            before, after = minimise(n, build_dir, grown, args.nice)
            print(f"campaign: {n}: {before} inputs, {after} kept", flush=True)
        return 0
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(run_target, n, dirs[n], build_dir, args.minutes, args.nice, out_dir, grown,
                               args.target_output, args.max_execs): n
                   for n in present}
        for future in concurrent.futures.as_completed(futures):
            r = future.result()
            results[r["name"]] = r
            print(f"campaign: {r['name']}: {r['execs']:,} executions, cov {r['cov']}, "
                  f"{r['added']} added, {len(r['crashes'])} crashes", flush=True)
    ordered = [results[n] for n in present]
    text = table(ordered, args.minutes, args.jobs)
    print(text)
    with open(args.table or os.path.join(out_dir, "table.md"), "w", encoding="utf-8") as f:
        f.write(text)
    return 1 if any(r["crashes"] for r in ordered) else 0


if __name__ == "__main__":
    sys.exit(main())
