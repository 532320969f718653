"""End-to-end cases of the lock for a small child (--lock) on X11, on a display of their own whose
window manager has key bindings that act: Super+a and Alt+Tab each start a marker process. Without
the lock the bindings act; with it the keys reach the program (picture and sound) and the bindings
do not; closing keys do nothing; Ctrl+Alt and the word quit end the program with status 0. Also a
second start while one runs, and a start after a copy was killed."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import numpy as np
from Xlib import X

from tests.e2e.harness import ProgramTestCase, Program, Recording

YELLOW = (255, 255, 0)  # the background of picture 129, the A key's
MAGENTA = (255, 0, 255)  # the background of picture 160, the 5 key's

OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="W-a"><action name="Execute"><command>touch {markers}/super</command></action></keybind>
    <keybind key="A-Tab"><action name="Execute"><command>touch {markers}/alt-tab</command></action></keybind>
  </keyboard>
  <mouse></mouse>
</openbox_config>
"""


class BoundDisplay:
    """Xvfb on a free display with openbox whose key bindings start marker processes."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="pibo-lock-display-")
        self.markers = os.path.join(self.dir, "markers")
        os.makedirs(self.markers)
        rread, rwrite = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(rwrite), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(rwrite,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(rwrite)
        with os.fdopen(rread) as f:
            self.display = ":" + f.readline().strip()
        rc = os.path.join(self.dir, "rc.xml")
        with open(rc, "w") as f:
            f.write(OPENBOX_RC.format(markers=self.markers))
        env = dict(os.environ, DISPLAY=self.display)
        self.wm = subprocess.Popen(["openbox", "--config-file", rc], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                break
            time.sleep(0.05)
        else:
            self.stop()
            raise RuntimeError("openbox did not start")

    def marker(self, name):
        return os.path.exists(os.path.join(self.markers, name))

    def clear_markers(self):
        for name in os.listdir(self.markers):
            os.unlink(os.path.join(self.markers, name))

    def stop(self):
        for proc in (self.wm, self.xvfb):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class LockCase(ProgramTestCase):
    # The display the cases run on: any with `display`, `clear_markers()` and `stop()`.
    display_kind = BoundDisplay

    @classmethod
    def setUpClass(cls):
        if "PULSE_SERVER" not in os.environ:
            raise unittest.SkipTest("needs the audio server that scripts/test starts")
        cls.bound = cls.display_kind()
        cls.saved_display = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = cls.bound.display

    @classmethod
    def tearDownClass(cls):
        if cls.saved_display is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = cls.saved_display
        cls.bound.stop()

    def setUp(self):
        super().setUp()
        self.bound.clear_markers()

    def corner_colour(self, program):
        x, y, w, h = self.x11.geometry(program.window)
        shot = self.x11.screenshot((x + w - 30, y + h - 30, 4, 4))
        return tuple(int(c) for c in shot[1, 1])

    def foot_strip(self, program):
        """The foot of the window, where the hint for the parent goes."""
        x, y, w, h = self.x11.geometry(program.window)
        return self.x11.screenshot((x, y + h - 48, w, 48))

    @staticmethod
    def dark_pixels(strip):
        return np.argwhere(strip.max(axis=2) < 100)

    def assert_hint(self, locked, unlocked):
        """The locked window's foot carries one centred line of dark text, and elsewhere is what
        the same window shows there unlocked, where it shows no text."""
        self.assertEqual(locked.shape, unlocked.shape, "the foot changed its size")
        self.assertEqual(len(self.dark_pixels(unlocked)), 0, "text at the foot unlocked")
        dark = self.dark_pixels(locked)
        self.assertGreater(len(dark), 100, "no hint for the parent on the prompt screen")
        rows, cols = dark[:, 0], dark[:, 1]
        self.assertLess(rows.max() - rows.min(), 30, "more than one line at the foot")
        width = locked.shape[1]
        self.assertAlmostEqual((cols.min() + cols.max()) / 2, width / 2, delta=width * 0.03)
        self.assertGreater(cols.max() - cols.min(), 150, "too short for the hint")
        outside = np.ones(locked.shape[:2], dtype=bool)
        outside[max(0, rows.min() - 2):rows.max() + 3, max(0, cols.min() - 2):cols.max() + 3] = False
        same = np.all(locked == unlocked, axis=2)[outside].mean()
        self.assertGreater(same, 0.99, "the locked foot differs from the unlocked one beside the hint")

    @staticmethod
    def timed(action, wait=0.7):
        t0 = time.monotonic()
        action()
        time.sleep(wait)
        return t0, time.monotonic()

    def type_the_way_out(self):
        self.x11.key("Control_L", True)
        self.x11.key("Alt_L", True)
        for letter in "quit":
            self.x11.tap(letter)
        self.x11.key("Alt_L", False)
        self.x11.key("Control_L", False)

    def bindings_fired(self):
        time.sleep(0.5)  # a marker process is started and runs at once
        return {name for name in ("super", "alt-tab") if self.bound.marker(name)}


class DesktopShortcuts(LockCase):
    def test_without_the_lock_the_desktop_bindings_act(self):
        p = self.start()
        time.sleep(1.0)
        self.assertEqual(len(self.dark_pixels(self.foot_strip(p))), 0, "a hint while unlocked")
        self.x11.tap("Super_L", "a")
        self.x11.tap("Alt_L", "Tab")
        self.assertEqual(self.bindings_fired(), {"super", "alt-tab"})
        self.x11.tap("Alt_L", "F4")
        self.assertEqual(p.finish(timeout=5)[0], 0)

    def test_with_the_lock_keys_reach_the_program_and_the_bindings_do_not(self):
        # The same window unlocked first: its foot is what the hint is drawn on.
        unlocked = self.start()
        time.sleep(1.0)
        unlocked_foot = self.foot_strip(unlocked)
        self.x11.tap("Alt_L", "F4")
        self.assertEqual(unlocked.finish(timeout=5)[0], 0)

        rec = Recording()
        try:
            p = self.start(args=["--lock"])
            time.sleep(1.5)  # the start-up sound, and the grab
            screen = self.x11.root.get_geometry()
            self.assertEqual(self.x11.geometry(p.window)[2:], (screen.width, screen.height))
            foot = self.foot_strip(p)
            # The Windows key sounds as described (the a held with it is no fresh key).
            super_span = self.timed(lambda: self.x11.tap("Super_L", "a"))
            a_span = self.timed(lambda: self.x11.tap("a"))
            colour_after_a = self.corner_colour(p)
            self.x11.tap("Alt_L", "Tab")
            self.x11.tap("Alt_L", "F4")
            self.x11.tap("Control_L", "Alt_L", "Left")
            time.sleep(0.5)
            self.assertTrue(p.alive(), "a closing key ended the locked program")
            fired = self.bindings_fired()
            # Alive is not enough (a slow close passes it): the window is still there and a
            # key still acts.
            self.assertEqual(p.window.get_attributes().map_state, 2, "the window is gone")
            five_span = self.timed(lambda: self.x11.tap("5"))
            colour_after_5 = self.corner_colour(p)
            self.type_the_way_out()
            status, _, err = p.finish(timeout=5)
        finally:
            rec.stop()
        self.assert_hint(foot, unlocked_foot)
        self.assertEqual(fired, set())
        self.assertEqual(rec.tones_heard(start=rec.at(super_span[0]), end=rec.at(super_span[1])),
                         ["enter.wav"])
        self.assertEqual(rec.tones_heard(start=rec.at(a_span[0]), end=rec.at(a_span[1])),
                         ["A.wav"])
        self.assertEqual(colour_after_a, YELLOW)
        self.assertEqual(rec.tones_heard(start=rec.at(five_span[0]), end=rec.at(five_span[1])),
                         ["5.wav"])
        self.assertEqual(colour_after_5, MAGENTA)
        self.assertEqual(status, 0, err)

    def type_under(self, held, word):
        for key in held:
            self.x11.key(key, True)
        for letter in word:
            self.x11.tap(letter)
        for key in reversed(held):
            self.x11.key(key, False)

    def test_the_way_out_is_typed_quit_under_ctrl_alt_and_nothing_less(self):
        p = self.start(args=["--lock"])
        time.sleep(1.0)
        for held, word in (((), "quit"), (("Control_L",), "quiet"), (("Control_L",), "quit"),
                           (("Alt_L",), "quit"), (("Control_L", "Alt_L"), "quiet")):
            self.type_under(held, word)
            time.sleep(0.3)
            self.assertTrue(p.alive(), f"{held} and {word} ended the program")
        self.type_the_way_out()
        self.assertEqual(p.finish(timeout=5)[0], 0)

    def test_the_way_out_starts_afresh_after_the_window_lost_the_focus(self):
        p = self.start(args=["--lock"])
        time.sleep(1.0)
        self.x11.key("Control_L", True)
        self.x11.key("Alt_L", True)
        self.x11.tap("q")
        self.x11.tap("u")
        # The focus goes elsewhere for a moment, with Ctrl and Alt still down: their releases
        # could have gone elsewhere meanwhile, so the program forgets what it saw held. The keys
        # follow at once: the server's order of events, not the program's speed, must decide.
        self.x11.root.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x11.d.sync()
        self.x11.tap("i")
        self.x11.tap("t")
        self.x11.key("Alt_L", False)
        self.x11.key("Control_L", False)
        time.sleep(0.5)
        self.assertTrue(p.alive(), "half the word before the focus went and half after ended it")
        self.type_the_way_out()
        self.assertEqual(p.finish(timeout=5)[0], 0)


class MenusWhileLocked(LockCase):
    def popups_of(self, program):
        """The program's mapped windows other than its main window: open menus and dialogs."""
        found = []
        for w in self.x11.root.query_tree().children:
            try:
                if (w.id != program.window.id and self.x11.window_pid(w) == program.pid
                        and w.get_attributes().map_state == 2):  # IsViewable
                    found.append(w)
            except Exception:
                pass
        return found

    def test_no_key_opens_a_menu_and_the_grab_returns_after_a_clicked_menu(self):
        p = self.start(args=["--lock"])
        time.sleep(1.5)
        # Each key arrives and acts as a key (its picture and sound: Alt alone and F10 as F10,
        # Ctrl as Ctrl, the letter held with it as nothing), and opens nothing.
        cases = ((("Alt_L", "f"), "f10.wav"), (("Alt_L", "h"), "f10.wav"), (("F10",), "f10.wav"),
                 (("Control_L", "o"), "ctrl.wav"))
        spans, changed = {}, {}
        rec = Recording()
        try:
            for keys, _ in cases:
                before = self.shot(p)
                spans[keys] = self.timed(lambda: self.x11.tap(*keys), wait=0.6)
                self.assertEqual(self.popups_of(p), [], f"{keys} opened a window")
                changed[keys] = not np.array_equal(self.shot(p), before)
        finally:
            rec.stop()
        for keys, sound in cases:
            self.assertTrue(changed[keys], f"{keys} showed no picture")
            self.assertEqual(rec.tones_heard(start=rec.at(spans[keys][0]),
                                             end=rec.at(spans[keys][1])), [sound], keys)
        # A click on the File menu opens it (the mouse may); Escape closes it; the program takes
        # the keyboard back, so the desktop's binding still does not act.
        x, y, _, _ = self.x11.geometry(p.window)
        self.x11.click(1, x + 15, y + 10)
        time.sleep(0.5)
        self.assertNotEqual(self.popups_of(p), [], "the click opened no menu")
        self.x11.tap("Escape")
        time.sleep(0.8)
        self.assertEqual(self.popups_of(p), [])
        self.x11.tap("Super_L", "a")
        self.assertEqual(self.bindings_fired(), set())
        self.type_the_way_out()
        self.assertEqual(p.finish(timeout=5)[0], 0)


