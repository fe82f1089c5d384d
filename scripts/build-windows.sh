#!/usr/bin/env bash
# Builds the game for 64-bit Windows on Debian 12 or 13, as root or through sudo: Qt for Windows
# once from Debian's source of the host's own Qt, into a cache that later runs reuse; then the
# game with it, and in build-windows/ its installer and its portable zip.
#   scripts/build-windows.sh [--tests]    (--tests also builds the tests for Windows)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/crossbuild.sh
source scripts/source-date.sh

with_tests=OFF
case ${1-} in
    "") ;;
    --tests) with_tests=ON ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

ensure_packages "${build_packages[@]}" "${windows_packages[@]}"

target=x86_64-w64-mingw32
toolchain=$PWD/cmake/toolchain-$target.cmake
jobs=${IRODORI_JOBS:-$(nproc)} # a shared machine may ask for fewer

# The cache is named after what goes into it, so that a new Qt or a new compiler builds afresh.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
gcc_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
runtime_version=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)
cache_root=$(cache_root)

# Qt for Windows from the same source as the host's Qt, whose build tools (moc, rcc, uic) it uses:
# only what the game and its tests load, optimised for size. That is Core, Gui and Widgets with
# the controls the window has (labels, line edits, push buttons, the line edits' context menu),
# Qt's own Windows style, accessibility, the Windows platform plugin, and for the tests Test and
# the offscreen platform, which draws text with FreeType (the game draws with Windows' own font
# engines: GDI, and DirectWrite above 100 %). The rest is off: other widgets and dialogs, the item
# views, other styles, rich text, the Direct2D platform plugin; what Qt 6.4's sources include
# whatever the features say (the tool bar, the main window, the message box, the button box, the
# item view base and the file system model) stays. The DLLs ship smaller, and the build, most of
# a first run of the tests on two cores, is shorter.
build_qt() {
    # The rest, off.
    local feature unused=()
    for feature in direct2d1_1 sharedmemory systemsemaphore filesystemwatcher commandlineparser \
        gestures jalalicalendar hijricalendar islamiccivilcalendar sortfilterproxymodel \
        transposeproxymodel concatenatetablesproxymodel identityproxymodel textmarkdownreader \
        textmarkdownwriter textodfwriter texthtmlparser cssparser pdf movie picture systemtrayicon \
        sessionmanager whatsthis undocommand standarditemmodel imageformat_ppm imageformat_xbm \
        style_windowsvista style_fusion style_stylesheet listview treeview tableview columnview \
        datawidgetmapper undoview graphicsview textedit mdiarea dockwidget toolbox tabbar splitter \
        splashscreen statusbar sizegrip calendarwidget datetimeedit spinbox dial lcdnumber \
        progressbar keysequenceedit commandlinkbutton combobox completer scroller graphicseffect \
        rubberband formlayout stackedwidget wizard colordialog filedialog fontdialog inputdialog \
        progressdialog errormessage; do
        unused+=("-DFEATURE_$feature=OFF")
    done

    # A build broken off goes on from where it stopped at the next run.
    local work=$qt_prefix.build
    unpack_qt_source "$qt_version" "$work"

    # Qt's own qt-cmake hands the game this toolchain file, so it lives with the Qt it built.
    rm -rf "$qt_prefix"
    mkdir -p "$qt_prefix"
    cp "$toolchain" "$qt_prefix/mingw-toolchain.cmake"

    # The host's pkg-config would find Debian's own libraries; a Windows Qt must not use them.
    PKG_CONFIG_LIBDIR= PKG_CONFIG_PATH= cmake -S "$work/source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DBUILD_SHARED_LIBS=ON \
        -DFEATURE_pkg_config=OFF \
        -DFEATURE_tabletevent=OFF \
        -DINPUT_opengl=desktop \
        -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
        -DFEATURE_fontconfig=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF \
        -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF \
        -DFEATURE_optimize_size=ON \
        "${unused[@]}"
    cmake --build "$work/build" --parallel "$jobs"
    cmake --install "$work/build"
    # Only a finished build counts.
    touch "$qt_prefix/.complete"
    rm -rf "$work"
}

# A change of how Qt is built (build_qt above, or its toolchain) builds it afresh as well.
recipe=$({ declare -f build_qt; cat "$toolchain"; } | sha256sum | cut -c1-8)
qt_prefix=$cache_root/qt-$qt_version-mingw-$gcc_version-$runtime_version-$recipe

make_cache_root "$cache_root"
build_qt_once Windows

gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_prefix=$cache_root/googletest-$gtest_version-mingw-$gcc_version-$runtime_version
[ "$with_tests" = OFF ] || build_googletest "$gtest_prefix" "$qt_prefix/mingw-toolchain.cmake"

# The game with that Qt. Qt's qt-cmake brings the toolchain file; the host's pkg-config stays out,
# as it would hand the build Debian's own libraries (libcanberra, xcb). The linker and strip date
# the programs, and the packages date their files, SOURCE_DATE_EPOCH: the last commit's time, so
# that every build of one commit gives the same bytes (scripts/check-reproducible.sh --windows).
set_source_date_epoch "$PWD"
out=$PWD/build-windows
# A build tree made with another Qt (an older recipe's) would go on using that one.
built_with=$(sed -n 's/^Qt6_DIR:PATH=//p' "$out/build/CMakeCache.txt" 2>/dev/null) || true
if [ -n "$built_with" ] && [ "$(readlink -f "$built_with")" != "$(readlink -f "$qt_prefix/lib/cmake/Qt6")" ]; then
    echo "The build tree was made with another Qt ($built_with): building afresh"
    rm -rf "$out/build"
fi
PKG_CONFIG_LIBDIR= PKG_CONFIG_PATH= "$qt_prefix/bin/qt-cmake" --preset windows \
    -DBUILD_TESTING="$with_tests" -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" >/dev/null
cmake --build "$out/build" --parallel "$jobs"
cmake --build "$out/build" --target windows-packages
ls -l "$out"/*-setup.exe "$out"/*-win64.zip
