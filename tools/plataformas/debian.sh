#!/bin/sh
# The game on another Debian release, as its users have it: in a fresh chroot of SUITE
# (tools/plataformas/chroot.sh), the README's test command run as a user of that system runs it,
# then the Debian package built there (tools/pacote/deb.sh); then, in another fresh chroot of the
# same release, that package installed with `apt-get install ./FILE.deb`: found by AppStream as a
# software centre finds it, its command played, and started ten times as distributions' automatic
# tests start a GUI program, under plain xvfb-run (the smoke test, tests/fumaca_test.cpp).
#
#   tools/plataformas/debian.sh SUITE              (trixie, sid, ...: all of the above)
#   tools/plataformas/debian.sh SUITE DEB PLAYER   (only the second part, for a package built
#                                                    elsewhere: this machine's own, for instance)
#
# PLAYER is the program that plays the installed command (tests/pacote_test.cpp, built by the
# README's commands as build/tests/pacote_test); the smoke test, fumaca_test, is taken from beside
# it. Results land in build-debian/SUITE/: the package, both players, and `testes`, how many tests
# passed. Needs root, as chroot.sh does.
set -eu
[ $# -eq 1 ] || [ $# -eq 3 ] || { echo "usage: $0 SUITE [DEB PLAYER]" >&2; exit 2; }
suite=$1
cd "$(dirname "$0")/../.."
saida="build-debian/$suite"
mkdir -p "$saida"
saida=$(pwd)/$saida
obra=$(mktemp -d "/var/tmp/veltrane-$suite.XXXXXX")
trap 'rm -rf "$obra"' EXIT
testes=0

if [ $# -eq 1 ]; then
    rm -f "$saida"/veltrane_*.deb "$saida/pacote_test" "$saida/fumaca_test" "$saida/testes"
    echo "== Debian $suite: the README's test command and the package, in a fresh chroot"
    tools/plataformas/chroot.sh "$suite" "$obra/obra"
    # The repo as a clone has it: the files git knows, as they are in this working tree.
    mkdir -p "$obra/obra/root/veltrane"
    git ls-files -z | xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf - | tar -C "$obra/obra/root/veltrane" -xf -
    comando=$(grep -m1 -E '^ *tools/dependencias\.sh .*ctest' README.md | sed 's/^ *//')
    # What the command installs, installed first, while the chroot can reach the archive; then the
    # whole command, offline (chroot.sh says why), with compiler warnings as errors, and the package.
    tools/plataformas/chroot.sh "$suite" "$obra/obra" "cd veltrane && tools/dependencias.sh"
    tools/plataformas/chroot.sh --offline "$suite" "$obra/obra" "cd veltrane && export CXXFLAGS=-Werror && $comando &&
        ctest --test-dir build -N | sed -n 's/^Total Tests: //p' >build/quantos"
    tools/plataformas/chroot.sh "$suite" "$obra/obra" "cd veltrane && tools/pacote/deb.sh"
    testes=$(cat "$obra/obra/root/veltrane/build/quantos")
    echo "== Debian $suite: $testes tests passed"
    cp "$obra"/obra/root/veltrane/build-deb/veltrane_*.deb "$obra/obra/root/veltrane/build/tests/pacote_test" \
        "$obra/obra/root/veltrane/build/tests/fumaca_test" "$saida/"
    rm -rf "$obra/obra"
    set -- "$suite" "$saida"/veltrane_*.deb "$saida/pacote_test"
fi
deb=$2 jogador=$3
fumaca=$(dirname "$jogador")/fumaca_test
[ -f "$deb" ] && [ -x "$jogador" ] && [ -x "$fumaca" ] ||
    { echo "$0: no package $deb, player $jogador or smoke test $fumaca" >&2; exit 1; }

echo "== Debian $suite: $(basename "$deb") installed with apt in a fresh chroot, and played"
tools/plataformas/chroot.sh "$suite" "$obra/fresco"
cp "$deb" "$jogador" "$fumaca" "$obra/fresco/root/"
# The package first, on its own: apt must find everything it needs from its dependencies. Then
# what the players need to play it here, a virtual X display (xvfb-run needs xauth) and XTest, and
# AppStream, as a software centre reads it; and a player, an ordinary user (useradd is no longer
# essential from Debian 13 on) whose login shell finds the commands on the PATH as Debian sets it.
tools/plataformas/chroot.sh "$suite" "$obra/fresco" "apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./$(basename "$deb") >/dev/null &&
    dpkg-query -W veltrane &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth libxtst6 passwd appstream >/dev/null &&
    useradd -m jogador && install -o jogador -m 755 $(basename "$jogador") $(basename "$fumaca") /home/jogador/"
# A software centre finds the game by its id and by the commands it provides, from the installed
# metainfo alone, in a fresh AppStream cache.
tools/plataformas/chroot.sh --offline "$suite" "$obra/fresco" "appstreamcli refresh-cache --force >/dev/null &&
    appstreamcli get org.example.veltrane | tee appstream && grep -q '^Identifier: org.example.veltrane' appstream &&
    appstreamcli what-provides bin veltrane-console | grep -q '^Identifier: org.example.veltrane'" ||
    { echo "$0: AppStream does not find the installed game on $suite" >&2; exit 1; }
tools/plataformas/chroot.sh --offline "$suite" "$obra/fresco" "runuser -u jogador -- sh -lc 'cd &&
    command -v veltrane && veltrane-console --tree >arvore && head -n 1 arvore && ./$(basename "$jogador") &&
    ./$(basename "$jogador") --gtest_list_tests | grep -c \"^  \" >quantos' && cp /home/jogador/quantos /root/"
n=$(cat "$obra/fresco/root/quantos")
testes=$((testes + n))

# The smoke test, ten times: every run must pass. Each run is a chroot.sh command of its own, so
# each has a fresh /tmp and a network of its own, where xvfb-run's server (display 99, its
# default) starts afresh; runs back to back in one would find the previous server's lock. A failed
# run's output is shown; the count of passes is said either way.
fumacas=0
for vez in 1 2 3 4 5 6 7 8 9 10; do
    if tools/plataformas/chroot.sh --offline "$suite" "$obra/fresco" \
        "runuser -u jogador -- sh -lc 'cd && xvfb-run ./$(basename "$fumaca")' >fumaca.$vez 2>&1"; then
        fumacas=$((fumacas + 1))
    else
        echo "== Debian $suite: smoke test run $vez of 10 failed:"
        cat "$obra/fresco/root/fumaca.$vez"
    fi
done
echo "== Debian $suite: the smoke test under plain xvfb-run passed $fumacas times out of 10"
[ "$fumacas" -eq 10 ] || { echo "$0: the installed game failed the smoke test on $suite" >&2; exit 1; }
testes=$((testes + 10 + 1))
echo "$testes" >"$saida/testes"
echo "== Debian $suite: the installed package plays ($testes tests passed on $suite)"
