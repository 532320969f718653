"""Keys for a Wayland compositor through the virtual-keyboard protocol (zwp_virtual_keyboard_v1),
as a real keyboard sends them: the standard evdev keymap with the US layout, keycodes of the PC
keyboard, and the modifier state xkb computes from the keys that are down.

Tools such as wtype upload a keymap of their own, with the characters they type placed at the
first keycodes; that is not how a keyboard looks to a program. This speaks the Wayland wire
protocol over the compositor's socket itself (a handful of requests), and asks libxkbcommon for
the keymap and the modifier state.
"""

import ctypes
import ctypes.util
import os
import socket
import struct
import time

KEYMAP_FORMAT_XKB_V1 = 1
KEY_RELEASED, KEY_PRESSED = 0, 1
XKB_KEY_UP, XKB_KEY_DOWN = 0, 1
XKB_STATE_MODS_DEPRESSED, XKB_STATE_MODS_LATCHED, XKB_STATE_MODS_LOCKED = 1, 2, 4
XKB_STATE_LAYOUT_EFFECTIVE = 0x80
XKB_KEYMAP_FORMAT_TEXT_V1 = 1
EVDEV_OFFSET = 8


class _RuleNames(ctypes.Structure):
    _fields_ = [(name, ctypes.c_char_p) for name in ("rules", "model", "layout", "variant", "options")]


def _xkb():
    lib = ctypes.CDLL(ctypes.util.find_library("xkbcommon") or "libxkbcommon.so.0")
    lib.xkb_context_new.restype = ctypes.c_void_p
    lib.xkb_keymap_new_from_names.restype = ctypes.c_void_p
    lib.xkb_keymap_new_from_names.argtypes = [ctypes.c_void_p, ctypes.POINTER(_RuleNames), ctypes.c_int]
    lib.xkb_keymap_get_as_string.restype = ctypes.c_void_p
    lib.xkb_keymap_get_as_string.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.xkb_state_new.restype = ctypes.c_void_p
    lib.xkb_state_new.argtypes = [ctypes.c_void_p]
    lib.xkb_state_update_key.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_int]
    lib.xkb_state_serialize_mods.restype = ctypes.c_uint32
    lib.xkb_state_serialize_mods.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.xkb_state_serialize_layout.restype = ctypes.c_uint32
    lib.xkb_state_serialize_layout.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.xkb_keysym_from_name.restype = ctypes.c_uint32
    lib.xkb_keysym_from_name.argtypes = [ctypes.c_char_p, ctypes.c_int]
    lib.xkb_keymap_min_keycode.restype = ctypes.c_uint32
    lib.xkb_keymap_min_keycode.argtypes = [ctypes.c_void_p]
    lib.xkb_keymap_max_keycode.restype = ctypes.c_uint32
    lib.xkb_keymap_max_keycode.argtypes = [ctypes.c_void_p]
    lib.xkb_keymap_key_get_syms_by_level.restype = ctypes.c_int
    lib.xkb_keymap_key_get_syms_by_level.argtypes = [
        ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32,
        ctypes.POINTER(ctypes.POINTER(ctypes.c_uint32))]
    lib.free.argtypes = [ctypes.c_void_p]
    return lib


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


