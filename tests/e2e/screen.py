"""The screen an end-to-end case runs the real program on, behind one small interface, with an
X11 and a Wayland implementation, so that a case written once runs on both:

  key(name, down), tap(*names, hold, gap)   keys as a keyboard sends them (a keysym name or a
                                             keycode of the screen's own numbering)
  screenshot(rect)                           RGB pixels of a rectangle of the screen
  program_env()                              what the program's environment must say for it
  wait_shown(program, case)                  waits for the program's window on the screen
  window_rect(program)                       (x, y, width, height) of its window
  window_shown(program)                      whether its window is still on the screen
  after_case()                               waits until the screen is as it was before the case
  bound_desktop()                            the desktop with Super+a and Alt+Tab bound to make
                                             marker files, for a case class (stop() ends it)

The screen is the stage's: scripts/test runs the cases in tests/e2e/any_screen once under Xvfb
and once under a headless sway, and sets PIBO_E2E_SCREEN to "x11" or "wayland" for each (x11
when unset). A case class may also name its screen (`screen_kind`).

A Wayland client cannot see other clients' windows, their places or their states: there, the
program's window is what is on the screen, and the compositor (a tiling one) gives it the whole
output.
"""

import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import numpy as np

from tests.e2e.bound_display import BoundDisplay, MarkerFolder
from tests.e2e.harness import X11, Program
from tests.e2e.virtual_keyboard import VirtualKeyboard

MAIN_TITLE = "Untitled - Pibo"


def stage_screen():
    kind = os.environ.get("PIBO_E2E_SCREEN", "x11")
    if kind not in SCREENS:
        raise ValueError(f"PIBO_E2E_SCREEN is {kind!r}, not one of {', '.join(SCREENS)}")
    return kind


class X11Screen:
    """The X display in DISPLAY, with XTest for keys."""

    kind = "x11"

    def __init__(self, case, x11=None):
        if x11 is None and "DISPLAY" not in os.environ:
            case.fail("needs the X display that scripts/test starts: DISPLAY unset")
        self.x11 = x11 or X11()

    def close(self):
        self.x11.close()

    def key(self, name, down=True):
        self.x11.key(name, down)

    def tap(self, *names, hold=0.03, gap=0.05):
        self.x11.tap(*names, hold=hold, gap=gap)

    def screenshot(self, rect=None):
        return self.x11.screenshot(rect)

    def program_env(self):
        return {}

    def wait_shown(self, program, case, timeout=10.0):
        program.window = program.wait_window(self.x11, MAIN_TITLE, timeout)
        case.wait_settled(program)

    def window_rect(self, program):
        return self.x11.geometry(program.window)

    def window_shown(self, program):
        return program.window.get_attributes().map_state == 2  # IsViewable

    def after_case(self):
        pass

    @staticmethod
    def bound_desktop():
        """A display of its own whose window manager has the bindings; the cases' DISPLAY until
        stop()."""
        return X11BoundDesktop()


