# Finds the processes a test run left behind. scripts/test marks its environment with a run id
# that every process it starts inherits (the servers and the tests' own helpers pass it on); after
# the suite, a live process other than this shell that carries the mark was started by the run and
# should have been stopped. Source this file; call mark_test_run first, check_leftovers last.

mark_test_run() {
    export PIBO_TEST_RUN="$$-$(date +%s%N)"
}

# Lists the marked processes still alive, stops them (they are ours), and fails if there were any.
check_leftovers() {
    local pid found=()
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qx "PIBO_TEST_RUN=$PIBO_TEST_RUN"; then
            found+=("$pid")
        fi
    done
    # The pipelines above ran in subshells of this one, now gone; what is left is real.
    local left=()
    for pid in "${found[@]}"; do
        [[ -e /proc/$pid ]] && left+=("$pid")
    done
    ((${#left[@]} == 0)) && { echo "no process of the run is left"; return 0; }
    echo "processes the run started and left behind:" >&2
    for pid in "${left[@]}"; do
        echo "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
        kill "$pid" 2>/dev/null || true
    done
    return 1
}
