# A private desktop session for an end-to-end test, as players run them: GNOME Shell or mutter on
# Wayland (the game on their Xwayland) or on Xvfb, and KWin on Xvfb or on Wayland; sourced after
# xsession.sh, whose helpers then drive the game in it.
#
# The session is the test's own: its runtime directory and home, its session bus, its sound server
# (PulseAudio with a null sink) and its displays, which the servers choose themselves, so that
# sessions run side by side. It ends with the test, with everything started in it.
#
#   start_session                 the directories, the session bus and the sound server
#   start_desktop KIND SIZE [PANEL]
#                                 the desktop (gnome-wayland, mutter-wayland, gnome-x11,
#                                 mutter-x11, kwin-x11 or kwin-wayland) on a screen of SIZE
#                                 (WIDTHxHEIGHT), with a dock PANEL px high along the bottom, once
#                                 it has taken over and had its first key; exports DISPLAY and
#                                 XAUTHORITY for the game
#   desktop_bell on|off           the desktop's own bell, as its player switches it; called before
#                                 start_desktop, the desktop starts with it
#   start_game_here PROGRAM...    the game (CANBERRA_DRIVER as the caller sets it) with its window
#                                 shown, painted and focused; sets game_pid, window, the client
#                                 origin and size, and the size and scale of the layout
#   await_clicks                  waits until clicks reach the game (GNOME may take the first
#                                 click into a new window for itself), leaving it as it was
#   press_key KEYSYM              a key pressed and released (0xff1b is Escape)
#   click_at X Y, pixel_at X Y, region_at X Y W H
#                                 as in xsession.sh, through the desktop's own input where it has
#                                 one (the compositor's remote desktop on Wayland), on the window's
#                                 own pixels
#   work_area                     the work area as "x y width height"
#   frame_extents                 the game's frame as "left right top bottom"
#   streams                       a line for every sound stream started so far, in order: the
#                                 program that played it
#   sound_clients                 the programs connected to the sound server now
#   stop_session                  ends it all (the exit steps call it)
#
# Needs the tests' programs (remoteinput, panel, bellwatch) in the directory that session_tools
# names.

desktop_kind= session_dir= session_input=xtest screen_width= screen_height= desktop_bell_state=
shell_pid=
session_pids=()

at_exit stop_session

# Waits until a command succeeds, up to the start bound: what, then the command. Fails saying what
# did not come, with the desktop's log.
session_await() {
    local what=$1 deadline=$((SECONDS + x_start_timeout))
    shift
    until "$@" >/dev/null 2>&1; do
        release_stuck_shell
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "FAIL: $what within ${x_start_timeout}s" >&2
            [ ! -s "$session_dir/desktop.log" ] || tail -n 30 "$session_dir/desktop.log" >&2
            return 1
        fi
        sleep 0.05 # between looks
    done
}

# GNOME Shell starts the input method itself where no systemd runs it, as here, forking with a
# script callback to run in the child before the program starts; under load that child can
# deadlock before it gets there, and the shell waits on it for good (seen once in about thirty
# starts). A child still named gnome-shell after two seconds is such a one: ending it lets the
# shell go on, as if the program had started (the input method is not installed anyway).
release_stuck_shell() {
    local child
    [ -n "${shell_pid:-}" ] || return 0
    for child in $(pgrep -P "$shell_pid" -x gnome-shell); do
        [ "$(ps -o etimes= -p "$child" 2>/dev/null || echo 0)" -ge 2 ] || continue
        echo "session: GNOME Shell's child $child stuck before its program started: ended" >&2
        kill -KILL "$child" 2>/dev/null || true
    done
}

# Starts a program of the session in the background, its output in a log of the session; session_pid
# is its process.
session_spawn() { # log, program...
    local log=$session_dir/$1
    shift
    "$@" >"$log" 2>&1 &
    session_pid=$!
    session_pids+=("$session_pid")
}

