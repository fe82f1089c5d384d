#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

ensure_packages "${build_packages[@]}" "${test_packages[@]}"
ensure_packages --no-install-recommends "${desktop_test_packages[@]}"
cmake --preset test >/dev/null
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
scripts/sanitize.sh # our tests once more under AddressSanitizer and UBSan, in build-asan
scripts/check-format.sh # the C++ sources as .clang-format says
