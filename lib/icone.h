#ifndef VELTRANE_ICONE_H
#define VELTRANE_ICONE_H

// The window's icon, made fit for the desktop from the game's icon picture.
//
// Desktops show an icon at 16 to 256 pixels a side; a larger one is only a bigger message to the
// window system, and past about 2000 pixels a side it no longer fits in one X request: the X server
// refuses it and the game ends on the error. A larger picture is shrunk before it is given.

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdint>

#include "sfml.h"

namespace icone {

constexpr unsigned ladoMaximo = 256;

// `imagem` as it is when neither side exceeds ladoMaximo; otherwise shrunk by the smallest whole
// factor that brings both sides within it, each pixel the mean of the block it stands for (colours
// weighted by their opacity, so that transparent pixels lend the edges no colour).
inline sf::Image paraJanela(const sf::Image& imagem)
{
    const sf::Vector2u t = imagem.getSize();
    const unsigned lado = std::max(t.x, t.y);
    if (lado <= ladoMaximo)
        return imagem;
    const unsigned fator = (lado + ladoMaximo - 1) / ladoMaximo;
    const unsigned w = (t.x + fator - 1) / fator, h = (t.y + fator - 1) / fator;
    sf::Image menor;
    sfml::criaImagem(menor, w, h, sf::Color::Transparent);
    for (unsigned y = 0; y < h; y++)
        for (unsigned x = 0; x < w; x++) {
            unsigned long r = 0, g = 0, b = 0, a = 0, n = 0;
            for (unsigned v = y * fator; v < std::min(t.y, (y + 1) * fator); v++)
                for (unsigned u = x * fator; u < std::min(t.x, (x + 1) * fator); u++) {
                    const sf::Color c = sfml::pixel(imagem, u, v);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a, n++;
                }
            if (a > 0)
                sfml::pinta(menor, x, y,
                            sf::Color(static_cast<std::uint8_t>(r / a), static_cast<std::uint8_t>(g / a),
                                      static_cast<std::uint8_t>(b / a), static_cast<std::uint8_t>(a / n)));
        }
    return menor;
}

}  // namespace icone

#endif