class WaylandScreen:
    """The compositor's output in WAYLAND_DISPLAY, and a keyboard on its seat. The program is
    started without DISPLAY, so that it cannot fall back to X11."""

    kind = "wayland"

    def __init__(self, case):
        if "WAYLAND_DISPLAY" not in os.environ:
            case.fail("needs the compositor that scripts/test starts: WAYLAND_DISPLAY unset")
        self.keyboard = VirtualKeyboard()
        self.empty = self.screenshot()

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

    def program_env(self):
        return {"DISPLAY": None, "QT_QPA_PLATFORM": None}

    def wait_shown(self, program, case, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not program.alive():
                case.fail(f"the program ended early: {program.finish()}")
            if not np.array_equal(self.screenshot(), self.empty):
                case.wait_settled()
                return
            time.sleep(0.05)
        case.fail(f"no window on the screen within {timeout} s")

    def window_rect(self, program):
        h, w, _ = self.empty.shape
        return (0, 0, w, h)

    def window_shown(self, program):
        return not np.array_equal(self.screenshot(), self.empty)

    def after_case(self):
        # The next case starts on an empty output.
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and not np.array_equal(self.screenshot(), self.empty):
            time.sleep(0.05)

    @staticmethod
    def bound_desktop():
        return SwayBindings()


class X11BoundDesktop(BoundDisplay):
    def __init__(self):
        super().__init__()
        self.saved_display = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = self.display

    def stop(self):
        if self.saved_display is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.saved_display
        super().stop()


class SwayBindings(MarkerFolder):
    """Super+a and Alt+Tab bound on the stage's sway, through its IPC socket, each to make a
    marker file, as the X11 cases' window manager binds them; unbound again by stop()."""

    KEYS = {"super": "Mod4+a", "alt-tab": "Mod1+Tab"}

    def __init__(self):
        folder = os.path.dirname(os.environ["WAYLAND_DISPLAY"])
        sockets = glob.glob(os.path.join(folder, "sway-ipc.*.sock"))
        if not sockets:
            raise AssertionError("the compositor has no IPC socket to add a key binding through")
        self.ipc = sockets[0]
        # In the compositor's own folder, which it can reach, and writable by it: it may run as
        # another user (scripts/test runs it as nobody when root).
        self.markers = tempfile.mkdtemp(prefix="pibo-markers-", dir=folder)
        os.chmod(self.markers, 0o777)
        for name, keys in self.KEYS.items():
            self.swaymsg("bindsym", keys, "exec", "touch", os.path.join(self.markers, name))

    def swaymsg(self, *args):
        out = subprocess.run(["swaymsg", "-s", self.ipc, *args], capture_output=True, text=True,
                             timeout=10)
        if out.returncode != 0:
            raise AssertionError(f"swaymsg {' '.join(args)}: {out.stdout}{out.stderr}")
        return out.stdout

    def stop(self):
        for keys in self.KEYS.values():
            subprocess.run(["swaymsg", "-s", self.ipc, "unbindsym", keys], capture_output=True,
                           timeout=10)
        shutil.rmtree(self.markers, ignore_errors=True)


SCREENS = {"x11": X11Screen, "wayland": WaylandScreen}


class ScreenTestCase(unittest.TestCase):
    """Each case gets a work folder and the screen; it stops what it started. Without the
    stage's display and audio server the cases fail: scripts/test starts both."""

    screen_kind = None  # the stage's screen

    def setUp(self):
        if "PULSE_SERVER" not in os.environ:
            self.fail("needs the audio server that scripts/test starts: PULSE_SERVER unset")
        self.screen = SCREENS[self.screen_kind or stage_screen()](self)
        self.workdir = tempfile.mkdtemp(prefix="pibo-e2e-")
        self.programs = []

    def tearDown(self):
        for p in self.programs:
            p.close()
        self.screen.after_case()
        self.screen.close()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def start(self, args=(), run_folder=None, env=None):
        """The program on the screen, once its window is shown and settled."""
        e = self.screen.program_env()
        e.update(env or {})
        p = Program(self.workdir, args, run_folder, e)
        self.programs.append(p)
        self.screen.wait_shown(p, self)
        return p

    def client_rect(self, p):
        """The lower part of the window, below any menu bar and inside the frame's edges."""
        x, y, w, h = self.screen.window_rect(p)
        return (x + 10, y + h // 5, w - 20, h - h // 5 - 10)

    def wait_settled(self, p=None, quiet=0.3, timeout=5.0):
        """The program's client area (the whole screen without a program) once it has stayed the
        same for `quiet` seconds."""
        rect = None if p is None else self.client_rect(p)
        last = self.screen.screenshot(rect)
        still = time.monotonic()
        deadline = still + timeout
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = self.screen.screenshot(rect)
            if not np.array_equal(now, last):
                last, still = now, time.monotonic()
            elif time.monotonic() - still >= quiet:
                return now
        self.fail("the screen did not settle")

    def corner_colour(self, p):
        """The colour near the bottom-right corner of the window: a picture's background."""
        x, y, w, h = self.screen.window_rect(p)
        shot = self.screen.screenshot((x + w - 30, y + h - 30, 4, 4))
        return tuple(int(c) for c in shot[1, 1])

    def press(self, *keys, hold=0.05, wait=0.6):
        """Taps the keys (a chord, released in reverse); the time span in which its sounds
        play."""
        t0 = time.monotonic()
        self.screen.tap(*keys, hold=hold, gap=0)
        time.sleep(wait)
        return t0, time.monotonic()

    @staticmethod
    def heard_between(rec, span):
        return rec.tones_heard(start=rec.at(span[0]), end=rec.at(span[1]))

    def close(self, p):
        """Alt+F4 ends the program with status 0 and nothing printed."""
        self.screen.tap("Alt_L", "F4")
        status, _, err = p.finish(timeout=10)
        self.assertEqual(status, 0, err)
        self.assertEqual(err.strip(), "", "the program printed: " + err)
