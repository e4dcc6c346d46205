#!/bin/sh
# Makes every clip the game speaks, for every language, from its story (tools/gerador/historias/
# CODE.txt): Sons/Intro.ogg, Sons/1.ogg ... Sons/59.ogg and the answers Sons/nao.ogg, Sons/sim.ogg
# beside Imagens/ for English, the same in idiomas/CODE/Sons/ for every other language; in each
# folder the manifest (manifesto.txt: what each clip says, the voice and every setting, with the
# clip's SHA-256) and LICENSE.txt, what applies to the voice's output.
# A new language is one more story and one run of this script: its voice is eSpeak NG's for its
# code (falas.h says which voice each language has).
# Installs what it lacks (the synthesizers, sox, oggenc) through tools/dependencias.sh.
# Usage (from anywhere): sh tools/voz/voz.sh
# The clips' test (tests/sons_test.cpp) recomputes every recipe from the stories and compares it
# with the manifests, and each manifest's hashes with the committed clips.
set -eu
raiz=$(cd "$(dirname "$0")/../.." && pwd)
cd "$raiz"

tools/dependencias.sh espeak-ng festival festvox-us-slt-hts sox libsox-fmt-base vorbis-tools
cmake -S . -B build >/dev/null
cmake --build build --target falas -j2 >/dev/null

obra=$(mktemp -d /tmp/veltrane-voz-XXXXXX)
trap 'rm -rf "$obra"' EXIT
trap 'exit 1' INT TERM HUP
./build/tools/voz/falas "$raiz" >"$obra/falas.tsv"

tab=$(printf '\t')
# The finish every clip shares, from the first line's "name=value" fields.
acabamento() {
    head -n 1 "$obra/falas.tsv" | tr '\t' '\n' | sed -n "s/^$1=//p"
}
taxa=$(acabamento taxa) qualidade=$(acabamento qualidade) pausa=$(acabamento pausa)
antes=$(acabamento antes) depois=$(acabamento depois) rms=$(acabamento rms) teto=$(acabamento teto)

versoes="espeak-ng $(espeak-ng --version | awk '{ print $4 }'), festival $(dpkg-query -W -f='${Version}' festival), festvox-us-slt-hts $(dpkg-query -W -f='${Version}' festvox-us-slt-hts), sox $(dpkg-query -W -f='${Version}' sox), vorbis-tools $(dpkg-query -W -f='${Version}' vorbis-tools)"

# Every tool works in 32-bit float at the clips' rate, mono; sox -R makes its output the same at
# every run.
formato="-R -e floating-point -b 32 -c 1 -r $taxa"

# One passage said by the voice, into $2 (float, the clips' rate), its leading and trailing
# silence cut.
fala() {
    texto=$1 saida=$2
    printf '%s\n' "$texto" >"$obra/texto.txt"
    case $programa in
        festival)
            # The voice's own engine settings ("-r 0.85": 15% slower) go after its defaults.
            ajustesHts=""
            # shellcheck disable=SC2086
            set -- $ajustes
            while [ $# -ge 2 ]; do
                ajustesHts="$ajustesHts (list \"$1\" $2)"
                shift 2
            done
            text2wave -eval "(voice_$voz)" -eval "(set! hts_engine_params (append hts_engine_params (list$ajustesHts)))" \
                -o "$obra/voz.wav" "$obra/texto.txt" 2>"$obra/erro.txt" || { cat "$obra/erro.txt" >&2; return 1; }
            ;;
        espeak-ng)
            # shellcheck disable=SC2086
            espeak-ng -v "$voz" $ajustes -f "$obra/texto.txt" -w "$obra/voz.wav"
            ;;
        *)
            echo "no synthesizer called $programa" >&2
            return 1
            ;;
    esac
    # 6 dB down first: the synthesizers' peaks reach full scale, and changing the rate would clip
    # them (sox works in fixed point inside). The loudness is set later, on the whole clip.
    # shellcheck disable=SC2086
    sox -R "$obra/voz.wav" $formato "$saida" gain -6 silence 1 0.01 -55d reverse silence 1 0.01 -55d reverse
}

