"""End-to-end cases of keys in the real program, on every screen: what is shown and what is
heard for letters, digits, the keypad, other keys and keys without a sound; Alt and F10 alone;
a key held on a busy machine acting once; own pictures chosen from the menu by keyboard."""

import os
import subprocess
import time

import numpy as np

from tests.e2e.harness import Recording, dies_with_parent, make_run_folder
from tests.e2e.screen import ScreenTestCase
from tests.e2e.test_robustness import OWN_COLOUR, write_bmp

# Background colours of some built-in pictures, as the window shows them.
YELLOW, MAGENTA = (255, 255, 0), (255, 0, 255)


class KeysAreSeenAndHeard(ScreenTestCase):
    def test_letters_digits_keypad_other_keys_and_keys_without_a_sound(self):
        rec = Recording()
        try:
            p = self.start()
            time.sleep(0.8)  # the start-up sound
            spans, colours = {}, {}
            spans["a"] = self.press("a")
            colours["a"] = self.corner_colour(p)
            spans["5"] = self.press("5")
            colours["5"] = self.corner_colour(p)
            spans["space"] = self.press("space")          # other key: picture 165
            spans["Num_Lock"] = self.press("Num_Lock")    # other key: picture 166
            spans["KP_5"] = self.press("KP_5")            # other key: picture 167
            colours["KP_5"] = self.corner_colour(p)
            spans["semicolon"] = self.press("semicolon")  # no entry in the sound table
            self.press("Num_Lock")
            self.assertTrue(p.alive())
        finally:
            rec.stop()
        heard = {k: self.heard_between(rec, s) for k, s in spans.items()}
        self.assertEqual(heard["a"], ["A.wav"])
        self.assertEqual(heard["5"], ["5.wav"])
        self.assertEqual(heard["space"], ["space.wav"])
        self.assertEqual(heard["Num_Lock"], ["f9.wav"])
        self.assertEqual(heard["KP_5"], ["5.wav"])
        # The exclamation beep, at once replaced by the request for the sound folder itself,
        # which plays the default sound.
        self.assertEqual(heard["semicolon"], ["default"])
        self.assertEqual(colours["a"], YELLOW)      # picture 129
        self.assertEqual(colours["5"], MAGENTA)     # picture 160
        self.assertEqual(colours["KP_5"], YELLOW)   # picture 167, not the digit's 160
        self.close(p)

    def test_alt_and_f10_alone_act_as_f10_and_keys_act_after_them(self):
        rec = Recording()
        try:
            p = self.start()
            time.sleep(0.8)
            spans = {}
            for key, after in (("Alt_L", "z"), ("F10", "x")):
                before = self.screen.screenshot(self.client_rect(p))
                spans[key] = self.press(key)
                self.assertFalse(np.array_equal(self.screen.screenshot(self.client_rect(p)),
                                                before), f"{key} showed no picture")
                spans[after] = self.press(after)
            self.assertTrue(p.alive())
        finally:
            rec.stop()
        heard = {k: self.heard_between(rec, s) for k, s in spans.items()}
        self.assertEqual(heard, {"Alt_L": ["f10.wav"], "z": ["Z.wav"],
                                 "F10": ["f10.wav"], "x": ["X.wav"]})
        self.close(p)


class HeldKey(ScreenTestCase):
    def test_a_key_held_on_a_busy_machine_acts_once(self):
        # Keep both cores busy so that repeats of the held key (the X server's, or on Wayland
        # the toolkit's own) pile up the way they do under load.
        hogs = [subprocess.Popen(["sh", "-c", "while :; do :; done"], preexec_fn=dies_with_parent)
                for _ in range(os.cpu_count() or 2)]
        rec = Recording()
        try:
            p = self.start()
            time.sleep(0.8)
            t0 = time.monotonic()
            self.screen.key("b", True)
            time.sleep(1.5)
            self.screen.key("b", False)
            time.sleep(0.8)
            t1 = time.monotonic()
            self.assertTrue(p.alive())
        finally:
            rec.stop()
            for h in hogs:
                h.kill()
                h.wait()
        start, end = rec.at(t0), rec.at(t1)
        self.assertEqual(rec.tones_heard(start=start, end=end), ["B.wav"])
        # Acting again would restart the 0.4 s tone and make it sound longer.
        self.assertLess(rec.heard("B.wav", start, end), 0.5)
        self.close(p)


class OwnPictures(ScreenTestCase):
    def test_own_pictures_chosen_from_the_menu_by_keyboard_show_for_their_keys(self):
        run = make_run_folder(os.path.join(self.workdir, "run"))
        write_bmp(os.path.join(run, "mypics", "K.bmp"), 64, 48)
        p = self.start(run_folder=run)
        time.sleep(0.8)
        # The View menu's first item, own pictures: Alt+V opens the menu, Return chooses it.
        self.screen.tap("Alt_L", "v", hold=0.1, gap=0.3)
        self.screen.tap("Return", gap=0.3)
        self.wait_settled(p)
        self.screen.tap("k")
        shot = self.wait_settled(p)
        own = np.all(shot == np.array(OWN_COLOUR, dtype=np.uint8), axis=2).mean()
        self.assertGreater(own, 0.5, "the own picture does not fill the window")
        # A key without an own picture shows its built-in one.
        self.screen.tap("a")
        self.wait_settled(p)
        self.assertEqual(self.corner_colour(p), YELLOW)
        self.close(p)
