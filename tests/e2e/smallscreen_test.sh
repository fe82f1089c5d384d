#!/usr/bin/env bash
# The window on small screens under a real window manager, in real X servers with real X input:
# the framed window, title bar included, inside the work area, at full size wherever it fits there
# and else as large as fits, and a problem played to its end on the smaller window. It prints the
# frame, the work area and the scale it measured at each screen.
#   smallscreen_test.sh metacity|xfwm4|openbox GAME PANEL EXPECTED_PLACE
set -euo pipefail
wm=$1
game=$2
panel=$3
expected_place=$4
here=$(dirname "$0")
source "$here/xsession.sh"
source "$here/windowmanager.sh"

bus_pid=
at_exit '[ -z "$bus_pid" ] || end_process "$bus_pid"'
stop_all_but_x() {
    stop_game
    stop_panel
    stop_wm
}

# xfwm4 keeps its settings in xfconf, which it reaches over a session bus: a private one.
if [ "$wm" = xfwm4 ]; then
    exec {bus}< <(exec dbus-daemon --session --nofork --print-address=3 3>&1 >/dev/null 2>&1)
    bus_pid=$!
    read -r -t "$x_start_timeout" -u "$bus" address || true
    exec {bus}<&-
    [ -n "$address" ] || { echo "FAIL: no session bus for xfwm4"; exit 1; }
    export DBUS_SESSION_BUS_ADDRESS=$address
fi

# Starts the game, waits for its window and its first frame, and reads where the window manager
# put it: origin_x, origin_y, width, height, its frame (frame_l, frame_r, frame_t, frame_b) and the
# scale it shows at, window_scale.
open_game() {
    start_game "$game" || { fail "the game showed no window, or no first frame"; return 1; }
    read_place
}

# The size the window should have, by the game's rule: full size where the framed window fits the
# work area, else as large as the room the frame leaves.
size_that_fits() {
    local place
    place=$(expected)
    echo "${place%%[+-]*}"
}

# Checks the place and size of the window just opened, and prints what was measured.
check_place() { # the screen's name
    local wx wy ww wh
    read -r wx wy ww wh < <(workarea)
    echo "measured: $wm at $1: work area ${ww}x${wh}+${wx}+${wy}, frame left $frame_l right" \
        "$frame_r top $frame_t bottom $frame_b; client ${width}x${height} at" \
        "$origin_x,$origin_y; scale $window_scale"
    if frame_inside; then
        ok "at $1 the frame, title bar included, lies inside the work area"
    else
        fail "at $1 the frame ($((origin_x - frame_l)),$((origin_y - frame_t)) to" \
            "$((origin_x + width + frame_r)),$((origin_y + height + frame_b))) leaves the work area"
    fi
    check "at $1 the window is as large as fits" "${width}x${height}" "$(size_that_fits)"
}

# Real clicks on 「問題セット」, a swatch and a cell, on the window as it is.
plays() { # the screen's name
    click_at $(set_up_button)
    if wait_for_pixel $(cell 4) FFFF00 >/dev/null &&
        wait_for_pixel $(cell 0) C0C0C0 >/dev/null; then
        ok "at $1 a click on 「問題セット」 lays out problem 1"
    else
        fail "at $1 a click on 「問題セット」 laid out no problem"
        return
    fi
    click_at $(swatch 3) # green, cell 0's answer
    wait_for_pixel $(indicator) 00C000 >/dev/null || fail "at $1 a click on green chose nothing"
    click_at $(cell 0)
    if wait_for_pixel $(cell 0) 00C000 >/dev/null; then
        ok "at $1 a click on a swatch and on a cell plays"
    else
        fail "at $1 the cell clicked was not painted"
    fi
}

echo "== 800x600 under $wm"
start_x 800x600
start_wm
open_game
check_place 800x600
solves_problem_one 800x600
[ -z "${SMALLSCREEN_SHOTS:-}" ] || import -silent -window root "$SMALLSCREEN_SHOTS/$wm-800x600.png"
stop_all_but_x
stop_x

echo "== 1024x600 with a 40 px bottom panel under $wm"
start_x 1024x600
start_panel 40
start_wm
await_panel 40
open_game
check_place "1024x600 with a panel"
plays "1024x600 with a panel"
# SMALLSCREEN_SHOTS=dir keeps a picture of the screen there, to look at.
[ -z "${SMALLSCREEN_SHOTS:-}" ] || import -silent -window root "$SMALLSCREEN_SHOTS/$wm-1024x600.png"
stop_all_but_x
stop_x

echo "== 1366x768 with a 40 px bottom panel under $wm"
start_x 1366x768
start_panel 40
start_wm
await_panel 40
open_game
check_place "1366x768 with a panel"
if [ "$((window_height + frame_t + frame_b))" -le 728 ]; then
    check "at 1366x768 with a panel the client keeps its full size" "${width}x${height}" "$full_size"
fi
plays "1366x768 with a panel"
stop_game

# A window manager that tells the frame only once the window is mapped: the game hears nothing
# before, opens as if there were no frame, and moves once, as soon as it sees the frame.
supported=$(xprop -root -notype _NET_SUPPORTED |
    sed 's/.*= //; s/_NET_REQUEST_FRAME_EXTENTS, //; s/, _NET_REQUEST_FRAME_EXTENTS$//')
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED "$supported"
open_game
echo "first seen: client ${width}x${height} at $origin_x,$origin_y"
deadline=$((SECONDS + x_paint_timeout))
until frame_inside && [ "${width}x${height}" = "$(size_that_fits)" ]; do
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.02 # between looks
    read_place
done
check_place "1366x768 with a panel, the frame told late"
plays "1366x768 with a panel, the frame told late"
stop_all_but_x
stop_x

echo "== 1280x1024 under $wm"
start_x 1280x1024
start_wm
open_game
check_place 1280x1024
check "at 1280x1024 the window keeps its full size" "${width}x${height}" "$full_size"
check "at 1280x1024 the window opens at the layout's height" "$origin_y" "$window_y"
# At the layout's left, 2 px past the screen's edge, unless the window manager keeps every frame
# on the screen (metacity and xfwm4 do), which it did before the game knew of frames too.
seen=$origin_x
[ "$((origin_x - frame_l))" = 0 ] && seen=$window_x
check "at 1280x1024 the window opens at the layout's left" "$seen" "$window_x"

passed
