#!/usr/bin/env bash
# Measures the game's start-up, memory and idle costs against a bare reference window, under Xvfb.
#
#   bench/run.sh [--rounds N] [--puzzle-rounds N] [--puzzles "GAME..."] [--all-puzzles]
#                [--idle-rounds N] [--idle-seconds S] [--paste-rounds N] [--no-noto]
#                [--no-puzzles] [--no-callgrind] [--no-desktops] [--also NAME=PROGRAM]...
#
# --also measures one more build beside the game, in the same rounds: a change before it lands.
# --no-desktops leaves out the rows on other screens: the game scaled down on a small one, and
# the game and the reference beside a window manager that never answers and a dead one.
#
# Every start is measured twice over: with the machine's fonts, and with the faces of a full
# desktop beside them (Debian's Noto packages, unpacked but not installed: scripts/noto-fonts.sh),
# for programs named NAME+noto. Every figure that matters is a ratio to the reference measured in
# the same rounds with the same fonts, since the milliseconds depend on the machine. Raw results
# are kept in build-bench/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

rounds=31        # rounds in which every program starts once, after one warm-up
rss_rounds=11    # of those, the first N also wait 1 s after the map for the resident memory
puzzle_rounds=   # of those, the first N also start the puzzle games: all of them, or 5 with every game
# The puzzle games compared: by default the four of Debian's collection that painted first over
# both font sets in two earlier runs of more of them (bench/README.md).
puzzle_names="sgt-untangle sgt-net sgt-unruly sgt-map"
idle_rounds=2    # runs of each program for the idle and clock figures
idle_seconds=10
paste_rounds=11  # runs of each game that paste into Text1
noto=1
callgrind=1
desktops=1
also=()
while [ $# -gt 0 ]; do
    case "$1" in
    --rounds) rounds=$2; shift ;;
    --puzzle-rounds) puzzle_rounds=$2; shift ;;
    --puzzles) puzzle_names=$2; shift ;;
    --all-puzzles) puzzle_names=all ;;
    --idle-rounds) idle_rounds=$2; shift ;;
    --idle-seconds) idle_seconds=$2; shift ;;
    --paste-rounds) paste_rounds=$2; shift ;;
    --no-noto) noto=0 ;;
    --no-puzzles) puzzle_rounds=0 ;;
    --no-callgrind) callgrind=0 ;;
    --no-desktops) desktops=0 ;;
    --also) also+=("$2"); shift ;;
    *) sed -n '4,6p' "$0" >&2; exit 64 ;;
    esac
    shift
done
if [ -z "$puzzle_rounds" ]; then
    if [ "$puzzle_names" = all ]; then puzzle_rounds=5; else puzzle_rounds=$rounds; fi
fi
[ "$puzzle_rounds" -le "$rounds" ] || puzzle_rounds=$rounds
[ "$rss_rounds" -le "$rounds" ] || rss_rounds=$rounds

bench_packages=(
    libbenchmark-dev libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
    xvfb valgrind sgt-puzzles qt6-gtk-platformtheme fontconfig metacity
)
ensure_packages "${build_packages[@]}" "${bench_packages[@]}"

build=build-bench
cmake --preset bench >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null

watch=$build/bench/paintwatch
game=$build/src/irodori-puzzle
reference=$build/bench/bench_reference
results=$build/bench-results
rm -rf "$results"
mkdir -p "$results"
raw=$results/raw.txt # program, round, key, value
: >"$raw"

work=$(mktemp -d)
# The end-to-end tests' X server (start_x: a free display of its own, no window manager, as on
# most test machines), which ends with this script, and the window's points.
export IRODORI_FACTS=$PWD/$build/facts.sh # the window's boxes, from this build
source tests/e2e/xsession.sh
source tests/e2e/windowmanager.sh
at_exit 'rm -rf "$work"'
start_x 1280x1024
display=$DISPLAY

# The desktops of the other rows, each a server of its own: 800 x 600, where the game scales
# down; a window manager that says it tells frames and never does; metacity ended with SIGKILL,
# its root properties left behind.
declare -A display_of=()
if [ "$desktops" -eq 1 ]; then
    start_x 800x600
    small_display=$DISPLAY
    start_x 1280x1024
    silent_display=$DISPLAY
    fake_out=$work/fakewm.out
    "$build/bench/bench_fakewm" silent >"$fake_out" 2>&1 &
    at_exit "end_process $!"
    until grep -q '^ready$' "$fake_out"; do sleep 0.02; done
    start_x 1280x1024
    dead_display=$DISPLAY
    wm=metacity
    start_wm
    kill -KILL "$wm_pid"
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
    export DISPLAY=$display
