#!/usr/bin/env bash
# The built game as a desktop meets it, in real X servers with real X input: where the window
# opens on small screens and panels, a quick click on the next cell, a paste at the number box's
# limit, the start without a display, the command line it ignores, its names for the window
# manager, and its start in a GTK desktop session.
#   desktop_test.sh GAME
set -euo pipefail
game=$1
here=$(dirname "$0")
source "$here/xsession.sh"

caption='mokume-zギャラリー　認知症予防に　イロドリパズルＫＴ２７Ｑ　'
origin() { echo "$origin_x,$origin_y"; }

# Each case starts the game anew; cases on one screen share its server, so the root window's
# properties are set only by the cases that come last on it.
echo "== where the window opens on a small laptop screen"
# Its client area: full size at the layout's place, moved up just enough where that would reach
# below the screen's available area, and smaller where even at its top it would not fit. With no window
# manager there is no frame to fit.
start_x 1366x768
start_game "$game"
check "at 1366x768 the window opens at -2,67" "$(origin)" -2,67
check "at 1366x768 the window keeps its size" "$(client_size)" "$full_size"
stop_game
QT_SCALE_FACTOR=1.25 start_game "$game"
# -2 logical pixels are -2.5 on the screen: Qt rounds them either way.
seen=$(origin)
[ "$seen" = -3,0 ] && seen=-2,0
check "at 1366x768 and scale 1.25 the window opens at the top" "$seen" -2,0
# 701 logical pixels do not fit the 614 there: the whole window smaller, as tall as the screen,
# 836 x 614 logical pixels, which Qt may round either way on the screen.
size=$(client_size)
[ "$size" = 1045x767 ] && size=1045x768
check "at 1366x768 and scale 1.25 the window is as tall as the screen" "$size" 1045x768
# The swatches, which opened below the screen before, are on it, and the last line of text too.
read -r x y <<<"$(swatch 0)"
if [ $((origin_y + y)) -lt 768 ]; then
    check "at 1366x768 and scale 1.25 the red swatch shows" "$(pixel_at "$x" "$y")" FF0000
else
    fail "at 1366x768 and scale 1.25 the swatches lie below the screen"
fi
stop_game
# A desktop panel along the bottom: the window manager says the work area ends at 720.
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WORKAREA
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 0, 1366, 720'
start_game "$game"
check "above a bottom panel the window ends at the work area's edge" "$(origin)" -2,19
stop_x

echo "== where the window opens on a larger screen"
start_x 1280x1024
start_game "$game"
check "at 1280x1024 the window opens at $full_place" "$(origin)" "$full_place"
check "at 1280x1024 the window keeps its size" "$(client_size)" "$full_size"

echo "== a quick click on the next cell"
click_at $(set_up_button) # problem 1
wait_for_pixel $(cell 0) C0C0C0 >/dev/null || fail "problem 1 was not laid out"
click_at $(swatch 0) # red, the answer of cells 5 and 8
wait_for_pixel $(indicator) FF0000 >/dev/null || fail "red was not chosen"
# Two presses a few pixels apart across the edge of cells 5 and 8, within the double-click time:
# the second lands on another cell, so it is a move of its own.
xdotool mousemove --window "$window" 146 246 click 1 mousemove --window "$window" 142 250 click 1
check "the first of two quick clicks paints cell 5" "$(wait_for_pixel $(cell 5) FF0000)" FF0000
check "the second, on cell 8, is not lost" "$(wait_for_pixel $(cell 8) FF0000)" FF0000
# A quick double-click on one cell is still one move: a second one on the now full cell would
# be a mistake, and change the mistake box.
mistakes=$(region_at $(mistakes_box))
click_at $(swatch 1) # blue, the answer of cell 1
wait_for_pixel $(indicator) 0000FF >/dev/null || fail "blue was not chosen"
xdotool mousemove --window "$window" $(cell 1) click --repeat 2 --delay 30 1
check "a double-click on cell 1 paints it" "$(wait_for_pixel $(cell 1) 0000FF)" 0000FF
# Events are handled in order: once yellow shows as chosen, the double-click's second press has
# been handled too.
click_at $(swatch 2) # yellow
wait_for_pixel $(indicator) FFFF00 >/dev/null || fail "yellow was not chosen"
check "and counts no mistake for its second press" "$(region_at $(mistakes_box))" "$mistakes"

