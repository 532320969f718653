"""End-to-end harness for a Wayland compositor: the real program on the compositor that
scripts/test started (WAYLAND_DISPLAY) and the PulseAudio server it started (PULSE_SERVER), with
keys through the virtual-keyboard protocol and screenshots through grim.

A Wayland client cannot see other clients' windows, their places or their states; what the tests
check is what is on the screen. The program is started without DISPLAY, so that it cannot fall
back to X11.
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import numpy as np

from tests.e2e.harness import Program
from tests.e2e.virtual_keyboard import VirtualKeyboard


class WaylandScreen:
    """The compositor's output, and a keyboard on its seat."""

    def __init__(self):
        self.keyboard = VirtualKeyboard()

    def close(self):
        self.keyboard.close()

    def key(self, name, down=True):
        self.keyboard.key(name, down)

    def tap(self, *names, hold=0.03, gap=0.05):
        self.keyboard.tap(*names, hold=hold, gap=gap)

    def screenshot(self, rect=None):
        """RGB pixels (height x width x 3) of a rectangle of the output, all of it by default."""
        command = ["grim", "-t", "ppm"]
        if rect is not None:
            x, y, w, h = rect
            command += ["-g", f"{x},{y} {w}x{h}"]
        data = subprocess.run(command + ["-"], check=True, capture_output=True, timeout=10).stdout
        # Binary PPM: "P6", width and height, maximum value, each followed by one whitespace.
        fields = data.split(maxsplit=4)
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise RuntimeError("grim gave no 8-bit PPM image")
        width, height = int(fields[1]), int(fields[2])
        pixels = np.frombuffer(fields[4][:width * height * 3], dtype=np.uint8)
        return pixels.reshape(height, width, 3).copy()


class WaylandProgramTestCase(unittest.TestCase):
    """Each test gets a work folder, the screen and a keyboard; it stops what it started.

    Without the compositor and the audio server the tests fail: they run only in the stage of
    scripts/test that starts both."""

    def setUp(self):
        missing = [v for v in ("WAYLAND_DISPLAY", "PULSE_SERVER") if v not in os.environ]
        if missing:
            self.fail(f"needs the compositor and audio server that scripts/test starts: "
                      f"{', '.join(missing)} unset")
        self.workdir = tempfile.mkdtemp(prefix="pibo-wl-e2e-")
        self.screen = WaylandScreen()
        self.empty = self.screen.screenshot()
        self.programs = []

    def tearDown(self):
        for p in self.programs:
            p.close()
        self.screen.close()
        # The next test starts on an empty output.
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and not np.array_equal(self.screen.screenshot(), self.empty):
            time.sleep(0.05)
        shutil.rmtree(self.workdir, ignore_errors=True)

    def start(self, args=(), run_folder=None, env=None):
        """The program on the compositor, once its window is on the screen and settled."""
        e = {"DISPLAY": None, "QT_QPA_PLATFORM": None}
        e.update(env or {})
        p = Program(self.workdir, args, run_folder, e)
        self.programs.append(p)
        self.wait_shown(p)
        return p

    def wait_shown(self, program, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not program.alive():
                self.fail(f"the program ended early: {program.finish()}")
            if not np.array_equal(self.screen.screenshot(), self.empty):
                self.wait_settled()
                return
            time.sleep(0.05)
        self.fail(f"no window on the screen within {timeout} s")

    def wait_settled(self, quiet=0.3, timeout=5.0):
        """The screen once it has stayed the same for `quiet` seconds."""
        last = self.screen.screenshot()
        still = time.monotonic()
        deadline = still + timeout
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = self.screen.screenshot()
            if not np.array_equal(now, last):
                last, still = now, time.monotonic()
            elif time.monotonic() - still >= quiet:
                return now
        self.fail("the screen did not settle")
