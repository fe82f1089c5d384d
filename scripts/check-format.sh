#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted as .clang-format says, naming each line
# that would change; it rewrites nothing. Run by test.sh. To format: clang-format -i FILE...
set -euo pipefail
export PATH # as scripts/deps.sh does, for a shell started with an empty environment
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find src tests tools bench fuzz -name '*.cpp' -o -name '*.h')
fi
clang-format --dry-run --Werror "${files[@]}"
echo "formatting: ${#files[@]} files as .clang-format says"
