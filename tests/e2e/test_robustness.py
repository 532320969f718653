"""Robustness of the real program: hostile files in mypics/ and sounds/, a storm of keys through
XTest, an audio server that is missing, dies or comes back, a settings store that is broken or
out of reach, and a save that must not truncate the file it was started with.

The tests run as root, for whom file permissions do not hold; where a case needs them (an
unreadable picture, a read-only configuration folder), the program is started without the
capabilities that let root pass them (setpriv), so that the permissions bind it as any user.
"""

import ctypes
import ctypes.util
import os
import random
import signal
import stat
import struct
import subprocess
import tempfile
import time
import unittest
from unittest import mock

import numpy as np

from tests.e2e import harness
from tests.e2e.harness import (TONES, ProgramTestCase, Recording, make_run_folder,
                               write_tone)

APP_NAME = "Pibo's Multi-Media Application 1.0"
COMPANY = "Local AppWizard-Generated Applications"

# The sixteen colours of the built-in pictures.
BUILT_IN_COLOURS = {(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
                    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
                    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)}
OWN_COLOUR = (23, 201, 97)  # the colour of the test's own pictures, in no built-in picture


# ---------------------------------------------------------------------------------------------
# Files

def bmp_bytes(width, height, bits=24, colour=OWN_COLOUR, palette_size=None):
    """A bottom-up BMP file of one colour: 24 bits, or 8 bits with a colour table."""
    if bits == 24:
        stride = (width * 3 + 3) & ~3
        row = bytes([colour[2], colour[1], colour[0]]) * width
        row += b"\0" * (stride - len(row))
        table = b""
    else:
        stride = (width + 3) & ~3
        row = b"\1" * width + b"\0" * (stride - width)
        entries = palette_size or 2
        table = bytes([0, 0, 0, 0, colour[2], colour[1], colour[0], 0]) + b"\0" * 4 * (entries - 2)
    pixels_at = 14 + 40 + len(table)
    size = pixels_at + stride * height
    header = struct.pack("<2sIHHI", b"BM", size, 0, 0, pixels_at)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, stride * height, 0, 0,
                       len(table) // 4, 0)
    return header + info + table, row, height


def write_bmp(path, width, height, bits=24, colour=OWN_COLOUR):
    head, row, rows = bmp_bytes(width, height, bits, colour)
    with open(path, "wb") as f:
        f.write(head)
        chunk = row * min(rows, 256)
        left = rows
        while left > 0:
            n = min(left, 256)
            f.write(chunk[:len(row) * n])
            left -= n


def rle8_overrun():
    """An 8-bit RLE picture 16 pixels wide whose first run is 200 pixels long."""
    table = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    data = bytes([200, 1, 0, 0, 0, 1])
    pixels_at = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", pixels_at + len(data), 0, 0, pixels_at)
    info = struct.pack("<IiiHHIIiiII", 40, 16, 4, 1, 8, 1, len(data), 0, 0, 2, 0)
    return header + info + table + data


def huge_declared_bmp():
    """Headers that claim 16384 x 16384 pixels at 24 bits (768 MB) over a few bytes of pixels."""
    head, _, _ = bmp_bytes(16384, 16384)
    return head + b"\x55" * 300


def wav_header_only(data_size, rate=8000):
    """A 16-bit mono WAV header that claims `data_size` bytes of samples, with none after it."""
    fmt = struct.pack("<4sIHHIIHH", b"fmt ", 16, 1, 1, rate, rate * 2, 2, 16)
    riff_size = min(0xFFFFFFFF, 4 + len(fmt) + 8 + data_size)
    return struct.pack("<4sI4s", b"RIFF", riff_size, b"WAVE") + fmt + struct.pack(
        "<4sI", b"data", data_size)


