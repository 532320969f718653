"""End-to-end cases of the lock for a small child (--lock) on every screen, on a desktop whose
Super+a and Alt+Tab bindings act (on X11 a display of their own with openbox, on Wayland the
stage's sway through its IPC socket): without the lock the bindings act; with it the keys reach
the program (picture and sound) and the bindings do not, the hint for the parent is at the foot,
closing keys do nothing; Ctrl+Alt and the word quit, and nothing less, end the program with
status 0."""

import time

from tests.e2e.harness import Recording
from tests.e2e.lock_checks import LockChecks
from tests.e2e.screen import SCREENS, ScreenTestCase, stage_screen

YELLOW = (255, 255, 0)  # the background of picture 129, the A key's
MAGENTA = (255, 0, 255)  # the background of picture 160, the 5 key's


class DesktopShortcuts(LockChecks, ScreenTestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = SCREENS[stage_screen()].bound_desktop()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def setUp(self):
        super().setUp()
        self.desktop.clear_markers()

    def test_without_the_lock_the_desktop_bindings_act(self):
        p = self.start()
        time.sleep(1.0)
        self.assertEqual(len(self.dark_pixels(self.foot_strip(p))), 0, "a hint while unlocked")
        self.screen.tap("Super_L", "a")
        self.screen.tap("Alt_L", "Tab")
        self.assertEqual(self.bindings_fired(), {"super", "alt-tab"})
        self.close(p)

    def test_with_the_lock_keys_reach_the_program_and_the_bindings_do_not(self):
        # The same window unlocked first: its foot is what the hint is drawn on.
        unlocked = self.start()
        time.sleep(1.0)
        unlocked_foot = self.foot_strip(unlocked)
        self.close(unlocked)
        self.screen.after_case()

        rec = Recording()
        try:
            p = self.start(args=["--lock"])
            time.sleep(1.5)  # the start-up sound, and the grab
            screen = self.screen.screenshot()
            self.assertEqual(self.screen.window_rect(p)[2:], (screen.shape[1], screen.shape[0]))
            foot = self.foot_strip(p)
            # The Windows key sounds as described (the a held with it is no fresh key).
            super_span = self.timed(lambda: self.screen.tap("Super_L", "a"))
            a_span = self.timed(lambda: self.screen.tap("a"))
            colour_after_a = self.corner_colour(p)
            self.screen.tap("Alt_L", "Tab")
            self.screen.tap("Alt_L", "F4")
            self.screen.tap("Control_L", "Alt_L", "Left")
            time.sleep(0.5)
            self.assertTrue(p.alive(), "a closing key ended the locked program")
            fired = self.bindings_fired()
            # Alive is not enough (a slow close passes it): the window is still there and a
            # key still acts.
            self.assertTrue(self.screen.window_shown(p), "the window is gone")
            five_span = self.timed(lambda: self.screen.tap("5"))
            colour_after_5 = self.corner_colour(p)
            self.type_the_way_out()
            status, _, err = p.finish(timeout=10)
        finally:
            rec.stop()
        self.assert_hint(foot, unlocked_foot)
        self.assertEqual(fired, set())
        self.assertEqual(self.heard_between(rec, super_span), ["enter.wav"])
        self.assertEqual(self.heard_between(rec, a_span), ["A.wav"])
        self.assertEqual(colour_after_a, YELLOW)
        self.assertEqual(self.heard_between(rec, five_span), ["5.wav"])
        self.assertEqual(colour_after_5, MAGENTA)
        self.assertEqual(status, 0, err)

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
