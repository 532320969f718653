# Starts and stops a headless Wayland compositor for the tests: sway with wlroots' headless
# backend and software rendering, on a runtime folder of its own, with no key bindings (every key
# reaches the program) and without Xwayland (a program that works here works natively). sway
# offers what the tests need: the virtual-keyboard protocol for keys and screencopy for grim.
#
# sway (like every wlroots compositor that drops privileges, cage among them) refuses to run as
# root; as root it runs as the unprivileged user "nobody" through setpriv, and the socket it makes
# is reachable by the tests all the same. Only what was started here is stopped, by process id.
# Source this file, then call the functions.

wayland_dir=""
wayland_pid=""

# sway on a new runtime folder; sets WAYLAND_DISPLAY to the socket's full path.
start_wayland() {
    local size=${1:-1280x720}
    # Its own folder, not one below another private folder the compositor's user cannot enter.
    wayland_dir=$(mktemp -d "${TMPDIR:-/tmp}/pibo-wayland.XXXXXX")
    chmod 700 "$wayland_dir"
    cat >"$wayland_dir/config" <<CONF
xwayland disable
output HEADLESS-1 resolution $size
default_border none
default_floating_border none
focus_follows_mouse no
CONF
    local as_user=()
    if [[ $(id -u) == 0 ]]; then
        chown nobody:nogroup "$wayland_dir"
        chmod 644 "$wayland_dir/config"
        as_user=(--reuid=nobody --regid=nogroup --clear-groups)
    fi
    # Only the run's mark passes on from this environment, so that a sway left behind is found.
    env -i PATH=/usr/bin:/bin HOME="$wayland_dir" XDG_RUNTIME_DIR="$wayland_dir" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        PIBO_TEST_RUN="${PIBO_TEST_RUN:-}" \
        setpriv --pdeathsig TERM "${as_user[@]}" sway --config "$wayland_dir/config" >"$wayland_dir.log" 2>&1 &
    wayland_pid=$!
    local i socket
    for i in $(seq 1 200); do
        socket=$(find "$wayland_dir" -maxdepth 1 -type s -name 'wayland-*' 2>/dev/null | head -n 1)
        if [[ -n $socket ]] && WAYLAND_DISPLAY=$socket grim -t ppm - >/dev/null 2>&1; then
            export WAYLAND_DISPLAY=$socket
            return 0
        fi
        if ! kill -0 "$wayland_pid" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    echo "wayland: sway did not start" >&2
    cat "$wayland_dir.log" >&2
    return 1
}

stop_wayland() {
    if [[ -n $wayland_pid ]]; then
        kill "$wayland_pid" 2>/dev/null || true
        wait "$wayland_pid" 2>/dev/null || true
        wayland_pid=""
    fi
    if [[ -n $wayland_dir ]]; then
        rm -rf "$wayland_dir" "$wayland_dir.log"
        wayland_dir=""
    fi
    unset WAYLAND_DISPLAY
}
