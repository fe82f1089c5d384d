# A private X server for the game, and helpers to drive and look at its window; sourced.
#
# Nothing here sleeps for a fixed time: each helper waits for what it needs, up to a bound that is
# generous for a loaded machine and a sanitizer build, and fails with a message when it is not met.
x_start_timeout=${X_START_TIMEOUT:-60} # seconds for the server, and for the game's first frame
x_paint_timeout=${X_PAINT_TIMEOUT:-20} # seconds for the game to show the effect of an event

# Starts Xvfb with a screen of the size given (1280x1024 when none is) and exports DISPLAY; the
# caller's EXIT trap calls stop_x. Xvfb picks a free display itself and writes its number once it
# accepts clients, so parallel sessions never share one.
start_x() {
    local fd number=
    xvfb_log=$(mktemp)
    # -noreset keeps what a test sets on the root window when the last client disconnects.
    exec {fd}< <(exec Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${1:-1280x1024}x24" \
        3>&1 >"$xvfb_log" 2>&1)
    xvfb_pid=$!
    read -r -t "$x_start_timeout" -u "$fd" number || true # an end of file: Xvfb ended
    exec {fd}<&-
    if [ -z "$number" ]; then
        echo "FAIL: Xvfb ended, or named no display within ${x_start_timeout}s:" >&2
        cat "$xvfb_log" >&2
        return 1
    fi
    export DISPLAY=:$number
    if ! timeout "$x_start_timeout" xdpyinfo >/dev/null 2>&1; then
        echo "FAIL: Xvfb on $DISPLAY does not answer:" >&2
        cat "$xvfb_log" >&2
        return 1
    fi
}

# Ends the game, if it still runs, and the server, and waits for both, so that neither outlives
# the caller. Either may have ended already, which is no error here.
stop_x() {
    stop_game
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
    [ -z "${xvfb_log:-}" ] || rm -f "$xvfb_log"
}

# Ends the game, if it still runs, and waits for it; the server stays for the next one.
stop_game() {
    if [ -n "${game_pid:-}" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=
    fi
}

# Starts the game (a program and its arguments) and waits for its window and its first frame;
# sets game_pid, window and the client origin. The window is found by the game's process, as its
# title depends on no locale.
start_game() {
    QT_QPA_PLATFORM=xcb CANBERRA_DRIVER=null "$@" &
    game_pid=$!
    window=$(timeout "$x_start_timeout" xdotool search --sync --onlyvisible --pid "$game_pid" |
        head -n 1) || true
    if [ -z "$window" ]; then
        echo "FAIL: no window of the game became viewable within ${x_start_timeout}s" >&2
        return 1
    fi
    local geometry
    geometry=$(xwininfo -id "$window")
    origin_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    origin_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    # A viewable window may not be painted yet. Qt shows the whole first frame at once, so it is
    # there when the red face of 「問題セット」 is.
    # The window and the point are larger at a desktop's scale (QT_SCALE_FACTOR, Xft.dpi) and
    # smaller on a screen it would not fit: window_scale, by its width against the layout's 954.
    window_scale=$(awk -v w="$(awk '/Width:/ {print $2}' <<<"$geometry")" \
        'BEGIN { printf "%.4f", w / 954 }')
    if ! wait_for_pixel "$(awk -v s="$window_scale" 'BEGIN { printf "%d", 840 * s }')" \
        "$(awk -v s="$window_scale" 'BEGIN { printf "%d", 144 * s }')" FF0000 "$x_start_timeout" \
        >/dev/null; then
        echo "FAIL: the game painted no first frame within ${x_start_timeout}s" >&2
        return 1
    fi
}

# Real pointer input at a point of the window's client area. It returns once the X server has the
# input; what the game makes of it is for the caller to wait for (wait_for_pixel, wait_for_change).
click_at() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

# The colour shown at a point of the client area, as RRGGBB.
pixel_at() {
    import -silent -window root -crop "1x1+$((origin_x + $1))+$((origin_y + $2))" -depth 8 \
        -format '%[hex:p{0,0}]' info:
}

# A digest of what a rectangle of the client area shows: x, y, width, height.
region_at() {
    import -silent -window root -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" -depth 8 \
        -format '%#' info:
}

# Waits until a point of the client area shows a colour: x, y, RRGGBB[, seconds]. Prints the
# colour last seen, and fails if it never was the one wanted.
wait_for_pixel() {
    local deadline=$((SECONDS + ${4:-$x_paint_timeout})) seen
    while seen=$(pixel_at "$1" "$2"); [ "$seen" != "$3" ]; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "$seen"; return 1; }
        sleep 0.02 # between looks, to leave the processor to the game
    done
    echo "$seen"
}

# Waits until a rectangle of the client area no longer shows what region_at printed before:
# x, y, width, height, the earlier digest. Fails if it stays the same.
wait_for_change() {
    local deadline=$((SECONDS + x_paint_timeout))
    while [ "$(region_at "$1" "$2" "$3" "$4")" = "$5" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.02 # between looks, to leave the processor to the game
    done
}
