# Sets SOURCE_DATE_EPOCH, the time cpack stamps on every member of the package, unless the caller
# has set it; sourced by scripts/build-deb.sh and the package test. The time is that of the last
# commit, so every build of one commit gives the same package. A tree without git (an unpacked
# source archive) takes the newest modification time of its files, which unpacking keeps.
#   set_source_date_epoch <top of the source tree>
set_source_date_epoch() {
    local top=$1 epoch
    [ -z "${SOURCE_DATE_EPOCH:-}" ] || return 0
    # Only a time stamp is read, so a tree owned by another user is fine to ask; but only its own
    # repository, not one that an unpacked archive happens to lie in.
    local git=(git -c safe.directory='*' -C "$top")
    if [ "$("${git[@]}" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$top" && pwd -P)" ]; then
        epoch=$("${git[@]}" log -1 --format=%ct 2>/dev/null) || epoch=
    else
        epoch=
    fi
    if [ -z "$epoch" ]; then
        epoch=$(find "$top" -path "$top/.git" -prune -o -path "$top/build*" -prune -o \
            -type f -printf '%T@\n' | sort -n | tail -n 1)
        epoch=${epoch%.*}
    fi
    export SOURCE_DATE_EPOCH=$epoch
}
