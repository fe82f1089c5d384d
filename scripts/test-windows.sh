#!/usr/bin/env bash
# Tests the Windows build under Wine on Xvfb, after building it (scripts/build-windows.sh --tests):
# the play-logic and window tests built for Windows; then, with real X input, the installer run
# silently, the installed game played, its uninstaller, and the game from the portable zip.
#
# Wine would draw with the host's fonts, found through fontconfig: an empty fontconfig
# configuration hides them, so that only the faces the game carries can draw its texts and digits.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}"
scripts/build-windows.sh --tests
# The layout's place, the caption, the names and the version, as the host build writes them; the
# Windows build, cross-compiled, runs no program of its own to write them.
cmake --preset test >/dev/null
cmake --build build --target facts >/dev/null
export IRODORI_FACTS=$PWD/build/facts.sh

out=$PWD/build-windows
qt_prefix=$(sed -n 's/^Qt6_DIR:PATH=\(.*\)\/lib\/cmake\/Qt6$/\1/p' "$out/build/CMakeCache.txt")
source tests/e2e/xsession.sh # and the facts: title, window_caption, app_id, version, ...
installer=$out/$program-$version-setup.exe
zip=$out/$program-$version-win64.zip
exe=$windows_program.exe
uninstall_keys='Software\Microsoft\Windows\CurrentVersion\Uninstall'

work=$(mktemp -d /tmp/irodori-windows-test.XXXXXX)
# Wine links the player's Desktop and Documents to the home folder: one of this run's own keeps
# the shortcuts that the installer makes out of the caller's.
export HOME=$work/home
mkdir "$HOME"
# Wine's server for this prefix ends with its last program; -k ends one left over.
at_exit '[ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null'
at_exit 'rm -rf "$work"'

# A private Wine for this run, that asks nothing (no Mono, no Gecko) and says little.
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
# Debian's wine script suggests a 32-bit Wine at every start unless told which loader to use.
[ ! -x /usr/lib/wine/wine64 ] || export WINELOADER=/usr/lib/wine/wine64
export FONTCONFIG_FILE=$work/fonts.conf
cat >"$FONTCONFIG_FILE" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig></fontconfig>
EOF
export LC_ALL=C.UTF-8
start_x 2560x1600 # large enough for the whole window at 150 %
wineboot -i
wineserver -w # the prefix is set up when its programs have ended

drive_c=$WINEPREFIX/drive_c
windows_path() { winepath -w "$1" 2>/dev/null; }

# The tests built for Windows, through ctest with Wine as the emulator. They find Qt's DLLs and
# its offscreen platform in the Qt they were built with; the compiler's DLLs beside the game's.
echo "== the play-logic and window tests under Wine"
runtime_dirs=$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll |
    xargs dirname)\;$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll |
    xargs dirname)
