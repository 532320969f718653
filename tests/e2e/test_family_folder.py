"""The family's folder cared for by the program itself, on the test display: started as
`pibo-launch` (the menu's name for it, a link to the program) Pibo opens its window in the
family's folder, made before the window on the first start and brought up to date after the first
frame on every later one; started as `pibo` in any other folder it makes and changes nothing
there."""

import filecmp
import os
import time
import unittest

from tests.e2e import harness

ENGLISH = {"LANG": "C.UTF-8", "LANGUAGE": None, "LC_ALL": None, "LC_MESSAGES": None}


class FamilyFolderTest(harness.ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.folder = os.path.join(self.workdir, "home", ".local", "share", "pibo")
        self.shipped = os.path.join(harness.BUILD, "run")
        self.elsewhere = os.path.join(self.workdir, "elsewhere")
        os.makedirs(self.elsewhere)

    def start_from_menu(self):
        p = harness.Program(self.workdir, run_folder=self.elsewhere, env=ENGLISH,
                            binary=os.path.join(harness.BUILD, "pibo-launch"))
        self.programs.append(p)
        p.window = p.wait_window(self.x11, "Untitled - Pibo")
        return p

    def record(self):
        st = os.stat(os.path.join(self.folder, ".shipped"))
        return st.st_ino, st.st_mtime_ns

    def shipped_copy(self, name):
        return filecmp.cmp(os.path.join(self.folder, "sounds", name),
                           os.path.join(self.shipped, "sounds", name), shallow=False)

    def test_pibo_in_any_folder_leaves_it_as_it_is(self):
        empty = os.path.join(self.workdir, "empty")
        os.makedirs(empty)
        self.start(run_folder=empty, env=ENGLISH)
        time.sleep(1.0)
        self.assertEqual(os.listdir(empty), [])
        self.assertFalse(os.path.exists(self.folder))

    def test_the_menu_start_runs_in_the_family_folder_and_cares_for_it(self):
        p = self.start_from_menu()
        self.assertEqual(os.readlink(f"/proc/{p.pid}/cwd"), self.folder)
        # Made before the window: the start-up sound and every letter are there at once.
        for name in ("takeoff.wav", "A.wav", "Z.wav", "9.wav"):
            self.assertTrue(self.shipped_copy(name), name)
        p.close()

        with open(os.path.join(self.folder, "sounds", "M.wav"), "wb") as f:
            f.write(b"Mama")
        os.remove(os.path.join(self.folder, "sounds", "B.wav"))
        before = self.record()
        p = self.start_from_menu()
        deadline = time.monotonic() + 10
        while self.record() == before and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertNotEqual(self.record(), before, "the folder was not cared for")
        self.assertTrue(p.alive())
        self.assertTrue(self.shipped_copy("B.wav"))
        with open(os.path.join(self.folder, "sounds", "M.wav"), "rb") as f:
            self.assertEqual(f.read(), b"Mama")
        p.close()
        self.assertEqual([n for n in os.listdir(os.path.join(self.folder, "sounds"))
                          if n.startswith(".")], [])  # no temporary file left


if __name__ == "__main__":
    unittest.main()
