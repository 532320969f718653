"""Starts two or more builds of the program and the floor in turn, in one sitting, so that small
start-up changes are compared under the same load: as seen on the whole screen, exec to the first
drawing, to the drawing that put the prompt there and to the last change before the screen
settled, with the drawings reported meanwhile (each with its ratio to the floor's); the start-up
sound's first sample after the prompt, the first key press
after start against the next ones, RSS after start. Each round starts the floor, then every build,
in alternating order. Run it through bench/run_e2e.sh, which starts the servers:

    PIBO_BENCH_SCRIPT=compare_starts.py bench/run_e2e.sh build-a 1280x1024x24 -- \\
        --rounds 16 --json figures.json build-a build-b

With --startup-only each start is watched until its screen settles and closed, about a second a
start, so that many rounds fit in a sitting. Every build after the first is also compared with the first
start by start (the median of the differences within a round, and in how many rounds it was
faster), which is steadier than the medians when starts spread. Builds are named in the JSON by
their folder's name.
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


def one_start(x11, dmg, build, start):
    """Prompt, start-up sound after the prompt, first and later keys, RSS of one start."""
    harness.BUILD = build
    workdir = tempfile.mkdtemp(prefix="pibo-compare-")
    cap = eb.Capture()
    prog = None
    try:
        prog, win, seen = eb.watch_start(x11, dmg, workdir)
        t_prompt = seen["prompt"]
        time.sleep(0.5)
        rss = prog.rss_kib() / 1024
        keys, first = eb.measure_key_to_screen(x11, dmg, win, presses=6, start=start)
    finally:
        if prog:
            prog.close()
        cap.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    t_sound = cap.onset_after(prog.started)
    return {**seen, "startup": t_prompt,
            "takeoff_after_prompt": (t_sound - prog.started - t_prompt) if t_sound else None,
            "first_key": first, "keys": keys[1:] if first is not None else keys, "rss": rss}


def prompt_only(x11, dmg, build):
    """One start watched until its screen settles, then closed."""
    harness.BUILD = build
    workdir = tempfile.mkdtemp(prefix="pibo-compare-")
    prog = None
    try:
        prog, _, seen = eb.watch_start(x11, dmg, workdir)
        return {**seen, "startup": seen["prompt"], "rss": prog.rss_kib() / 1024}
    finally:
        if prog:
            prog.close()
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=12)
    ap.add_argument("--startup-only", action="store_true")
    ap.add_argument("--json")
    ap.add_argument("builds", nargs="+")
    args = ap.parse_args()
    builds = [os.path.abspath(b) for b in args.builds]
    names = [os.path.basename(b.rstrip("/")) for b in builds]
    floor = os.path.join(builds[0], "bench", "qt_floor")

    x11 = harness.X11()
    dmg = eb.Damage(x11)
    seen_keys = ("first_frame", "startup", "last_change", "updates", "cpu")
    res = {n: {k: [] for k in seen_keys + ("takeoff_after_prompt", "first_key", "keys", "rss")}
           for n in names}
    res["floor"] = {k: [] for k in seen_keys}
    for r in range(args.rounds):
        workdir = tempfile.mkdtemp(prefix="pibo-compare-floor-")
        try:
            prog, _, seen = eb.watch_start(x11, dmg, workdir, binary=floor)
            prog.close()
            for k in seen_keys:
                res["floor"][k].append(seen["prompt" if k == "startup" else k])
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
        order = list(zip(builds, names))
        for build, name in (order if r % 2 == 0 else order[::-1]):
            got = (prompt_only(x11, dmg, build) if args.startup_only
                   else one_start(x11, dmg, build, r))
            for k in seen_keys + ("rss",):
                res[name][k].append(got[k])
            if args.startup_only:
                continue
            if got["takeoff_after_prompt"] is not None:
                res[name]["takeoff_after_prompt"].append(got["takeoff_after_prompt"])
            if got["first_key"] is not None:
                res[name]["first_key"].append(got["first_key"])
            res[name]["keys"] += got["keys"]
        print(f"round {r + 1}/{args.rounds} done", file=sys.stderr)

    def ms(values):
        return statistics.median(values) * 1000 if values else float("nan")

    def seen_line(d, f=None):
        parts = []
        for k, label in (("first_frame", "first drawing"), ("startup", "prompt"),
                         ("last_change", "last change")):
            parts.append(f"{label} {ms(d[k]):.1f} ms"
                         + (f" ({ms(d[k]) / ms(f[k]):.2f}x)" if f else ""))
        return (", ".join(parts) + f", {statistics.median(d['updates']):.0f} drawings, "
                f"{ms(d['cpu']):.1f} ms of CPU")

    floor = res["floor"]
    print(f"floor: {seen_line(floor)} ({len(floor['startup'])} starts; ms after exec)")
    for n in names:
        d = res[n]
        print(f"{n}: {seen_line(d, floor)}")
        if args.startup_only:
            continue
        print(f"{n}: start-up sound after the prompt {ms(d['takeoff_after_prompt']):.1f} ms, "
              f"first key {ms(d['first_key']):.1f} ms, later keys {ms(d['keys']):.1f} ms "
              f"({ms(d['first_key']) / ms(d['keys']):.2f}x), RSS after start "
              f"{statistics.median(d['rss']):.1f} MB")
    for n in names[1:]:
        for k, label in (("startup", "prompt"), ("last_change", "last change")):
            diffs = [b - a for a, b in zip(res[names[0]][k], res[n][k])]
            res[n][f"paired_{k}_vs_" + names[0]] = diffs
            print(f"{n} against {names[0]}, start by start, {label}: "
                  f"{statistics.median(diffs) * 1000:+.1f} ms, "
                  f"sooner in {sum(d < 0 for d in diffs)} of {len(diffs)}")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(res, f)


if __name__ == "__main__":
    main()
