#ifndef VELTRANE_FALAS_H
#define VELTRANE_FALAS_H

// What the game says aloud, for a child who cannot read yet: one clip per screen (the intro's
// premise and how to start, each question with its note, each guess with its fact) and the two
// answers, read from the same story the pictures are drawn from (historia.h), and the voice that
// speaks each language. falas.cpp prints it for tools/voz/voz.sh, which makes the clips; the clips'
// test recomputes it to find a clip that no longer says what its screen says.
//
// A clip is a list of passages with a pause between each (the question, then its note) and a
// recipe: one line that names everything the clip was made from (its passages, the voice and every
// setting). voz.sh writes each clip's recipe, with the clip's SHA-256, in the manifest beside the
// clips (Sons/manifesto.txt): a changed story, voice or setting changes the recipe, and the test
// then finds the manifest's line out of date.

#include "historia.h"
#include "idioma.h"

#include <filesystem>
#include <string>
#include <vector>

// A voice and how it is set for children: unhurried, clear, with room between the words.
struct Voz {
    std::string programa;  // "festival" or "espeak-ng"
    std::string nome;      // Festival's voice, or eSpeak NG's language code and variant
    std::string ajustes;   // the synthesizer's own settings, as its command line takes them
};

// One clip: its file's name in Sons/ and what it says, passage by passage.
struct Fala {
    std::string nome;  // "Intro", "1" ... "59", "nao", "sim"
    std::vector<std::string> trechos;
};

