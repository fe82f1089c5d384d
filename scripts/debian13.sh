# Runs a command of this tree on Debian 13: on the host itself where it is Debian 13 or later, else
# in a Debian 13 system of our own, made once with debootstrap and kept in the cache. Sourced after
# scripts/deps.sh by the browser build and its tests: Debian 12's Emscripten is too old for its
# own Qt, and the tests drive Debian 13's Chromium.

# Debian 13 or later (testing and unstable name no version).
debian13_native() {
    local version
    version=$(. /etc/os-release && echo "${VERSION_ID:-}")
    [ -z "$version" ] || [ "${version%%.*}" -ge 13 ]
}

# Makes the Debian 13 system at $1 from the mirror $2, as root. debootstrap mounts /proc and /sys
# inside it while it works; in a mount namespace of its own those mounts end with it, even when it
# fails half-way.
make_debian13() {
    local root=$1 mirror=$2
    local new=$root.new
    if [ -e "$new" ]; then
        # Left by a run that broke off; nothing can be mounted there any more, but look first.
        if [ -n "$(findmnt -n -R -o TARGET "$new" 2>/dev/null)" ]; then
            echo "$new still has mounts: unmount them first" >&2
            return 1
        fi
        rm -rf "$new"
    fi
    unshare --mount --propagation private \
        debootstrap --variant=minbase trixie "$new" "$mirror"
    cat >"$new/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb deb-src
URIs: $mirror
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: ${mirror%/debian}/debian-security
Suites: trixie-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    rm -f "$new/etc/apt/sources.list"
    # What the build needs and no more; and no service starts inside it.
    echo 'APT::Install-Recommends "false";' >"$new/etc/apt/apt.conf.d/90irodori-no-recommends"
    printf '#!/bin/sh\nexit 101\n' >"$new/usr/sbin/policy-rc.d"
    chmod 755 "$new/usr/sbin/policy-rc.d"
    mv "$new" "$root"
}

# Runs "$@" on Debian 13 from this tree's top folder, with the cache root of scripts/deps.sh and
# the tree at their own paths. Elsewhere than on Debian 13 that takes root (or sudo): the command
# runs as root there, in a mount namespace of its own, so that every mount of the run ends with it,
# however it ends; the files it leaves in the tree are handed back to the caller afterwards.
in_debian13() {
    if debian13_native; then
        "$@"
        return
    fi
    ensure_packages "${wasm_chroot_packages[@]}"
    local cache tree=$PWD status=0 recipe root
    cache=$(cache_root)
    make_cache_root "$cache"
    recipe=$(declare -f make_debian13 | sha256sum | cut -c1-8)
    root=$cache/debian-13-$(dpkg --print-architecture)-$recipe
    if [ ! -d "$root" ]; then
        echo "Making a Debian 13 system in $root"
        as_root bash -c "set -euo pipefail; $(declare -f make_debian13); make_debian13 \"\$1\" \"\$2\"" bash "$root" \
            "${IRODORI_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
    fi
    # sudo clears the environment: what the run needs of it goes as arguments.
    as_root unshare --mount --propagation private bash -c '
        set -eu
        root=$1 tree=$2 cache=$3 jobs=$4 ci=$5
        shift 5
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs tmpfs "$root/tmp"
        mkdir -p "$root$tree" "$root$cache"
        mount --bind "$cache" "$root$cache"
        mount --bind "$tree" "$root$tree"
        cp /etc/resolv.conf "$root/etc/resolv.conf"
        # The certificates the host trusts, for npm: a proxy that the host trusts passes there too.
        bundle=/tmp/host-ca-certificates.crt
        [ ! -f /etc/ssl/certs/ca-certificates.crt ] ||
            cp /etc/ssl/certs/ca-certificates.crt "$root$bundle"
        exec chroot "$root" /usr/bin/env -i \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            HOME=/root LANG=C.UTF-8 IRODORI_CACHE="$cache" NODE_EXTRA_CA_CERTS="$bundle" \
            ${jobs:+IRODORI_JOBS="$jobs"} ${ci:+CI="$ci"} \
            bash -c "cd \"\$0\" && exec \"\$@\"" "$tree" "$@"' \
        bash "$root" "$tree" "$cache" "${IRODORI_JOBS:-}" "${CI:-}" "$@" || status=$?
    if [ "$(id -u)" -ne 0 ]; then
        as_root chown -R "$(id -u):$(id -g)" "$tree"/build-wasm* 2>/dev/null || true
    fi
    return "$status"
}
