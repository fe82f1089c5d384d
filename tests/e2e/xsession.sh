# A private X server for the game, and helpers to drive and look at its window; sourced.
#
# Nothing here sleeps for a fixed time: each helper waits for what it needs, up to a bound that is
# generous for a loaded machine and a sanitizer build, and fails with a message when it is not met.
x_start_timeout=${X_START_TIMEOUT:-60} # seconds for the server, and for the game's first frame
x_paint_timeout=${X_PAINT_TIMEOUT:-20} # seconds for the game to show the effect of an event

# The exit steps and the failure rule (at_exit, ok, fail, check, holds, passed).
source "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

# A point's colour after an event, waited for as the game paints it: what, x, y, RRGGBB. Each
# such check follows an event that changes its point, so a colour left over cannot pass it.
expect() { check "$1" "$(wait_for_pixel "$2" "$3" "$4")" "$4"; }
# A point that an event must leave as it is, checked once after the event's effect showed.
expect_now() { check "$1" "$(pixel_at "$2" "$3")" "$4"; }

# The layout's boxes in twips (box_Command1="left top width height"), the window's place and size
# at full size (window_x, window_y, window_width, window_height), its caption, problem 1 and the
# game's names, as the build wrote them from the layout and the play logic.
source "${IRODORI_FACTS:?set IRODORI_FACTS to facts.sh in a build tree, which the build writes}"
full_place=$window_x,$window_y            # the client's origin where nothing moves it
full_size=${window_width}x$window_height # its size at full scale

# The window's points, from the layout's boxes, as the window shows them: at its scale,
# window_scale, which start_game measures.
middle_of() { # left, top, width, height in twips: the box's middle, as x y
    awk -v s="${window_scale:-1}" -v p="$twips_per_pixel" -v l="$1" -v t="$2" -v w="$3" -v h="$4" \
        'BEGIN { printf "%d %d", (int(l / p) + int(w / (2 * p))) * s,
                 (int(t / p) + int(h / (2 * p))) * s }'
}
inside_of() { # left, top, width, height in twips: the box without its 2-pixel edge, as x y w h
    awk -v s="${window_scale:-1}" -v p="$twips_per_pixel" -v l="$1" -v t="$2" -v w="$3" -v h="$4" \
        'BEGIN { printf "%d %d %d %d", (int(l / p) + 2) * s, (int(t / p) + 2) * s,
                 (int(w / p) - 4) * s, (int(h / p) - 4) * s }'
}
at() { # x, y in the client area at full size: where that point is on the window as it shows
    awk -v s="${window_scale:-1}" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * s, y * s }'
}
box() { # a control's name, as Picture1_3: its box
    local name=box_$1
    echo "${!name}"
}
# Board cell i (0 to 15, by rows), swatch i (0 to 3; 4 is the indicator of the chosen colour).
cell() { middle_of $(box "Picture1_$1"); }
swatch() { middle_of $(box "Picture2_$1"); }
indicator() { swatch 4; }
set_up_button() { middle_of $box_Command1; } # 問題セット
answer_button() { middle_of $box_Command2; } # 解答を見る
up_button() { middle_of $box_Command3; }     # ▲
down_button() { middle_of $box_Command4; }   # ▼
number_box() { middle_of $box_Text1; }       # the problem number
mistakes_box() { inside_of $box_Text2; }     # the count of mistakes
clock_box() { inside_of $box_Text3; }        # the time taken
# The window's face colour, left of the board, and the margin of board cell 0 around its answer.
face_point() { middle_of 0 4200 300 300; }
margin_point() {
    local l t w h
    read -r l t w h <<<"$box_Picture1_0"
    middle_of "$l" "$t" 150 150
}

