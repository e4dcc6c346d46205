#ifndef VELTRANE_IDIOMA_H
#define VELTRANE_IDIOMA_H

// Which language the game speaks. Every language has a complete data folder of its own (its
// pictures and the font): English, the game's own language, is the data folder itself, and any
// other is idiomas/CODE inside it ("pt", "es", "pt_BR"...). The player's languages come from the
// system, as other programs read them: on Linux the locale (LANGUAGE, then LC_ALL, LC_MESSAGES or
// LANG, the way gettext reads them), on Windows the user's display languages. VELTRANE_LANGUAGE, a
// language code or a list of them separated by ':', goes before the system's choice. The first
// language with a complete folder wins; English when none has one.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "win32.h"

namespace idioma {

// The environment variable that chooses the language over the system's.
inline const char* const variavel = "VELTRANE_LANGUAGE";
// Every environment variable the choice reads: that one and the locale's, as gettext reads them.
inline const char* const variaveis[] = {variavel, "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The codes a locale name stands for, the most precise first: "pt_BR.UTF-8" -> {"pt_BR", "pt"},
// "es-419" -> {"es_419", "es"}, "zh-Hans-CN" -> {"zh"}. "C", "POSIX" and anything that is not a
// locale name ("../x", "pt/../..") stand for none, so that nothing from outside can name a folder.
inline std::vector<std::string> codigosDe(const std::string& localidade)
{
    std::string nome = localidade.substr(0, localidade.find_first_of(".@"));
    std::vector<std::string> partes;
    size_t ini = 0;
    for (;;) {
        size_t fim = nome.find_first_of("_-", ini);
        partes.push_back(nome.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini));
        if (fim == std::string::npos)
            break;
        ini = fim + 1;
    }
    auto so = [](const std::string& s, bool (*aceita)(char)) {
        for (char c : s)
            if (!aceita(c))
                return false;
        return !s.empty();
    };
    auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digito = [](char c) { return c >= '0' && c <= '9'; };
    std::string lingua = partes[0];
    if (lingua.size() < 2 || lingua.size() > 3 || !so(lingua, letra))
        return {};
    for (char& c : lingua)
        c = char(c | 0x20);
    std::vector<std::string> codigos;
    if (partes.size() > 1) {
        std::string regiao = partes[1];
        if ((regiao.size() == 2 && so(regiao, letra)) || (regiao.size() == 3 && so(regiao, digito))) {
            for (char& c : regiao)
                if (letra(c))
                    c = char(c & ~0x20);
            codigos.push_back(lingua + "_" + regiao);
        }
    }
    codigos.push_back(lingua);
    return codigos;
}

// The most codes a list gives. The game has a handful of languages and a player prefers a few of
// them; every code costs a look at the disk at start-up, and each is compared with those already
// kept, so a list of thousands (a mistake, or a hostile environment) is read only until it has
// given this many: its cost grows with its length, never with its length squared.
constexpr std::size_t maximoDeCodigos = 32;

// Every code of a list of locale names separated by `separador`, in order, each once, up to
// maximoDeCodigos of them.
inline std::vector<std::string> codigosDaLista(const std::string& lista, char separador)
{
    std::vector<std::string> codigos;
    size_t ini = 0;
    while (codigos.size() < maximoDeCodigos) {
        size_t fim = lista.find(separador, ini);
        for (const std::string& c : codigosDe(lista.substr(ini, fim == std::string::npos ? fim : fim - ini))) {
            bool novo = true;
            for (const std::string& ja : codigos)
                novo = novo && ja != c;
            if (novo && codigos.size() < maximoDeCodigos)
                codigos.push_back(c);
        }
        if (fim == std::string::npos)
            break;
        ini = fim + 1;
    }
    return codigos;
}

using Ambiente = std::function<const char*(const char*)>;

inline std::string valor(const Ambiente& ambiente, const char* nome)
{
    const char* v = ambiente(nome);
    return v ? std::string(v) : std::string();
}

// The player's languages from a POSIX locale environment, as gettext reads it: the locale of
// messages is the first set of LC_ALL, LC_MESSAGES and LANG; when it is a real one (not "C" or
// "POSIX"), the list in LANGUAGE comes before it.
inline std::vector<std::string> daLocalidade(const Ambiente& ambiente)
{
    std::string localidade;
    for (const char* nome : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        localidade = valor(ambiente, nome);
        if (!localidade.empty())
            break;
    }
    std::vector<std::string> codigos = codigosDe(localidade);
    if (codigos.empty())
        return {};
    std::string lista = valor(ambiente, "LANGUAGE");
    return codigosDaLista(lista.empty() ? localidade : lista + ":" + localidade, ':');
}

// The user's display language on Windows ("pt-BR"): the language Windows itself speaks to them.
inline std::vector<std::string> doWindows()
{
#ifdef _WIN32
    const LCID lcid = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    char lingua[16] = {}, regiao[16] = {};
    if (GetLocaleInfoA(lcid, LOCALE_SISO639LANGNAME, lingua, sizeof lingua) == 0)
        return {};
    std::string nome = lingua;
    if (GetLocaleInfoA(lcid, LOCALE_SISO3166CTRYNAME, regiao, sizeof regiao) != 0)
        nome += std::string("-") + regiao;
    return codigosDe(nome);
#else
    return {};
#endif
}

// The player's languages, the preferred first: VELTRANE_LANGUAGE's, then the system's.
inline std::vector<std::string> preferidos(const Ambiente& ambiente)
{
    std::vector<std::string> codigos = codigosDaLista(valor(ambiente, variavel), ':');
#ifdef _WIN32
    std::vector<std::string> doSistema = doWindows();
#else
    std::vector<std::string> doSistema = daLocalidade(ambiente);
#endif
    codigos.insert(codigos.end(), doSistema.begin(), doSistema.end());
    return codigos;
}

// The data folder of language `codigo` inside the game's folder `base`: English is `base` itself,
// any other language idiomas/CODE inside it. The generator writes the folders by this rule too.
inline std::filesystem::path pastaDe(const std::filesystem::path& base, const std::string& codigo)
{
    return codigo == "en" ? base : base / "idiomas" / codigo;
}

// What a folder lacks for the game to be played from it; empty when nothing (arquivo::faltaParaJogar).
using Falta = std::function<std::string(const std::filesystem::path&)>;

// A language's folder that is there but that the game cannot play from: its code, where it is, and
// what it lacks.
struct Incompleta {
    std::string codigo;
    std::filesystem::path pasta;
    std::string falta;
};

// The data folder of the first of `codigos` that `base` holds a complete folder for: English is
// `base` itself; a language with no folder at all is passed over, and so is one whose folder lacks
// something (`falta`), which is added to `incompletas`. `base` when none has one.
inline std::filesystem::path pastaPara(const std::filesystem::path& base, const std::vector<std::string>& codigos,
                                       const Falta& falta, std::vector<Incompleta>* incompletas = nullptr)
{
    for (const std::string& codigo : codigos) {
        const std::filesystem::path pasta = pastaDe(base, codigo);
        if (pasta == base)
            return pasta;
        std::error_code erro;
        if (std::filesystem::symlink_status(pasta, erro).type() == std::filesystem::file_type::not_found)
            continue;
        const std::string oQueFalta = falta(pasta);
        if (oQueFalta.empty())
            return pasta;
        if (incompletas)
            incompletas->push_back({codigo, pasta, oQueFalta});
    }
    return base;
}

// The folder the game plays from, inside its folder `base`, and what the player is told of the
// choice: a line for each thing worth saying, or nothing.
struct Escolha {
    std::filesystem::path pasta;
    std::string avisos;
};

inline Escolha escolhe(const std::filesystem::path& base, const Ambiente& ambiente, const Falta& falta)
{
    Escolha escolha;
    std::vector<Incompleta> incompletas;
    escolha.pasta = pastaPara(base, preferidos(ambiente), falta, &incompletas);

    // A language asked for by name that the game does not have is said once; the game then speaks
    // the system's language, or English. Only the codes read from it are repeated: they are letters.
    const std::string pedido = valor(ambiente, variavel);
    const std::vector<std::string> pedidos = codigosDaLista(pedido, ':');
    std::vector<Incompleta> pedidasIncompletas;
    if (!pedido.empty() && pedidos.empty()) {
        escolha.avisos += std::string("veltrane: ") + variavel +
                          " is not a language code such as pt or es; it is ignored.\n";
    } else if (!pedidos.empty() && std::find(pedidos.begin(), pedidos.end(), "en") == pedidos.end() &&
               pastaPara(base, pedidos, falta, &pedidasIncompletas) == base && pedidasIncompletas.empty()) {
        escolha.avisos += std::string("veltrane: ") + variavel + " asks for " + pedidos.front() +
                          ", which this game does not speak: it has no folder " +
                          pastaDe(base, pedidos.front()).string() + ".\n";
    }
    // A language's folder that is there but incomplete (half installed, or broken since) is not
    // played from: the game would show a black window, or screens that never come. The player is
    // told which, and what is missing, once.
    if (!incompletas.empty()) {
        const Incompleta& i = incompletas.front();
        escolha.avisos += "veltrane: the game cannot play in " + i.codigo + " from " + i.pasta.string() + " (" +
                          i.falta + "), so it plays in " +
                          (escolha.pasta == base ? std::string("English") : escolha.pasta.filename().string()) +
                          "; put that folder back whole (from the game's sources, its package or its zip).\n";
    }
    return escolha;
}

}  // namespace idioma

#endif
