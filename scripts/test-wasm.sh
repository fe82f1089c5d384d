#!/usr/bin/env bash
# Tests the browser build (scripts/build-wasm.sh --tests), on Debian 13 or in the Debian 13 system
# of scripts/debian13.sh: the play-logic tests under node and the cut faces against our texts;
# then the site in Debian's Chromium, headless, driven from node by puppeteer-core
# (tests/wasm/page_test.mjs). The screenshots of each page size stay in build-wasm/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/debian13.sh
if ! debian13_native; then
    in_debian13 scripts/test-wasm.sh
    exit
fi
ensure_packages "${wasm_packages[@]}" "${wasm_test_packages[@]}"
scripts/build-wasm.sh --tests

out=$PWD/build-wasm
ctest --test-dir "$out/build" --output-on-failure --timeout 600
node "$out/build/window_facts.js" boxes >"$out/boxes.json"
# puppeteer-core as the lock file has it, which brings no browser of its own.
(cd tests/wasm && npm ci --no-audit --no-fund --loglevel=error)
node tests/wasm/page_test.mjs "$out/site" "$out/boxes.json" "$out/screenshots"
