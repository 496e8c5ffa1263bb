# Without an argument the open-file dialog comes first; cancelling it ends the game with status 1.
source "$(dirname "$0")/lib.sh"
start_game
dialog="$(wait_window "^Quenvale - Open music file$" 30)" || fail "no open-file dialog appeared"
pass "dialog '$(xdotool getwindowname "$dialog")' is up"
if xdotool search --onlyvisible --name "^Quenvale - " 2>/dev/null | grep -vx "$dialog" | grep -q .; then
    fail "another Quenvale window opened beside the dialog"
fi
wait_title
key "$dialog" Escape
wait_exit 60
[ "$status" = 1 ] || fail "cancelling the dialog gave status $status"
grep -q "no music file" "$work/stderr" || fail "no clear message: $(cat "$work/stderr")"
pass "cancel exits 1: $(cat "$work/stderr")"
