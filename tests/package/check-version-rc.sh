#!/usr/bin/env bash
# Compiles the Windows resource script with mingw-w64's windres and checks the version record
# that it decompiles to, and the application manifest it compiles in.
# Usage: check-version-rc.sh version.rc program.manifest
set -euo pipefail
rc=$1
manifest=$2
source "$(dirname "$0")/../harness.sh" # at_exit, fail, passed
tmp=$(mktemp -d)
at_exit 'rm -rf "$tmp"'

# The host's cpp stands in for the cross compiler's, which binutils alone does not bring.
x86_64-w64-mingw32-windres --preprocessor=cpp --preprocessor-arg=-DRC_INVOKED \
    --input="$rc" --output-format=res --output="$tmp/version.res" ||
    { fail "windres rejects $rc"; exit 1; }
x86_64-w64-mingw32-windres --input="$tmp/version.res" --output-format=rc >"$tmp/decompiled.rc"
record=$(sed -n '/VERSIONINFO/,$p' "$tmp/decompiled.rc")

# The names and version the record must carry, as the build wrote them.
source "${IRODORI_FACTS:?set IRODORI_FACTS to facts.sh in a build tree, which the build writes}"
# windres prints the UTF-16 strings with every character beyond ASCII as an escape.
escaped() {
    local text=$1 k code out=
    for ((k = 0; k < ${#text}; k++)); do
        printf -v code '%d' "'${text:k:1}"
        if [ "$code" -lt 128 ]; then out+=${text:k:1}; else printf -v out '%s\\x%x' "$out" "$code"; fi
    done
    echo "L\"$out\""
}
product=$(LC_ALL=C.UTF-8 escaped "$title")
expected_lines=(
    ' FILEVERSION 1, 0, 0, 0'
    ' PRODUCTVERSION 1, 0, 0, 0'
    ' FILETYPE 0x1'
    '    BLOCK "041104b0"'
    "      VALUE \"CompanyName\", \"$publisher\""
    "      VALUE \"FileDescription\", $product"
    "      VALUE \"ProductName\", $product"
    "      VALUE \"FileVersion\", \"$version\""
    "      VALUE \"ProductVersion\", \"$version\""
    "      VALUE \"InternalName\", \"$windows_program\""
    "      VALUE \"OriginalFilename\", \"$windows_program.Exe\""
    '    VALUE "Translation", 0x411, 1200'
)
for line in "${expected_lines[@]}"; do
    grep -qxF -- "$line" <<<"$record" || { echo "$record"; fail "version record lacks: $line"; }
done

# Every resource, the icon included, is recorded as Japanese (0x0411), but the manifest: in no
# language, resource 1 of type 24, where the loader finds it on every Windows.
languages=$(grep '^LANGUAGE' "$tmp/decompiled.rc" | sort -u)
manifests=$(grep -c '^1 24 /\* RT_MANIFEST \*/' "$tmp/decompiled.rc" || true)
[ "$languages" = "$(printf 'LANGUAGE 0, 0\nLANGUAGE 17, 1')" ] && [ "$manifests" = 1 ] ||
    fail "resource languages: $languages; manifests: $manifests"
grep -B4 '^1 24 ' "$tmp/decompiled.rc" | grep -qx 'LANGUAGE 0, 0' ||
    fail "the manifest is not the resource in no language"
grep -q 'RT_GROUP_ICON' "$tmp/decompiled.rc" || fail "no icon in the resources"

# The manifest: well-formed (Windows refuses to start a program whose manifest is not), and asking
# for what it means to, each in the namespace Windows reads it in.
xmllint --noout "$manifest" || fail "$manifest is no well-formed XML"
query() { xmllint --xpath "$1" "$manifest"; }
element() { # local name, namespace: the XPath of that element
    echo "//*[local-name()='$1' and namespace-uri()='$2']"
}
asm1=urn:schemas-microsoft-com:asm.v1 asm3=urn:schemas-microsoft-com:asm.v3
settings=http://schemas.microsoft.com/SMI
compatibility=urn:schemas-microsoft-com:compatibility.v1
manifest_checks=(
    "run with the player's rights|string($(element requestedExecutionLevel "$asm3")/@level)|asInvoker"
    "not asking for UI access|string($(element requestedExecutionLevel "$asm3")/@uiAccess)|false"
    "per-monitor-v2 DPI awareness|string($(element dpiAwareness "$settings/2016/WindowsSettings"))|PerMonitorV2"
    "per-monitor awareness for older Windows|string($(element dpiAware "$settings/2005/WindowsSettings"))|true/pm"
    "Windows 10 and 11 supported|count($(element supportedOS "$compatibility")[@Id='{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'])|1"
    "the common controls 6|string($(element dependentAssembly "$asm1")/*[@name='Microsoft.Windows.Common-Controls']/@version)|6.0.0.0"
    "for 64 bits|string(/*[local-name()='assembly']/*[local-name()='assemblyIdentity']/@processorArchitecture)|amd64"
)
for entry in "${manifest_checks[@]}"; do
    IFS='|' read -r what path wanted <<<"$entry"
    seen=$(query "$path")
    [ "$seen" = "$wanted" ] || fail "manifest: $what: '$seen', expected '$wanted'"
done
passed && echo "passed"
