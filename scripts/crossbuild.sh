# What the Windows and the browser builds share: Qt's source, Qt built once into its cache, and
# GoogleTest, each with the target's compiler; sourced after deps.sh. They use the build's
# $qt_version, $qt_prefix and build_qt, and $jobs, its parallel jobs.

# Debian's source of its Qt (qt6-base at the version given) in the folder given, as source/, where
# a build broken off leaves it for the next run.
unpack_qt_source() {
    local version=$1 work=$2
    [ -d "$work/source" ] && return 0
    add_source_entries
    rm -rf "$work"
    mkdir -p "$work/download"
    (cd "$work/download" && apt-get source -q --only-source "qt6-base=$version")
    mv "$work"/download/qt6-base-*/ "$work/source"
    rm -rf "$work/download"
}

# Qt for the target named (as the lines printed name it) into $qt_prefix by the script's build_qt,
# unless a finished build is there already.
build_qt_once() {
    if [ -e "$qt_prefix/.complete" ]; then
        echo "Qt for $1: $qt_prefix"
    else
        echo "Building Qt $qt_version for $1 into $qt_prefix"
        time build_qt
    fi
}

# GoogleTest for the play-logic tests, from Debian's source of it, built once with the toolchain
# file given into the prefix given; further arguments are options for its build.
build_googletest() {
    local prefix=$1 toolchain=$2 build
    shift 2
    [ ! -e "$prefix/.complete" ] || return 0
    echo "Building GoogleTest into $prefix"
    rm -rf "$prefix"
    build=$(mktemp -d "$(dirname "$prefix")/googletest-build.XXXXXX")
    cmake -S /usr/src/googletest -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON "$@" >/dev/null
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build" >/dev/null
    touch "$prefix/.complete"
    rm -rf "$build"
}
