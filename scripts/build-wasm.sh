#!/usr/bin/env bash
# Builds the game for the browser on Debian 12 or 13, as root or through sudo: Qt for WebAssembly
# once from Debian 13's source of its Qt with Debian 13's Emscripten, into a cache that later runs
# reuse (on Debian 12 inside a Debian 13 system of our own); then the game with it, and in
# build-wasm/ the site that any static web server can serve, with a zip of it.
#   scripts/build-wasm.sh [--tests]    (--tests also builds the play-logic tests, run under node)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/crossbuild.sh
source scripts/debian13.sh

case ${1-} in
    "" | --tests) ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
if ! debian13_native; then
    in_debian13 scripts/build-wasm.sh "$@"
    exit
fi
with_tests=OFF
[ "${1-}" != --tests ] || with_tests=ON

ensure_packages "${wasm_packages[@]}"
jobs=${IRODORI_JOBS:-$(nproc)} # a shared machine may ask for fewer
cache_root=$(cache_root)
make_cache_root "$cache_root"

# The cache is named after what goes into it, so that a new Qt or a new Emscripten builds afresh.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)

# Qt's build for WebAssembly looks for Emscripten where its own SDK puts it: a folder with its
# settings file that names the compiler's folder inside. Debian's Emscripten, in that shape.
emsdk=$cache_root/emsdk-$emscripten_version
if [ ! -e "$emsdk/upstream/emscripten/emcc" ]; then
    mkdir -p "$emsdk/upstream"
    ln -sfn /usr/share/emscripten "$emsdk/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$emsdk/.emscripten"
fi
export EMSDK=$emsdk
emscripten_toolchain=$emsdk/upstream/emscripten/cmake/Modules/Platform/Emscripten.cmake

# Qt for WebAssembly from the same source as Debian's Qt, whose build tools (moc, rcc, uic) it
# uses: static and single-threaded, as the browser runs it, with only what the game draws with:
# Widgets on OpenGL ES 2 (the platform plugin draws through QtOpenGL), FreeType and HarfBuzz built
# in, and none of Qt's network, database, XML, D-Bus, printing or thread-pool modules. Of the
# widgets, only labels, line edits with their menu, push buttons and the Windows style: each
# feature left out is less to build and to download. Drag and drop stays, which the platform
# plugin needs, and with it the XPM reader.
build_qt() {
    local feature unused=()
    for feature in style-fusion style-stylesheet cssparser effects itemviews listview tableview \
        treeview columnview treewidget listwidget tablewidget datawidgetmapper completer \
        fscompleter commandlinkbutton datetimeedit calendarwidget textbrowser textedit \
        syntaxhighlighter splashscreen splitter formlayout lcdnumber radiobutton checkbox \
        buttongroup groupbox spinbox slider dial progressbar tabbar tabwidget toolbox combobox \
        fontcombobox toolbutton toolbar mainwindow dockwidget mdiarea statusbar menubar \
        scrollarea scroller graphicsview graphicseffect rubberband keysequenceedit \
        dialogbuttonbox messagebox colordialog filedialog fontdialog progressdialog inputdialog \
        errormessage wizard undoview undocommand undostack undogroup textmarkdownreader \
        textmarkdownwriter textodfwriter pdf movie picture imageformat_bmp imageformat_ppm \
        imageformat_xbm tabletevent sessionmanager systemtrayicon whatsthis standarditemmodel \
        filesystemmodel; do
        unused+=("-DFEATURE_$feature=OFF")
    done
    # A build broken off goes on from where it stopped at the next run.
    local work=$qt_prefix.build
    unpack_qt_source "$qt_version" "$work"
    rm -rf "$qt_prefix"
    cmake -S "$work/source" -B "$work/build" -G Ninja \
        -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
        -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" \
        -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DBUILD_SHARED_LIBS=OFF -DFEATURE_thread=OFF \
        -DINPUT_opengl=es2 \
        -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
        -DFEATURE_fontconfig=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_widgets=ON -DFEATURE_gui=ON \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF \
        -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF \
        -DFEATURE_draganddrop=ON -DFEATURE_imageformat_xpm=ON "${unused[@]}"
    cmake --build "$work/build" --parallel "$jobs"
    cmake --install "$work/build"
    # Only a finished build counts.
    touch "$qt_prefix/.complete"
    rm -rf "$work"
}

# A change of how Qt is built (build_qt above) builds it afresh as well.
recipe=$(declare -f build_qt | sha256sum | cut -c1-8)
qt_prefix=$cache_root/qt-$qt_version-wasm-emscripten-$emscripten_version-$recipe
build_qt_once WebAssembly

gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_prefix=$cache_root/googletest-$gtest_version-emscripten-$emscripten_version
[ "$with_tests" = OFF ] ||
    build_googletest "$gtest_prefix" "$emscripten_toolchain" -Dgtest_disable_pthreads=ON

# The game with that Qt. Debian's Qt leaves its plugins out of a program unless asked, and the
# browser's platform plugin must be linked in.
out=$PWD/build-wasm
# A tree configured with another Qt is configured anew.
if [ -f "$out/build/CMakeCache.txt" ] &&
    ! grep -qx "Qt6_DIR:PATH=$qt_prefix/lib/cmake/Qt6" "$out/build/CMakeCache.txt"; then
    rm -rf "$out/build"
fi
"$qt_prefix/bin/qt-cmake" --preset wasm \
    -DBUILD_TESTING="$with_tests" -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" >/dev/null
cmake --build "$out/build" --parallel "$jobs"
cmake --build "$out/build" --target wasm-site
ls -l "$out"/site "$out"/*.zip