fi

# The same plain environment for every program: a fresh home, no desktop session.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
run_env=(env -i DISPLAY="$display" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games LANG=C.UTF-8)

# measure NAME ROUND [paintwatch options] -- PROGRAM...: one start, its results into the raw file.
measure() {
    local name=$1 round=$2
    shift 2
    local out
    out=$("${run_env[@]}" DISPLAY="${display_of[$name]:-$display}" "$watch" "$@" \
        2>>"$results/programs.log") || true
    printf '%s\n' "$out" | awk -v n="$name" -v r="$round" -F= 'NF >= 2 {
        k = $1; sub(/^[^=]*=/, ""); print n, r, k, $0 }' >>"$raw"
    if printf '%s\n' "$out" | grep -q '^error='; then
        echo "  $name round $round: $(printf '%s\n' "$out" | grep '^error=' | head -n1)" >&2
    fi
}

# The programs compared with the reference, by name; the reference itself comes first.
names=(reference)
declare -A path=([reference]=$reference)
# The environment a program starts in on top of the plain one; the GNOME row is the game as a
# GNOME-like session starts it, where Qt would load the GTK platform theme.
declare -A session=()
if [ -x "$game" ]; then
    names+=(game game-gnome)
    path[game]=$game
    path[game-gnome]=$game
    session[game-gnome]="XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome"
else
    echo "No game binary at $game yet: measuring the reference alone." >&2
fi
for a in "${also[@]}"; do
    [ -x "${a#*=}" ] || { echo "--also $a: no such program" >&2; exit 64; }
    names+=("${a%%=*}")
    path[${a%%=*}]=$(realpath "${a#*=}")
done

puzzles=()
if [ "$puzzle_rounds" -gt 0 ]; then
    for p in $(dpkg -L sgt-puzzles 2>/dev/null | grep -E '^/usr/games/sgt-' | sort); do
        case " $puzzle_names " in *" $(basename "$p") "* | " all ") ;; *) continue ;; esac
        puzzles+=("$(basename "$p")")
        path[$(basename "$p")]=$p
    done
fi

