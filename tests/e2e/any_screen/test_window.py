"""End-to-end case of the real program's window on every screen: it covers the screen, shows the
prompt, plays the start-up sound, and Alt+F4 closes it."""

import time

import numpy as np

from tests.e2e.harness import Recording
from tests.e2e.screen import ScreenTestCase


class StartUpAndClosing(ScreenTestCase):
    def test_window_covers_the_screen_with_the_prompt_and_alt_f4_closes_it(self):
        empty = self.screen.screenshot()
        rec = Recording()
        try:
            p = self.start()
            time.sleep(1.0)
            screen = self.screen.screenshot()
            shot = self.screen.screenshot(self.screen.window_rect(p))
        finally:
            rec.stop()
        self.assertGreater(rec.heard("takeoff.wav", start=rec.at(p.started)), 0.2)

        # Covers the screen: nothing of the empty screen is left at any edge.
        for name, edge, before in (("top", screen[0], empty[0]),
                                   ("bottom", screen[-1], empty[-1]),
                                   ("left", screen[:, 0], empty[:, 0]),
                                   ("right", screen[:, -1], empty[:, -1])):
            same = np.all(edge == before, axis=1).mean()
            self.assertLess(same, 0.05, f"the {name} edge shows the empty screen")

        # The prompt: one line of dark text around the middle of a light client area.
        h, w, _ = shot.shape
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
