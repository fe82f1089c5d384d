#!/usr/bin/env bash
# The tests' emulator for the Windows build: runs a program under Wine with the caller's QT_* and
# IRODORI_* variables, which Wine does not hand on to Windows programs, set through cmd.
set -euo pipefail
program=$(winepath -w "$1")
shift
sets=
while IFS= read -r -d '' entry; do
    case $entry in QT_*=* | IRODORI_*=*) sets+="set $entry&& " ;; esac
done < <(env -0)
# No quotes: Wine would escape them in a way cmd does not read. The build's paths have no blanks.
exec wine cmd /c "$sets$program${*:+ $*}"
