#!/usr/bin/env bash
# Runs the window tests under valgrind's memcheck, on the offscreen platform, and fails on any
# memory error or on memory definitely lost by our code: scripts/valgrind-ui.sh.
#
# A definitely lost block whose allocation stack passes through a source file of this repository
# (or through the test program where it has no line information) is ours and fails the run; one
# that does not is the libraries' and is only counted. Logs stay in build-rel/valgrind/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages "${build_packages[@]}" "${test_packages[@]}" valgrind
cmake --preset valgrind >/dev/null
cmake --build build-rel --parallel "$(nproc)" --target layout_test events_test

# The window tests set their own environment (the offscreen platform and its screen).
logs=build-rel/valgrind
mkdir -p "$logs"
source tests/harness.sh # fail, passed

# name, program, arguments...
memcheck() {
    local name=$1 program=$2 log="$logs/$1.log"
    shift 2
    local status=0
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
        --errors-for-leak-kinds=none --error-exitcode=99 --num-callers=40 --fullpath-after= \
        --suppressions=scripts/valgrind-ui.supp --log-file="$log" \
        "$program" "$@" >"$logs/$name.out" 2>&1 || status=$?

    local lost ours
    lost=$(grep -oE 'definitely lost: [0-9,]+ bytes in [0-9,]+ blocks' "$log" || echo 'definitely lost: ?')
    # One loss record is its heading line up to the blank line after its stack.
    ours=$(awk -v repo="$PWD/" -v program="$(realpath "$program")" '
        /are definitely lost in loss record/ { inRecord = 1; mine = 0; next }
        inRecord && (index($0, "(" repo) || index($0, "(in " program ")")) { mine = 1 }
        inRecord && /^==[0-9]+== *$/ { if (mine) n++; inRecord = 0 }
        END { print n + 0 }' "$log")
    echo "$name: $lost; records attributable to our code: $ours; exit status $status"
    if [ "$status" -ne 0 ] || [ "$ours" -ne 0 ]; then
        fail "$name (see $log and $logs/$name.out)"
    fi
}

memcheck layout_test build-rel/tests/ui/layout_test
memcheck events_test build-rel/tests/ui/events_test
QT_SCALE_FACTOR=2 memcheck events_test_pixels_scale_2 build-rel/tests/ui/events_test pixels
passed
