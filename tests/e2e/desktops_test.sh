#!/usr/bin/env bash
# The built game on a desktop players run, in a private session of its own (desktopsession.sh),
# one aspect at a time:
#   bell   one wrong move gives one bell, whoever answers it: the desktop (GNOME Shell, mutter:
#          its own sound, and no stream of the game's), or the game's theme sound where the desktop
#          answers none (KWin); with the desktop's bell off, no stream at all
#   place  at 800x600, 1024x600 and 1366x768 with a panel (and GNOME Shell on Wayland at a scale
#          of 2 too), the framed window lies in the work area, as large as fits, and the client
#          holds the whole layout
#   play   problem 1 played to its end by real input (the compositor's own under GNOME's and
#          mutter's Wayland)
#
#   desktops_test.sh DESKTOP bell|place|play GAME TOOLS
# where TOOLS is the directory of the tests' own programs (close_window and desktopsession.sh's).
set -euo pipefail
desktop=$1
aspect=$2
game=$3
session_tools=$4
close_window=$session_tools/close_window
here=$(dirname "$0")
source "$here/xsession.sh"
source "$here/desktopsession.sh"

# The program that plays the desktop's own bell, where it has one.
case $desktop in
    gnome-*) desktop_program=gnome-shell ;;
    mutter-*) desktop_program=mutter ;;
    kwin-*) desktop_program= ;;
esac

