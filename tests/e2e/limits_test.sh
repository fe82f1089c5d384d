#!/usr/bin/env bash
# The built game under a process limit, in a real X server with real X input: with no thread to
# spare beyond those Qt starts with, it paints its whole first frame, plays a wrong move (whose
# bell's thread cannot start) and a right one, and ends cleanly when closed.
#
# The limit counts every process and thread of a user, so the game runs as a user of its own, which
# only root can arrange; run by anyone else, the test is skipped (status 77).
#   limits_test.sh GAME CLOSE_WINDOW BELLWATCH
set -euo pipefail
game=$1
close_window=$2
bellwatch=$3
here=$(dirname "$0")
source "$here/xsession.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: only root can run the game as a user whose processes it alone counts"
    exit 77
fi

tmp=$(mktemp -d)
at_exit 'rm -rf "$tmp"'

# A user with no processes, and a copy of the game it can run.
own_user_game "$tmp" "$game"
as_own_user "$tmp" "$tmp/as-user"

start_x
# No desktop answers bells here, so a beep plays the theme's sound, on a thread of its own.
"$bellwatch" audible on
# How many threads the game runs with once its window shows, unlimited.
start_game "$tmp/as-user" none "$own_game"
threads=$(ls "/proc/$game_pid/task" | wc -l)
# Painting starts no thread-pool thread (Qt's pixel conversions would), so that no paint can wait
# on a thread that a limit keeps from starting: not for the first frame, nor for a problem laid out.
click_at $(set_up_button) # problem 1
wait_for_pixel $(cell 0) C0C0C0 >/dev/null || fail "problem 1 was not laid out"
pooled=$(cat /proc/"$game_pid"/task/*/comm | grep -c '^Thread (pooled)$' || true)
[ "$pooled" -eq 0 ] || fail "painting started $pooled thread-pool threads"
stop_game
echo "the game starts with $threads threads"

# Exactly those: the sound of a wrong move gets no thread of its own.
# start_game waits for the whole first frame: a paint that waited for a thread would hold it up.
start_game "$tmp/as-user" "$threads" "$own_game" ||
    { echo "FAIL: under a limit of $threads processes the game showed no first frame"; exit 1; }
click_at $(set_up_button) # problem 1
wait_for_pixel $(cell 0) C0C0C0 >/dev/null || fail "problem 1 was not laid out"
count=$(region_at $(mistakes_box))
click_at $(cell 4) # a given cell: a wrong move, and a beep
wait_for_change $(mistakes_box) "$count" || fail "the wrong move counted no mistake"
click_at $(swatch 3) # green
click_at $(cell 0)
wait_for_pixel $(cell 0) 00C000 >/dev/null || fail "after the beep a right move painted nothing"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended under the limit"

close_game "$close_window"
check "closing the window ends the game" "$game_status" 0

passed
