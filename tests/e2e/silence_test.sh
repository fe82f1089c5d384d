#!/usr/bin/env bash
# The built game against displays that take the connection and never answer, and an X server
# that refuses it: each start ends, within the start's bound, in one line that names the display,
# and exit status 1. And under a limit of one or two processes, where Qt waits for a thread that
# never starts: the messages Qt held, then one line. The starts that wait for the bound run side
# by side.
#
# The limit counts every process and thread of a user, so that game runs as a user of its own,
# which only root can arrange; run by anyone else, those starts are left out.
#   silence_test.sh GAME SILENT_SERVER
set -euo pipefail
game=$1
silent_server=$2
here=$(dirname "$0")
source "$here/xsession.sh"

bound=60 # seconds: the game's bound on a start that waits
tmp=$(mktemp -d)
declare -A games # the games begun and not yet ended, by name
at_exit 'for pid in "${games[@]}"; do end_process "$pid"; done'
at_exit 'rm -rf "$tmp"'
runtime=$tmp/runtime # the session's runtime directory, where a compositor's socket lies
mkdir -m 700 "$runtime"

start_stuck_x "$silent_server"
silent_x=$stuck_display
start_stuck_x "$silent_server" "Maximum number of clients reached"
full_x=$stuck_display
start_stuck_server "$silent_server" "$runtime/wayland-silent"

# begin NAME ENV-ARGUMENTS...: starts the game with only those display variables, in the
# background; its standard error goes to $tmp/NAME.err.
begin() {
    local name=$1
    shift
    (ulimit -c 0; exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 \
        XDG_RUNTIME_DIR="$runtime" CANBERRA_DRIVER=null "$@" "$game") 2>"$tmp/$name.err" &
    games[$name]=$!
}
# ends NAME WHAT LINE: the game begun as NAME ends with status 1, within the bound and the
# harness's own from when the games began, having printed exactly that line.
ends() {
    local what=$2
    await_end "${games[$1]}" $((deadline - SECONDS))
    unset "games[$1]"
    check "$what: exit status 1" "$end_status" 1
    check "$what: the line" "$(cat "$tmp/$1.err")" "irodori-puzzle: $3"
}

# All at once: the ones that wait go on beside each other.
begin x-alone DISPLAY="$silent_x"
begin x-chosen DISPLAY="$silent_x" QT_QPA_PLATFORM=xcb
begin x-beside-dead-wayland DISPLAY="$silent_x" WAYLAND_DISPLAY=wayland-gone
begin wayland-alone WAYLAND_DISPLAY=wayland-silent
begin wayland-chosen WAYLAND_DISPLAY=wayland-silent QT_QPA_PLATFORM=wayland
begin both DISPLAY="$silent_x" WAYLAND_DISPLAY=wayland-silent
begin full DISPLAY="$full_x"
begin full-chosen DISPLAY="$full_x" QT_QPA_PLATFORM=xcb
# One process or two, the game's own thread among them, on a real X server: Qt's session-bus
# thread cannot start, and Qt waits for it for good. Each limit counts a user of its own.
limits=()
if [ "$(id -u)" -eq 0 ]; then
    start_x
    own_user_game "$tmp" "$game"
    for limit in 1 2; do
        as_own_user "$tmp" "$tmp/as-user-$limit"
        (LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb exec "$tmp/as-user-$limit" "$limit" "$own_game") \
            2>"$tmp/limit-$limit.err" &
        games[limit-$limit]=$!
        limits+=("$limit")
    done
else
    echo "note: not root, so no process limit is tried (only root can give the game a user of its own)"
fi
deadline=$((SECONDS + bound + x_start_timeout))

echo "== an X server that refuses: at once, its reason in the game's own line, none of Xlib's"
ends full "a full X server" \
    "画面を開けませんでした: X の画面 (DISPLAY \"$full_x\"、サーバーの返事 \"Maximum number of clients reached\") も Wayland の画面 (WAYLAND_DISPLAY は未設定) も開けません (cannot open a display: neither an X display (DISPLAY \"$full_x\", whose server said \"Maximum number of clients reached\") nor a Wayland display (WAYLAND_DISPLAY is not set) could be opened)"
