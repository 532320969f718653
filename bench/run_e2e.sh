#!/usr/bin/env bash
# Runs the end-to-end benchmark against a private Xvfb, openbox and PulseAudio, all started and
# stopped here. Usage: bench/run_e2e.sh [build folder] [screen geometry] [-- benchmark options]
# On a machine busy with other work, as root: PIBO_BENCH_NICE=-10 runs servers, program and
# benchmark at that niceness; PIBO_BENCH_RT=1 runs them round-robin real-time (priority 10), which
# comes closest to a quiet machine (the kernel still keeps 5% of each second for the rest).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ -z ${PIBO_BENCH_SCHEDULED:-} ]]; then
    if [[ -n ${PIBO_BENCH_RT:-} ]]; then
        exec env PIBO_BENCH_SCHEDULED=1 chrt -r 10 "$0" "$@"
    elif [[ -n ${PIBO_BENCH_NICE:-} ]]; then
        exec env PIBO_BENCH_SCHEDULED=1 nice -n "$PIBO_BENCH_NICE" "$0" "$@"
    fi
fi
build=$(cd "${1:-$root/build-release}" && pwd)
geometry=${2:-1280x1024x24}
shift $(( $# > 2 ? 2 : $# ))
[[ ${1:-} == -- ]] && shift
source "$root/scripts/lib/servers.sh"
trap stop_servers EXIT
start_xvfb "$geometry"
start_wm
start_pulse
# PIBO_BENCH_SCRIPT picks another script of bench/ to run under the same servers
# (compare_starts.py).
PIBO_BUILD="$build" /usr/bin/python3 "$root/bench/${PIBO_BENCH_SCRIPT:-e2e_bench.py}" "$@"
