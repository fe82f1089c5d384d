#!/usr/bin/env bash
# The built game on a desktop with thousands of font faces looks as it does with the machine's own:
# its window at start-up, and with problem 1 laid out and its answers shown, is the same picture,
# pixel for pixel, with the Noto faces beside the machine's fonts (a fontconfig file that adds
# them, the test's second argument) as without them.
set -euo pipefail
game=$1
noto_conf=$2
here=$(dirname "$0")
source "$here/xsession.sh"

# The window's picture into a file once it has settled: the same in two looks in a row, so that
# a repaint still on its way on a busy machine is not caught half done.
settled_picture() {
    local file=$1 again=$work/again.png deadline=$((SECONDS + x_paint_timeout))
    import -silent -window "$window" "$file"
    while import -silent -window "$window" "$again" &&
        [ "$(compare -metric AE "$file" "$again" null: 2>&1)" != 0 ] &&
        [ "$SECONDS" -lt "$deadline" ]; do
        mv "$again" "$file"
    done
    rm -f "$again"
}

# The window as the game shows it: at start-up, then with the answers of problem 1 shown. The
# clock runs after the set-up, so its box is left out of the second picture.
pictures() { # prefix, then what the game's environment gets
    local prefix=$1
    shift
    start_game env "$@" "$game"
    settled_picture "$work/$prefix-start.png"
    click_at $(set_up_button)
    expect "$prefix: set-up paints the given yellow cell" $(cell 4) FFFF00
    click_at $(answer_button)
    expect "$prefix: the shown answer of cell 1" $(cell 1) 0000FF
    xdotool mousemove --window "$window" $(at 700 650) # off every control
    settled_picture "$work/$prefix-answers.png"
    convert "$work/$prefix-answers.png" -fill black -draw "rectangle $(clock_box |
        awk '{ printf "%d,%d %d,%d", $1, $2, $1 + $3, $2 + $4 }')" "$work/$prefix-answers.png"
    stop_game
}

# The pictures stay in the test's working directory, to look at when they differ.
work=$PWD/manyfaces
mkdir -p "$work"
start_x
pictures plain
pictures noto FONTCONFIG_FILE="$noto_conf"

# Where they differ, the box around every differing pixel is named, to tell a face from a control.
for state in start answers; do
    differing=$(compare -metric AE -highlight-color red -lowlight-color white \
        "$work/plain-$state.png" "$work/noto-$state.png" "$work/difference-$state.png" 2>&1) || true
    [ "$differing" = 0 ] || differing+=" within $(convert "$work/difference-$state.png" -trim \
        -format '%wx%h%O' info: 2>&1)"
    check "the window at $state with the Noto faces ($work): pixels that differ" "$differing" 0
done

passed
