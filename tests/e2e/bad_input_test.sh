# Files the game cannot play end it with status 1 and one clear line naming the file; never a crash.
source "$(dirname "$0")/lib.sh"
in="$work/run"
mkdir "$in/a directory"
: > "$in/empty.mp3"
printf 'This is not a song, only some words.\n' > "$in/words.ogg"
head -c 44 /dev/urandom > "$in/noise.wav"
make_song "$in/half-second.wav" 0.5
make_song "$in/short.wav" 1.9
cases=("$in/does-not-exist.mp3" "$in/a directory" "$in/empty.mp3" "$in/words.ogg" "$in/noise.wav"
       "$in/half-second.wav" "$in/short.wav")
for song in "${cases[@]}"; do
    run_game_to_exit 30 "$song"
    [ "$status" = 1 ] || fail "'$song' gave status $status"
    grep -qF "$song" "$work/stderr" || fail "the message for '$song' does not name it: $(cat "$work/stderr")"
    [ "$(wc -l < "$work/stderr")" -le 2 ] || fail "'$song' printed more than a clear line: $(cat "$work/stderr")"
    pass "$(basename "$song"): $(head -n 1 "$work/stderr")"
done
