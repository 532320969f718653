"""End-to-end case of the login screen's session for a small child: the installed session entry is
valid, and started as a display manager starts it (its Exec line), with the kiosk compositor on a
headless backend, it runs the program locked and full screen through the launcher in the user's
own folder, and the session ends when the program ends."""

import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from tests.e2e.test_install import install_into, read_desktop_entry, run


def children_of(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            if ppid == pid:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    found.append((int(entry), f.read().split(b"\0")))
        except (OSError, ValueError, IndexError):
            pass
    return found


def read_text(path):
    with open(path, errors="replace") as f:
        return f.read()


class ToddlerSession(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="pibo-session-")
        self.prefix = os.path.join(self.workdir, "prefix")
        install_into(self.prefix)
        self.entry_path = os.path.join(self.prefix, "share/wayland-sessions/pibo-toddler.desktop")
        self.cage = None

    def tearDown(self):
        if self.cage and self.cage.poll() is None:
            self.cage.kill()
            self.cage.wait()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def test_the_entry_is_valid_and_the_session_runs_the_program_locked_until_it_ends(self):
        result = run("desktop-file-validate", self.entry_path)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotIn("error", (result.stdout + result.stderr).lower())
        entry = read_desktop_entry(self.entry_path)
        self.assertEqual(entry["TryExec"], "cage")
        command = shlex.split(entry["Exec"])
        self.assertEqual(command[0], "cage")
        self.assertEqual(command[-2:], ["pibo-launch", "--lock"])

        # The compositor refuses to run as root; a display manager starts it as the user. Here
        # the user is "nobody" when the tests run as root.
        runtime = os.path.join(self.workdir, "runtime")
        home = os.path.join(self.workdir, "home")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(home)
        as_user = []
        if os.getuid() == 0:
            for d, _, files in os.walk(self.workdir):
                os.chmod(d, 0o755)
            for path in (runtime, home):
                shutil.chown(path, "nobody", "nogroup")
            as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        env = {"PATH": os.path.join(self.prefix, "bin") + ":/usr/bin:/bin", "HOME": home,
               "XDG_RUNTIME_DIR": runtime, "WLR_BACKENDS": "headless",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman",
               # The program's side of the conversation, to see the size it is given and draws.
               "WAYLAND_DEBUG": "client"}
        # The one thing kept from the test run's environment: its mark, so that a compositor or
        # program this session leaves behind is found after the run.
        if "PIBO_TEST_RUN" in os.environ:
            env["PIBO_TEST_RUN"] = os.environ["PIBO_TEST_RUN"]
        log_path = os.path.join(self.workdir, "session.log")
        with open(log_path, "w") as log:
            self.cage = subprocess.Popen(as_user + command, env=env, stdout=log,
                                         stderr=subprocess.STDOUT)
        program = None
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and program is None:
            for pid, argv in children_of(self.cage.pid):
                # The program runs under the menu's name, pibo-launch, a link to it.
                if (os.path.basename(argv[0]) == b"pibo-launch" and argv[1:2] == [b"--lock"]
                        and os.path.basename(os.readlink(f"/proc/{pid}/exe")) == "pibo"):
                    program = pid
            if self.cage.poll() is not None:
                break
            time.sleep(0.1)
        self.assertIsNotNone(program, read_text(log_path)[-2000:])
        # It started in the user's own folder.
        self.assertEqual(os.readlink(f"/proc/{program}/cwd"),
                         os.path.join(home, ".local/share/pibo"))

        # Full screen: the program asks for it and draws a buffer of the output's size.
        size = None
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            text = read_text(log_path)
            mode = re.search(r"wl_output@\d+\.mode\(\d+, (\d+), (\d+),", text)
            if mode and "set_fullscreen" in text:
                size = (mode.group(1), mode.group(2))
                if re.search(rf"create_buffer\(new id wl_buffer@\d+, \d+, {size[0]}, {size[1]},",
                             text):
                    break
            time.sleep(0.1)
        else:
            self.fail(f"the program drew no full-screen buffer ({size}):\n{text[-3000:]}")

        # The session ends when the program ends.
        os.kill(program, signal.SIGTERM)
        self.assertIsNotNone(self.wait_for(self.cage, 10), "the session outlived the program")

    @staticmethod
    def wait_for(proc, timeout):
        try:
            return proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None


if __name__ == "__main__":
    unittest.main()
