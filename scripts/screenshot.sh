#!/usr/bin/env bash
# Renders docs/screenshot.png: the built game in a private X server, part-way through problem 1.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/src/irodori-puzzle}
export IRODORI_FACTS=${IRODORI_FACTS:-$PWD/build/facts.sh} # the window's boxes, from that build
source tests/e2e/xsession.sh

start_x
start_game "$game"

click_at $(set_up_button)
for move in "3 0" "1 1" "2 2" "0 5"; do # swatch, then the cell it goes to
    read -r colour place <<<"$move"
    click_at $(swatch "$colour")
    click_at $(cell "$place")
done
click_at $(swatch 2) # yellow chosen for the next move
# The game takes the clicks in order, so once the last one shows, so do the others.
wait_for_pixel $(indicator) FFFF00 >/dev/null ||
    { echo "the game did not show the chosen yellow" >&2; exit 1; }
xdotool mousemove --window "$window" $(at 700 650)
import -window "$window" docs/screenshot.png
echo "wrote docs/screenshot.png"