echo "== a paste at the number box's limit"
# 1023 digits and an emoji of two UTF-16 units, through the X clipboard: the emoji does not fit
# whole, so none of it stays, and what is copied out again is the digits.
digits=$(printf '7%.0s' {1..1023})
printf '%s😀' "$digits" | xclip -selection clipboard -i
click_at $(number_box)
xdotool key ctrl+a ctrl+v ctrl+a ctrl+c
# Once the game has copied, the clipboard is the game's.
deadline=$((SECONDS + x_paint_timeout))
while copied=$(xclip -selection clipboard -o) && [ "$copied" = "$digits😀" ] &&
    [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.02
done
check "a paste of 1023 digits and an emoji keeps the digits alone" "$copied" "$digits"

echo "== no display"
# Each case: how the game is started, then the whole line it must print. The game picks X11, or
# Wayland where no X display answers, unless QT_QPA_PLATFORM names a platform.
dead=":$((RANDOM % 100 + 900))"
both() { # DISPLAY's part, WAYLAND_DISPLAY's part, in Japanese then in English
    echo "irodori-puzzle: 画面を開けませんでした: X の画面 ($1) も Wayland の画面 ($2) も開けません (cannot open a display: neither an X display ($3) nor a Wayland display ($4) could be opened)"
}
no_display() { # what, the line wanted, then how the game is started (env arguments)
    local what=$1 wanted=$2 err status=0
    shift 2
    err=$(mktemp)
    (ulimit -c 0; exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR \
        LC_ALL=C.UTF-8 "$@" "$game") 2>"$err" || status=$?
    check "$what: exit status 1" "$status" 1
    check "$what: the line" "$(cat "$err")" "$wanted"
    rm -f "$err"
}
no_display "neither display set" \
    "$(both "DISPLAY は未設定" "WAYLAND_DISPLAY は未設定" "DISPLAY is not set" "WAYLAND_DISPLAY is not set")"
no_display "a dead X display" \
    "$(both "DISPLAY \"$dead\"" "WAYLAND_DISPLAY は未設定" "DISPLAY \"$dead\"" "WAYLAND_DISPLAY is not set")" \
    DISPLAY="$dead"
no_display "a dead Wayland display" \
    "$(both "DISPLAY は未設定" "WAYLAND_DISPLAY \"wayland-$dead\"" "DISPLAY is not set" "WAYLAND_DISPLAY \"wayland-$dead\"")" \
    WAYLAND_DISPLAY="wayland-$dead" XDG_RUNTIME_DIR="$(mktemp -d)"
no_display "X11 chosen, DISPLAY not set" \
    "irodori-puzzle: 画面を開けませんでした: DISPLAY が設定されていません (cannot open display: DISPLAY is not set)" \
    QT_QPA_PLATFORM=xcb
no_display "X11 chosen, a dead DISPLAY" \
    "irodori-puzzle: 画面 \"$dead\" を開けませんでした (cannot open display \"$dead\")" \
    QT_QPA_PLATFORM=xcb DISPLAY="$dead"
no_display "Wayland chosen, none there" \
    'irodori-puzzle: ウィンドウを表示できませんでした (the "wayland" platform could not start)' \
    QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$(mktemp -d)"
# The platform starts, but has no screen: the window cannot be made.
no_display "a framebuffer with no device" \
    'irodori-puzzle: ウィンドウを表示できませんでした (the "linuxfb:fb=/nonexistent" platform could not start)' \
    QT_QPA_PLATFORM=linuxfb:fb=/nonexistent
