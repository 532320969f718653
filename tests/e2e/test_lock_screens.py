"""End-to-end cases of the lock for a small child on an X server with two monitors (Xorg with the
dummy driver, started here; see two_monitor_xorg.py), with the audio server that scripts/test
starts. Locked, the main window covers the primary monitor and a window of the program's covers
the other; the keyboard stays with the main window even when the other window is clicked or given
the focus, so the desktop's bindings stay dead and the keys show their pictures; a monitor
unplugged loses its window, the main window leaves a monitor that goes, and a monitor plugged in
is covered within a second."""

import subprocess
import time
import unittest

from tests.e2e.harness import Recording
from tests.e2e.test_lock import LockCase
from tests.e2e.two_monitor_xorg import TwoMonitorXorg

YELLOW = (255, 255, 0)  # the background of picture 129, the A key's
MAIN_TITLE = "Untitled - Pibo"
COMPANION_TITLE = "Pibo (locked)"


class TwoMonitors(LockCase):
    display_kind = TwoMonitorXorg

    def tearDown(self):
        super().tearDown()
        # Both monitors back as they were, for the next case.
        w = self.bound.width
        self.bound.xrandr("--output", "DUMMY0", "--auto", "--pos", "0x0", "--primary",
                          "--output", "DUMMY1", "--auto", "--pos", f"{w}x0")

    @staticmethod
    def until(condition, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.05)
        return condition()

    def placed(self, p):
        """{title: [(x, y, width, height)]} of the program's viewable windows."""
        found = {}
        for w in self.x11.windows_of(p.pid):
            try:
                if w.get_attributes().map_state != 2:  # IsViewable
                    continue
                found.setdefault(self.x11.window_title(w), []).append(self.x11.geometry(w))
            except Exception:
                pass  # gone meanwhile
        return found

    def companions(self, p):
        return sorted(self.placed(p).get(COMPANION_TITLE, []))

    def monitor_rects(self):
        return sorted(m[:4] for m in self.bound.monitors())

    def colour_at(self, x, y):
        return tuple(int(c) for c in self.x11.screenshot((x, y, 1, 1))[0, 0])

    def leave(self, p):
        self.type_the_way_out()
        status, _, err = p.finish(timeout=5)
        self.assertEqual(status, 0, err)
        self.assertEqual(err.strip(), "", "the program printed: " + err)

    def start_locked(self):
        p = self.start(args=["--lock"])
        self.assertTrue(self.until(lambda: len(self.companions(p)) == 1),
                        f"the second monitor is not covered: {self.placed(p)}")
        time.sleep(1.0)  # the start-up sound, and the grab
        return p

    def test_both_monitors_covered_and_the_keyboard_stays_with_the_main_window(self):
        w, h = self.bound.width, self.bound.height
        rec = Recording()
        try:
            p = self.start_locked()
            placed = self.placed(p)
            companion = next(x for x in self.x11.windows_of(p.pid)
                             if self.x11.window_title(x) == COMPANION_TITLE)
            second_colour = self.colour_at(w + w // 2, h // 2)
            # A click on the other monitor, then the focus given to the window there outright
            # (as a pager or another program may): the main window takes the keyboard back.
            self.x11.click(1, w + w // 2, h // 2)
            time.sleep(0.3)
            subprocess.run(["xdotool", "windowfocus", str(companion.id)], env=self.bound.env,
                           check=True)
            time.sleep(0.5)
            focus = self.x11.focused_window().id
            self.x11.tap("Super_L", "a")
            self.x11.tap("Alt_L", "Tab")
            time.sleep(0.5)
            fired = {name for name in ("super", "alt-tab") if self.bound.marker(name)}
            t0 = time.monotonic()
            self.x11.tap("a")
            time.sleep(0.7)
            t1 = time.monotonic()
            first_corner = self.colour_at(w - 30, h - 30)
            self.leave(p)
        finally:
            rec.stop()
        self.assertEqual(placed, {MAIN_TITLE: [(0, 0, w, h)], COMPANION_TITLE: [(w, 0, w, h)]})
        self.assertGreater(sum(second_colour), 600, "the second monitor is not the prompt's light")
        self.assertEqual(focus, p.window.id, "the focus stayed on the other monitor's window")
        self.assertEqual(fired, set())
        self.assertEqual(rec.tones_heard(start=rec.at(t0), end=rec.at(t1)), ["A.wav"])
        self.assertEqual(first_corner, YELLOW)

    def test_monitors_unplugged_and_plugged_in_while_locked(self):
        w, h = self.bound.width, self.bound.height
        p = self.start_locked()

        self.bound.xrandr("--output", "DUMMY1", "--off")
        self.assertTrue(self.until(lambda: self.companions(p) == [], timeout=2),
                        f"the window of the unplugged monitor stayed: {self.placed(p)}")
        self.assertEqual(self.placed(p), {MAIN_TITLE: [(0, 0, w, h)]})

        t0 = time.monotonic()
        self.bound.xrandr("--output", "DUMMY1", "--auto", "--right-of", "DUMMY0")
        covered = self.until(lambda: self.companions(p) == [(w, 0, w, h)], timeout=3)
        took = time.monotonic() - t0
        self.assertTrue(covered, f"the monitor plugged in is not covered: {self.placed(p)}")
        self.assertLess(took, 1.0, f"covering the monitor took {took:.2f} s")

        # The primary goes: the main window moves to the monitor that stays.
        self.bound.xrandr("--output", "DUMMY0", "--off")
        self.assertTrue(self.until(lambda: len(self.monitor_rects()) == 1))
        (left,) = self.monitor_rects()
        self.assertTrue(self.until(lambda: self.placed(p) == {MAIN_TITLE: [left]}, timeout=2),
                        f"the main window is not on the monitor left: {self.placed(p)}")
        self.bound.clear_markers()
        self.x11.tap("Super_L", "a")
        self.x11.tap("a")
        time.sleep(0.7)
        self.assertFalse(self.bound.marker("super"), "the desktop's binding acted")
        self.assertEqual(self.colour_at(left[0] + left[2] - 30, left[1] + left[3] - 30), YELLOW)
        self.leave(p)


if __name__ == "__main__":
    unittest.main()
