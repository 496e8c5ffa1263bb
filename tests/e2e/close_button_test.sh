# The window's close button ends the game at once with status 0, in the title loop and in play.
source "$(dirname "$0")/lib.sh"
closer="$build/tools/x_close_window/x_close_window"
[ -x "$closer" ] || fail "x_close_window was not built"
make_song "$work/run/tune.wav" 8
for phase in title game; do
    start_game "$work/run/tune.wav"
    window="$(wait_window "^Quenvale - ")" || fail "no game window appeared"
    wait_title "$window"
    [ "$phase" = game ] && click_at "$window" 500 180 && sleep 1
    "$closer" "$window"
    wait_exit 10
    [ "$status" = 0 ] || fail "closing the window in the $phase loop gave status $status"
    pass "close in the $phase loop exits 0"
done
