#!/usr/bin/env bash
# The sound fuzz target leaves no file behind however its process ends, here killed in the middle
# of its run as a machine under memory pressure or an impatient caller would. It runs with a
# private, empty /dev/shm and /tmp of its own, which must still be empty afterwards. Needs root
# (or a user namespace) for the private mounts; exits 77, a skip, where they cannot be made.
#
#     leaves_nothing_behind.sh <sound_decode_fuzz> <seed folder>
set -euo pipefail
target=$1
seeds=$2
unshare --mount --propagation private true 2>/dev/null || exit 77
exec unshare --mount --propagation private bash -s "$target" "$seeds" <<'INNER'
set -euo pipefail
mount -t tmpfs pibo-shm /dev/shm 2>/dev/null && mount -t tmpfs pibo-tmp /tmp 2>/dev/null || exit 77
"$1" -runs=100000000 -timeout=30 -rss_limit_mb=2560 -max_len=65536 "$2" >/dev/null 2>&1 &
fuzzer=$!
sleep 3
kill -KILL "$fuzzer" 2>/dev/null || true # it may have ended by itself
wait "$fuzzer" 2>/dev/null || true
left=$(ls -A /dev/shm /tmp | grep -v -e '^/' -e '^$' || true)
if [[ -n $left ]]; then
    echo "the fuzz target left files behind:" >&2
    ls -la /dev/shm /tmp >&2
    exit 1
fi
INNER
