// The committed pictures against the stories: every picture of every language, the maps, the paths,
// both icons and each language's copy of the font are drawn again from tools/gerador/historias/
// into a scratch folder, the way tools/gerador/gera.sh
// draws them, and must match the committed files byte for byte. A picture swapped, edited by hand
// or left behind by a change of the story or the generator fails here.
//
// The reference pictures are drawn on Debian 12 with its SFML 2.5.1 (and the FreeType, librsvg and
// Mesa that come with it); another SFML or another system lays text and antialiases edges a little
// differently, so elsewhere the comparison is skipped, saying why. Needs an X display, like the
// generator, and rsvg-convert (Debian: librsvg2-bin).

#include "areas.h"
#include "comando.h"
#include "historia.h"
#include "icone.h"
#include "idioma.h"

#include <gtest/gtest.h>

#include <SFML/Config.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

std::string aspas(const fs::path& p) { return "'" + p.string() + "'"; }

// The system this build runs on, as /etc/os-release names it ("debian 12").
std::string sistema()
{
    std::ifstream f("/etc/os-release");
    std::string linha, id, versao;
    auto valor = [](const std::string& l) {
        std::string v = l.substr(l.find('=') + 1);
        if (v.size() >= 2 && v.front() == '"')
            v = v.substr(1, v.size() - 2);
        return v;
    };
    while (std::getline(f, linha)) {
        if (linha.rfind("ID=", 0) == 0)
            id = valor(linha);
        else if (linha.rfind("VERSION_ID=", 0) == 0)
            versao = valor(linha);
    }
    return id + " " + versao;
}

// Every file the generator writes, relative to the repo root: each language's complete data folder
// (English's is the repo root itself), its map and paths, and the icon for desktop menus at every
// size.
std::vector<std::string> arquivosGerados()
{
    std::vector<std::string> nomes;
    for (unsigned lado : ladosDoIcone)
        nomes.push_back("tools/pacote/icones/" + std::to_string(lado) + ".png");
    for (const std::string& codigo : historia::idiomas(raiz / "tools/gerador/historias")) {
        const fs::path dados = idioma::pastaDe({}, codigo), docs = historia::pastaDosDocs(codigo);
        for (const char* nome : {"Imagens/Intro.png", "Imagens/icone.png", "Imagens/CREDITS.txt", areas::nomeDoArquivo})
            nomes.push_back((dados / nome).string());
        for (int n = 1; n <= 59; n++)
            nomes.push_back((dados / "Imagens" / (std::to_string(n) + ".png")).string());
        if (!dados.empty())
            for (const char* nome : {"lib/autobahn.ttf", "lib/autobahn.LICENSE.txt"})
                nomes.push_back((dados / nome).string());
        nomes.push_back((docs / "map.png").string());
        nomes.push_back((docs / "caminhos.txt").string());
    }
    return nomes;
}

class Figuras : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string sfml = std::to_string(SFML_VERSION_MAJOR) + "." + std::to_string(SFML_VERSION_MINOR) + "." +
                                 std::to_string(SFML_VERSION_PATCH);
        if (sfml != "2.5.1" || sistema() != "debian 12")
            GTEST_SKIP() << "the reference pictures are drawn with Debian 12's SFML 2.5.1; this build has SFML "
                         << sfml << " on " << sistema() << ", which draws text and edges a little differently";
        char modelo[] = "/tmp/veltrane-figuras-XXXXXX";
        ASSERT_NE(mkdtemp(modelo), nullptr);
        pasta = modelo;
    }
    void TearDown() override
    {
        std::error_code e;
        if (!pasta.empty() && !HasFailure())
            fs::remove_all(pasta, e);
    }
    fs::path pasta;
};

TEST_F(Figuras, DrawnAgainFromTheStoryTheyMatchTheCommittedFiles)
{
    const fs::path emoji = pasta / "emoji", saida = pasta / "saida";
    const Execucao svg = executaLinha(aspas(raiz / "tools/gerador/emoji-png.sh") + " " + aspas(emoji) + " 2>&1");
    ASSERT_EQ(svg.status, 0) << svg.saida;
    const Execucao gerador = executaLinha(aspas(VELTRANE_GERADOR) + " " + aspas(raiz) + " " + aspas(emoji) + " " +
                                          aspas(saida) + " 2>&1");
    ASSERT_EQ(gerador.status, 0) << "the generator failed:\n" << gerador.saida;

    std::vector<std::string> diferentes;
    for (const std::string& nome : arquivosGerados()) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(fs::is_regular_file(saida / nome)) << "the generator did not write it";
        ASSERT_TRUE(fs::is_regular_file(raiz / nome)) << "not committed";
        if (conteudo(saida / nome) != conteudo(raiz / nome))
            diferentes.push_back(nome);
    }
    std::ostringstream lista;
    for (const std::string& nome : diferentes)
        lista << "\n  " << nome;
    EXPECT_TRUE(diferentes.empty()) << diferentes.size()
                                    << " committed files differ from what the story draws now:" << lista.str()
                                    << "\nThe pictures drawn now are in " << saida.string()
                                    << "; after a change of the story or the generator, redraw them with sh "
                                       "tools/gerador/gera.sh and commit them.";

    // Nothing else lies among the pictures: each language's folder holds what the generator draws,
    // and no language is left without its story.
    std::vector<std::string> pastas{"Imagens", "tools/pacote/icones"};
    if (fs::is_directory(raiz / "idiomas"))
        for (const fs::directory_entry& e : fs::directory_iterator(raiz / "idiomas")) {
            const std::string codigo = e.path().filename().string();
            EXPECT_TRUE(fs::is_regular_file(raiz / "tools/gerador/historias" / (codigo + ".txt")))
                << "idiomas/" << codigo << " has no story in tools/gerador/historias/";
            pastas.push_back("idiomas/" + codigo + "/Imagens");
        }
    for (const std::string& pasta : pastas) {
        if (!fs::is_directory(raiz / pasta))
            continue;
        for (const fs::directory_entry& e : fs::directory_iterator(raiz / pasta)) {
            const std::string nome = pasta + "/" + e.path().filename().string();
            if (e.path().extension() == ".png") {
                EXPECT_TRUE(fs::is_regular_file(saida / nome)) << nome << " is not drawn by the generator";
            }
        }
    }
}

}  // namespace
