# Shared steps of the end-to-end tests: each runs the real game binary under the X server of
# xvfb-run and drives it with xdotool. Sourced with the game binary and the build directory as $1, $2.
set -euo pipefail

# Made absolute: the game runs from a working directory of its own.
game="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
build="$(cd "$2" && pwd)"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
script="$(basename "$0" .sh)"
# Scratch files stay in the build tree, in a folder of this run's own.
mkdir -p "$build/tests"
work="$(mktemp -d "$build/tests/e2e-$script.XXXXXX")"
game_pid=""
trap 'cleanup' EXIT
# How long a key or the button is held, and how long a change takes to show: several frames even
# when the game runs slowly (a sanitizer build on a busy machine draws a frame in 100 ms or more).
hold="${QUENVALE_E2E_HOLD:-0.4}"
settle="${QUENVALE_E2E_SETTLE:-0.8}"
# The longest the game may take from its start to the title screen; the tests go on as soon as it shows.
startup="${QUENVALE_E2E_STARTUP:-30}"

# One test at a time drives the X server, also outside ctest: the window tests take the same lock.
exec 9>"$build/tests/x-input$(printf %s "${DISPLAY:-}" | tr ':/' '__').lock"
flock 9

# The file chooser saves its settings through dconf, which has no session bus under a bare X server.
export GSETTINGS_BACKEND=memory

