# A file-size limit (ulimit -f) at the end of a song: the record does not fit, the save fails with a
# message, the high-score file stays byte for byte as it was and the game goes on to end normally.
source "$(dirname "$0")/lib.sh"
song="$work/run/tune.wav"
make_song "$song" 3
scores="$work/run/data/highscores"
# The song's stored best is so low that any run beats it; other songs' records bring the file to
# 1020 bytes, 4 short of the 1024 that `ulimit -f 1` allows, too few for the new record.
printf '%s\n%s\n' "$song" -1000000 > "$scores"
for i in $(seq 20); do printf 'other song %02d.ogg\n%d\n' "$i" "$i" >> "$scores"; done
pad=$((1020 - $(stat -c %s "$scores") - 3))
[ "$pad" -gt 0 ] || fail "the working folder's path is too long for a 1020-byte file"
printf '%*s\n1\n' "$pad" "" | tr ' ' p >> "$scores"
[ "$(stat -c %s "$scores")" = 1020 ] || fail "the high-score file is not 1020 bytes"
cp "$scores" "$work/before"

(cd "$work/run" && ulimit -f 1 && exec "$game" "$song" >"$work/stdout" 2>"$work/stderr" 9>&-) &
game_pid=$!
w="$(wait_window "^Quenvale - ")" || fail "no game window appeared"
wait_title "$w"
click_at "$w" 500 180
hover_at "$w" 5 700
if ! poll 60 grep -q "high score" "$work/stderr"; then
    wait_exit 1
    [ "$status" = timeout ] || fail "the game ended with status $status at the end of the song"
    fail "no word of the failed save once the song was over"
fi
grep -qF "could not save the high score to ./data/highscores: File too large" "$work/stderr" ||
    fail "the message does not say why: $(cat "$work/stderr")"
pass "the save past the limit says: $(cat "$work/stderr")"
cmp -s "$work/before" "$scores" || fail "the high-score file changed: $(cmp "$work/before" "$scores")"
pass "the high-score file is byte for byte as it was"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game did not live on after the failed save"
key "$w" Escape
wait_exit 60
[ "$status" = 0 ] || fail "Esc after the failed save gave status $status"
pass "the game ends normally, status 0"
