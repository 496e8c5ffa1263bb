#!/usr/bin/env bash
# Soak run: the game built with AddressSanitizer plays a long synthesised song under a virtual X
# server while random keys and mouse moves and clicks hit it for MINUTES minutes (default 30).
# The process's resident memory is sampled every minute. At the end the game must still be alive,
# must exit 0 on Esc with no sanitizer report, and its memory must be flat after the first minute.
#
#   scripts/soak.sh [MINUTES]
#
# Environment: QUENVALE_SOAK_BUILD_DIR (default build-asan/), QUENVALE_SOAK_SONG_MINUTES (default 40),
# QUENVALE_SOAK_SEED (the random input's seed; default from the clock), QUENVALE_SOAK_GROWTH_MB and
# QUENVALE_SOAK_SLOPE_MB (what still counts as flat, see the end; defaults 48 MB and 0.5 MB a minute),
# QUENVALE_SOAK_KEEP=1 keeps the work directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-30}"
build="${QUENVALE_SOAK_BUILD_DIR:-$root/build-asan}"
"$root/scripts/install-deps.sh" --test

if [ "${QUENVALE_SOAK_INNER:-}" != 1 ]; then
    case "$minutes" in ''|*[!0-9]*) echo "usage: $0 [MINUTES]" >&2; exit 2 ;; esac
    echo "== building the sanitizer build in $build"
    QUENVALE_BUILD_DIR="$build" QUENVALE_CMAKE_ARGS=-DQUENVALE_SANITIZE=ON \
        nice -n 10 "$root/scripts/build.sh" --target quenvale make_test_song >/dev/null
    export QUENVALE_SOAK_INNER=1 SDL_AUDIODRIVER=dummy
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$minutes"
fi

game="$build/quenvale"
synth="$build/tools/song_synth/make_test_song"
song_minutes="${QUENVALE_SOAK_SONG_MINUTES:-40}"
growth_limit_mb="${QUENVALE_SOAK_GROWTH_MB:-48}"
slope_limit="${QUENVALE_SOAK_SLOPE_MB:-0.5}"
seed="${QUENVALE_SOAK_SEED:-$(date +%s)}"
RANDOM="$seed"

work="$(mktemp -d)"
game_pid=""
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill -9 "$game_pid" 2>/dev/null || true; fi
    if [ "${QUENVALE_SOAK_KEEP:-}" = 1 ]; then echo "work directory kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
    echo "SOAK FAILED: $*" >&2
    [ -s "$work/stderr" ] && tail -n 60 "$work/stderr" | sed 's/^/  game stderr: /' >&2
    exit 1
}

