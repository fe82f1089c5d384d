#!/usr/bin/env bash
# Checks that a built program carries Debian's release hardening: PIE, full RELRO, a stack that
# is not executable, stack protection, our code compiled with the hardening switches, and on x86
# the CET marking exactly when this toolchain can give a program one.
#   check-hardening.sh <program> <compile_commands.json> <x86: 1 or 0> <C++ compiler>
set -euo pipefail
program=$1
commands=$2
x86=$3
compiler=$4
export LC_ALL=C # the tools' reports are read in their untranslated wording
source "$(dirname "$0")/../harness.sh" # at_exit, fail, holds, passed

header=$(readelf -hW "$program")
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program")

holds "position-independent executable" \
    grep -Eq 'Type: +DYN' <<<"$header"
holds "marked PIE" grep -Eq 'FLAGS_1.*\bPIE\b' <<<"$dynamic"
holds "read-only relocations (RELRO)" grep -q 'GNU_RELRO' <<<"$segments"
holds "immediate binding (BIND_NOW), so RELRO covers the GOT" \
    grep -Eq '\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic"
holds "stack not executable" grep -Eq 'GNU_STACK( +0x[0-9a-f]+){5} RW ' <<<"$segments"
holds "stack protector in use" grep -q '__stack_chk_fail' <<<"$symbols"

# Each compile unit of the program records the switches it was compiled with.
producers=$(readelf --debug-dump=info "$program" 2>/dev/null | grep 'DW_AT_producer' |
    grep -E 'GNU C\+\+' || true)
units=$(grep -c . <<<"$producers" || true)
holds "the program has compile units of ours with their switches ($units)" test "$units" -gt 0
wanted=(-fstack-protector-strong -fstack-clash-protection)
[ "$x86" = 1 ] && wanted+=(-fcf-protection)
for switch in "${wanted[@]}"; do
    missing=$(grep -vc -- " $switch" <<<"$producers" || true)
    holds "every compile unit built with $switch" test "$missing" -eq 0
done
unoptimised=$(grep -Evc -- ' -O[1-3s]\b' <<<"$producers" || true)
holds "every compile unit optimised, which fortify needs" test "$unoptimised" -eq 0

# CET: the linker marks a program for indirect branch tracking (IBT) and shadow stacks (SHSTK)
# only when every object in it is marked, the C library's start-up files included. Where those
# lack the marking, as on Debian 12, -fcf-protection marks our objects but not the program. So a
# trivial program, linked here the way the game is, tells what the program itself must carry.
cet_features() { # the x86 features an ELF file is marked for, from its GNU property note
    readelf -nW "$1" | grep -o 'x86 feature: [A-Z0-9, ]*' |
        sed 's/^x86 feature: //; s/[, ]*$//' || true
}
marked() { grep -qw "$1" <<<"$2"; }   # feature, features
unmarked() { ! marked "$1" "$2"; }
if [ "$x86" = 1 ]; then
    probe=$(mktemp -d)
    at_exit 'rm -rf "$probe"'
    echo 'int main() { return 0; }' >"$probe/probe.cpp"
    if "$compiler" -O2 -fcf-protection -fPIE -pie "$probe/probe.cpp" -o "$probe/probe"; then
        possible=$(cet_features "$probe/probe")
        carried=$(cet_features "$program")
        echo "a program linked here with -fcf-protection is marked for: ${possible:-nothing}"
        for file in Scrt1.o crti.o crtn.o crtbeginS.o crtendS.o; do
            path=$("$compiler" -print-file-name="$file")
            [ -f "$path" ] || continue
            marks=$(cet_features "$path")
            echo "  start-up file $file is marked for: ${marks:-nothing}"
        done
        for feature in IBT SHSTK; do
            if marked "$feature" "$possible"; then
                holds "the program is marked for $feature" marked "$feature" "$carried"
            else
                holds "the program is not marked for $feature, as no program linked here can be" \
                    unmarked "$feature" "$carried"
            fi
        done
    else
        holds "a trivial program links with -fcf-protection, to learn what CET marking can be" \
            false
    fi
fi

# Macros leave no trace in the program, and here no call has a size fortify can check, so the
# definition is checked where the compiler got it.
total=$(grep -c '"command"' "$commands")
unfortified=$(grep '"command"' "$commands" | grep -vc -- '-D_FORTIFY_SOURCE=2' || true)
holds "every one of our $total compile commands defines _FORTIFY_SOURCE=2" \
    test "$total" -gt 0 -a "$unfortified" -eq 0

passed
