#!/usr/bin/env bash
# Regenerates the committed PNG, .ico and .icns icons and the picture beside the buttons from
# their SVGs, so the build needs no renderer.
# Needs librsvg2-bin, icoutils and icnsutils (apt-get install them once; the build does not).
# Writes into data/icons (and the picture into data/pictures), or all into the directory given,
# which the icon test uses to compare.
set -euo pipefail
data=$(realpath "$(dirname "$0")/../data")
out=$(realpath "${1:-$data/icons}")
pictures=$([ $# -gt 0 ] && echo "$out/pictures" || echo "$data/pictures")
# The drawing is the one SVG there, named after the game's app id as every icon made from it is.
svg=$(echo "$data"/icons/*.svg)
name=$(basename "$svg" .svg)
mkdir -p "$out"
cd "$out"

render() { rsvg-convert --width "$1" --height "$1" --keep-aspect-ratio "$svg" --output "$2"; }

for size in 16 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    render "$size" "hicolor/${size}x${size}/apps/$name.png"
done

# The window's own icon: 50 x 50 with an alpha channel, and its raw RGBA pixels, which the program
# compiles in (decoding a PNG at start-up would first load every image-format plugin).
render 50 window-50.png
convert window-50.png -depth 8 RGBA:window-50.rgba

# The picture beside the buttons: 95 x 134, opaque, and its raw RGB pixels for the program.
mkdir -p "$pictures"
rsvg-convert "$data/pictures/picture4.svg" --output "$pictures/picture4.png"
convert "$pictures/picture4.png" -alpha off -depth 8 "RGB:$pictures/picture4.rgb"

png() { echo "hicolor/$1x$1/apps/$name.png"; }
icotool --create --output="$name.ico" $(png 16) $(png 24) $(png 32) $(png 48) $(png 64) --raw="$(png 256)"

# png2icns takes only its own set of sizes; 512 is rendered just for it.
tmp=$(mktemp -d)
source "$data/../tests/harness.sh" # at_exit
at_exit 'rm -rf "$tmp"'
render 512 "$tmp/512.png"
png2icns "$name.icns" $(png 16) $(png 32) $(png 48) $(png 128) $(png 256) "$tmp/512.png" >/dev/null
