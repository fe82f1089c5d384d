#!/usr/bin/env bash
# Plays the built game in a real X server with real X input, checks what it shows, then closes it
# the way a window manager's close box does and checks that it ended cleanly.
set -euo pipefail
game=$1
close_window=$2
here=$(dirname "$0")
source "$here/xsession.sh"

trap stop_x EXIT
# A timeout's signal must still reach the clean-up, so no server outlives the test.
trap 'exit 1' TERM INT
start_x
start_game "$game"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# A point's colour after an event, waited for as the game paints it. Each of these checks follows
# an event that changes its point, so a colour left over from before cannot pass it.
expect() { # what, x, y, RRGGBB
    local seen
    if seen=$(wait_for_pixel "$2" "$3" "$4"); then
        echo "ok: $1"
    else
        fail "$1: $seen at ($2,$3), expected $4"
    fi
}
# A point that an event must leave as it is: checked once, after the caller saw the event's effect.
expect_now() { # what, x, y, RRGGBB
    local seen
    seen=$(pixel_at "$2" "$3")
    if [ "$seen" = "$4" ]; then
        echo "ok: $1"
    else
        fail "$1: $seen at ($2,$3), expected $4"
    fi
}
cell() { echo $((88 + 112 * ($1 % 4))) $((92 + 104 * ($1 / 4))); }
swatch() { echo $((88 + 80 * $1)) 520; }
mistakes=(738 210 21 21) # inside the box that counts the mistakes (お手つき回数)

# start_game has seen the first frame, so all of it is there.
expect_now "answer cell on the diagonal before set-up" $(cell 0) C0FFC0
# The face colour of the game's fixed style, left of the board and around each cell, whatever the
# desktop's theme; not the empty cells' grey, which only a set-up paints.
expect_now "the window's face colour" 10 300 D4D0C8
expect_now "a board cell's margin in the face colour" 37 45 D4D0C8

click_at 868 160 # 問題セット, problem 1
expect "set-up hides the answers: empty cell" $(cell 0) C0C0C0
expect "set-up paints the given yellow cell" $(cell 4) FFFF00
expect "set-up paints the given blue cell" $(cell 10) 0000FF

click_at $(swatch 3) # green
expect "the indicator shows the chosen green" 440 520 00C000
click_at $(cell 0)
expect "a right move paints the cell" $(cell 0) 00C000

# A wrong move changes only the count of mistakes, so that is what shows the game has taken it.
count=$(region_at "${mistakes[@]}")
click_at $(swatch 0) # red, not cell 1's answer
click_at $(cell 1)
if wait_for_change "${mistakes[@]}" "$count"; then
    echo "ok: a wrong move counts a mistake"
else
    fail "the count of mistakes did not change after a wrong move"
fi
expect_now "a wrong move leaves the cell empty" $(cell 1) C0C0C0

click_at 868 212 # 解答を見る
expect "the shown answer of cell 1" $(cell 1) 0000FF

"$close_window" "$window"
# The game is our child, so its end and exit status are there to see; the bound only keeps a
# game that hangs from holding up the test.
deadline=$((SECONDS + x_start_timeout))
while kill -0 "$game_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.02
done
if kill -0 "$game_pid" 2>/dev/null; then
    fail "the game did not end within ${x_start_timeout}s of its window being closed"
else
    status=0
    wait "$game_pid" || status=$?
    game_pid=
    if [ "$status" -eq 0 ]; then
        echo "ok: closing the window ends the game with status 0"
    else
        fail "exit status $status"
    fi
fi

[ "$failures" -eq 0 ]
