#!/bin/sh
# Renders the emoji SVGs of this folder's emoji/ to PNG in DIR, large enough for their biggest use:
# the generator reads them as PNG. gera.sh and the pictures' test both use it, so that both draw
# from the very same pixels.
# Usage: tools/gerador/emoji-png.sh DIR
set -eu
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
command -v rsvg-convert >/dev/null || { echo "$0: rsvg-convert is missing (Debian: librsvg2-bin)" >&2; exit 1; }
mkdir -p "$1"
for svg in "$(dirname "$0")"/emoji/*.svg; do
  rsvg-convert -w 512 -h 512 "$svg" -o "$1/$(basename "$svg" .svg).png"
done
