#ifndef VELTRANE_DESENHO_H
#define VELTRANE_DESENHO_H

// The generator's drawing primitives, shared by the screens, the map and the icon: the palette,
// text set in the game's font, the illustrations (placed by their ink) and the medallion.

#include "rotulos.h"
#include "sfml.h"

#include <SFML/Graphics.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr unsigned largura = 800;
constexpr unsigned altura = 600;

// One palette for every screen: deep night blue, warm white text, green for yes, coral for no,
// gold for the game's own voice. The cursor is yellow, so the answer band stays dark.
inline const sf::Color corFundo(16, 27, 51);
inline const sf::Color corFundoBaixo(11, 19, 38);
inline const sf::Color corPainel(52, 76, 128);
inline const sf::Color corAro(92, 122, 182);
inline const sf::Color corFaixa(8, 14, 29);
inline const sf::Color corLinhaFaixa(36, 54, 94);
inline const sf::Color corTexto(246, 242, 232);
inline const sf::Color corNota(166, 184, 220);
inline const sf::Color corApagada(120, 142, 186);
inline const sf::Color corSim(92, 214, 142);
inline const sf::Color corSimFundo(22, 58, 44);
inline const sf::Color corNao(255, 128, 112);
inline const sf::Color corNaoFundo(66, 28, 36);
inline const sf::Color corOuro(255, 206, 92);
inline const sf::Color corOuroFundo(58, 46, 24);
inline const sf::Color corTecla(30, 46, 82);
inline const sf::Color corTeclaAro(78, 104, 160);
inline const sf::Color corHalo(166, 184, 220);  // the notes' colour: a dark illustration's halo
inline const sf::Color corPegada(26, 38, 70);

// An illustration with what its ink looks like, measured once from the rendered PNG's alpha: an
// emoji rarely fills its square, so it is placed by its ink, not by its box.
struct Desenho {
    sf::Texture textura;
    sf::Vector2u lado;                // the size of its halos' pictures: its own and a margin
    std::vector<double> distancia;    // a dark one's: each pixel's squared distance to its ink
    mutable std::map<int, sf::Texture> halos;  // its flat halos, by width in texture quarter pixels
    sf::FloatRect tinta;    // the ink's box, in texture pixels
    float raioTinta = 0;    // the farthest ink pixel from the centre of that box
    bool escuro = false;    // most of its ink is too dark to read on the medallion
};

struct Recursos {
    sf::Font fonte;
    std::map<std::string, std::unique_ptr<Desenho>> desenhos;
    Rotulos rotulos;
    std::map<std::string, std::string> palavras;  // the shared words of the story being drawn

    const std::string& diz(const std::string& nome) const { return palavras.at(nome); }
};

sf::String utf8(const std::string& s);

sf::ConvexShape retanguloRedondo(sf::FloatRect r, float raio, sf::Color preenchimento,
                                 sf::Color aro = sf::Color::Transparent, float espessura = 0.f);

// One line of text, set word by word so that every word space shows (see Linha::Linha). Like an
// sf::Text, its local bounds are its ink, measured from its origin.
class Linha : public sf::Drawable, public sf::Transformable {
public:
    Linha(const sf::Font& fonte, const sf::String& s, unsigned tamanho, sf::Color cor = sf::Color::White);
    sf::FloatRect getLocalBounds() const { return limites; }

private:
    void draw(sf::RenderTarget& alvo, sf::RenderStates estados) const override;
    std::vector<sf::Text> palavras;
    sf::FloatRect limites;
};

// The width of the ink of one line of text.
float larguraDe(const Recursos& rec, const sf::String& s, unsigned tamanho);

// A centred block of text; it shrinks until it fits in `maxLinhas` lines of `maximo` pixels.
// Returns the y just below the block. Text that cannot fit even at `minimo` stops the generator:
// a picture with clipped words must not ship.
float escreveCentrado(sf::RenderTarget& alvo, const Recursos& rec, const std::string& texto,
                      unsigned tamanho, unsigned minimo, float maximo, int maxLinhas, float centroX,
                      float topo, sf::Color cor);

// The height escreveCentrado would take for the same text, without drawing it.
float alturaCentrada(const Recursos& rec, const std::string& texto, unsigned tamanho, unsigned minimo, float maximo,
                     int maxLinhas);

enum class Alinha { esquerda, centro, direita };

// One line of text placed on a line whose capital letters are centred at y, so that words of
// different shapes ("quit", "Enter", "NO") sit on the same line as the cursor glyph.
sf::FloatRect escreveEm(sf::RenderTarget& alvo, const Recursos& rec, const sf::String& s, unsigned tamanho,
                        float x, float y, sf::Color cor, Alinha alinha = Alinha::centro);

// Reads an illustration rendered to PNG and measures its ink.
std::unique_ptr<Desenho> carregaDesenho(const std::string& arquivo);

// An illustration standing free (around the intro's medallion, the sparkles): its ink fills a square
// of side `lado` centred at (cx, cy).
void desenha(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
             float lado);

// An illustration in the medallion centred at (cx, cy): every pixel of its ink, and of its halo when
// it is dark, stays inside the ring with a little air, and it is never larger than `lado` across.
void desenhaNoMedalhao(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx,
                       float cy, float raio, float lado);

// An illustration with the centre of its ink at (cx, cy), as large as it can be with all of its
// ink within `raio` of that centre.
void desenhaNoDisco(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
                    float raio);

// The screens' background: a soft vertical fade.
void fundo(sf::RenderTarget& alvo);

// The round panel an illustration sits on, with its ring and a faint glow around it.
void medalhao(sf::RenderTarget& alvo, float cx, float cy, float raio);

#endif
