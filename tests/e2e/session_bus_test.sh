#!/usr/bin/env bash
# The built game and the session bus that Qt's screen-reader support joins, in a real X server:
# where no bus is named, nothing is started from the working directory, whatever PATH holds; and
# wherever a bus exists, named or in the runtime directory, the game joins it, with such a PATH too.
#   session_bus_test.sh GAME
set -euo pipefail
game=$1
here=$(dirname "$0")
source "$here/xsession.sh"

tmp=$(mktemp -d)
at_exit 'rm -rf "$tmp"'
start_x

# The working directory holds a dbus-launch that leaves a mark, as a planted program would; the
# game is started there. libdbus, where no bus is named or found, runs dbus-launch to find one:
# by its own path where dbus-x11 is installed, and otherwise by a search of PATH.
work=$tmp/work
mkdir "$work"
printf '#!/bin/sh\ntouch %s\n' "$tmp/planted-ran" >"$work/dbus-launch"
chmod 755 "$work/dbus-launch"
[ ! -e /usr/bin/dbus-launch ] ||
    echo "note: dbus-x11 is installed, so libdbus starts its dbus-launch before any PATH search"
cd "$work"

# A runtime directory of its own, with no bus in it.
mkdir -m 700 "$tmp/runtime"
echo "== no session bus: nothing from the working directory"
for path in ".:/usr/bin:/bin" "/usr/bin:/bin:" ":/usr/bin:/bin" "/usr/bin::/bin"; do
    stop_game
    err=$tmp/err
    start_game env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$tmp/runtime" PATH="$path" \
        "$game" 2>"$err" || { fail "with PATH=$path no window showed"; continue; }
    # The bridge asks for the bus as the window is made, before it shows.
    if [ -e "$tmp/planted-ran" ]; then
        fail "with PATH=$path the dbus-launch of the working directory ran"
        rm -f "$tmp/planted-ran"
    else
        ok "with PATH=$path nothing ran from the working directory"
    fi
    check "and nothing on stderr (PATH=$path)" "$(grep -v XDG_RUNTIME_DIR "$err" || true)" ""
done
stop_game

# joins BUS-ADDRESS: whether the game holds a connection to that bus.
joins() {
    local deadline=$((SECONDS + x_paint_timeout)) name
    while [ "$SECONDS" -lt "$deadline" ]; do
        for name in $(dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.ListNames | grep -o ':[0-9.]*'); do
            [ "$(dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus \
                /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
                string:"$name" 2>/dev/null | awk '{print $2}')" != "$game_pid" ] || return 0
        done
        sleep 0.1
    done
    return 1
}
# start_bus SOCKET: a session bus listening there; the exit steps end it.
start_bus() {
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$1" >/dev/null 2>&1 &
    at_exit "end_process $!"
    local deadline=$((SECONDS + x_start_timeout))
    until [ -S "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || { fail "no session bus at $1"; return 1; }
        sleep 0.02
    done
}

echo "== a session bus: the game joins it"
mkdir -m 700 "$tmp/named" "$tmp/session"
start_bus "$tmp/named/bus"
start_game env DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/named/bus" \
    XDG_RUNTIME_DIR="$tmp/runtime" PATH=".:/usr/bin:/bin" "$game" ||
    fail "with a bus named no window showed"
holds "a bus that DBUS_SESSION_BUS_ADDRESS names" joins "unix:path=$tmp/named/bus"
stop_game
# The user's bus of a session, in its runtime directory, where nothing names it.
start_bus "$tmp/session/bus"
start_game env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$tmp/session" PATH=".:/usr/bin:/bin" \
    "$game" || fail "with the session's bus no window showed"
holds "the bus in the runtime directory" joins "unix:path=$tmp/session/bus"
stop_game
[ ! -e "$tmp/planted-ran" ] || fail "the dbus-launch of the working directory ran"

passed
