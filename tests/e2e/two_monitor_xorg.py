"""An X server of the test's own with two monitors side by side: Xorg with the dummy video driver,
whose configuration names two of the driver's outputs (DUMMY0 at the origin, the primary, and
DUMMY1 to its right, enabled). Xvfb cannot do this: its RandR ignores `xrandr --setmonitor`.

Xorg runs as root, on no virtual terminal, and reads no input device of the machine; keys and
clicks come through XTest as with Xvfb. openbox runs on it with key bindings that start marker
processes (Super+a, Alt+Tab), so that a test sees whether the desktop's shortcuts acted. Monitors
are unplugged and plugged in again with xrandr."""

import os
import shutil
import subprocess
import tempfile
import time

from Xlib import display as xdisplay
from Xlib.ext import randr

from tests.e2e.bound_display import OPENBOX_RC, MarkerFolder

XORG_CONF = """Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
    Option "Monitor-DUMMY0" "left"
    Option "Monitor-DUMMY1" "right"
EndSection
Section "Monitor"
    Identifier "left"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Option "PreferredMode" "{w}x{h}"
    Option "Position" "0 0"
    Option "Primary" "true"
EndSection
Section "Monitor"
    Identifier "right"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Option "PreferredMode" "{w}x{h}"
    Option "Position" "{w} 0"
    Option "Enable" "true"
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "left"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual {vw} {h}
    EndSubSection
EndSection
"""

class TwoMonitorXorg(MarkerFolder):
    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        self.dir = tempfile.mkdtemp(prefix="pibo-xorg2-")
        self.markers = os.path.join(self.dir, "markers")
        os.makedirs(self.markers)
        conf = os.path.join(self.dir, "xorg.conf")
        with open(conf, "w") as f:
            f.write(XORG_CONF.format(w=width, h=height, vw=2 * width))
        rread, rwrite = os.pipe()
        self.xorg = subprocess.Popen(
            ["setpriv", "--pdeathsig", "TERM", "--", "Xorg", "-displayfd", str(rwrite), "-config",
             conf, "-logfile", os.path.join(self.dir, "xorg.log"), "-noreset", "-novtswitch",
             "-sharevts", "-nolisten", "tcp"],
            pass_fds=(rwrite,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(rwrite)
        self.wm = None
        with os.fdopen(rread) as f:
            number = f.readline().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xorg with the dummy driver did not start (it runs as root)")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)
        rc = os.path.join(self.dir, "rc.xml")
        with open(rc, "w") as f:
            f.write(OPENBOX_RC.format(markers=self.markers))
        self.wm = subprocess.Popen(["setpriv", "--pdeathsig", "TERM", "--", "openbox",
                                    "--config-file", rc], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                break
            time.sleep(0.05)
        else:
            self.stop()
            raise RuntimeError("openbox did not start")
        if len(self.monitors()) != 2:
            monitors = self.monitors()
            self.stop()
            raise RuntimeError(f"Xorg shows {len(monitors)} monitors, not two")

    def monitors(self):
        """[(x, y, width, height, primary)] of the monitors the server shows now."""
        d = xdisplay.Display(self.display)
        try:
            found = randr.get_monitors(d.screen().root, True).monitors
            return [(m.x, m.y, m.width_in_pixels, m.height_in_pixels, bool(m.primary))
                    for m in found]
        finally:
            d.close()

    def xrandr(self, *args):
        subprocess.run(["xrandr", *args], env=self.env, check=True, capture_output=True,
                       timeout=10)

    def stop(self):
        for proc in (self.wm, self.xorg):
            if proc is not None and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)