def write_mp3_tone(path, freq, seconds=0.5, rate=44100):
    """An MP3 of a tone through libsndfile; False where the library cannot write MP3."""
    name = ctypes.util.find_library("sndfile")
    if not name:
        return False
    lib = ctypes.CDLL(name)

    class SfInfo(ctypes.Structure):
        _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int),
                    ("channels", ctypes.c_int), ("format", ctypes.c_int),
                    ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]

    info = SfInfo(0, rate, 1, 0x230000 | 0x0082, 0, 0)  # SF_FORMAT_MPEG | MPEG_LAYER_III
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    lib.sf_writef_short.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    if not lib.sf_format_check(ctypes.byref(info)):
        return False
    f = lib.sf_open(path.encode(), 0x20, ctypes.byref(info))  # SFM_WRITE
    if not f:
        return False
    t = np.arange(int(seconds * rate)) / rate
    samples = (0.5 * 32767 * np.sin(2 * np.pi * freq * t)).astype("<i2")
    lib.sf_writef_short(f, samples.ctypes.data, len(samples))
    lib.sf_close(f)
    return True


def snapshot(root):
    """Everything below root, as a comparable value: names, types, modes, contents, link targets."""
    found = {}
    if not os.path.lexists(root):
        return None
    for folder, dirs, files in os.walk(root, followlinks=False):
        for name in sorted(dirs) + sorted(files):
            path = os.path.join(folder, name)
            st = os.lstat(path)
            rel = os.path.relpath(path, root)
            if stat.S_ISLNK(st.st_mode):
                found[rel] = ("link", os.readlink(path))
            elif stat.S_ISDIR(st.st_mode):
                found[rel] = ("dir", stat.S_IMODE(st.st_mode))
            else:
                with open(path, "rb") as f:
                    found[rel] = ("file", stat.S_IMODE(st.st_mode), st.st_size, f.read())
    st = os.lstat(root)
    found["."] = (stat.S_IFMT(st.st_mode), stat.S_IMODE(st.st_mode))
    return found


# ---------------------------------------------------------------------------------------------
# The program under restrictions, a private audio server

class Restricted:
    """Starts the program through a wrapper: without root's permission-override capabilities
    (so that file modes bind it), and with environment variables removed. The wrapper execs the
    program, which keeps the process id the harness watches."""

    def __init__(self, workdir, unset=(), drop_permission_override=True):
        self.folder = tempfile.mkdtemp(prefix="wrap-", dir=workdir)
        real = os.path.abspath(os.path.join(harness.BUILD, "pibo"))
        command = ["exec"]
        if unset:
            command += ["env"] + [f"-u {name}" for name in unset]
        if drop_permission_override:
            command += ["setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"]
        command += [f'"{real}"', '"$@"']
        path = os.path.join(self.folder, "pibo")
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + " ".join(command) + "\n")
        os.chmod(path, 0o755)
        self._patch = mock.patch.object(harness, "BUILD", self.folder)

    def __enter__(self):
        self._patch.start()
        return self

    def __exit__(self, *exc):
        self._patch.stop()


