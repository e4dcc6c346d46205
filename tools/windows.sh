#!/bin/sh
# Builds Veltrane for 64-bit Windows on this Debian machine and packs it for players:
#
#   tools/windows.sh            ->  dist/veltrane-windows.zip and dist/veltrane-setup.exe
#
# Everything comes from Debian: the MinGW-w64 cross-compiler, and the sources of FreeType, SFML
# 2.5.1 and the sound libraries (libogg, libvorbis, libFLAC, OpenAL Soft) as Debian's own source
# packages, with Debian's patches. All but OpenAL Soft are built as static libraries; OpenAL Soft is
# OpenAL32.dll beside the programs, which otherwise need only Windows' own DLLs. The work goes to
# build-windows/; the libraries are built once and kept there, so a second run builds only the
# game. The zip is also unpacked in build-windows/zip/, which is what the Wine tests play. The
# installer (tools/plataformas/windows/veltrane.nsi, Debian's makensis) holds the same files.
set -eu
cd "$(dirname "$0")/.."
raiz=$(pwd)
obra=$raiz/build-windows
prefixo=$obra/prefixo
toolchain=$raiz/tools/plataformas/mingw-w64-x86_64.cmake
toolchainPosix=$raiz/tools/plataformas/mingw-w64-x86_64-posix.cmake
suite=bookworm
# Nothing from the host's pkg-config may reach the Windows libraries: only the prefix's own files.
export PKG_CONFIG_LIBDIR="$prefixo/lib/pkgconfig" PKG_CONFIG_PATH=""

# ---- What this needs and the machine may lack: the compilers, Wine for the tests, zip, the icon's
# tools (imagemagick, icoutils) and NSIS for the installer.
tools/dependencias.sh dpkg-dev xz-utils g++-mingw-w64-x86-64-win32 g++-mingw-w64-x86-64-posix \
    binutils-mingw-w64-x86-64 mingw-w64-common wine wine64 zip unzip imagemagick icoutils nsis

mkdir -p "$obra/fontes" "$obra/logs" "$prefixo"

# Runs a command with its output kept in build-windows/logs/NAME.log, shown only if it fails.
quieto() {
    nome=$1
    shift
    if ! "$@" >"$obra/logs/$nome.log" 2>&1; then
        cat "$obra/logs/$nome.log" >&2
        echo "tools/windows.sh: failed: $*" >&2
        exit 1
    fi
}

# The .dsc of Debian's source package PACKAGE, fetched into build-windows/fontes on first use.
dscDe() {
    find "$obra/fontes" -maxdepth 1 -name "$1_*.dsc" | sort | head -n1
}
fonte() {
    [ -n "$(dscDe "$1")" ] || tools/plataformas/fonte-debian.sh "$suite" "$1" "$obra/fontes" >&2
    basename "$(dscDe "$1")"
}
# The upstream tarball of PACKAGE from SUITE's source package, for a package whose Debian revision
# files this machine's archive does not serve: fetched into build-windows/fontes on first use.
tarDe() {
    find "$obra/fontes" -maxdepth 1 -name "$2_*.orig.tar.*" | sort | head -n1
}
fonteTar() {
    [ -n "$(tarDe "$1" "$2")" ] || tools/plataformas/fonte-debian.sh "$1" "$2" "$obra/fontes" --tar-only >&2
    basename "$(tarDe "$1" "$2")"
}

# Unpacks a source package into DIR, with Debian's patches applied. apt has already checked the
# files against the archive's signed index, so dpkg-source need not look for a signature.
desempacota() {
    rm -rf "$2"
    mkdir -p "$(dirname "$2")"
    (cd "$obra/fontes" && quieto "$(basename "$2")-dpkg-source" dpkg-source --no-check -x "$1" "$2")
}

# A library is built again when its source package or the toolchain file changed.
toolchainSoma=$(sha256sum "$toolchain" | cut -c1-16)
toolchainPosixSoma=$(sha256sum "$toolchain" "$toolchainPosix" | sha256sum | cut -c1-16)

