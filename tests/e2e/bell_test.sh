#!/usr/bin/env bash
# The bell of the built game in a real X server, on one of its paths, counting what really rings
# and plays:
#   desktop       a desktop handles bells (the server's audible bell off): the keyboard-extension
#                 bell for the game's window, and no libcanberra at all
#   no-desktop    the audible bell on: the same bell, and the theme's "bell-window-system"
#   no-sound      the theme has no such sound: the bell alone, which the server sounds itself
#   no-canberra   libcanberra cannot be loaded: the same
#   stuck-server  a sound server that takes the connection and never answers: the window goes on,
#                 a beep during the stuck sound is dropped, and closing does not wait for it
#   untrusted     the game an untrusted client, as through ssh -X, which the server refuses the
#                 keyboard extension, and no such sound in the theme: each beep asks the server
#                 for its core bell, the first as soon as its theme sound has failed (the server,
#                 whose audit log shows each request, refuses untrusted clients that bell too)
#
#   bell_test.sh PATH GAME BELLWATCH SILENT_SERVER CLOSE_WINDOW
set -euo pipefail
path=$1
game=$2
bellwatch=$3
silent_server=$4
close_window=$5
here=$(dirname "$0")
source "$here/xsession.sh"

tmp=$(mktemp -d)
server_pid=
at_exit '[ -z "${bells_PID:-}" ] || kill "$bells_PID" 2>/dev/null'
at_exit '[ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null'
at_exit 'rm -rf "$tmp"'

