#ifndef VELTRANE_DESENHO_H
#define VELTRANE_DESENHO_H

// The illustrations: emoji read from PNG and measured by their ink, then placed free, in a
// medallion, on a disc, or as a reveal's sticker.

#include <SFML/Graphics.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Recursos;

// An illustration with what its ink looks like, measured once from the rendered PNG's alpha: an
// emoji rarely fills its square, so it is placed by its ink, not by its box.
struct Desenho {
    sf::Texture textura;
    sf::Vector2u lado;                // the size of its halos' pictures: its own and a margin
    std::vector<double> distancia;    // each pixel's squared distance to its ink
    mutable std::map<int, sf::Texture> halos;  // its flat halos, by width in texture quarter pixels
    sf::FloatRect tinta;    // the ink's box, in texture pixels
    float raioTinta = 0;    // the farthest ink pixel from the centre of that box
    float areaTinta = 0;    // how many texture pixels its ink covers
    bool escuro = false;    // most of its ink is too dark to read on the medallion
};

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

// A guess's animal, the hero of its screen: every one covers the same area of ink, whether its
// emoji is a head or a whole body, within `raioMaximo` of (cx, cy), with a white sticker's edge
// `borda` pixels wide all round so that a dark animal reads on any background. Returns its ink's
// box on the picture.
sf::FloatRect desenhaHeroi(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx,
                           float cy, float area, float raioMaximo, float borda);

#endif
