#!/bin/sh
# Redraws every picture of the game from its stories, historias/CODE.txt in this folder, one per
# language: for English Imagens/Intro.png, Imagens/1.png ... Imagens/59.png, docs/map.png and
# docs/caminhos.txt; for every other language the same in idiomas/CODE/Imagens/ (with a copy of the
# font in idiomas/CODE/lib/) and docs/CODE/; and the game's icon at every size desktops ask for,
# tools/pacote/icones/N.png, each drawn at its size from the SVG, and Imagens/icone.png.
# A new language is one more story file here and one run of this script.
# Needs cmake, g++, libsfml-dev, librsvg2-bin and, when no display is open, xvfb.
# Usage (from anywhere): sh tools/gerador/gera.sh
# The pictures' test (tests/imagens_test.cpp) draws them all again the same way and compares them
# with the committed files.
set -eu
raiz=$(cd "$(dirname "$0")/../.." && pwd)
cd "$raiz"

cmake -S . -B build >/dev/null
cmake --build build --target gerador -j2 >/dev/null

# The emoji come as SVG; the generator reads them as PNG.
png=build/emoji-png
tools/gerador/emoji-png.sh "$png"

# SFML draws through OpenGL and needs an X display: xvfb.sh starts a private one when none is open.
mkdir -p docs tools/pacote
tools/xvfb.sh ./build/tools/gerador/gerador "$raiz" "$png"
