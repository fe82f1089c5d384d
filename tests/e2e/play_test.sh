#!/usr/bin/env bash
# Plays the built game in a real X server with real X input, checks what it shows, then closes it
# the way a window manager's close box does and checks that it ended cleanly.
set -euo pipefail
game=$1
close_window=$2
here=$(dirname "$0")
source "$here/xsession.sh"

shot=$(mktemp --suffix=.png)
trap 'stop_x; rm -f "$shot"' EXIT
start_x
start_game "$game"

failures=0
expect() { # what, x, y, RRGGBB
    local seen
    seen=$(pixel_at "$2" "$3")
    if [ "$seen" = "$4" ]; then
        echo "ok: $1"
    else
        echo "FAIL: $1: $seen at ($2,$3), expected $4"
        failures=$((failures + 1))
    fi
}
cell() { echo $((88 + 112 * ($1 % 4))) $((92 + 104 * ($1 / 4))); }
swatch() { echo $((88 + 80 * $1)) 520; }

expect "answer cell on the diagonal before set-up" $(cell 0) C0FFC0
face=$(pixel_at 10 300) # the window's own background, left of the board
[ "$face" != C0C0C0 ] || { echo "FAIL: the face colour is the empty grey"; failures=$((failures + 1)); }
expect "a board cell's margin in the face colour" 37 45 "$face"

click_at 868 160 # 問題セット, problem 1
expect "set-up hides the answers: empty cell" $(cell 0) C0C0C0
expect "set-up paints the given yellow cell" $(cell 4) FFFF00
expect "set-up paints the given blue cell" $(cell 10) 0000FF

click_at $(swatch 3) # green
expect "the indicator shows the chosen green" 440 520 00C000
click_at $(cell 0)
expect "a right move paints the cell" $(cell 0) 00C000

click_at $(swatch 0) # red, not cell 1's answer
click_at $(cell 1)
expect "a wrong move leaves the cell empty" $(cell 1) C0C0C0

click_at 868 212 # 解答を見る
expect "the shown answer of cell 1" $(cell 1) 0000FF

"$close_window" "$window"
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL: the game did not end when its window was closed"
    failures=$((failures + 1))
else
    status=0
    wait "$game_pid" || status=$?
    game_pid=
    [ "$status" -eq 0 ] && echo "ok: closing the window ends the game with status 0" ||
        { echo "FAIL: exit status $status"; failures=$((failures + 1)); }
fi

[ "$failures" -eq 0 ]
