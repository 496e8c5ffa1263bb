# The window is titled after the song; Esc on the title screen ends the game with status 0.
source "$(dirname "$0")/lib.sh"
# A path with spaces and letters beyond ASCII reaches the title exactly as given.
mkdir -p "$work/run/my songs"
song="$work/run/my songs/Sång för dig ✓.wav"
make_song "$song" 6
start_game "$song"
window="$(wait_window "^Quenvale - ")" || fail "no game window appeared"
title="$(xdotool getwindowname "$window")"
[ "$title" = "Quenvale - $song" ] || fail "window title is '$title'"
pass "window titled '$title'"
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
pass "window geometry $geometry"
wait_title
key "$window" Escape
wait_exit 60
[ "$status" = 0 ] || fail "Esc on the title screen gave status $status"
pass "Esc exits 0"

# A silent song still plays, on flat ground.
make_song "$work/run/silence.wav" 8 --kind silence
start_game "$work/run/silence.wav"
window="$(wait_window "^Quenvale - ")" || fail "no window for a silent song"
wait_title
click_at "$window" 500 180
sleep 2
kill -0 "$game_pid" || fail "the game stopped on a silent song"
key "$window" Escape
wait_exit 60
[ "$status" = 0 ] || fail "a silent song ended with status $status"
pass "a silent song plays"
