// Draws every picture of the game from the story file: Imagens/Intro.png, Imagens/1.png ...
// Imagens/59.png (800x600 each), docs/map.png (the whole tree at a glance), docs/caminhos.txt
// (every path from the first question to a guess, as text) and the game's icon,
// tools/pacote/veltrane.png (256x256, transparent, for desktop menus) and Imagens/icone.png
// (64x64, the one the game puts on its window). Run it through gera.sh in this folder, which
// renders the emoji SVGs to PNG first and gives it an X display.
//
//     gerador REPO_ROOT EMOJI_PNG_DIR [OUT_DIR]
//
// It reads the story, the font and the emoji from REPO_ROOT and writes the files at the same
// places under OUT_DIR (by default REPO_ROOT itself); a test draws them into a scratch folder to
// compare them with the committed ones.
//
// What changes together lives together: historia.h reads the story, desenho.h holds the drawing
// primitives and the palette, telas.h the screens' layouts, mapa.h the map and the paths, icone.h
// the icon; rotulos.h says where the game draws its cursor.

#include "desenho.h"
#include "elementos.h"
#include "historia.h"
#include "icone.h"
#include "mapa.h"
#include "telas.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>


int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: gerador REPO_ROOT EMOJI_PNG_DIR [OUT_DIR]\n";
        return 2;
    }
    const std::string raiz = argv[1], pastaEmoji = argv[2], saida = argc == 4 ? argv[3] : argv[1];
    try {
        for (const char* pasta : {"/Imagens", "/docs", "/tools/pacote"})
            std::filesystem::create_directories(saida + pasta);
        std::ifstream arquivo(raiz + "/tools/gerador/historia.txt");
        if (!arquivo)
            throw std::runtime_error("cannot read " + raiz + "/tools/gerador/historia.txt");
        std::vector<Tela> telas = leHistoria(arquivo);
        Arvore* arvore = montaArvore();
        std::vector<std::string> problemas = confereHistoria(telas, arvore);
        for (const std::string& p : problemas)
            std::cerr << "story: " << p << "\n";
        if (!problemas.empty())
            return 1;

        Recursos rec;
        if (!sfml::abreFonte(rec.fonte, raiz + "/lib/autobahn.ttf"))
            throw std::runtime_error("cannot load lib/autobahn.ttf");
        rec.rotulos = calculaRotulos(rec.fonte);
        std::map<int, const Tela*> porNumero;
        for (const Tela& t : telas) {
            porNumero[t.numero] = &t;
            std::istringstream nomes(t.desenho + " 2728 " + desenhoDoIcone);
            for (std::string nome; nomes >> nome;)
                if (!rec.desenhos.count(nome))
                    rec.desenhos[nome] = carregaDesenho(pastaEmoji + "/" + nome + ".png");
        }

        // Depth of every screen: the question's number along its path, or how many answers led
        // to a guess. The intro (screen 0) is not in the tree.
        std::map<int, int> profundidade = profundidades(arvore);

        std::map<int, sf::Texture> miniaturas;
        for (const Tela& t : telas) {
            std::string nome = t.numero == 0 ? "Intro" : std::to_string(t.numero);
            sf::Image img = desenhaTela(rec, t, profundidade[t.numero], palpitesSob(arvore, t.numero));
            std::string caminho = saida + "/Imagens/" + nome + ".png";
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
        desenhaMapa(rec, arvore, porNumero, miniaturas, saida + "/docs/map.png");
        std::cout << saida << "/docs/map.png\n";
        desenhaIcone(rec, 256, saida + "/tools/pacote/veltrane.png");
        std::cout << saida << "/tools/pacote/veltrane.png\n";
        desenhaIcone(rec, 64, saida + "/Imagens/icone.png");
        std::cout << saida << "/Imagens/icone.png\n";
        std::ofstream texto(saida + "/docs/caminhos.txt");
        texto << "Every way through Veltrane, from the first question to a guess (drawn by tools/gerador/gera.sh\n"
                 "from tools/gerador/historia.txt; do not edit by hand).\n\n"
              << caminhos(arvore, porNumero);
        if (!texto.flush())
            throw std::runtime_error("cannot write " + saida + "/docs/caminhos.txt");
        apagaArvore(arvore);
    } catch (const std::exception& e) {
        std::cerr << "gerador: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
