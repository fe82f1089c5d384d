# What every test script shares, sourced: its exit steps and its one failure rule.
#
# Whatever a script started ends with it, also when a timeout's signal ends it: a script adds its
# own steps with at_exit, never a trap of its own, which would drop the steps added before. They
# run in the order they were added, and exit_last (xsession.sh's X server) after them all.
exit_steps=()
at_exit() { exit_steps+=("$1"); }
run_exit_steps() {
    local step
    for step in "${exit_steps[@]}" ${exit_last:+"$exit_last"}; do eval "$step" || true; done
}
trap run_exit_steps EXIT
trap 'exit 1' TERM INT

# What a test says: a line for every check, and at its end (passed) whether any failed. A failure
# is counted and the test goes on; where nothing after it can be checked, the test says so with
# fail and then ends with exit 1.
failures=0
ok() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
check() { # what, seen, wanted: the two must be the same
    if [ "$2" = "$3" ]; then ok "$1"; else fail "$1: '$2', expected '$3'"; fi
}
holds() { # what, then a command that must succeed
    local what=$1
    shift
    if "$@" >/dev/null; then ok "$what"; else fail "$what"; fi
}
passed() { [ "$failures" -eq 0 ]; }
