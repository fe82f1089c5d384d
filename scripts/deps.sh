# Installs the Debian packages the project needs; sourced by run.sh, test.sh and the scripts.

# A shell started with an empty environment (env -i) has a PATH of its own that it does not pass
# on, and cmake, ctest and cpack need one to find themselves and their tools.
export PATH

# To build and run the game.
build_packages=(
    cmake make g++ pkgconf
    qt6-base-dev qt6-qpa-plugins libcanberra-dev libx11-dev libxcb-xkb-dev libfontconfig-dev
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-motoya-l-maruberi
    sound-theme-freedesktop qt6-translations-l10n
)

# Only to hear the bell when playing: the sound server backend of libcanberra.
sound_packages=(libcanberra-pulse)

# Only for the tests: GoogleTest, FreeType's headers (the look test asks its version), locale
# definitions (the line a failed start prints, in a Japanese terminal that is not UTF-8), Clang
# with its sanitizer run-times for the sanitizer build (the release's default Clang, 14 on
# Debian 12 and 19 on Debian 13), a headless X server with real input, resources, the clipboard
# and screenshots, RANDR's headers (a test changes the screen), the GTK platform theme a GNOME-like
# session would load, real window managers (xfwm4 with the session bus its settings need, which
# the game's screen-reader support joins too), a headless Wayland compositor and Qt's Wayland
# plugin, the tools that check the package (git for its time stamps), the icons and the Windows
# version record and manifest, and clang-format, which checks the sources' formatting.
test_packages=(
    libgtest-dev libbenchmark-dev libfreetype-dev binutils locales clang libclang-rt-dev clang-format
    libx11-dev libxrandr-dev xvfb xauth xdotool x11-utils x11-xserver-utils xclip imagemagick
    qt6-gtk-platformtheme
    metacity xfwm4 openbox dbus-daemon
    weston qt6-wayland
    dpkg-dev file lintian desktop-file-utils appstream git
    binutils-mingw-w64-x86-64 librsvg2-bin icoutils icnsutils libxml2-utils
)

# Only for the tests, and without what they recommend (several hundred MB more, whole desktops):
# the desktops players run, GNOME Shell, mutter and KWin with its window decoration, each on
# Wayland with its Xwayland and on Xvfb, the tools that set their bell and drive their sessions
# (gsettings with its dconf backend, gdbus, dbus-update-activation-environment), and a sound
# server that tells who played each sound, with libcanberra's way into it.
desktop_test_packages=(
    gnome-shell mutter kwin-x11 kwin-wayland kwin-style-breeze xwayland
    libglib2.0-bin dconf-gsettings-backend dbus-bin
    pulseaudio pulseaudio-utils libcanberra-pulse
)

# To build the game for Windows (scripts/build-windows.sh): the cross compiler with the threads
# Qt needs, the installer maker, the tools that fetch and unpack Qt's source, and Wine, which runs
# the Windows build in the tests (scripts/test-windows.sh) along with the X tools above; git for
# the packages' time stamps; and for those tests a face with almost the widths of ＭＳ Ｐゴシック,
# and fontTools to name it so.
windows_packages=(
    cmake ninja-build g++-mingw-w64-x86-64-posix nsis zip unzip dpkg-dev git
    qt6-base-dev-tools qt6-translations-l10n
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-motoya-l-maruberi
    googletest wine wine64 fonts-monapo python3-fonttools
)

# To build the game for the browser (scripts/build-wasm.sh) on Debian 13: Emscripten, Qt's build
# tools and the tools that fetch its source, GoogleTest's source for the play-logic tests, Qt's
# Japanese texts with the tool that reads them, the free faces and the tool that cuts them down to
# our texts, and the compressors and zip for the site; on Debian 12, whose Emscripten is too old
# for its Qt, what makes a Debian 13 system to build in.
wasm_packages=(
    emscripten nodejs cmake ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev googletest
    qt6-translations-l10n qt6-l10n-tools
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-motoya-l-maruberi fonttools
    brotli zip
)
wasm_chroot_packages=(debootstrap debian-archive-keyring)

# To test the browser build (scripts/test-wasm.sh): Debian's Chromium, driven from node through
# puppeteer-core, which npm brings.
wasm_test_packages=(chromium npm)

# The sudo that apt needs when the script does not run as root.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Where the Windows and browser builds keep what they build once (Qt, GoogleTest, a Debian 13
# system): IRODORI_CACHE where set, else the system's cache as root and the user's otherwise.
cache_root() {
    if [ -n "${IRODORI_CACHE:-}" ]; then
        echo "$IRODORI_CACHE"
    elif [ "$(id -u)" -eq 0 ]; then
        echo /var/cache/irodori-puzzle
    else
        echo "${XDG_CACHE_HOME:-$HOME/.cache}/irodori-puzzle"
    fi
}

