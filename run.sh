#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

ensure_packages "${build_packages[@]}" "${sound_packages[@]}"
cmake --preset run >/dev/null
cmake --build build --parallel "$(nproc)" --target irodori-puzzle
exec build/src/irodori-puzzle
