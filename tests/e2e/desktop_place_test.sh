#!/usr/bin/env bash
# The window's place on the desktops players run, each in a private session (desktopsession.sh):
# KWin on Xvfb and on Wayland, which tells the frame only after mapping and maximises a window too
# tall for the screen, and GNOME Shell on Wayland, at a scale of 2 too. At every start the framed
# window lies in the work area, as large as fits, and nothing of the layout is cut: KWin cut the
# last line on about three starts of four.
#   desktop_place_test.sh KIND GAME REMOTEINPUT PANEL BELLWATCH
set -euo pipefail
kind=$1
game=$2
remote_input=$3
panel_program=$4
bellwatch_program=$5
here=$(dirname "$0")
source "$here/xsession.sh"
source "$here/desktopsession.sh"

starts=3

# Whether the window is placed so: the layout, as measured on the window, inside the client; the
# frame inside the work area; and the framed layout as tall or as wide as the work area but for
# a pixel's rounding of the window's, or at full size. The layout's scale is measured from the
# edge of 「問題セット」, to within three pixels of the whole layout.
placed_whole() {
    measure_layout || return 1
    read_window
    local wx wy ww wh fl fr ft fb width height slack
    read -r wx wy ww wh < <(work_area)
    read -r fl fr ft fb < <(frame_extents)
    width=$(awk -v s="$layout_scale" 'BEGIN { printf "%d", 954 * s + 0.5 }')
    height=$(awk -v s="$layout_scale" 'BEGIN { printf "%d", 701 * s + 0.5 }')
    slack=$(awk -v r="$ratio" 'BEGIN { printf "%d", 2 * r + 3 }')
    placed="client ${client_width}x${client_height}+$origin_x+$origin_y, layout ${width}x$height"
    placed+=", frame $fl $fr $ft $fb, work area $wx $wy $ww $wh"
    [ "$width" -le "$((client_width + 3))" ] && [ "$height" -le "$((client_height + 3))" ] &&
        [ "$((origin_y - ft))" -ge "$wy" ] &&
        [ "$((origin_y + client_height + fb))" -le "$((wy + wh))" ] &&
        [ "$((origin_x + client_width + fr))" -le "$((wx + ww))" ] &&
        { [ "$width" -ge "$((954 * ratio))" ] || [ "$((wh - height - ft - fb))" -le "$slack" ] ||
            [ "$((ww - width - fr))" -le "$slack" ]; }
}

# Where the desktop's own windows come and go, xdotool's search can lose a window it was asking
# about and give up at once: while the game runs, it is asked again, up to the bound.
window_found_again() {
    local deadline=$((SECONDS + x_start_timeout))
    while kill -0 "$game_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1) || true
        if [ -n "$window" ]; then
            echo "(the search for the game's window lost a window once: found again)"
            session_await "the game's first frame" measure_layout
            return
        fi
        sleep 0.05 # between looks
    done
    return 1
}

# The game started so many times on the desktop: each time, once the window manager has done
# what it does after mapping, the window is placed whole.
starts_whole() { # what
    local k deadline
    for k in $(seq 1 "$starts"); do
        if ! start_game_here "$game" && ! window_found_again; then
            fail "$1, start $k: the game showed no window"
            stop_game
            continue
        fi
        deadline=$((SECONDS + x_paint_timeout))
        until placed_whole; do
            [ "$SECONDS" -lt "$deadline" ] || break
            sleep 0.05 # between looks
        done
        echo "measured: $1, start $k: $placed"
        if placed_whole; then ok "$1, start $k: placed whole"; else fail "$1, start $k: cut"; fi
        stop_game
    done
}

on() { # size, panel height or nothing, then the check's name
    start_session
    start_desktop "$kind" "$1" "$2"
    starts_whole "$3"
    stop_session
}

ratio=1
case $kind in
kwin-x11 | kwin-wayland)
    on 1024x600 "" "$kind at 1024x600"
    on 1366x768 48 "$kind at 1366x768 with a 48 px panel"
    ;;
gnome-wayland)
    on 1024x600 "" "GNOME Shell at 1024x600"
    # The shell and its frames at a scale of 2, and the game at that scale.
    start_session
    gsettings set org.gnome.desktop.interface scaling-factor 2
    start_desktop "$kind" 1920x1080
    export QT_SCALE_FACTOR=2
    ratio=2
    starts_whole "GNOME Shell at 1920x1080, scale 2"
    stop_session
    ;;
*)
    echo "FAIL: no such desktop: $kind"
    exit 1
    ;;
esac

passed