# Whether the library NAME was built from what MARK says (its source, toolchain and changes).
construida() {
    [ "$(cat "$prefixo/.$1" 2>/dev/null)" = "$2" ]
}
# Configures, builds and installs the CMake project unpacked in build-windows/src/NAME into the
# prefix with TOOLCHAIN, in build-windows/NAME; the remaining arguments are its own options.
instala() {
    # Not "nome": quieto sets that.
    projeto=$1 tc=$2
    shift 2
    rm -rf "${obra:?}/${projeto:?}"
    quieto "$projeto-cmake" cmake -S "$obra/src/$projeto" -B "$obra/$projeto" -DCMAKE_TOOLCHAIN_FILE="$tc" \
        -DCMAKE_FIND_ROOT_PATH="$prefixo" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefixo" "$@"
    quieto "$projeto-build" cmake --build "$obra/$projeto" -j2
    quieto "$projeto-install" cmake --install "$obra/$projeto"
}

# ---- FreeType, static, without the optional libraries SFML does not need.
dsc=$(fonte freetype)
if [ "$(cat "$prefixo/.freetype" 2>/dev/null)" != "$dsc $toolchainSoma" ]; then
    echo "== FreeType ($dsc)"
    rm -rf "$prefixo" "$obra/freetype" "$obra/sfml"
    mkdir -p "$prefixo"
    desempacota "$dsc" "$obra/src/freetype"
    quieto freetype-cmake cmake -S "$obra/src/freetype" -B "$obra/freetype" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefixo" -DBUILD_SHARED_LIBS=OFF \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON
    quieto freetype-build cmake --build "$obra/freetype" -j2
    quieto freetype-install cmake --install "$obra/freetype"
    cp "$obra/src/freetype/docs/FTL.TXT" "$prefixo/FreeType-FTL.txt"
    echo "$dsc $toolchainSoma" >"$prefixo/.freetype"
fi

# ---- The sound libraries SFML's audio module plays Ogg Vorbis and FLAC with. A library built again
# has SFML built again, and libogg libvorbis too.
inicio=$(date +%s)
dsc=$(fonte libogg)
if ! construida ogg "$dsc $toolchainSoma"; then
    echo "== libogg ($dsc)"
    rm -f "$prefixo/.vorbis" "$prefixo/.sfml"
    desempacota "$dsc" "$obra/src/ogg"
    instala ogg "$toolchain" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DINSTALL_DOCS=OFF
    cp "$obra/src/ogg/COPYING" "$prefixo/Ogg-COPYING.txt"
    echo "$dsc $toolchainSoma" >"$prefixo/.ogg"
fi

# libvorbis with libvorbisfile and libvorbisenc, which SFML's package asks for too.
dsc=$(fonte libvorbis)
if ! construida vorbis "$dsc $toolchainSoma"; then
    echo "== libvorbis ($dsc)"
    rm -f "$prefixo/.sfml"
    desempacota "$dsc" "$obra/src/vorbis"
    instala vorbis "$toolchain" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
    cp "$obra/src/vorbis/COPYING" "$prefixo/Vorbis-COPYING.txt"
    echo "$dsc $toolchainSoma" >"$prefixo/.vorbis"
fi

# libFLAC alone, in C, without Ogg FLAC: SFML does not read it, and SFML's package lists libogg
# before libFLAC, so a static libFLAC that needed libogg would not link. GCC's stack protector
# would need MinGW's libssp.
dsc=$(fonte flac)
if ! construida flac "$dsc $toolchainSoma"; then
    echo "== libFLAC ($dsc)"
    rm -f "$prefixo/.sfml"
    desempacota "$dsc" "$obra/src/flac"
    instala flac "$toolchain" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DBUILD_CXXLIBS=OFF \
        -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF \
        -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
    cp "$obra/src/flac/COPYING.Xiph" "$prefixo/FLAC-COPYING.txt"
    echo "$dsc $toolchainSoma" >"$prefixo/.flac"
fi

