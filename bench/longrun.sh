#!/usr/bin/env bash
# Plays the real game for a long time under Xvfb with real X input and samples its resident memory.
#
#   bench/longrun.sh [--minutes M] [--sample S] [--warmup M] [--cycle S] [--move-every S]
#                    [--sound pulse|none|null] [--heaptrack] [--out DIR] [--program PATH]
#                    [--env NAME=VALUE]...
#
# The clock runs all the time: 「問題セット」 starts every attempt and again before a minute of play
# would end it (--cycle, 50 s), with a colour and a cell clicked every few seconds in between
# (--move-every, 5 s: never ten mistakes nor a full board within one attempt, so the clock never
# stops). --cycle 0 --move-every 0 sets the problem up once and then only lets the clock run.
# --sound: where the beeps go. pulse (the default) starts a private PulseAudio server with a null
# sink, as a desktop has one; none leaves libcanberra without a server to reach; null gives it its
# null driver, so that no sound server code is loaded at all. --env passes one more variable to
# the game, e.g. MALLOC_ARENA_MAX=1.
#
# It installs what it needs, as bench/run.sh does, and without --program builds build-mem/
# (RelWithDebInfo, so that heaptrack names our frames). Results go to DIR (default
# build-mem/longrun-<time>/): rss.tsv, one line per sample; smaps at the end of the warm-up and at
# the end, and grown.txt, the mappings whose resident size changed in between; summary.txt; and
# with --heaptrack, heaptrack.zst for heaptrack_print and, in the summary, the heap in use (what
# is allocated and not yet freed, without the allocator's slack) after the warm-up and at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=60
sample=10      # seconds between samples of /proc
warmup=5       # minutes after which the memory should stay flat
cycle=50       # seconds of play per attempt; 60 s ends an attempt; 0: one attempt
move_every=5   # seconds between a colour and a cell: at most 9 of them per attempt; 0: none
heaptrack=0
sound=pulse
out=
program=
extra_env=()
while [ $# -gt 0 ]; do
    case "$1" in
    --minutes) minutes=$2; shift ;;
    --sample) sample=$2; shift ;;
    --warmup) warmup=$2; shift ;;
    --cycle) cycle=$2; shift ;;
    --move-every) move_every=$2; shift ;;
    --heaptrack) heaptrack=1 ;;
    --sound) sound=$2; shift ;;
    --out) out=$2; shift ;;
    --program) program=$2; shift ;;
    --env) extra_env+=("$2"); shift ;;
    *) sed -n '4,6p' "$0" >&2; exit 64 ;;
    esac
    shift
done

source scripts/deps.sh
longrun_packages=(xvfb xdotool x11-utils libx11-dev pulseaudio pulseaudio-utils libcanberra-pulse)
[ "$heaptrack" -eq 0 ] || longrun_packages+=(heaptrack)
ensure_packages "${build_packages[@]}" "${longrun_packages[@]}"

# The window's boxes come from the build's facts, which this tree writes also for a program given.
cmake --preset longrun >/dev/null
cmake --build build-mem --target facts --parallel 8 >/dev/null
export IRODORI_FACTS=$PWD/build-mem/facts.sh
if [ -z "$program" ]; then
    cmake --build build-mem --target irodori-puzzle --parallel 8 >/dev/null
    program=build-mem/src/irodori-puzzle
fi
program=$(realpath "$program")
[ -n "$out" ] || out=build-mem/longrun-$(date +%Y%m%d-%H%M%S)
mkdir -p "$out"
out=$(realpath "$out")

# The end-to-end tests' X session: start_x, stop_x, click_at and the window's points.
source tests/e2e/xsession.sh

work=$(mktemp -d)
runner_pid= game_pid= pulse_pid=
# Only what this script started, by pid; the X server ends after these.
at_exit stop_game
at_exit '[ -z "$runner_pid" ] || wait "$runner_pid" 2>/dev/null'
at_exit '[ -z "$pulse_pid" ] || { kill "$pulse_pid" 2>/dev/null; wait "$pulse_pid" 2>/dev/null; }'
at_exit 'rm -rf "$work"'

# The close box of a window manager: WM_DELETE_WINDOW, so the game ends normally and heaptrack
# sees what is still allocated at a clean exit.
c++ -O1 -o "$work/close_window" tests/e2e/close_window.cpp -lX11

start_x

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
run_env=(env -i DISPLAY="$DISPLAY" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games LANG=C.UTF-8)
case "$sound" in
pulse)
    "${run_env[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
        -L module-native-protocol-unix -L module-null-sink 2>"$out/pulseaudio.log" &
    pulse_pid=$!
    for _ in $(seq 100); do
        "${run_env[@]}" pactl info >/dev/null 2>&1 && break
        kill -0 "$pulse_pid" 2>/dev/null || { echo "PulseAudio did not start" >&2; exit 1; }
        sleep 0.1
    done
    "${run_env[@]}" pactl info >/dev/null 2>&1 ||
        { echo "PulseAudio does not answer; see $out/pulseaudio.log" >&2; exit 1; }
    ;;