# The same programs with the Noto faces: NAME+noto. Its fontconfig file includes the machine's
# own, so a program's own rules and the machine's stay as they are.
if [ "$noto" -eq 1 ]; then
    noto_conf=$(scripts/noto-fonts.sh "$build/noto-fonts")
    for who in "${names[@]}" "${puzzles[@]}"; do
        path[$who+noto]=${path[$who]}
        session[$who+noto]="${session[$who]-} FONTCONFIG_FILE=$noto_conf"
    done
    with_noto() { printf '%s+noto\n' "$@"; }
    mapfile -t names < <(printf '%s\n' "${names[@]}"; with_noto "${names[@]}")
    [ ${#puzzles[@]} -eq 0 ] ||
        mapfile -t puzzles < <(printf '%s\n' "${puzzles[@]}"; with_noto "${puzzles[@]}")
fi

# The rows on other desktops, with the machine's fonts only: their timing is what differs.
if [ "$desktops" -eq 1 ] && [ -n "${path[game]-}" ]; then
    names+=(game-small game-silent reference-silent game-dead reference-dead)
    path[game-small]=$game
    display_of[game-small]=$small_display
    for who in game reference; do
        path[$who-silent]=${path[$who]} path[$who-dead]=${path[$who]}
        display_of[$who-silent]=$silent_display display_of[$who-dead]=$dead_display
    done
fi

declare -A is_puzzle=()
for who in "${puzzles[@]}"; do is_puzzle[$who]=1; done

# NAME [WRAPPER...]: the command line that starts a program, in its session's environment (env
# execs the program, so the process paintwatch watches stays the same). No path holds a blank.
in_session() {
    local who=$1
    shift
    [ -z "${session[$who]-}" ] || printf '%s ' env ${session[$who]}
    printf '%s ' "$@" "${path[$who]}"
}

# ROUND: every program once, back to back, the order turning with the round so that none always
# goes first; the puzzle games only in the first puzzle_rounds. The ratios pair runs of a round.
start_all() {
    local round=$1 everyone=("${names[@]}") n k who rss
    [ "$round" -gt "$puzzle_rounds" ] || everyone+=("${puzzles[@]}")
    n=${#everyone[@]}
    for k in $(seq 0 $((n - 1))); do
        who=${everyone[$(((k + round) % n))]}
        rss=0 # the memory of ours only
        [ "$round" -gt "$rss_rounds" ] || [ -n "${is_puzzle[$who]-}" ] || rss=1000
        measure "$who" "$round" --quiet 300 --rss-at "$rss" -- $(in_session "$who")
    done
}

echo "Display $display; $rounds rounds (+1 warm-up), $puzzle_rounds with ${#puzzles[@]} puzzle games."
for round in $(seq 0 "$rounds"); do # round 0 is the warm-up: caches, fontconfig, page cache
    start_all "$round"
    printf '.'
done
echo

# Idle, with the machine's fonts: the clock stopped, then running after a click on 「問題セット」
# (client x 832..905, y 136..185).
idle_ms=$((idle_seconds * 1000))
for round in $(seq 1 "$idle_rounds"); do
    for who in "${names[@]}"; do
        [ "${who%+noto}" = "$who" ] || continue
        [ -z "${display_of[$who]-}" ] || continue # the other desktops' rows are for the start
        measure "$who" "idle$round" --quiet 300 --rss-at 1000 --settle 1000 --idle "$idle_ms" \
            --click "$(set_up_button | tr " " ,)" -- $(in_session "$who")
    done
done

# Pastes into Text1 by the keys, Ctrl+A and Ctrl+V, three times in each run: how long each keeps
# the window from answering the click on a swatch sent right after it. The text mixes many
# scripts and emoji (bench/paste.txt); a one-digit number is the floor. Not for the reference,
# whose swatches answer no click, nor for the GNOME row.
printf 5 >"$work/number.txt"
paste_box=$(awk 'BEGIN { printf "%d,%d,%d,%d", 10200 / 15, 2160 / 15, 615 / 15, 420 / 15 }')
probes=()
for k in 0 1 2 3; do probes+=(--probe "$(swatch "$k" | tr " " ,)"); done
for round in $(seq 1 "$paste_rounds"); do
    for who in "${names[@]}"; do
        case ${who%+noto} in reference | game-gnome) continue ;; esac
        [ -z "${display_of[$who]-}" ] || continue
        for text in paste:bench/paste.txt number:"$work/number.txt"; do
            measure "$who" "${text%%:*}$round" --quiet 300 --rss-at 0 --paste "${text#*:}" \
                --paste-box "$paste_box" "${probes[@]}" --pastes 3 -- $(in_session "$who")
        done
    done
done

# Instructions to the first paint: callgrind dumps its counts once the paint is over.
if [ "$callgrind" -eq 1 ]; then
    for who in "${names[@]}"; do
        [[ $who != *-silent && $who != *-dead ]] || continue # only their timing differs
        rm -f "$work"/cg.*
        measure "$who" cg --quiet 2000 --timeout 180000 --rss-at 0 --close-timeout 60000 \
            --on-paint "callgrind_control -d %p >/dev/null 2>&1" -- \
            $(in_session "$who" valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p")
        # The program's own file; a child it forks (libdbus looking for a session bus) writes its own.
        pid=$(awk -v w="$who" '$1 == w && $2 == "cg" && $3 == "pid" { p = $4 } END { print p }' "$raw")
        dump=$work/cg.$pid.1
        [ -s "$dump" ] || dump=$work/cg.$pid # no dump at the paint: the count up to the exit
        if [ -n "$pid" ] && [ -s "$dump" ]; then
            [ "$dump" = "$work/cg.$pid.1" ] || echo "  $who: no dump at the paint; counted to exit" >&2
            ir=$(awk '/^(summary|totals):/ { print $2; exit }' "$dump")
            echo "$who cg instructions $ir" >>"$raw"
            cp "$dump" "$results/callgrind.$who"
        fi
    done
fi

# The table: medians per program, and each as a ratio to the reference's median over the same
# rounds, with the same fonts.
awk -v puzzle_rounds="$puzzle_rounds" '
# Splits a list of numbers into a, sorted ascending; returns how many there are.
function sorted(list, a,    n, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; ++i) {
        t = a[i] + 0
        for (j = i - 1; j >= 1 && a[j] + 0 > t; --j) a[j + 1] = a[j]
        a[j + 1] = t
    }
    return n
}
function median(list,    n, a) {
    n = sorted(list, a)
    if (n == 0) return ""
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
# The median of a list and its quartiles, as "M (Q1-Q3)" in the format given.
function spread(list, fmt,    n, a) {
    n = sorted(list, a)
    if (n == 0) return "-"
    return sprintf(fmt " (" fmt "-" fmt ")", median(list), a[int((n + 3) / 4)], a[n + 1 - int((n + 3) / 4)])
}
function add(key, v) { vals[key] = (key in vals) ? vals[key] " " v : v; count[key]++ }
function med(p, key) { return (p SUBSEP key) in vals ? median(vals[p SUBSEP key]) : "" }
function ratio(a, b) { return (a == "" || b == "" || b == 0) ? "-" : sprintf("%.3f", a / b) }
# The font set of a program, and the reference measured with the same fonts.
function fonts(p) { return p ~ /\+noto$/ ? "+noto" : "" }
function refOf(p) { return "reference" fonts(p) }
# The median over the rounds of program / reference in that round, and its quartiles.
function paired(p, key) { return pairedTo(p, refOf(p), key) }
function pairedTo(p, base, key,    n, l, i, list) {
    n = split(labels[key], l, " "); list = ""
    for (i = 1; i <= n; ++i)
        if ((p, key, l[i]) in at && (base, key, l[i]) in at && at[base, key, l[i]] > 0)
            list = list " " at[p, key, l[i]] / at[base, key, l[i]]
    return spread(list, "%.3f")
}
function show(v, fmt) { return v == "" ? "-" : sprintf(fmt, v) }
{
    prog = $1; round = $2; key = $3; v = $4
    if (round == "0") next
    if (!(prog in seen)) {
        seen[prog] = 1
        if (prog ~ /^sgt-/) puzzle[++npuzzle] = prog
        else if (prog !~ /^reference(\+noto)?$/) ours[++nours] = prog
    }
    if (round ~ /^[0-9]+$/ && (key == "map_ms" || key == "paint_ms" || key == "paint_cpu_ms" || key == "rss_kb")) {
        add(prog SUBSEP key, v)
        at[prog, key, round] = v
        if (!((key, round) in labelled)) { labelled[key, round] = 1; labels[key] = labels[key] " " round }
        if (round + 0 <= puzzle_rounds) add(prog SUBSEP key SUBSEP "p", v)
    } else if (round ~ /^idle/ && key ~ /^(stopped|running)_/) {
        add(prog SUBSEP key, v)
    } else if (round ~ /^(paste|number)[0-9]+$/ && key ~ /^paste[0-9]+_ms$/) {
        what = round; sub(/[0-9]+$/, "", what)
        add(prog SUBSEP what SUBSEP key, v)
    } else if (round == "cg" && key == "instructions") {
        add(prog SUBSEP key, v)
    }
}
END {
    nsets = 0
    for (s = 1; s <= 2; ++s) {
        suffix = s == 1 ? "" : "+noto"
        if (!(("reference" suffix) in seen)) continue
        set[++nsets] = suffix
    }

    printf "\nStart-up: medians, and the median over the rounds of program / reference in the same round\n"
    printf "(quartiles of that ratio in brackets); +noto: with the Noto faces beside the machine'"'"'s fonts\n"
    printf "%-18s %4s %7s %-20s %8s %-20s %7s %-20s %7s %-20s\n", "program", "runs", "map ms", "ratio", "paint ms", "ratio", "CPU ms", "ratio", "RSS MB", "ratio"
    for (s = 1; s <= nsets; ++s) {
        list[1] = "reference" set[s]; n = 1
        for (i = 1; i <= nours; ++i) if (fonts(ours[i]) == set[s]) list[++n] = ours[i]
        for (i = 1; i <= n; ++i) {
            p = list[i]
            printf "%-18s %4d %7s %-20s %8s %-20s %7s %-20s %7s %-20s\n", p, count[p SUBSEP "paint_ms"], show(med(p, "map_ms"), "%.1f"), paired(p, "map_ms"), show(med(p, "paint_ms"), "%.1f"), paired(p, "paint_ms"), show(med(p, "paint_cpu_ms"), "%.1f"), paired(p, "paint_cpu_ms"), show(med(p, "rss_kb") / 1024, "%.1f"), paired(p, "rss_kb")
        }
    }

    for (s = 1; s <= nsets && npuzzle > 0; ++s) {
        ref = "reference" set[s]
        rp = med(ref, "paint_ms" SUBSEP "p")
        printf "\nPuzzle collection%s, first paint over rounds 1..%d (%s %s ms in those rounds)\n", set[s] == "" ? "" : " with the Noto faces", puzzle_rounds, ref, show(rp, "%.1f")
        printf "%-18s %5s %9s %7s %7s\n", "program", "runs", "paint ms", "ratio", "CPU ms"
        fastest = ""
        for (i = 1; i <= npuzzle; ++i) {
            p = puzzle[i]; pt = med(p, "paint_ms" SUBSEP "p")
            if (fonts(p) != set[s] || pt == "") continue
            if (fastest == "" || pt + 0 < fastestv + 0) { fastest = p; fastestv = pt }
            printf "%-18s %5d %9.1f %7s %7s\n", p, count[p SUBSEP "paint_ms" SUBSEP "p"], pt, ratio(pt, rp), show(med(p, "paint_cpu_ms"), "%.1f")
        }
        if (fastest == "") continue
        printf "fastest: %s, %.1f ms, ratio %s\n", fastest, fastestv, ratio(fastestv, rp)
        for (i = 1; i <= nours; ++i) {
            p = ours[i]; gp = med(p, "paint_ms" SUBSEP "p"); below = 0; total = 0
            if (fonts(p) != set[s] || gp == "") continue
            for (k = 1; k <= npuzzle; ++k) {
                pt = med(puzzle[k], "paint_ms" SUBSEP "p")
                if (fonts(puzzle[k]) != set[s] || pt == "") continue
                total++
                if (gp + 0 < pt + 0) below++
            }
            printf "%-18s paints before %d of %d puzzle games (ratio %s); against %s, paired by round: %s\n", p, below, total, ratio(gp, rp), fastest, pairedTo(p, fastest, "paint_ms")
        }
    }

    printf "\nIdle, per measured window (medians of the idle runs; the clock runs after a click on 問題セット)\n"
    printf "%-18s %8s %10s %8s %10s %10s %8s\n", "program", "clock", "wakeups", "ratio", "CPU ms", "damages", "threads"
    for (i = 0; i <= nours; ++i) {
        p = i == 0 ? "reference" : ours[i]
        for (k = 1; k <= 2; ++k) {
            ph = k == 1 ? "stopped" : "running"
            w = med(p, ph "_wakeups")
            if (w == "") continue
            printf "%-18s %8s %10s %8s %10s %10s %8s\n", p, ph, w, ratio(w, med("reference", ph "_wakeups")), show(med(p, ph "_cpu_ms"), "%.2f"), med(p, ph "_damage_events"), med(p, ph "_threads")
        }
    }

    # A row of a session, or of the game on a screen it scales down on, against the same program
    # started plainly: what the desktop or the scaling costs it.
    for (i = 1; i <= nours; ++i) {
        p = ours[i]; b = p
        sub(/\+noto$/, "", b)
        if (!sub(/-(gnome|small)$/, "", b) || !((b fonts(p)) in seen)) continue
        b = b fonts(p)
        if (!header) { printf "\nIn a GNOME session (-gnome) or scaled down to 800 x 600 (-small), against the same program started plainly (paired by round)\n"; header = 1 }
        printf "%-18s map %s  paint %s  RSS %s  instructions %s\n", p, pairedTo(p, b, "map_ms"), pairedTo(p, b, "paint_ms"), pairedTo(p, b, "rss_kb"), ratio(med(p, "instructions"), med(b, "instructions"))
    }

    # Beside a window manager that never answers (-silent) or a dead one (-dead): the game against
    # the reference on that same desktop.
    for (i = 1; i <= nours; ++i) {
        p = ours[i]; r = p
        if (p !~ /^game-(silent|dead)$/ || !sub(/^game/, "reference", r) || !(r in seen)) continue
        if (!wmheader) { printf "\nBeside a window manager that never answers or a dead one, against the reference there (paired by round)\n"; wmheader = 1 }
        printf "%-18s map %s  paint %s  (%s ms against %s ms)\n", p, pairedTo(p, r, "map_ms"), pairedTo(p, r, "paint_ms"), show(med(p, "paint_ms"), "%.1f"), show(med(r, "paint_ms"), "%.1f")
    }

    header = 0
    for (i = 1; i <= nours; ++i) {
        p = ours[i]
        if (!((p SUBSEP "paste" SUBSEP "paste1_ms") in vals)) continue
        if (!header) {
            printf "\nPastes into Text1, three in a run: ms from the keys to the window answering the next click\n"
            printf "(medians over the runs, quartiles in brackets); the text of many scripts, then a one-digit number\n"
            printf "%-18s %-8s %-22s %-22s %-22s\n", "program", "text", "first paste", "second", "third"
            header = 1
        }
        for (k = 1; k <= 2; ++k) {
            what = k == 1 ? "paste" : "number"
            printf "%-18s %-8s %-22s %-22s %-22s\n", p, what == "paste" ? "scripts" : "number", spread(vals[p SUBSEP what SUBSEP "paste1_ms"], "%.1f"), spread(vals[p SUBSEP what SUBSEP "paste2_ms"], "%.1f"), spread(vals[p SUBSEP what SUBSEP "paste3_ms"], "%.1f")
        }
    }

    printf "\nInstructions to the first paint (callgrind), against the reference with the same fonts\n"
    for (s = 1; s <= nsets; ++s) {
        ri = med("reference" set[s], "instructions")
        if (ri == "") continue
        printf "%-18s %10.1f M\n", "reference" set[s], ri / 1e6
        for (i = 1; i <= nours; ++i) {
            ins = med(ours[i], "instructions")
            if (fonts(ours[i]) == set[s] && ins != "") printf "%-18s %10.1f M  ratio %s\n", ours[i], ins / 1e6, ratio(ins, ri)
        }
    }
}' "$raw" | tee "$results/table.txt"

# Where those instructions go, by library: each program's own count, in millions.
if compgen -G "$results/callgrind.*" >/dev/null; then
    echo
    echo "Instructions to the first paint by library (M), as callgrind counts them in each library's own code"
    for dump in "$results"/callgrind.*; do
        callgrind_annotate --inclusive=no --threshold=100 "$dump" 2>/dev/null |
            awk -v who="${dump##*/callgrind.}" '/^ *[0-9,]+ .*\[.*\]$/ {
                n = $1; gsub(",", "", n); lib = $NF; gsub(/^\[|\]$/, "", lib); sub(/.*\//, "", lib)
                sub(/\.so.*/, "", lib); print who, lib, n }'
    done | awk '{ ir[$1, $2] += $3; total[$2] += $3; if (!($1 in seen)) { seen[$1] = 1; who[++n] = $1 } }
        END {
            # The libraries that count most over all programs, then the rest as one row.
            for (l in total) libs[++m] = l
            for (i = 2; i <= m; ++i) for (j = i; j > 1 && total[libs[j]] > total[libs[j - 1]]; --j) { t = libs[j]; libs[j] = libs[j - 1]; libs[j - 1] = t }
            printf "%-22s", "library"; for (k = 1; k <= n; ++k) printf " %14s", who[k]; printf "\n"
            for (i = 1; i <= m; ++i) {
                if (i > 12) { for (k = 1; k <= n; ++k) rest[k] += ir[who[k], libs[i]]; continue }
                printf "%-22s", libs[i]; for (k = 1; k <= n; ++k) printf " %14.1f", ir[who[k], libs[i]] / 1e6; printf "\n"
            }
            if (m > 12) { printf "%-22s", "the rest"; for (k = 1; k <= n; ++k) printf " %14.1f", rest[k] / 1e6; printf "\n" }
        }' | tee "$results/libraries.txt"
fi

# Where the idle damage went: for the game, one rectangle (the clock box) per tick of the clock.
echo
grep -E '^[^ ]+ idle[0-9]+ (stopped|running)_damage_rects ' "$raw" | sed 's/^/damage: /' || true

echo
echo "Play operations over the fake surface:"
"$build/bench/core_bench" --benchmark_min_time=0.2 2>/dev/null | grep -E '^(BM_|-|Benchmark)' |
    tee "$results/core_bench.txt"
echo "Raw results: $results/raw.txt"
