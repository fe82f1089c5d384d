#!/usr/bin/env bash
# Renders docs/screenshot.png: the built game in a private X server, part-way through problem 1.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/src/irodori-puzzle}
source tests/e2e/xsession.sh

trap stop_x EXIT
trap 'exit 1' TERM INT
start_x
start_game "$game"

click_at 868 160                       # 問題セット
for move in "3 88 92" "1 200 92" "2 312 92" "0 200 196"; do
    read -r swatch x y <<<"$move"
    click_at $((88 + 80 * swatch)) 520 # choose the swatch
    click_at "$x" "$y"                 # and place it
done
click_at 248 520                       # yellow chosen for the next move
# The game takes the clicks in order, so once the last one shows, so do the others.
wait_for_pixel 440 520 FFFF00 >/dev/null ||
    { echo "the game did not show the chosen yellow" >&2; exit 1; }
xdotool mousemove --window "$window" 700 650
import -window "$window" docs/screenshot.png
echo "wrote docs/screenshot.png"