# OpenAL Soft, which SFML plays through: OpenAL32.dll. Bookworm's 1.19.1 is not served by this
# machine's archive, nor are the Debian revision files of trixie's 1.24.2: its upstream tarball
# (checked by apt against trixie's signed index) is built as it is. 1.24 is C++17 with std::thread,
# which GCC 12's win32-threads MinGW lacks, so it is built with the POSIX-threads compilers, as a
# DLL with their C++ runtime and winpthread linked in: the game sees only its C interface, and the
# DLL needs only Windows' own DLLs. Windows' three sound interfaces (WASAPI first, DirectSound,
# WinMM) only; none of the Linux servers'. Without the legacy EAX extensions, which SFML never asks
# for and which are a large part of the library's build time.
tar=$(fonteTar trixie openal-soft)
# Built again when the options given here change: name them in this mark.
mudancasOpenal="sem-eax"
if ! construida openal "$tar $toolchainPosixSoma $mudancasOpenal"; then
    echo "== OpenAL Soft ($tar)"
    rm -f "$prefixo/.sfml"
    rm -rf "$obra/src/openal"
    mkdir -p "$obra/src/openal"
    tar -xf "$obra/fontes/$tar" -C "$obra/src/openal" --strip-components=1
    instala openal "$toolchainPosix" -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF \
        -DALSOFT_TESTS=OFF -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF \
        -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_STATIC_LIBGCC=ON -DALSOFT_STATIC_STDCXX=ON \
        -DALSOFT_STATIC_WINPTHREAD=ON -DALSOFT_BACKEND_PIPEWIRE=OFF -DALSOFT_BACKEND_PULSEAUDIO=OFF \
        -DALSOFT_BACKEND_JACK=OFF -DALSOFT_BACKEND_PORTAUDIO=OFF -DALSOFT_BACKEND_SNDIO=OFF \
        -DALSOFT_BACKEND_WAVE=OFF -DALSOFT_REQUIRE_WASAPI=ON -DALSOFT_REQUIRE_DSOUND=ON \
        -DALSOFT_REQUIRE_WINMM=ON -DALSOFT_EAX=OFF
    x86_64-w64-mingw32-strip "$prefixo/bin/OpenAL32.dll"
    # The DLL holds OpenAL Soft (LGPL) with parts under their own licences: all four texts.
    (cd "$obra/src/openal" && for texto in COPYING BSD-3Clause LICENSE-pffft fmt-*/LICENSE; do
        printf '==== %s\n\n' "$texto"
        cat "$texto"
        printf '\n'
    done) >"$prefixo/OpenAL-COPYING.txt"
    echo "$tar $toolchainPosixSoma $mudancasOpenal" >"$prefixo/.openal"
fi
[ $(($(date +%s) - inicio)) -lt 2 ] || echo "   the sound libraries: $(($(date +%s) - inicio)) s"

# ---- SFML 2.5.1, static, with the C++ runtime linked in, and only the modules the game uses (its
# audio module against the libraries above).
# Built again when the changes made to it here change: name them in this mark.
mudancasSfml="opengl32 icone-1 audio openal32"
dsc=$(fonte libsfml)
if [ "$(cat "$prefixo/.sfml" 2>/dev/null)" != "$dsc $toolchainSoma $mudancasSfml" ]; then
    echo "== SFML ($dsc)"
    rm -rf "$obra/sfml"
    desempacota "$dsc" "$obra/src/sfml"
    # SFML's package file names the OpenGL import library "OpenGL32"; MinGW's is libopengl32.a,
    # and file names are case-sensitive here.
    sed -i 's/"OpenGL32"/"opengl32"/' "$obra/src/sfml/cmake/SFMLConfigDependencies.cmake.in"
    # Likewise OpenAL Soft's import library is libOpenAL32.dll.a, a name the package does not try.
    sed -i 's/SEARCH_NAMES "OpenAL" "openal" "openal32"/SEARCH_NAMES "OpenAL" "openal" "openal32" "OpenAL32"/' \
        "$obra/src/sfml/cmake/SFMLConfigDependencies.cmake.in"
    grep -q '"OpenAL32")' "$obra/src/sfml/cmake/SFMLConfigDependencies.cmake.in" || { echo "tools/windows.sh: SFML's package no longer names OpenAL as expected" >&2; exit 1; }
    # SFML registers its window class without an icon, so the title bar and the taskbar would show
    # Windows' generic one: give the class the program's own icon, resource 1, as Windows programs
    # do (tools/plataformas/windows/versao.rc.in puts the game's there; a program without one gets
    # none, as before).
    janela=$obra/src/sfml/src/SFML/Window/Win32/WindowImplWin32.cpp
    grep -q 'windowClass.hIcon *= NULL;' "$janela" || { echo "tools/windows.sh: SFML's window class has changed: $janela" >&2; exit 1; }
    sed -i 's/windowClass.hIcon *= NULL;/windowClass.hIcon = LoadIconW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(1));/' "$janela"
    quieto sfml-cmake cmake -S "$obra/src/sfml" -B "$obra/sfml" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_FIND_ROOT_PATH="$prefixo" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefixo" \
        -DBUILD_SHARED_LIBS=OFF -DSFML_USE_STATIC_STD_LIBS=ON -DSFML_USE_SYSTEM_DEPS=ON \
        -DSFML_BUILD_AUDIO=ON -DSFML_BUILD_NETWORK=OFF -DSFML_BUILD_DOC=OFF -DSFML_BUILD_EXAMPLES=OFF
    quieto sfml-build cmake --build "$obra/sfml" -j2
    quieto sfml-install cmake --install "$obra/sfml"
    cp "$obra/src/sfml/license.md" "$prefixo/SFML-license.txt"
    echo "$dsc $toolchainSoma $mudancasSfml" >"$prefixo/.sfml"