# A D-Bus daemon of the session, and bus_address its address, which it writes once it listens.
start_bus() { # dbus-daemon's arguments
    local fd
    exec {fd}< <(exec dbus-daemon --nofork --print-address=3 "$@" 3>&1 >/dev/null 2>&1)
    session_pids+=($!)
    bus_address=
    read -r -t "$x_start_timeout" -u "$fd" bus_address || true
    exec {fd}<&-
    [ -n "$bus_address" ] || { echo "FAIL: no D-Bus daemon ($*)" >&2; return 1; }
}

start_session() {
    stop_session # one at a time: a test that starts another has done with the last
    session_dir=$(mktemp -d)
    mkdir -m 700 "$session_dir/run"
    export XDG_RUNTIME_DIR=$session_dir/run HOME=$session_dir/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
    export XDG_DATA_HOME=$HOME/.local/share
    export XDG_DATA_DIRS=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
    mkdir -p "$XDG_CONFIG_HOME/pulse" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION
    # Xwayland's sockets lie there, and mutter gives up without it.
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix

    start_bus --session || return 1
    export DBUS_SESSION_BUS_ADDRESS=$bus_address
    # A system bus with nothing on it: GNOME Shell asks it for the login manager wherever
    # /run/systemd/seats exists, and gives up without one; no question to it gets more than an
    # error, and the machine's own bus is never asked.
    cat >"$session_dir/system-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$session_dir/run/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/>
  </policy>
</busconfig>
EOF
    start_bus "--config-file=$session_dir/system-bus.conf" || return 1
    export DBUS_SYSTEM_BUS_ADDRESS=$bus_address

    start_sound_server
}

# PulseAudio playing into a null sink, reached only through the session's socket (never started
# by a client on its own), and a record of every stream played into it.
start_sound_server() {
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    export PULSE_CLIENTCONFIG=$XDG_CONFIG_HOME/pulse/client.conf
    echo 'autospawn = no' >"$PULSE_CLIENTCONFIG"
    mkdir -m 700 "$XDG_RUNTIME_DIR/pulse"
    session_spawn pulseaudio.log pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --realtime=no --high-priority=no --use-pid-file=no \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse/native" \
        -L "module-null-sink sink_name=null"
    session_await "PulseAudio answering" pactl info || return 1

    # A bell of the sound theme that lasts, so that every stream is still there when asked whose
    # it is; the desktop and the game find it first, before the installed theme's.
    mkdir -p "$XDG_DATA_HOME/sounds/freedesktop/stereo"
    printf '[Sound Theme]\nName=Default\nDirectories=stereo\n\n[stereo]\nOutputProfile=stereo\n' \
        >"$XDG_DATA_HOME/sounds/freedesktop/index.theme"
    silent_wav 4 >"$XDG_DATA_HOME/sounds/freedesktop/stereo/bell-window-system.wav"

    # Every new stream, with the program that plays it, in the order the server started them.
    : >"$session_dir/streams"
    (
        stdbuf -oL pactl subscribe | while read -r line; do
            case $line in
                "Event 'new' on sink-input #"*)
                    echo "stream $(stream_program "${line##*#}")" >>"$session_dir/streams" ;;
                *) [ -s "$session_dir/streams" ] || echo listening >>"$session_dir/streams" ;;
            esac
        done
    ) &
    session_pids+=($!)
    # Any change shows that the subscription is there.
    session_await "the stream record listening" \
        eval 'pactl set-sink-mute null 0; grep -q listening "$session_dir/streams"' || return 1
}

# A WAV file of so many seconds of silence (8 kHz, 16-bit, mono).
silent_wav() { # seconds
    local bytes=$(($1 * 16000))
    le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"
             printf "\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
    printf RIFF; le32 $((36 + bytes)); printf 'WAVEfmt '; le32 16
    printf '\x01\x00\x01\x00'; le32 8000; le32 16000; printf '\x02\x00\x10\x00'
    printf data; le32 "$bytes"
    head -c "$bytes" /dev/zero
}

