#!/usr/bin/env bash
# Gives a program the many faces of a full desktop without installing them: unpacks Debian's Noto
# font packages into a cache once and prints a fontconfig file that adds them to the machine's.
#
#   FONTCONFIG_FILE=$(scripts/noto-fonts.sh DIR) program...
#
# The packages are fonts-noto and fonts-noto-cjk-extra with what they depend on and recommend, as
# apt installs them (on Debian 12 about 2 460 faces beside the machine's own). The file includes
# the machine's /etc/fonts/fonts.conf first, so every rule there stays, and enables the packages'
# own rules as their conf.d links would. The file and fontconfig's caches go into DIR; the
# unpacked packages into a cache named after their versions, which later runs reuse:
# $IRODORI_CACHE, else /var/cache/irodori-puzzle as root, else ~/.cache/irodori-puzzle.
set -euo pipefail
[ $# -eq 1 ] || { sed -n '5p' "$0" >&2; exit 64; }
mkdir -p "$1"
out=$(realpath "$1")
cd "$(dirname "$0")/.."
source scripts/deps.sh
source tests/harness.sh # at_exit

if [ -n "${IRODORI_CACHE:-}" ]; then
    cache_root=$IRODORI_CACHE
elif [ "$(id -u)" -eq 0 ]; then
    cache_root=/var/cache/irodori-puzzle
else
    cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/irodori-puzzle
fi

# What apt would install with fonts-noto and fonts-noto-cjk-extra, each at its candidate version.
# Without package lists there is no candidate: they are fetched once.
package_versions() {
    local packages
    packages=$(apt-cache depends fonts-noto fonts-noto-cjk-extra 2>/dev/null |
        awk '/^  (Depends|Recommends): fonts-noto/ { print $2 }')
    [ -n "$packages" ] || return 1
    apt-cache policy fonts-noto fonts-noto-cjk-extra $packages |
        awk '/^[^ ].*:$/ { name = substr($1, 1, length($1) - 1) }
             /^  Candidate: / && $2 != "(none)" { print name "=" $2 }' | sort -u
}
versions=$(package_versions) || { update_package_lists >&2 && versions=$(package_versions); }
[ -n "$versions" ] || { echo "no Noto font packages known to apt" >&2; exit 1; }
fonts=$cache_root/noto-fonts-$(sha256sum <<<"$versions" | cut -c1-12)

if [ ! -e "$fonts/.complete" ]; then
    mkdir -p "$cache_root"
    work=$(mktemp -d "$cache_root/noto-fonts.XXXXXX")
    chmod 755 "$work" # readable by every user, as installed fonts are
    at_exit 'rm -rf "$work"'
    mkdir "$work/debs"
    # apt downloads as its own user where it can, so that user needs to write there.
    if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
        chown _apt "$work/debs"
    fi
    echo "Fetching the Noto font packages into $fonts" >&2
    # shellcheck disable=SC2086 # one package=version a word
    (cd "$work/debs" && apt-get download -q $versions >&2)
    for deb in "$work"/debs/*.deb; do
        dpkg-deb -x "$deb" "$work"
    done
    rm -rf "$work/debs"
    touch "$work/.complete"
    # Another run may have finished first: then its folder stays and this one goes.
    mv -T "$work" "$fonts" 2>/dev/null || true
fi

# The configuration, and fontconfig's caches of the new faces beside it, so that no program
# scans them at its start. The caches name the folders they describe, so they are made where
# the faces now lie.
mkdir -p "$out/fc-cache"
{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    echo "  <cachedir>$out/fc-cache</cachedir>"
    echo '  <include>/etc/fonts/fonts.conf</include>'
    echo "  <dir>$fonts/usr/share/fonts</dir>"
    # The rules the packages enable, as their links in conf.d would.
    for link in "$fonts"/etc/fonts/conf.d/*.conf; do
        [ -L "$link" ] || [ -e "$link" ] || continue
        target=$(readlink "$link") || target=${link#"$fonts"}
        case $target in /*) ;; *) target=/etc/fonts/conf.d/$target ;; esac
        echo "  <include>$fonts$target</include>"
    done
    echo '</fontconfig>'
} >"$out/fonts.conf"
FONTCONFIG_FILE=$out/fonts.conf fc-cache "$fonts/usr/share/fonts"
echo "$out/fonts.conf"
