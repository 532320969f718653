"""The menu's start, `pibo-launch` as `cmake --install` puts it beside the program: the family's
folder made on a fresh HOME, a parent's files kept, the folder remade, an updated shipped sound
brought in, the unwritable case, and the language chosen from the environment or by the documented
command. The program runs on Qt's offscreen platform without sound; a start is over once the
folder's record has been written anew (the care runs after the window is up), and reports where it
started and with which arguments as the program's /proc entries tell."""

import filecmp
import os
import shutil
import subprocess
import tempfile
import time
import types
import unittest

from tests.e2e import harness
from tests.e2e.test_install import install_into

SPOKEN = [f"{c}.wav" for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"]
# What Qt's offscreen platform says about any window; not the program's.
OFFSCREEN_NOTE = "This plugin does not support propagateSizeHints()\n"


class LauncherTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="pibo-launcher-")
        os.chmod(cls.root, 0o755)  # the unwritable case runs the launcher as another user
        cls.prefix = os.path.join(cls.root, "prefix")
        install_into(cls.prefix)
        cls.shipped = os.path.join(cls.prefix, "share", "pibo")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="home-", dir=self.root)
        os.chmod(self.home, 0o755)
        self.folder = os.path.join(self.home, ".local", "share", "pibo")

    def tearDown(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def launch(self, *args, user=None, **env):
        base = {"PATH": "/usr/bin:/bin", "HOME": self.home, "LANG": "C.UTF-8",
                "QT_QPA_PLATFORM": "offscreen", "SDL_AUDIODRIVER": "dummy"}
        runtime = tempfile.mkdtemp(prefix="runtime-", dir=self.home)
        if user:
            os.chown(runtime, int(user), int(user))
        base["XDG_RUNTIME_DIR"] = runtime
        command = [os.path.join(self.prefix, "bin", "pibo-launch"), *args]
        if user:
            command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups",
                       *command]
        env = {k: v for k, v in dict(base, **env).items() if v is not None}
        data = env.get("XDG_DATA_HOME", "")
        folder = os.path.join(data if data.startswith("/") else
                              os.path.join(self.home, ".local", "share"), "pibo")
        before = self.record_of(folder)
        proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, env=env, cwd=self.root)
        started = None
        deadline = time.monotonic() + 30
        while proc.poll() is None and time.monotonic() < deadline:
            try:
                cwd = os.readlink(f"/proc/{proc.pid}/cwd")
                with open(f"/proc/{proc.pid}/cmdline", "rb") as f:
                    argv = f.read().split(b"\0")[:-1]
            except OSError:
                break  # it ended meanwhile
            # Started once it is in a folder of its own and, in the family's folder, once the
            # folder's care wrote its record anew.
            if cwd != self.root and (cwd != folder or self.record_of(folder) not in (None, before)):
                started = (cwd, [a.decode() for a in argv[1:]])
                break
            time.sleep(0.02)
        if proc.poll() is None:
            proc.terminate()
        out, err = proc.communicate(timeout=30)
        if started is None:
            return types.SimpleNamespace(returncode=proc.returncode, stdout=out, stderr=err)
        cwd, argv = started
        return types.SimpleNamespace(
            returncode=0, stdout=f"started in {cwd} with {len(argv)}: {' '.join(argv)}\n" + out,
            stderr=err.replace(OFFSCREEN_NOTE, ""))

    @staticmethod
    def record_of(folder):
        """The identity of the folder's record of shipped files, which every care writes anew."""
        try:
            st = os.stat(os.path.join(folder, ".shipped"))
            return (st.st_ino, st.st_mtime_ns)
        except OSError:
            return None

    def started_in(self, result):
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.startswith("started in "), result.stdout + result.stderr)
        return result.stdout[len("started in "):].split(" with ")[0]

    def speaks(self, language):
        """Whether every letter and digit in the folder is the shipped one of that language."""
        shipped = os.path.join(self.shipped, "sounds" if language == "en" else f"languages/{language}")
        return all(filecmp.cmp(os.path.join(self.folder, "sounds", n), os.path.join(shipped, n),
                               shallow=False) for n in SPOKEN)

    def test_fresh_home_gets_a_folder_of_its_own_and_starts_there(self):
        result = self.launch("--lock", "two words")
        self.assertEqual(self.started_in(result), self.folder)
        self.assertIn("with 2: --lock two words", result.stdout)
        self.assertEqual(result.stderr, "")
        self.assertEqual(sorted(os.listdir(os.path.join(self.folder, "sounds"))),
                         sorted(harness.SOUND_NAMES))
        for name in harness.SOUND_NAMES:
            self.assertTrue(filecmp.cmp(os.path.join(self.folder, "sounds", name),
                                        os.path.join(self.shipped, "sounds", name), shallow=False))
        mypics = sorted(os.listdir(os.path.join(self.folder, "mypics")))
        self.assertEqual(mypics, sorted(os.listdir(os.path.join(self.shipped, "mypics"))))
        self.assertIn("README.txt", mypics)
        self.assertTrue(any(n.endswith(".bmp") for n in mypics))
        # Copies, not links: a parent can overwrite one in place.
        self.assertFalse(os.path.islink(os.path.join(self.folder, "sounds", "A.wav")))
        self.assertTrue(os.access(os.path.join(self.folder, "sounds", "A.wav"), os.W_OK))

    def test_a_parents_files_are_kept_and_missing_ones_come_back(self):
        self.started_in(self.launch())
        own = {"sounds/A.wav": b"a recording", "mypics/A.bmp": b"a photo",
               "mypics/Z.bmp": b"a new picture"}
        for rel, data in own.items():
            with open(os.path.join(self.folder, rel), "wb") as f:
                f.write(data)
        os.remove(os.path.join(self.folder, "sounds", "B.wav"))
        os.remove(os.path.join(self.folder, "mypics", "B.bmp"))
        os.remove(os.path.join(self.folder, "sounds", "C.wav"))
        os.symlink("/nonexistent", os.path.join(self.folder, "sounds", "C.wav"))
        self.assertEqual(self.started_in(self.launch()), self.folder)
        for rel, data in own.items():
            with open(os.path.join(self.folder, rel), "rb") as f:
                self.assertEqual(f.read(), data, rel)
        for name in ("B.wav", "C.wav"):  # a sound deleted or broken is the shipped one again
            self.assertTrue(filecmp.cmp(os.path.join(self.folder, "sounds", name),
                                        os.path.join(self.shipped, "sounds", name), shallow=False))
        # An example picture the parent deleted stays deleted: the key shows the built-in one.
        self.assertFalse(os.path.exists(os.path.join(self.folder, "mypics", "B.bmp")))

    def test_a_missing_folder_is_made_again(self):
        self.started_in(self.launch())
        for gone in ("", "sounds", "mypics"):
            with self.subTest(removed=gone or "the whole folder"):
                shutil.rmtree(os.path.join(self.folder, gone))
                self.assertEqual(self.started_in(self.launch()), self.folder)
                self.assertEqual(len(os.listdir(os.path.join(self.folder, "sounds"))),
                                 len(harness.SOUND_NAMES))
                self.assertIn("B.bmp", os.listdir(os.path.join(self.folder, "mypics")))

    def test_an_updated_shipped_sound_reaches_a_copy_the_parent_left_alone(self):
        self.started_in(self.launch())
        with open(os.path.join(self.folder, "sounds", "tab.wav"), "wb") as f:
            f.write(b"the parent's tab")
        saved = {}
        try:
            for name in ("space.wav", "tab.wav"):
                path = os.path.join(self.shipped, "sounds", name)
                with open(path, "rb") as f:
                    saved[path] = f.read()
                with open(path, "ab") as f:
                    f.write(b"\0\0")  # a new release of the sound
            self.started_in(self.launch())
            self.assertTrue(filecmp.cmp(os.path.join(self.folder, "sounds", "space.wav"),
                                        os.path.join(self.shipped, "sounds", "space.wav"),
                                        shallow=False))
            with open(os.path.join(self.folder, "sounds", "tab.wav"), "rb") as f:
                self.assertEqual(f.read(), b"the parent's tab")
        finally:
            for path, data in saved.items():
                with open(path, "wb") as f:
                    f.write(data)

    def test_unwritable_data_home_says_so_and_starts_from_the_shipped_folder(self):
        data = os.path.join(self.home, "readonly")
        os.makedirs(data)
        os.chmod(data, 0o555)
        # Permissions do not stop root: then the launcher runs as an unprivileged user.
        user = "65534" if os.geteuid() == 0 else None
        result = self.launch(user=user, XDG_DATA_HOME=data)
        self.assertEqual(self.started_in(result), self.shipped)
        self.assertIn("cannot make the family's folder", result.stderr)
        self.assertIn(os.path.join(data, "pibo"), result.stderr)
        self.assertIn(f"starting from the shipped folder {self.shipped}", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(data, "pibo")))

    def test_data_home_from_xdg_data_home_when_absolute(self):
        data = os.path.join(self.home, "data")
        self.assertEqual(self.started_in(self.launch(XDG_DATA_HOME=data)),
                         os.path.join(data, "pibo"))
        shutil.rmtree(data)
        self.assertEqual(self.started_in(self.launch(XDG_DATA_HOME="relative/data")), self.folder)

    def test_a_new_folder_speaks_the_users_language(self):
        cases = [
            ({"LANG": "de_DE.UTF-8"}, "de"),
            ({"LANG": "pt_BR.UTF-8"}, "pt_BR"),
            ({"LANG": "pt_PT.UTF-8"}, "pt"),
            ({"LANG": "sv_SE.UTF-8@euro"}, "sv"),
            ({"LANG": "ja_JP.UTF-8"}, "en"),   # a language without a set
            ({"LANG": "C"}, "en"),
            ({"LANG": None}, "en"),
            ({"LANG": "de_DE.UTF-8", "LC_ALL": "fr_FR.UTF-8"}, "fr"),
            ({"LANG": "de_DE.UTF-8", "LANGUAGE": "xx:nl_NL:de"}, "nl"),
            ({"LANG": "../../x", "LANGUAGE": "../sounds"}, "en"),
        ]
        for env, language in cases:
            with self.subTest(env=env):
                shutil.rmtree(self.folder, ignore_errors=True)
                self.started_in(self.launch(**env))
                self.assertTrue(self.speaks(language), f"not speaking {language}")
        # The folder keeps its language when the user's changes.
        shutil.rmtree(self.folder)
        self.started_in(self.launch(LANG="de_DE.UTF-8"))
        self.started_in(self.launch(LANG="it_IT.UTF-8"))
        self.assertTrue(self.speaks("de"))

    def test_the_language_command_switches_and_keeps_a_parents_recording(self):
        self.started_in(self.launch(LANG="de_DE.UTF-8"))
        with open(os.path.join(self.folder, "sounds", "M.wav"), "wb") as f:
            f.write(b"Mama")
        result = self.launch("--language", "fr")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("started in", result.stdout)  # it switches, it does not start the program
        self.assertIn("'fr'", result.stdout)
        for name in SPOKEN:
            if name != "M.wav":
                self.assertTrue(filecmp.cmp(os.path.join(self.folder, "sounds", name),
                                            os.path.join(self.shipped, "languages/fr", name),
                                            shallow=False), name)
        with open(os.path.join(self.folder, "sounds", "M.wav"), "rb") as f:
            self.assertEqual(f.read(), b"Mama")
        self.started_in(self.launch(LANG="de_DE.UTF-8"))  # the choice stays
        self.assertTrue(filecmp.cmp(os.path.join(self.folder, "sounds", "A.wav"),
                                    os.path.join(self.shipped, "languages/fr/A.wav"),
                                    shallow=False))
        listing = self.launch("--language")
        self.assertEqual(listing.returncode, 0, listing.stderr)
        for code in ("en", "de", "fr", "es", "it", "nl", "pt", "pt_BR", "pl", "sv", "tr"):
            self.assertIn(f" {code} ", listing.stdout)
        for bad in (["xx"], ["../sounds"], ["de", "fr"]):
            with self.subTest(arguments=bad):
                result = self.launch("--language", *bad)
                self.assertEqual(result.returncode, 2)
                self.assertIn("choose one of: en de", result.stderr)
                self.assertEqual(result.stdout, "")

    def test_a_language_with_letters_beyond_a_to_z_brings_them_and_speaks_to_parents_in_it(self):
        self.started_in(self.launch(LANG="de_DE.UTF-8"))
        for name in ("Ä.wav", "Ö.wav", "Ü.wav", "ß.wav"):
            self.assertTrue(filecmp.cmp(os.path.join(self.folder, "sounds", name),
                                        os.path.join(self.shipped, "languages/de", name),
                                        shallow=False), name)
        with open(os.path.join(self.folder, ".language")) as f:
            self.assertEqual(f.read(), "de\n")
        # Its messages are German in a German session, English in any other.
        result = self.launch("--language", "xx", LANG="de_DE.UTF-8")
        self.assertEqual(result.returncode, 2)
        self.assertIn("unbekannte Sprache 'xx'; zur Wahl stehen: en de", result.stderr)
        result = self.launch("--language", "sv", LANGUAGE="sv", LANG="de_DE.UTF-8")
        self.assertIn("Pibo säger nu bokstäver och siffror på 'sv'", result.stdout)
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "sounds", "Å.wav")))


if __name__ == "__main__":
    unittest.main()
