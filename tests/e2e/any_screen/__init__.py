"""End-to-end cases written once over the screen interface (tests/e2e/screen.py): scripts/test
runs them in its X11 stage, by the discovery of tests/e2e, and again in its Wayland stage, with
PIBO_E2E_SCREEN=wayland. Cases that need what only one kind of screen has stay beside them:
X11's in tests/e2e, Wayland's in tests/e2e/wayland."""