# The program that plays stream N, as its properties name it ("?" once it has ended).
stream_program() { # N
    pactl list sink-inputs | awk -v n="Sink Input #$1" '
        /^Sink Input #/ { here = ($0 == n) }
        here && /application\.process\.binary = / { gsub(/.*= "|"$/, ""); print; found = 1; exit }
        END { if (!found) print "?" }'
}

streams() { grep '^stream ' "$session_dir/streams" | sed 's/^stream //' || true; }
# The programs connected to the sound server now, one a line.
sound_clients() {
    pactl list clients | sed -n 's/^[[:space:]]*application\.process\.binary = "\(.*\)"$/\1/p'
}

# The desktop's own bell on or off, as its player switches it in its settings: GNOME's and mutter's
# audible bell, which they read as they start and follow when it changes; for KWin, which has none
# of its own, the server's audible bell, which Plasma's accessibility settings switch. Before
# start_desktop, the desktop starts with it.
desktop_bell() { # on|off
    local audible=false
    [ "$1" = off ] || audible=true
    desktop_bell_state=$1
    gsettings set org.gnome.desktop.wm.preferences audible-bell "$audible" &&
        [ "$(gsettings get org.gnome.desktop.wm.preferences audible-bell)" = "$audible" ] ||
        { echo "FAIL: GNOME's settings did not take the bell $1 (no dconf?)" >&2; return 1; }
    case $desktop_kind in
        kwin-*) "$session_tools/bellwatch" audible "$1" ;;
    esac
}

# The desktop's window manager has taken over the X display: the window it names in
# _NET_SUPPORTING_WM_CHECK exists, and says which it is.
wm_name() {
    local check
    check=$(timeout 10 xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        awk '/window id/ {print $NF}')
    [ -n "$check" ] || return 1
    timeout 10 xprop -id "$check" -notype _NET_WM_NAME 2>/dev/null |
        sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p' | grep .
}

# The X display of the compositor's Xwayland, and its authority file, from the Xwayland it
# started: its display argument and its -auth.
xwayland_of() { # compositor's process
    local xwayland args=() arg
    xwayland=$(pgrep -P "$1" -x Xwayland | head -n 1) || return 1
    mapfile -d '' args <"/proc/$xwayland/cmdline" || return 1
    DISPLAY= XAUTHORITY=
    for ((arg = 1; arg < ${#args[@]}; arg++)); do
        case ${args[arg]} in
            :[0-9]*) DISPLAY=${args[arg]} ;;
            -auth) XAUTHORITY=${args[arg + 1]} ;;
        esac
    done
    [ -n "$DISPLAY" ] && export DISPLAY && export XAUTHORITY
}

# The panel of the given height along the bottom: a dock window, which the window manager takes
# off the work area.
start_panel() { # height
    local fd id=
    exec {fd}< <(exec "$session_tools/panel" "$1")
    session_pids+=($!)
    read -r -t "$x_start_timeout" -u "$fd" id || true
    exec {fd}<&-
    [ -n "$id" ] || { echo "FAIL: the panel was not mapped" >&2; return 1; }
}
panel_left_work_area() { # height
    local wx wy ww wh
    read -r wx wy ww wh < <(work_area)
    [ "$((wy + wh))" -le "$((screen_height - $1))" ]
}

# The window manager of an X11 desktop, until it has taken the screen. GNOME Shell 43 on Xvfb now
# and then crashes as it starts, before it takes the screen (a segmentation fault, seen once in
# many starts on a loaded machine); a player's session starts it again, and so does this, twice at
# most, keeping the crashed start's log beside the new one.
start_x_window_manager() {
    local try status
    for try in 1 2 3; do
        case $desktop_kind in
            gnome-x11)
                session_spawn desktop.log gnome-shell --x11 --replace --sm-disable
                shell_pid=$session_pid
                ;;
            mutter-x11) session_spawn desktop.log mutter --x11 --replace --sm-disable ;;
            kwin-x11) session_spawn desktop.log kwin_x11 --replace ;;
        esac
        session_await "the $desktop_kind window manager taking over" \
            taken_or_gone "$session_pid" || return 1
        kill -0 "$session_pid" 2>/dev/null && return 0
        wait "$session_pid" 2>/dev/null && status=0 || status=$?
        echo "session: $desktop_kind ended as it started (status $status); started again" >&2
        mv "$session_dir/desktop.log" "$session_dir/desktop-crashed-$try.log"
    done
    echo "FAIL: $desktop_kind ended as it started, three times" >&2
    return 1
}
# Whether the window manager (its process) has taken the screen, or has ended.
taken_or_gone() { wm_name || ! kill -0 "$1" 2>/dev/null; }

