#!/bin/sh
# A fresh, minimal Debian system of another release in a folder (a chroot), and commands run in it
# as its root user would run them. Needs root (CI runs as root) and mmdebstrap.
#
#   tools/plataformas/chroot.sh [--offline] SUITE DIR [COMMAND]
#
# DIR (which must not exist yet, or be a chroot this script made) gets a fresh copy of SUITE's
# minimal system: essential packages and apt, from the Debian archive this machine's apt setup
# uses (tools/plataformas/arquivo-debian.sh). COMMAND, if given, then runs there through `sh -c`,
# as root, in /root, with a clean environment, its own /proc, /dev, /dev/pts and an empty /tmp, in
# namespaces of its own: whatever it leaves running ends with it, and no mount outlives it. The
# caller removes DIR when done (rm -rf, nothing is mounted there).
#
# With --offline, COMMAND also gets a network of its own, with nothing in it: no archive to reach,
# and above all no X display of this machine's. X servers listen on abstract sockets too, which a
# chroot shares with the machine unless its network is its own; a test looking for a free display
# number there would find the machine's displays taken by nobody it can see, and its clients would
# reach the machine's X servers. So tests that start X servers run offline, once apt is done.
#
# The minimal system is made once per suite and kept outside the clone, in
# /var/cache/veltrane/chroots/SUITE.tar (VELTRANE_CHROOTS names another folder); the packages apt
# downloads in any chroot of that suite are kept beside it in SUITE-apt/, so a second run
# downloads nothing it already has. Delete the folder to start afresh.
#
# The archive this machine reaches may be a snapshot whose Release files are past their date:
# signatures are checked as always, only that date is not.
set -eu
rede=""
if [ "${1:-}" = "--offline" ]; then
    rede="--net"
    shift
fi
[ $# -ge 2 ] || { echo "usage: $0 [--offline] SUITE DIR [COMMAND]" >&2; exit 2; }
suite=$1 alvo=$2
case "$suite" in *[!a-z0-9-]* | "") echo "$0: bad suite name" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "$0: must run as root" >&2; exit 1; }
plataformas=$(cd "$(dirname "$0")" && pwd)
"$plataformas/../dependencias.sh" mmdebstrap debian-archive-keyring util-linux tar

cache=${VELTRANE_CHROOTS:-/var/cache/veltrane/chroots}
mkdir -p "$cache/$suite-apt"
base="$cache/$suite.tar"

# One run makes the base; any other run that needs it meanwhile waits for it.
exec 9>"$cache/$suite.lock"
flock 9
if [ ! -s "$base" ]; then
    echo "== Making a minimal Debian $suite in $base"
    uri=$("$plataformas/arquivo-debian.sh")
    rm -f "$base.parcial"
    mmdebstrap --quiet --variant=apt --format=tar \
        --aptopt='Acquire::Check-Valid-Until "false"' \
        --aptopt='Acquire::Languages "none"' \
        --include=ca-certificates \
        "$suite" "$base.parcial" "deb $uri $suite main"
    mv "$base.parcial" "$base"
fi
flock -u 9
exec 9>&-

if [ ! -e "$alvo/etc/debian_version" ]; then
    [ ! -e "$alvo" ] || [ -z "$(ls -A "$alvo")" ] || { echo "$0: $alvo exists and is not empty" >&2; exit 1; }
    mkdir -p "$alvo"
    tar -C "$alvo" -xpf "$base" --numeric-owner
fi
[ $# -ge 3 ] || exit 0
alvo=$(cd "$alvo" && pwd)
cp -L /etc/resolv.conf "$alvo/etc/resolv.conf" 2>/dev/null || true

# Its own mount and process namespaces: the mounts vanish and every process it started ends when
# the command does. apt's downloads go to the suite's cache.
export VELTRANE_ALVO="$alvo" VELTRANE_APT="$cache/$suite-apt" VELTRANE_COMANDO="$3"
exec unshare $rede --mount --pid --fork --propagation private sh -c '
    set -e
    r=$VELTRANE_ALVO
    mount -t proc proc "$r/proc"
    mount --rbind /dev "$r/dev"
    mkdir -p "$r/dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$r/tmp"
    mount --bind "$VELTRANE_APT" "$r/var/cache/apt/archives"
    exec chroot "$r" /usr/bin/env -i HOME=/root USER=root LOGNAME=root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        sh -c "cd /root && $VELTRANE_COMANDO"'
