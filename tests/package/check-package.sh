#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian and the desktop validators, and starts the
# program it installs under a private X server.
# Usage: check-package.sh CPackConfig.cmake expected-files.txt
set -euo pipefail
config=$1
expected=$2
source "$(dirname "$0")/../e2e/xsession.sh" # and the build's facts: names, version, caption
source "$(dirname "$0")/../../scripts/source-date.sh"

tmp=$(mktemp -d)
at_exit 'rm -rf "$tmp"'

echo "== cpack"
# The time stamps and modes scripts/build-deb.sh gives the package.
set_source_date_epoch "$(dirname "$0")/../.."
umask 022
cpack --config "$config" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack did not build the package"; exit 1; }
debs=("$tmp"/out/"${program}_${version}"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
    { fail "expected one ${program}_$version package"; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb")"

echo "== lintian"
# Errors fail; the remaining warnings and notes are printed for the log.
lintian_status=0
lintian --fail-on error --display-info "$deb" >"$tmp/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$tmp/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors"

echo "== control fields"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section is '$(field Section)'"
depends=$(field Depends)
# The Qt libraries can only be there if the dependencies were computed from the binary.
for pkg in libqt6widgets6 fonts-ipafont-gothic fonts-ipafont-mincho fonts-motoya-l-maruberi \
    qt6-translations-l10n; do
    [[ ", $depends," == *", $pkg"[\ ,]* ]] || fail "Depends lacks $pkg: $depends"
done
recommends=$(field Recommends)
for pkg in libcanberra0 sound-theme-freedesktop libcanberra-pulse; do
    [[ ", $recommends," == *", $pkg"[\ ,]* ]] || fail "Recommends lacks $pkg: $recommends"
done

echo "== time stamps"
# Every member carries the time of the sources, not of the build.
stamped=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T')
listing=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --utc --full-time)
other=$(grep -vF " $stamped " <<<"$listing" || true)
[ -z "$other" ] || fail "members not stamped with SOURCE_DATE_EPOCH, $stamped:"$'\n'"$other"

echo "== files"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$tmp/files"
diff -u <(sort "$expected") "$tmp/files" || fail "the package installs other files than expected"

echo "== installed files"
root=$tmp/root
dpkg --extract "$deb" "$root"
# No made-up address anywhere: names under the domains kept for examples, in the control file or
# any installed file, the compressed ones opened.
made_up='[[:alnum:].-]+\.(example|invalid|test)([/>" ]|$)'
if dpkg-deb --info "$deb" | grep -Eq "$made_up" ||
    grep -rIEq "$made_up" "$root" || zgrep -Eq "$made_up" $(find "$root" -name '*.gz'); then
    fail "the package names a made-up address"
fi
echo "home page: $(dpkg-deb --field "$deb" Homepage)"
desktop=$root/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
# Without a home page, which the project has not yet, AppStream 1.0 warns and so fails the
# validation; that one warning is made a note there. 0.16 has no such check, and rejects an
# override of a check it does not know, so it validates with no override.
appstream_flags=(--no-net)
appstream_major=$(appstreamcli --version | sed -n '1s/^AppStream version: \([0-9]*\)\..*/\1/p')
if [ -z "$(field Homepage)" ] && [ "${appstream_major:-0}" -ge 1 ]; then
    appstream_flags+=(--override=url-homepage-missing=info)
fi
appstreamcli validate "${appstream_flags[@]}" \
    "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
# The tree check also ties the metainfo's launchable to the installed desktop file.
appstreamcli validate-tree "${appstream_flags[@]}" "$root" || fail "appstreamcli validate-tree"
icon=$(sed -n 's/^Icon=//p' "$desktop")
installed=$(sed -n 's/^Exec=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon named '$icon'"
[ -x "$root/usr/games/$installed" ] ||
    { fail "Exec=$installed is not the installed program"; exit 1; }
bash "$(dirname "$0")/../hardening/check-runpath.sh" "$root/usr/games/$installed" ||
    fail "the installed program may load libraries from outside the system's places"

echo "== start under Xvfb"
start_x || { fail "no X server to start the program in"; exit 1; }
# The window is found by the program's process; its title is then compared byte for byte, which
# no locale of the caller's can change.
start_game "$root/usr/games/$installed" >"$tmp/app.log" 2>&1 || {
    cat "$tmp/app.log"
    fail "the installed program showed no window"
    exit 1
}
title=$(xdotool getwindowname "$window")
[ "$title" = "$window_caption" ] || fail "the window is titled '$title', expected '$window_caption'"
kill -0 "$game_pid" 2>/dev/null || fail "the program ended after showing its window"
echo "window $window: $window_caption"

# No window manager runs here to deliver a close request, so the program is asked to end.
kill -TERM "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
passed && echo "passed"
