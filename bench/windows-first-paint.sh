#!/usr/bin/env bash
# What the faces the Windows build carries cost its first paint: the game from the portable zip
# under Wine on Xvfb, from its start to its first whole frame, in alternating rounds
#   bundled: as shipped, the host's fonts hidden from Wine (as on a Windows without the faces);
#   host:    the fonts folder removed, Wine finding the same faces installed on the host.
#   bench/windows-first-paint.sh [rounds]     (after scripts/test-windows.sh; default 9 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-9}
export IRODORI_FACTS=${IRODORI_FACTS:-$PWD/build/facts.sh} # which scripts/test-windows.sh writes
source tests/e2e/xsession.sh
zip=build-windows/$program-$version-win64.zip
[ -f "$zip" ] || { echo "no $zip: run scripts/test-windows.sh first" >&2; exit 1; }

work=$(mktemp -d /tmp/irodori-first-paint.XXXXXX)
at_exit '[ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null'
at_exit 'rm -rf "$work"'

export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
# Debian's wine script suggests a 32-bit Wine at every start unless told which loader to use.
[ ! -x /usr/lib/wine/wine64 ] || export WINELOADER=/usr/lib/wine/wine64
cat >"$work/empty-fonts.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig></fontconfig>
EOF
for variant in bundled host; do
    mkdir -p "$work/$variant"
    unzip -q "$zip" -d "$work/$variant"
done
rm -r "$work"/host/*/fonts
start_x
wineboot -i
wineserver -w

# Milliseconds from the start to the first frame, the game then closed and its end waited for.
first_paint() { # variant
    local exe start end
    exe=$(echo "$work/$1"/*/"$windows_program.exe")
    if [ "$1" = bundled ]; then
        export FONTCONFIG_FILE=$work/empty-fonts.conf
    else
        unset FONTCONFIG_FILE
    fi
    start=$(date +%s%N)
    start_game env -u QT_QPA_PLATFORM wine "$exe" >/dev/null
    end=$(date +%s%N)
    stop_game
    wineserver -w
    echo $(((end - start) / 1000000))
}

# One warm-up of each, for Wine's and the system's caches.
first_paint bundled >/dev/null
first_paint host >/dev/null
declare -A times
for ((i = 0; i < rounds; i++)); do
    for variant in bundled host; do
        times[$variant]+="$(first_paint "$variant") "
    done
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
for variant in bundled host; do
    echo "$variant: median $(median <<<"${times[$variant]}") ms over $rounds rounds (${times[$variant]% })"
done