# Makes the cache folder, ours even where only root could make it.
make_cache_root() {
    as_root mkdir -p "$1"
    [ -w "$1" ] || as_root chown "$(id -u):$(id -g)" "$1"
}

# apt-get update takes the lock of the package lists without waiting (DPkg::Lock::Timeout is for
# dpkg's lock only), so when it fails while another process holds that lock, as /proc/locks
# shows by the file's inode, wait for the lock and try again (up to ten minutes).
update_package_lists() {
    local lists_lock=/var/lib/apt/lists/lock deadline=$((SECONDS + 600)) inode held
    until as_root apt-get -o DPkg::Lock::Timeout=600 update -q; do
        inode=$(stat -c %i "$lists_lock" 2>/dev/null) || return 1
        held=(grep -Eq "^[0-9]+: POSIX .* [0-9a-f]+:[0-9a-f]+:$inode " /proc/locks)
        "${held[@]}" || return 1
        echo "Waiting for another run to let go of $lists_lock"
        while "${held[@]}"; do
            [ "$SECONDS" -lt "$deadline" ] ||
                { echo "$lists_lock is held still" >&2; return 1; }
            sleep 1
        done
    done
}

# Installs whichever of the named packages are missing, asking for sudo only when not root. A
# package that another apt or dpkg run is still setting up is not missing: we wait for that run.
# With --no-install-recommends first, apt leaves out what they only recommend.
ensure_packages() {
    local missing=() unsettled=() pkg status options=()
    if [ "${1:-}" = --no-install-recommends ]; then
        options=("$1")
        shift
    fi
    for pkg in "$@"; do
        # No record, or not-installed or config-files, is missing; unpacked, half-configured,
        # triggers-pending and the like are dpkg part-way through it.
        status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null) || status=
        case $status in
            installed) ;;
            "" | not-installed | config-files) missing+=("$pkg") ;;
            *) unsettled+=("$pkg") ;;
        esac
    done
    [ ${#missing[@]} -eq 0 ] && [ ${#unsettled[@]} -eq 0 ] && return 0

    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        update_package_lists
    fi
    [ ${#unsettled[@]} -eq 0 ] ||
        echo "Waiting for another package run to finish setting up: ${unsettled[*]}"
    # Wait for another run's lock rather than fail on it (up to ten minutes).
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -q "${options[@]}" \
        "${missing[@]}" "${unsettled[@]}"
}

# Debian's source of a package (apt-get source, as the Windows and browser builds take Qt's) needs
# a deb-src entry. Where the host has none, one of our own repeats the host's Debian entries (those
# of its release) for sources.
add_source_entries() {
    apt-get indextargets --format '$(CREATED_BY)' | grep -qx Sources && return 0
    local codename list=/etc/apt/sources.list.d/irodori-puzzle-sources.sources entries
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    entries=$(
        # deb822 files: each stanza of type deb for a suite of this release, as deb-src.
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -e "$f" ] || continue
            awk -v release="$codename" '
                function flush() {
                    if (deb && ours) printf "%s\n", text
                    text = ""; deb = 0; ours = 0
                }
                /^[ \t]*$/ { flush(); next }
                /^[ \t]*#/ { next }
                /^Types:/ {
                    if ($0 ~ /[ \t]deb([ \t]|$)/) deb = 1
                    text = text "Types: deb-src\n"; next
                }
                /^Suites:/ {
                    for (i = 2; i <= NF; i++)
                        if ($i == release || index($i, release "-") == 1) ours = 1
                }
                { text = text $0 "\n" }
                END { flush() }' "$f"
        done
        # One-line entries, turned into stanzas.
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            if [ -e "$f" ]; then cat "$f"; fi
        done | awk -v release="$codename" '
            $1 != "deb" { next }
            {
                options = ""; i = 2
                if ($2 ~ /^\[/) {
                    while (i <= NF) { options = options " " $i; if ($i ~ /\]$/) break; i++ }
                    i++
                }
                uri = $(i); suite = $(i + 1); components = ""
                for (j = i + 2; j <= NF; j++) components = components " " $j
                if (suite != release && index(suite, release "-") != 1) next
                printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n", uri, suite, components
                if (match(options, /signed-by=[^] ]+/))
                    printf "Signed-By: %s\n", substr(options, RSTART + 10, RLENGTH - 10)
                printf "\n"
            }'
    )
    if [ -z "$entries" ]; then
        echo "No Debian entry in /etc/apt to take the source of Qt from" >&2
        return 1
    fi
    echo "Adding $list for the source of Qt"
    printf '%s\n' "$entries" | as_root tee "$list" >/dev/null
    update_package_lists
}
