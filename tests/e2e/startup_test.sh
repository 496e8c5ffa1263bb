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
wait_title "$window"
# Under the bare X server there is no window manager and so no frame: the window is its client area,
# 1024 × 768, and the title picture fills it pixel for pixel out to the corners.
size="$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')"
[ "$size" = 1024x768 ] || fail "the window is $size, not 1024x768"
shot "$window" "$work/title.png"
[ "$(identify -format %wx%h "$work/title.png")" = 1024x768 ] || fail "the client area is not 1024x768"
for corner in "0 0" "1023 0" "0 767" "1023 767"; do
    read -r x y <<<"$corner"
    [ "$(pixel "$work/title.png" $x $y)" = "$(pixel "$repo/data/menu/TitleScreen.png" $x $y)" ] ||
        fail "the title picture does not reach the corner $x,$y"
done
pass "window and client area 1024x768, the title picture filling it"
key "$window" Escape
wait_exit 60
[ "$status" = 0 ] || fail "Esc on the title screen gave status $status"
pass "Esc exits 0"

# A silent song still plays, on flat ground.
make_song "$work/run/silence.wav" 8 --kind silence
start_game "$work/run/silence.wav"
window="$(wait_window "^Quenvale - ")" || fail "no window for a silent song"
wait_title "$window"
click_at "$window" 500 180
poll "$startup" not title_shown "$window" || fail "play did not leave the title screen"
shot "$window" "$work/silent1.png"
sleep 1
shot "$window" "$work/silent2.png"
kill -0 "$game_pid" || fail "the game stopped on a silent song"
# The run is on the screen: the progress bar's end marks, which only the game screen draws, and the
# bar growing with the song, 75 px a second for an 8 s song.
for shot_file in "$work/silent1.png" "$work/silent2.png"; do
    for mark in 400 1000; do
        [ "$(pixel "$shot_file" $mark 6)" = "#00CCFF" ] || fail "no game screen in $(basename "$shot_file") (x $mark)"
    done
done
grown=$(($(bar_end "$work/silent2.png") - $(bar_end "$work/silent1.png")))
[ "$grown" -ge 30 ] || fail "the run does not go on with a silent song: the bar grew $grown px in a second"
key "$window" Escape
wait_exit 60
[ "$status" = 0 ] || fail "a silent song ended with status $status"
pass "a silent song plays: the bar grew $grown px in a second"