class OneInstance(LockCase):
    def second_start(self, first, first_may_come_back):
        """A second start ends with status 0 and shows no window of its own: watched while it
        runs, since once it has ended its windows are gone whatever it did. The first window
        coming back to the front maps its frame again, and only that may be seen."""
        allowed = {first.window.id, self.frame_of(first.window)} if first_may_come_back else set()
        watch = self.x11.watch_maps()
        second = Program(self.workdir)
        self.programs.append(second)
        status, _, err = second.finish(timeout=10)
        mapped = watch.mapped()
        self.assertEqual(status, 0, err)
        self.assertEqual([w for w in mapped if w not in allowed], [],
                         "the second start showed a window")

    def frame_of(self, window):
        """The window manager's frame of a client window: the root's child that holds it."""
        while True:
            parent = window.query_tree().parent
            if parent.id == self.x11.root.id:
                return window.id
            window = parent

    def test_a_second_start_brings_the_first_window_back_to_the_front(self):
        first = self.start()
        time.sleep(0.5)
        # The first window is minimised (the program takes the keyboard back by itself from
        # another window, so a window in front would prove nothing).
        subprocess.run(["xdotool", "windowminimize", str(first.window.id)], check=True,
                       env=dict(os.environ))
        self.assertTrue(self.until(lambda: not self.viewable(first.window)), "not minimised")
        self.second_start(first, first_may_come_back=True)
        self.assertTrue(self.until(lambda: self.viewable(first.window)
                                   and self.active_window() == first.window.id),
                        "the first window did not come back to the front")
        self.assertEqual(len(self.x11.windows_of(first.pid)), 1)

    @staticmethod
    def until(condition, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.05)
        return False

    def viewable(self, window):
        return window.get_attributes().map_state == 2  # IsViewable

    def test_while_locked_a_second_start_does_nothing(self):
        first = self.start(args=["--lock"])
        time.sleep(1.0)
        self.second_start(first, first_may_come_back=False)
        self.assertTrue(first.alive())
        self.assertEqual(len(self.x11.windows_of(first.pid)), 1)
        self.type_the_way_out()
        self.assertEqual(first.finish(timeout=5)[0], 0)

    def test_a_killed_copy_or_leftover_files_never_block_a_start(self):
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        for name in ("pibo.lock", "pibo.socket"):
            with open(os.path.join(runtime, name), "w") as f:
                f.write("left over")
        crashed = self.start()
        os.kill(crashed.pid, signal.SIGKILL)
        crashed.proc.wait()
        again = self.start()
        self.assertTrue(again.alive())

    def active_window(self):
        prop = self.x11.root.get_full_property(self.x11.atom("_NET_ACTIVE_WINDOW"), 0)
        return int(prop.value[0]) if prop and len(prop.value) else None


if __name__ == "__main__":
    unittest.main()
