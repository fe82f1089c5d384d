#!/usr/bin/env bash
# Checks the committed icons: their sizes and transparency, and that they are what the SVG
# renders to now, so an edited drawing cannot ship with stale PNGs.
# Usage: check-icons.sh REPO_ROOT
set -euo pipefail
repo=$1
icons=$repo/data/icons
source "${IRODORI_FACTS:?set IRODORI_FACTS to facts.sh in a build tree, which the build writes}"
name=$app_id
source "$(dirname "$0")/../harness.sh" # at_exit, fail, passed
tmp=$(mktemp -d)
at_exit 'rm -rf "$tmp"'

bash "$repo/scripts/render-icons.sh" "$tmp"

# Checks one PNG's size and alpha channel, and compares it with its fresh rendering. The colour
# type is read from the file's header (6: RGB with alpha), which ImageMagick 6 and 7 print alike;
# their names for the decoded channels differ.
check_png() {
    local file=$1 size=$2 shape
    shape=$(identify -format '%w %h %[png:IHDR.color-type-orig]' "$icons/$file")
    [ "$shape" = "$size $size 6" ] ||
        fail "$file is '$shape' (width, height, PNG colour type), expected $size x $size RGBA, type 6"
    # A small fuzz keeps the comparison about the drawing, not about rounding in the renderer.
    local differing
    differing=$(compare -metric AE -fuzz 2% "$icons/$file" "$tmp/$file" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "$file differs from the SVG in $differing pixels: run scripts/render-icons.sh"
}
for size in 16 24 32 48 64 128 256; do
    check_png "hicolor/${size}x${size}/apps/$name.png" "$size"
done
check_png window-50.png 50

# The pixels compiled into the program are those of the PNG.
convert "$icons/window-50.png" -depth 8 RGBA:- | cmp -s - "$icons/window-50.rgba" ||
    fail "window-50.rgba is not the pixels of window-50.png: run scripts/render-icons.sh"

# The picture beside the buttons: 95 x 134 and opaque, what its SVG renders to, and compiled in
# as the pixels of its PNG.
pictures=$repo/data/pictures
shape=$(identify -format '%w %h' "$pictures/picture4.png")
[ "$shape" = "95 134" ] || fail "picture4.png is $shape, expected 95 x 134"
differing=$(compare -metric AE -fuzz 2% "$pictures/picture4.png" "$tmp/pictures/picture4.png" null: 2>&1) || true
[ "$differing" = 0 ] || fail "picture4.png differs from its SVG in $differing pixels: run scripts/render-icons.sh"
convert "$pictures/picture4.png" -alpha off -depth 8 RGB:- | cmp -s - "$pictures/picture4.rgb" ||
    fail "picture4.rgb is not the pixels of picture4.png: run scripts/render-icons.sh"

# The window's icon must really be see-through around the figure.
corner=$(convert "$icons/window-50.png" -format '%[fx:int(255*p{0,0}.a)]' info:)
[ "$corner" = 0 ] || fail "window-50.png has an opaque corner (alpha $corner)"

# The .ico and .icns must hold the same pictures as the PNGs; compared picture by picture, as
# their bytes would also change with the renderer's rounding.
rsvg-convert --width 512 --height 512 "$icons/$name.svg" --output "$tmp/512.png"
reference() {
    if [ "$1" = 512 ]; then echo "$tmp/512.png"; else echo "$icons/hicolor/$1x$1/apps/$name.png"; fi
}
check_bundle() {
    local kind=$1 expected_sizes=$2 dir=$tmp/extracted-$1 sizes="" picture size differing
    mkdir -p "$dir"
    case $kind in
        ico) icotool --extract --output="$dir" "$icons/$name.ico" ;;
        icns) icns2png --extract --depth 32 --output "$dir" "$icons/$name.icns" >/dev/null ;;
    esac
    for picture in "$dir"/*.png; do
        size=$(identify -format '%w' "$picture")
        sizes="$sizes $size"
        [ -f "$(reference "$size")" ] || continue    # an unexpected size, reported below
        differing=$(compare -metric AE -fuzz 2% "$picture" "$(reference "$size")" null: 2>&1) || true
        [ "$differing" = 0 ] || fail "the .$kind's $size picture differs in $differing pixels: run scripts/render-icons.sh"
    done
    sizes=$(tr ' ' '\n' <<<"$sizes" | sort -n | xargs)
    [ "$sizes" = "$expected_sizes" ] || fail "the .$kind holds sizes '$sizes', expected '$expected_sizes'"
}
check_bundle ico "16 24 32 48 64 256"
check_bundle icns "16 32 48 128 256 512"

passed && echo "passed"