run_tests() { # ctest's arguments
    WINEPATH="$(windows_path "$qt_prefix/bin");$(windows_path "${runtime_dirs%%;*}");$(windows_path "${runtime_dirs##*;}")" \
        QT_PLUGIN_PATH="$(windows_path "$qt_prefix/plugins")" \
        IRODORI_LOOK_OUTPUT="$work/look" \
        ctest --test-dir "$out/build" --output-on-failure --timeout 600 "$@"
}
# The desktop's scale: Windows' DPI setting, which Wine keeps where Windows does.
set_dpi() { # dots per inch: 96 is 100 %, 120 is 125 %, 144 is 150 %
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    wineserver -w
}
run_tests -LE windows_platform || fail "the tests built for Windows"

# The window on the Windows platform, as players have it, at the usual desktop scales: Windows'
# font engine hints the faces at 100 %, and Qt draws them with DirectWrite above that. Then the
# same where ＭＳ Ｐゴシック is installed, which the game prefers to the free face: Monapo, which
# Debian ships, has almost its widths and stands in for it under its name.
window_at_each_scale() { # what
    local dpi
    for dpi in 96 120 144; do
        set_dpi "$dpi"
        IRODORI_DEVICE_PIXEL_RATIO=$(awk -v d="$dpi" 'BEGIN { print d / 96 }') \
            run_tests -L windows_platform || fail "$1 at $dpi DPI"
    done
    set_dpi 96
}
echo "== the window on the Windows platform at 100, 125 and 150 %"
window_at_each_scale "the window on the Windows platform"
echo "== the same in a stand-in for ＭＳ Ｐゴシック"
gothic='ＭＳ Ｐゴシック'
fonts_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
stand_in=$drive_c/windows/Fonts/irodori-test-pgothic.ttf
# Debian's own Python, which has Debian's fontTools.
/usr/bin/python3 - /usr/share/fonts/truetype/monapo/monapo.ttf "$stand_in" "$gothic" <<'EOF'
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
names = font["name"]
# The family and full names, in English and in Japanese, as Windows reads them.
names.names = [r for r in names.names if r.platformID == 3 or r.nameID not in (1, 4)]
for language in (0x409, 0x411):
    for name in (1, 4):
        names.setName(sys.argv[3], name, 3, 1, language)
font.save(sys.argv[2])
EOF
wine reg add "$fonts_key" /v "$gothic (TrueType)" /t REG_SZ /d "${stand_in##*/}" /f >/dev/null
IRODORI_INSTALLED_GOTHIC=$gothic window_at_each_scale "the window in $gothic"
wine reg delete "$fonts_key" /v "$gothic (TrueType)" /f >/dev/null
rm "$stand_in"

# Plays what start_game opened: problem 1 laid out, a right move painted, a wrong one counted.
play() { # what was started
    check "$1: the caption" "$(xprop -id "$window" -notype _NET_WM_NAME)" \
        "_NET_WM_NAME = \"$window_caption\""
    check "$1: the client area's place and size" \
        "$origin_x,$origin_y $(client_size)" \
        "$full_place $full_size"
    plays_first_moves "$1"
    import -silent -window "$window" "$work/$2.png"
}

echo "== what the zip carries"
# Every DLL in the folder is one that the program or its platform plugin loads, and every DLL
# they load is in the folder or one of Windows' own.
mkdir -p "$work/zip"
unzip -q "$zip" -d "$work/zip"
folder=$work/zip/$program-$version
imports() { x86_64-w64-mingw32-objdump -p "$@" | sed -n 's/^\s*DLL Name: //p' | sort -u; }
needed=$(
    todo=("$folder/$exe" "$folder/platforms/qwindows.dll") seen=()
    while [ ${#todo[@]} -gt 0 ]; do
        next=()
        for dll in $(imports "${todo[@]}"); do
            [ -e "$folder/$dll" ] || continue
            case " ${seen[*]} " in *" $dll "*) ;; *) seen+=("$dll"); next+=("$folder/$dll") ;; esac
        done
        todo=("${next[@]}")
    done
    printf '%s\n' "${seen[@]}" | sort
)
check "the DLLs beside the program are those it loads" \
    "$(cd "$folder" && ls ./*.dll | sed 's|^\./||' | sort | tr '\n' ' ')" "$(tr '\n' ' ' <<<"$needed")"
missing=$(imports "$folder"/*.exe "$folder"/*.dll "$folder"/platforms/*.dll | while read -r dll; do
    # api-ms-win-* are API sets, which Windows resolves to its own DLLs.
    [[ ${dll,,} == api-ms-win-* ]] || [ -e "$folder/$dll" ] ||
        [ -e "$drive_c/windows/system32/${dll,,}" ] ||
        [ -e "$drive_c/windows/system32/$dll" ] || echo "$dll"
done)
check "no DLL the game loads is missing" "$missing" ""
check "the plugins" "$(cd "$folder" && find . -name '*.dll' -path './*/*' | sort | tr '\n' ' ')" \
    "./platforms/qwindows.dll "
# What ships is stripped: no debug sections, no symbol table (the build tree keeps the rest).
unstripped=$(for binary in "$folder"/*.exe "$folder"/*.dll "$folder"/platforms/*.dll; do
    if grep -q -e ' \.debug_' -e '^\[' <<<"$(x86_64-w64-mingw32-objdump -h -t "$binary")"; then
        echo "${binary#"$folder/"}"
    fi
done | tr '\n' ' ')
check "nothing shipped carries debug information or symbols" "$unstripped" ""
echo "the folder: $(du -sb "$folder" | cut -f1) bytes, the zip $(stat -c %s "$zip"), the installer $(
    stat -c %s "$installer")"
# The program carries the manifest that the package test checks, in no language.
wrestool -x --raw --type=24 --name=1 --language=0 "$folder/$exe" >"$work/manifest.xml"
holds "the program carries its manifest" cmp "$work/manifest.xml" "$out/build/packaging/program.manifest"

echo "== the same bytes from every build of this commit"
source scripts/source-date.sh
set_source_date_epoch "$PWD" # as the build took it
epoch=$SOURCE_DATE_EPOCH
# The time stamp in a program's header, in seconds: the PE header's offset is at 0x3c, and the
# stamp 8 bytes into it.
stamp() { od -An -t u4 -j $(($(od -An -t u4 -j 60 -N 4 "$1") + 8)) -N 4 "$1" | tr -d ' '; }
for binary in "$exe" Qt6Core.dll platforms/qwindows.dll; do
    check "$binary is dated the commit" "$(stamp "$folder/$binary")" "$epoch"
done
# A zip entry's time counts in steps of two seconds, and zip rounds an odd second up.
check "the zip's entries are dated the commit" \
    "$(TZ=UTC zipinfo -T "$zip" | awk '/^-/ { print $(NF - 1) }' | sort -u)" \
    "$(TZ=UTC date -d "@$(((epoch + 1) / 2 * 2))" '+%Y%m%d.%H%M%S')"
# Packed again later, with another umask and in another time zone: the same zip and installer.
mkdir -p "$work/first"
cp "$installer" "$zip" "$work/first/"
(umask 077 && TZ=Asia/Tokyo SOURCE_DATE_EPOCH=$epoch cmake --build "$out/build" --target windows-packages >/dev/null)
holds "the zip packed again is the same" cmp "$zip" "$work/first/${zip##*/}"
holds "the installer packed again is the same" cmp "$installer" "$work/first/${installer##*/}"

echo "== the installer, silently, over the earlier one for all users"
# Windows' own folders of this prefix's user, as the installer finds them.
windows_folder() { readlink -f "$(winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')" 2>/dev/null)"; }
local_app_data=$(windows_folder LOCALAPPDATA)
installed="$local_app_data/Programs/$latin_name"
start_menu="$(windows_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/$title.lnk"
desktop="$(windows_folder USERPROFILE)/Desktop/$title.lnk"
earlier_installed="$drive_c/Program Files/$latin_name"
earlier_links=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$title.lnk"
    "$drive_c/users/Public/Desktop/$title.lnk")
# The entries named so in Windows' list of programs, the machine's and the player's; reg export
# writes UTF-16, where reg query would print the console's code page.
entries() {
    local root
    for root in HKLM HKCU; do
        wine reg export "$root\\$uninstall_keys" "$(windows_path "$work")\\entries.reg" /y \
            >/dev/null 2>&1 || continue
        iconv -f UTF-16 -t UTF-8 "$work/entries.reg" | tr -d '\r' |
            grep -c "^\"DisplayName\"=\"$title\"\$" || true
    done | awk '{ n += $1 } END { print n + 0 }'
}
makensis -V2 -INPUTCHARSET UTF8 -DOUT="$work/earlier-setup.exe" -DPROGRAM="$folder/$exe" \
    -DTITLE="$title" -DAPP_ID="$app_id" -DFOLDER="$latin_name" -DEXE="$exe" \
    tests/windows/earlier-per-machine.nsi
wine "$work/earlier-setup.exe" /S
wineserver -w
check "the earlier version is in the list of programs" "$(entries)" 1
holds "the earlier version is in Program Files" test -e "$earlier_installed/uninstall.exe"

# Asking for no administrator: the manifests of the installer, and of the uninstaller it writes.
execution_level() { wrestool -x --raw --type=24 "$1" | sed -n 's/.*requestedExecutionLevel level="\([^"]*\)".*/\1/p'; }
check "the installer asks for no administrator" "$(execution_level "$installer")" asInvoker
wine "$installer" /S
wineserver -w # the earlier uninstaller too, which it started
for file in "$installed/$exe" "$installed/uninstall.exe" "$start_menu" "$desktop"; do
    holds "installed ${file#"$drive_c/"}" test -e "$file"
done
check "the uninstaller asks for no administrator" "$(execution_level "$installed/uninstall.exe")" \
    asInvoker
check "one entry in the list of programs" "$(entries)" 1
for file in "$earlier_installed" "${earlier_links[@]}"; do
    holds "the earlier version's ${file#"$drive_c/"} is gone" test ! -e "$file"
done
wine reg export "HKCU\\$uninstall_keys\\$app_id" "$(windows_path "$work")\\entry.reg" /y >/dev/null
entry=$(iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r')
for value in "DisplayName=$title" "DisplayVersion=$version" "Publisher=$publisher"; do
    check "the player's list of programs' ${value%%=*}" \
        "$(sed -n "s/^\"${value%%=*}\"=\"\\(.*\\)\"\$/\\1/p" <<<"$entry")" "${value#*=}"
done

echo "== the installer again, over itself"
wine "$installer" /S
wineserver -w
check "still one entry in the list of programs" "$(entries)" 1
holds "the game is still installed" test -e "$installed/$exe"

echo "== the installed game"
start_game env -u QT_QPA_PLATFORM wine "$installed/$exe"
play "installed" installed
stop_game
wineserver -w

echo "== the uninstaller, silently"
# The uninstaller copies itself away and runs from there, so its end is the prefix's.
wine "$installed/uninstall.exe" /S
wineserver -w
for file in "$installed" "$start_menu" "$desktop"; do
    [ ! -e "$file" ] && echo "ok: removed ${file#"$drive_c/"}" ||
        fail "the uninstaller left ${file#"$drive_c/"}"
done
check "no entry in the list of programs" "$(entries)" 0

echo "== the game from the zip, in a folder of the player's"
mkdir -p "$work/どこか"
unzip -q "$zip" -d "$work/どこか"
start_game env -u QT_QPA_PLATFORM wine "$work/どこか/$program-$version/$exe"
play "unzipped" unzipped
stop_game

mkdir -p "$out/screenshots" && cp "$work"/*.png "$out/screenshots/"
echo "Screenshots of the played windows: $out/screenshots"
passed
