#!/usr/bin/env bash
# The sound fuzz target leaves no file behind however its process ends, here killed in the middle
# of its run as a machine under memory pressure or an impatient caller would. It runs with a
# private, empty /dev/shm and /tmp of its own, which must still be empty afterwards.
#
# The kill comes only once the target has run inputs: its own count of executed inputs (libFuzzer's
# "#N" status lines) must have passed the seeds, else a target that never started would pass. A
# target that ends by itself before the kill fails the test with its output.
#
# The private mounts need root, or a user namespace where the user is root (used when not root);
# where neither can be had it exits 77, a skip.
#
#     leaves_nothing_behind.sh <sound_decode_fuzz> <seed folder>
set -euo pipefail
target=$1
seeds=$2
namespace=(unshare --mount --propagation private)
if [[ $(id -u) != 0 ]]; then
    namespace=(unshare --user --map-root-user --mount --propagation private)
fi
"${namespace[@]}" true 2>/dev/null || {
    echo "no private mount namespace here (not root, and no user namespaces)" >&2
    exit 77
}
# The target's output goes to a file made out here, reached inside through descriptor 3: the
# folders checked stay as the target left them. The target, its seeds and the leak checker's
# suppressions are reached through descriptors too (4, 5, 6): they may lie below /tmp, which the
# private mount hides.
output=$(mktemp "${TMPDIR:-/tmp}/pibo-leaves-nothing-behind.XXXXXX")
trap 'rm -f "$output"' EXIT
exec 4<"$target" 5<"$seeds"
suppressions=$(sed -nE 's/(^|.*:)suppressions=([^:]*).*/\2/p' <<<"${LSAN_OPTIONS:-}")
if [[ -n $suppressions ]]; then
    exec 6<"$suppressions"
    export LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=$suppressions/suppressions=/proc/self/fd/6}
fi
status=0
"${namespace[@]}" bash -s /proc/self/fd/4 /proc/self/fd/5 3>>"$output" <<'INNER' || status=$?
set -euo pipefail
mount -t tmpfs pibo-shm /dev/shm && mount -t tmpfs pibo-tmp /tmp || {
    echo "cannot mount a private /dev/shm and /tmp" >&2
    exit 77
}
log=/proc/$$/fd/3
"$1" -runs=100000000 -timeout=30 -rss_limit_mb=2560 -max_len=65536 "$2" >&3 2>&3 &
fuzzer=$!
# Inputs run: libFuzzer's "#N INITED" line comes once every seed has run, later lines count on.
for _ in $(seq 1 400); do
    if grep -qE '^#[0-9]+[[:space:]]+INITED' "$log"; then
        break
    fi
    if ! kill -0 "$fuzzer" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if ! kill -0 "$fuzzer" 2>/dev/null; then
    status=0
    wait "$fuzzer" || status=$?
    echo "the fuzz target ended by itself (status $status) before it was killed:" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
# Counted once the loop is left: read inside it, the count could predate the INITED line it saw.
executed=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#' || true)
if ! grep -qE '^#[0-9]+[[:space:]]+INITED' "$log" || ((${executed:-0} < 1)); then
    kill -KILL "$fuzzer" 2>/dev/null || true
    wait "$fuzzer" 2>/dev/null || true
    echo "the fuzz target ran no inputs within 40 s:" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
sleep 0.5 # in the middle of the run, past the seeds
kill -KILL "$fuzzer"
status=0
{ wait "$fuzzer"; } 2>/dev/null || status=$? # without the shell's note of the kill
if ((status != 137)); then
    echo "the fuzz target ended with status $status, not by the kill:" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
echo "killed after $executed inputs"
left=$(ls -A /dev/shm /tmp | grep -v -e '^/' -e '^$' || true)
if [[ -n $left ]]; then
    echo "the fuzz target left files behind:" >&2
    ls -la /dev/shm /tmp >&2
    exit 1
fi
INNER
exit "$status"
