#!/usr/bin/env bash
# Checks that no program given, and no ELF program under a directory given, looks for libraries
# anywhere but the system's own places: an empty, relative or $ORIGIN entry in its RPATH or
# RUNPATH would load a library from the current directory or from beside the program.
#   check-runpath.sh PROGRAM-OR-DIRECTORY...
set -euo pipefail
export LC_ALL=C # readelf's report is read in its untranslated wording
source "$(dirname "$0")/../harness.sh" # at_exit, fail, holds, passed
checked=0
check_program() {
    local entries entry
    # "Library runpath: [a:b]" and "Library rpath: [...]"; absent when there is none.
    entries=$(readelf -dW "$1" | sed -n 's/.*Library r\(un\)\?path: \[\(.*\)\]$/\2/p')
    checked=$((checked + 1))
    [ -n "$entries" ] || return 0
    # Each entry ends at a colon; an empty one is the current directory.
    local rest=$entries:
    while [ -n "$rest" ]; do
        entry=${rest%%:*}
        rest=${rest#*:}
        [[ $entry == /* && $entry != *'$ORIGIN'* ]] && continue
        fail "$1 looks for libraries in '${entry:-the current directory}' ([$entries])"
        return 0
    done
}
for target in "$@"; do
    if [ -d "$target" ]; then
        while IFS= read -r -d '' file; do
            readelf -hW "$file" 2>/dev/null | grep -Eq 'Type: +(EXEC|DYN)' || continue # ELF only
            check_program "$file"
        done < <(find "$target" -type f -perm -u+x -print0)
    else
        check_program "$target"
    fi
done
[ "$checked" -gt 0 ] || { fail "no program found in $*"; exit 1; }
passed && ok "none of the $checked programs has an empty, relative or \$ORIGIN run path"
