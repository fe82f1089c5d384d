# A private X server for the game, and helpers to drive and look at its window; sourced.

# Starts Xvfb on a free display and exports DISPLAY; the caller's EXIT trap calls stop_x.
start_x() {
    local n
    for n in $(seq 91 199); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "Xvfb did not start on $DISPLAY" >&2
    return 1
}

stop_x() {
    [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    true
}

# Starts the game and waits for its window; sets game_pid, window and the client origin.
start_game() {
    CANBERRA_DRIVER=null "$1" &
    game_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" --name 'mokume-z' |
        head -n 1)
    [ -n "$window" ] || { echo "no game window appeared" >&2; return 1; }
    origin_x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    origin_y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
    sleep 0.3 # let the first frame finish painting
}

# Real pointer input at a point of the window's client area.
click_at() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.15
}

# The colour shown at a point of the client area, as RRGGBB.
pixel_at() {
    import -window root "$shot" 2>/dev/null
    convert "$shot" -format "%[hex:p{$((origin_x + $1)),$((origin_y + $2))}]" info: | cut -c1-6
}
