#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan and runs
# the tests of our code there (core, window, end to end); any finding fails. Run by test.sh.
set -euo pipefail
export PATH # as scripts/deps.sh does, for a shell started with an empty environment
cd "$(dirname "$0")/.."

# Only what the tests below run, at -O1 with line tables (enough for the reports' stack traces)
# and a few files to a translation unit: the plain build has already compiled every file on its
# own, and instrumented code at -O2 with full debug information costs a small machine minutes.
# The plain build uses g++, so this one uses clang++: both compilers see every file at no extra
# cost. Warnings are errors here, so a Clang warning fails the test command.
compiler=$(command -v clang++) ||
    { echo "sanitize.sh: no clang++ (a test package of scripts/deps.sh)" >&2; exit 1; }
# A tree configured for another compiler is configured anew (an older build-asan was g++'s).
cache=build-asan/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$compiler" "$cache"; then
    rm -rf build-asan
fi
cmake --preset asan -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build build-asan --parallel "$(nproc)" --target sanitized_tests

# Qt, fontconfig and the X libraries keep some allocations until exit by design; the suppressions
# name only those libraries, so a leak from our code still fails.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
# The package tests check files, not memory, so they run in the plain build only; so do the
# desktop sessions' tests, which run the game's code that the end-to-end tests here run, at the
# cost of whole desktops (and where mutter adds an input device as the game runs, Qt's xcb
# platform keeps the device's records until exit). One run over the rest, so that the window and
# end-to-end tests go on beside the long random-event test.
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" \
    --label-exclude 'package|desktop'
