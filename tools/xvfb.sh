#!/bin/sh
# Runs a command with an X display: the one already open, or a virtual one (Xvfb) started for the
# whole command and stopped after it. Exits with the command's status.
set -u
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi
pasta=$(mktemp -d) || exit 1
trap 'rm -rf "$pasta"' EXIT
for tentativa in 1 2 3; do
    # Xvfb picks a free display number itself and writes it down once it accepts clients, so two
    # runs side by side never take the same one, and nothing is guessed from lock files.
    # -noreset: by default Xvfb resets whenever its last client leaves and refuses connections
    # meanwhile, so a test starting just as the previous one ends would find no display.
    numero="$pasta/numero.$tentativa"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numero" >/dev/null 2>&1 &
    xpid=$!
    # Wait until the number is written (Xvfb is ready) or Xvfb has ended: no time limit, since a
    # busy machine may take long to start it.
    while kill -0 "$xpid" 2>/dev/null && ! grep -q . "$numero" 2>/dev/null; do
        sleep 0.1
    done
    n=$(head -n 1 "$numero" 2>/dev/null)
    if [ -n "$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        DISPLAY=":$n" "$@"
        status=$?
        kill "$xpid" 2>/dev/null
        wait "$xpid" 2>/dev/null
        exit $status
    fi
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
done
echo "xvfb.sh: could not start a virtual X display" >&2
exit 1
