# The window is titled after the song; Esc on the title screen ends the game with status 0.
source "$(dirname "$0")/lib.sh"
make_song "$work/run/tune.wav" 6
start_game "$work/run/tune.wav"
window="$(wait_window "^Quenvale - ")" || fail "no game window appeared"
title="$(xdotool getwindowname "$window")"
[ "$title" = "Quenvale - $work/run/tune.wav" ] || fail "window title is '$title'"
pass "window titled '$title'"
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
pass "window geometry $geometry"
sleep 1
key "$window" Escape
wait_exit 20
[ "$status" = 0 ] || fail "Esc on the title screen gave status $status"
pass "Esc exits 0"
