"""A headless sway of the test's own with two outputs side by side (HEADLESS-1 at the origin,
HEADLESS-2 to its right), started as scripts/lib/wayland.sh starts the suite's: wlroots' headless
backend, software rendering, no Xwayland, no key bindings, and as the unprivileged user "nobody"
when the tests run as root. Its IPC socket lets a test add outputs, move the cursor and click,
bind keys, and read the window tree."""

import json
import os
import shutil
import subprocess
import tempfile
import time

CONFIG = """xwayland disable
output HEADLESS-1 resolution {w}x{h} position 0 0
output HEADLESS-2 resolution {w}x{h} position {w} 0
default_border none
default_floating_border none
focus_follows_mouse no
"""


class TwoOutputSway:
    def __init__(self, width=1280, height=720):
        self.width, self.height = width, height
        self.dir = tempfile.mkdtemp(prefix="pibo-sway2-")
        os.chmod(self.dir, 0o700)
        config = os.path.join(self.dir, "config")
        with open(config, "w") as f:
            f.write(CONFIG.format(w=width, h=height))
        as_user = []
        if os.getuid() == 0:
            shutil.chown(self.dir, "nobody", "nogroup")
            os.chmod(config, 0o644)
            as_user = ["--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        env = {"PATH": "/usr/bin:/bin", "HOME": self.dir, "XDG_RUNTIME_DIR": self.dir,
               "WLR_BACKENDS": "headless", "WLR_HEADLESS_OUTPUTS": "2",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman",
               "PIBO_TEST_RUN": os.environ.get("PIBO_TEST_RUN", "")}
        self.log = open(self.dir + ".log", "w")
        self.proc = subprocess.Popen(
            ["setpriv", "--pdeathsig", "TERM", *as_user, "sway", "--config", config],
            env=env, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 10
        self.socket = self.ipc = None
        while time.monotonic() < deadline and self.proc.poll() is None:
            names = os.listdir(self.dir)
            sockets = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            ipcs = [n for n in names if n.startswith("sway-ipc.")]
            if sockets and ipcs:
                socket = os.path.join(self.dir, sockets[0])
                probe = subprocess.run(["grim", "-t", "ppm", "-"], capture_output=True,
                                       env=dict(os.environ, WAYLAND_DISPLAY=socket))
                if probe.returncode == 0 and len(self.active_outputs_or_none(ipcs[0])) == 2:
                    self.socket, self.ipc = socket, os.path.join(self.dir, ipcs[0])
                    return
            time.sleep(0.05)
        self.stop()
        raise RuntimeError("sway with two outputs did not start")

    def active_outputs_or_none(self, ipc_name):
        out = subprocess.run(["swaymsg", "-s", os.path.join(self.dir, ipc_name), "-t",
                              "get_outputs"], capture_output=True, text=True, timeout=10)
        try:
            return [o for o in json.loads(out.stdout) if o.get("active")]
        except ValueError:
            return []

    def msg(self, *args):
        """swaymsg's answer, parsed; a command that fails raises."""
        out = subprocess.run(["swaymsg", "-s", self.ipc, "-r", *args], capture_output=True,
                             text=True, timeout=10)
        answer = json.loads(out.stdout) if out.stdout.strip() else None
        if isinstance(answer, list) and answer and isinstance(answer[0], dict) \
                and answer[0].get("success") is False:
            raise RuntimeError(f"swaymsg {' '.join(args)}: {answer[0].get('error')}")
        return answer

    def outputs(self):
        """{name: (x, y, width, height)} of the active outputs."""
        return {o["name"]: (o["rect"]["x"], o["rect"]["y"], o["rect"]["width"],
                            o["rect"]["height"])
                for o in self.msg("-t", "get_outputs") if o.get("active")}

    def windows(self):
        """[(title, output, (x, y, width, height), focused, fullscreen)] of every window."""
        found = []

        def walk(node, output):
            if node.get("type") == "output":
                output = node["name"]
            if node.get("type") in ("con", "floating_con") and node.get("pid"):
                r = node["rect"]
                found.append((node.get("name"), output, (r["x"], r["y"], r["width"], r["height"]),
                              node.get("focused", False), node.get("fullscreen_mode", 0) != 0))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child, output)

        walk(self.msg("-t", "get_tree"), None)
        return found

    def click(self, x, y):
        """The seat's cursor moved to (x, y) in layout coordinates and the left button clicked."""
        self.msg("seat", "-", "cursor", "set", str(x), str(y))
        self.msg("seat", "-", "cursor", "press", "button1")
        self.msg("seat", "-", "cursor", "release", "button1")

    def marker_binding(self, keys, name):
        """Binds keys to make a marker file; the path the file appears at."""
        path = os.path.join(self.dir, "marker-" + name)
        self.msg("bindsym", keys, "exec", "touch", path)
        return path

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)
        try:
            os.unlink(self.dir + ".log")
        except OSError:
            pass