none) run_env+=(PULSE_SERVER="unix:$work/run/no-server") ;;
null) run_env+=(CANBERRA_DRIVER=null) ;;
*) echo "--sound is pulse, none or null" >&2; exit 64 ;;
esac
run_env+=("${extra_env[@]}")
if [ "$heaptrack" -eq 1 ]; then
    "${run_env[@]}" heaptrack -o "$out/heaptrack" "$program" >"$out/program.log" 2>&1 &
else
    "${run_env[@]}" "$program" >"$out/program.log" 2>&1 &
fi
runner_pid=$!

window=$(timeout 120 xdotool search --sync --onlyvisible --name 'mokume-z' | head -n 1) || true
[ -n "$window" ] || { echo "no game window appeared; see $out/program.log" >&2; exit 1; }
game_pid=$(xdotool getwindowpid "$window") # under heaptrack, the game is not our child


# VmRSS and its parts from status; the main arena ([heap]) and the anonymous mappings from smaps.
sample_memory() {
    local t=$1
    {
        awk '/^(VmRSS|RssAnon|RssFile|RssShmem|VmData|Threads):/ { v[$1] = $2 }
            END { printf "%s\t%s\t%s\t%s\t%s\t%s", v["VmRSS:"], v["RssAnon:"], v["RssFile:"],
                  v["RssShmem:"], v["VmData:"], v["Threads:"] }' "/proc/$game_pid/status"
        awk '/^[0-9a-f]+-[0-9a-f]+ / { heap = ($6 == "[heap]"); anon = (NF == 5) }
            /^Rss:/ { if (heap) h += $2; else if (anon) a += $2 }
            END { printf "\t%d\t%d\n", h, a }' "/proc/$game_pid/smaps"
    } | sed "s/^/$t\t/" >>"$out/rss.tsv"
}

printf 'seconds\trss_kb\tanon_kb\tfile_kb\tshmem_kb\tdata_kb\tthreads\theap_kb\tother_anon_kb\n' \
    >"$out/rss.tsv"
echo "Display $DISPLAY, game pid $game_pid, $minutes min, a sample every $sample s: $out/rss.tsv"
sleep 1 # the first frame
sample_memory 0

start=$(date +%s)
end=$((start + minutes * 60))
next_sample=$((start + sample))
attempt=-1 attempt_start=0 move=0 clicks=0
warmup_at=$((start + warmup * 60)) # the mappings then and at the end show what grew
while :; do
    now=$(date +%s)
    [ "$now" -lt "$end" ] || break
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early" >&2; exit 1; }
    if [ "$attempt" -lt 0 ] || { [ "$cycle" -gt 0 ] && [ $((now - attempt_start)) -ge "$cycle" ]; }; then
        attempt=$((attempt + 1))
        # Problems 1 to 10 and back with ▲ and ▼, then set up; every other time a look at the answer.
        if [ "$attempt" -gt 0 ]; then
            [ $((attempt % 18)) -lt 9 ] && click_at $(up_button) || click_at $(down_button)
            clicks=$((clicks + 1))
        fi
        click_at $(set_up_button)
        clicks=$((clicks + 1))
        if [ $((attempt % 2)) -eq 1 ]; then
            click_at $(answer_button)
            clicks=$((clicks + 1))
        fi
        attempt_start=$now
        next_move=$((now + move_every))
    elif [ "$move_every" -gt 0 ] && [ "$now" -ge "$next_move" ] &&
        { [ "$cycle" -eq 0 ] || [ $((now - attempt_start)) -lt $((cycle - 1)) ]; }; then
        # A fixed walk over colours and cells: some right, most wrong (a beep each).
        click_at $(swatch $((move * 3 % 4)))
        click_at $(cell $((move * 7 % 16)))
        move=$((move + 1)) clicks=$((clicks + 2))
        next_move=$((now + move_every))
    fi
    if [ "$now" -ge "$next_sample" ]; then
        sample_memory $((now - start))
        next_sample=$((next_sample + sample))
    fi
    if [ -n "$warmup_at" ] && [ "$now" -ge "$warmup_at" ]; then
        cp "/proc/$game_pid/smaps" "$out/smaps-warmup.txt"
        warmup_at=
    fi
    sleep 0.2
done
sample_memory $((end - start))
cp "/proc/$game_pid/smaps" "$out/smaps-end.txt"
if [ "$sound" = pulse ]; then
    # That the beeps reached the server: the game is among its clients.
    "${run_env[@]}" pactl list clients short >"$out/pulseaudio-clients.txt" 2>&1
