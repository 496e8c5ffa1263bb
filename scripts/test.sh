#!/usr/bin/env bash
# Installs what is missing, builds Quenvale with its tests and runs every test.
# Tests that need a display run under a virtual X server; sound goes to SDL's dummy driver.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUENVALE_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh" --test
QUENVALE_BUILD_DIR="$build" "$root/scripts/build.sh"
export SDL_AUDIODRIVER=dummy
# Only read by sanitizer builds: system libraries' own lifetime caches are not the game's leaks.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
jobs="$(nproc 2>/dev/null || echo 2)"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure -j"$jobs" ${QUENVALE_CTEST_ARGS:-}
