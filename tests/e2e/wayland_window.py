"""Another program for the Wayland cases: the smallest client that opens a top-level window of one
colour and notes what its keyboard hears (the keyboard coming and going, and each key), spoken
over the compositor's socket on the Wayland wire protocol, as virtual_keyboard.py does.

It answers the compositor as a well-behaved client must (the window's configure, the shell's
ping) whenever it is asked for its events, so a test calls `wait_for` or `dispatch` while it
waits. `close` disconnects: the compositor then drops the window at once.
"""

import mmap
import os
import select
import socket
import struct
import time

SHM_FORMAT_XRGB8888 = 1
KEY_PRESSED = 1


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


class WaylandWindow:
    def __init__(self, colour=(0, 128, 255), title="another program", display=None):
        display = display or os.environ["WAYLAND_DISPLAY"]
        path = display if display.startswith("/") else os.path.join(
            os.environ["XDG_RUNTIME_DIR"], display)
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._sock.connect(path)
        self._next_id = 2  # 1 is wl_display
        self._buffer = b""
        self._colour = colour
        self._types = {}
        self._sync_done = set()
        self._pool = None
        # What the keyboard heard, in order: ("enter",), ("leave",), ("key", evdev code).
        self.keyboard_events = []
        self.has_keyboard = False
        self.mapped = False

        self._registry = self._new_id("wl_registry")
        self._send(1, 1, struct.pack("=I", self._registry))  # wl_display.get_registry
        self._globals = {}
        self.roundtrip()
        for needed in ("wl_compositor", "wl_shm", "wl_seat", "xdg_wm_base"):
            if needed not in self._globals:
                raise RuntimeError(f"the compositor offers no {needed}")
        self._compositor = self._bind("wl_compositor", 4)
        self._shm = self._bind("wl_shm", 1)
        self._seat = self._bind("wl_seat", 1)
        self._wm_base = self._bind("xdg_wm_base", 1)
        self._keyboard = self._new_id("wl_keyboard")
        self._send(self._seat, 1, struct.pack("=I", self._keyboard))  # get_keyboard

        self._surface = self._new_id("wl_surface")
        self._send(self._compositor, 0, struct.pack("=I", self._surface))  # create_surface
        self._xdg_surface = self._new_id("xdg_surface")
        self._send(self._wm_base, 2, struct.pack("=II", self._xdg_surface, self._surface))
        self._toplevel = self._new_id("xdg_toplevel")
        self._send(self._xdg_surface, 1, struct.pack("=I", self._toplevel))  # get_toplevel
        self._send(self._toplevel, 2, _string(title))  # set_title
        self._size = (0, 0)
        self._send(self._surface, 6, b"")  # commit: asks for the first configure
        self.roundtrip()

    def close(self):
        if self._sock is not None:
            self._sock.close()
            self._sock = None
        if self._pool is not None:
            self._pool.close()
            self._pool = None

    # -- waiting -----------------------------------------------------------------------------

    def dispatch(self, timeout=0.0):
        """Handles the events that arrive within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            left = max(0.0, deadline - time.monotonic())
            if not self._buffer_has_message() and not select.select([self._sock], [], [], left)[0]:
                return
            self._handle(*self._read_message())
            if time.monotonic() >= deadline and not self._buffer_has_message():
                return

    def wait_for(self, condition, timeout=5.0):
        """Handles events until `condition()` holds; whether it did within the time."""
        deadline = time.monotonic() + timeout
        while not condition():
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            self.dispatch(min(left, 0.05))
        return True

    def roundtrip(self):
        callback = self._new_id("wl_callback")
        self._send(1, 0, struct.pack("=I", callback))  # wl_display.sync
        if not self.wait_for(lambda: callback in self._sync_done, timeout=10):
            raise RuntimeError("the compositor did not answer")

    def keys_heard(self):
        """The evdev codes of the keys pressed while the window had the keyboard."""
        return [e[1] for e in self.keyboard_events if e[0] == "key"]

    # -- events ------------------------------------------------------------------------------

    def _handle(self, sender, opcode, body, fds):
        for fd in fds:  # the keymap: not needed to tell keys apart by code
            os.close(fd)
        kind = self._types.get(sender)
        if sender == 1 and opcode == 0:  # wl_display.error
            obj, code, length = struct.unpack_from("=III", body)
            raise RuntimeError(f"protocol error {code} on object {obj}: "
                               f"{body[12:12 + length - 1].decode(errors='replace')}")
        if kind == "wl_registry" and opcode == 0:  # global
            name, length = struct.unpack_from("=II", body)
            interface = body[8:8 + length - 1].decode()
            self._globals.setdefault(interface, name)
        elif kind == "wl_callback" and opcode == 0:  # done
            self._sync_done.add(sender)
        elif kind == "xdg_wm_base" and opcode == 0:  # ping
            self._send(self._wm_base, 3, body[:4])  # pong
        elif kind == "xdg_toplevel" and opcode == 0:  # configure: width, height, states
            width, height = struct.unpack_from("=ii", body)
            self._size = (width, height)
        elif kind == "xdg_surface" and opcode == 0:  # configure: serial
            self._send(self._xdg_surface, 4, body[:4])  # ack_configure
            self._draw()
        elif kind == "wl_keyboard":
            if opcode == 1:  # enter
                self.has_keyboard = True
                self.keyboard_events.append(("enter",))
            elif opcode == 2:  # leave
                self.has_keyboard = False
                self.keyboard_events.append(("leave",))
            elif opcode == 3:  # key: serial, time, key, state
                _, _, key, state = struct.unpack_from("=IIII", body)
                if state == KEY_PRESSED:
                    self.keyboard_events.append(("key", key))

    def _draw(self):
        width, height = (w if w > 0 else d for w, d in zip(self._size, (320, 240)))
        stride = width * 4
        size = stride * height
        fd = os.memfd_create("pibo-other-window")
        try:
            os.ftruncate(fd, size)
            if self._pool is not None:
                self._pool.close()
            self._pool = mmap.mmap(fd, size)
            pixel = struct.pack("=I", (self._colour[0] << 16) | (self._colour[1] << 8)
                                | self._colour[2])
            self._pool[:] = pixel * (width * height)
            pool = self._new_id("wl_shm_pool")
            self._send(self._shm, 0, struct.pack("=Ii", pool, size), fds=[fd])  # create_pool
        finally:
            os.close(fd)
        buffer = self._new_id("wl_buffer")
        self._send(pool, 0, struct.pack("=IiiiiI", buffer, 0, width, height, stride,
                                        SHM_FORMAT_XRGB8888))  # create_buffer
        self._send(pool, 1, b"")  # destroy: the buffer keeps the memory
        self._send(self._surface, 1, struct.pack("=Iii", buffer, 0, 0))  # attach
        self._send(self._surface, 2, struct.pack("=iiii", 0, 0, width, height))  # damage
        self._send(self._surface, 6, b"")  # commit
        self.mapped = True

    # -- the wire ----------------------------------------------------------------------------

    def _new_id(self, kind):
        new = self._next_id
        self._next_id += 1
        self._types[new] = kind
        return new

    def _bind(self, interface, version):
        new = self._new_id(interface)
        self._send(self._registry, 0, struct.pack("=I", self._globals[interface])
                   + _string(interface) + struct.pack("=II", version, new))
        return new

    def _send(self, sender, opcode, body, fds=()):
        message = struct.pack("=II", sender, ((8 + len(body)) << 16) | opcode) + body
        if fds:
            socket.send_fds(self._sock, [message], list(fds))
        else:
            self._sock.sendall(message)

    def _buffer_has_message(self):
        if len(self._buffer) < 8:
            return False
        return len(self._buffer) >= struct.unpack_from("=II", self._buffer)[1] >> 16

    def _read_message(self):
        fds = []
        while not self._buffer_has_message():
            data, received, _, _ = socket.recv_fds(self._sock, 4096, 4)
            if not data:
                raise RuntimeError("the compositor closed the connection")
            self._buffer += data
            fds += received
        sender, word = struct.unpack_from("=II", self._buffer)
        size = word >> 16
        body = self._buffer[8:size]
        self._buffer = self._buffer[size:]
        return sender, word & 0xFFFF, body, fds
