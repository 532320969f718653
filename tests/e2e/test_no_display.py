"""A start where no window can be opened: no display at all, a display that refuses the
connection, or a platform forced that cannot start. The real program prints one line saying so
and ends with a non-zero status of its own, not by a signal (Qt's abort, a core dump)."""

import os
import shutil
import socket
import subprocess
import tempfile
import unittest

from tests.e2e.harness import BUILD

PREFIX = "pibo: cannot open a window: "


def free_x_display():
    """The number of an X display nobody serves."""
    n = 90
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return f":{n}"


class NoDisplay(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pibo-nodisplay-")
        self.runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        # A Wayland socket that is there but that nobody listens on: connecting is refused.
        self.refusing = os.path.join(self.runtime, "wayland-refusing")
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(self.refusing)

    def tearDown(self):
        self.sock.close()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def run_program(self, **env):
        e = {k: v for k, v in os.environ.items()
             if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM")}
        e.update(XDG_RUNTIME_DIR=self.runtime, HOME=self.workdir,
                 XDG_CONFIG_HOME=os.path.join(self.workdir, "config"))
        e.update(env)
        return subprocess.run([os.path.join(BUILD, "pibo")], cwd=self.workdir, env=e,
                              capture_output=True, text=True, timeout=20)

    def test_one_line_and_a_status_of_its_own(self):
        dead = free_x_display()
        cases = [
            ("no display", {},
             "no Wayland or X11 display (WAYLAND_DISPLAY and DISPLAY are unset)"),
            ("X11 display nobody serves", {"DISPLAY": dead},
             f"the X11 display {dead} refused the connection"),
            ("Wayland socket that refuses", {"WAYLAND_DISPLAY": "wayland-refusing"},
             "the Wayland display wayland-refusing refused the connection"),
            ("both refuse", {"WAYLAND_DISPLAY": self.refusing, "DISPLAY": dead},
             f"the Wayland display {self.refusing} and the X11 display {dead} refused the "
             "connection"),
            # A platform the user forces is Qt's to open; its failure is still one line.
            ("xcb forced without a display", {"QT_QPA_PLATFORM": "xcb"}, None),
            ("wayland forced on a refusing socket",
             {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-refusing"}, None),
            ("an unknown platform forced", {"QT_QPA_PLATFORM": "no-such-platform"}, None),
        ]
        for name, env, reason in cases:
            with self.subTest(name):
                result = self.run_program(**env)
                self.assertGreater(result.returncode, 0,
                                   f"status {result.returncode}: {result.stderr}")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith(PREFIX), lines[0])
                self.assertGreater(len(lines[0]), len(PREFIX), "no reason given")
                if reason is not None:
                    self.assertEqual(lines[0], PREFIX + reason)
                self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    unittest.main()
