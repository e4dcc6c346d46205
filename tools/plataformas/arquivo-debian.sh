#!/bin/sh
# Prints the Debian archive this machine's apt setup uses (its main archive, not the security one):
# the first URI of a deb822 entry, or of a one-line entry, that carries Debian. The other platform
# scripts take their packages from there, so nothing in the repo names a mirror.
set -eu
uri=""
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/) { print $i; exit } }' "$f")
    if [ -n "$uri" ] && grep -qi 'debian' "$f"; then break; fi
    uri=""
done
if [ -z "$uri" ]; then
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        uri=$(awk '$1 == "deb" && $0 ~ /debian/ && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { print $i; exit } }' "$f")
        [ -n "$uri" ] && break
    done
fi
[ -n "$uri" ] || { echo "$0: found no Debian archive in this machine's apt sources" >&2; exit 1; }
echo "$uri"
