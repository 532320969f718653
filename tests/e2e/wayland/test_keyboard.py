"""End-to-end cases of keys that only the Wayland stage's compositor can show: another program
that takes the keyboard and goes again, and the key right of P on a German keyboard, whose keymap
the compositor's seat is given."""

import os
import time

from tests.e2e.harness import SOUND_NAMES, Recording, make_run_folder
from tests.e2e.screen import ScreenTestCase
from tests.e2e.virtual_keyboard import VirtualKeyboard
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


class AnotherProgram(ScreenTestCase):
    screen_kind = "wayland"
    OTHER = (0, 128, 255)  # the other program's window

    def test_keys_act_again_once_another_program_that_took_the_keyboard_is_gone(self):
        a = self.start()
        time.sleep(0.8)
        # A window of another program opens and takes the keyboard: the compositor gives the
        # screen's right half to it and the keyboard with it.
        other = WaylandWindow(colour=self.OTHER)
        self.addCleanup(other.close)
        self.assertTrue(other.wait_for(lambda: other.has_keyboard),
                        "the other program never had the keyboard")
        self.wait_settled()
        self.assertEqual(self.corner_colour(a), self.OTHER)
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
        self.assertEqual(self.corner_colour(a), MAGENTA)  # picture 160, full screen again
        self.close(a)


class FamilyLetters(ScreenTestCase):
    """The key right of P on a German keyboard, whose keymap the compositor has: in a German
    family's folder Ü, as under X11; outside one the cross and the beep."""

    screen_kind = "wayland"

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
                p = self.start(run_folder=run)
                time.sleep(0.8)
                span = self.press(26)  # evdev KEY_LEFTBRACE
                shown.append((self.corner_colour(p), span))
                self.close(p)
                self.screen.after_case()
        finally:
            rec.stop()
        (german, german_span), (plain, plain_span) = shown
        self.assertEqual(german, (0, 128, 0))  # picture 173, Ü
        self.assertEqual(rec.tones_heard(start=rec.at(german_span[0]), end=rec.at(german_span[1])),
                         ["Ü.wav"])
        self.assertEqual(plain, YELLOW)  # picture 165, the cross
        self.assertEqual(rec.tones_heard(start=rec.at(plain_span[0]), end=rec.at(plain_span[1])),
                         ["default"])
