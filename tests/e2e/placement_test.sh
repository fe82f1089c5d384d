#!/usr/bin/env bash
# The window placed as the desktop's facts allow, in a real X server, while those facts arrive
# late, change or lie: a window manager that starts after the game, one killed with SIGKILL, one
# that never answers, lies or answers twice; a screen that shrinks through RANDR, or has no monitor
# at start; the player's own move, then a panel and an uncovering; a desktop scale of 2.
#   placement_test.sh CASE GAME PANEL FAKEWM RANDR_SCREEN EXPECTED_PLACE
set -euo pipefail
case=$1
game=$2
panel=$3
fakewm=$4
randr_screen=$5
expected_place=$6
here=$(dirname "$0")
source "$here/xsession.sh"
source "$here/windowmanager.sh"

fake_pid= fake_out=
at_exit '[ -z "$fake_pid" ] || end_process "$fake_pid"'
at_exit '[ -z "$fake_out" ] || rm -f "$fake_out"'

# Starts fakewm (its arguments) and waits until it listens; what it hears goes to $fake_out.
start_fake() {
    fake_out=$(mktemp)
    "$fakewm" "$@" >"$fake_out" 2>&1 &
    fake_pid=$!
    local deadline=$((SECONDS + x_start_timeout))
    until grep -q '^ready$' "$fake_out"; do
        kill -0 "$fake_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] ||
            { echo "FAIL: fakewm did not start:"; cat "$fake_out"; exit 1; }
        sleep 0.02
    done
}
frame_requests() { grep -c '^request ' "$fake_out" || true; }

ratio=${QT_SCALE_FACTOR:-1}
place_now() { printf '%sx%s%+d%+d' "$width" "$height" "$origin_x" "$origin_y"; }
# Whether the window could not be larger: at the layout's full size, or its frame as tall or as
# wide as the work area but for the rounding of one pixel of the window's. This holds whatever
# the rule, so that a fault in it that the rule's own table missed shows here too.
as_large_as_fits() {
    local wx wy ww wh slack
    read -r wx wy ww wh < <(workarea)
    slack=$(awk -v r="$ratio" 'BEGIN { printf "%d", 2 * r + 0.999 }')
    [ "${width}x${height}" = "$(awk -v r="$ratio" -v w="$window_width" -v h="$window_height" \
        'BEGIN { printf "%dx%d", w * r, h * r }')" ] ||
        [ "$((wh - height - frame_t - frame_b))" -le "$slack" ] ||
        [ "$((ww + ${overhang:-2} - width - frame_r))" -le "$slack" ]
}
# Whether the window is placed as the facts allow: its frame inside the work area, as large as
# fits, at the size the rule gives. Its left edge may be where the window manager keeps frames
# on the screen.
placed_as_facts_allow() {
    read_place
    local want=$(expected)
    frame_inside && as_large_as_fits && [ "${width}x${height}" = "${want%%[+-]*}" ]
}
# Waits until the window is placed so, up to the bound, and says what it found.
check_placed() { # what
    local deadline=$((SECONDS + x_paint_timeout))
    until placed_as_facts_allow; do
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.02 # between looks
    done
    echo "measured: client $(place_now), frame $frame_l" \
        "$frame_r $frame_t $frame_b, work area $(workarea); the rule gives $(expected)"
    if placed_as_facts_allow; then ok "$1"; else fail "$1"; fi
}
# A click on 「問題セット」 lays out problem 1: the controls are where the window shows them.
check_plays() { # what
    read_window
    click_at $(set_up_button)
    if wait_for_pixel $(cell 4) FFFF00 >/dev/null; then ok "$1"; else fail "$1"; fi
}
open_game() {
    start_game "$game" || { fail "the game showed no window, or no first frame"; passed; exit; }
}
await_frame() { # until the window manager has framed the window
    local deadline=$((SECONDS + x_start_timeout))
    until xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; do
        [ "$SECONDS" -lt "$deadline" ] || { fail "no frame was told"; return 1; }
        sleep 0.02
    done
}

