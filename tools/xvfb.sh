#!/bin/sh
# Runs a command with an X display: the one already open, or a virtual one (Xvfb) started for the
# whole command and stopped after it. Exits with the command's status.
set -u
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi
for tentativa in 1 2 3 4 5; do
    # A free display number: no lock file and no socket for it.
    n=$(( 90 + tentativa ))
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    # -noreset: by default Xvfb resets whenever its last client leaves and refuses connections
    # meanwhile, so a test starting just as the previous one ends would find no display.
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xpid=$!
    i=0
    while [ $i -lt 100 ]; do
        if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
            DISPLAY=":$n" "$@"
            status=$?
            kill "$xpid" 2>/dev/null
            wait "$xpid" 2>/dev/null
            exit $status
        fi
        kill -0 "$xpid" 2>/dev/null || break
        sleep 0.1
        i=$((i + 1))
    done
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
done
echo "xvfb.sh: could not start a virtual X display" >&2
exit 1