namespace falas {

// Every clip the same: the rate the clips are stored at, mono; the Vorbis quality; the silence
// between two passages and around the clip; the loudness (RMS of the speech, in dBFS) every clip
// and language is brought to, and the ceiling no peak may pass (a clip whose peaks would pass it is
// made as loud as they allow instead).
struct Acabamento {
    int taxa = 16000;
    int qualidade = 0;
    double pausa = 0.7;
    double antes = 0.05, depois = 0.25;
    double rms = -23.5;
    double teto = -1.5;
};
inline const Acabamento& acabamento()
{
    static const Acabamento a;
    return a;
}

// The voice of a language, by its story's code. English has the one natural voice Debian carries,
// Festival's HTS voice; every other language eSpeak NG's voice for it, slowed down, with short gaps
// between the words. Portuguese is Brazil's; Spanish is Latin America's, where most of its
// children live. A new language gets eSpeak NG's voice of its code ("fr", "fr_CA" -> "fr-ca").
inline Voz vozDe(const std::string& codigo)
{
    if (codigo == "en")
        return {"festival", "cmu_us_slt_arctic_hts", "-r 0.8"};
    if (codigo == "pt")
        return {"espeak-ng", "pt-br", "-s 140 -p 50 -g 3"};
    if (codigo == "es")
        return {"espeak-ng", "es-419", "-s 140 -p 50 -g 3"};
    std::string nome;
    for (char c : codigo)
        nome += c == '_' ? '-' : (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    return {"espeak-ng", nome, "-s 140 -p 50 -g 3"};
}

// Where a language's clips go, relative to the repo root: beside its pictures, in Sons/.
inline std::filesystem::path pastaDosSons(const std::string& codigo)
{
    return idioma::pastaDe(std::filesystem::path(), codigo) / "Sons";
}

// The length of the UTF-8 sequence that starts with `c` (1 for a stray continuation byte).
inline size_t tamanhoUtf8(unsigned char c)
{
    return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

inline unsigned codigoUtf8(const std::string& s, size_t i, size_t n)
{
    unsigned c = (unsigned char)s[i];
    if (n == 1)
        return c;
    c &= 0xFF >> (n + 1);
    for (size_t k = 1; k < n && i + k < s.size(); k++)
        c = (c << 6) | ((unsigned char)s[i + k] & 0x3F);
    return c;
}

// Signs a synthesizer would read badly or spell out: arrows, dingbats, emoji and what joins them.
inline bool simbolo(unsigned c)
{
    return (c >= 0x2190 && c <= 0x21FF) || (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2460 && c <= 0x27BF)
           || (c >= 0x2900 && c <= 0x2BFF) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || c >= 0x1F000;
}

// A text of the story as it is said: a key cap is its key's name ("[Enter]" -> "Enter"), a
// placeholder ("{n}") and signs are left out, and spaces are single.
inline std::string paraFalar(const std::string& texto)
{
    std::string dito;
    for (size_t i = 0; i < texto.size();) {
        const size_t n = tamanhoUtf8((unsigned char)texto[i]);
        const char c = texto[i];
        if (c == '{') {
            const size_t fecha = texto.find('}', i);
            i = fecha == std::string::npos ? texto.size() : fecha + 1;
            continue;
        }
        if (c == '[' || c == ']' || simbolo(codigoUtf8(texto, i, n))) {
            dito += ' ';
        } else {
            dito.append(texto, i, n);
        }
        i += n;
    }
    std::string limpo;
    for (char c : dito)
        if (!(c == ' ' || c == '\t') || (!limpo.empty() && limpo.back() != ' '))
            limpo += c == '\t' ? ' ' : c;
    while (!limpo.empty() && limpo.back() == ' ')
        limpo.pop_back();
    // A space left before a mark where a sign was: "Yes 🐶!" -> "Yes!".
    for (size_t p; (p = limpo.find(" !")) != std::string::npos || (p = limpo.find(" ?")) != std::string::npos
                   || (p = limpo.find(" .")) != std::string::npos || (p = limpo.find(" ,")) != std::string::npos;)
        limpo.erase(p, 1);
    return limpo;
}

// An answer as it is said: the word the picture writes in capitals ("NÃO"), in small letters with
// a capital first ("Não"), so that no synthesizer spells it out letter by letter.
inline std::string resposta(const std::string& palavra)
{
    std::string r = paraFalar(palavra);
    for (size_t i = 0; i < r.size(); i++) {
        unsigned char c = r[i];
        if (c >= 'A' && c <= 'Z' && i > 0)
            r[i] = char(c - 'A' + 'a');
        // À to Þ (but ×) in UTF-8: C3 80 to C3 9E; the small letter is 0x20 further.
        if (c == 0xC3 && i + 1 < r.size() && i > 0) {
            unsigned char d = r[i + 1];
            if (d >= 0x80 && d <= 0x9E && d != 0x97)
                r[i + 1] = char(d + 0x20);
        }
    }
    return r;
}

// Every clip of a story, in the order of its screens (the intro first), then the two answers.
inline std::vector<Fala> falasDe(const Historia& historia)
{
    std::vector<Fala> lista;
    std::vector<const Tela*> telas;
    for (const Tela& t : historia.telas)
        telas.push_back(&t);
    std::sort(telas.begin(), telas.end(), [](const Tela* a, const Tela* b) { return a->numero < b->numero; });
    for (const Tela* t : telas) {
        Fala f;
        f.nome = t->numero == 0 ? "Intro" : std::to_string(t->numero);
        f.trechos.push_back(paraFalar(t->texto));
        if (!t->nota.empty())
            f.trechos.push_back(paraFalar(t->nota));
        // The intro ends with how to start: the key a parent can show.
        if (t->tipo == Tipo::intro) {
            auto comeco = historia.palavras.find("start");
            if (comeco != historia.palavras.end())
                f.trechos.push_back(paraFalar(comeco->second));
        }
        lista.push_back(f);
    }
    for (const auto& [nome, palavra] : {std::pair<const char*, const char*>{"nao", "no"}, {"sim", "yes"}}) {
        auto p = historia.palavras.find(palavra);
        if (p != historia.palavras.end())
            lista.push_back({nome, {resposta(p->second)}});
    }
    return lista;
}

// Everything a clip is made from, on one line: the manifest's line for it without the clip's hash.
//     NAME.ogg | voice | finish | passage | passage ...
inline std::string receita(const Fala& fala, const Voz& voz)
{
    const Acabamento& a = acabamento();
    auto numero = [](double x) {
        std::string s = std::to_string(x);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    };
    std::string r = fala.nome + ".ogg | " + voz.programa + " " + voz.nome + " " + voz.ajustes + " | " +
                    std::to_string(a.taxa) + " Hz mono, Vorbis q" + std::to_string(a.qualidade) + ", pause " +
                    numero(a.pausa) + " s, " + numero(a.antes) + " s before, " + numero(a.depois) +
                    " s after, speech at " + numero(a.rms) + " dBFS RMS, peaks under " + numero(a.teto) + " dBFS";
    for (const std::string& t : fala.trechos)
        r += " | " + t;
    return r;
}

}  // namespace falas

#endif