class VirtualKeyboard:
    """One virtual keyboard on the compositor's first seat."""

    def __init__(self, display=None, layout="us"):
        display = display or os.environ["WAYLAND_DISPLAY"]
        path = display if display.startswith("/") else os.path.join(
            os.environ["XDG_RUNTIME_DIR"], display)
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._sock.connect(path)
        self._next_id = 2  # 1 is wl_display
        self._buffer = b""

        self._xkb = _xkb()
        self._context = self._xkb.xkb_context_new(0)
        names = _RuleNames(b"evdev", b"pc105", layout.encode(), None, None)
        self._keymap = self._xkb.xkb_keymap_new_from_names(self._context, ctypes.byref(names), 0)
        if not self._keymap:
            raise RuntimeError(f"xkbcommon made no keymap for the layout {layout!r}")
        self._state = self._xkb.xkb_state_new(self._keymap)
        self._mods = None

        registry = self._new_id()
        self._send(1, 1, struct.pack("=I", registry))  # wl_display.get_registry
        globals_ = {}
        for sender, opcode, body in self._roundtrip():
            if sender == registry and opcode == 0:  # wl_registry.global
                name, = struct.unpack_from("=I", body)
                length, = struct.unpack_from("=I", body, 4)
                interface = body[8:8 + length - 1].decode()
                version, = struct.unpack_from("=I", body, 8 + length + (-length % 4))
                globals_.setdefault(interface, (name, version))
        for needed in ("wl_seat", "zwp_virtual_keyboard_manager_v1"):
            if needed not in globals_:
                raise RuntimeError(f"the compositor offers no {needed}")
        seat = self._bind(registry, "wl_seat", globals_["wl_seat"][0], 1)
        manager = self._bind(registry, "zwp_virtual_keyboard_manager_v1",
                             globals_["zwp_virtual_keyboard_manager_v1"][0], 1)
        self._keyboard = self._new_id()
        self._send(manager, 0, struct.pack("=II", seat, self._keyboard))  # create_virtual_keyboard

        text = self._xkb.xkb_keymap_get_as_string(self._keymap, XKB_KEYMAP_FORMAT_TEXT_V1)
        keymap = ctypes.string_at(text) + b"\0"
        self._xkb.free(text)
        fd = os.memfd_create("pibo-keymap")
        try:
            os.write(fd, keymap)
            self._send(self._keyboard, 0, struct.pack("=II", KEYMAP_FORMAT_XKB_V1, len(keymap)),
                       fds=[fd])
        finally:
            os.close(fd)
        self._send_modifiers()
        self._check_errors()

    def close(self):
        if self._sock is not None:
            self._send(self._keyboard, 3, b"")  # destroy
            self._sock.close()
            self._sock = None

    # -- keys --------------------------------------------------------------------------------

    def keycode(self, name):
        """The evdev key code of the key whose first level (US layout) is the named keysym."""
        sym = self._xkb.xkb_keysym_from_name(name.encode(), 0)
        if sym == 0:
            raise ValueError(f"no keysym named {name}")
        syms = ctypes.POINTER(ctypes.c_uint32)()
        lo, hi = self._xkb.xkb_keymap_min_keycode(self._keymap), self._xkb.xkb_keymap_max_keycode(self._keymap)
        for level in (0, 1):
            for kc in range(lo, hi + 1):
                n = self._xkb.xkb_keymap_key_get_syms_by_level(self._keymap, kc, 0, level, ctypes.byref(syms))
                if any(syms[i] == sym for i in range(n)):
                    return kc - EVDEV_OFFSET
        raise ValueError(f"no key types {name}")

    def key(self, name, down=True):
        """Presses or releases a key, by keysym name or evdev key code; returns once the
        compositor has it."""
        code = name if isinstance(name, int) else self.keycode(name)
        millis = int(time.monotonic() * 1000) & 0xFFFFFFFF
        self._send(self._keyboard, 1, struct.pack(
            "=III", millis, code, KEY_PRESSED if down else KEY_RELEASED))
        self._xkb.xkb_state_update_key(self._state, code + EVDEV_OFFSET,
                                       XKB_KEY_DOWN if down else XKB_KEY_UP)
        self._send_modifiers()
        self._check_errors()

    def tap(self, *names, hold=0.03, gap=0.05):
        """Press the keys in order, hold, release in reverse order."""
        for n in names:
            self.key(n, True)
        time.sleep(hold)
        for n in reversed(names):
            self.key(n, False)
        time.sleep(gap)

    # -- the wire ----------------------------------------------------------------------------

    def _send_modifiers(self):
        x = self._xkb
        mods = (x.xkb_state_serialize_mods(self._state, XKB_STATE_MODS_DEPRESSED),
                x.xkb_state_serialize_mods(self._state, XKB_STATE_MODS_LATCHED),
                x.xkb_state_serialize_mods(self._state, XKB_STATE_MODS_LOCKED),
                x.xkb_state_serialize_layout(self._state, XKB_STATE_LAYOUT_EFFECTIVE))
        if mods != self._mods:
            self._mods = mods
            self._send(self._keyboard, 2, struct.pack("=IIII", *mods))

    def _new_id(self):
        new = self._next_id
        self._next_id += 1
        return new

    def _bind(self, registry, interface, name, version):
        new = self._new_id()
        self._send(registry, 0, struct.pack("=I", name) + _string(interface)
                   + struct.pack("=II", version, new))
        return new

    def _send(self, sender, opcode, body, fds=()):
        message = struct.pack("=II", sender, ((8 + len(body)) << 16) | opcode) + body
        if fds:
            socket.send_fds(self._sock, [message], list(fds))
        else:
            self._sock.sendall(message)

    def _read_message(self):
        while True:
            if len(self._buffer) >= 8:
                sender, word = struct.unpack_from("=II", self._buffer)
                size = word >> 16
                if len(self._buffer) >= size:
                    body = self._buffer[8:size]
                    self._buffer = self._buffer[size:]
                    return sender, word & 0xFFFF, body
            data = self._sock.recv(4096)
            if not data:
                raise RuntimeError("the compositor closed the connection")
            self._buffer += data

    def _roundtrip(self):
        """Every event up to a wl_display.sync's answer; raises on a protocol error."""
        callback = self._new_id()
        self._send(1, 0, struct.pack("=I", callback))
        events = []
        while True:
            sender, opcode, body = self._read_message()
            if sender == 1 and opcode == 0:  # wl_display.error
                obj, code, length = struct.unpack_from("=III", body)
                raise RuntimeError(f"protocol error {code} on object {obj}: "
                                   f"{body[12:12 + length - 1].decode(errors='replace')}")
            if sender == callback and opcode == 0:
                return events
            events.append((sender, opcode, body))

    def _check_errors(self):
        self._roundtrip()
