"""End-to-end case of own pictures in the formats of phones and browsers, in the real program
under the test display: a JPEG, a JPEG stored turned with its orientation tag, the first frame of
an animated GIF and a PNG named ".jpg" show as they are; a PNG that claims 30000 by 30000 pixels
gives the key's built-in picture, and the program lives on. The pictures are the unit tests'
fixtures, written at build time (tests/support/picture_fixtures)."""

import os
import shutil
import unittest

import numpy as np

from tests.e2e import harness
from tests.e2e.harness import ProgramTestCase, make_run_folder

FIXTURES = os.path.join(harness.BUILD, "tests", "picture_fixtures")
FIRST = (220, 30, 30)   # the fixtures' two colours
SECOND = (30, 30, 220)
BUILT_IN_COLOURS = {(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
                    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
                    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)}


def near(pixel, colour, tolerance=40):
    return all(abs(int(p) - c) <= tolerance for p, c in zip(pixel, colour))


class OwnPhotos(ProgramTestCase):
    def press(self, p, key):
        self.x11.tap(key, hold=0.02, gap=0.02)
        return self.wait_settled(p)

    def test_photos_show_as_they_are_and_a_bomb_gives_the_built_in_picture(self):
        self.assertTrue(os.path.isdir(FIXTURES), f"no picture fixtures in {FIXTURES}")
        run = make_run_folder(os.path.join(self.workdir, "run"))
        for source, name in (("picture.jpg", "A.jpg"), ("turned.jpg", "T.JPG"),
                             ("animated.gif", "G.gif"), ("png-named.jpg", "P.jpg"),
                             ("bomb.png", "B.png")):
            shutil.copyfile(os.path.join(FIXTURES, source), os.path.join(run, "mypics", name))
        p = self.start(run_folder=run)
        self.wait_settled(p)
        self.x11.tap("Alt_L", "v", hold=0.1, gap=0.3)   # View > Use your own pictures.
        self.x11.tap("Return", gap=0.3)
        self.wait_settled(p)

        # (key, the pixel at a quarter of the width, at three quarters, at a quarter of the
        # height, at three quarters)
        for key, left, right, top, bottom in (("a", FIRST, SECOND, None, None),
                                              ("p", FIRST, SECOND, None, None),
                                              ("t", None, None, FIRST, SECOND),
                                              ("g", FIRST, FIRST, FIRST, FIRST)):
            shot = self.press(p, key)
            h, w = shot.shape[:2]
            for colour, (y, x) in ((left, (h // 2, w // 4)), (right, (h // 2, 3 * w // 4)),
                                   (top, (h // 4, w // 2)), (bottom, (3 * h // 4, w // 2))):
                if colour is not None:
                    self.assertTrue(near(shot[y, x], colour),
                                    f"{key}: {tuple(shot[y, x])} at {(x, y)}, not {colour}")

        shot = self.press(p, "b")
        colours = {tuple(int(v) for v in c) for c in np.unique(shot.reshape(-1, 3), axis=0)}
        self.assertLessEqual(colours, BUILT_IN_COLOURS)
        self.assertTrue(p.alive(), "the program died")


if __name__ == "__main__":
    unittest.main()
