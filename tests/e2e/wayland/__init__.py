"""End-to-end cases that need what only the Wayland stage's compositor has: its other clients and
a keyboard with another keymap on its seat.

The X11 stage's discovery of tests/e2e comes through this package too; it gets no cases from it,
since they cannot run there and a skipped case fails the run. The Wayland stage runs them with
PIBO_E2E_SCREEN=wayland (see scripts/test)."""

import os

from tests.e2e.screen import stage_screen


def load_tests(loader, standard_tests, pattern):
    if stage_screen() == "wayland":
        standard_tests.addTests(loader.discover(start_dir=os.path.dirname(__file__),
                                                pattern=pattern or "test_*.py"))
    return standard_tests
