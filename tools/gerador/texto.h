#ifndef VELTRANE_TEXTO_H
#define VELTRANE_TEXTO_H

// Text set in the game's font: single lines, centred blocks that shrink to fit, and words placed on
// the cursor's line.

#include "recursos.h"

#include <SFML/Graphics.hpp>

#include <string>
#include <vector>

sf::String utf8(const std::string& s);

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

#endif
