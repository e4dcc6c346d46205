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
// has a story but no pictures yet, and the Italian one is a file. A folder is complete here when it
// holds an intro (the game's own rule is arquivo::faltaParaJogar, tested with the files).
class PastaDoJogo : public testing::Test {
protected:
    PastaDoJogo()
    {
        fs::create_directories(base / "Imagens");
        fs::create_directories(base / "idiomas/pt/Imagens");
        fs::create_directories(base / "idiomas/pt/lib");
        fs::create_directories(base / "idiomas/es");
        for (const char* arquivo :
             {"Imagens/Intro.png", "idiomas/pt/Imagens/Intro.png", "idiomas/pt/lib/autobahn.ttf", "idiomas/it"})
            std::ofstream(base / arquivo) << "x";
    }
    PastaTemporaria temporaria{"idioma"};
    const fs::path base = temporaria.caminho;
    static std::string falta(const fs::path& p)
    {
        return fs::is_regular_file(p / "Imagens/Intro.png") ? "" : "no Imagens/Intro.png";
    }
};

TEST_F(PastaDoJogo, TheFirstLanguageWithACompleteFolderWins)
{
    struct Caso {
        Codigos codigos;
        fs::path esperada;
        Codigos incompletas;  // the languages passed over for a folder that is there but incomplete
    };
    const std::vector<Caso> casos = {
        {{"pt_BR", "pt"}, base / "idiomas/pt", {}},
        {{"pt"}, base / "idiomas/pt", {}},
        {{"es_ES", "es"}, base, {"es"}},               // its folder has no pictures: English
        {{"es", "pt"}, base / "idiomas/pt", {"es"}},    // ...and the next language is taken
        {{"it", "es"}, base, {"it", "es"}},             // a file in the place of a folder
        {{"fr", "pt"}, base / "idiomas/pt", {}},        // a language the game lacks is passed over
        {{"en", "pt"}, base, {}},                       // English asked for first
        {{"en", "es"}, base, {}},
        {{"fr"}, base, {}},
        {{}, base, {}},
    };
    for (const Caso& c : casos) {
        std::vector<idioma::Incompleta> incompletas;
        EXPECT_EQ(idioma::pastaPara(base, c.codigos, falta, &incompletas), c.esperada)
            << testing::PrintToString(c.codigos);
        Codigos passadas;
        for (const idioma::Incompleta& i : incompletas) {
            passadas.push_back(i.codigo);
            EXPECT_EQ(i.pasta, base / "idiomas" / i.codigo);
            EXPECT_EQ(i.falta, "no Imagens/Intro.png");
        }
        EXPECT_EQ(passadas, c.incompletas) << testing::PrintToString(c.codigos);
    }
}

// What the player is told of the choice, on standard error: nothing when the game speaks what was
// asked for, English included; one line when a language named in VELTRANE_LANGUAGE has no folder
// at all, or when the language's folder is there but incomplete (then that, not "does not speak").
TEST_F(PastaDoJogo, TheChoiceIsExplainedInOneLineOrNone)
{
    struct Caso {
        const char* quando;
        std::map<std::string, std::string> ambiente;
        std::string pasta;   // inside base; "" for base itself
        std::string avisos;  // "BASE" stands for the game's folder
    };
    const std::vector<Caso> casos = {
        {"Portuguese by the locale", {{"LANG", "pt_BR.UTF-8"}}, "idiomas/pt", ""},
        {"Portuguese by name", {{"VELTRANE_LANGUAGE", "pt"}}, "idiomas/pt", ""},
        {"English by name, as the README shows", {{"VELTRANE_LANGUAGE", "en"}, {"LANG", "pt_BR.UTF-8"}}, "", ""},
        {"English by name, a region's", {{"VELTRANE_LANGUAGE", "en_GB"}, {"LANG", "pt_BR.UTF-8"}}, "", ""},
        {"English after a language the game lacks", {{"VELTRANE_LANGUAGE", "fr:en"}}, "", ""},
        {"nothing set", {}, "", ""},
        {"a locale the game lacks", {{"LANG", "fr_FR.UTF-8"}}, "", ""},
        {"a language the game lacks, by name",
         {{"VELTRANE_LANGUAGE", "fr"}},
         "",
         "veltrane: VELTRANE_LANGUAGE asks for fr, which this game does not speak: it has no folder "
         "BASE/idiomas/fr.\n"},
        {"no language code", {{"VELTRANE_LANGUAGE", "../x"}}, "",
         "veltrane: VELTRANE_LANGUAGE is not a language code such as pt or es; it is ignored.\n"},
        {"an incomplete folder, by the locale",
         {{"LANG", "es_ES.UTF-8"}},
         "",
         "veltrane: the game cannot play in es from BASE/idiomas/es (no Imagens/Intro.png), so it plays in "
         "English; put that folder back whole (from the game's sources, its package or its zip).\n"},
        {"an incomplete folder, by name",
         {{"VELTRANE_LANGUAGE", "es"}},
         "",
         "veltrane: the game cannot play in es from BASE/idiomas/es (no Imagens/Intro.png), so it plays in "
         "English; put that folder back whole (from the game's sources, its package or its zip).\n"},
        {"an incomplete folder, then a complete one",
         {{"LANG", "es_ES.UTF-8"}, {"LANGUAGE", "es:pt"}},
         "idiomas/pt",
         "veltrane: the game cannot play in es from BASE/idiomas/es (no Imagens/Intro.png), so it plays in "
         "pt; put that folder back whole (from the game's sources, its package or its zip).\n"},
        {"a file in the place of the folder",
         {{"VELTRANE_LANGUAGE", "it"}},
         "",
         "veltrane: the game cannot play in it from BASE/idiomas/it (no Imagens/Intro.png), so it plays in "
         "English; put that folder back whole (from the game's sources, its package or its zip).\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quando);
        const auto ambiente = [&c](const char* nome) -> const char* {
            auto it = c.ambiente.find(nome);
            return it == c.ambiente.end() ? nullptr : it->second.c_str();
        };
        const idioma::Escolha escolha = idioma::escolhe(base, ambiente, falta);
        EXPECT_EQ(escolha.pasta, c.pasta.empty() ? base : base / c.pasta);
        std::string avisos = c.avisos;
        for (std::size_t p; (p = avisos.find("BASE")) != std::string::npos;)
            avisos.replace(p, 4, base.string());
        EXPECT_EQ(escolha.avisos, avisos);
    }
}

}  // namespace