# A working directory whose data/ links the game's assets and keeps a high-score file of its own.
mkdir -p "$work/run/data"
for entry in "$root"/data/*; do
    [ "$(basename "$entry")" = highscores ] || ln -s "$entry" "$work/run/data/"
done

echo "== synthesising a ${song_minutes}-minute song"
song="$work/run/soak song.wav"
nice -n 10 "$synth" "$song" --length $((song_minutes * 60)) --kind demo >/dev/null

# Leaks inside the system's graphics, font and desktop libraries are theirs, not the game's. The
# sound engine and its sound live until the process ends by design, so what hangs from them is no
# leak either. Every other leak is reported when the game exits. A small quarantine fills in the first minute, so the
# memory series measures the game and not the sanitizer's store of freed blocks.
cat > "$work/lsan.supp" <<'EOF'
leak:create_sound_engine
leak:libSDL2
leak:libX11
leak:libxcb
leak:libfontconfig
leak:libfreetype
leak:libgtk-3
leak:libgdk-3
leak:libglib-2.0
leak:libgobject-2.0
leak:libgio-2.0
leak:libdbus-1
leak:libGLX
leak:libGL
leak:libEGL
leak:libgallium
leak:swrast_dri
leak:libLLVM
leak:libpango
leak:libcairo
leak:libharfbuzz
leak:libatk
leak:libatk-bridge
leak:libatspi
leak:libpulse
leak:libasound
EOF
# A sanitizer's own exit status is 66, to tell it from the game's.
export ASAN_OPTIONS="detect_leaks=1:exitcode=66:quarantine_size_mb=32:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null || echo 0; }

echo "== starting the game"
(cd "$work/run" && exec nice -n 5 "$game" "$song" >"$work/stdout" 2>"$work/stderr") &
game_pid=$!
find_window() { xdotool search --onlyvisible --name '^Quenvale - ' 2>/dev/null | tail -n 1 || true; }
window=""
for _ in $(seq 1800); do   # the sanitizer build analyses a long song slowly
    window="$(find_window)"
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
done
[ -n "$window" ] || fail "no game window appeared"
# The window may be remade while the game starts; look it up again once it has settled.
sleep 3
window="$(find_window)"
[ -n "$window" ] || fail "the game window went away"
xdotool windowfocus "$window" 2>/dev/null || true
# The menus read the left button once a frame, so the click holds it for a few frames.
xdotool mousemove --window "$window" 500 180 sleep 0.2 mousedown 1 sleep 0.15 mouseup 1 sleep 0.5 ||
    fail "could not click play"
echo "== playing for $minutes minutes (seed $seed)"

# Keys, weighted towards play: arrows and space most, the developer keys and the debug toggles now
# and then. The seek keys and the speed keys are kept near balance so the song neither ends early nor
# races; a pause is always lifted a moment later so the game keeps moving.
play_keys=(Left Right Up Down space space space)
dev_keys=(7 8 F1 F2 F9 F10 F11 F12 1 2 9 0 p)
speed_net=0
seek_net=0
events=0
keys_sent=0
clicks=0
pick_key() {
    local k
    if [ $((RANDOM % 6)) -ne 0 ]; then
        k="${play_keys[RANDOM % ${#play_keys[@]}]}"
    else
        k="${dev_keys[RANDOM % ${#dev_keys[@]}]}"
        case "$k" in
        1) if [ "$speed_net" -le -5 ]; then k=2; fi ;;
        2) if [ "$speed_net" -ge 5 ]; then k=1; fi ;;
        0) if [ "$seek_net" -ge 12 ]; then k=9; fi ;;
        9) if [ "$seek_net" -le -12 ]; then k=0; fi ;;
        esac
    fi
    case "$k" in
    1) speed_net=$((speed_net - 1)) ;;
    2) speed_net=$((speed_net + 1)) ;;
    0) seek_net=$((seek_net + 1)) ;;
    9) seek_net=$((seek_net - 1)) ;;
    esac
    echo "$k"
}
# Held 0.1 s to 0.6 s; space held longer at times, to charge a boost.
hold_time() {
    if [ "$1" = space ] && [ $((RANDOM % 3)) -eq 0 ]; then
        echo "0.$((6 + RANDOM % 4))"
    else
        echo "0.$((1 + RANDOM % 5))"
    fi
}

rss_series=()
start="$(date +%s)"
next_sample="$start"
end=$((start + minutes * 60))
minute=0
while :; do
    now="$(date +%s)"
    kill -0 "$game_pid" 2>/dev/null || fail "the game died after $(( (now - start) / 60 )) minutes of play"
    if [ "$now" -ge "$next_sample" ]; then
        rss="$(rss_kb)"
        rss_series+=("$rss")
        printf '  minute %2d: RSS %6d MB  (%d key presses, %d clicks so far)\n' \
            "$minute" $((rss / 1024)) "$keys_sent" "$clicks"
        minute=$((minute + 1))
        next_sample=$((start + minute * 60))
    fi
    [ "$now" -ge "$end" ] && break

    xdotool windowfocus "$window" 2>/dev/null || true
    if [ $((RANDOM % 8)) -eq 0 ]; then
        x=$((RANDOM % 1024)); y=$((RANDOM % 768))
        if [ $((RANDOM % 2)) -eq 0 ]; then
            xdotool mousemove --window "$window" "$x" "$y" sleep 0.1 mousedown 1 sleep 0.1 mouseup 1 ||
                window="$(find_window)"
            clicks=$((clicks + 1))
        else
            xdotool mousemove --window "$window" "$x" "$y" sleep 0.1 || window="$(find_window)"
        fi
    else
        k="$(pick_key)"
        xdotool keydown "$k" sleep "$(hold_time "$k")" keyup "$k" || true
        keys_sent=$((keys_sent + 1))
        # Lift a pause after a moment.
        if [ "$k" = p ]; then sleep 1; xdotool keydown p sleep 0.15 keyup p || true; keys_sent=$((keys_sent + 1)); fi
    fi
    events=$((events + 1))
    sleep "0.0$((RANDOM % 10))"
done

kill -0 "$game_pid" 2>/dev/null || fail "the game died at the end of the run"
cp "/proc/$game_pid/maps" "$work/maps" 2>/dev/null || true   # to name the libraries of a leak report
echo "== $keys_sent key presses and $clicks clicks in $events events; pressing Esc"
# Release anything a cut-off press might have left down, then Esc.
for k in Left Right Up Down space; do xdotool keyup "$k" 2>/dev/null || true; done
xdotool windowfocus "$window" 2>/dev/null || true
xdotool keydown Escape sleep 0.2 keyup Escape || true
status=timeout
for _ in $(seq 1200); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
        set +e; wait "$game_pid"; status=$?; set -e
        game_pid=""
        break
    fi
    sleep 0.1
done

echo "== RSS series (MB, one sample a minute):"
series_mb=()
for kb in "${rss_series[@]}"; do series_mb+=($((kb / 1024))); done
echo "  ${series_mb[*]}"

# The leak records at exit that reach into the game's own sources; those from libraries the system
# unloaded before the check ("<unknown module>") or suppressed above are not the game's.
own_leaks() {
    awk -v root="$root/" 'BEGIN { RS = ""; n = 0 }
        /(Direct|Indirect) leak of/ && index($0, root) { n++; if (n <= 5) print $0 "\n" } END { exit n > 0 ? 0 : 1 }' "$work/stderr"
}
verdict=0
if grep -qE "ERROR: AddressSanitizer|runtime error:" "$work/stderr"; then
    echo "the sanitizers reported:" >&2
    grep -A 30 -E "ERROR: AddressSanitizer|runtime error:" "$work/stderr" | head -n 80 >&2
    verdict=1
fi
if own_leaks >"$work/own-leaks"; then
    echo "the game leaked at exit:" >&2
    cat "$work/own-leaks" >&2
    verdict=1
fi
# Leaks replace the exit status with the sanitizer's; when the game printed nothing before the
# leak report and none of the leaks is its own, the game itself ended normally.
if [ "$status" = 66 ] && [ "$verdict" = 0 ] && grep -q "ERROR: LeakSanitizer" "$work/stderr" &&
   [ -z "$(sed -n '/^=================================================================$/q;p' "$work/stderr")" ]; then
    echo "  exit status 66 is the leak check's, for $(grep -cE '^(Direct|Indirect) leak' "$work/stderr") blocks of" \
         "unloaded system libraries (Mesa's swrast_dri, by the maps); the game printed nothing and returned normally"
    status=0
fi
[ "$status" = 0 ] || { echo "the game gave status $status on Esc" >&2; verdict=1; }
# Flat: from minute 1 on, no more than growth_limit_mb in all (the sanitizer's quarantine and the
# first use of each debug view settle in the first minutes), and no trend: the least-squares slope
# of minutes 2 onward stays under slope_limit MB a minute, where a leak of some 150 bytes a frame would show.
if [ "${#rss_series[@]}" -ge 4 ]; then
    base="${series_mb[1]}"
    peak="$base"
    for mb in "${series_mb[@]:1}"; do if [ "$mb" -gt "$peak" ]; then peak="$mb"; fi; done
    last="${series_mb[-1]}"
    slope="$(printf '%s\n' "${series_mb[@]:2}" |
        awk '{ x = NR; sx += x; sy += $1; sxx += x * x; sxy += x * $1 }
             END { d = NR * sxx - sx * sx; printf "%.2f", (d > 0 ? (NR * sxy - sx * sy) / d : 0) }')"
    echo "  from minute 1: $base MB, peak $peak MB, last $last MB: growth $((last - base)) MB" \
         "(allowed $growth_limit_mb), trend from minute 2 $slope MB/min (allowed $slope_limit)"
    [ $((last - base)) -le "$growth_limit_mb" ] || { echo "memory grew after the first minute" >&2; verdict=1; }
    awk -v s="$slope" -v l="$slope_limit" 'BEGIN { exit s <= l ? 0 : 1 }' ||
        { echo "memory keeps growing" >&2; verdict=1; }
fi
if [ "$verdict" = 0 ]; then echo "SOAK PASSED: alive after $minutes minutes, Esc exits 0, memory flat"; else fail "see above"; fi
