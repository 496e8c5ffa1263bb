# Without an argument the open-file dialog comes first; cancelling it ends the game with status 1.
source "$(dirname "$0")/lib.sh"
escape_closes() { key "$1" Escape; sleep "$settle"; ! kill -0 "$game_pid" 2>/dev/null; }
start_game
dialog="$(wait_window "^Quenvale - Open music file$" 30)" || fail "no open-file dialog appeared"
pass "dialog '$(xdotool getwindowname "$dialog")' is up"
if xdotool search --onlyvisible --name "^Quenvale - " 2>/dev/null | grep -vx "$dialog" | grep -q .; then
    fail "another Quenvale window opened beside the dialog"
fi
# The dialog can be on the screen a moment before it takes keys: Escape is pressed again until it
# closes, within the start-up time.
poll "$startup" escape_closes "$dialog" || true
wait_exit 60
[ "$status" = 1 ] || fail "cancelling the dialog gave status $status"
grep -q "no music file" "$work/stderr" || fail "no clear message: $(cat "$work/stderr")"
pass "cancel exits 1: $(cat "$work/stderr")"