fi

# ---- The game and the console tool, linked statically.
echo "== Veltrane"
quieto jogo-cmake cmake -S "$raiz" -B "$obra/jogo" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$prefixo" \
    -DCMAKE_BUILD_TYPE=Release -DSFML_STATIC_LIBRARIES=TRUE -DSFML_DIR="$prefixo/lib/cmake/SFML" \
    -DBUILD_TESTING=OFF -DCMAKE_EXE_LINKER_FLAGS="-static -s"
quieto jogo-build cmake --build "$obra/jogo" -j2 --target veltrane veltrane-console

# Only Windows' own DLLs may be imported, and OpenAL32.dll, which ships beside the programs (and
# itself imports only Windows' own): anything else would have to ship too. OpenAL Soft asks Windows'
# COM (ole32), its multimedia timer and audio (winmm, avrt: WASAPI's real-time audio thread) and its
# shell folders (shell32, for its settings file in the user's AppData).
cp "$prefixo/bin/OpenAL32.dll" "$obra/jogo/"
for exe in veltrane.exe veltrane-console.exe OpenAL32.dll; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$obra/jogo/$exe" | awk '/DLL Name:/ { print $3 }')
    for dll in $dlls; do
        case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
            kernel32.dll | user32.dll | gdi32.dll | opengl32.dll | winmm.dll | msvcrt.dll | advapi32.dll) ;;
            ole32.dll | shell32.dll | avrt.dll) ;;
            openal32.dll) [ "$exe" != OpenAL32.dll ] || { echo "OpenAL32.dll imports itself" >&2; exit 1; } ;;
            *) echo "$exe needs $dll, which Windows does not have" >&2; exit 1 ;;
        esac
    done
    echo "$exe: $(stat -c %s "$obra/jogo/$exe") bytes, imports" $dlls
done

