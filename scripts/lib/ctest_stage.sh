# Runs a CTest stage of scripts/test, recording the cases it skipped (see skips.py), and the one
# stage that may retry. Source this file; SKIP_LOG names the log the skips go to.

lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# run_ctest STAGE BUILD CTEST-ARGS...: the tests, then their skips into SKIP_LOG.
run_ctest() {
    local stage=$1 build=$2
    shift 2
    local junit="$build/Testing/$stage.junit.xml"
    local rc=0
    # A relative report path is taken from the build folder. A stage that selects no test fails:
    # a label or a build that lost its tests would otherwise pass.
    ctest --test-dir "$build" --no-tests=error --output-junit "Testing/$stage.junit.xml" "$@" || rc=$?
    python3 "$lib_dir/skips.py" ctest "$SKIP_LOG" "$stage" "$junit"
    return "$rc"
}

# run_ctest_retrying_once STAGE BUILD CTEST-ARGS...: as run_ctest, but real-time cases that can
# drop out on a loaded machine get one retry in the whole stage. The retry is printed with the
# failure it retries; a second failing case, or the same case failing again, fails the stage.
run_ctest_retrying_once() {
    local stage=$1 build=$2
    shift 2
    run_ctest "$stage" "$build" "$@" && return 0
    local junit="$build/Testing/$stage.junit.xml"
    local failed
    failed=$(python3 - "$junit" <<'PY'
import sys, xml.etree.ElementTree as ET
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.get("status") == "fail":
        print(case.get("name"))
PY
)
    local count
    count=$(grep -c . <<<"$failed" || true)
    if ((count != 1)); then
        echo "RETRY REFUSED: $count cases of '$stage' failed; only one may be retried" >&2
        return 1
    fi
    echo "RETRY 1 (the only one allowed) of '$stage': $failed failed with:" >&2
    python3 - "$junit" "$failed" <<'PY' >&2
import sys, xml.etree.ElementTree as ET
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.get("name") == sys.argv[2]:
        lines = (case.findtext("system-out") or "").splitlines()
        shown = [l for i, l in enumerate(lines)
                 if "Failure" in l or (i and "Failure" in lines[i - 1]) or "Expected" in l
                 or "Which is" in l or "Value of" in l or "Actual" in l]
        print("\n".join("    " + l for l in shown[:20]))
PY
    run_ctest "$stage-retry" "$build" "$@" --rerun-failed || {
        echo "RETRY FAILED: $failed failed again in '$stage'" >&2
        return 1
    }
    echo "RETRY PASSED: $failed (a finding to report: it failed once)" >&2
}
