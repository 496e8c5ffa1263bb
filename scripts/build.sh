#!/usr/bin/env bash
# Configures and builds Quenvale into build/ (or $QUENVALE_BUILD_DIR). Extra arguments go to cmake --build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUENVALE_BUILD_DIR:-$root/build}"
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${QUENVALE_BUILD_TYPE:-RelWithDebInfo}" ${QUENVALE_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$jobs" "$@"
