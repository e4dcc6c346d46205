#!/bin/sh
# Listens to the clips with numbers, for whoever cannot or did not hear them: per clip its length,
# its highest peak, the loudness of its speech (RMS of the 10 ms windows above -50 dBFS) and every
# silence of 0.4 s or more inside it (the pause between a question and its note); then, per
# folder, the spread of the speech's loudness, the highest peak and the clips' size.
# Usage (from the repo root): sh tools/voz/escuta.sh [FOLDER...]   (by default every Sons/ folder)
# Needs sox (with Ogg Vorbis: libsox-fmt-all, or libsox-fmt-base on Debian 12).
set -eu
cd "$(dirname "$0")/../.."
[ $# -gt 0 ] || set -- Sons idiomas/*/Sons
for pasta in "$@"; do
    echo "== $pasta"
    for clipe in "$pasta"/*.ogg; do
        taxa=$(soxi -r "$clipe")
        # One line per sample (time, value), read in windows of 10 ms.
        sox "$clipe" -t dat - | awk -v taxa="$taxa" -v nome="$(basename "$clipe")" '
            /^;/ { next }
            { v = $2; s += v * v; n++; if (v < 0) v = -v; if (v > pico) pico = v
              if (n == int(taxa / 100)) { janela(); } }
            function janela(  r) {
                r = sqrt(s / n); total++
                if (r > 10 ^ (-50 / 20)) {
                    fala += s; nfala += n; falou = 1
                    if (silencio >= 40) pausas = pausas sprintf(" %.2f s at %.2f s", silencio / 100, comeco / 100)
                    silencio = 0
                } else if (falou) { if (silencio == 0) comeco = total - 1; silencio++ }
                s = 0; n = 0 }
            END { printf "%-10s %6.2f s  peak %6.1f dBFS  speech %6.1f dBFS RMS  pauses:%s\n", nome, total / 100,
                  20 * log(pico) / log(10), 10 * log(fala / nfala) / log(10), pausas == "" ? " none" : pausas }'
    done | tee "/tmp/escuta.$$"
    awk '{ r = $8; p = $5; if (min == "" || r < min) min = r; if (max == "" || r > max) max = r; if (pmax == "" || p > pmax) pmax = p }
         END { printf "speech from %.1f to %.1f dBFS RMS; highest peak %.1f dBFS\n", min, max, pmax }' "/tmp/escuta.$$"
    rm -f "/tmp/escuta.$$"
    echo "$(du -cb "$pasta"/*.ogg | tail -n 1 | cut -f1) bytes in $(find "$pasta" -maxdepth 1 -name '*.ogg' | wc -l) clips"
done