# Starts Xvfb with a screen of the size given (1280x1024 when none is), and any further server
# arguments, and exports DISPLAY; the exit steps call stop_x, which ends every server started so
# far. Xvfb picks a free display itself and writes its number once it accepts clients, so parallel
# sessions never share one. The last server's log is $xvfb_log. With x_cookie set, the server asks
# its clients for that cookie, and XAUTHORITY is exported with it.
x_server_pids=() x_server_files=() # of every server not ended yet: its process, its log and auth
start_x() {
    local fd number= size=${1:-1280x1024} x_auth
    [ $# -eq 0 ] || shift
    xvfb_log=$(mktemp)
    x_server_files+=("$xvfb_log")
    if [ -n "${x_cookie:-}" ]; then
        x_auth=$(mktemp)
        x_server_files+=("$x_auth")
        xauth -q -f "$x_auth" add :0 . "$x_cookie" 2>/dev/null # the server takes any number's
        set -- -auth "$x_auth" "$@"
    fi
    # -noreset keeps what a test sets on the root window when the last client disconnects.
    exec {fd}< <(exec Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${size}x24" "$@" \
        3>&1 >"$xvfb_log" 2>&1)
    xvfb_pid=$!
    x_server_pids+=("$xvfb_pid")
    read -r -t "$x_start_timeout" -u "$fd" number || true # an end of file: Xvfb ended
    exec {fd}<&-
    if [ -z "$number" ]; then
        echo "FAIL: Xvfb ended, or named no display within ${x_start_timeout}s:" >&2
        cat "$xvfb_log" >&2
        return 1
    fi
    export DISPLAY=:$number
    if [ -n "${x_cookie:-}" ]; then
        xauth -q -f "$x_auth" add "$DISPLAY" . "$x_cookie" 2>/dev/null
        export XAUTHORITY=$x_auth
    fi
    if ! timeout "$x_start_timeout" xdpyinfo >/dev/null 2>&1; then
        echo "FAIL: Xvfb on $DISPLAY does not answer:" >&2
        cat "$xvfb_log" >&2
        return 1
    fi
}

# An X display that takes connections and never answers, or, given a reason, refuses each as a
# full server does: SILENT_SERVER [REASON]. It listens where an X server of its display number
# would, on a number whose lock file it holds, so that no real server takes the number meanwhile;
# exports nothing, and sets stuck_display. The exit steps end it.
start_stuck_x() {
    local number
    mkdir -p /tmp/.X11-unix
    for ((number = 700 + RANDOM % 100; ; number++)); do
        [ ! -e "/tmp/.X11-unix/X$number" ] || continue
        (set -C && echo "$$" >"/tmp/.X$number-lock") 2>/dev/null && break
    done
    at_exit "rm -f /tmp/.X$number-lock /tmp/.X11-unix/X$number"
    start_stuck_server "$1" "/tmp/.X11-unix/X$number" "${@:2}" || return 1
    stuck_display=:$number
}

# A server that takes connections on a unix socket and never answers (SILENT_SERVER SOCKET
# [REASON], as start_stuck_x); the exit steps end it.
start_stuck_server() {
    local log
    log=$(mktemp)
    "$@" >"$log" &
    at_exit "end_process $!; rm -f '$log'"
    wait_for_line "$log" listening || { echo "FAIL: $1 did not listen on $2" >&2; return 1; }
}

# For a test that runs the game as a user of its own, whose processes alone a process limit
# counts; only root can arrange that. own_user_game DIR GAME copies the game into DIR, where such a
# user can run it wherever the build lies, as own_game, with the sanitizer build's suppressions
# beside it (they lie in the tree, which such a user may not be let into, as in a clone in a
# private directory).
own_user_game() {
    chmod 755 "$1"
    install -m 755 "$2" "$1/irodori-puzzle"
    own_game=$1/irodori-puzzle
    if [[ ${LSAN_OPTIONS:-} == *suppressions=* ]]; then
        local suppressions=${LSAN_OPTIONS#*suppressions=}
        suppressions=${suppressions%%:*}
        install -m 644 "$suppressions" "$1/lsan.supp"
        export LSAN_OPTIONS=${LSAN_OPTIONS/"suppressions=$suppressions"/suppressions=$1/lsan.supp}
    fi
}
# as_own_user DIR SCRIPT writes SCRIPT LIMIT COMMAND...: the command as a new user that no account
# or process has, under that process limit ("none" for none), with a runtime directory of its own
# in DIR, as a session would give it; a script that ends in the command itself, so that
# start_game finds its window by its process.
own_user=$((60000 + RANDOM % 5000))
as_own_user() {
    own_user=$((own_user + 1))
    while getent passwd "$own_user" >/dev/null || pgrep -U "$own_user" >/dev/null; do
        own_user=$((own_user + 1))
    done
    mkdir -m 700 "$1/runtime-$own_user"
    chown "$own_user:$own_user" "$1/runtime-$own_user"
    printf '%s\n' '#!/bin/sh' "user=$own_user" "export XDG_RUNTIME_DIR=$1/runtime-$own_user" \
        'exec setpriv --reuid="$user" --regid="$user" --clear-groups \' \
        '    bash -c '\''ulimit -c 0; [ "$0" = none ] || ulimit -u "$0"; exec "$@"'\'' "$@"' \
        >"$2"
    chmod 755 "$2"
}

# Waits until a file has a line: file, line.
wait_for_line() {
    local deadline=$((SECONDS + x_paint_timeout))
    until grep -qxF "$2" "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.02 # between looks, to leave the processor to the writer
    done
}

# Ends the game, if it still runs, and every server, and waits for them, so that none outlives
# the caller. Any may have ended already, which is no error here.
stop_x() {
    local pid
    stop_game
    for pid in "${x_server_pids[@]}"; do end_process "$pid"; done
    rm -f "${x_server_files[@]}"
    x_server_pids=() x_server_files=() xvfb_pid=
}
exit_last=stop_x # after every step a test added, and only once it is defined

# Asks the game's window to close, as a window manager's close box does (close_window PROGRAM),
# and waits for the game to end: game_status is its exit status, or "running" if it has not
# ended within the bound, which only keeps a game that hangs from holding the test up.
close_game() {
    "$1" "$window"
    local deadline=$((SECONDS + x_start_timeout))
    while kill -0 "$game_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.02
    done
    if kill -0 "$game_pid" 2>/dev/null; then
        game_status=running
        return
    fi
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=
}

# The first moves on the window start_game opened, each check named after what (a prefix):
# 「問題セット」 lays out problem 1, a right move paints its cell, and a wrong one only counts.
plays_first_moves() { # what
    local what=${1:+$1: } count
    click_at $(set_up_button) # problem 1
    expect "${what}set-up hides the answers: empty cell" $(cell 0) C0C0C0
    expect "${what}set-up paints the given yellow cell" $(cell 4) FFFF00
    expect "${what}set-up paints the given blue cell" $(cell 10) 0000FF
    click_at $(swatch 3) # green
    expect "${what}the indicator shows the chosen green" $(indicator) 00C000
    click_at $(cell 0)
    expect "${what}a right move paints the cell" $(cell 0) 00C000
    # A wrong move changes only the count of mistakes: that shows the game has taken it.
    count=$(region_at $(mistakes_box))
    click_at $(swatch 0) # red, not cell 1's answer
    click_at $(cell 1)
    holds "${what}a wrong move counts a mistake" wait_for_change $(mistakes_box) "$count"
    expect_now "${what}a wrong move leaves the cell empty" $(cell 1) C0C0C0
}

# Problem 1 from its set-up to its end, by real clicks on the window as it is: every cell, and
# then the how-to-play text comes back, as it does when a problem is solved. Checks named after
# what (the screen, say).
colours=(FF0000 0000FF FFFF00 00C000) # the swatches' colours, as pixel_at shows them
solves_problem_one() { # what
    local answer=("${problem1_answer[@]}") i hidden
    click_at $(set_up_button)
    wait_for_pixel $(cell 0) C0C0C0 >/dev/null || { fail "at $1 problem 1 was not set"; return; }
    hidden=$(region_at $(at 520 360) 20 20)
    for i in "${!answer[@]}"; do
        [ "${problem1_given[$i]}" = 0 ] || continue # set up already
        click_at $(swatch "${answer[$i]}")
        wait_for_pixel $(indicator) "${colours[${answer[$i]}]}" >/dev/null ||
            { fail "at $1 the swatch for cell $i was not chosen"; return; }
        click_at $(cell "$i")
        wait_for_pixel $(cell "$i") "${colours[${answer[$i]}]}" >/dev/null ||
            { fail "at $1 cell $i was not painted"; return; }
    done
    if wait_for_change $(at 520 360) 20 20 "$hidden" &&
        [ "$(pixel_at $(at 508 348))" = E0E0E0 ]; then
        ok "at $1 problem 1 is solved to its end: the how-to-play text is back"
    else
        fail "at $1 the last move ended nothing"
    fi
}

# Waits for a process the test started to end, up to a number of seconds: end_status is its exit
# status, or "running" where it had not ended by then (it is ended now).
await_end() { # pid, seconds
    local deadline=$((SECONDS + $2))
    while kill -0 "$1" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.1
    done
    if kill -0 "$1" 2>/dev/null; then
        end_status=running
        end_process "$1"
        return
    fi
    end_status=0
    wait "$1" || end_status=$?
}

# Ends a process the test started and waits for it, but not for good: one that does not end on
# the signal within a few seconds (xfwm4 can deadlock over its goodbyes) is killed.
end_process() { # pid
    kill "$1" 2>/dev/null || return 0
    local deadline=$((SECONDS + 5)) state
    # Until it has ended: gone, or a zombie waiting to be reaped.
    while state=$(ps -o stat= -p "$1") && [[ $state != Z* ]] && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.02
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Ends the game, if it still runs, and waits for it; the server stays for the next one.
stop_game() {
    [ -z "${game_pid:-}" ] || end_process "$game_pid"
    game_pid=
}

# Waits for the started game's window to become viewable and sets window; says why and fails
# where none does within the bound. xdotool's search gives up at once when a window it asks about
# goes away meanwhile (Wine, and a desktop's own windows, come and go as a program starts): it
# asks again while the game runs.
find_game_window() {
    local deadline=$((SECONDS + x_start_timeout)) status=0
    window=
    while [ -z "$window" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$game_pid" 2>/dev/null; do
        window=$(timeout "$((deadline - SECONDS))" xdotool search --sync --onlyvisible \
            --pid "$game_pid" 2>/dev/null | head -n 1) || true
    done
    [ -z "$window" ] || return 0
    if kill -0 "$game_pid" 2>/dev/null; then
        echo "FAIL: no window of the game became viewable within ${x_start_timeout}s" >&2
    else
        wait "$game_pid" || status=$?
        echo "FAIL: the game ended with status $status before its window became viewable" >&2
        game_pid=
    fi
    return 1
}

# Starts the game (a program and its arguments) and waits for its window and its first frame;
# sets game_pid, window and the client origin. The window is found by the game's process, as its
# title depends on no locale.
start_game() {
    QT_QPA_PLATFORM=xcb CANBERRA_DRIVER=null "$@" &
    game_pid=$!
    find_game_window || return 1
    # A viewable window may not be painted yet. Qt shows the whole first frame at once, so it is
    # there when the red face of 「問題セット」 is. The window manager may size the window anew
    # after mapping it, and the game then lays it out at another scale: the window is read again
    # at each look.
    local deadline=$((SECONDS + x_start_timeout))
    until read_window && [ "$(pixel_at $(at 840 144))" = FF0000 ]; do
        [ "$SECONDS" -lt "$deadline" ] || {
            echo "FAIL: the game painted no first frame within ${x_start_timeout}s" >&2
            return 1
        }
        sleep 0.02 # between looks, to leave the processor to the game
    done
}

# Where the game's window is and how large: origin_x, origin_y, client_width, client_height, and
# window_scale, by its width against the layout's (larger at a desktop's scale, QT_SCALE_FACTOR
# or Xft.dpi, and smaller on a screen it would not fit), or layout_scale where the test measured
# the layout itself (a window manager may make the window larger or smaller than its layout).
read_window() {
    local geometry
    geometry=$(xwininfo -id "$window")
    origin_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    origin_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    client_width=$(awk '/Width:/ {print $2}' <<<"$geometry")
    client_height=$(awk '/Height:/ {print $2}' <<<"$geometry")
    window_scale=${layout_scale:-$(awk -v w="$client_width" -v f="$window_width" \
        'BEGIN { printf "%.4f", w / f }')}
}
client_size() { # as WIDTHxHEIGHT, read now
    read_window
    echo "${client_width}x${client_height}"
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
