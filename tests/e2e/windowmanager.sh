# Real window managers and panels for the end-to-end tests, and where the game's window lies
# among them; sourced after xsession.sh. The caller names its window manager in wm, and the
# panel program in panel; the exit steps end both.
wm_pid= panel_pid=
stop_panel() {
    [ -z "$panel_pid" ] || end_process "$panel_pid"
    panel_pid=
}
stop_wm() {
    [ -z "$wm_pid" ] || end_process "$wm_pid"
    wm_pid=
}
at_exit stop_panel
at_exit stop_wm

# Starts the window manager and waits until it has taken over the screen: until the window it
# names in _NET_SUPPORTING_WM_CHECK exists, and _NET_WORKAREA is there.
start_wm() {
    case $wm in
        metacity) metacity --sm-disable --no-composite >/dev/null 2>&1 & ;;
        xfwm4) xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 & ;;
        openbox) openbox --sm-disable >/dev/null 2>&1 & ;;
        *) echo "FAIL: unknown window manager $wm"; exit 1 ;;
    esac
    wm_pid=$!
    local deadline=$((SECONDS + x_start_timeout)) check
    while :; do
        check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
        if [ -n "$check" ] && xwininfo -id "$check" >/dev/null 2>&1 &&
            xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= '; then
            return 0
        fi
        kill -0 "$wm_pid" 2>/dev/null || { echo "FAIL: $wm ended before taking over"; exit 1; }
        [ "$SECONDS" -lt "$deadline" ] || { echo "FAIL: $wm did not take over in time"; exit 1; }
        sleep 0.02 # between looks
    done
}

# The work area of the first desktop, x y width height: the whole screen where no window manager
# has published one.
workarea() {
    local area
    area=$(xprop -root -notype _NET_WORKAREA 2>/dev/null | grep '=' | sed 's/.*= //; s/,//g') ||
        area="0 0 $(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')"
    awk '{print $1, $2, $3, $4}' <<<"$area"
}

# The place the game's rule gives for the screen, work area and frame as X tells them now, as
# WIDTHxHEIGHT+X+Y: by the tests' program of that rule, expected_place, at the desktop's scale,
# ratio (1 when unset).
expected() {
    local wx wy ww wh sw sh
    read -r wx wy ww wh < <(workarea)
    read -r sw sh < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
    "$expected_place" "$sw" "$sh" "$wx" "$wy" "$ww" "$wh" "$frame_l" "$frame_r" "$frame_t" \
        "$frame_b" "${ratio:-1}"
}

# A panel of the height given along the bottom. One mapped before the window manager starts is
# found as it finds every window already there (one mapped while it is still starting may be
# missed: openbox then leaves its strut out).
start_panel() {
    local fd id=
    exec {fd}< <(exec "$panel" "$1")
    panel_pid=$!
    read -r -t "$x_start_timeout" -u "$fd" id || true
    exec {fd}<&-
    [ -n "$id" ] || { echo "FAIL: the panel was not mapped"; exit 1; }
}

# Waits until the window manager has taken the panel's height off the work area.
await_panel() {
    local deadline=$((SECONDS + x_start_timeout)) wx wy ww wh screen_height
    screen_height=$(xwininfo -root | awk '/Height:/ {print $2}')
    while read -r wx wy ww wh < <(workarea); [ "$((wy + wh))" -ne "$((screen_height - $1))" ]; do
        [ "$SECONDS" -lt "$deadline" ] ||
            { echo "FAIL: the panel never left the work area: $(workarea)"; exit 1; }
        sleep 0.02 # between looks
    done
}

# Where the window manager has put the game's window: origin_x, origin_y, width, height (of the
# client, as read_window reads them) and its frame, frame_l, frame_r, frame_t, frame_b (0 where
# none is told).
read_place() {
    local extents
    read_window
    width=$client_width height=$client_height
    extents=$(xprop -id "$window" -notype _NET_FRAME_EXTENTS | grep '=' | sed 's/.*= //; s/,//g') ||
        extents="0 0 0 0" # no frame told
    read -r frame_l frame_r frame_t frame_b <<<"$extents"
}

# Whether the frame, title bar included, lies inside the work area; the client may reach the
# layout's 2 px past its left edge (overhang, in the screen's pixels: more at a desktop's scale).
frame_inside() {
    local wx wy ww wh
    read -r wx wy ww wh < <(workarea)
    [ "$((origin_y - frame_t))" -ge "$wy" ] &&
        [ "$((origin_y + height + frame_b))" -le "$((wy + wh))" ] &&
        [ "$((origin_x + width + frame_r))" -le "$((wx + ww))" ] &&
        [ "$origin_x" -ge "$((wx - ${overhang:-2}))" ]
}
