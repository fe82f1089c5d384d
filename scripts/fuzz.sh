#!/usr/bin/env bash
# Fuzzes the number texts with libFuzzer for a bounded time: scripts/fuzz.sh [seconds, default 60].
#
# Builds build-fuzz with clang, starts from the seed corpus in fuzz/corpus and keeps what it
# learns in build-fuzz/corpus; a failing input lands in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
seconds=${1:-60}

# The release's default clang has libFuzzer and the sanitizer run-times in libclang-rt-dev (clang
# 14 and libclang-rt-14-dev on Debian 12), as the sanitizer build of the tests does.
ensure_packages "${build_packages[@]}" clang libclang-rt-dev
cmake --preset fuzz >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target numbertext_fuzz

mkdir -p build-fuzz/corpus build-fuzz/artifacts
cp -n fuzz/corpus/* build-fuzz/corpus/
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-fuzz/fuzz/numbertext_fuzz -max_total_time="$seconds" -print_final_stats=1 \
    -dict=fuzz/numbertext.dict -artifact_prefix=build-fuzz/artifacts/ build-fuzz/corpus
