#ifndef VELTRANE_ROTULOS_H
#define VELTRANE_ROTULOS_H

// Where the game draws its answer cursor, and so where a picture must write its two answers.
// The game draws ">" in lib/autobahn.ttf at size 40 from (50, 450) for answer 0 ("no"), and
// "          >" (ten spaces, then ">") for answer 1 ("yes"). The positions below come from the
// same SFML text engine, so the labels sit exactly beside the glyph the player sees.

#include <SFML/Graphics.hpp>

#include "sfml.h"

namespace cursor {
constexpr float x = 50.f;
constexpr float y = 450.f;
constexpr unsigned tamanho = 40;
const char* const textoNao = ">";
const char* const textoSim = "          >";
}  // namespace cursor

struct Rotulos {
    sf::FloatRect cursorNao;  // ink of the ">" while answer 0 is selected
    sf::FloatRect cursorSim;  // ink of the ">" while answer 1 is selected
    float xNao = 0;           // where the "no" label starts
    float larguraNao = 0;     // room for the "no" label before the second cursor
    float xSim = 0;           // where the "yes" label starts; it may run to the picture's edge
    float centroY = 0;        // middle of the cursor glyph: labels are centred on it
};

// Ink rectangle of the last character of `texto`, drawn the way the game draws its cursor.
inline sf::FloatRect tintaDoCursor(const sf::Font& fonte, const char* texto)
{
    sf::Text t = sfml::texto(fonte, texto, cursor::tamanho);
    t.setPosition({cursor::x, cursor::y});
    std::size_t ultimo = t.getString().getSize() - 1;
    sf::Vector2f origem = sfml::posicaoDoCaractere(t, ultimo);
    const sf::Glyph& g = fonte.getGlyph(t.getString()[ultimo], cursor::tamanho, false);
    // findCharacterPos gives the top of the line; glyph bounds are measured from the baseline,
    // which SFML puts one character size below it.
    return sf::FloatRect({origem.x + sfml::esquerda(g.bounds), origem.y + cursor::tamanho + sfml::topo(g.bounds)},
                         {sfml::largura(g.bounds), sfml::altura(g.bounds)});
}

// `folga` is the clear space kept between a cursor glyph and the text beside it.
inline Rotulos calculaRotulos(const sf::Font& fonte, float folga = 6.f)
{
    Rotulos r;
    r.cursorNao = tintaDoCursor(fonte, cursor::textoNao);
    r.cursorSim = tintaDoCursor(fonte, cursor::textoSim);
    r.xNao = sfml::esquerda(r.cursorNao) + sfml::largura(r.cursorNao) + folga;
    r.larguraNao = sfml::esquerda(r.cursorSim) - folga - r.xNao;
    r.xSim = sfml::esquerda(r.cursorSim) + sfml::largura(r.cursorSim) + folga;
    r.centroY = sfml::topo(r.cursorNao) + sfml::altura(r.cursorNao) / 2.f;
    return r;
}

#endif