# Waits until the sound server has seen so many streams in all: count.
wait_for_streams() {
    local deadline=$((SECONDS + x_paint_timeout))
    until [ "$(streams | wc -l)" -ge "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05 # between looks
    done
}
# A wrong move on a given cell, shown by its count of mistakes.
wrong_move() { # cell, what
    local count
    count=$(region_at $(mistakes_box))
    click_at $(cell "$1")
    holds "$2 counts a mistake" wait_for_change $(mistakes_box) "$count"
}
# The next bell the watcher saw for the game's window (bells for no window are the test's own).
next_bell() { # what
    local line= deadline=$((SECONDS + x_paint_timeout))
    while read -r -t "$x_paint_timeout" -u "${bells[0]}" line; do
        [ "$line" = "bell 0" ] || break
        [ "$SECONDS" -lt "$deadline" ] || break
    done
    check "$1" "$line" "bell $window"
}
# Rings bells of the test's own until the desktop plays one: it has taken its settings then.
desktop_plays_again() {
    local before deadline=$((SECONDS + x_start_timeout)) wait_until
    before=$(streams | wc -l)
    while [ "$SECONDS" -lt "$deadline" ]; do
        "$session_tools/bellwatch" ring
        wait_until=$((SECONDS + 3))
        while [ "$SECONDS" -lt "$wait_until" ]; do
            [ "$(streams | wc -l)" -le "$before" ] || return 0
            sleep 0.05 # between looks
        done
    done
    return 1
}
canberra_absent() { ! grep -q libcanberra "/proc/$game_pid/maps"; }

bell_test() {
    local played
    start_session
    # A player who has switched the bell off, as the desktop starts.
    desktop_bell off
    start_desktop "$desktop" 1024x768
    coproc bells { exec "$session_tools/bellwatch" watch; }
    at_exit '[ -z "${bells_PID:-}" ] || kill "$bells_PID" 2>/dev/null'
    read -r -t "$x_start_timeout" -u "${bells[0]}" line && [ "$line" = ready ] ||
        { echo "FAIL: bellwatch did not start"; exit 1; }
    # The game plays its theme sound into the session's sound server, where it plays one.
    start_game_here env CANBERRA_DRIVER=pulse "$game" && await_clicks || exit 1
    click_at $(set_up_button) # problem 1
    wait_for_pixel $(cell 4) FFFF00 >/dev/null || { fail "problem 1 was not set up"; return; }

    wrong_move 4 "with the bell off, a wrong move"
    next_bell "with the bell off, the wrong move rings the keyboard-extension bell for its window"
    desktop_bell on
    if [ -n "$desktop_program" ]; then
        holds "the desktop plays its bell once switched on" desktop_plays_again
        # That sound alone: the wrong move with the bell off played none, of the desktop's or
        # the game's.
        check "with the bell off, the wrong move played no sound" "$(streams)" "$desktop_program"
        played=$(streams | wc -l)
        wrong_move 10 "with the bell on, a wrong move"
        next_bell "with the bell on, the wrong move rings the keyboard-extension bell"
        holds "and a sound plays" wait_for_streams $((played + 1))
        check "the desktop's" "$(streams | sed -n "$((played + 1))p")" "$desktop_program"
        # A bell of the test's own after everything the wrong move set off: all of that has
        # played when its sound comes.
        holds "the desktop plays a bell rung after it" desktop_plays_again
        check "one sound for the wrong move" "$(streams | wc -l)" $((played + 2))
        check "no stream of the game's" "$(streams | grep -c -v -x "$desktop_program")" 0
        check "the game never reached the sound server" \
            "$(sound_clients | grep -c -x irodori-puzzle)" 0
        holds "nor loaded libcanberra" canberra_absent
    else
        check "with the bell off, the wrong move played no sound" "$(streams | wc -l)" 0
        wrong_move 10 "with the bell on, a wrong move"
        next_bell "with the bell on, the wrong move rings the keyboard-extension bell"
        holds "and a sound plays" wait_for_streams 1
        check "the game's theme sound, as nothing else answers the bell" "$(streams)" \
            irodori-puzzle
    fi
    # A right move after it all shows that the game went on.
    click_at $(swatch 3) # green
    click_at $(cell 0)
    holds "a right move paints its cell" wait_for_pixel $(cell 0) 00C000
    [ -n "$desktop_program" ] || check "one stream in all" "$(streams | wc -l)" 1
    close_game "$close_window"
    check "closing the window ends the game" "$game_status" 0
}

# Where the window is now: the work area, its frame, the client and the layout the game made.
read_place() {
    read -r wx wy ww wh < <(work_area)
    read -r left right top bottom < <(frame_extents)
    read_layout
    read_window
}
# The framed window inside the work area; the layout's own 2 px past the left edge may stay, with
# the frame's left border.
framed_inside() {
    [ "$((origin_y - top))" -ge "$wy" ] && [ "$origin_x" -ge "$((wx - 2))" ] &&
        [ "$((origin_x + client_width + right))" -le "$((wx + ww))" ] &&
        [ "$((origin_y + client_height + bottom))" -le "$((wy + wh))" ]
}
# The client as large as the layout the game made for it.
layout_whole() {
    [ "$client_width" -ge "$layout_width" ] && [ "$client_height" -ge "$layout_height" ]
}
# The layout as large as the work area lets it be: at full size, or as tall or as wide as the area
# but for a few pixels of rounding (ratio: the desktop's scale).
layout_largest() {
    local slack=$((2 * ratio + 3))
    [ "$layout_width" -ge "$((window_width * ratio))" ] ||
        [ "$((wh - layout_height - top - bottom))" -le "$slack" ] ||
        [ "$((ww - layout_width - right))" -le "$slack" ]
}

# The window placed as it should be, once the game and the window manager have settled on it
# (both may still move it after the first frame), up to the bound.
checks_place() { # the screen's name
    local deadline=$((SECONDS + x_paint_timeout))
    read_place
    until { framed_inside && layout_whole && layout_largest; } || [ "$SECONDS" -ge "$deadline" ]; do
        sleep 0.05 # between looks
        read_place
    done
    echo "measured: $desktop at $1: work area ${ww}x${wh}+${wx}+${wy}, frame $left $right" \
        "$top $bottom; client ${client_width}x${client_height} at $origin_x,$origin_y;" \
        "layout ${layout_width}x${layout_height}, scale $layout_scale"
    if framed_inside; then
        ok "at $1 the framed window lies in the work area"
    else
        fail "at $1 the framed window ($((origin_x - left)),$((origin_y - top)) to" \
            "$((origin_x + client_width + right)),$((origin_y + client_height + bottom))) leaves" \
            "the work area"
    fi
    if layout_whole; then
        ok "at $1 nothing of the layout is cut"
    else
        fail "at $1 the client ${client_width}x${client_height} cuts the layout of" \
            "${layout_width}x${layout_height}"
    fi
    if layout_largest; then
        ok "at $1 the layout is as large as the work area lets it be"
    else
        fail "at $1 the layout ${layout_width}x${layout_height} could be larger"
    fi
}

ratio=1
place_test() {
    local screen panel starts start name scaled screens=(800x600 1024x600 1366x768)
    # GNOME Shell's frames at a scale of 2 (its first answer once told a frame too tall), and the
    # game at that scale.
    [ "$desktop" != gnome-wayland ] || screens+=(1920x1080@2)
    for screen in "${screens[@]}"; do
        panel= starts=1 ratio=${screen#*@}
        [ "$ratio" != "$screen" ] || ratio=1
        screen=${screen%@*}
        [ "$screen" != 1366x768 ] || panel=48
        # KWin fits the window to the screen before the game sees its frame on most starts, not
        # all: several starts.
        [ "$screen" != 1024x600 ] || starts=3
        for ((start = 1; start <= starts; start++)); do
            echo "== $desktop at $screen${panel:+ with a $panel px panel}, scale $ratio, start $start"
            start_session
            [ "$ratio" -eq 1 ] || gsettings set org.gnome.desktop.interface scaling-factor "$ratio"
            start_desktop "$desktop" "$screen" $panel
            name=$screen${panel:+ with a panel} scaled=()
            [ "$ratio" -eq 1 ] || { name+=" at scale $ratio"; scaled=(QT_SCALE_FACTOR="$ratio"); }
            if start_game_here env CANBERRA_DRIVER=null "${scaled[@]}" "$game"; then
                checks_place "$name"
                # SESSION_SHOTS=dir keeps a picture of the window there, to look at.
                [ -z "${SESSION_SHOTS:-}" ] ||
                    import -silent -window "$window" "$SESSION_SHOTS/$desktop-$screen-$start.png"
            else
                fail "no game at $screen"
            fi
            stop_session
        done
    done
}

play_test() {
    start_session
    start_desktop "$desktop" 1280x1024
    start_game_here env CANBERRA_DRIVER=null "$game" && await_clicks || exit 1
    solves_problem_one "1280x1024 under $desktop"
    close_game "$close_window"
    check "closing the window ends the game" "$game_status" 0
}

case $aspect in
    bell) bell_test ;;
    place) place_test ;;
    play) play_test ;;
    *) echo "FAIL: no such aspect: $aspect"; exit 1 ;;
esac
passed
