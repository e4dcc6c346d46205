// The clips the game speaks (Sons/ beside Imagens/, idiomas/CODE/Sons/): each must still say what
// its screen says. Every language's story is read again, each clip's recipe (its passages, voice
// and settings) recomputed, and compared with the manifest that tools/voz/voz.sh wrote beside the
// clips; the manifest's hash of each clip with the committed file. A story, voice or setting
// changed without running voz.sh fails here, naming the clips to make again. Only the repo's own
// clips are checked: a clip a parent replaces with a recording in an installed game is theirs.

#include "comando.h"
#include "elementos.h"
#include "falas.h"
#include "pasta_temporaria.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path raiz = VELTRANE_RAIZ;

std::string conteudo(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string sha256(const fs::path& p)
{
    const Execucao r = executaLinha("sha256sum < '" + p.string() + "'");
    return r.status == 0 ? r.saida.substr(0, r.saida.find(' ')) : "";
}

// Every way the clips of language `codigo` under `base` (a repo, or a fixture laid out like one)
// disagree with its story: empty when every clip says what its screen says.
std::vector<std::string> confereSons(const fs::path& base, const std::string& codigo)
{
    std::vector<std::string> problemas;
    Arvore* arvore = montaArvore();
    Historia h;
    try {
        h = historia::leIdioma(base.string(), codigo, arvore);
    } catch (const std::exception& e) {
        apagaArvore(arvore);
        return {e.what()};
    }
    apagaArvore(arvore);
    const fs::path pasta = base / falas::pastaDosSons(codigo);
    const std::string comando = " (run sh tools/voz/voz.sh)";

    // The manifest: "HASH  NAME.ogg | recipe...", one line per clip.
    std::map<std::string, std::pair<std::string, std::string>> manifesto;  // name -> hash, recipe
    std::istringstream linhas(conteudo(pasta / "manifesto.txt"));
    for (std::string linha; std::getline(linhas, linha);) {
        if (linha.empty() || linha[0] == '#')
            continue;
        const size_t espaco = linha.find("  ");
        const std::string receita = espaco == std::string::npos ? "" : linha.substr(espaco + 2);
        manifesto[receita.substr(0, receita.find(" | "))] = {linha.substr(0, espaco), receita};
    }
    if (manifesto.empty())
        return {(pasta / "manifesto.txt").string() + " is missing or empty" + comando};

    const Voz voz = falas::vozDe(codigo);
    std::set<std::string> esperados;
    for (const Fala& f : falas::falasDe(h)) {
        const std::string nome = f.nome + ".ogg";
        esperados.insert(nome);
        auto m = manifesto.find(nome);
        if (m == manifesto.end()) {
            problemas.push_back(nome + " is not in the manifest" + comando);
            continue;
        }
        if (m->second.second != falas::receita(f, voz))
            problemas.push_back(nome + " was made from \"" + m->second.second + "\", its screen now makes \"" +
                                falas::receita(f, voz) + "\"" + comando);
        if (!fs::is_regular_file(pasta / nome))
            problemas.push_back(nome + " is missing" + comando);
        else if (sha256(pasta / nome) != m->second.first)
            problemas.push_back(nome + " is not the clip the manifest names (its SHA-256 differs)" + comando);
    }
    for (const auto& [nome, linha] : manifesto)
        if (esperados.count(nome) == 0)
            problemas.push_back("the manifest names " + nome + ", which no screen has" + comando);
    for (const fs::directory_entry& e : fs::directory_iterator(pasta))
        if (e.path().extension() == ".ogg" && esperados.count(e.path().filename().string()) == 0)
            problemas.push_back(e.path().filename().string() + " belongs to no screen" + comando);
    if (!fs::is_regular_file(pasta / "LICENSE.txt"))
        problemas.push_back("LICENSE.txt, the licence of the voice's output, is missing" + comando);
    return problemas;
}

std::string junta(const std::vector<std::string>& lista)
{
    std::string s;
    for (const std::string& l : lista)
        s += l + "\n";
    return s;
}

// Every language the game has a story for, the ones added later included.
TEST(Sons, EveryClipOfEveryLanguageSaysWhatItsScreenSays)
{
    const std::vector<std::string> codigos = historia::idiomas(raiz / "tools/gerador/historias");
    ASSERT_GE(codigos.size(), 3u);
    for (const std::string& codigo : codigos) {
        SCOPED_TRACE(codigo);
        const std::vector<std::string> problemas = confereSons(raiz, codigo);
        EXPECT_TRUE(problemas.empty()) << junta(problemas);
        // The intro, the 59 screens and the two answers.
        EXPECT_EQ(std::distance(fs::directory_iterator(raiz / falas::pastaDosSons(codigo)), fs::directory_iterator()),
                  62 + 2)
            << "the clips, the manifest and the licence, nothing else";
    }
}

// A repo in a scratch folder with English's story and clips, changed one way per row: the check
// names the clip each change leaves out of date.
TEST(Sons, AClipLeftBehindByItsScreenIsNamed)
{
    struct Caso {
        const char* nome;
        std::string antes, depois;  // replaced in en.txt
        std::string arquivo;        // or a clip overwritten with other bytes
        std::string esperado;       // in the only problem found
    };
    const Caso casos[] = {
        {"a question's note reworded", "Spiders have eight; insects have six.", "Spiders have eight legs.", "", "2.ogg was made from"},
        {"a guess's fact reworded", "An octopus has three hearts and blue blood.", "An octopus has three hearts.", "", "9.ogg was made from"},
        {"the answer yes reworded", "Words | yes            | YES", "Words | yes | YEP", "", "sim.ogg was made from"},
        {"the intro's call reworded", "Press [Enter] to start!", "Press [Enter] to begin!", "", "Intro.ogg was made from"},
        {"a clip replaced in the repo", "", "", "4.ogg", "4.ogg is not the clip the manifest names"},
        {"a clip lost", "", "", "-5.ogg", "5.ogg is missing"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria repo("sons");
        ASSERT_FALSE(repo.caminho.empty());
        fs::create_directories(repo.caminho / "tools/gerador/historias");
        fs::copy(raiz / "tools/gerador/historias/en.txt", repo.caminho / "tools/gerador/historias/en.txt");
        fs::copy(raiz / "Sons", repo.caminho / "Sons");
        ASSERT_TRUE(confereSons(repo.caminho, "en").empty()) << "the copy is as the repo is";
        if (!c.antes.empty()) {
            std::string historia = conteudo(raiz / "tools/gerador/historias/en.txt");
            const size_t p = historia.find(c.antes);
            ASSERT_NE(p, std::string::npos) << c.antes;
            historia.replace(p, c.antes.size(), c.depois);
            std::ofstream(repo.caminho / "tools/gerador/historias/en.txt", std::ios::binary | std::ios::trunc)
                << historia;
        } else if (c.arquivo[0] == '-') {
            fs::remove(repo.caminho / "Sons" / c.arquivo.substr(1));
        } else {
            std::ofstream(repo.caminho / "Sons" / c.arquivo, std::ios::binary | std::ios::trunc)
                << conteudo(raiz / "Sons/3.ogg");
        }
        const std::vector<std::string> problemas = confereSons(repo.caminho, "en");
        ASSERT_EQ(problemas.size(), 1u) << junta(problemas);
        EXPECT_NE(problemas[0].find(c.esperado), std::string::npos) << problemas[0];
    }
}

// What a synthesizer is given: the story's text without what it would read badly.
TEST(Sons, TextIsSaidWithoutKeyCapsPlaceholdersOrSigns)
{
    const std::pair<std::string, std::string> casos[] = {
        {"Press [Enter] to start!", "Press Enter to start!"},
        {"¡Presiona [Enter] para empezar!", "¡Presiona Enter para empezar!"},
        {"{n} animals still possible", "animals still possible"},
        {"[←] [→] choose", "choose"},
        {"Yes \xF0\x9F\x90\xB6!", "Yes!"},                  // an emoji
        {"A cat \xE2\x9D\xA4\xEF\xB8\x8F sleeps", "A cat sleeps"},  // a heart and its variation selector
        {"Is it  an owl?\t", "Is it an owl?"},
        {"Acho que é um jacaré!", "Acho que é um jacaré!"},
    };
    for (const auto& [texto, dito] : casos)
        EXPECT_EQ(falas::paraFalar(texto), dito) << texto;
    const std::pair<std::string, std::string> respostas[] = {
        {"NO", "No"}, {"YES", "Yes"}, {"NÃO", "Não"}, {"SIM", "Sim"}, {"SÍ", "Sí"}};
    for (const auto& [palavra, dita] : respostas)
        EXPECT_EQ(falas::resposta(palavra), dita) << palavra;
}

// A new language's story gets its voice from its code, with no other step.
TEST(Sons, EveryLanguageCodeHasAVoice)
{
    struct Caso {
        const char* codigo;
        const char* programa;
        const char* nome;
    };
    const Caso casos[] = {
        {"en", "festival", "cmu_us_slt_arctic_hts"},
        {"pt", "espeak-ng", "pt-br"},
        {"es", "espeak-ng", "es-419"},
        {"fr", "espeak-ng", "fr"},
        {"fr_CA", "espeak-ng", "fr-ca"},
    };
    for (const Caso& c : casos) {
        const Voz v = falas::vozDe(c.codigo);
        EXPECT_EQ(v.programa, c.programa) << c.codigo;
        EXPECT_EQ(v.nome, c.nome) << c.codigo;
        EXPECT_EQ(falas::pastaDosSons(c.codigo), c.codigo == std::string("en")
                                                     ? fs::path("Sons")
                                                     : fs::path("idiomas") / c.codigo / "Sons");
    }
}

}  // namespace