# The screenshots are kept for a look, also from a failed run, when QUENVALE_TEST_PICTURES names a folder.
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill -9 "$game_pid" 2>/dev/null || true; fi
    rm -f "$work/title-check.png"
    if [ -n "${QUENVALE_TEST_PICTURES:-}" ] && compgen -G "$work/*.png" >/dev/null; then
        mkdir -p "$QUENVALE_TEST_PICTURES/e2e_$script" && cp "$work"/*.png "$QUENVALE_TEST_PICTURES/e2e_$script/" || true
    fi
    rm -rf "$work"
}

fail() { echo "FAIL: $*" >&2; [ -f "$work/stderr" ] && sed 's/^/  game stderr: /' "$work/stderr" >&2; exit 1; }
pass() { echo "ok: $*"; }

# A working directory whose data/ holds the game's assets and a high-score file of its own.
mkdir -p "$work/run/data"
for entry in "$repo"/data/*; do
    [ "$(basename "$entry")" = highscores ] || ln -s "$entry" "$work/run/data/"
done

# make_song OUT SECONDS [more make_test_song options]
make_song() {
    local out="$1" seconds="$2"; shift 2
    "$build/tools/song_synth/make_test_song" "$out" --length "$seconds" --kind demo "$@" >/dev/null
}

# What the game is started through, when a test sets it (without_libraries does).
launcher=()

# start_game ARGS…: runs the game in the background from the working directory.
start_game() {
    (cd "$work/run" && exec "${launcher[@]}" "$game" "$@" >"$work/stdout" 2>"$work/stderr" 9>&-) &
    game_pid=$!
}

# without_libraries SONAME…: from now on the game starts in a mount namespace of its own in which
# these libraries (all from one folder) are gone, as on a machine that lacks them: an overlay over
# their folder hides each name. Returns false, changing nothing, where no namespace can be made
# (it takes root, or a kernel and container that allow it).
without_libraries() {
    local folder="" name path
    for name in "$@"; do
        path="$(ldconfig -p | awk -v n="$name" '$1 == n { print $NF; exit }')"
        [ -n "$path" ] || fail "no library $name to take away"
        folder="$(cd "$(dirname "$path")" && pwd -P)"
    done
    mkdir -p "$work/overlay/upper" "$work/overlay/work"
    for name in "$@"; do mknod "$work/overlay/upper/$name" c 0 0 2>/dev/null || return 1; done
    cat > "$work/overlay/enter" <<END
#!/bin/sh
mount -t overlay overlay -o lowerdir='$folder',upperdir='$work/overlay/upper',workdir='$work/overlay/work' '$folder' || exit 125
exec "\$@"
END
    chmod +x "$work/overlay/enter"
    unshare --mount --propagation private "$work/overlay/enter" true 2>/dev/null || return 1
    launcher=(unshare --mount --propagation private "$work/overlay/enter")
}

# wait_window NAME_REGEX [SECONDS]: prints the id of the first visible window whose name matches.
wait_window() {
    local pattern="$1" seconds="${2:-30}" id
    for _ in $(seq $((seconds * 10))); do
        id="$(xdotool search --onlyvisible --pid "$game_pid" --name "$pattern" 2>/dev/null | head -n 1 || true)"
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# wait_exit [SECONDS]: waits for the game to end and sets status to its exit status ("timeout" if
# it is still running). Not in a command substitution: only this shell can wait for its child.
wait_exit() {
    local seconds="${1:-30}"
    status=timeout
    for _ in $(seq $((seconds * 10))); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            set +e; wait "$game_pid"; status=$?; set -e
            game_pid=""
            return 0
        fi
        sleep 0.1
    done
}

# run_game_to_exit SECONDS ARGS…: runs the game to its end; sets status.
run_game_to_exit() {
    local seconds="$1"; shift
    start_game "$@"
    wait_exit "$seconds"
}

# key WINDOW KEYS…: focuses the window and presses each key through the X test extension, holding it
# for a few frames as a player does (quick_input_test.sh taps quicker than a frame).
key() {
    local window="$1" k; shift
    xdotool windowfocus "$window" 2>/dev/null || true
    for k in "$@"; do xdotool keydown "$k" sleep "$hold" keyup "$k" sleep "$hold"; done
}

# shot WINDOW OUT.png: a screenshot of the window's client area.
shot() { import -silent -window "$1" "$2" 2>/dev/null; }

# differs A.png B.png [REGION]: whether two screenshots differ (within a region like 200x100+10+10).
differs() {
    local a="$1" b="$2" region="${3:-}"
    if [ -n "$region" ]; then
        convert "$a" -crop "$region" +repage "$work/a.png"; convert "$b" -crop "$region" +repage "$work/b.png"
        a="$work/a.png"; b="$work/b.png"
    fi
    local diff
    diff="$(compare -metric AE "$a" "$b" null: 2>&1 || true)"
    [ "${diff%% *}" != 0 ]
}

# The menus read the left button as a level once a frame; a click here holds it down for a few frames.
click_at() { xdotool mousemove --window "$1" "$2" "$3" sleep "$hold" mousedown 1 sleep "$hold" mouseup 1 sleep "$settle"; }
hover_at() { xdotool mousemove --window "$1" "$2" "$3" sleep "$settle"; }

# poll SECONDS COMMAND…: runs the command every 0.1 s until it succeeds; fails when the time is up
# or the game has ended.
poll() {
    local tries
    tries="$(awk -v s="$1" 'BEGIN { print int(s * 10 + 0.999) }')"; shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then return 1; fi
        sleep 0.1
    done
    return 1
}

# not COMMAND…: succeeds when the command fails (for poll).
not() { ! "$@"; }

# pixel FILE X Y: the pixel's colour as #RRGGBB, alpha left out.
pixel() { convert "$1" -crop "1x1+$2+$3" +repage -alpha off -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1; }

# bar_end FILE: how far the song-progress bar of the game screen reaches, in px from its left end
# mark at x 400: where the unbroken run of its blue stops (the right end mark at 1000 is blue too).
bar_end() {
    convert "$1" -crop 620x1+400+15 +repage txt:- |
        awk -F'[ ,:]+' 'NR > 1 && $1 == run && /#00CCFF/ { run++ } END { print run + 0 }'
}

# A point inside the tutorial and credits buttons that both their pictures (plain and hovered) cover
# opaquely, 115 px right of and 76 px below a button's corner; the loading frame shows the title
# picture there instead.
button_x=115 button_y=76
button_colours="$(for f in tutorial0 tutorial1 credits0 credits1; do pixel "$repo/data/menu/cloud_$f.png" $button_x $button_y; done)"

# title_shown WINDOW: whether the window shows the title screen, its buttons drawn over the picture.
title_shown() {
    local corner x y
    shot "$1" "$work/title-check.png" || return 1
    for corner in "700 100" "700 300"; do
        read -r x y <<<"$corner"
        grep -qxF "$(pixel "$work/title-check.png" $((x + button_x)) $((y + button_y)))" <<<"$button_colours" || return 1
    done
}

# wait_title WINDOW: the window opens at the start of start-up with the loading frame; the title
# screen follows once the song, the terrain and the pimber are ready.
wait_title() {
    poll "$startup" title_shown "$1" || fail "the title screen did not show within $startup s"
}