# Values that are huge or hold a line break: quoted short and escaped, and no library's line
# beside the game's own (libwayland's for a socket path too long or no runtime directory).
long=$(printf 'a%.0s' {1..65536})
shown="\"$(printf 'a%.0s' {1..80})\"..."
no_display "a 64 KB DISPLAY" \
    "$(both "DISPLAY $shown" "WAYLAND_DISPLAY は未設定" "DISPLAY $shown" "WAYLAND_DISPLAY is not set")" \
    DISPLAY="$long"
no_display "a line break in DISPLAY" \
    "$(both 'DISPLAY ":5\nirodori-puzzle: fake"' "WAYLAND_DISPLAY は未設定" 'DISPLAY ":5\nirodori-puzzle: fake"' "WAYLAND_DISPLAY is not set")" \
    DISPLAY=$':5\nirodori-puzzle: fake'
no_display "a 64 KB WAYLAND_DISPLAY" \
    "$(both "DISPLAY は未設定" "WAYLAND_DISPLAY $shown" "DISPLAY is not set" "WAYLAND_DISPLAY $shown")" \
    WAYLAND_DISPLAY="$long" XDG_RUNTIME_DIR="$(mktemp -d)"
no_display "Wayland chosen, a 64 KB WAYLAND_DISPLAY" \
    'irodori-puzzle: ウィンドウを表示できませんでした (the "wayland" platform could not start)' \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$long" XDG_RUNTIME_DIR="$(mktemp -d)"
no_display "Wayland chosen, no runtime directory" \
    'irodori-puzzle: ウィンドウを表示できませんでした (the "wayland" platform could not start)' \
    QT_QPA_PLATFORM=wayland
no_display "a 64 KB QT_QPA_PLATFORM" \
    "irodori-puzzle: ウィンドウを表示できませんでした (the $shown platform could not start)" \
    QT_QPA_PLATFORM="$long"
no_display "the POSIX locale: English alone" \
    "irodori-puzzle: cannot open display: DISPLAY is not set" QT_QPA_PLATFORM=xcb LC_ALL=POSIX
# A Japanese terminal that is not UTF-8 gets the line in its own encoding.
locales=$(mktemp -d)
for encoding in EUC-JP SHIFT_JIS; do
    localedef --no-warnings=ascii -i ja_JP -f "$encoding" "$locales/ja_JP.$encoding" ||
        { fail "no ja_JP.$encoding locale could be made"; continue; }
    err=$(mktemp)
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb LOCPATH="$locales" \
        LC_ALL="ja_JP.$encoding" "$game" 2>"$err" || status=$?
    check "in ja_JP.$encoding: exit status 1" "$status" 1
    check "in ja_JP.$encoding: the line in that encoding" "$(iconv -f "$encoding" -t UTF-8 "$err")" \
        "irodori-puzzle: 画面を開けませんでした: DISPLAY が設定されていません (cannot open display: DISPLAY is not set)"
    rm -f "$err"
done
rm -rf "$locales"

echo "== start-up switches"
# A scale Qt cannot use is ignored, with one line, and the window opens as at the desktop's.
for scale in 0 0.0001 nan 1000 -1; do
    stop_game
    err=$(mktemp)
    QT_SCALE_FACTOR=$scale game_scale=1 start_game "$game" 2>"$err" ||
        { fail "with QT_SCALE_FACTOR=$scale no window showed"; rm -f "$err"; continue; }
    check "QT_SCALE_FACTOR=$scale: the window opens at $full_place" "$(origin)" "$full_place"
    check "QT_SCALE_FACTOR=$scale: the window keeps its size" "$(client_size)" "$full_size"
    check "QT_SCALE_FACTOR=$scale: one line says so" "$(grep -v XDG_RUNTIME_DIR "$err")" \
        "irodori-puzzle: ignoring QT_SCALE_FACTOR \"$scale\": not a number from 0.1 to 10; the desktop's scale is used"
    rm -f "$err"
