#!/usr/bin/env python3
"""Checks what each layer's sources really include, as the compiler lists it (-M): every header,
the system's included, for every source of the program's rooms and of the layers below the
toolkit, compiled with the build's own command from compile_commands.json.

A target's include paths cannot keep out a header that lives in the system's include folder
(<X11/Xlib.h> compiles from anywhere), so the list is checked instead:
  - no header of a system library the layer does not own (Qt, SDL, X11, xcb, Wayland,
    libsndfile);
  - no header of the source tree outside the folders the layer may use: a lower room's private
    folder (the toolkit's, the lock's, the single-instance and switches rooms) is not among them.

  included_headers.py COMPILE_COMMANDS SOURCE_DIR BUILD_DIR
"""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

# The system libraries a layer may not see, by a part of the header's path.
FAMILIES = {
    "Qt": re.compile(r"/(qt[56]|Qt[A-Za-z]*)(/|$)"),
    "SDL": re.compile(r"/(SDL2?/|SDL[^/]*\.h$)"),
    "X11": re.compile(r"/X11/"),
    "xcb": re.compile(r"/xcb/"),
    "Wayland": re.compile(r"/wayland[^/]*(/|\.h$)"),
    "libsndfile": re.compile(r"/sndfile[^/]*$"),
}

# Per target: the system libraries it owns, and the folders (or single headers) of the source
# tree it may include from. The build folder's generated headers belong to the target that makes
# them. A target not named here is not checked: the toolkit's layers may see everything.
PROGRAM_BELOW = ["platform/framework/", "platform/gdi/", "platform/sound/", "platform/settings/",
                 "platform/win/", "platform/lock/child_lock.h"]
LAYERS = {
    # The program knocks at the parents' window through its door only, as it asks the lock.
    "pibo_program": ((), ["app/", "view/", "media/", "res/", "parents/parents_door.h"]
                     + PROGRAM_BELOW),
    "pibo_parents_door": ((), ["parents/parents_door.h", "parents/parents_door.cpp",
                               "parents/parents_window_install.h", "parents/photo_crop.h",
                               "parents/photo_crop.cpp", "platform/lock/child_lock.h"]),
    "pibo_res": ((), ["res/", "platform/framework/afxres.h", "platform/win/"]),
    "pibo_framework": ((), PROGRAM_BELOW),
    "pibo_gdi": ((), ["platform/gdi/", "platform/win/"]),
    "pibo_sound": (("SDL", "libsndfile"), ["platform/sound/", "platform/win/"]),
    "pibo_settings": ((), ["platform/settings/", "platform/win/"]),
    "pibo_child_lock": ((), ["platform/lock/child_lock.h", "platform/lock/child_lock.cpp"]),
    "pibo_switches": ((), ["platform/switches/"]),
    "pibo_family": ((), ["platform/family/", "platform/sound/", "platform/win/"]),
}


def target_of(command):
    match = re.search(r"CMakeFiles/([^/]+)\.dir/", command)
    return match.group(1) if match else None


def dependency_command(entry):
    """The entry's compile command, turned into one that prints the dependency list."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg not in ("-c", "-MD", "-MMD"):
            out.append(arg)
    return out + ["-M"]


def headers_of(entry):
    result = subprocess.run(dependency_command(entry), cwd=entry["directory"], capture_output=True,
                            text=True)
    if result.returncode != 0:
        return None, result.stderr.strip()
    listed = result.stdout.replace("\\\n", " ").split(":", 1)[1].split()
    return [os.path.normpath(os.path.join(entry["directory"], h)) for h in listed], None


def faults(target, source, headers, source_dir, build_dir):
    owned, allowed = LAYERS[target]
    found = []
    for header in headers:
        where = f"{os.path.relpath(source, source_dir)} includes {header}"
        if header.startswith(build_dir + os.sep):
            continue
        if header.startswith(source_dir + os.sep):
            relative = os.path.relpath(header, source_dir)
            if not any(relative == a or (a.endswith("/") and relative.startswith(a))
                       for a in allowed):
                found.append(f"{target}: {where}, outside the folders it may use")
            continue
        for family, pattern in FAMILIES.items():
            if family not in owned and pattern.search(header):
                found.append(f"{target}: {where}, a header of {family}")
    return found


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        entries = json.load(f)
    source_dir = os.path.realpath(argv[2])
    build_dir = os.path.realpath(argv[3])
    checked = [(target_of(e.get("command", " ".join(e.get("arguments", [])))), e)
               for e in entries]
    checked = [(t, e) for t, e in checked if t in LAYERS]
    missing = set(LAYERS) - {t for t, _ in checked}
    if missing:
        print(f"no sources of {', '.join(sorted(missing))} in {argv[1]}", file=sys.stderr)
        return 1
    problems = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        lists = pool.map(lambda te: (te[0], te[1], headers_of(te[1])), checked)
        for target, entry, (headers, error) in lists:
            source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
            if error is not None:
                problems.append(f"{target}: {source}: no dependency list: {error}")
                continue
            problems += faults(target, source, headers, source_dir, build_dir)
    for line in problems:
        print(line)
    print(f"{len(checked)} sources of {len(LAYERS)} layers checked, {len(problems)} faults")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
