"""An X display of its own whose window manager has key bindings that act: Xvfb on a free display
with openbox, whose Super+a and Alt+Tab bindings each start a marker process."""

import os
import shutil
import subprocess
import tempfile
import time

OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="W-a"><action name="Execute"><command>touch {markers}/super</command></action></keybind>
    <keybind key="A-Tab"><action name="Execute"><command>touch {markers}/alt-tab</command></action></keybind>
  </keyboard>
  <mouse></mouse>
</openbox_config>
"""


class MarkerFolder:
    """The folder `markers` whose files the window manager's or compositor's test bindings touch:
    a file there says that binding acted."""

    def marker(self, name):
        return os.path.exists(os.path.join(self.markers, name))

    def clear_markers(self):
        for name in os.listdir(self.markers):
            os.unlink(os.path.join(self.markers, name))


class BoundDisplay(MarkerFolder):
    """Xvfb on a free display with openbox whose key bindings start marker processes."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="pibo-lock-display-")
        self.markers = os.path.join(self.dir, "markers")
        os.makedirs(self.markers)
        rread, rwrite = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(rwrite), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(rwrite,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(rwrite)
        with os.fdopen(rread) as f:
            self.display = ":" + f.readline().strip()
        rc = os.path.join(self.dir, "rc.xml")
        with open(rc, "w") as f:
            f.write(OPENBOX_RC.format(markers=self.markers))
        env = dict(os.environ, DISPLAY=self.display)
        self.wm = subprocess.Popen(["openbox", "--config-file", rc], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                break
            time.sleep(0.05)
        else:
            self.stop()
            raise RuntimeError("openbox did not start")

    def stop(self):
        for proc in (self.wm, self.xvfb):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)
