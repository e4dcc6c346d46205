// Draws every picture of the game from its stories, one per language (historias/CODE.txt):
// for English, the game's own language, Imagens/Intro.png, Imagens/1.png ... Imagens/59.png
// (800x600 each) with Imagens/areas.txt, where a click counts on them, docs/map.png (the whole
// tree at a glance) and docs/caminhos.txt (every path from the first question to a guess, as
// text); for any other language the same pictures in
// idiomas/CODE/Imagens/ beside a copy of the font in idiomas/CODE/lib/, so that each language has a
// complete data folder of the game, and its map and paths in docs/CODE/. Then the game's icon,
// tools/pacote/icones/N.png (N pixels square, transparent, for desktop menus: every size they ask
// for, each drawn at its size) and Imagens/icone.png (the 64 pixels one, which the game puts on its
// window, copied into every language's folder). Run it through
// gera.sh in this folder, which renders the emoji SVGs to PNG first and gives it an X display.
//
//     gerador REPO_ROOT EMOJI_PNG_DIR [OUT_DIR]
//
// It reads the stories, the font and the emoji from REPO_ROOT and writes the files at the same
// places under OUT_DIR (by default REPO_ROOT itself); a test draws them into a scratch folder to
// compare them with the committed ones.
//
// What changes together lives together: historia.h reads a story; paleta.h holds the colours,
// texto.h sets text, desenho.h places the emoji, formas.h draws the background and the medallion,
// tracos.h the features no emoji shows; telas.h lays out the screens and faixa.h their answer band
// and keys; mapa.h draws the map and the paths, icone.h the icon; rotulos.h says where the game
// draws its cursor; lib/areas.h where a click counts (Imagens/areas.txt, written beside each
// language's pictures).

#include "desenho.h"
#include "recursos.h"
#include "elementos.h"
#include "historia.h"
#include "icone.h"
#include "idioma.h"
#include "mapa.h"
#include "telas.h"
#include "tracos.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const creditos =
    "These pictures are drawn by tools/gerador/gera.sh from the game's stories in tools/gerador/historias/.\n"
    "\n"
    "They contain Twemoji graphics, (c) Twitter, Inc and other contributors, (c) Jason Sofonia,\n"
    "Justine De Caires and other contributors, licensed under CC-BY 4.0\n"
    "(https://creativecommons.org/licenses/by/4.0/); the full licence text is in\n"
    "tools/gerador/emoji/LICENSE.txt. The text is set in Lato Bold (SIL Open Font License 1.1, see\n"
    "lib/autobahn.LICENSE.txt).\n";

void escreveTexto(const fs::path& caminho, const std::string& texto)
{
    std::ofstream arquivo(caminho, std::ios::binary);
    arquivo << texto;
    if (!arquivo.flush())
        throw std::runtime_error("cannot write " + caminho.string());
}

void copia(const fs::path& de, const fs::path& para)
{
    fs::create_directories(para.parent_path());
    fs::copy_file(de, para, fs::copy_options::overwrite_existing);
    std::cout << para.string() << "\n";
}