# shellcheck disable=SC2086
sox -n $formato "$obra/pausa.wav" trim 0 "$pausa"
tail -n +2 "$obra/falas.tsv" | while IFS="$tab" read -r pasta nome programa voz ajustes receita trechos; do
    mkdir -p "$obra/novos/$pasta"
    # The passages, said one by one, and the silence between them.
    partes="" falado=""
    i=0
    restantes=$trechos
    while [ -n "$restantes" ]; do
        trecho=${restantes%%"$tab"*}
        case $restantes in
            *"$tab"*) restantes=${restantes#*"$tab"} ;;
            *) restantes="" ;;
        esac
        i=$((i + 1))
        fala "$trecho" "$obra/trecho$i.wav"
        falado="$falado $obra/trecho$i.wav"
        [ -z "$partes" ] || partes="$partes $obra/pausa.wav"
        partes="$partes $obra/trecho$i.wav"
    done
    # One loudness for every clip: the speech alone (without the pauses) brought to $rms dBFS RMS,
    # unless that would take its highest peak over $teto dBFS: then as loud as the peak allows
    # (the recipe's RMS leaves room for a voice's usual peaks; the clips' check names any clip that
    # needed less). Never clipped, and no limiter changes the voice.
    # shellcheck disable=SC2086
    medidas=$(sox -R $falado -n stat 2>&1 | awk '/^Maximum amplitude/ { p = $3 } /^RMS +amplitude/ { r = $3 } END { print p, r }')
    ganho=$(echo "$medidas" | awk -v alvo="$rms" -v teto="$teto" '{
        g = alvo - 20 * log($2) / log(10); limite = teto - 20 * log($1) / log(10)
        printf "%.3f", g < limite ? g : limite }')
    echo "$medidas" | awk -v alvo="$rms" -v teto="$teto" -v nome="$pasta/$nome.ogg" '{
        falta = (alvo - 20 * log($2) / log(10)) - (teto - 20 * log($1) / log(10))
        if (falta > 0) printf "%s: %.1f dB under the others: its peaks allow no more\n", nome, falta }' >&2
    # The 16-bit file oggenc reads is dithered (sox -R: the same way at every run).
    # shellcheck disable=SC2086
    sox -R $partes -R -b 16 -e signed-integer -c 1 -r "$taxa" "$obra/junto.wav" gain "$ganho" pad "$antes" "$depois"
    # A fixed serial number: the same recipe gives the same bytes at every run.
    oggenc -Q -q "$qualidade" --serial 1 -o "$obra/novos/$pasta/$nome.ogg" "$obra/junto.wav"
    soma=$(sha256sum "$obra/novos/$pasta/$nome.ogg" | cut -d' ' -f1)
    printf '%s  %s\n' "$soma" "$receita" >>"$obra/novos/$pasta/manifesto.corpo"
    echo "$pasta/$nome.ogg"
done

# Every language was made: each folder's clips replace the old ones, with its manifest and the
# licence of its voice's output.
for corpo in $(cd "$obra/novos" && find . -name manifesto.corpo | sort); do
    pasta=${corpo#./}
    pasta=${pasta%/manifesto.corpo}
    mkdir -p "$pasta"
    rm -f "$pasta"/*.ogg
    cp "$obra/novos/$pasta"/*.ogg "$pasta/"
    {
        echo "# The clips of this folder, made by tools/voz/voz.sh from the story in tools/gerador/historias/."
        echo "# One line per clip: its SHA-256, then its recipe: the file, the voice and its settings,"
        echo "# the finish, and each passage it says, with a pause between them. tests/sons_test.cpp"
        echo "# recomputes the recipes from the stories and checks the hashes. Made with $versoes."
        cat "$obra/novos/$pasta/manifesto.corpo"
    } >"$pasta/manifesto.txt"
    programa=$(head -n 1 "$obra/novos/$pasta/manifesto.corpo" | awk -F' [|] ' '{ split($2, v, " "); print v[1] }')
    cp "tools/voz/licencas/$programa.txt" "$pasta/LICENSE.txt"
    echo "$pasta/manifesto.txt, $pasta/LICENSE.txt: $(du -cb "$pasta"/*.ogg | tail -n 1 | cut -f1) bytes of clips"
done
