# Without an argument the open-file dialog comes first; cancelling it ends the game with status 1,
# and so does choosing what cannot be a song; without GTK a line says why there is no dialog.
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

# A named pipe chosen in the dialog is refused as one named on the command line is, not waited on.
# The path is typed into the dialog's location bar until the dialog takes it.
mkfifo "$work/run/pipe.wav"
choose_pipe() {
    xdotool windowfocus "$1" 2>/dev/null || true
    xdotool key ctrl+l sleep 0.2 key ctrl+a type "$work/run/pipe.wav"
    key "$1" Return
    sleep "$settle"
    ! kill -0 "$game_pid" 2>/dev/null
}
start_game
dialog="$(wait_window "^Quenvale - Open music file$" 30)" || fail "no open-file dialog appeared"
poll "$startup" choose_pipe "$dialog" || true
wait_exit 30
[ "$status" = 1 ] || fail "a named pipe chosen in the dialog gave status $status"
grep -qF "cannot read song '$work/run/pipe.wav': it is a named pipe (FIFO), not a regular file" "$work/stderr" ||
    fail "no clear message for a named pipe chosen in the dialog: $(cat "$work/stderr")"
[ "$(wc -l < "$work/stderr")" = 1 ] || fail "a named pipe chosen in the dialog did not print one line: $(cat "$work/stderr")"
pass "a named pipe chosen in the dialog: $(cat "$work/stderr")"

# Without GTK there is no dialog: one line says so, with the loader's reason.
if without_libraries libgtk-3.so.0; then
    run_game_to_exit 30
    launcher=()
    [ "$status" = 1 ] || fail "no GTK gave status $status"
    grep -qF "cannot show the open-file dialog: GTK 3 cannot be loaded (libgtk-3.so.0: cannot open shared object file" \
        "$work/stderr" || fail "no clear message without GTK: $(cat "$work/stderr")"
    [ "$(wc -l < "$work/stderr")" = 1 ] || fail "no GTK did not print exactly one line: $(cat "$work/stderr")"
    pass "no GTK: $(cat "$work/stderr")"
else
    echo "skipped: the game without GTK (no mount namespace can be made here to take GTK away)"
fi
