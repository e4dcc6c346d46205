#!/bin/sh
# Builds the game and every test against SFML 2.6, the SFML 2 of Debian 13 and most current
# distributions, and runs the whole test suite there, end-to-end tests included, under a virtual
# display. The README's commands use Debian 12's SFML 2.5; CI runs both.
#
#   tools/sfml26.sh [FOLDER]        (default: build-sfml26 in the repo root)
#
# SFML comes from Debian's own source package (trixie's libsfml, fetched from the Debian archive
# this machine already uses) and is built once, graphics, window and system only, into
# FOLDER/sfml-2.6; later runs reuse it while it is complete. The game is built in FOLDER/jogo with
# warnings as errors, and every program built there must load SFML 2.6 from that folder.
set -eu
cd "$(dirname "$0")/.."
raiz=$(pwd)
pasta=${1:-build-sfml26}
mkdir -p "$pasta"
pasta=$(cd "$pasta" && pwd)
prefixo="$pasta/sfml-2.6"
jogo="$pasta/jogo"

# The Debian tarball leaves out the stb_image and Vulkan headers SFML bundles upstream: the system's
# are used instead.
tools/dependencias.sh libstb-dev libvulkan-dev libxrandr-dev libxcursor-dev libudev-dev libgl-dev \
    libfreetype-dev libx11-dev xz-utils

# The mark is written last, so a build that stopped halfway is done again from the start.
# Each SFML library finds the others beside it ($ORIGIN): a program that needs only the graphics
# module names only that one, and a program's run path does not serve its libraries' own needs.
if [ -f "$prefixo/.completo" ]; then
    echo "== SFML $(cat "$prefixo/.completo") already built in $prefixo"
else
    echo "== Building SFML 2.6 from Debian's source package"
    rm -rf "$prefixo" "$pasta/sfml-fonte" "$pasta/sfml-build"
    tools/plataformas/fonte-debian.sh trixie libsfml "$pasta/pacotes" --tar-only
    set -- "$pasta"/pacotes/libsfml_2.6*.orig.tar.xz
    [ $# -eq 1 ] && [ -f "$1" ] || { echo "$0: expected one libsfml 2.6 tarball in $pasta/pacotes" >&2; exit 1; }
    versao=$(basename "$1" | sed 's/^libsfml_\(.*\)\.orig\.tar\.xz$/\1/')
    mkdir -p "$pasta/sfml-fonte"
    tar -xJf "$1" -C "$pasta/sfml-fonte" --strip-components=1
    cmake -S "$pasta/sfml-fonte" -B "$pasta/sfml-build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefixo" -DSFML_USE_SYSTEM_DEPS=ON '-DCMAKE_INSTALL_RPATH=$ORIGIN' \
        -DSFML_BUILD_AUDIO=OFF -DSFML_BUILD_NETWORK=OFF -DSFML_BUILD_EXAMPLES=OFF -DSFML_BUILD_DOC=OFF \
        -DCMAKE_CXX_FLAGS="-I/usr/include/stb -I/usr/include/vulkan" \
        -DCMAKE_C_FLAGS="-I/usr/include/stb -I/usr/include/vulkan" >/dev/null
    cmake --build "$pasta/sfml-build" -j2 >/dev/null
    cmake --install "$pasta/sfml-build" >/dev/null
    for m in graphics window system; do
        [ -e "$prefixo/lib/libsfml-$m.so.2.6" ] || { echo "$0: libsfml-$m.so.2.6 missing after the build" >&2; exit 1; }
    done
    rm -rf "$pasta/sfml-fonte" "$pasta/sfml-build"
    echo "$versao" >"$prefixo/.completo"
fi

echo "== Building the game and its tests against SFML $(cat "$prefixo/.completo")"
cmake -S "$raiz" -B "$jogo" -DSFML_DIR="$prefixo/lib/cmake/SFML" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$jogo" -j2

# SFML 2.6's libraries have their own sonames, found through the programs' run path. The game must
# load them from here; a program that uses no SFML (the console, the tree's tests) may load none,
# but none may load another SFML or miss a library.
programas=$(find "$jogo" -path "$jogo/CMakeFiles" -prune -o -type f -perm -u+x -name '*_test' -print)
[ -n "$programas" ] || { echo "$0: no test programs were built" >&2; exit 1; }
ldd "$jogo/veltrane" | grep -q -F "=> $prefixo/lib/libsfml-graphics.so.2.6 " || {
    echo "$0: the game does not load SFML 2.6 from $prefixo/lib:" >&2; ldd "$jogo/veltrane" >&2; exit 1; }
for p in "$jogo/veltrane" "$jogo/veltrane-console" $programas; do
    if ldd "$p" | grep -e 'not found' -e 'libsfml' | grep -v -F "=> $prefixo/lib/libsfml-" >&2; then
        echo "$0: $p loads the libraries above from elsewhere, or misses them" >&2
        exit 1
    fi
done
echo "== Every program that uses SFML loads it from $prefixo/lib"

tools/xvfb.sh ctest --test-dir "$jogo" --output-on-failure -j2
