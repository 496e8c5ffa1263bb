# The menus by mouse: tutorial with its bubbles, back, credits, back, then play starts the song.
source "$(dirname "$0")/lib.sh"
make_song "$work/run/tune.wav" 20
start_game "$work/run/tune.wav"
w="$(wait_window "^Quenvale - ")" || fail "no game window appeared"
wait_title "$w"
hover_at "$w" 5 700
shot "$w" "$work/title.png"

click_at "$w" 800 180          # tutorial
hover_at "$w" 5 700
shot "$w" "$work/tutorial.png"
differs "$work/title.png" "$work/tutorial.png" || fail "the tutorial button did not open the tutorial"
pass "tutorial opens"

# Each bubble shows its text while the pointer is over it.
for bubble in "147 353 -35 -30" "315 277 -50 -10" "481 260 -50 -10" "613 85 -30 -30" \
              "768 118 -30 -10" "689 371 -30 -30" "914 279 -10 -30"; do
    set -- $bubble
    hover_at "$w" $(($1 + 41)) $(($2 + 41))
    shot "$w" "$work/bubble.png"
    region="200x60+$(( $1 + $3 < 0 ? 0 : $1 + $3 ))+$(( $2 + $4 - 25 < 0 ? 0 : $2 + $4 - 25 ))"
    differs "$work/tutorial.png" "$work/bubble.png" "$region" || fail "bubble at $1,$2 shows no text"
done
pass "all seven bubbles show their texts"

click_at "$w" 100 80           # back
hover_at "$w" 5 700
shot "$w" "$work/back.png"
differs "$work/tutorial.png" "$work/back.png" || fail "back did not leave the tutorial"
pass "back returns"

click_at "$w" 800 380          # credits
hover_at "$w" 5 700
shot "$w" "$work/credits.png"
differs "$work/title.png" "$work/credits.png" || fail "the credits button did not open the credits"
click_at "$w" 100 80           # back
pass "credits and back"

click_at "$w" 500 180          # play
sleep 1.5
shot "$w" "$work/play1.png"
sleep 1
shot "$w" "$work/play2.png"
differs "$work/play1.png" "$work/play2.png" || fail "after play the game does not move"
pass "play starts the song"
key "$w" Escape
wait_exit 60
[ "$status" = 0 ] || fail "Esc in the game gave status $status"
pass "Esc in the game exits 0"