case $case in
late-metacity | late-openbox)
    # An autostart race: the game maps its window before any window manager runs.
    wm=${case#late-}
    start_x 800x600
    open_game
    start_wm
    await_frame
    check_placed "under $wm started after the game, the window fits the screen, frame and all"
    check_plays "and plays"
    ;;
dead-metacity)
    # metacity ended with SIGKILL leaves its _NET_SUPPORTED and _NET_SUPPORTING_WM_CHECK behind.
    start_x 800x600
    wm=metacity
    start_wm
    kill -KILL "$wm_pid"
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
    holds "its properties stay on the root window" xprop -root _NET_SUPPORTING_WM_CHECK
    start_fake watch
    open_game
    check "a dead window manager is not asked for the frame" "$(frame_requests)" 0
    check_placed "with no live window manager, the window fits the screen"
    check_plays "and plays"
    ;;
silent)
    start_x 800x600
    start_fake silent
    open_game
    check_placed "a window manager that never answers: the window fits the screen"
    check_plays "and plays"
    check "it is asked for the frame once in all" "$(frame_requests)" 1
    ;;
lying)
    start_x 1366x768
    for lie in "0x80000000 0xFFFFFFFF 0xFFFFFFFF 0x80000000" "0 0 5000 0"; do
        start_fake tell $lie
        open_game
        read_place
        frame_l=0 frame_r=0 frame_t=0 frame_b=0 # a frame beyond the screen is none
        check "told extents $lie, the window opens where it does with no frame" "$(place_now)" \
            "$(expected)"
        check_plays "and plays"
        stop_game
        end_process "$fake_pid"
        fake_pid=
    done
    ;;
twice)
    # At a desktop scale of 2 the first answer is too tall (100 screen pixels), the next the real
    # one (74), as mutter and GNOME Shell answer under Wayland.
    start_x 1920x1080
    start_fake tell 0 0 100 0 0 0 74 0
    export QT_SCALE_FACTOR=2
    ratio=2 overhang=4
    open_game
    check_placed "the second answer counts: the window as large as the real frame allows"
    check_plays "and plays"
    ;;
screen-metacity | screen-openbox)
    # The screen shrinks under the running game: a smaller monitor, or a projector.
    wm=${case#screen-}
    start_x 1280x1024
    start_wm
    open_game
    check_placed "under $wm at 1280x1024"
    "$randr_screen" 800x600
    check_placed "the screen shrunk to 800x600: the window fits it anew"
    check_plays "and plays there"
    ;;
no-output)
    # No active output at start: Qt has a screen of 0 x 0 until one comes.
    start_x 1280x1024
    "$randr_screen" off
    open_game
    "$randr_screen" 800x600
    frame_l=0 frame_r=0 frame_t=0 frame_b=0
    check_placed "the monitor that comes after the start: the window fits it"
    check_plays "and plays"
    ;;
uncovered)
    # The player's own move stands: a panel that leaves all in reach, and the window covered and
    # uncovered after it, move and scale nothing.
    start_x 1366x768
    wm=openbox
    start_wm
    open_game
    check_placed "under openbox at 1366x768"
    # Lower, but not so low that the panel would cover its last line.
    xdotool windowmove --sync "$window" 100 20
    read_place
    moved=$(place_now)
    check "the player's move" "$origin_x,$origin_y" 100,20
    start_panel 40
    await_panel 40
    xmessage -geometry 1366x768+0+0 covering >/dev/null 2>&1 &
    cover_pid=$!
    at_exit 'end_process "$cover_pid"'
    timeout "$x_start_timeout" xdotool search --sync --onlyvisible --classname xmessage >/dev/null ||
        fail "the covering window did not show"
    end_process "$cover_pid"
    wait_for_pixel $(at 840 144) FF0000 >/dev/null || fail "the window was not uncovered"
    read_place
    check "after a panel and an uncovering the window is as the player left it" "$(place_now)" \
        "$moved"
    ;;
scale2-metacity)
    # The frame comes in the screen's pixels: at a desktop scale of 2 the title bar counts half.
    start_x 1920x1080
    wm=metacity
    start_wm
    export QT_SCALE_FACTOR=2
    ratio=2 overhang=4
    open_game
    check_placed "at a scale of 2 under metacity, the window as large as the frame allows"
    ;;
*)
    echo "FAIL: unknown case $case"
    exit 1
    ;;
esac

passed
