#!/usr/bin/env python3
"""Counts the cases a test run skipped and fails on any that is not on the allow-list.

A skipped case passes in GoogleTest, CTest and unittest alike, so a test that quietly stops
running looks the same as one that passes. scripts/test records every skip of every stage in one
log and ends with `check`, which lists them and fails unless each is allowed.

  skips.py ctest LOG STAGE JUNIT        record the skipped cases of a CTest JUnit report
  skips.py unittest LOG STAGE ARGS...   run `unittest ARGS...`, recording its skipped cases
  skips.py check LOG ALLOWED            list the skips; fail on one the allow-list does not name
"""
import fnmatch
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree


def record(log, stage, name, reason):
    reason = " ".join(str(reason).split())
    with open(log, "a", encoding="utf-8") as f:
        f.write(f"{stage}\t{name}\t{reason}\n")


def record_ctest(log, stage, junit):
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        skipped = case.find("skipped")
        if case.get("status") in ("notrun", "disabled") or skipped is not None:
            reason = skipped.get("message", "") if skipped is not None else case.get("status")
            # GoogleTest's own message beats CTest's "SKIP_REGULAR_EXPRESSION_MATCHED".
            out = case.findtext("system-out") or ""
            lines = out.splitlines()
            for i, line in enumerate(lines):
                if line.endswith(": Skipped") and i + 1 < len(lines):
                    reason = lines[i + 1]
                    break
            record(log, stage, case.get("name"), reason)
    return 0


class RecordingResult(unittest.TextTestResult):
    log = stage = None

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        record(self.log, self.stage, test.id(), reason)


def run_unittest(log, stage, args):
    RecordingResult.log, RecordingResult.stage = log, stage
    # As `python -m unittest` does: test modules named by dotted path are found from the current
    # folder, not from this script's.
    sys.path.insert(0, os.getcwd())
    runner = unittest.TextTestRunner(verbosity=2, resultclass=RecordingResult)
    program = unittest.main(module=None, argv=["unittest"] + args, testRunner=runner, exit=False)
    if program.result.testsRun == 0:
        # An empty discovery (no files found, a module that lost its cases) passes in unittest.
        print(f"skips: the {stage} stage ran no test case", file=sys.stderr)
        return 1
    return 0 if program.result.wasSuccessful() else 1


def allowed_entries(path):
    """(pattern, when) pairs; `when` is root, non-root or always."""
    entries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                pattern, when = line.split()
                if when not in ("root", "non-root", "always"):
                    raise SystemExit(f"skips: {path}: unknown condition {when!r}")
                entries.append((pattern, when))
    return entries


def check(log, allowed_path):
    entries = allowed_entries(allowed_path)
    as_root = os.geteuid() == 0
    skips = []
    if os.path.exists(log):
        with open(log, encoding="utf-8") as f:
            skips = [line.rstrip("\n").split("\t", 2) for line in f if line.strip()]
    unexpected = 0
    print(f"skipped cases: {len(skips)}")
    for stage, name, reason in skips:
        ok = any(fnmatch.fnmatchcase(name, pattern) and
                 (when == "always" or (when == "root") == as_root)
                 for pattern, when in entries)
        unexpected += not ok
        print(f"  {'allowed' if ok else 'NOT ALLOWED'}: [{stage}] {name}: {reason}")
    if unexpected:
        print(f"skips: {unexpected} skipped case(s) not on the allow-list "
              f"{os.path.basename(allowed_path)}; a skip is not a pass", file=sys.stderr)
        return 1
    return 0


def main(argv):
    if len(argv) >= 4 and argv[0] == "ctest":
        return record_ctest(argv[1], argv[2], argv[3])
    if len(argv) >= 3 and argv[0] == "unittest":
        return run_unittest(argv[1], argv[2], argv[3:])
    if len(argv) == 3 and argv[0] == "check":
        return check(argv[1], argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
