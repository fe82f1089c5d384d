#!/usr/bin/env bash
# The built game in a Wayland session: a real compositor (weston, headless) beside a real X server
# standing for its Xwayland, with and without Qt's Wayland platform plugin. Where an X display
# answers the game uses it; only with none does it talk Wayland itself, or with one that never
# answers, after a while; and no Qt warning reaches the terminal either way.
#   wayland_test.sh GAME SILENT_SERVER
set -euo pipefail
game=$1
silent_server=$2
here=$(dirname "$0")
source "$here/xsession.sh"

tmp=$(mktemp -d)
weston_pid=
at_exit '[ -z "$weston_pid" ] || { kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; }'
at_exit 'rm -rf "$tmp"'

# The session: its runtime directory, the compositor's socket in it, and an X display.
export XDG_RUNTIME_DIR=$tmp/runtime XDG_SESSION_TYPE=wayland
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=wayland-test --width=1280 --height=1024 \
    --idle-time=0 >"$tmp/weston.log" 2>&1 &
weston_pid=$!
deadline=$((SECONDS + x_start_timeout))
until [ -S "$XDG_RUNTIME_DIR/wayland-test" ]; do
    kill -0 "$weston_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] ||
        { echo "FAIL: weston did not start:"; cat "$tmp/weston.log"; exit 1; }
    sleep 0.02
done
start_x
live_x=$DISPLAY
dead_x=":$((RANDOM % 100 + 900))"
start_stuck_x "$silent_server" # an Xwayland that is stuck
silent_x=$stuck_display

# A copy of the game that finds only Qt's X11 platform plugin, as where qt6-wayland is not
# installed: Qt reads its plugin directory from a qt.conf beside the program.
plugins=$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' -print -quit)
mkdir -p "$tmp/no-wayland/plugins/platforms"
ln -s "$plugins" "$tmp/no-wayland/plugins/platforms/"
printf '[Paths]\nPlugins = %s\n' "$tmp/no-wayland/plugins" >"$tmp/no-wayland/qt.conf"
cp "$game" "$tmp/no-wayland/irodori-puzzle"
wayland_plugin=$(find /usr/lib -path '*/qt6/plugins/platforms/libqwayland-generic.so' -print -quit)

# Starts one of the games with the given environment; waits for its window on the X display, or
# for its first frame on the compositor, whichever the game uses; prints which ("x11", "wayland"),
# or the exit status if it ended first. What it printed is left in $tmp/err.
run() { # program, then environment assignments
    local program=$1 pid
    shift
    # Emptied here, not only by the game's redirection, which its own process makes after the
    # fork: a look before that would find the last game's frames.
    : >"$tmp/err"
    : >"$tmp/log"
    # The client's protocol log shows when a frame reaches the compositor (libwayland 1.21 names
    # objects wl_surface@13, 1.23 wl_surface#13); its lines are told apart from the game's own by
    # their time stamps.
    env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 CANBERRA_DRIVER=null \
        WAYLAND_DEBUG=client "$@" "$program" 2>>"$tmp/log" &
    pid=$!
    local deadline=$((SECONDS + x_start_timeout)) shown=
    while [ -z "$shown" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            local status=0
            wait "$pid" || status=$?
            shown="status $status"
        elif grep -q 'wl_surface[@#][0-9]*\.attach(wl_buffer[@#]' "$tmp/log"; then
            shown=wayland
        elif DISPLAY=$live_x xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
            shown=x11
        elif [ "$SECONDS" -ge "$deadline" ]; then
            shown=nothing
        else
            sleep 0.02
        fi
    done
    [ "$shown" = x11 ] && ! grep -q libQt6WaylandClient "/proc/$pid/maps" 2>/dev/null ||
        [ "$shown" != x11 ] || shown="x11, with the Wayland client loaded"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    grep -v '^\[ *[0-9]*\.[0-9]*\]\|^ *presentation clock' "$tmp/log" >"$tmp/err" || true
    echo "$shown"
}
both_failed="irodori-puzzle: 画面を開けませんでした: X の画面 (DISPLAY \"$dead_x\") も Wayland の画面 (WAYLAND_DISPLAY \"wayland-test\") も開けません (cannot open a display: neither an X display (DISPLAY \"$dead_x\") nor a Wayland display (WAYLAND_DISPLAY \"wayland-test\") could be opened)"

for plugin in with without; do
    if [ "$plugin" = with ]; then
        program=$game
        [ -n "$wayland_plugin" ] || { fail "qt6-wayland is not installed, so nothing is tested"; continue; }
    else
        program=$tmp/no-wayland/irodori-puzzle
    fi
    echo "== $plugin Qt's Wayland plugin"
    check "a Wayland session with Xwayland: X11" \
        "$(run "$program" DISPLAY="$live_x" WAYLAND_DISPLAY=wayland-test)" x11
    check "and nothing on stderr" "$(cat "$tmp/err")" ""
    check "a dead Wayland socket beside Xwayland: X11" \
        "$(run "$program" DISPLAY="$live_x" WAYLAND_DISPLAY=wayland-gone)" x11
    check "and nothing on stderr" "$(cat "$tmp/err")" ""
    choice=$(run "$program" DISPLAY="$live_x" WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland)
    if [ "$plugin" = with ]; then
        check "the user's choice of Wayland stands" "$choice" wayland
        check "Wayland alone: Wayland" "$(run "$program" WAYLAND_DISPLAY=wayland-test)" wayland
        check "and nothing on stderr" "$(cat "$tmp/err")" ""
        check "a dead X display beside Wayland: Wayland" \
            "$(run "$program" DISPLAY="$dead_x" WAYLAND_DISPLAY=wayland-test)" wayland
        check "and nothing on stderr" "$(cat "$tmp/err")" ""
        check "an X display that never answers beside Wayland: Wayland" \
            "$(run "$program" DISPLAY="$silent_x" WAYLAND_DISPLAY=wayland-test)" wayland
        check "and nothing on stderr" "$(cat "$tmp/err")" ""
    else
        check "the user's choice of Wayland stands, and fails" "$choice" "status 1"
        check "said in one line" "$(cat "$tmp/err")" \
            'irodori-puzzle: ウィンドウを表示できませんでした (the "wayland" platform could not start)'
        check "Wayland alone: no display to use" \
            "$(run "$program" DISPLAY="$dead_x" WAYLAND_DISPLAY=wayland-test)" "status 1"
        check "said in one line" "$(cat "$tmp/err")" "$both_failed"
    fi
done

passed
