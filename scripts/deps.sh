# Installs the Debian packages the project needs; sourced by run.sh and test.sh.

# To build and run the game.
build_packages=(
    cmake make g++ pkgconf
    qt6-base-dev qt6-qpa-plugins libcanberra-dev
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-motoya-l-maruberi
    sound-theme-freedesktop
)

# Only to hear the bell when playing: the sound server backend of libcanberra.
sound_packages=(libcanberra-pulse)

# Only for the tests: GoogleTest, a headless X server with real input and screenshots, and the
# tools that check the package, the icons and the Windows version record.
test_packages=(
    libgtest-dev libbenchmark-dev binutils
    libx11-dev xvfb xauth xdotool x11-utils imagemagick
    dpkg-dev file lintian desktop-file-utils appstream
    binutils-mingw-w64-x86-64 librsvg2-bin icoutils icnsutils
)

# Installs whichever of the named packages are missing, asking for sudo only when not root.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}
