#!/usr/bin/env bash
# Renders the window's reference images anew (tests/ui/reference), for a change of look that is
# intended, and writes what changed as difference images into build/look/ to look at before
# committing them. Needs a configured build/ (./test.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target look_test >/dev/null

old=$(mktemp -d)
trap 'rm -rf "$old"' EXIT
cp tests/ui/reference/*.png "$old/"
mkdir -p build/look
QT_QPA_PLATFORM=offscreen:configfile=$PWD/tests/ui/screen-1280x1024.json CANBERRA_DRIVER=null \
    IRODORI_UPDATE_REFERENCE=1 build/tests/ui/look_test theWindowLooksAsRecorded >/dev/null

for new in tests/ui/reference/*.png; do
    name=$(basename "$new" .png)
    # The same tolerance as the test: a channel off by at most 2 levels of 255 is no change.
    differing=$(compare -metric AE -fuzz 0.8% "$old/$name.png" "$new" \
        "build/look/$name-difference.png" 2>&1) || true
    if [ "$differing" = 0 ]; then
        rm -f "build/look/$name-difference.png"
        echo "$name: unchanged"
    else
        echo "$name: $differing pixels changed, see build/look/$name-difference.png"
    fi
done
