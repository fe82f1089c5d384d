# Sets SOURCE_DATE_EPOCH, the time cpack stamps on every member of the package, unless the caller
# has set it; sourced by scripts/build-deb.sh, scripts/build-windows.sh and the package tests. The
# time is that of the last commit, so every build of one commit gives the same package; the
# scripts that build install git for it. A tree that is no repository (an unpacked source archive)
# takes the newest modification time of its files, which unpacking keeps, and says so.
#   set_source_date_epoch <top of the source tree>
set_source_date_epoch() {
    local top=$1 epoch= why
    [ -z "${SOURCE_DATE_EPOCH:-}" ] || return 0
    # Only a time stamp is read, so a tree owned by another user is fine to ask; but only its own
    # repository, not one that an unpacked archive happens to lie in.
    local git=(git -c safe.directory='*' -C "$top")
    if ! command -v git >/dev/null; then
        why="git is not installed"
    elif [ "$("${git[@]}" rev-parse --show-toplevel 2>/dev/null)" != "$(cd "$top" && pwd -P)" ]; then
        why="the tree is no git repository"
    else
        epoch=$("${git[@]}" log -1 --format=%ct 2>/dev/null) || why="the repository has no commit"
    fi
    if [ -z "$epoch" ]; then
        epoch=$(find "$top" -path "$top/.git" -prune -o -path "$top/build*" -prune -o \
            -type f -printf '%T@\n' | sort -n | tail -n 1)
        epoch=${epoch%.*}
        echo "SOURCE_DATE_EPOCH=$epoch ($(date -u -d "@$epoch" '+%F %T UTC')), the newest time of" \
            "the tree's files, as $why: only a copy that keeps those times gives the same bytes" >&2
    fi
    export SOURCE_DATE_EPOCH=$epoch
}
