#!/bin/sh
# Builds Veltrane's Debian package with Debian's own build flags and checks it: lintian (no error
# allowed; its other findings are printed), desktop-file-validate on the desktop entry, appstreamcli
# on what software centres read, and the unpacked package: every file the launcher needs is there
# and the programs find all their libraries. Then builds it again, under a packager's hardened
# umask, and the two packages must be the same, byte for byte.
#
#   tools/pacote/deb.sh [FOLDER]    (default: build-deb in the repo root; the .deb lands there)
#
# Installing it: apt-get install ./FOLDER/veltrane_*.deb
set -eu
cd "$(dirname "$0")/../.."
pasta=${1:-build-deb}
tools/dependencias.sh dpkg-dev lintian desktop-file-utils file appstream

# Hardened as Debian builds its packages; no warning may slip in.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Reproducible: every date in the package is the changelog's latest entry's, and no build folder is
# written into the programs (dpkg-buildflags maps the source folder away; the build folder is mapped
# too), so the same sources give the same .deb, byte for byte, wherever and whenever they are built.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l tools/pacote/changelog -STimestamp)
export SOURCE_DATE_EPOCH

# Builds the package in folder $1 under umask $2; prints its path.
empacota() (
    umask "$2"
    mkdir -p "$1"
    absoluta=$(cd "$1" && pwd)
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -ffile-prefix-map=$absoluta=." \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
    cmake --build "$1" -j2 >&2
    rm -f "$1"/veltrane_*.deb
    (cd "$1" && cpack -G DEB) >&2
    set -- "$1"/veltrane_*.deb
    [ $# -eq 1 ] && [ -f "$1" ] || { echo "$0: cpack made no package" >&2; exit 1; }
    echo "$1"
)
deb=$(empacota "$pasta" 022)
dpkg-deb --info "$deb"

# The package unpacked into a throwaway root, as dpkg would install it.
raiz="$pasta/deb-raiz"
rm -rf "$raiz"
dpkg-deb -x "$deb" "$raiz"
# The desktop entry's name and the software centre's id.
id=org.example.veltrane
for f in usr/games/veltrane usr/games/veltrane-console usr/lib/games/veltrane/veltrane \
         usr/share/games/veltrane/Imagens/Intro.png usr/share/games/veltrane/Imagens/59.png \
         usr/share/games/veltrane/lib/autobahn.ttf usr/share/applications/$id.desktop \
         usr/share/metainfo/$id.metainfo.xml usr/share/doc/veltrane/copyright; do
    [ -s "$raiz/$f" ] || { echo "$0: the package lacks /$f" >&2; exit 1; }
done
for lado in 16 24 32 48 64 128 256 512; do
    f=usr/share/icons/hicolor/${lado}x$lado/apps/veltrane.png
    [ -s "$raiz/$f" ] || { echo "$0: the package lacks /$f" >&2; exit 1; }
done
desktop-file-validate "$raiz/usr/share/applications/$id.desktop"
# A warning fails as an error does; AppStream's informational notes are printed.
appstreamcli validate --no-net --explain "$raiz/usr/share/metainfo/$id.metainfo.xml"
appstreamcli validate-tree --no-net "$raiz"
for p in usr/games/veltrane-console usr/lib/games/veltrane/veltrane; do
    if ldd "$raiz/$p" | grep 'not found' >&2; then
        echo "$0: /$p misses the libraries above" >&2
        exit 1
    fi
done
echo "== Package contents are complete: $deb"

# Everything lintian finds is printed, informational notes included; errors and warnings fail. (As root it
# adds that it should not run as root: CI's way, not a finding about the package.)
status=0
lintian --fail-on error,warning --display-info "$deb" >"$pasta/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges' "$pasta/lintian.txt" || true
[ "$status" -eq 0 ] || { echo "$0: lintian finds errors or warnings in $deb" >&2; exit 1; }
echo "== lintian: no errors and no warnings in $deb"

# The same sources built again in another folder, by a packager whose umask lets nobody else read
# what they make, must give the very same package.
segunda=$(empacota "$pasta-2" 077)
if ! cmp "$deb" "$segunda"; then
    echo "$0: two builds of the package differ: $deb (umask 022) and $segunda (umask 077); diffoscope shows how" >&2
    exit 1
fi
echo "== Reproducible: a second build in $pasta-2, under umask 077, gives the same package, byte for byte"
