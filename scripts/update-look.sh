#!/usr/bin/env bash
# Makes the window's renders the reference images, for a change of look that is intended. Each
# font stack (the Qt and FreeType releases) has its own set in tests/ui/reference; this runs the
# look test on the machine it runs on, which renders that stack's pictures, and takes the renders
# of every picture the test found different (or missing) as its new references. The test's own
# difference pictures stay in build/look/ to look at before committing. Needs a configured build/
# (./test.sh makes one).
set -euo pipefail
export PATH # as scripts/deps.sh does, for a shell started with an empty environment
cd "$(dirname "$0")/.."
cmake --build build --target look_test >/dev/null

rm -rf build/look
# The test compares with its own tolerance and writes STACK/STATE-actual.png for each failure.
IRODORI_LOOK_OUTPUT=$PWD/build/look build/tests/ui/look_test theWindowLooksAsRecorded |
    grep -E '^(FAIL|PASS).*theWindowLooksAsRecorded|differ from|is missing' || true
shopt -s nullglob
renders=(build/look/*/*-actual.png)
[ ${#renders[@]} -gt 0 ] || { echo "every picture is as recorded: nothing to update"; exit 0; }
for render in "${renders[@]}"; do
    stack=$(basename "$(dirname "$render")")
    state=$(basename "$render" -actual.png)
    mkdir -p "tests/ui/reference/$stack"
    cp "$render" "tests/ui/reference/$stack/$state.png"
    difference=build/look/$stack/$state-difference.png
    if [ -f "$difference" ]; then
        echo "updated tests/ui/reference/$stack/$state.png; what changed: $difference"
    else
        echo "added tests/ui/reference/$stack/$state.png"
    fi
done