fi

"$work/close_window" "$window"
for _ in $(seq 600); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && echo "the game did not end when its window was closed" >&2
game_pid=
status=0
wait "$runner_pid" || status=$?
runner_pid=

awk -F'\t' -v warmup=$((warmup * 60)) -v attempts=$((attempt + 1)) -v clicks="$clicks" '
NR == 1 { next }
{
    t = $1; rss = $2; anon = $3; file = $4; heap = $8; other = $9
    if (NR == 2) { t0 = t; r0 = rss; a0 = anon; f0 = file; h0 = heap }
    if (!w && t >= warmup) { w = 1; tw = t; rw = rss; aw = anon; fw = file; hw = heap; ow = other }
    if (rss > max) max = rss
    if (w) { n++; sx += t; sy += rss; sxx += t * t; sxy += t * rss }
    tl = t; rl = rss; al = anon; fl = file; hl = heap; ol = other
}
function mb(kb) { return sprintf("%.2f", kb / 1024) }
END {
    printf "%d attempts, %d clicks, %d s; RSS / anonymous / file-backed / main arena, MB\n",
        attempts, clicks, tl
    printf "start, 1 s after the map: %s / %s / %s / %s\n", mb(r0), mb(a0), mb(f0), mb(h0)
    if (w) printf "after warm-up, %5d s:    %s / %s / %s / %s\n", tw, mb(rw), mb(aw), mb(fw), mb(hw)
    printf "end, %5d s:              %s / %s / %s / %s\n", tl, mb(rl), mb(al), mb(fl), mb(hl)
    printf "largest RSS: %s MB\n", mb(max)
    if (n > 1 && sxx * n != sx * sx) {
        slope = (n * sxy - sx * sy) / (n * sxx - sx * sx)
        printf "after warm-up: %+d kB (main arena %+d, other anonymous %+d, file-backed %+d),",
            rl - rw, hl - hw, ol - ow, fl - fw
        printf " least-squares slope %+.1f kB per hour\n", slope * 3600
    }
}' "$out/rss.tsv" | tee "$out/summary.txt"
# Which mappings grew after the warm-up.
if [ -f "$out/smaps-warmup.txt" ]; then
    # By start and name: the main arena and the threads' arenas grow at their end.
    awk '/^[0-9a-f]+-[0-9a-f]+ / {
            split($1, range, "-"); key = range[1] " " ($6 == "" ? "[anonymous]" : $6); next }
        /^Rss:/ { if (FNR == NR) before[key] = $2; else after[key] = $2 }
        END {
            for (k in after) if (after[k] != before[k] + 0)
                printf "  %+5d kB  %s (%d kB at the end)\n", after[k] - before[k], k, after[k]
            for (k in before) if (!(k in after)) printf "  %+5d kB  %s (gone)\n", -before[k], k
        }' "$out/smaps-warmup.txt" "$out/smaps-end.txt" | sort -k3 >"$out/grown.txt"
    echo "mappings whose resident size changed after the warm-up:" | tee -a "$out/summary.txt"
    tee -a "$out/summary.txt" <"$out/grown.txt"
fi
if [ "$heaptrack" -eq 1 ]; then
    heaptrack_print -f "$out/heaptrack.zst" -M "$out/massif.out" --massif-detailed-freq 0 \
        -p 0 -a 0 -T 0 -l 1 -n 10 >"$out/heaptrack.txt" 2>/dev/null
    # Heap in use over the run. A beep holds a sound's buffers while it plays, so compare the
    # floor, the least in use, over the minute after the warm-up and over the last minute; the
    # snapshots after that are the exit's tear-down.
    awk -v warmup=$((warmup * 60)) -v last=$((end - start)) '
        /^time=/ { t = substr($0, 6) + 0 }
        /^mem_heap_B=/ {
            b = substr($0, 12) + 0
            if (t < warmup || t > last) next
            if (t < warmup + 60 && (!fw || b < first)) { first = b; fw = 1 }
            if (t >= last - 60 && (!fl || b < final)) { final = b; fl = 1 }
            if (b > max) max = b
        }
        END {
            printf "heap in use, least in the minute after the warm-up: %.1f kB; in the last" \
                " minute: %.1f kB (%+.1f kB); most after the warm-up: %.1f kB\n",
                first / 1024, final / 1024, (final - first) / 1024, max / 1024
        }' "$out/massif.out" | tee -a "$out/summary.txt"
    grep -E '^(total memory leaked|peak heap memory consumption)' "$out/heaptrack.txt" |
        tee -a "$out/summary.txt"
fi
echo "sound $sound; game exit status $status" | tee -a "$out/summary.txt"
echo "Samples: $out/rss.tsv"
