// Which language the game speaks: what the player's system and VELTRANE_LANGUAGE say, and which
// data folder that picks. The end-to-end scenarios play the languages in the real game; these
// check the reading of the settings, case by case.

#include "idioma.h"
#include "pasta_temporaria.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Codigos = std::vector<std::string>;

TEST(Idioma, ALocaleNameStandsForItsLanguageAndRegion)
{
    const std::vector<std::pair<std::string, Codigos>> casos = {
        {"pt_BR.UTF-8", {"pt_BR", "pt"}},
        {"pt_PT", {"pt_PT", "pt"}},
        {"es_ES.UTF-8@euro", {"es_ES", "es"}},
        {"es-419", {"es_419", "es"}},      // Windows' Latin American Spanish
        {"PT-br", {"pt_BR", "pt"}},        // spelled loosely, read the usual way
        {"es", {"es"}},
        {"ast_ES.UTF-8", {"ast_ES", "ast"}},
        {"zh-Hans-CN", {"zh"}},            // a script, not a region
        {"sr_RS@latin", {"sr_RS", "sr"}},
        {"en_US.UTF-8", {"en_US", "en"}},
        // Not a language: the game's own, English.
        {"C", {}},
        {"POSIX", {}},
        {"C.UTF-8", {}},
        {"", {}},
        // Nothing from outside names a folder: only letters (and a numeric region) get through.
        {"../../etc", {}},
        {"pt/../../x", {}},
        {"pt_BR/..", {"pt"}},
        {"p", {}},
        {"port", {}},
        {"pt\n", {}},
    };
    for (const auto& [nome, esperados] : casos)
        EXPECT_EQ(idioma::codigosDe(nome), esperados) << "\"" << nome << "\"";
}

// The locale as gettext reads it, and VELTRANE_LANGUAGE before it.
TEST(Idioma, ThePlayersLanguagesComeFromTheOverrideThenTheLocale)
{
    struct Caso {
        const char* quando;
        std::map<std::string, std::string> ambiente;
        Codigos esperados;
    };
    const std::vector<Caso> casos = {
        {"LANG alone", {{"LANG", "pt_BR.UTF-8"}}, {"pt_BR", "pt"}},
        {"LC_MESSAGES over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "es_MX.UTF-8"}}, {"es_MX", "es"}},
        {"LC_ALL over both", {{"LANG", "en_US"}, {"LC_MESSAGES", "es_MX"}, {"LC_ALL", "pt_BR"}}, {"pt_BR", "pt"}},
        {"an empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "es_AR.UTF-8"}}, {"es_AR", "es"}},
        {"LANGUAGE before the locale",
         {{"LANG", "pt_BR.UTF-8"}, {"LANGUAGE", "es:en"}},
         {"es", "en", "pt_BR", "pt"}},
        {"LANGUAGE is ignored under C", {{"LANG", "C"}, {"LANGUAGE", "pt"}}, {}},
        {"LANGUAGE is ignored with no locale", {{"LANGUAGE", "pt"}}, {}},
        {"nothing set", {}, {}},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, {}},
        {"the override first", {{"VELTRANE_LANGUAGE", "es"}, {"LANG", "pt_BR.UTF-8"}}, {"es", "pt_BR", "pt"}},
        {"the override's list", {{"VELTRANE_LANGUAGE", "fr:pt"}}, {"fr", "pt"}},
        {"English asked for", {{"VELTRANE_LANGUAGE", "en"}, {"LANG", "pt_BR.UTF-8"}}, {"en", "pt_BR", "pt"}},
        {"an override that is no language", {{"VELTRANE_LANGUAGE", "../x"}, {"LANG", "es_ES"}}, {"es_ES", "es"}},
        {"each code once", {{"LANG", "pt_BR.UTF-8"}, {"LANGUAGE", "pt_BR:pt"}}, {"pt_BR", "pt"}},
    };
    for (const Caso& c : casos) {
        const auto ambiente = [&c](const char* nome) -> const char* {
            auto it = c.ambiente.find(nome);
            return it == c.ambiente.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(idioma::preferidos(ambiente), c.esperados) << c.quando;
    }
}

// A list of thousands of codes (120 KB in VELTRANE_LANGUAGE or LANGUAGE) gives only its first
// maximoDeCodigos distinct codes, in order: what start-up spends on it grows with its length alone.
// Duplicates are not counted, however many there are.
TEST(Idioma, ALongListGivesItsFirstCodesOnly)
{
    // 17,576 distinct three-letter codes, "aaa:aab:...": about 70 KB.
    std::string distintos;
    Codigos primeiros;
    for (char a = 'a'; a <= 'z'; a++)
        for (char b = 'a'; b <= 'z'; b++)
            for (char c = 'a'; c <= 'z'; c++) {
                const std::string codigo{a, b, c};
                distintos += (distintos.empty() ? "" : ":") + codigo;
                if (primeiros.size() < idioma::maximoDeCodigos)
                    primeiros.push_back(codigo);
            }
    std::string repetidos;
    for (int i = 0; i < 40000; i++)
        repetidos += "pt_BR:";
    struct Caso {
        const char* nome;
        std::string lista;
        Codigos esperados;
    };
    const std::vector<Caso> casos = {
        {"distinct codes", distintos, primeiros},
        {"distinct codes, then one the game has", distintos + ":pt", primeiros},
        {"one code 40,000 times, then another", repetidos + "es", {"pt_BR", "pt", "es"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(idioma::codigosDaLista(c.lista, ':'), c.esperados);
        for (const char* variavel : {"VELTRANE_LANGUAGE", "LANGUAGE"}) {
            const auto ambiente = [&](const char* nome) -> const char* {
                const std::string n = nome;
                return n == variavel ? c.lista.c_str() : n == "LANG" ? "es_ES.UTF-8" : nullptr;
            };
            EXPECT_LE(idioma::preferidos(ambiente).size(), 2 * idioma::maximoDeCodigos) << variavel;
        }
    }
}

// A game folder with English (the folder itself) and a complete Portuguese folder; the Spanish one
// has a story but no pictures yet.
class PastaDoJogo : public testing::Test {
protected:
    PastaDoJogo()
    {
        fs::create_directories(base / "Imagens");
        fs::create_directories(base / "idiomas/pt/Imagens");
        fs::create_directories(base / "idiomas/pt/lib");
        fs::create_directories(base / "idiomas/es");
        for (const char* arquivo : {"Imagens/Intro.png", "idiomas/pt/Imagens/Intro.png", "idiomas/pt/lib/autobahn.ttf"})
            std::ofstream(base / arquivo) << "x";
    }
    PastaTemporaria temporaria{"idioma"};
    const fs::path base = temporaria.caminho;
    static bool temDados(const fs::path& p) { return fs::exists(p / "Imagens/Intro.png"); }
};

TEST_F(PastaDoJogo, TheFirstLanguageWithAFolderWins)
{
    const std::vector<std::pair<Codigos, fs::path>> casos = {
        {{"pt_BR", "pt"}, base / "idiomas/pt"},
        {{"pt"}, base / "idiomas/pt"},
        {{"es_ES", "es"}, base},                  // its folder has no pictures: English
        {{"fr", "pt"}, base / "idiomas/pt"},       // a language the game lacks is passed over
        {{"en", "pt"}, base},                     // English asked for first
        {{"fr"}, base},
        {{}, base},
    };
    for (const auto& [codigos, esperada] : casos)
        EXPECT_EQ(idioma::pastaPara(base, codigos, temDados), esperada) << testing::PrintToString(codigos);
}

}  // namespace