// Every picture, the map and the paths of one language.
// `profundidade`: the depth of every screen, the question's number along its path, or how many
// answers led to a guess (the intro, screen 0, is not in the tree).
void desenhaIdioma(Recursos& rec, const Historia& h, const std::string& codigo, const Arvore* arvore,
                   std::map<int, int>& profundidade, const fs::path& saida)
{
    rec.palavras = h.palavras;
    const fs::path dados = idioma::pastaDe(saida, codigo);
    const fs::path docs = saida / historia::pastaDosDocs(codigo);
    fs::create_directories(dados / "Imagens");
    fs::create_directories(docs);

    std::map<int, const Tela*> porNumero;
    for (const Tela& t : h.telas)
        porNumero[t.numero] = &t;

    std::map<int, sf::Texture> miniaturas;
    areas::Areas areas;
    for (const Tela& t : h.telas) {
        std::string nome = t.numero == 0 ? "Intro" : std::to_string(t.numero);
        sf::Image img;
        try {
            img = desenhaTela(rec, t, profundidade[t.numero], palpitesSob(arvore, t.numero), areas);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(codigo + ".txt, screen " + nome + ": " + e.what());
        }
        const std::string caminho = (dados / "Imagens" / (nome + ".png")).string();
        if (!img.saveToFile(caminho))
            throw std::runtime_error("cannot write " + caminho);
        std::cout << caminho << "\n";
        sf::Texture& mini = miniaturas[t.numero];
        if (!mini.loadFromImage(img))
            throw std::runtime_error("cannot make a texture of " + caminho);
        mini.setSmooth(true);
        if (!mini.generateMipmap())
            throw std::runtime_error("cannot make the mipmaps of " + caminho);
    }
    escreveTexto(dados / "Imagens" / "CREDITS.txt", creditos);
    escreveTexto(dados / areas::nomeDoArquivo, areas.texto());
    std::cout << (dados / areas::nomeDoArquivo).string() << "\n";
    desenhaMapa(rec, arvore, porNumero, miniaturas, (docs / "map.png").string());
    std::cout << (docs / "map.png").string() << "\n";
    escreveTexto(docs / "caminhos.txt",
                 h.palavras.at("paths-title") + "\n(Drawn by tools/gerador/gera.sh from tools/gerador/historias/"
                     + codigo + ".txt; do not edit by hand.)\n\n" + caminhos(arvore, porNumero, h.palavras));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: gerador REPO_ROOT EMOJI_PNG_DIR [OUT_DIR]\n";
        return 2;
    }
    const std::string raiz = argv[1], pastaEmoji = argv[2];
    const fs::path saida = argc == 4 ? argv[3] : argv[1];
    Arvore* arvore = montaArvore();
    try {
        // Every story is read and checked before anything is drawn: a fault in one language
        // leaves every picture as it was.
        const std::vector<std::string> codigos = historia::idiomas(raiz + "/tools/gerador/historias");
        if (std::find(codigos.begin(), codigos.end(), "en") == codigos.end())
            throw std::runtime_error("the English story, tools/gerador/historias/en.txt, is missing");
        std::map<std::string, Historia> historias;
        for (const std::string& codigo : codigos)
            historias[codigo] = historia::leIdioma(raiz, codigo, arvore);

        Recursos rec;
        if (!sfml::abreFonte(rec.fonte, raiz + "/lib/autobahn.ttf"))
            throw std::runtime_error("cannot load lib/autobahn.ttf");
        rec.rotulos = calculaRotulos(rec.fonte);
        for (const auto& [codigo, h] : historias)
            for (const Tela& t : h.telas) {
                // The sparkles, the icon's animal and the grown-up a drawn feature stands beside.
                std::istringstream nomes(t.desenho + " 2728 1f9cd " + desenhoDoIcone);
                for (std::string nome; nomes >> nome;)
                    if (!ehTraco(nome) && !rec.desenhos.count(nome))
                        rec.desenhos[nome] = carregaDesenho(pastaEmoji + "/" + nome + ".png");
            }

        fs::create_directories(saida / "tools/pacote/icones");
        fs::create_directories(saida / "Imagens");
        const std::string svgDoIcone = raiz + "/tools/gerador/emoji/" + desenhoDoIcone + ".svg";
        for (unsigned lado : ladosDoIcone) {
            const fs::path icone = saida / "tools/pacote/icones" / (std::to_string(lado) + ".png");
            desenhaIcone(rec, svgDoIcone, lado, icone.string());
            std::cout << icone.string() << "\n";
        }
        copia(saida / "tools/pacote/icones/64.png", saida / "Imagens/icone.png");

        std::map<int, int> profundidade = profundidades(arvore);
        for (const auto& [codigo, h] : historias) {
            desenhaIdioma(rec, h, codigo, arvore, profundidade, saida);
            if (codigo == "en")
                continue;
            // The rest of a complete data folder: the icon and the font with its licence.
            const fs::path dados = idioma::pastaDe(saida, codigo);
            copia(saida / "Imagens/icone.png", dados / "Imagens/icone.png");
            copia(fs::path(raiz) / "lib/autobahn.ttf", dados / "lib/autobahn.ttf");
            copia(fs::path(raiz) / "lib/autobahn.LICENSE.txt", dados / "lib/autobahn.LICENSE.txt");
        }
    } catch (const std::exception& e) {
        std::cerr << "gerador: " << e.what() << "\n";
        apagaArvore(arvore);
        return 1;
    }
    apagaArvore(arvore);
    return 0;
}
