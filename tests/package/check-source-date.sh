#!/usr/bin/env bash
# Checks where scripts/source-date.sh takes the packages' time from: the last commit of the
# tree's own repository, else the newest time of its files, and then it says so and why.
# Usage: check-source-date.sh <scripts/source-date.sh>
set -euo pipefail
source "$1"
source "$(dirname "$0")/../harness.sh" # at_exit, fail, passed
tmp=$(mktemp -d)
at_exit 'rm -rf "$tmp"'

commit_time=981173106 # 2001-02-03 04:05:06 UTC
newest_file=1262304000 # 2010-01-01 00:00:00 UTC
make_tree() { # directory: a small source tree, its files older and newer than its commit
    mkdir -p "$1/src" "$1/build/x"
    echo a >"$1/src/a.cpp"
    echo b >"$1/README.md"
    touch -d @946684800 "$1/src/a.cpp"
    touch -d "@$newest_file" "$1/README.md"
    echo c >"$1/build/x/generated" # build trees do not count
}
commit() { # directory
    git -C "$1" init -q
    git -C "$1" add -A src README.md
    GIT_AUTHOR_DATE=@$commit_time GIT_COMMITTER_DATE=@$commit_time git -C "$1" \
        -c user.name=test -c user.email=test@test.invalid commit -q -m test
}

make_tree "$tmp/repository"
commit "$tmp/repository"
make_tree "$tmp/archive"
# An archive unpacked inside someone else's repository takes its own files' time, not that commit's.
make_tree "$tmp/outer"
commit "$tmp/outer"
make_tree "$tmp/outer/unpacked"
mkdir "$tmp/no-git"
for tool in find sort tail date; do ln -s "$(command -v "$tool")" "$tmp/no-git/"; done

cases=(
    # what | tree | PATH | SOURCE_DATE_EPOCH | wanted | what it says (empty: nothing)
    "a repository: its last commit|repository|$PATH||$commit_time|"
    "an unpacked archive: its newest file|archive|$PATH||$newest_file|the tree is no git repository"
    "an archive inside a repository: its own newest file|outer/unpacked|$PATH||$newest_file|the tree is no git repository"
    "a repository where git is missing: its newest file, said so|repository|$tmp/no-git||$newest_file|git is not installed"
    "the caller's time stands|repository|$PATH|1234567890|1234567890|"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what tree path preset wanted says <<<"$entry"
    said=$(
        if [ -n "$preset" ]; then export SOURCE_DATE_EPOCH=$preset; else unset SOURCE_DATE_EPOCH; fi
        PATH=$path set_source_date_epoch "$tmp/$tree" 2>"$tmp/said"
        echo "$SOURCE_DATE_EPOCH"
        cat "$tmp/said"
    )
    seen=$(head -n 1 <<<"$said")
    notice=$(tail -n +2 <<<"$said")
    [ "$seen" = "$wanted" ] || fail "$what: $seen, expected $wanted"
    if [ -z "$says" ]; then
        [ -z "$notice" ] || fail "$what: said '$notice'"
    else
        grep -qF "$says" <<<"$notice" || fail "$what: said '$notice', not why ('$says')"
        grep -qF "SOURCE_DATE_EPOCH=$wanted" <<<"$notice" || fail "$what: said '$notice'"
    fi
done
passed && echo "passed"
