#!/usr/bin/env bash
# Installs the Debian packages Quenvale needs to build, run and test.
# Idempotent: quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libx11-dev
  libfontconfig-dev fonts-dejavu-core libgtk-3-dev
  libsndfile1-dev libsamplerate0-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libkissfft-dev libcairo2-dev libpng-dev libjpeg62-turbo-dev libgtest-dev
)
for option in "$@"; do
  case "$option" in
    # The window tests run the real game under a virtual X server and drive it with xdotool,
    # and measure the window's frame under openbox; ffmpeg encodes the synthesised fixtures into
    # the lossy formats.
    --test) packages+=(xvfb xauth xdotool ffmpeg x11-utils openbox imagemagick) ;;
    # The fuzz targets are built with clang's libFuzzer.
    --fuzz) packages+=(clang ffmpeg) ;;
    *) echo "usage: $0 [--test] [--fuzz]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
