"""End-to-end cases of the lock for a small child on a Wayland compositor with two outputs side by
side: a headless sway of the test's own (see two_output_sway.py), with the audio server that
scripts/test starts. Locked, both outputs show the program; a click on the second output leaves
the keyboard with the program (its window there inhibits the shortcuts too and passes the keys on),
so a compositor binding stays dead and the keys show their pictures; an output added while locked is covered within a second, and
one moved is followed; when the compositor withdraws the inhibition of its shortcuts the prompt
screen says so and the program asks again once its window is focused again.

sway 1.7 cannot take a headless output away again (its "disable" fails on the headless backend,
and "unplug" came later): a screen that goes is covered by the X11 cases, on Xorg."""

import os
import time
import unittest

import numpy as np

from tests.e2e.harness import Recording
from tests.e2e.two_output_sway import TwoOutputSway
from tests.e2e.virtual_keyboard import VirtualKeyboard
from tests.e2e.screen import ScreenTestCase

YELLOW = (255, 255, 0)  # the background of picture 129, the A key's
MAIN_TITLE = "Untitled - Pibo"
COMPANION_TITLE = "Pibo (locked)"


class TwoOutputs(ScreenTestCase):
    screen_kind = "wayland"

    def setUp(self):
        # A compositor for each case: an output once added stays (see above).
        if "PULSE_SERVER" not in os.environ:
            self.fail("needs the audio server that scripts/test starts")
        self.sway = TwoOutputSway()
        self.saved = os.environ.get("WAYLAND_DISPLAY")
        os.environ["WAYLAND_DISPLAY"] = self.sway.socket
        try:
            super().setUp()
        except BaseException:
            self.restore()
            raise
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env = {"XDG_RUNTIME_DIR": runtime}
        self.super_marker = self.sway.marker_binding("Mod4+a", "super")

    def tearDown(self):
        try:
            super().tearDown()
        finally:
            self.restore()

    def restore(self):
        if self.saved is None:
            os.environ.pop("WAYLAND_DISPLAY", None)
        else:
            os.environ["WAYLAND_DISPLAY"] = self.saved
        self.sway.stop()

    def start_locked(self):
        p = self.start(args=["--lock"], env=self.env)
        self.assertTrue(self.until(lambda: len(self.sway.windows()) >= 2),
                        f"not every output covered: {self.sway.windows()}")
        self.wait_settled()
        return p

    @staticmethod
    def until(condition, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.05)
        return condition()

    def placed(self):
        """{output: (title, fullscreen)} of the program's windows; a list where two share one."""
        places = {}
        for title, output, _, _, fullscreen in self.sway.windows():
            places.setdefault(output, []).append((title, fullscreen))
        return places

    def focused_title(self):
        return next((w[0] for w in self.sway.windows() if w[3]), None)

    def colour_at(self, x, y):
        shot = self.screen.screenshot((x, y, 1, 1))
        return tuple(int(c) for c in shot[0, 0])

    def binding_acts(self):
        self.screen.tap("Super_L", "a")
        time.sleep(0.5)  # the marker process runs at once
        acted = os.path.exists(self.super_marker)
        if acted:
            os.unlink(self.super_marker)
        return acted

    def way_out(self, p):
        self.screen.key("Control_L", True)
        self.screen.key("Alt_L", True)
        for letter in "quit":
            self.screen.tap(letter)
        self.screen.key("Alt_L", False)
        self.screen.key("Control_L", False)
        status, _, err = p.finish(timeout=10)
        self.assertEqual(status, 0, err)
        self.assertEqual(err.strip(), "", "the program printed: " + err)

    def hint_width(self):
        """How wide the text at the foot of the first output's prompt screen is, in pixels."""
        w, h = self.sway.width, self.sway.height
        strip = self.screen.screenshot((0, h - 48, w, 48))
        columns = np.nonzero((strip.sum(axis=2) < 300).any(axis=0))[0]
        return int(columns.max() - columns.min()) if len(columns) else 0

    def test_both_outputs_show_the_program_and_a_click_on_the_second_keeps_the_keyboard(self):
        w, h = self.sway.width, self.sway.height
        rec = Recording()
        try:
            p = self.start_locked()
            places = self.placed()
            second_colour = self.colour_at(w + w // 2, h // 2)
            self.sway.click(w + w // 2, h // 2)
            time.sleep(0.5)
            focused = self.focused_title()
            acted = self.binding_acts()
            t0 = time.monotonic()
            self.screen.tap("a")
            time.sleep(0.7)
            t1 = time.monotonic()
            first_corner = self.colour_at(w - 30, h - 30)
            second_after = self.colour_at(w + w // 2, h // 2)
            self.way_out(p)
        finally:
            rec.stop()
        self.assertEqual(places, {"HEADLESS-1": [(MAIN_TITLE, True)],
                                  "HEADLESS-2": [(COMPANION_TITLE, True)]})
        self.assertGreater(sum(second_colour), 600, "the second output is not the prompt's light")
        # sway leaves the keyboard on the window clicked (asked to move it, it only marks the
        # window urgent); that window is the program's, and passes every key on.
        self.assertIn(focused, (MAIN_TITLE, COMPANION_TITLE), "the keyboard left the program")
        self.assertFalse(acted, "the compositor's binding acted after the click")
        self.assertEqual(rec.tones_heard(start=rec.at(t0), end=rec.at(t1)), ["A.wav"])
        self.assertEqual(first_corner, YELLOW)
        self.assertEqual(second_after, second_colour)

    def test_an_output_added_is_covered_within_a_second_and_one_moved_is_followed(self):
        p = self.start_locked()
        before = set(self.sway.outputs())
        self.sway.msg("create_output")
        added = self.until(lambda: set(self.sway.outputs()) - before, timeout=5)
        self.assertTrue(added, "sway made no output")
        (name,) = set(self.sway.outputs()) - before
        t0 = time.monotonic()
        covered = self.until(lambda: name in self.placed(), timeout=3)
        took = time.monotonic() - t0
        self.assertTrue(covered, f"the new output {name} was not covered: {self.placed()}")
        self.assertLess(took, 1.0, f"covering {name} took {took:.2f} s")
        self.assertEqual(self.placed()[name], [(COMPANION_TITLE, True)])

        # The second output moves below the first: its window follows, still full screen.
        self.sway.msg("output", "HEADLESS-2", "position", "0", str(self.sway.height))
        self.assertTrue(self.until(lambda: self.sway.outputs()["HEADLESS-2"][1] == self.sway.height))
        self.assertTrue(self.until(
            lambda: any(t == COMPANION_TITLE and o == "HEADLESS-2" and r == self.sway.outputs()[o]
                        for t, o, r, _, _ in self.sway.windows())),
            f"the window did not follow its output: {self.sway.windows()}")
        self.assertEqual(self.focused_title(), MAIN_TITLE)
        self.way_out(p)
        self.assertTrue(self.until(lambda: self.sway.windows() == []), "a window stayed behind")

    def test_a_withdrawn_inhibition_is_said_on_the_prompt_and_asked_for_again(self):
        # No key before the last step: the hint is on the prompt screen, which the first key
        # replaces with a picture.
        p = self.start_locked()
        self.assertTrue(self.until(lambda: self.hint_width() > 0), "no hint for the parent")
        short = self.hint_width()
        # The compositor gives its shortcuts back, as on a key of its own.
        self.sway.msg("seat", "seat0", "shortcuts_inhibitor", "deactivate")
        said = self.until(lambda: self.hint_width() > short + 100, timeout=3)
        long = self.hint_width()
        # sway drops the test's virtual keyboard from the seat when a seat command applies the
        # seat's settings; a new one brings the keyboard back to the window, focused again, and
        # the program asks again.
        self.screen.keyboard.close()
        self.screen.keyboard = VirtualKeyboard()
        back = self.until(lambda: self.hint_width() <= short + 2, timeout=3)
        acted_after = self.binding_acts()
        self.assertTrue(said, f"the hint did not grow ({short} -> {long} pixels)")
        self.assertTrue(back, "the hint kept saying the shortcuts act")
        self.assertFalse(acted_after, "the program did not ask again once focused again")
        self.way_out(p)


if __name__ == "__main__":
    unittest.main()