# Sound goes through ALSA into a new file for every sound played, so the files count the plays.
# The only sound to be found is the theme's bell's, under that name alone and with samples that
# no other sound has, so a file holding them shows which name was asked for.
samples=IRODORI-BELL-WINDOW-SYSTEM-01234 # 32 bytes: 16 frames of 16-bit mono
le() { # value, bytes: little-endian
    local i
    for ((i = 0; i < $2; i++)); do printf "\\x$(printf %02x $(($1 >> 8 * i & 255)))"; done
}
write_wav() { # file, samples: 16-bit mono at 8 kHz
    { printf RIFF; le $((36 + ${#2})) 4; printf 'WAVEfmt '; le 16 4; le 1 2; le 1 2
      le 8000 4; le 16000 4; le 2 2; le 16 2; printf data; le ${#2} 4; printf %s "$2"; } >"$1"
}
mkdir -p "$tmp/data/sounds" "$tmp/played"
[ "$path" = no-sound ] || [ "$path" = untrusted ] || write_wav "$tmp/data/sounds/bell-window-system.wav" "$samples"
if [ "$path" = stuck-server ]; then
    cat >"$tmp/asound.conf" <<EOF
server.stuck { host localhost socket "$tmp/server" }
pcm.!default { type shm server stuck pcm default }
EOF
else
    cat >"$tmp/asound.conf" <<EOF
pcm.!default { type file slave.pcm { type null } file "$tmp/played/sound" format raw truncate false }
EOF
fi
# An empty file where the loader looks first stands for a libcanberra that cannot be loaded.
mkdir -p "$tmp/lib"
[ "$path" != no-canberra ] || : >"$tmp/lib/libcanberra.so.0"
# start_game runs the game as it is; this sets the sound up around it, whatever start_game sets.
# libcanberra keeps where it found each sound in a cache of the user's: a private one, so that no
# other run's answer is taken.
cat >"$tmp/game" <<EOF
#!/bin/sh
exec env CANBERRA_DRIVER=alsa ALSA_CONFIG_PATH="$tmp/asound.conf" XDG_CACHE_HOME="$tmp/cache" \
    XDG_DATA_HOME="$tmp/data" XDG_DATA_DIRS="$tmp/data" LD_LIBRARY_PATH="$tmp/lib" \
    \${GAME_XAUTHORITY:+XAUTHORITY="\$GAME_XAUTHORITY"} "$game"
EOF
chmod +x "$tmp/game"

played() { find "$tmp/played" -type f | wc -l; }
# Every sound played is the theme's bell, whole.
all_the_bell() {
    local f
    for f in "$tmp/played"/*; do
        [ -e "$f" ] || continue
        [ "$(cat "$f")" = "$samples" ] || return 1
    done
}
played_exactly() { [ "$(played)" -eq "$1" ] && all_the_bell; }
wait_for_played() { # count
    local deadline=$((SECONDS + x_paint_timeout))
    until [ "$(played)" -ge "$1" ] && all_the_bell; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.02 # between looks, to leave the processor to the game
    done
}
canberra_loaded() { grep -q libcanberra "/proc/$game_pid/maps"; }
canberra_absent() { ! canberra_loaded; }
connections() { grep -c '^connection' "$tmp/server.log"; }
if [ "$path" = untrusted ]; then
    # A server that asks for a cookie, and audits what it refuses; the tests' own clients are
    # trusted, the game gets an untrusted cookie as ssh -X would hand it.
    x_cookie=$(mcookie) start_x 1280x1024 -audit 4
    xauth -q -f "$tmp/untrusted" generate "$DISPLAY" . untrusted timeout 3600 2>/dev/null
    export GAME_XAUTHORITY=$tmp/untrusted
else
    start_x
fi
# How many times the server was asked for its core bell, as its audit log shows (untrusted).
core_bells() { grep -c 'request X11:Bell$' "$xvfb_log" || true; }
wait_for_core_bells() { # count
    local deadline=$((SECONDS + x_paint_timeout))
    until [ "$(core_bells)" -ge "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.02 # between looks, to leave the processor to the game
    done
}
# Every bell the server rings, with its window, in the order it rang them.
coproc bells { exec "$bellwatch" watch; }
read -r -t "$x_start_timeout" -u "${bells[0]}" line && [ "$line" = ready ] ||
    { echo "FAIL: bellwatch did not start" >&2; exit 1; }
next_bell() { # what: the next bell must ring, for the game's window
    local line=
    if ! read -r -t "$x_paint_timeout" -u "${bells[0]}" line; then
        fail "$1: no bell within ${x_paint_timeout}s"
    elif [ "$line" != "bell $window" ]; then
        fail "$1: '$line', expected 'bell $window'"
    else
        ok "$1"
    fi
}
# Called after the game has shown the effect of a later event, so that every bell it rang
# before has reached the server.
no_more_bells() { # what
    local line=
    echo sync >&"${bells[1]}"
    if ! read -r -t "$x_paint_timeout" -u "${bells[0]}" line; then
        fail "$1: bellwatch did not answer"
    elif [ "$line" != sync ]; then
        fail "$1: another bell, '$line'"
    else
        ok "$1"
    fi
}

# A desktop that answers bells itself switches the server's own bell off as it starts.
if [ "$path" = desktop ]; then
    "$bellwatch" audible off
else
    "$bellwatch" audible on
fi
if [ "$path" = stuck-server ]; then
    "$silent_server" "$tmp/server" >"$tmp/server.log" &
    server_pid=$!
    wait_for_line "$tmp/server.log" listening || { echo "FAIL: no silent server" >&2; exit 1; }
fi

start_game "$tmp/game"
click_at $(set_up_button) # problem 1
wait_for_pixel $(cell 4) FFFF00 >/dev/null || fail "problem 1 was not set up"
count=$(region_at $(mistakes_box))
click_at $(cell 4) # a given cell: a wrong move
if [ "$path" = untrusted ]; then
    holds "a wrong move is judged" wait_for_change $(mistakes_box) "$count"
else
    next_bell "a wrong move rings the keyboard-extension bell for the game's window"
fi

case $path in
untrusted)
    holds "its theme sound fails, and the server's core bell is asked for" wait_for_core_bells 1
    # Within the retry delay the theme sound is not tried again: the core bell at once.
    count=$(region_at $(mistakes_box))
    click_at $(cell 10) # another given cell: another wrong move
    holds "the next wrong move is judged" wait_for_change $(mistakes_box) "$count"
    holds "and asks for the core bell too" wait_for_core_bells 2
    ;;
no-desktop)
    holds "the theme's bell-window-system plays" wait_for_played 1
    holds "through libcanberra" canberra_loaded
    ;;
stuck-server)
    holds "the sound reaches the server, which never answers" \
        wait_for_line "$tmp/server.log" "connection 1"
    # The window goes on while its sound is stuck: it judges the next clicks and its clock runs.
    shown=$(region_at $(clock_box))
    click_at $(cell 10) # another given cell: a wrong move while the sound is stuck
    next_bell "a wrong move during the stuck sound is judged and rings"
    holds "the clock goes on" wait_for_change $(clock_box) "$shown"
    ;;
esac

# A right move shows the game has gone on past every bell so far.
click_at $(swatch 3) # green
click_at $(cell 0)
holds "a right move paints the cell" wait_for_pixel $(cell 0) 00C000
no_more_bells "no other bell rang"
[ "$path" != untrusted ] || check "no other core bell was asked for" "$(core_bells)" 2

[ "$path" != desktop ] ||
    holds "libcanberra is not loaded where a desktop handles bells" canberra_absent

# Closing the window ends the game, even with its sound stuck in the server for good.
close_game "$close_window"
check "closing the window ends the game" "$game_status" 0

# The game has ended: everything it played is in the files.
expected=0
[ "$path" != no-desktop ] || expected=1
holds "$expected sounds played in all, each the theme's bell" played_exactly "$expected"
[ "$path" != stuck-server ] ||
    holds "the beep during the stuck sound was dropped: one connection in all" \
        [ "$(connections)" -eq 1 ]

passed
