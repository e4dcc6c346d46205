#!/bin/sh
# Makes a fresh Wine prefix in DIR for running the Windows build: no Mono or Gecko installers, no
# menu entries or file associations written outside the prefix (winemenubuilder: the installer's
# shortcuts stay Windows shortcuts), and windows that need no window manager, so that closing one
# does not wait for a manager that never answers (Xvfb runs none). Leaves no Wine process running.
# The programs run in the prefix later need the same WINEDLLOVERRIDES.
#
#   tools/plataformas/prefixo-wine.sh DIR
set -eu
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
rm -rf "$1"
mkdir -p "$1"
WINEPREFIX=$(cd "$1" && pwd)
export WINEPREFIX
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# No display: making the prefix draws nothing, and the programs run later choose their own.
unset DISPLAY
wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1 || { cat "$WINEPREFIX/wineboot.log" >&2; exit 1; }
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
wineserver -w
