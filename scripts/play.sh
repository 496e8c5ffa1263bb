#!/usr/bin/env bash
# Installs what is missing, builds Quenvale and starts it on the given music file,
# or on the bundled demo song when no file is given.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUENVALE_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
QUENVALE_BUILD_DIR="$build" "$root/scripts/build.sh" --target quenvale demo_song
song="${1:-}"
if [ -z "$song" ]; then
  song="$build/demo-song.ogg"
  [ -f "$song" ] || "$build/tools/demo_song/demo_song" "$song"
elif [ "$(pwd -P)" != "$(cd "$root" && pwd -P)" ]; then
  # The game runs from the repo so that ./data/ resolves: a relative path given from elsewhere is
  # made absolute to keep meaning what it meant. From the repo it goes on as given.
  case "$song" in /*) ;; *) song="$(pwd)/$song" ;; esac
fi
cd "$root"
exec "$build/quenvale" "$song"