start_desktop() { # kind, size, panel height
    desktop_kind=$1
    screen_width=${2%x*} screen_height=${2#*x}
    local panel=${3:-} compositor
    case $desktop_kind in
        gnome-x11 | mutter-x11 | kwin-x11)
            start_x "$2" || return 1
            # The services that the bus starts for the desktop find the display, as in a
            # player's session (KWin waits seconds for its shortcut service otherwise).
            dbus-update-activation-environment DISPLAY || return 1
            # Mapped before the window manager starts, which then finds it as it finds every
            # window already there.
            [ -z "$panel" ] || start_panel "$panel" || return 1
            start_x_window_manager || return 1
            ;;
        gnome-wayland | mutter-wayland)
            local program=gnome-shell
            [ "$desktop_kind" = gnome-wayland ] || program=mutter
            session_spawn desktop.log "$program" --headless --wayland --virtual-monitor "$2"
            compositor=$session_pid
            [ "$program" = mutter ] || shell_pid=$session_pid
            session_await "$program starting Xwayland" xwayland_of "$compositor" || return 1
            xwayland_of "$compositor"
            export WAYLAND_DISPLAY=wayland-0
            session_input=remote
            ;;
        kwin-wayland)
            # A copy without the file capability that the installed one carries, which a
            # process without that capability in its bounding set (a container) may not run.
            cp /usr/bin/kwin_wayland "$session_dir/kwin_wayland"
            # KWin starts Xwayland on a display of its choosing, and tells it to the programs it
            # starts (each argument one program): one that writes it down, then stays as long as
            # KWin does.
            printf '%s\n' '#!/bin/sh' "record=$session_dir/display" \
                'env | grep -E "^(DISPLAY|XAUTHORITY)=" >"$record.part" &&' \
                '    mv "$record.part" "$record"' \
                'exec tail -f /dev/null --pid="$PPID"' >"$session_dir/tell-display"
            chmod +x "$session_dir/tell-display"
            session_spawn desktop.log "$session_dir/kwin_wayland" --virtual --xwayland \
                --width "$screen_width" --height "$screen_height" --socket wayland-0 \
                --no-lockscreen --no-global-shortcuts "$session_dir/tell-display"
            session_await "KWin starting Xwayland" test -s "$session_dir/display" || return 1
            DISPLAY=$(sed -n 's/^DISPLAY=//p' "$session_dir/display")
            XAUTHORITY=$(sed -n 's/^XAUTHORITY=//p' "$session_dir/display")
            export DISPLAY WAYLAND_DISPLAY=wayland-0
            if [ -n "$XAUTHORITY" ]; then export XAUTHORITY; else unset XAUTHORITY; fi
            ;;
        *) echo "FAIL: no such desktop: $desktop_kind" >&2; return 1 ;;
    esac
    session_await "the $desktop_kind X display answering" timeout 10 xdpyinfo || return 1
    session_await "the $desktop_kind window manager taking over" wm_name || return 1
    if [ "$session_input" = remote ]; then
        start_remote_input || return 1
    fi
    # A key, as a player's session has had by the time a game starts: Xwayland switches its
    # audible bell on at the first one. GNOME Shell starts in its overview, which the key (Escape)
    # closes, as opening the game from it would.
    case $desktop_kind in
        gnome-*)
            session_await "GNOME Shell ready" \
                grep -q 'GNOME Shell started' "$session_dir/desktop.log" &&
                session_await "GNOME Shell's overview closed" escape_overview || return 1
            ;;
        mutter-wayland)
            # The first keys of a new remote session may be lost: again, until it has arrived.
            session_await "a key reaching Xwayland" escape_to_xwayland || return 1
            ;;
        *) press_key 0xff1b || return 1 ;;
    esac
    case $desktop_kind in
        *-wayland) [ -z "$panel" ] || start_panel "$panel" || return 1 ;;
    esac
    [ -z "$panel" ] || session_await "the panel off the work area" panel_left_work_area "$panel" ||
        return 1
    [ -z "$desktop_bell_state" ] || desktop_bell "$desktop_bell_state"
}

