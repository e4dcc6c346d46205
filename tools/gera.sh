#!/bin/sh
# Redraws every picture of the game from tools/historia.txt:
#   Imagens/Intro.png, Imagens/1.png ... Imagens/59.png, docs/map.png and docs/caminhos.txt.
# Needs cmake, g++, libsfml-dev, librsvg2-bin and, when no display is open, xvfb.
# Usage (from anywhere): sh tools/gera.sh
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"

cmake -S . -B build >/dev/null
cmake --build build --target gerador -j2 >/dev/null

# The emoji come as SVG; the generator reads them as PNG, large enough for the biggest use.
png=build/emoji-png
mkdir -p "$png"
for svg in tools/emoji/*.svg; do
  rsvg-convert -w 512 -h 512 "$svg" -o "$png/$(basename "$svg" .svg).png"
done

# SFML draws through OpenGL and needs an X display: start a private one when none is open.
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  n=93
  while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  tela=:$n
  Xvfb "$tela" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  export DISPLAY="$tela"
  i=0
  until xdpyinfo -display "$tela" >/dev/null 2>&1; do
    i=$((i + 1))
    [ "$i" -le 50 ] || { echo "gera.sh: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
fi

mkdir -p docs
./build/tools/gerador "$raiz" "$png"
