#!/usr/bin/env python3
"""Writes one summary of the figures kept in bench/results: a section per benchmark, from the raw
figures of its latest run, with when and at which commit it ran. bench/run calls it after its
benchmarks; it can be run alone on any results folder:

    bench/summary.py [results folder] > summary.md

Each benchmark's figures are in a folder of its own, named after it. A Google Benchmark JSON
gives a row per benchmark case: the median over the repetitions of the time per iteration (wall
clock and CPU) and its counters; the end-to-end scripts' JSON gives the median, the 90th
percentile and the number of samples of each measure they took, and their ratios. What each
figure means is in bench/README.md.
"""

import json
import os
import statistics
import sys

# The end-to-end scripts' measures: how to show them (a label, a factor to the unit shown, the
# digits). A measure not named here is shown by its own name, as it is stored.
E2E_MEASURES = {
    "startup": ("exec to first painted prompt (ms)", 1000.0, 1),
    "floor_startup": ("the same for the bare Qt window, the floor (ms)", 1000.0, 1),
    "first_frame": ("exec to the first drawing on the screen (ms)", 1000.0, 1),
    "floor_first_frame": ("the same for the floor (ms)", 1000.0, 1),
    "last_change": ("exec to the last change before the screen settles (ms)", 1000.0, 1),
    "floor_last_change": ("the same for the floor (ms)", 1000.0, 1),
    "updates": ("drawings from exec until the screen settles", 1, 0),
    "floor_updates": ("the same for the floor", 1, 0),
    "cpu": ("CPU used from exec until the screen settles (ms)", 1000.0, 1),
    "screen": ("key to screen change (ms)", 1000.0, 2),
    "first_key": ("the first key after start to screen change (ms)", 1000.0, 2),
    "sound": ("key to first sound sample at the server (ms)", 1000.0, 1),
    "startsound": ("exec to the start-up sound's first sample at the server (ms)", 1000.0, 1),
    "startsound_after_prompt": ("the start-up sound's first sample after the prompt (ms)",
                                1000.0, 1),
    "rss_start": ("RSS after start (MB)", 1, 1),
    "rss_500": ("RSS after 500 more keys (MB)", 1, 1),
    "idle_cpu": ("CPU over 10 s with no input (s)", 1, 3),
    "storm": ("storm of 2000 keys: last key to settled screen (ms)", 1000.0, 1),
    "storm_send": ("storm: time to send the 2000 keys (ms)", 1000.0, 1),
    "storm_draws": ("storm: drawings reported in the window", 1, 0),
    "photo": ("key to screen, the kept photo (ms)", 1000.0, 2),
    "builtin": ("key to screen, a built-in picture (ms)", 1000.0, 2),
    "first_photo": ("key to screen, a photo's first press (ms)", 1000.0, 1),
    "rss_36": ("RSS after 36 photos each shown once (MB)", 1, 1),
    "hwm_36": ("peak RSS over the run (MB)", 1, 1),
    # compare_starts.py, per build
    "takeoff_after_prompt": ("the start-up sound's first sample after the prompt (ms)", 1000.0,
                             1),
    "keys": ("key to screen change (ms)", 1000.0, 2),
    "rss": ("RSS after start (MB)", 1, 1),
}
# compare_starts.py: each build's prompt or last change minus the first build's in the same round.
PAIRED = ("paired_", "{}, start by start (ms)", 1000.0, 1)


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def number(value, digits):
    return f"{value:,.{digits}f}"


def is_google_benchmark(data):
    return isinstance(data, dict) and "benchmarks" in data and "context" in data


def google_benchmark_rows(data):
    """(case, median wall, median CPU, unit, counters) of each case: the median aggregate when
    the run repeated, else each run."""
    runs = data["benchmarks"]
    medians = [b for b in runs if b.get("aggregate_name") == "median"]
    chosen = medians or [b for b in runs if b.get("run_type", "iteration") == "iteration"]
    standard = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
                "iterations", "real_time", "cpu_time", "time_unit", "aggregate_name",
                "aggregate_unit", "family_index", "per_family_instance_index", "label"}
    rows = []
    for b in chosen:
        counters = {k: v for k, v in b.items() if k not in standard and isinstance(v, (int, float))}
        rows.append((b.get("run_name", b["name"]), b["real_time"], b["cpu_time"],
                     b.get("time_unit", "ns"), counters))
    return rows