# ---- The zip: one folder with the programs, what the game reads, and every licence.
pasta=$obra/pacote/veltrane
rm -rf "$obra/pacote"
mkdir -p "$pasta/Imagens" "$pasta/Sons" "$pasta/lib" "$pasta/tools/gerador/emoji" "$pasta/licenses"
cp "$obra/jogo/veltrane.exe" "$obra/jogo/veltrane-console.exe" "$obra/jogo/OpenAL32.dll" "$pasta/"
cp Imagens/*.png Imagens/CREDITS.txt Imagens/areas.txt "$pasta/Imagens/"
cp Sons/*.ogg Sons/LICENSE.txt "$pasta/Sons/"
cp lib/autobahn.ttf lib/autobahn.LICENSE.txt "$pasta/lib/"
# Every other language's complete folder (its pictures, the icon, its clips, a copy of the font): Windows
# keeps no links in a zip.
for idioma in idiomas/*/; do
    [ -d "$idioma" ] || continue
    mkdir -p "$pasta/$idioma/Imagens" "$pasta/$idioma/Sons" "$pasta/$idioma/lib"
    cp "$idioma"Imagens/*.png "$idioma"Imagens/CREDITS.txt "$idioma"Imagens/areas.txt "$pasta/$idioma/Imagens/"
    cp "$idioma"Sons/*.ogg "$idioma"Sons/LICENSE.txt "$pasta/$idioma/Sons/"
    cp "$idioma"lib/autobahn.ttf "$idioma"lib/autobahn.LICENSE.txt "$pasta/$idioma/lib/"
done
# Imagens/CREDITS.txt points to the Twemoji licence by its place in the sources: keep that place.
cp tools/gerador/emoji/LICENSE.txt "$pasta/tools/gerador/emoji/"
cp "$prefixo/SFML-license.txt" "$pasta/licenses/SFML.txt"
cp "$prefixo/FreeType-FTL.txt" "$pasta/licenses/FreeType.txt"
cp "$prefixo/Ogg-COPYING.txt" "$pasta/licenses/libogg.txt"
cp "$prefixo/Vorbis-COPYING.txt" "$pasta/licenses/libvorbis.txt"
cp "$prefixo/FLAC-COPYING.txt" "$pasta/licenses/libFLAC.txt"
cp "$prefixo/OpenAL-COPYING.txt" "$pasta/licenses/OpenAL-Soft.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$pasta/licenses/MinGW-w64.txt"
# Players open it with Notepad: Windows line ends.
sed 's/$/\r/' tools/plataformas/README-windows.txt >"$pasta/README.txt"

mkdir -p dist
rm -f dist/veltrane-windows.zip
(cd "$obra/pacote" && zip -q -r -X "$raiz/dist/veltrane-windows.zip" veltrane)
rm -rf "$obra/zip"
unzip -q dist/veltrane-windows.zip -d "$obra/zip"
echo "dist/veltrane-windows.zip: $(stat -c %s dist/veltrane-windows.zip) bytes, unpacked in build-windows/zip/veltrane"

# ---- The installer: the zip's folder, installed into Program Files, with shortcuts, an entry in
# the list of installed programs and an uninstaller. The lists of files to install and to remove
# are made here from that folder, so that the uninstaller removes exactly what was installed.
instalador=$obra/instalador
rm -rf "$instalador"
mkdir -p "$instalador"
# The folders first to last for installing; for removing, each folder's files, then the folder
# itself, deepest first (RMDir without /r removes a folder only once it is empty). printf, not
# echo: dash's echo would read the backslashes of Windows' paths as escapes. $INSTDIR is NSIS's.
# shellcheck disable=SC1003,SC2016
(cd "$pasta" && find . -type d | sort) | while IFS= read -r d; do
    janelas=$(printf '%s' "${d#.}" | tr / '\\')
    printf 'SetOutPath "$INSTDIR%s"\n' "$janelas"
    (cd "$pasta/$d" && find . -maxdepth 1 -type f | sort) | while IFS= read -r f; do
        printf 'File "%s"\n' "$pasta/${d#./}/${f#./}"
    done
done >"$instalador/arquivos.nsh"
# shellcheck disable=SC1003,SC2016
(cd "$pasta" && find . -type d | sort -r) | while IFS= read -r d; do
    janelas=$(printf '%s' "${d#.}" | tr / '\\')
    (cd "$pasta/$d" && find . -maxdepth 1 -type f | sort) | while IFS= read -r f; do
        printf 'Delete "$INSTDIR%s\\%s"\n' "$janelas" "${f#./}"
    done
    [ "$d" = . ] || printf 'RMDir "$INSTDIR%s"\n' "$janelas"
done >"$instalador/remocoes.nsh"
versao=$(sed -n '1s/^veltrane (\([^)]*\)).*/\1/p' tools/pacote/changelog)
# Its first four numbers, for Windows' a.b.c.d.
versao4=$(echo "${versao#*:}" | tr -c '0-9\n' ' ' | awk '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 }')
rm -f dist/veltrane-setup.exe
quieto makensis makensis -NOCD -V2 -DVERSAO="$versao" -DVERSAO4="$versao4" \
    -DICONE="$obra/jogo/recursos/veltrane.ico" -DARQUIVOS="$instalador/arquivos.nsh" \
    -DREMOCOES="$instalador/remocoes.nsh" -DSAIDA="$raiz/dist/veltrane-setup.exe" \
    tools/plataformas/windows/veltrane.nsi
echo "dist/veltrane-setup.exe: $(stat -c %s dist/veltrane-setup.exe) bytes, version $versao ($versao4)"
