#!/usr/bin/env bash
# Compiles the Windows resource script with mingw-w64's windres and checks the version record
# that it decompiles to.
# Usage: check-version-rc.sh version.rc
set -euo pipefail
rc=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The host's cpp stands in for the cross compiler's, which binutils alone does not bring.
x86_64-w64-mingw32-windres --preprocessor=cpp --preprocessor-arg=-DRC_INVOKED \
    --input="$rc" --output-format=res --output="$tmp/version.res" || fail "windres rejects $rc"
x86_64-w64-mingw32-windres --input="$tmp/version.res" --output-format=rc >"$tmp/decompiled.rc"
version=$(sed -n '/VERSIONINFO/,$p' "$tmp/decompiled.rc")

# windres prints the UTF-16 strings as escapes: イロドリパズル２７ＱLUMO.
product='L"\x30a4\x30ed\x30c9\x30ea\x30d1\x30ba\x30eb\xff12\xff17\xff31LUMO"'
expected_lines=(
    ' FILEVERSION 1, 0, 0, 0'
    ' PRODUCTVERSION 1, 0, 0, 0'
    ' FILETYPE 0x1'
    '    BLOCK "041104b0"'
    "      VALUE \"ProductName\", $product"
    '      VALUE "FileVersion", "1.00"'
    '      VALUE "ProductVersion", "1.00"'
    '      VALUE "InternalName", "tsumiki8"'
    '      VALUE "OriginalFilename", "tsumiki8.Exe"'
    '    VALUE "Translation", 0x411, 1200'
)
for line in "${expected_lines[@]}"; do
    grep -qxF -- "$line" <<<"$version" || { echo "$version"; fail "version record lacks: $line"; }
done

# Every resource, the icon included, is recorded as Japanese (0x0411).
languages=$(grep '^LANGUAGE' "$tmp/decompiled.rc" | sort -u)
[ "$languages" = "LANGUAGE 17, 1" ] || fail "resource languages: $languages"
grep -q 'RT_GROUP_ICON' "$tmp/decompiled.rc" || fail "no icon in the resources"
echo "passed"
