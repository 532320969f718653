"""End-to-end cases of mouse buttons and keyboard layouts in the real program on X11: the sounds of
the buttons' presses and releases, and the letter a key stands for after the X server's layout
changed. The key cases every screen has are in any_screen/test_keys.py."""

import ctypes
import os
import subprocess
import time

import numpy as np

from tests.e2e.harness import ProgramTestCase, Recording


class KeyCase(ProgramTestCase):
    def corner_colour(self, program):
        """The colour near the bottom-right corner of the view: a picture's background."""
        x, y, w, h = self.x11.geometry(program.window)
        shot = self.x11.screenshot((x + w - 30, y + h - 30, 4, 4))
        return tuple(int(c) for c in shot[1, 1])

    def press(self, rec, *keys, hold=0.05, wait=0.6):
        """Taps the keys (a chord, released in reverse) and returns the recording time span
        in which its sounds play."""
        t0 = time.monotonic()
        self.x11.tap(*keys, hold=hold, gap=0)
        time.sleep(wait)
        return t0, time.monotonic()

    def heard_between(self, rec, span):
        return rec.tones_heard(start=rec.at(span[0]), end=rec.at(span[1]))


class MouseButtons(KeyCase):
    def test_mouse_buttons_play_their_press_and_release_sounds(self):
        rec = Recording()
        try:
            p = self.start()
            time.sleep(0.8)
            x, y, w, h = self.x11.geometry(p.window)
            spans = {}
            for button in (1, 3, 2):
                t0 = time.monotonic()
                self.x11.click(button, x + w // 2, y + h // 2, hold=0.3)
                time.sleep(0.6)
                spans[button] = (t0, time.monotonic())
            self.assertTrue(p.alive())
        finally:
            rec.stop()
        self.assertEqual(self.heard_between(rec, spans[1]), ["enter.wav", "tab.wav"])
        self.assertEqual(self.heard_between(rec, spans[3]), ["ctrl.wav", "back.wav"])
        self.assertEqual(self.heard_between(rec, spans[2]), [])


class KeyboardLayouts(KeyCase):
    """The letter a key stands for follows the X server's layout, changed while the program runs:
    the server's announcement of a new keymap reaches the program, and each key event's layout
    group picks the letter. Keys are sent by keycode, as a keyboard sends them."""

    KEY_Q, KEY_A = 24, 38  # the keys at the US layout's Q and A; a French layout swaps them

    def setUp(self):
        super().setUp()
        self.addCleanup(self.set_layout, "us")
        self.addCleanup(self.lock_group, 0)

    def set_layout(self, layout):
        subprocess.run(["setxkbmap", "-layout", layout], check=True)

    def lock_group(self, group):
        """Locks the server's keyboard on a layout group, as a layout switch key would."""
        xlib = ctypes.CDLL("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        dpy = xlib.XOpenDisplay(os.environ["DISPLAY"].encode())
        self.assertTrue(dpy, "cannot open the display")
        try:
            self.assertTrue(xlib.XkbLockGroup(dpy, 0x100, group))  # XkbUseCoreKbd
            xlib.XSync(dpy, 0)
        finally:
            xlib.XCloseDisplay(dpy)

    def press_for_picture(self, p, keycode, before):
        """Taps the key; returns the new picture once it is shown and still, and the span of
        time in which the key's sound plays."""
        t0 = time.monotonic()
        self.x11.tap(keycode, hold=0.05, gap=0)
        deadline = t0 + 5
        while np.array_equal(self.shot(p), before) and time.monotonic() < deadline:
            time.sleep(0.05)
        shown = self.wait_settled(p)
        time.sleep(0.2)  # the rest of the key's sound, so that the next one does not cut it
        return shown, (t0, time.monotonic())

    def test_the_layout_and_its_group_choose_the_letter(self):
        self.set_layout("us")
        rec = Recording()
        try:
            p = self.start()
            time.sleep(0.8)  # the start-up sound
            a, span_a = self.press_for_picture(p, self.KEY_A, self.wait_settled(p))
            q, span_q = self.press_for_picture(p, self.KEY_Q, a)
            self.assertFalse(np.array_equal(a, q))
            steps = [("fr", None, self.KEY_Q, "A"), ("fr", None, self.KEY_A, "Q"),
                     ("us,fr", 1, self.KEY_Q, "A"), ("us,fr", 0, self.KEY_Q, "Q")]
            shown, layout, spans = q, "us", []
            for new_layout, group, keycode, letter in steps:
                if new_layout != layout:
                    self.set_layout(new_layout)
                    layout = new_layout
                if group is not None:
                    self.lock_group(group)
                shown, span = self.press_for_picture(p, keycode, shown)
                spans.append(span)
                with self.subTest(layout=layout, group=group, keycode=keycode):
                    self.assertTrue(np.array_equal(shown, a if letter == "A" else q),
                                    f"the key did not show the {letter} picture")
            self.assertTrue(p.alive())
        finally:
            rec.stop()
        self.assertEqual(self.heard_between(rec, span_a), ["A.wav"])
        self.assertEqual(self.heard_between(rec, span_q), ["Q.wav"])
        for (_, _, keycode, letter), span in zip(steps, spans):
            with self.subTest(keycode=keycode, letter=letter):
                self.assertEqual(self.heard_between(rec, span), [f"{letter}.wav"])
