"""What a start from the menu costs against `pibo` started in the same folder, in one sitting:
exec to the first painted prompt of `pibo` in the family's folder and of `pibo-launch` (the menu
entry's command) started elsewhere, in alternating order, round by round, with the family's
folder already made. Optionally a further launcher (`--also NAME=PATH`, e.g. an older launcher
script put beside the program) is started in each round too. Run it through bench/run_e2e.sh,
which starts the servers, on an installed tree:

    cmake --install build --prefix /tmp/pibo-prefix
    PIBO_BENCH_SCRIPT=launcher_bench.py bench/run_e2e.sh build 1280x1024x24 -- \\
        --rounds 12 --json figures.json /tmp/pibo-prefix

Each launcher is compared with `pibo` start by start: the median of the differences within a
round, and the ratio of the medians.
"""

import argparse
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

import e2e_bench as eb

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import harness  # noqa: E402


def time_to_prompt(x11, dmg, workdir, binary, run_folder):
    """Seconds from exec to the report of the drawing that put the prompt on the screen."""
    dmg.drain()
    prog = harness.Program(workdir, binary=binary, run_folder=run_folder)
    try:
        deadline = prog.started + 10
        win = None
        while time.monotonic() < deadline:
            batch = dmg.events(deadline - time.monotonic())
            if not prog.alive():
                raise RuntimeError(f"the program ended at start: {prog.finish()}")
            if win is None:
                wins = x11.windows_of(prog.pid)
                if not wins:
                    continue
                win = wins[0]
            rect = x11.geometry(win)
            hits = [t for t, a in batch if eb.touches(a, rect)]
            if hits and rect[2] > 100 and rect[3] > 100 and eb.prompt_visible(x11, rect):
                return hits[-1] - prog.started
        raise RuntimeError("no prompt painted within 10 s")
    finally:
        # Time for the care after the first frame to run, as it would in a real start.
        time.sleep(0.3)
        prog.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=12)
    ap.add_argument("--also", action="append", default=[], metavar="NAME=PATH")
    ap.add_argument("--json")
    ap.add_argument("prefix")
    args = ap.parse_args()
    binaries = {"pibo": os.path.join(args.prefix, "bin", "pibo"),
                "pibo-launch": os.path.join(args.prefix, "bin", "pibo-launch")}
    for also in args.also:
        name, path = also.split("=", 1)
        binaries[name] = os.path.abspath(path)
    names = list(binaries)

    x11 = harness.X11()
    dmg = eb.Damage(x11)
    workdir = tempfile.mkdtemp(prefix="pibo-launcher-bench-")
    elsewhere = os.path.join(workdir, "elsewhere")
    os.makedirs(elsewhere)
    folder = os.path.join(workdir, "home", ".local", "share", "pibo")
    res = {n: [] for n in names}
    try:
        # The first start makes the family's folder; not counted.
        time_to_prompt(x11, dmg, workdir, binaries["pibo-launch"], elsewhere)
        assert os.path.isfile(os.path.join(folder, ".shipped")), "no family folder made"
        for r in range(args.rounds):
            for name in (names if r % 2 == 0 else names[::-1]):
                run_folder = folder if name == "pibo" else elsewhere
                res[name].append(time_to_prompt(x11, dmg, workdir, binaries[name], run_folder))
            print(f"round {r + 1}/{args.rounds} done", file=sys.stderr)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    def ms(values):
        return statistics.median(values) * 1000

    out = {"raw_seconds": res, "rounds": args.rounds}
    for n in names:
        print(f"{n}: exec to prompt, median {ms(res[n]):.1f} ms "
              f"(range {min(res[n]) * 1000:.1f} to {max(res[n]) * 1000:.1f}, {len(res[n])} starts)")
    for n in names[1:]:
        diffs = [b - a for a, b in zip(res["pibo"], res[n])]
        ratio = ms(res[n]) / ms(res["pibo"])
        out[n] = {"paired_median_ms": statistics.median(diffs) * 1000,
                  "ratio_of_medians": ratio,
                  "slower_in": sum(d > 0 for d in diffs)}
        print(f"{n} against pibo, start by start: {statistics.median(diffs) * 1000:+.1f} ms "
              f"(slower in {out[n]['slower_in']} of {len(diffs)}); ratio of the medians "
              f"{ratio:.3f}")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(out, f, indent=1)


if __name__ == "__main__":
    main()
