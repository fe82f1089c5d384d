#!/usr/bin/env bash
# Checks that a built program carries Debian's release hardening: PIE, full RELRO, a stack that
# is not executable, stack protection, and our code compiled with the hardening switches.
#   check-hardening.sh <program> <compile_commands.json> <x86: 1 or 0>
set -euo pipefail
program=$1
commands=$2
x86=$3
failures=0
check() { # what, then a command that succeeds when it holds
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}

header=$(readelf -hW "$program")
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program")

check "position-independent executable" \
    grep -Eq 'Type: +DYN' <<<"$header"
check "marked PIE" grep -Eq 'FLAGS_1.*\bPIE\b' <<<"$dynamic"
check "read-only relocations (RELRO)" grep -q 'GNU_RELRO' <<<"$segments"
check "immediate binding (BIND_NOW), so RELRO covers the GOT" \
    grep -Eq '\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic"
check "stack not executable" grep -Eq 'GNU_STACK( +0x[0-9a-f]+){5} RW ' <<<"$segments"
check "stack protector in use" grep -q '__stack_chk_fail' <<<"$symbols"

# Each compile unit of the program records the switches it was compiled with.
producers=$(readelf --debug-dump=info "$program" 2>/dev/null | grep 'DW_AT_producer' |
    grep -E 'GNU C\+\+' || true)
units=$(grep -c . <<<"$producers" || true)
check "the program has compile units of ours with their switches ($units)" test "$units" -gt 0
wanted=(-fstack-protector-strong -fstack-clash-protection)
[ "$x86" = 1 ] && wanted+=(-fcf-protection)
for switch in "${wanted[@]}"; do
    missing=$(grep -vc -- " $switch" <<<"$producers" || true)
    check "every compile unit built with $switch" test "$missing" -eq 0
done
unoptimised=$(grep -Evc -- ' -O[1-3s]\b' <<<"$producers" || true)
check "every compile unit optimised, which fortify needs" test "$unoptimised" -eq 0

# Macros leave no trace in the program, and here no call has a size fortify can check, so the
# definition is checked where the compiler got it.
total=$(grep -c '"command"' "$commands")
unfortified=$(grep '"command"' "$commands" | grep -vc -- '-D_FORTIFY_SOURCE=2' || true)
check "every one of our $total compile commands defines _FORTIFY_SOURCE=2" \
    test "$total" -gt 0 -a "$unfortified" -eq 0

[ "$failures" -eq 0 ]
