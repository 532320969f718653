"""End-to-end cases of the session's language: the German window's title, menus and dialogs read
from the windows' own titles, and the letters beyond A to Z that a German or Swedish keyboard
types, in a family's folder of that language and outside one."""

import os
import subprocess
import time

import numpy as np

from tests.e2e.harness import SOUND_NAMES, ProgramTestCase, Recording, make_run_folder

GERMAN = {"LANG": "de_DE.UTF-8", "LANGUAGE": None, "LC_ALL": None, "LC_MESSAGES": None}
ENGLISH = {"LANG": "C.UTF-8", "LANGUAGE": None, "LC_ALL": None, "LC_MESSAGES": None}
KEY_RIGHT_OF_P = 34  # Ü on a German keyboard, Å on a Swedish one
DARK_GREEN, DARK_BLUE = (0, 128, 0), (0, 0, 128)  # backgrounds of the Ü and the Å picture
YELLOW = (255, 255, 0)  # the corner of the first other-key picture, the cross


class LanguageCase(ProgramTestCase):
    def wait_for(self, condition, timeout=5.0, what="the condition"):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.02)
        self.fail(f"{what} did not happen within {timeout} s")

    def titles(self, program):
        return sorted(self.x11.window_title(w) for w in self.x11.windows_of(program.pid))

    def wait_titles(self, program, titles):
        self.wait_for(lambda: self.titles(program) == sorted(titles), what=f"windows {titles}")

    def prompt_shot(self, program):
        x, y, w, h = self.x11.geometry(program.window)
        return self.x11.screenshot((x + w // 8, y + h // 3, 3 * w // 4, h // 3))


class GermanSession(LanguageCase):
    def test_title_prompt_menus_and_dialogs_are_german(self):
        english = self.start(env=ENGLISH)
        time.sleep(0.5)
        english_prompt = self.prompt_shot(english)
        english.close()

        p = self.start(env=GERMAN, title="Unbenannt - Pibo")
        time.sleep(0.5)
        # The prompt is another text than the English one.
        self.assertFalse(np.array_equal(self.prompt_shot(p), english_prompt))
        # The file dialog's title.
        self.x11.tap("Control_L", "o")
        self.wait_titles(p, ["Unbenannt - Pibo", "Öffnen"])
        self.x11.tap("Escape")
        self.wait_titles(p, ["Unbenannt - Pibo"])
        # Help ("&Hilfe") opens with Alt+H; its one item is the About box, "Über Pibo".
        time.sleep(0.3)
        self.x11.tap("Alt_L", "h")
        time.sleep(0.3)
        self.x11.tap("Return")
        self.wait_titles(p, ["Unbenannt - Pibo", "Über Pibo"])
        self.x11.tap("Escape")
        self.wait_titles(p, ["Unbenannt - Pibo"])
        # File is "&Datei": Alt+D opens it, and its one item, "&Beenden", ends the program.
        time.sleep(0.3)
        self.x11.tap("Alt_L", "d")
        time.sleep(0.3)
        self.x11.tap("b")
        status, _, err = p.finish()
        self.assertEqual(status, 0, err)


class FamilyLetters(LanguageCase):
    """The key right of P, sent by keycode as a keyboard sends it, under the X server's layout."""

    def setUp(self):
        super().setUp()
        self.addCleanup(subprocess.run, ["setxkbmap", "-layout", "us"], check=True)

    def family_folder(self, name, language):
        root = make_run_folder(os.path.join(self.workdir, name),
                               sounds=SOUND_NAMES + ["Ü.wav", "Å.wav"])
        if language:
            with open(os.path.join(root, ".language"), "w") as f:
                f.write(language + "\n")
        return root

    def corner_colour(self, program):
        x, y, w, h = self.x11.geometry(program.window)
        shot = self.x11.screenshot((x + w - 30, y + h - 30, 4, 4))
        return tuple(int(c) for c in shot[1, 1])

    def press(self, program):
        """Taps the key; returns its picture's corner colour and the time span of its sound."""
        t0 = time.monotonic()
        self.x11.tap(KEY_RIGHT_OF_P, hold=0.05, gap=0)
        time.sleep(1.0)  # the key's tone, with room for a busy machine
        return self.corner_colour(program), (t0, time.monotonic())

    def test_the_familys_letter_on_its_keyboard_and_the_described_other_key_elsewhere(self):
        cases = [("de", "de", DARK_GREEN, ["Ü.wav"]),
                 ("se", "sv", DARK_BLUE, ["Å.wav"]),
                 # No family's folder, or Å in a German one: an other key, the cross and a beep
                 # (at once replaced by the sound folder's request, the default sound).
                 ("de", None, YELLOW, ["default"]),
                 ("se", "de", YELLOW, ["default"])]
        rec = Recording()
        results = []
        try:
            for i, (layout, language, _, _) in enumerate(cases):
                subprocess.run(["setxkbmap", "-layout", layout], check=True)
                p = self.start(run_folder=self.family_folder(f"run{i}", language))
                time.sleep(1.2)  # the start-up sound, which the key must not overlap
                results.append(self.press(p))
                p.close()
        finally:
            rec.stop()
        for (layout, language, colour, heard), (shown, span) in zip(cases, results):
            with self.subTest(layout=layout, language=language):
                self.assertEqual(rec.tones_heard(start=rec.at(span[0]), end=rec.at(span[1])), heard)
                self.assertEqual(shown, colour)
