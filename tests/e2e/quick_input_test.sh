# Clicks and taps quicker than a frame, as remote desktops, touchpads and on-screen keyboards send
# them: one click on Play starts the run, single taps of "p" pause and resume it.
source "$(dirname "$0")/lib.sh"
make_song "$work/run/tune.wav" 30
start_game "$work/run/tune.wav"
w="$(wait_window "^Quenvale - ")" || fail "no game window appeared"
wait_title "$w"
xdotool mousemove --window "$w" 500 180 sleep "$settle" click 1 mousemove --window "$w" 5 700
poll 5 not title_shown "$w" || fail "a quick click on Play did not start the run"
pass "a quick click on Play starts the run"
sleep 1

xdotool windowfocus "$w" 2>/dev/null || true
xdotool key p sleep "$settle"
shot "$w" "$work/paused1.png"
sleep 1
shot "$w" "$work/paused2.png"
differs "$work/paused1.png" "$work/paused2.png" && fail "a quick tap of p did not pause"
pass "a quick tap of p pauses"
xdotool key p sleep 1
shot "$w" "$work/resumed.png"
differs "$work/paused2.png" "$work/resumed.png" || fail "a second quick tap of p did not resume"
pass "a second quick tap of p resumes"
xdotool key Escape
wait_exit 60
[ "$status" = 0 ] || fail "Esc gave status $status"