done
# So is each entry of the screens' scales that Qt cannot use, named or in the screens' order; the
# others stand (Xvfb's one output is named "screen").
for scales in 1e-9 0.001 100 1000 screen=1e-9 "screen=1;other=1000"; do
    stop_game
    err=$(mktemp)
    QT_SCREEN_SCALE_FACTORS=$scales start_game "$game" 2>"$err" ||
        { fail "with QT_SCREEN_SCALE_FACTORS=$scales no window showed"; rm -f "$err"; continue; }
    check "QT_SCREEN_SCALE_FACTORS=$scales: the window opens at $full_place" "$(origin)" "$full_place"
    check "QT_SCREEN_SCALE_FACTORS=$scales: the window keeps its size" "$(client_size)" "$full_size"
    check "QT_SCREEN_SCALE_FACTORS=$scales: one line says so" "$(grep -v XDG_RUNTIME_DIR "$err")" \
        "irodori-puzzle: ignoring QT_SCREEN_SCALE_FACTORS entry \"${scales#*;}\": not a number from 0.1 to 10; the desktop's scale is used"
    rm -f "$err"
done
# The ends of the range stand: nothing is said, and the window is drawn at that scale (at 10 on
# this screen, at the smallest the layout allows, a quarter).
for scale in 0.1:95x70 10:2390x1750; do
    stop_game
    err=$(mktemp)
    QT_QPA_PLATFORM=xcb CANBERRA_DRIVER=null QT_SCALE_FACTOR=${scale%:*} "$game" 2>"$err" &
    game_pid=$!
    window=$(timeout "$x_start_timeout" xdotool search --sync --onlyvisible --pid "$game_pid" |
        head -n 1) || true
    if [ -n "$window" ]; then
        check "QT_SCALE_FACTOR=${scale%:*}: the window is drawn at that scale" "$(client_size)" \
            "${scale#*:}"
    else
        fail "with QT_SCALE_FACTOR=${scale%:*} no window showed"
    fi
    check "QT_SCALE_FACTOR=${scale%:*}: nothing is said of it" "$(grep -v XDG_RUNTIME_DIR "$err")" ""
    rm -f "$err"
done
# A warning Qt gives as it starts is held until the window shows, and printed then.
stop_game
err=$(mktemp)
QT_SCALE_FACTOR_ROUNDING_POLICY=Bogus start_game "$game" 2>"$err" ||
    fail "with a start-up warning no window showed"
check "a start-up warning is printed once the window shows" "$(grep -v XDG_RUNTIME_DIR "$err")" \
    "Unknown scale factor rounding policy: Bogus. Supported values are: Round, Ceil, Floor, RoundPreferFloor, PassThrough."
rm -f "$err"
# Warnings made fatal, a developer's switch: the start-up warning Qt aborts on is printed first.
stop_game
err=$(mktemp)
status=0
runtime_dir=$(mktemp -d) # mode 0700, as Qt wants it
(ulimit -c 0; exec env XDG_RUNTIME_DIR="$runtime_dir" QT_SCALE_FACTOR_ROUNDING_POLICY=Bogus \
    QT_FATAL_WARNINGS=1 QT_QPA_PLATFORM=xcb "$game") 2>"$err" || status=$?
rm -rf "$runtime_dir"
check "with QT_FATAL_WARNINGS=1 and a start-up warning Qt aborts" "$status" 134
check "after printing the warning" "$(cat "$err")" \
    "Unknown scale factor rounding policy: Bogus. Supported values are: Round, Ceil, Floor, RoundPreferFloor, PassThrough."
rm -f "$err"

echo "== the command line"
style=$(mktemp --suffix=.qss)
echo '* { background: #ff00ff; color: #00ff00; }' >"$style"
stop_game
start_game "$game" -stylesheet "$style" -qwindowtitle X -geometry 300x200+500+500 -title X \
    -reverse -style fusion