escape_to_xwayland() {
    press_key 0xff1b && [ "$("$session_tools/bellwatch" audible)" = on ]
}

# Escape, until the overview has closed: it may open only after the shell says it has started.
escape_overview() {
    press_key 0xff1b &&
        gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
            --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive |
        grep -qx '(<false>,)'
}

# The compositor's remote desktop: a virtual pointer and keyboard, held by remoteinput.
start_remote_input() {
    coproc remote { exec "$session_tools/remoteinput"; }
    session_pids+=("$remote_PID")
    local line=
    read -r -t "$x_start_timeout" -u "${remote[0]}" line || true
    [ "$line" = ready ] || { echo "FAIL: no remote desktop session: $line" >&2; return 1; }
}
remote() { # a command of remoteinput
    local line=
    echo "$*" >&"${remote[1]}"
    read -r -t "$x_paint_timeout" -u "${remote[0]}" line || true
    [ "$line" = ok ] || { echo "FAIL: remote input '$*': $line" >&2; return 1; }
}

press_key() { # keysym
    if [ "$session_input" = remote ]; then
        remote key "$1"
    else
        xdotool key "$1"
    fi
}

click_at() { # x y in the client area
    if [ "$session_input" != remote ]; then
        xdotool mousemove --window "$window" "$1" "$2" click 1
        return
    fi
    local x=$((origin_x + $1)) y=$((origin_y + $2))
    session_await "the pointer over the game at $x,$y" pointer_to "$x" "$y" ||
        { echo "FAIL: the X server has it at $(xdotool getmouselocation)" >&2; return 1; }
    remote click
}
# The pointer moves only by steps: from the screen's bottom-right corner, where it stops wherever
# it was (the compositor may have put it anywhere) and no corner of GNOME's reacts. A click goes
# where the X server has the pointer over the game, which it has once the compositor has the window
# under it: until then, and while the first moves of a new session are lost, moved again.
pointer_to() { # x y on the screen
    remote move "$((screen_width * 4))" "$((screen_height * 4))" &&
        remote move "$(($1 - screen_width + 1))" "$(($2 - screen_height + 1))" &&
        [ "$(xdotool getmouselocation --shell | tr '\n' ' ')" = \
            "X=$1 Y=$2 SCREEN=0 WINDOW=$window " ]
}

# What the window itself shows, whatever lies over it: a Wayland compositor's screen is not the X
# root window's.
pixel_at() {
    import -silent -window "$window" -crop "1x1+$1+$2" -depth 8 -format '%[hex:p{0,0}]' info:
}
region_at() {
    import -silent -window "$window" -crop "$3x$4+$1+$2" -depth 8 -format '%#' info:
}