def google_benchmark_section(data):
    context = data["context"]
    lines = [f"{context.get('date', '?')}, {context.get('num_cpus', '?')} processors, "
             f"load average {', '.join(f'{x:.1f}' for x in context.get('load_avg', []))}",
             "", "| case | median wall time | median CPU time | counters |", "|---|---|---|---|"]
    for name, real, cpu, unit, counters in google_benchmark_rows(data):
        shown = ", ".join(f"{k} {v:,.4g}" for k, v in counters.items())
        lines.append(f"| {name} | {real:,.4g} {unit} | {cpu:,.4g} {unit} | {shown} |")
    return lines


def e2e_section(data):
    lines = ["| measure | median | p90 | n |", "|---|---|---|---|"]
    for key, values in data.items():
        if not isinstance(values, list) or not values or not all(
                isinstance(v, (int, float)) for v in values):
            continue
        label, scale, digits = E2E_MEASURES.get(key, (key, 1, 3))
        if key.startswith(PAIRED[0]):
            label, scale, digits = (PAIRED[1].format(key[len(PAIRED[0]):].replace("_", " ")),
                                    PAIRED[2], PAIRED[3])
        lines.append(f"| {label} | {number(statistics.median(values) * scale, digits)} | "
                     f"{number(percentile(values, 90) * scale, digits)} | {len(values)} |")
    for key, value in data.items():
        if isinstance(value, dict) and all(isinstance(v, (int, float, type(None)))
                                           for v in value.values()):
            for name, ratio in value.items():
                if ratio is not None:
                    lines.append(f"| {key}: {name} | {ratio:.2f}x | | |")
        elif isinstance(value, (int, float)) and key not in ("runs",):
            lines.append(f"| {key} | {value:,.4g} | | |")
    if "screen_size" in data:
        lines.insert(0, f"screen {data['screen_size'][0]}x{data['screen_size'][1]}, "
                        f"{data.get('runs', '?')} runs\n")
    return lines


def builds_section(data):
    """compare_starts.py's figures: one entry per build (and the floor), each with its own
    measures."""
    lines = []
    for build, measures in data.items():
        if not isinstance(measures, dict):
            continue
        lines.append(f"**{build}**")
        lines.append("")
        lines += e2e_section(measures)
        lines.append("")
    return lines


def section(path):
    with open(path, encoding="utf-8") as f:
        try:
            data = json.load(f)
        except json.JSONDecodeError as e:
            return [f"unreadable: {e}"]
    if is_google_benchmark(data):
        return google_benchmark_section(data)
    if isinstance(data, dict) and data and all(isinstance(v, dict) for v in data.values()):
        return builds_section(data)
    if isinstance(data, dict):
        return e2e_section(data)
    return ["not a set of figures this summary knows"]


def summary(results):
    out = ["# Benchmark figures", "",
           "The latest run of each benchmark, from the raw figures beside this file (what each "
           "figure means: bench/README.md).", ""]
    for name in sorted(os.listdir(results)):
        folder = os.path.join(results, name)
        if not os.path.isdir(folder):
            continue
        out.append(f"## {name}")
        out.append("")
        for meta in ("commit", "conditions"):
            path = os.path.join(folder, meta)
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    out.append(f"{meta}: {' '.join(f.read().split())}")
                out.append("")
        for file in sorted(os.listdir(folder)):
            if file.endswith(".json"):
                out.append(f"### {file}")
                out.append("")
                out += section(os.path.join(folder, file))
                out.append("")
    return "\n".join(out).rstrip() + "\n"


def main(argv):
    results = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "results")
    sys.stdout.write(summary(results))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