rm -f "$style"
check "options leave the caption alone" "$(LC_ALL=C.UTF-8 xprop -id "$window" -notype _NET_WM_NAME)" \
    "_NET_WM_NAME = \"$caption\""
check "options leave the place alone" "$(origin)" "$full_place"
check "options leave the size alone" "$(client_size)" "$full_size"
check "options leave the look alone: the face colour" "$(pixel_at $(face_point))" D4D0C8
check "options leave the look alone: the board cell's margin" "$(pixel_at $(margin_point))" D4D0C8
# Nor can an option send the window elsewhere: it still opens on this display.
stop_game
start_game "$game" -platform offscreen -display :0
ok "options leave the display alone"

echo "== the window's names, and a quiet start"
# In each locale, and with none set at all as in a shell started with an empty environment; with
# the runtime directory a desktop session has (Qt 6.4 warns when there is none). The game writes
# anything it has to say about its start before it shows the window.
runtime_dir=$(mktemp -d) # mode 0700, as Qt wants it
for locale in C.UTF-8 POSIX none; do
    stop_game
    locale_vars=()
    [ "$locale" = none ] || locale_vars=(LANG="$locale" LC_ALL="$locale")
    err=$(mktemp)
    env -i PATH="$PATH" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime_dir" "${locale_vars[@]}" \
        CANBERRA_DRIVER=null "$game" 2>"$err" &
    game_pid=$!
    window=$(timeout "$x_start_timeout" xdotool search --sync --onlyvisible --pid "$game_pid" |
        head -n 1) || true
    [ -n "$window" ] || { fail "no window in the $locale locale"; rm -f "$err"; continue; }
    check "nothing on stderr as the game starts ($locale)" "$(cat "$err")" ""
    rm -f "$err"
    check "WM_CLASS is the ASCII program name ($locale)" \
        "$(xprop -id "$window" WM_CLASS)" 'WM_CLASS(STRING) = "irodori-puzzle", "irodori-puzzle"'
    check "_NET_WM_NAME holds the caption ($locale)" \
        "$(LC_ALL=C.UTF-8 xprop -id "$window" -notype _NET_WM_NAME)" "_NET_WM_NAME = \"$caption\""
    # WM_NAME as compound text, which xprop decodes in a UTF-8 locale to the same caption.
    check "WM_NAME holds the caption as compound text ($locale)" \
        "$(LC_ALL=C.UTF-8 xprop -id "$window" WM_NAME)" "WM_NAME(COMPOUND_TEXT) = \"$caption\""
done
stop_game
rm -rf "$runtime_dir"

echo "== a GTK desktop session"
theme=$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2>/dev/null | head -n 1)
if [ -z "$theme" ]; then
    fail "the GTK platform theme (qt6-gtk-platformtheme) is not installed, so nothing is tested"
else
    for desktop in GNOME XFCE; do
        stop_game
        XDG_CURRENT_DESKTOP=$desktop start_game "$game"
        if grep -q 'qgtk3\|libgtk-3' "/proc/$game_pid/maps"; then
            fail "under XDG_CURRENT_DESKTOP=$desktop the game loaded the GTK theme"
        else
            ok "under XDG_CURRENT_DESKTOP=$desktop no GTK theme is loaded"
        fi
        check "and the face colour is the game's own ($desktop)" "$(pixel_at $(face_point))" D4D0C8
    done
fi

echo "== the desktop's larger text"
# Xft.dpi 120 scales the window, as the screen asks, desktop settings or not. Last on this server,
# as it changes the resources every later client would read.
stop_game
echo 'Xft.dpi: 120' | xrdb -nocpp -merge
start_game "$game"
# 954 x 701 by 1.25: 1192.5 x 876.25, which Qt may round either way.
size=$(client_size)
[ "$size" = 1193x876 ] && size=1192x876
check "with Xft.dpi 120 the window is a quarter larger" "$size" 1192x876

passed