# Starts the game (a program and its arguments) and waits for its window, its first frame and the
# focus; sets game_pid, window, the client origin and size, layout_width and layout_height, and
# layout_scale: a window manager may have made the window larger than its layout (mutter maximises
# a window nearly as large as the work area) or smaller.
start_game_here() {
    layout_scale=
    QT_QPA_PLATFORM=xcb "$@" &
    game_pid=$!
    find_game_window || return 1
    # Qt shows the whole first frame at once, so it is there when the red face of 「問題セット」 is.
    # The window manager may size the window anew after mapping it, and the game then lays it out
    # at another scale: the layout is read again at each look.
    local deadline=$((SECONDS + x_start_timeout))
    until read_layout && read_window && [ "$(pixel_at $(at 840 144))" = FF0000 ]; do
        [ "$SECONDS" -lt "$deadline" ] || {
            echo "FAIL: the game painted no first frame" >&2
            return 1
        }
        sleep 0.05 # between looks
    done
    session_await "the game's window focused" focused
}

# Waits until the game takes clicks: GNOME may take the first click into a new window for itself,
# even once the window has the focus. ▲ until the problem number changes, then ▼ until it is back
# where it was (▼ does nothing at the first problem), so the game is as it started.
await_clicks() {
    local number deadline=$((SECONDS + x_start_timeout))
    number=$(region_at $(inside_of 10200 2160 615 420)) # Text1
    until click_at $(up_button) && changes_within 2 "$number"; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "FAIL: the game took no click" >&2; return 1; }
    done
    until [ "$(region_at $(inside_of 10200 2160 615 420))" = "$number" ]; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "FAIL: ▼ brought no number back" >&2; return 1; }
        click_at $(down_button) &&
            changes_within 2 "$(region_at $(inside_of 10200 2160 615 420))" || true
    done
}
changes_within() { # seconds, the problem number's digest before
    local until=$((SECONDS + $1))
    while [ "$(region_at $(inside_of 10200 2160 615 420))" = "$2" ]; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.05 # between looks
    done
}

# The size the game laid its window out for, as it asks the window manager for it
# (WM_NORMAL_HINTS), and so the layout's scale against its full size.
read_layout() {
    local size
    size=$(xprop -id "$window" WM_NORMAL_HINTS 2>/dev/null |
        sed -n 's/.* specified size: \([0-9]*\) by \([0-9]*\)$/\1 \2/p' | head -n 1)
    [ -n "$size" ] || return 1
    read -r layout_width layout_height <<<"$size"
    layout_scale=$(awk -v w="$layout_width" -v f="$window_width" 'BEGIN { printf "%.4f", w / f }')
}

focused() {
    [ "$(xprop -root -notype _NET_ACTIVE_WINDOW 2>/dev/null | awk '{print $NF}')" = \
        "$(printf '0x%x' "$window")" ]
}

# The work area of the first desktop, or the whole screen where the window manager publishes
# none (KWin without a panel).
work_area() {
    local area
    area=$(xprop -root -notype _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    if [ -n "$area" ]; then
        awk '{print $1, $2, $3, $4}' <<<"$area"
    else
        echo "0 0 $screen_width $screen_height"
    fi
}
frame_extents() {
    local extents
    extents=$(xprop -id "$window" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' |
        tr -d ,)
    echo "${extents:-0 0 0 0}"
}

# Ends every process of the session: those started here, and those they started in turn (the
# services the buses started, Xwayland), which the session's runtime directory in their
# environment names.
stop_session() {
    local pid
    stop_x # the game, and the session's Xvfb where it has one
    for pid in "${session_pids[@]}"; do end_process "$pid"; done
    session_pids=() shell_pid=
    [ -n "$session_dir" ] || return 0
    for pid in $(session_processes); do end_process "$pid"; done
    rm -rf "$session_dir"
    session_dir=
}
session_processes() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" != $$ ] && [ "$pid" != "$BASHPID" ] || continue
        grep -qzx "XDG_RUNTIME_DIR=$session_dir/run" "$environ" 2>/dev/null && echo "$pid"
    done
}
