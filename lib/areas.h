#ifndef VELTRANE_AREAS_H
#define VELTRANE_AREAS_H

// Where a click or a tap counts on each picture: the intro's start button and a question's two
// answers. The generator writes them, as it draws the pictures, into Imagens/areas.txt beside the
// pictures of each language (a longer call makes a wider start button: "Aperte Enter para
// começar!" is not "Press Enter to start!"), and the game reads that file from its language's
// folder. One line per area, in the picture's own pixels:
//
//     Intro start 195 434 410 80
//     4 no 54 423 97 85
//
// the screen ("Intro" or its number), what the area does ("start", "no" or "yes"), then its left
// edge, top edge, width and height. Lines starting with "#" and blank lines are ignored.

#include <SFML/Graphics.hpp>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "arquivo.h"
#include "sfml.h"

namespace areas {

// What a click on an area does.
enum class Alvo { comeca, nao, sim };

constexpr int intro = 0;  // the intro, in the place of a screen number
constexpr const char* nomeDoArquivo = "Imagens/areas.txt";
// A file of every screen's areas takes a few KiB; anything far larger is not this file.
constexpr std::size_t limite = 64 << 10;

inline const char* nome(Alvo a) { return a == Alvo::comeca ? "start" : a == Alvo::nao ? "no" : "yes"; }

struct Area {
    int tela = intro;
    Alvo alvo = Alvo::comeca;
    sf::IntRect retangulo;
};

class Areas {
public:
    void poe(int tela, Alvo alvo, sf::IntRect retangulo) { lista.push_back({tela, alvo, retangulo}); }

    // The area of screen `tela` that holds `ponto`, if any.
    std::optional<Alvo> alvoEm(int tela, sf::Vector2f ponto) const
    {
        for (const Area& a : lista) {
            const sf::IntRect& r = a.retangulo;
            if (a.tela == tela && ponto.x >= sfml::esquerda(r) && ponto.x < sfml::esquerda(r) + sfml::largura(r)
                && ponto.y >= sfml::topo(r) && ponto.y < sfml::topo(r) + sfml::altura(r))
                return a.alvo;
        }
        return std::nullopt;
    }

    const std::vector<Area>& getLista() const { return lista; }

    // The file's text, as the generator writes it.
    std::string texto() const
    {
        std::ostringstream s;
        s << "# Where a click or a tap counts on each picture of this folder, in its pixels: screen, what it\n"
             "# does, left, top, width, height. Drawn with the pictures by tools/gerador/gera.sh.\n";
        for (const Area& a : lista) {
            const sf::IntRect& r = a.retangulo;
            s << (a.tela == intro ? std::string("Intro") : std::to_string(a.tela)) << " " << nome(a.alvo) << " "
              << sfml::esquerda(r) << " " << sfml::topo(r) << " " << sfml::largura(r) << " " << sfml::altura(r)
              << "\n";
        }
        return s.str();
    }

    // Reads the areas from `texto`; false, with the first bad line in `motivo`, if it is not such a file.
    bool interpreta(const std::string& texto, std::string& motivo)
    {
        std::vector<Area> lidas;
        std::istringstream linhas(texto);
        int numero = 0;
        for (std::string linha; std::getline(linhas, linha);) {
            numero++;
            std::istringstream campos(linha);
            std::string tela, alvo, resto;
            if (!(campos >> tela) || tela[0] == '#')
                continue;
            Area a;
            int x = 0, y = 0, w = 0, h = 0;
            const bool ok = campos >> alvo >> x >> y >> w >> h && !(campos >> resto) && w > 0 && h > 0
                            && leTela(tela, a.tela) && leAlvo(alvo, a.alvo)
                            && (a.tela == intro) == (a.alvo == Alvo::comeca);
            if (!ok) {
                motivo = "damaged, line " + std::to_string(numero);
                return false;
            }
            a.retangulo = sf::IntRect({x, y}, {w, h});
            lidas.push_back(a);
        }
        lista = std::move(lidas);
        return true;
    }

    // Reads the areas from a file; false, with the reason in `motivo`, if it cannot be used.
    bool le(const std::string& caminho, std::string& motivo)
    {
        std::vector<char> bytes;
        return arquivo::le(caminho, limite, bytes, motivo) && interpreta(std::string(bytes.begin(), bytes.end()), motivo);
    }

private:
    static bool leTela(const std::string& s, int& tela)
    {
        if (s == "Intro") {
            tela = intro;
            return true;
        }
        if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        tela = std::stoi(s);
        return tela >= 1 && tela <= 59;
    }
    static bool leAlvo(const std::string& s, Alvo& alvo)
    {
        for (Alvo a : {Alvo::comeca, Alvo::nao, Alvo::sim})
            if (s == nome(a)) {
                alvo = a;
                return true;
            }
        return false;
    }

    std::vector<Area> lista;
};

}  // namespace areas

#endif
