#!/usr/bin/env bash
# Plays the built game in a real X server with real X input, checks what it shows, then closes it
# the way a window manager's close box does and checks that it ended cleanly.
set -euo pipefail
game=$1
close_window=$2
here=$(dirname "$0")
source "$here/xsession.sh"

start_x
start_game "$game"

# start_game has seen the first frame, so all of it is there.
expect_now "answer cell on the diagonal before set-up" $(cell 0) C0FFC0
# The face colour of the game's fixed style, left of the board and around each cell, whatever the
# desktop's theme; not the empty cells' grey, which only a set-up paints.
expect_now "the window's face colour" $(face_point) D4D0C8
expect_now "a board cell's margin in the face colour" $(margin_point) D4D0C8

plays_first_moves

click_at $(answer_button)
expect "the shown answer of cell 1" $(cell 1) 0000FF

close_game "$close_window"
check "closing the window ends the game" "$game_status" 0

passed
