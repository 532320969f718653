"""End-to-end cases of the lock for a small child (--lock) that only X11 has, on a display of their
own whose window manager has key bindings that act (bound_display.py): the way out after the
window lost the focus, no key opening a menu and the grab back after a clicked one, a second start
while one runs, and a start after a copy was killed. The cases every screen has are in
any_screen/test_lock.py; LockCase is also the two-monitor cases' base."""

import os
import signal
import subprocess
import time
import unittest

import numpy as np
from Xlib import X

from tests.e2e.bound_display import BoundDisplay
from tests.e2e.harness import ProgramTestCase, Program, Recording
from tests.e2e.lock_checks import LockChecks
from tests.e2e.screen import X11Screen


class LockCase(LockChecks, ProgramTestCase):
    # The display the cases run on: any with `display`, `marker()`, `clear_markers()` and
    # `stop()`.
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
        self.screen = X11Screen(self, self.x11)
        self.desktop = self.bound
        self.bound.clear_markers()

    def corner_colour(self, program):
        x, y, w, h = self.x11.geometry(program.window)
        shot = self.x11.screenshot((x + w - 30, y + h - 30, 4, 4))
        return tuple(int(c) for c in shot[1, 1])


class WayOutAndFocus(LockCase):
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
