#!/usr/bin/env bash
# Renders the window's reference images anew, for a change of look that is intended, and writes
# what changed as difference images into build/look/ to look at before committing them. Each font
# stack (the Qt and FreeType releases) has its own set in tests/ui/reference; this renders the set
# of the machine it runs on, and compares a set it renders for the first time with another
# stack's. Needs a configured build/ (./test.sh makes one).
set -euo pipefail
export PATH # as scripts/deps.sh does, for a shell started with an empty environment
cd "$(dirname "$0")/.."
cmake --build build --target look_test >/dev/null

old=$(mktemp -d)
trap 'rm -rf "$old"' EXIT
cp -r tests/ui/reference/. "$old/"
mkdir -p build/look
# The test names the files it writes: "reference written: DIR/STATE.png".
written=$(QT_QPA_PLATFORM=offscreen:configfile=$PWD/tests/ui/screen-1280x1024.json \
    CANBERRA_DRIVER=null IRODORI_UPDATE_REFERENCE=1 \
    build/tests/ui/look_test theWindowLooksAsRecorded 2>&1 |
    sed -n 's/.*reference written: //p')
[ -n "$written" ] || { echo "look_test wrote no reference images" >&2; exit 1; }
stack=$(basename "$(dirname "$(head -n 1 <<<"$written")")")
echo "font stack $stack"

while read -r new; do
    name=$(basename "$new" .png)
    before=$old/$stack/$name.png
    if [ ! -f "$before" ]; then
        # A new stack: what differs from a set of another, for a look at what this one changes.
        before=$(find "$old" -name "$name.png" -not -path "$old/$stack/*" | sort | head -n 1)
        [ -n "$before" ] || { echo "$name: new, and no other set to compare it with"; continue; }
        echo -n "$name: new set, against $(basename "$(dirname "$before")"): "
    else
        echo -n "$name: "
    fi
    # The same tolerance as the test: a channel off by at most 2 levels of 255 is no change.
    differing=$(compare -metric AE -fuzz 0.8% "$before" "$new" \
        "build/look/$name-difference.png" 2>&1) || true
    if [ "$differing" = 0 ]; then
        rm -f "build/look/$name-difference.png"
        echo "unchanged"
    else
        echo "$differing pixels changed, see build/look/$name-difference.png"
    fi
done <<<"$written"
