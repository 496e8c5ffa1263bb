# The developer keys in the running game: F10 shows the debug text, "p" stops the whole game and
# starts it again, "0" jumps ahead 10 s on the progress bar.
source "$(dirname "$0")/lib.sh"
make_song "$work/run/tune.wav" 40
start_game "$work/run/tune.wav"
w="$(wait_window "^Quenvale - ")" || fail "no game window appeared"
wait_title "$w"
click_at "$w" 500 180
hover_at "$w" 5 700
sleep 1

shot "$w" "$work/before-f10.png"
key "$w" F10
shot "$w" "$work/after-f10.png"
differs "$work/before-f10.png" "$work/after-f10.png" "420x30+600+0" || fail "F10 showed no debug text"
pass "F10 shows the debug text"

key "$w" p
sleep 0.5
shot "$w" "$work/paused1.png"
sleep 1
shot "$w" "$work/paused2.png"
differs "$work/paused1.png" "$work/paused2.png" && fail "the game moved while paused"
pass "p pauses the whole game"
key "$w" p
sleep 1
shot "$w" "$work/resumed.png"
differs "$work/paused2.png" "$work/resumed.png" || fail "p again did not resume"
pass "p again resumes"

# The bar grows by 600 px over the song: ten seconds of a 40 s song are 150 px.
# Seek while paused, so that only the jump moves the bar, however slowly the frames come; the debug
# text goes first, since "Speed: 1" is written across the bar's right half.
key "$w" F10 p
shot "$w" "$work/before-seek.png"
key "$w" 0
shot "$w" "$work/after-seek.png"
before="$(bar_end "$work/before-seek.png")"; after="$(bar_end "$work/after-seek.png")"
[ $((after - before)) -ge 148 ] && [ $((after - before)) -le 152 ] || fail "\"0\" moved the bar from $before to $after"
pass "\"0\" jumps ahead 10 s: bar from $before to $after px"
key "$w" p
key "$w" Escape
wait_exit 60
[ "$status" = 0 ] || fail "Esc gave status $status"
