#!/bin/sh
# Downloads the source of a Debian package from the Debian archive this machine already uses, for
# another suite than the machine's own, without touching the system's apt setup: the machine's
# Debian entry is copied as a deb-src entry for SUITE into a private apt directory.
#
#   tools/plataformas/fonte-debian.sh SUITE PACKAGE DIR [--tar-only]
#
# The files land in DIR (kept between runs: a package already there is not downloaded again).
# With --tar-only only the upstream tarball is fetched (Debian's revision files are not needed, or
# may be missing from the archive). Needs apt-get (and dpkg-dev for unpacking, which this does not do).
set -eu
[ $# -ge 3 ] || { echo "usage: $0 SUITE PACKAGE DIR [--tar-only]" >&2; exit 2; }
suite=$1 pacote=$2 destino=$3 apenas_tar=${4:-}
case "$suite$pacote" in *[!a-z0-9.+-]*) echo "$0: bad suite or package name" >&2; exit 2 ;; esac

mkdir -p "$destino"
destino=$(cd "$destino" && pwd)
apt="$destino/.apt-$suite"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"

uri=$("$(dirname "$0")/arquivo-debian.sh")

cat >"$apt/sources.list.d/fonte.sources" <<FIM
Types: deb-src
URIs: $uri
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
FIM
: >"$apt/sources.list"

set -- -o Dir::Etc::sourcelist="$apt/sources.list" -o Dir::Etc::sourceparts="$apt/sources.list.d" \
       -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Dir::State::status=/dev/null \
       -o APT::Get::List-Cleanup=0 -o APT::Sandbox::User=root
apt-get "$@" -qq update
cd "$destino"
if [ "$apenas_tar" = "--tar-only" ]; then
    apt-get "$@" -qq source --download-only --tar-only "$pacote/$suite"
else
    apt-get "$@" -qq source --download-only "$pacote/$suite"
fi
