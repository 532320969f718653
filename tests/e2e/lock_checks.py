"""What the lock's end-to-end cases look at and type, over a screen (tests/e2e/screen.py) and a
desktop whose Super+a and Alt+Tab bindings make marker files (`self.desktop`)."""

import time

import numpy as np


class LockChecks:
    def foot_strip(self, program):
        """The foot of the window, where the hint for the parent goes."""
        x, y, w, h = self.screen.window_rect(program)
        return self.screen.screenshot((x, y + h - 48, w, 48))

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

    def type_under(self, held, word):
        for key in held:
            self.screen.key(key, True)
        for letter in word:
            self.screen.tap(letter)
        for key in reversed(held):
            self.screen.key(key, False)

    def type_the_way_out(self):
        self.type_under(("Control_L", "Alt_L"), "quit")

    def bindings_fired(self):
        time.sleep(0.5)  # a marker process is started and runs at once
        return {name for name in ("super", "alt-tab") if self.desktop.marker(name)}
