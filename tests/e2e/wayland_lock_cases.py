"""End-to-end cases of the lock for a small child on a Wayland compositor: a compositor key
binding (Super+a switches to another workspace) acts without the lock and is inhibited with it,
while the keys reach the program; the parent's way out ends the program with status 0. Run by the
Wayland stage of scripts/test, beside the other Wayland cases."""

import glob
import json
import os
import subprocess
import time
import unittest

from tests.e2e.harness import Recording
from tests.e2e.wayland_cases import YELLOW, WaylandCase


class CompositorBinding(WaylandCase):
    AWAY = "pibo-away"

    def setUp(self):
        super().setUp()
        folder = os.path.dirname(os.environ["WAYLAND_DISPLAY"])
        sockets = glob.glob(os.path.join(folder, "sway-ipc.*.sock"))
        if not sockets:
            self.fail("the compositor has no IPC socket to add a key binding through")
        self.ipc = sockets[0]
        self.swaymsg(f"bindsym Mod4+a workspace {self.AWAY}")

    def tearDown(self):
        self.swaymsg("unbindsym Mod4+a")
        self.swaymsg("workspace 1")
        super().tearDown()

    def swaymsg(self, *args):
        out = subprocess.run(["swaymsg", "-s", self.ipc, *args], capture_output=True, text=True,
                             timeout=10)
        return out.stdout

    def workspace(self):
        for ws in json.loads(self.swaymsg("-t", "get_workspaces")):
            if ws.get("focused"):
                return ws["name"]
        return None

    def test_without_the_lock_the_binding_acts(self):
        p = self.start(env=self.env)
        self.screen.tap("Super_L", "a")
        time.sleep(0.5)
        self.assertEqual(self.workspace(), self.AWAY)
        self.swaymsg("workspace 1")
        time.sleep(0.3)
        self.close(p)

    def test_with_the_lock_the_binding_is_inhibited_and_keys_reach_the_program(self):
        rec = Recording()
        try:
            p = self.start(args=["--lock"], env=self.env)
            time.sleep(1.0)
            self.screen.tap("Super_L", "a")
            time.sleep(0.5)
            workspace = self.workspace()
            a_span = self.press("a")
            colour = self.corner_colour()
            self.screen.tap("Alt_L", "F4")
            time.sleep(0.5)
            self.assertTrue(p.alive(), "Alt+F4 ended the locked program")
            self.screen.key("Control_L", True)
            self.screen.key("Alt_L", True)
            for letter in "quit":
                self.screen.tap(letter)
            self.screen.key("Alt_L", False)
            self.screen.key("Control_L", False)
            status, _, err = p.finish(timeout=10)
        finally:
            rec.stop()
        self.assertEqual(workspace, "1")
        self.assertEqual(rec.tones_heard(start=rec.at(a_span[0]), end=rec.at(a_span[1])),
                         ["A.wav"])
        self.assertEqual(colour, YELLOW)
        self.assertEqual(status, 0, err)


if __name__ == "__main__":
    unittest.main()
