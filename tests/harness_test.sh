#!/usr/bin/env bash
# Checks the scripts' exit steps: every step runs, in order and the last one after them, when a
# script ends, fails or is ended by a timeout's signal; and no script sets an EXIT trap of its own,
# which would silently drop the steps added before it.
#   harness_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
source "$source_dir/tests/harness.sh"
tmp=$(mktemp -d)
at_exit 'rm -rf "$tmp"'

# A script that adds two steps and a last one, then ends as the case says.
script() { # how it ends: exit, fail or signal
    bash -c '
        source "$1/tests/harness.sh"
        exit_last="echo last"
        at_exit "echo first"
        at_exit "echo second"
        case $2 in
        exit) exit 0 ;;
        fail) false ;;
        signal) kill -TERM $$; exit 0 ;; # the signal must end it first, failed
        esac' script "$source_dir" "$1"
}
cases=("exit|0" "fail|1" "signal|1")
for entry in "${cases[@]}"; do
    IFS='|' read -r how status <<<"$entry"
    seen=0
    said=$(set -e; script "$how") || seen=$?
    check "ending by $how runs every step, the last after the others" "$(echo $said)" \
        "first second last"
    check "ending by $how gives status $status" "$seen" "$status"
done

# Only the harness sets an EXIT trap; every other script adds its steps with at_exit.
own=$(cd "$source_dir" && find . -path './build*' -prune -o -name '*.sh' -print |
    xargs grep -lE '^[[:space:]]*trap .*EXIT' | grep -vx './tests/harness.sh' || true)
check "no script sets an EXIT trap of its own" "$own" ""
passed
