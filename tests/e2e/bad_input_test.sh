# Files the game cannot play end it with status 1 and one clear line naming the file; never a crash.
source "$(dirname "$0")/lib.sh"
in="$work/run"
mkdir "$in/a directory"
: > "$in/empty.mp3"
printf 'This is not a song, only some words.\n' > "$in/words.ogg"
head -c 44 /dev/urandom > "$in/noise.wav"
make_song "$in/half-second.wav" 0.5
make_song "$in/short.wav" 1.9
# A WAV file that is only its header: the format is there, the sound is not.
printf 'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x44\xac\x00\x00\x10\xb1\x02\x00\x04\x00\x10\x00data\x00\x00\x00\x00' > "$in/header-only.wav"
# An MP3 cut off after its first few frames.
make_song "$in/full.wav" 4
ffmpeg -loglevel error -y -i "$in/full.wav" -b:a 128k "$in/full.mp3"
head -c 3000 "$in/full.mp3" > "$in/truncated.mp3"
# A named pipe that nothing writes to: opening it would wait for ever, so the time limit below is
# what ends a game that tries.
mkfifo "$in/pipe.wav"
ln -s loop.wav "$in/loop.wav"
long_name="$in/$(printf 'n%.0s' {1..300}).wav"
# Where the system says why a path leads nowhere, the line gives its reason.
declare -A reason=(["$in/pipe.wav"]="it is a named pipe (FIFO), not a regular file"
                   ["$in/loop.wav"]="cannot reach it (Too many levels of symbolic links)"
                   ["$long_name"]="cannot reach it (File name too long)")
cases=("$in/does-not-exist.mp3" "$in/a directory" "$in/empty.mp3" "$in/words.ogg" "$in/noise.wav"
       "$in/half-second.wav" "$in/short.wav" "$in/header-only.wav" "$in/truncated.mp3" "$in/pipe.wav"
       "$in/loop.wav" "$long_name")
for song in "${cases[@]}"; do
    run_game_to_exit 30 "$song"
    [ "$status" = 1 ] || fail "'$song' gave status $status"
    grep -qF "$song" "$work/stderr" || fail "the message for '$song' does not name it: $(cat "$work/stderr")"
    [ "$(wc -l < "$work/stderr")" = 1 ] || fail "'$song' did not print exactly one line: $(cat "$work/stderr")"
    [ -z "${reason[$song]:-}" ] || grep -qF "'$song': ${reason[$song]}" "$work/stderr" ||
        fail "'$song' is not refused for what it is: $(cat "$work/stderr")"
    pass "$(basename "$song" | cut -c1-40): $(cat "$work/stderr")"
done

# Without FFmpeg, a format only it reads is refused saying that its decoder is not installed.
ffmpeg -loglevel error -y -i "$in/full.wav" -c:a alac "$in/tune.m4a"
avutil="$(ldconfig -p | grep -o 'libavutil\.so\.[0-9]*' | head -n 1)"
if without_libraries "$avutil"; then
    run_game_to_exit 30 "$in/tune.m4a"
    launcher=()
    [ "$status" = 1 ] || fail "an m4a without FFmpeg gave status $status"
    grep -qF "'$in/tune.m4a': libsndfile cannot read it (Format not recognised) and FFmpeg, the decoder for" \
        "$work/stderr" || fail "the message for an m4a without FFmpeg is not clear: $(cat "$work/stderr")"
    grep -qF "is not installed ($avutil: cannot open shared object file" "$work/stderr" ||
        fail "the message for an m4a without FFmpeg does not give the loader's reason: $(cat "$work/stderr")"
    [ "$(wc -l < "$work/stderr")" = 1 ] || fail "an m4a without FFmpeg did not print exactly one line: $(cat "$work/stderr")"
    pass "m4a without FFmpeg: $(cat "$work/stderr")"
else
    echo "skipped: an m4a without FFmpeg (no mount namespace can be made here to take FFmpeg away)"
fi

# A missing image ends the run with its name, and so does having no audio output.
make_song "$in/tune.wav" 4
rm "$work/run/data/hill.png"
run_game_to_exit 60 "$in/tune.wav"
[ "$status" = 1 ] || fail "a missing image gave status $status"
grep -qF "./data/hill.png" "$work/stderr" || fail "the message does not name the image: $(cat "$work/stderr")"
[ "$(wc -l < "$work/stderr")" = 1 ] || fail "a missing image did not print exactly one line: $(cat "$work/stderr")"
pass "missing image: $(cat "$work/stderr")"
ln -s "$repo/data/hill.png" "$work/run/data/hill.png"
SDL_AUDIODRIVER=no-such-output run_game_to_exit 60 "$in/tune.wav"
[ "$status" = 1 ] || fail "no audio output gave status $status"
grep -q "audio output" "$work/stderr" || fail "no clear message without audio output: $(cat "$work/stderr")"
[ "$(wc -l < "$work/stderr")" = 1 ] || fail "no audio output did not print exactly one line: $(cat "$work/stderr")"
pass "no audio output: $(cat "$work/stderr")"