class PulseServer:
    """A PulseAudio server of the test's own with a null sink "pibo", on a socket in a private
    folder, so that it can be killed and started again. Only its own process is ever killed."""

    def __init__(self, folder):
        self.folder = folder
        self.runtime = os.path.join(folder, "runtime")
        self.address = f"unix:{self.runtime}/pulse/native"
        self.proc = None

    def start(self):
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        home = os.path.join(self.folder, "home")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=home)
        env.pop("DISPLAY", None)
        env.pop("PULSE_SERVER", None)
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
             "--use-pid-file=no", "--realtime=no", "--high-priority=no", "--log-target=stderr",
             "--load=module-native-protocol-unix",
             "--load=module-null-sink sink_name=pibo rate=48000 format=s16le channels=2"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=harness.dies_with_parent)
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            r = subprocess.run(["pactl", f"--server={self.address}", "set-default-sink", "pibo"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if r.returncode == 0:
                return
            time.sleep(0.05)
        raise AssertionError("the private PulseAudio server did not start")

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        self.proc = None


class ServerRecording(Recording):
    """The harness's recording, from a given server's monitor."""

    def __init__(self, server):
        super().__init__(server)


# ---------------------------------------------------------------------------------------------
# Looking at the window

class RobustCase(ProgramTestCase):
    maxDiff = 3000

    def setUp(self):
        super().setUp()
        self.runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        # The audio library makes a cookie in the configuration folder when it finds none; a
        # desktop session has one already, and so do the tests, so that the folders they check
        # hold only what the program itself would make.
        cookie = os.path.join(self.workdir, "pulse-cookie")
        with open(cookie, "wb") as f:
            f.write(os.urandom(256))
        self.env = {"XDG_RUNTIME_DIR": self.runtime, "PULSE_COOKIE": cookie}

    def probe(self, p):
        """A few small patches of the client area: cheap to grab, and any new picture changes
        at least one of them."""
        x, y, w, h = self.client_rect(p)
        spots = [(x + w * i // 6, y + h * j // 4) for i in (1, 3, 5) for j in (1, 2, 3)]
        return b"".join(self.x11.root.get_image(sx, sy, 24, 24, 2, 0xFFFFFFFF).data
                        for sx, sy in spots)

    def wait_change(self, p, before, timeout=3.0):
        """Seconds until the probe differs from `before`, or None."""
        start = time.monotonic()
        while time.monotonic() - start < timeout:
            if self.probe(p) != before:
                return time.monotonic() - start
            time.sleep(0.005)
        return None

    def press(self, p, key, settle=True):
        self.x11.tap(key, hold=0.02, gap=0.02)
        return self.wait_settled(p) if settle else None

    def close(self, p):
        """Alt+F4; the program must end with status 0."""
        self.assertTrue(p.alive(), "the program died")
        self.x11.tap("Alt_L", "F4")
        status, _, err = p.finish(timeout=10)
        self.assertEqual(status, 0, err)
        return err

    def use_own_pictures(self, p):
        """The View menu's first item (own pictures), by keyboard: Alt+V opens the menu, Return
        chooses it."""
        self.x11.tap("Alt_L", "v", hold=0.1, gap=0.3)
        self.x11.tap("Return", gap=0.3)
        self.wait_settled(p)


def colours(shot):
    return {tuple(int(v) for v in c) for c in np.unique(shot.reshape(-1, 3), axis=0)}


# ---------------------------------------------------------------------------------------------

class HostileOwnPictures(RobustCase):
    """A picture folder full of files no loader should accept: every one shows the key's
    built-in picture, the good ones beside them still show, and the program lives on."""

    def make_pictures(self, folder):
        def put(name, data):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        head, row, rows = bmp_bytes(64, 48)
        whole = head + row * rows
        put("A.bmp", b"")                                   # zero bytes
        put("B.bmp", whole[:len(head) + len(row) * 10 + 7])  # half copied
        put("C.bmp", huge_declared_bmp())                   # huge declared size
        put("D.bmp", rle8_overrun())                        # RLE run past its row
        os.mkdir(os.path.join(folder, "E.bmp"))             # a folder
        put("F.bmp", whole)                                 # unreadable (below)
        os.chmod(os.path.join(folder, "F.bmp"), 0)
        os.symlink("H.bmp", os.path.join(folder, "G.bmp"))  # a loop of links
        os.symlink("G.bmp", os.path.join(folder, "H.bmp"))
        os.mkfifo(os.path.join(folder, "I.bmp"))            # a pipe nobody writes
        with open(os.path.join(folder, "J.bmp"), "wb") as f:  # 300 MB, over the file limit
            f.write(head)
            f.truncate(300 << 20)
        put("K.bmp", whole)                                 # good
        # A camera's 40-megapixel picture, 8 bits: large, but within the limits, so it shows.
        write_bmp(os.path.join(folder, "M.bmp"), 7296, 5472, bits=8)
        return "ABCDEFGHIJ"

    def test_hostile_files_show_the_built_in_pictures_and_good_ones_still_show(self):
        run = make_run_folder(os.path.join(self.workdir, "run"))
        hostile = self.make_pictures(os.path.join(run, "mypics"))
        with Restricted(self.workdir):
            p = self.start(run_folder=run, env=self.env)
        self.wait_settled(p)

        # The built-in pictures first, with own pictures off.
        reference = {}
        for key in hostile:
            reference[key] = self.press(p, key.lower())
            self.assertLessEqual(colours(reference[key]), BUILT_IN_COLOURS)

        self.use_own_pictures(p)
        shown = self.press(p, "k")
        self.assertEqual(colours(shown), {OWN_COLOUR}, "own pictures mode is not on")
        for key in hostile:
            with self.subTest(picture=f"{key}.bmp"):
                shown = self.press(p, key.lower())
                self.assertTrue(np.array_equal(shown, reference[key]),
                                f"{key}.bmp did not give the built-in picture")
        # Reading 40 megapixels holds the window for a moment, longer on a loaded machine, and
        # the old picture stays still meanwhile: wait for the new one rather than for stillness.
        self.x11.tap("m", hold=0.02, gap=0.02)
        deadline = time.monotonic() + 10
        while colours(self.shot(p)) != {OWN_COLOUR} and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(colours(self.wait_settled(p)), {OWN_COLOUR},
                         "the 40-megapixel picture is not shown")
        self.assertTrue(p.alive())
        self.close(p)


class HostileSounds(RobustCase):
    """A sound folder of broken files: each key whose sound cannot play gives the default sound;
    a renamed MP3 plays as what it is."""

    def test_broken_sounds_give_the_default_sound(self):
        run = make_run_folder(os.path.join(self.workdir, "run"))
        folder = os.path.join(run, "sounds")

        def put(name, data):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        put("A.wav", b"")
        put("B.wav", wav_header_only(1600)[:30])                     # cut inside the header
        put("C.wav", wav_header_only(0xFFFFFFF0))                    # claims 4 GB, holds nothing
        os.remove(os.path.join(folder, "D.wav"))
        os.mkdir(os.path.join(folder, "D.wav"))                      # a folder
        os.chmod(os.path.join(folder, "E.wav"), 0)                   # unreadable
        os.remove(os.path.join(folder, "F.wav"))
        os.symlink("F.wav", os.path.join(folder, "F.wav"))           # a link to itself
        put("G.wav", random.Random(7).randbytes(5000))  # noise
        broken = "ABCDEFG"
        # Debian's libsndfile writes MP3; without it this case would quietly test one sound less.
        self.assertTrue(write_mp3_tone(os.path.join(folder, "H.wav"), TONES["H.wav"]),
                        "libsndfile cannot write the MP3 this case needs")

        rec = Recording()
        try:
            with Restricted(self.workdir):
                p = self.start(run_folder=run, env=self.env)
            time.sleep(1.0)  # the start-up sound
            pressed = {}
            for key in broken + "HK":
                pressed[key] = time.monotonic()
                self.x11.tap(key.lower())
                time.sleep(0.8)
        finally:
            rec.stop()
        for key, t in pressed.items():
            with self.subTest(sound=f"{key}.wav"):
                heard = rec.tones_heard(start=rec.at(t), end=rec.at(t) + 0.75)
                expected = "default" if key in broken else f"{key}.wav"
                self.assertEqual(heard, [expected])
        self.close(p)


class KeyStorm(RobustCase):
    """2,000 key presses and releases through XTest as fast as they come: the program lives through
    them, shows the last key's picture promptly and then nothing more (no paint or sound left
    over), answers the next key at once, and holds no more memory than before. How soon after the
    last key the window settles is a speed figure, measured by bench/e2e_bench.py ("storm"); the
    bound here only catches a backlog of whole seconds."""

    KEYS = ([chr(c) for c in range(ord("a"), ord("z") + 1)] + [str(d) for d in range(10)]
            + ["space", "Return", "Tab", "BackSpace", "Escape", "Shift_L", "Control_L",
               "Caps_Lock", "Up", "Down", "Left", "Right", "Home", "End", "Insert", "Delete",
               "Prior", "Next"] + [f"F{n}" for n in (1, 2, 3, 4, 5, 7, 8, 9, 11, 12)]
            + [f"KP_{d}" for d in range(10)])

    def test_the_program_lives_through_a_flood_and_settles_after_the_last_key(self):
        p = self.start(env=self.env)
        time.sleep(1.0)
        codes = [self.x11.keycode(k) for k in self.KEYS if k != "q"]
        q = self.x11.keycode("q")
        rng = random.Random(2024)
        fake = harness.xtest.fake_input
        d = self.x11.d

        def storm(presses):
            for _ in range(presses):
                code = rng.choice(codes)
                fake(d, harness.X.KeyPress, code)
                fake(d, harness.X.KeyRelease, code)
                d.flush()
            # The last key is Q, whose picture the test knows.
            fake(d, harness.X.KeyPress, q)
            fake(d, harness.X.KeyRelease, q)
            d.sync()

        storm(200)  # warm-up: every picture and sound has been through once
        self.wait_settled(p)
        q_probe = self.probe(p)
        rss_before = p.rss_kib()

        start = time.monotonic()
        storm(2000)
        sent = time.monotonic()
        # The program works off the queue in order; Q's picture shows when it took the last key.
        taken = None
        while time.monotonic() - sent < 60:
            if self.probe(p) == q_probe:
                taken = time.monotonic()
                break
            self.assertTrue(p.alive(), "the program died in the storm")
            time.sleep(0.005)
        self.assertIsNotNone(taken, "the last key of the storm never showed its picture")
        # A generous bound: a program that paints every key falls seconds behind, a loaded
        # machine only a fraction of one.
        self.assertLess(taken - sent, 3.0, "the program fell behind the keys")
        # From then on nothing may change: no paint or sound left over from the storm.
        changed = None
        while time.monotonic() - taken < 1.0:
            if self.probe(p) != q_probe:
                changed = time.monotonic() - taken
                break
        self.assertIsNone(changed, f"the window changed {changed} s after the last key showed")
        print(f"\n    2,000 keys sent in {sent - start:.2f} s; the last one showed "
              f"{taken - sent:.2f} s after it was sent", flush=True)

        # Still responsive: one more key shows its picture at once.
        before = self.probe(p)
        self.x11.tap("b", hold=0.02, gap=0)
        delay = self.wait_change(p, before, timeout=2.0)
        self.assertIsNotNone(delay, "a key after the storm changed nothing")

        self.wait_settled(p)
        grown = p.rss_kib() - rss_before
        self.assertLess(grown, 8 * 1024, f"RSS grew by {grown} KiB over 2,000 keys")
        self.close(p)


class AudioServerFaults(RobustCase):
    """The program with no audio server, with one killed in the middle of a sound and started
    again: it never hangs or dies, its window keeps answering keys, and sound comes back."""

    def responsive(self, p, keys):
        """Each key changes the window: within a frame on a quiet machine, within two seconds here."""
        for key in keys:
            before = self.probe(p)
            t = time.monotonic()
            self.x11.tap(key, hold=0.02, gap=0)
            # The wait is the bound: a key blocked behind the audio server shows nothing in it.
            delay = self.wait_change(p, before, timeout=2.0)
            self.assertIsNotNone(delay, f"key {key} changed nothing within 2 s")
            self.assertLess(time.monotonic() - t, 3.0, "the key press itself was held up")
            time.sleep(0.1)

    def until_heard(self, server, p, key, tries=6):
        """Presses the key until its tone is heard on the server; the number of presses used."""
        rec = ServerRecording(server.address)
        try:
            times = []
            for _ in range(tries):
                times.append(time.monotonic())
                self.x11.tap(key.lower())
                time.sleep(1.0)
        finally:
            rec.stop()
        for i, t in enumerate(times):
            if rec.heard(f"{key}.wav", start=rec.at(t), end=rec.at(t) + 1.0) >= 0.1:
                return i + 1
        return None

    def test_no_server_at_start_then_one_comes(self):
        server = PulseServer(os.path.join(self.workdir, "pulse"))
        self.addCleanup(server.kill)
        env = dict(self.env, PULSE_SERVER=server.address)
        start = time.monotonic()
        p = self.start(env=env)
        self.assertLess(time.monotonic() - start, 10.0)
        self.responsive(p, ["a", "space", "7", "F1", "z"])

        # The first key after the server came is heard: each request tries the server again.
        server.start()
        self.assertEqual(self.until_heard(server, p, "Q", tries=2), 1,
                         "the first key after the server came was not heard")
        self.responsive(p, ["w", "F2"])
        self.close(p)

    def test_server_killed_in_a_sound_and_started_again(self):
        server = PulseServer(os.path.join(self.workdir, "pulse"))
        self.addCleanup(server.kill)
        server.start()
        run = make_run_folder(os.path.join(self.workdir, "run"))
        write_tone(os.path.join(run, "sounds", "L.wav"), TONES["L.wav"], seconds=6.0)
        p = self.start(run_folder=run, env=dict(self.env, PULSE_SERVER=server.address))
        self.assertEqual(self.until_heard(server, p, "A", tries=2), 1)

        self.x11.tap("l")
        time.sleep(1.0)  # the long sound plays
        server.kill()
        self.responsive(p, ["a", "space", "b", "Return", "c"])
        time.sleep(0.5)
        self.assertTrue(p.alive())

        server.start()
        self.assertEqual(self.until_heard(server, p, "R", tries=2), 1,
                         "the first key after the server came back was not heard")
        self.responsive(p, ["d", "F3"])
        self.close(p)


class SettingsFaults(RobustCase):
    """A broken or unreachable settings store: the program starts, runs, ends with status 0, and
    leaves whatever was there byte for byte."""

    def settings_file(self, config):
        return os.path.join(config, COMPANY, APP_NAME + ".conf")

    def run_once(self, env=None, unset=(), restricted=False):
        if unset or restricted:
            with Restricted(self.workdir, unset, drop_permission_override=restricted):
                p = self.start(env=dict(self.env, **(env or {})))
        else:
            p = self.start(env=dict(self.env, **(env or {})))
        time.sleep(0.3)
        self.assertTrue(p.alive())
        err = self.close(p)
        return p, err

    def test_broken_stores_are_left_as_they_were(self):
        def corrupt(config):
            os.makedirs(os.path.join(config, COMPANY))
            with open(self.settings_file(config), "wb") as f:
                f.write(random.Random(3).randbytes(3000))  # binary, NUL bytes and all

        def cut_short(config):
            os.makedirs(os.path.join(config, COMPANY))
            with open(self.settings_file(config), "wb") as f:
                f.write(b"[Settings]\nPreviewPa")

        def oversized(config):
            os.makedirs(os.path.join(config, COMPANY))
            with open(self.settings_file(config), "wb") as f:
                f.write(b"[Settings]\nPreviewPages=5\n")
                f.truncate(3 << 20)

        def folder_instead(config):
            os.makedirs(self.settings_file(config))
            with open(os.path.join(self.settings_file(config), "inside"), "w") as f:
                f.write("kept")

        def company_is_a_file(config):
            os.makedirs(config, exist_ok=True)
            with open(os.path.join(config, COMPANY), "w") as f:
                f.write("not a folder")

        def dangling_link(config):
            os.makedirs(os.path.join(config, COMPANY))
            os.symlink("/nonexistent/pibo.conf", self.settings_file(config))

        for name, make in [("corrupt", corrupt), ("cut short", cut_short),
                           ("oversized", oversized), ("a folder instead", folder_instead),
                           ("company key is a file", company_is_a_file),
                           ("dangling link", dangling_link)]:
            with self.subTest(fault=name):
                config = os.path.join(self.workdir, "config-" + name.replace(" ", "-"))
                os.makedirs(config, exist_ok=True)
                make(config)
                before = snapshot(config)
                self.run_once(env={"XDG_CONFIG_HOME": config})
                self.assertEqual(snapshot(config), before)

    def test_read_only_config_folders(self):
        # Nothing there yet, and the folder read-only: nothing is made.
        empty = os.path.join(self.workdir, "ro-empty")
        os.makedirs(empty)
        os.chmod(empty, 0o555)
        # A store with a value, all read-only: read as nothing and not touched.
        full = os.path.join(self.workdir, "ro-full")
        os.makedirs(os.path.join(full, COMPANY))
        with open(self.settings_file(full), "w") as f:
            f.write("[Other]\nx=1\n")
        os.chmod(self.settings_file(full), 0o444)
        os.chmod(os.path.join(full, COMPANY), 0o555)
        os.chmod(full, 0o555)
        for config in (empty, full):
            with self.subTest(config=os.path.basename(config)):
                before = snapshot(config)
                self.run_once(env={"XDG_CONFIG_HOME": config}, restricted=True)
                self.assertEqual(snapshot(config), before)

    def test_config_home_unset_or_pointing_nowhere(self):
        home = os.path.join(self.workdir, "home")
        home_config = os.path.join(home, ".config")
        os.makedirs(os.path.join(home_config, COMPANY), exist_ok=True)
        with open(self.settings_file(home_config), "w") as f:
            f.write("; kept\n[Settings]\nPreviewPages=5\n")
        a_file = os.path.join(self.workdir, "a-file")
        with open(a_file, "w") as f:
            f.write("not a folder\n")
        run = make_run_folder(os.path.join(self.workdir, "run"))
        cases = [
            ("unset", {}, ("XDG_CONFIG_HOME",)),
            ("empty", {"XDG_CONFIG_HOME": ""}, ()),
            ("relative", {"XDG_CONFIG_HOME": "relative/config"}, ()),
            ("below a file", {"XDG_CONFIG_HOME": os.path.join(a_file, "config")}, ()),
        ]
        for name, env, unset in cases:
            with self.subTest(case=name):
                before_home, before_file = snapshot(home), snapshot(a_file)
                before_run = snapshot(run)
                p = None
                if unset:
                    with Restricted(self.workdir, unset, drop_permission_override=False):
                        p = self.start(run_folder=run, env=dict(self.env, **env))
                else:
                    p = self.start(run_folder=run, env=dict(self.env, **env))
                time.sleep(0.3)
                self.close(p)
                # The fallback store is ~/.config, whose value 5 is written back unchanged.
                self.assertEqual(snapshot(home), before_home)
                self.assertEqual(snapshot(a_file), before_file)
                self.assertEqual(snapshot(run), before_run, "something was made in the run folder")


class SaveNeverTruncates(RobustCase):
    def test_ctrl_s_on_an_opened_file_leaves_it_byte_for_byte(self):
        doc = os.path.join(self.workdir, "notes.txt")
        with open(doc, "wb") as f:
            f.write(b"a family's notes, which the program must never empty\n")
        before = snapshot(doc)
        p = self.start(args=[doc], env=self.env, title="notes.txt - Pibo")
        time.sleep(0.3)
        self.x11.tap("Control_L", "s")
        time.sleep(0.5)
        self.assertEqual(self.x11.window_title(p.window), "notes.txt - Pibo")
        self.close(p)
        self.assertEqual(snapshot(doc), before)


if __name__ == "__main__":
    unittest.main()