ends full-chosen "a full X server, X11 chosen" \
    "画面 \"$full_x\" を開けませんでした: サーバーの返事 \"Maximum number of clients reached\" (cannot open display \"$full_x\": the server said \"Maximum number of clients reached\")"

echo "== an X display that never answers beside a dead Wayland socket: Wayland is tried"
ends x-beside-dead-wayland "a silent X display, a dead Wayland socket" \
    "画面を開けませんでした: X の画面 (DISPLAY \"$silent_x\") は応答せず、Wayland の画面 (WAYLAND_DISPLAY \"wayland-gone\") は開けません (cannot open a display: the X display (DISPLAY \"$silent_x\") does not answer, and the Wayland display (WAYLAND_DISPLAY \"wayland-gone\") could not be opened)"

echo "== displays that never answer: the start's bound ends the wait"
ends x-alone "a silent X display" \
    "画面を開けませんでした: X の画面 (DISPLAY \"$silent_x\") は応答せず、Wayland の画面 (WAYLAND_DISPLAY は未設定) は開けません (cannot open a display: the X display (DISPLAY \"$silent_x\") does not answer, and the Wayland display (WAYLAND_DISPLAY is not set) could not be opened)"
ends x-chosen "a silent X display, X11 chosen" \
    "画面 \"$silent_x\" が応答しません (display \"$silent_x\" does not answer)"
ends wayland-alone "a silent Wayland display" \
    "画面を開けませんでした: X の画面 (DISPLAY は未設定) は開けず、Wayland の画面 (WAYLAND_DISPLAY \"wayland-silent\") は応答しません (cannot open a display: the X display (DISPLAY is not set) could not be opened, and the Wayland display (WAYLAND_DISPLAY \"wayland-silent\") does not answer)"
ends wayland-chosen "a silent Wayland display, Wayland chosen" \
    "Wayland の画面 (WAYLAND_DISPLAY \"wayland-silent\") が応答しません (the Wayland display (WAYLAND_DISPLAY \"wayland-silent\") does not answer)"
ends both "a silent X display and a silent Wayland display" \
    "画面を開けませんでした: X の画面 (DISPLAY \"$silent_x\") も Wayland の画面 (WAYLAND_DISPLAY \"wayland-silent\") も応答しません (cannot open a display: neither an X display (DISPLAY \"$silent_x\") nor a Wayland display (WAYLAND_DISPLAY \"wayland-silent\") answers)"

echo "== too few processes: the window, or the messages Qt held and then the line"
# Where Qt waits for the thread differs by release: in starting the platform (Qt 6.8 under one
# process), or after (6.4, in its session-bus start); and under two processes Qt 6.8 does without
# the thread and shows the window. Any of these is a start that ends.
stuck_lines=$(printf '%s\n' \
    "irodori-puzzle: ウィンドウを表示できませんでした: 起動が進まなくなりました (the window did not show: the start stopped making progress)" \
    'irodori-puzzle: ウィンドウを表示できませんでした: "xcb" のプラットフォームが始まらないままです (the "xcb" platform did not start)')
for limit in "${limits[@]}"; do
    pid=${games[limit-$limit]}
    what="under a limit of $limit processes"
    shown=
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
            shown=yes
            break
        fi
        sleep 0.1
    done
    if [ -n "$shown" ]; then
        ok "$what: the window shows"
        continue
    fi
    await_end "$pid" 0
    unset "games[limit-$limit]"
    check "$what: exit status 1" "$end_status" 1
    err=$tmp/limit-$limit.err
    last=$(tail -n 1 "$err")
    if grep -qxF "$last" <<<"$stuck_lines"; then
        ok "$what: the last line says the window did not show"
    else
        fail "$what: the last line: '$last', expected one of: $stuck_lines"
    fi
    holds "$what: before it, Qt's messages, which name the thread it could not start" \
        grep -q '^QThread::start: ' <(head -n -1 "$err")
done

passed
