#!/usr/bin/env bash
# The built game under a process limit, in a real X server with real X input: with no thread to
# spare beyond those Qt starts with, it paints its whole first frame, plays a wrong move (whose
# sound thread cannot start) and a right one, and ends cleanly when closed. With fewer, where Qt
# waits for a thread that never starts, the start's bound ends it: Qt's messages, then one line.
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

# Users with no processes, which a limit counts alone, and a copy of the game they can run
# wherever the build lies.
free_user() { # a uid: the first one after it that no account or process has
    local uid=$(($1 + 1))
    while getent passwd "$uid" >/dev/null || pgrep -U "$uid" >/dev/null; do uid=$((uid + 1)); done
    echo "$uid"
}
user=$(free_user $((60000 + RANDOM % 5000)))
cp "$game" "$tmp/irodori-puzzle"
chmod 755 "$tmp" "$tmp/irodori-puzzle"
# The sanitizer build's suppressions lie in the tree, which that user may not be let into (a
# clone in a private directory): a copy beside the game.
if [[ ${LSAN_OPTIONS:-} == *suppressions=* ]]; then
    suppressions=${LSAN_OPTIONS#*suppressions=}
    suppressions=${suppressions%%:*}
    install -m 644 "$suppressions" "$tmp/lsan.supp"
    export LSAN_OPTIONS=${LSAN_OPTIONS/"suppressions=$suppressions"/suppressions=$tmp/lsan.supp}
fi
# as_user SCRIPT UID writes SCRIPT LIMIT COMMAND...: the command as that user, under that process
# limit ("none" for none), with a runtime directory of the user's own, as a session would give it;
# a script that ends in the command itself, so that start_game finds its window by its process.
as_user() {
    mkdir -m 700 "$tmp/runtime-$2"
    chown "$2:$2" "$tmp/runtime-$2"
    printf '%s\n' '#!/bin/sh' "user=$2" "export XDG_RUNTIME_DIR=$tmp/runtime-$2" \
        'exec setpriv --reuid="$user" --regid="$user" --clear-groups \' \
        '    bash -c '\''ulimit -c 0; [ "$0" = none ] || ulimit -u "$0"; exec "$@"'\'' "$@"' \
        >"$1"
    chmod 755 "$1"
}
as_user "$tmp/as-user" "$user"

start_x
# One process or two, the game's own thread among them: Qt's session-bus thread cannot start, and
# Qt waits for it for good. These wait for the start's bound, beside the rest of the test.
declare -A starved
starved_user=$user
for limit in 1 2; do
    starved_user=$(free_user "$starved_user")
    as_user "$tmp/as-starved-user-$limit" "$starved_user"
    (LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb exec "$tmp/as-starved-user-$limit" "$limit" \
        "$tmp/irodori-puzzle") 2>"$tmp/starved-$limit.err" &
    starved[$limit]=$!
done
at_exit 'for pid in "${starved[@]}"; do end_process "$pid"; done'
bound=60 # seconds: the game's bound on its start
starved_deadline=$((SECONDS + bound + x_start_timeout))

# No desktop answers bells here, so a beep plays the theme's sound, on a thread of its own.
"$bellwatch" audible on
# How many threads the game runs with once its window shows, unlimited.
start_game "$tmp/as-user" none "$tmp/irodori-puzzle"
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
start_game "$tmp/as-user" "$threads" "$tmp/irodori-puzzle" ||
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

for limit in "${!starved[@]}"; do
    await_end "${starved[$limit]}" $((starved_deadline - SECONDS))
    unset "starved[$limit]"
    check "under a limit of $limit processes the start ends with status 1" "$end_status" 1
    err=$tmp/starved-$limit.err
    check "and its last line says the window did not show" "$(tail -n 1 "$err")" \
        "irodori-puzzle: ウィンドウを表示できませんでした: $bound 秒待っても表示されません (the window did not show within $bound s)"
    # Qt's messages, held until the window would show, come first: the thread it could not start.
    holds "after the messages Qt held, which name the thread it could not start" \
        grep -q '^QThread::start: ' <(head -n -1 "$err")
done

passed
