#!/bin/sh
# Installs, from Debian's packages, whatever the game, its tests and its benchmarks need and this
# machine lacks. Runs apt only when something is missing; uses sudo when not root.
# Other scripts name the extra packages they need as arguments.
set -eu
pacotes="cmake g++ make libsfml-dev libgl1-mesa-dri googletest libgtest-dev libbenchmark-dev xvfb xauth x11-utils xdotool libx11-dev libxrandr-dev libxtst-dev librsvg2-bin zlib1g-dev locales appstream dpkg-dev file pulseaudio pulseaudio-utils $*"
faltam=""
for p in $pacotes; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam="$faltam $p"
done
[ -z "$faltam" ] && exit 0
echo "Installing:$faltam"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $faltam >/dev/null
