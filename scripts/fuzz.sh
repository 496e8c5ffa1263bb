#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer) into
# build-fuzz/, seeds their corpora from small synthesised files and runs each for a fixed time.
# Prints, per target, the executions, exec/s, corpus size and whether it crashed, hung or leaked.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#
# Default 180 s per target. Targets: high_score (the high-score file reader and writer), decode_song
# (a music file through the engine's decoder), decode_ffmpeg (a music file through FFmpeg alone).
#
# Environment: QUENVALE_FUZZ_DIR (default build-fuzz/), QUENVALE_FUZZ_JOBS (parallel workers per
# target, default 1). Exits 1 when any target found a fault; its input is kept under artifacts/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-180}"
case "$seconds" in ''|*[!0-9]*) echo "usage: $0 [SECONDS_PER_TARGET] [TARGET...]" >&2; exit 2 ;; esac
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(high_score decode_song decode_ffmpeg)
out="${QUENVALE_FUZZ_DIR:-$root/build-fuzz}"
jobs="${QUENVALE_FUZZ_JOBS:-1}"
mkdir -p "$out"
"$root/scripts/install-deps.sh" --fuzz

cxx=(nice -n 10 clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer
     -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root")

# ---- building
build_high_score() {
    "${cxx[@]}" -o "$out/high_score_fuzz" "$root/tools/fuzz/high_score_fuzz.cpp" \
        "$root/player/high_score.cpp" "$root/shell/common/data_path.cpp" "$root/shell/common/number_to_string.cpp"
}
build_decoder() {   # build_decoder NAME: tools/fuzz/NAME_fuzz.cpp with the whole decoder
    local libs=(sndfile libavformat libavcodec libswresample libavutil)
    # shellcheck disable=SC2046
    "${cxx[@]}" $(pkg-config --cflags "${libs[@]}") -o "$out/${1}_fuzz" \
        "$root/tools/fuzz/${1}_fuzz.cpp" "$root/platform/decode_song.cpp" \
        "$root/platform/decode_sndfile.cpp" "$root/platform/decode_ffmpeg.cpp" "$root/platform/ffmpeg_library.cpp" \
        "$root/platform/sample_buffer.cpp" \
        $(pkg-config --libs "${libs[@]}")
}
build_decode_song() { build_decoder decode_song; }
build_decode_ffmpeg() { build_decoder decode_ffmpeg; }

# ---- seed corpora, made afresh on every run
seed_high_score() {
    local s="$out/seeds/high_score"
    rm -rf "$s"; mkdir -p "$s"
    : > "$s/empty"
    printf '/home/player/Music/song.mp3\n1234\n' > "$s/one-record"
    printf '/home/player/Music/song.mp3\n100\nother.ogg\n-40\n/home/player/Music/song.mp3\n250\n' > "$s/three-records"
    printf '/home/player/Music/song.mp3\n100\n/home/player/Music/song.mp3\n250' > "$s/no-final-newline"
    printf 'a.wav\n100\nb.wav\nnot a number\na.wav\n300\n' > "$s/damaged"
    printf 'x.ogg\n01 Intro.mp3\n500\n2024\n7\nsong.ogg\n1200 words\n' > "$s/number-like-paths"
    printf 'a.wav\r\n100\r\n' > "$s/crlf"
    printf 'a.wav\n99999999999999999999\n' > "$s/overflow"
    printf 'My Songs/ünïcødé song.flac\n  77 trailing words\n' > "$s/utf8-and-trailing"
}
synth_tool() {
    local tool
    for tool in "${QUENVALE_BUILD_DIR:-$root/build}/tools/song_synth/make_test_song" \
                "$out/synth-build/tools/song_synth/make_test_song"; do
        [ -x "$tool" ] && { echo "$tool"; return; }
    done
    QUENVALE_BUILD_DIR="$out/synth-build" nice -n 10 "$root/scripts/build.sh" --target make_test_song >/dev/null
    echo "$out/synth-build/tools/song_synth/make_test_song"
}
seed_decode_song() {
    local s="$out/seeds/decode_song" synth
    rm -rf "$s"; mkdir -p "$s"
    synth="$(synth_tool)"
    "$synth" "$s/tone.wav" --length 0.05 --rate 8000 --channels 1 --kind tone >/dev/null
    "$synth" "$s/demo-stereo.wav" --length 0.05 --rate 8000 --channels 2 --kind demo >/dev/null
    "$synth" "$s/u8.wav" --length 0.03 --rate 8000 --channels 1 --depth 8 >/dev/null
    "$synth" "$s/float.wav" --length 0.03 --rate 8000 --channels 1 --depth float >/dev/null
    "$synth" "$s/tone.flac" --length 0.1 --rate 8000 --channels 1 --kind tone >/dev/null
    "$synth" "$s/tone.aiff" --length 0.03 --rate 8000 --channels 1 --kind tone >/dev/null
    "$synth" "$s/long.wav" --length 0.5 --rate 8000 --channels 1 --kind demo >/dev/null
    # Lossy formats through FFmpeg's encoders; any the system lacks are skipped.
    local f
    for f in "mp3:-c:a libmp3lame -b:a 32k" "ogg:-c:a libvorbis -q:a 0" "opus:-c:a libopus -b:a 16k" \
             "m4a:-c:a aac -b:a 24k" "mp2:-c:a mp2 -b:a 32k"; do
        # shellcheck disable=SC2086
        ffmpeg -loglevel quiet -y -i "$s/long.wav" ${f#*:} "$s/song.${f%%:*}" </dev/null || rm -f "$s/song.${f%%:*}"
    done
    rm -f "$s/long.wav"
}
seed_decode_ffmpeg() {
    seed_decode_song
    rm -rf "$out/seeds/decode_ffmpeg"
    cp -r "$out/seeds/decode_song" "$out/seeds/decode_ffmpeg"
}

# ---- running
# libsndfile 1.2's Ogg Vorbis reader leaks its vorbis_info block when sf_open gives up on a damaged
# Ogg file (a few KB, once per song the player picks); that is the library's, not ours. Any leak of
# our own, a missing sf_close say, still shows in sf_open's other allocations.
cat > "$out/lsan.supp" <<'EOF'
leak:vorbis_info_init
EOF
export LSAN_OPTIONS="suppressions=$out/lsan.supp:print_suppressions=0"
summary=()
faults=0
run_target() {
    local t="$1" bin="$out/${1}_fuzz" corpus="$out/corpus/$1" art="$out/artifacts/$1/" log="$out/$1.log"
    local max_len=8192
    if [ "$t" = high_score ]; then max_len=1024; fi
    mkdir -p "$corpus" "$art"
    echo "== fuzzing $t for $seconds s (corpus $corpus, log $log)"
    local rc=0 args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=3072 -max_len="$max_len"
                     -artifact_prefix="$art" -print_final_stats=1)
    if [ "$jobs" -gt 1 ]; then args+=(-fork="$jobs"); fi
    set +e
    (cd "$out" && nice -n 10 "$bin" "${args[@]}" "$corpus" "$out/seeds/$t" >"$log" 2>&1)
    rc=$?
    set -e
    local execs rate corp rss verdict found
    stat() { grep -oE "stat::$1: *[0-9]+" "$log" | tail -n 1 | awk '{print $2}' || true; }
    execs="$(stat number_of_executed_units)"
    rate="$(stat average_exec_per_sec)"
    rss="$(stat peak_rss_mb)"
    if [ -z "$execs" ]; then   # fork mode prints only the progress lines
        execs="$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#' || true)"
        rate="$(grep -oE 'exec/s:? [0-9]+' "$log" | tail -n 1 | awk '{print $2}' || true)"
    fi
    corp="$(find "$corpus" -type f | wc -l)"
    found="$(find "$art" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'leak-*' -o -name 'oom-*' \
             -o -name 'slow-unit-*' \) -newer "$bin" | sed "s|$art||" | tr '\n' ' ')"
    if [ "$rc" = 0 ] && [ -z "$found" ]; then verdict="no crash, hang or leak"
    else
        verdict="FAULT (exit $rc): ${found:-see log}"
        grep -m 1 -E 'ERROR: |runtime error|Timeout|out-of-memory|abort' "$log" | sed 's/^/    /' || true
        faults=1
    fi
    summary+=("$(printf '%-12s %10s execs  %6s exec/s  corpus %5s  peak RSS %5s MB  %s' \
        "$t" "${execs:-?}" "${rate:-?}" "$corp" "${rss:-?}" "$verdict")")
}

for t in "${targets[@]}"; do
    case "$t" in
    high_score|decode_song|decode_ffmpeg) ;;
    *) echo "unknown target '$t' (high_score, decode_song, decode_ffmpeg)" >&2; exit 2 ;;
    esac
    echo "== building $t"
    "build_$t"
    "seed_$t"
done
for t in "${targets[@]}"; do run_target "$t"; done

echo
echo "== summary ($seconds s per target)"
printf '  %s\n' "${summary[@]}"
exit "$faults"
