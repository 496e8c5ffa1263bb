# Songs the level or the memory cannot hold are refused from their header, before any decoding:
# status 1 and one line naming the file and what it would need, in seconds rather than after
# filling the memory.
source "$(dirname "$0")/lib.sh"
in="$work/run"

# 2 Hz mono for 131,080 s (36 h 24 min): 512 kB on disk, but past the second where the terrain's
# float time stops moving on.
make_song "$in/two-hertz.wav" 131080 --rate 2 --channels 1 --kind silence
# A one-second FLAC whose header claims 2^36 - 1 frames of 8 channels at 655,350 Hz: 29 hours,
# short enough for the level, but 1.1 TB as 16-bit values.
make_song "$in/claims-a-terabyte.flac" 1
printf '\x9f\xff\x6e\xff\xff\xff\xff\xff' | dd of="$in/claims-a-terabyte.flac" bs=1 seek=18 conv=notrunc status=none

check_refused() {   # check_refused SONG WORDS
    local song="$1" words="$2"
    run_game_to_exit 60 "$song"
    [ "$status" != timeout ] || fail "'$song' was not refused within 60 s"
    [ "$status" = 1 ] || fail "'$song' gave status $status"
    [ "$(wc -l < "$work/stderr")" -eq 1 ] || fail "'$song' printed more than one line: $(cat "$work/stderr")"
    grep -qF "'$song'" "$work/stderr" || fail "the message for '$song' does not name it: $(cat "$work/stderr")"
    grep -qF "$words" "$work/stderr" || fail "the message for '$song' does not say '$words': $(cat "$work/stderr")"
    pass "$(basename "$song"): $(cat "$work/stderr")"
}
check_refused "$in/two-hertz.wav" "it holds 131080.00 s of sound, and the level has room for less than 131074 s"
check_refused "$in/claims-a-terabyte.flac" "its decoded sound needs 1.1 TB of memory"
