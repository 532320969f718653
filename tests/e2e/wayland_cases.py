"""End-to-end cases of the real program on a Wayland compositor, natively (no X11 display in its
environment): the window and the prompt, keys seen and heard, Alt and F10 alone, a held key on a
busy machine, own pictures chosen from the menu by keyboard, and closing with Alt+F4.

The compositor is a tiling one: it gives the window the whole output without the maximised
state, so the cases check that the window covers the screen, not a state. Run by the Wayland
stage of scripts/test (not found by the X11 stage's discovery, whose names start with test_).
"""

import os
import subprocess
import time
import unittest

import numpy as np

from tests.e2e.harness import SOUND_NAMES, Recording, dies_with_parent, make_run_folder
from tests.e2e.test_robustness import OWN_COLOUR, write_bmp
from tests.e2e.virtual_keyboard import VirtualKeyboard
from tests.e2e.wayland_harness import WaylandProgramTestCase
from tests.e2e.wayland_window import WaylandWindow

# Background colours of some built-in pictures, as the window shows them.
YELLOW, MAGENTA = (255, 255, 0), (255, 0, 255)


def wakeups(program):
    """How often the program's threads have gone to sleep and woken up so far."""
    total = 0
    for task in os.listdir(f"/proc/{program.pid}/task"):
        with open(f"/proc/{program.pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


class WaylandCase(WaylandProgramTestCase):
    def setUp(self):
        super().setUp()
        self.runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        self.env = {"XDG_RUNTIME_DIR": self.runtime}

    def corner_colour(self):
        """The colour near the bottom-right corner of the screen: a picture's background."""
        shot = self.screen.screenshot()
        return tuple(int(c) for c in shot[-30, -30])

    def press(self, *keys, hold=0.05, wait=0.6):
        """Taps the keys (a chord, released in reverse); the time span in which its sounds
        play."""
        t0 = time.monotonic()
        self.screen.tap(*keys, hold=hold, gap=0)
        time.sleep(wait)
        return t0, time.monotonic()

    def close(self, p):
        """Alt+F4 ends the program with status 0 and nothing printed."""
        self.screen.tap("Alt_L", "F4")
        status, _, err = p.finish(timeout=10)
        self.assertEqual(status, 0, err)
        self.assertEqual(err.strip(), "", "the program printed: " + err)


class StartUpAndClosing(WaylandCase):
    def test_window_covers_the_screen_with_the_prompt_and_alt_f4_closes_it(self):
        rec = Recording()
        try:
            p = self.start(env=self.env)
            time.sleep(1.0)
            shot = self.screen.screenshot()
        finally:
            rec.stop()
        self.assertGreater(rec.heard("takeoff.wav", start=rec.at(p.started)), 0.2)

        # Covers the screen: nothing of the empty output is left at any edge.
        h, w, _ = shot.shape
        for name, edge, empty in (("top", shot[0], self.empty[0]),
                                  ("bottom", shot[-1], self.empty[-1]),
                                  ("left", shot[:, 0], self.empty[:, 0]),
                                  ("right", shot[:, -1], self.empty[:, -1])):
            same = np.all(edge == empty, axis=1).mean()
            self.assertLess(same, 0.05, f"the {name} edge shows the empty output")

        # The prompt: one line of dark text around the middle of a light client area.
        dark = np.argwhere(shot.sum(axis=2) < 200)
        below_menu = dark[dark[:, 0] > 40]
        self.assertGreater(len(below_menu), 100, "no text to be seen")
        rows, cols = below_menu[:, 0], below_menu[:, 1]
        self.assertLess(rows.max() - rows.min(), 30, "more than one line of text")
        self.assertAlmostEqual((cols.min() + cols.max()) / 2, w / 2, delta=w * 0.02)
        self.assertGreater(rows.min(), h * 0.4)
        self.assertLess(rows.max(), h * 0.6)
        self.assertGreater(int(shot[h * 3 // 4, w // 4].sum()), 600, "the background is not light")

        self.close(p)


class Keys(WaylandCase):
    def test_letters_digits_keypad_other_keys_and_keys_without_a_sound(self):
        rec = Recording()
        try:
            p = self.start(env=self.env)
            time.sleep(0.8)  # the start-up sound
            spans, colours = {}, {}
            spans["a"] = self.press("a")
            colours["a"] = self.corner_colour()
            spans["5"] = self.press("5")
            colours["5"] = self.corner_colour()
            spans["space"] = self.press("space")
            spans["Num_Lock"] = self.press("Num_Lock")
            spans["KP_5"] = self.press("KP_5")
            colours["KP_5"] = self.corner_colour()
            spans["semicolon"] = self.press("semicolon")
            self.press("Num_Lock")
            self.assertTrue(p.alive())
        finally:
            rec.stop()
        heard = {k: rec.tones_heard(start=rec.at(s[0]), end=rec.at(s[1])) for k, s in spans.items()}
        self.assertEqual(heard["a"], ["A.wav"])
        self.assertEqual(heard["5"], ["5.wav"])
        self.assertEqual(heard["space"], ["space.wav"])
        self.assertEqual(heard["Num_Lock"], ["f9.wav"])
        self.assertEqual(heard["KP_5"], ["5.wav"])
        self.assertEqual(heard["semicolon"], ["default"])
        self.assertEqual(colours["a"], YELLOW)      # picture 129
        self.assertEqual(colours["5"], MAGENTA)     # picture 160
        self.assertEqual(colours["KP_5"], YELLOW)   # picture 167, not the digit's 160
        self.close(p)

    def test_alt_and_f10_alone_act_as_f10_and_keys_act_after_them(self):
        rec = Recording()
        try:
            p = self.start(env=self.env)
            time.sleep(0.8)
            spans = {}
            for key, after in (("Alt_L", "z"), ("F10", "x")):
                before = self.screen.screenshot()
                spans[key] = self.press(key)
                self.assertFalse(np.array_equal(self.screen.screenshot(), before),
                                 f"{key} showed no picture")
                spans[after] = self.press(after)
            self.assertTrue(p.alive())
        finally:
            rec.stop()
        heard = {k: rec.tones_heard(start=rec.at(s[0]), end=rec.at(s[1])) for k, s in spans.items()}
        self.assertEqual(heard, {"Alt_L": ["f10.wav"], "z": ["Z.wav"],
                                 "F10": ["f10.wav"], "x": ["X.wav"]})
        self.close(p)

    def test_a_key_held_on_a_busy_machine_acts_once(self):
        # Qt repeats a held key itself on Wayland; keep both cores busy so that its repeats
        # pile up.
        hogs = [subprocess.Popen(["sh", "-c", "while :; do :; done"], preexec_fn=dies_with_parent)
                for _ in range(os.cpu_count() or 2)]
        rec = Recording()
        try:
            p = self.start(env=self.env)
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


class AnotherProgram(WaylandCase):
    OTHER = (0, 128, 255)  # the other program's window

    def test_keys_act_again_once_another_program_that_took_the_keyboard_is_gone(self):
        a = self.start(env=self.env)
        time.sleep(0.8)
        # A window of another program opens and takes the keyboard: the compositor gives the
        # screen's right half to it and the keyboard with it.
        other = WaylandWindow(colour=self.OTHER)
        self.addCleanup(other.close)
        self.assertTrue(other.wait_for(lambda: other.has_keyboard),
                        "the other program never had the keyboard")
        self.wait_settled()
        self.assertEqual(self.corner_colour(), self.OTHER)
        # Asking for the keyboard back is the compositor's to grant; the program asks without
        # trying again and again: it stays asleep (a retry on a timer would wake it up hundreds
        # of times a second) and prints nothing. The key goes to the other program, and the
        # program shows no picture for it.
        self.screen.tap("a")
        before = wakeups(a)
        time.sleep(2.0)
        self.assertLess(wakeups(a) - before, 200, "the program kept waking up without the keyboard")
        other.dispatch()
        self.assertEqual(other.keys_heard(), [self.screen.keyboard.keycode("a")],
                         "the key did not reach the other program")
        self.assertTrue(other.has_keyboard, "the other program lost the keyboard")
        shot = self.screen.screenshot()
        self.assertNotEqual(tuple(int(c) for c in shot[-30, 30]), YELLOW,
                            "the program acted on a key the other program had")
        other.close()
        self.wait_settled()
        self.screen.tap("5")
        self.wait_settled()
        self.assertEqual(self.corner_colour(), MAGENTA)  # picture 160, full screen again
        self.close(a)


class OwnPictures(WaylandCase):
    def test_own_pictures_chosen_from_the_menu_by_keyboard_show_for_their_keys(self):
        run = make_run_folder(os.path.join(self.workdir, "run"))
        write_bmp(os.path.join(run, "mypics", "K.bmp"), 64, 48)
        p = self.start(run_folder=run, env=self.env)
        time.sleep(0.8)
        # The View menu's only item: Alt+V opens the menu, Return chooses it.
        self.screen.tap("Alt_L", "v", hold=0.1, gap=0.3)
        self.screen.tap("Return", gap=0.3)
        self.wait_settled()
        self.screen.tap("k")
        shot = self.wait_settled()
        own = np.all(shot == np.array(OWN_COLOUR, dtype=np.uint8), axis=2).mean()
        self.assertGreater(own, 0.5, "the own picture does not fill the window")
        # A key without an own picture shows its built-in one.
        self.screen.tap("a")
        self.wait_settled()
        self.assertEqual(self.corner_colour(), YELLOW)
        self.close(p)


class FamilyLetters(WaylandCase):
    """The key right of P on a German keyboard, whose keymap the compositor has: in a German
    family's folder Ü, as under X11; outside one the cross and the beep."""

    def test_the_german_keyboards_u_umlaut_key(self):
        self.screen.keyboard.close()
        self.screen.keyboard = VirtualKeyboard(layout="de")
        rec = Recording()
        shown = []
        try:
            for language in ("de", None):
                run = make_run_folder(os.path.join(self.workdir, f"run-{language}"),
                                      sounds=SOUND_NAMES + ["Ü.wav"])
                if language:
                    with open(os.path.join(run, ".language"), "w") as f:
                        f.write(language + "\n")
                p = self.start(run_folder=run, env=self.env)
                time.sleep(0.8)
                span = self.press(26)  # evdev KEY_LEFTBRACE
                shown.append((self.corner_colour(), span))
                self.close(p)
        finally:
            rec.stop()
        (german, german_span), (plain, plain_span) = shown
        self.assertEqual(german, (0, 128, 0))  # picture 173, Ü
        self.assertEqual(rec.tones_heard(start=rec.at(german_span[0]), end=rec.at(german_span[1])),
                         ["Ü.wav"])
        self.assertEqual(plain, YELLOW)  # picture 165, the cross
        self.assertEqual(rec.tones_heard(start=rec.at(plain_span[0]), end=rec.at(plain_span[1])),
                         ["default"])


if __name__ == "__main__":
    unittest.main()
