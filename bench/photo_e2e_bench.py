"""Own pictures from a phone, the whole program measured from outside as e2e_bench.py measures
keys: key to screen change with a 12-megapixel JPEG against a built-in picture, in one sitting
(the two keys alternate), and the program's memory with 36 such photos, each shown once. Run it
through bench/run_e2e.sh, which starts the servers it needs:

    PIBO_BENCH_SCRIPT=photo_e2e_bench.py bench/run_e2e.sh build-release 1920x1080x24 -- \\
        --json figures.json

The photo is written by the build's bench/make_phone_photo. Own pictures are switched on from the
View menu with the keyboard, as a parent would (Alt+V, Return).
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import harness  # noqa: E402
from e2e_bench import Damage, centre_patch, key, measure_startup, summary  # noqa: E402

KEYS = "abcdefghijklmnopqrstuvwxyz0123456789"


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return None


def start_with_photos(x11, dmg, workdir, photo, names):
    """The program in a run folder whose mypics/ holds the photo under `names`, own pictures on."""
    run = harness.make_run_folder(os.path.join(workdir, "run"))
    for name in names:
        shutil.copyfile(photo, os.path.join(run, "mypics", name))
    dmg.drain()
    prog, _, win = measure_startup_in(x11, dmg, workdir, run)
    time.sleep(1.0)
    x11.tap("Alt_L", "v")
    time.sleep(0.4)
    x11.tap("Return")
    time.sleep(0.4)
    return prog, win


def measure_startup_in(x11, dmg, workdir, run):
    # measure_startup makes its own run folder; this one is given.
    original = harness.make_run_folder
    harness.make_run_folder = lambda root, *a, **k: run
    try:
        return measure_startup(x11, dmg, workdir)
    finally:
        harness.make_run_folder = original


def press(x11, dmg, rect, k):
    """Seconds from the key press to the first drawing in the window, when it changed the middle
    of the window; None otherwise."""
    time.sleep(0.15)
    before = centre_patch(x11, rect)
    dmg.drain()
    t0 = time.monotonic()
    key(x11, k, True)
    t1 = dmg.wait(rect)
    time.sleep(0.02)
    key(x11, k, False)
    if t1 is None or np.array_equal(before, centre_patch(x11, rect)):
        return None
    return t1 - t0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--presses", type=int, default=20, help="of each key, per run")
    ap.add_argument("--json", help="also write every figure measured to this file")
    args = ap.parse_args()

    x11 = harness.X11()
    dmg = Damage(x11)
    scratch = tempfile.mkdtemp(prefix="pibo-photo-bench-")
    res = {"photo": [], "builtin": [], "first_photo": [], "rss_start": [], "rss_36": [],
           "hwm_36": []}
    try:
        photo = os.path.join(scratch, "photo.jpg")
        subprocess.run([os.path.join(harness.BUILD, "bench", "make_phone_photo"), photo],
                       check=True)
        res["photo_bytes"] = os.path.getsize(photo)
        for run in range(args.runs):
            # A has the photo, N its built-in picture; the first press of A decodes it.
            workdir = tempfile.mkdtemp(prefix="pibo-bench-", dir=scratch)
            prog, win = start_with_photos(x11, dmg, workdir, photo, ["A.jpg"])
            try:
                rect = x11.geometry(win)
                first = press(x11, dmg, rect, "a")
                if first is not None:
                    res["first_photo"].append(first)
                press(x11, dmg, rect, "n")
                # Alternating, so that each press changes the picture and both share the
                # machine's moments alike.
                for _ in range(args.presses):
                    for name, k in (("photo", "a"), ("builtin", "n")):
                        t = press(x11, dmg, rect, k)
                        if t is not None:
                            res[name].append(t)
            finally:
                prog.close()
            # 36 photos, each shown once (with time to decode), then the memory.
            workdir = tempfile.mkdtemp(prefix="pibo-bench-", dir=scratch)
            prog, win = start_with_photos(x11, dmg, workdir, photo,
                                          [k.upper() + ".jpg" for k in KEYS])
            try:
                res["rss_start"].append(status_kib(prog.pid, "VmRSS") / 1024)
                for k in KEYS:
                    x11.tap(k)
                    time.sleep(0.6)
                if not prog.alive():
                    raise RuntimeError("the program ended while showing photos")
                res["rss_36"].append(status_kib(prog.pid, "VmRSS") / 1024)
                res["hwm_36"].append(status_kib(prog.pid, "VmHWM") / 1024)
            finally:
                prog.close()
            print(f"run {run + 1}/{args.runs} done", file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    g = x11.root.get_geometry()
    print(f"screen {g.width}x{g.height}, {args.runs} runs, photo {res['photo_bytes']} bytes, "
          f"load average at the end {os.getloadavg()[0]:.2f}")
    print("| measure | median | p90 | range | n |\n|---|---|---|---|---|")
    for label, name, scale, digits in (
            ("key to screen, 12-megapixel JPEG, kept (ms)", "photo", 1000.0, 2),
            ("key to screen, built-in picture (ms)", "builtin", 1000.0, 2),
            ("key to screen, the photo's first press (ms)", "first_photo", 1000.0, 1),
            ("RSS after start, own pictures on (MB)", "rss_start", 1, 1),
            ("RSS after 36 photos each shown once (MB)", "rss_36", 1, 1),
            ("peak RSS over the whole run (MB)", "hwm_36", 1, 1)):
        if res[name]:
            print(f"| {label} | {summary(res[name], scale, digits)} |")
    ratio = (statistics.median(res["photo"]) / statistics.median(res["builtin"])
             if res["photo"] and res["builtin"] else None)
    if ratio is not None:
        print(f"photo / built-in key to screen (ratio of medians): {ratio:.2f}x")
    if args.json:
        res["ratio"] = ratio
        res["screen_size"] = [g.width, g.height]
        res["runs"] = args.runs
        with open(args.json, "w") as f:
            json.dump(res, f)


if __name__ == "__main__":
    main()
