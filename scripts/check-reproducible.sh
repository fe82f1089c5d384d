#!/usr/bin/env bash
# Checks that the Debian package is reproducible: builds it twice with scripts/build-deb.sh from
# one commit (HEAD unless named), in two clones at different paths, one after the other (so at
# different times and with different file times) and with different umasks and time zones, and
# compares the two .debs byte for byte. On a difference it says what differs and keeps both trees.
# With --windows it does the same for the Windows build (scripts/build-windows.sh, with the one Qt
# of its cache): the program, the installer and the zip.
# Only committed work is built. It takes two full release builds, so test.sh does not run it.
#   scripts/check-reproducible.sh [--windows] [commit]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
windows=
if [ "${1-}" = --windows ]; then
    windows=1
    shift
fi
ensure_packages "${build_packages[@]}" dpkg-dev binutils git

commit=$(git rev-parse --verify "${1:-HEAD}^{commit}")
# Each build takes its time stamps from the commit, as a builder's would.
unset SOURCE_DATE_EPOCH
tmp=$(mktemp -d)
keep=
source tests/harness.sh # at_exit
at_exit '[ -n "$keep" ] || rm -rf "$tmp"'

build() { # directory, umask, time zone: clones the commit there and builds its package
    local dir=$1 script=scripts/build-deb.sh
    [ -z "$windows" ] || script=scripts/build-windows.sh
    echo "== $dir (umask $2, TZ=$3), $(date -u '+%H:%M:%S UTC')"
    git clone --quiet --no-checkout "$PWD" "$dir"
    (umask "$2" && git -C "$dir" checkout --quiet --detach "$commit")
    (umask "$2" && TZ=$3 "$dir/$script" >"$dir.log" 2>&1) ||
        { cat "$dir.log"; echo "FAIL: the build in $dir failed" >&2; exit 1; }
}
first=$tmp/a
second=$tmp/second-build/irodori-puzzle-source
build "$first" 022 UTC
build "$second" 077 Asia/Tokyo

if [ -n "$windows" ]; then
    differing=0
    for file in build-windows/irodori-puzzle-*-setup.exe build-windows/irodori-puzzle-*-win64.zip \
        build-windows/build/windows/stage/*/*.exe; do
        pair=("$first"/$file "$second"/$file)
        if cmp -s "${pair[@]}"; then
            echo "reproducible: ${pair[0]#"$first/"}, $(stat -c %s "${pair[0]}") bytes, sha256 $(
                sha256sum "${pair[0]}" | cut -d' ' -f1)"
        else
            echo "FAIL: ${pair[0]#"$first/"} differs:" >&2
            cmp "${pair[@]}" || true
            differing=1
        fi
    done
    if [ "$differing" = 1 ]; then
        keep=1
        echo "both trees are kept in $tmp" >&2
        # An exe's header carries its link time; a zip's entries their times and modes.
        for side in "$first" "$second"; do
            x86_64-w64-mingw32-objdump -p "$side"/build-windows/build/windows/stage/*/*.exe |
                grep 'Time/Date'
            zipinfo "$side"/build-windows/irodori-puzzle-*-win64.zip | head -n 5
        done
        exit 1
    fi
    exit 0
fi

debs=("$first"/build-deb/*.deb "$second"/build-deb/*.deb)
[ ${#debs[@]} -eq 2 ] && [ -f "${debs[0]}" ] && [ -f "${debs[1]}" ] ||
    { echo "FAIL: expected one package from each build: ${debs[*]}" >&2; exit 1; }
if cmp -s "${debs[@]}"; then
    echo "reproducible: $(basename "${debs[0]}"), $(stat -c %s "${debs[0]}") bytes, sha256 $(
        sha256sum "${debs[0]}" | cut -d' ' -f1)"
    exit 0
fi

keep=1
echo "FAIL: the two packages differ (both trees are kept in $tmp)" >&2
cmp "${debs[@]}" || true
differ() { # what, then a command that prints what is compared, given each package in turn
    local what=$1
    shift
    if ! diff -u --label first --label second <("$@" "${debs[0]}" 2>&1) \
        <("$@" "${debs[1]}" 2>&1) >"$tmp/diff"; then
        echo "-- $what differs:"
        head -n 40 "$tmp/diff"
    fi
}
ar_members() { ar tvO "$1"; }
data_listing() { dpkg-deb --contents "$1"; }
control() { dpkg-deb --info "$1"; }
program_notes() { # the build ID of the installed program
    local dir
    dir=$(mktemp -d -p "$tmp")
    dpkg-deb --extract "$1" "$dir"
    readelf -nW "$dir/usr/games/irodori-puzzle"
}
differ "the ar members (names, modes, owners, sizes, times)" ar_members
differ "the files' listing (modes, owners, sizes, times)" data_listing
differ "the control information" control
differ "the program's notes (its build ID)" program_notes
for side in "$first" "$second"; do
    extract=$tmp/files-$(basename "$side")
    dpkg-deb --extract "$side"/build-deb/*.deb "$extract"
done
diff -r "$tmp/files-$(basename "$first")" "$tmp/files-$(basename "$second")" || true
# The usual cause of a different build ID: a path of the build left in the debug information.
for side in "$first" "$second"; do
    count=$(strings -a "$side/build-deb/src/irodori-puzzle" | grep -c -- "$side" || true)
    echo "-- the unstripped program of $side holds its path $count times"
done
command -v diffoscope >/dev/null && diffoscope "${debs[@]}" | head -n 100
exit 1
