#ifndef VELTRANE_ENQUADRAMENTO_H
#define VELTRANE_ENQUADRAMENTO_H

// How the 800x600 picture fits a window of any size: as large as it can be with its proportions
// kept, centred, with black bars beside or above it; and where a pixel of the window falls on the
// picture, so that a click lands on what the player sees under it.

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cmath>

#include "sfml.h"

namespace enquadramento {

constexpr unsigned largura = 800;
constexpr unsigned altura = 600;

// Where the picture goes in a window of `janela` pixels, in whole pixels: a picture that starts
// halfway into a pixel would be blurred even at its own size.
inline sf::IntRect lugar(sf::Vector2u janela)
{
    if (janela.x == 0 || janela.y == 0)
        return sf::IntRect({0, 0}, {int(largura), int(altura)});
    const double escala = std::min(double(janela.x) / largura, double(janela.y) / altura);
    const int w = std::max(1, int(std::lround(largura * escala)));
    const int h = std::max(1, int(std::lround(altura * escala)));
    return sf::IntRect({(int(janela.x) - w) / 2, (int(janela.y) - h) / 2}, {w, h});
}

// The view that draws the picture's 800x600 pixels into that place.
inline sf::View vista(sf::Vector2u janela)
{
    sf::View v(sf::FloatRect({0, 0}, {float(largura), float(altura)}));
    if (janela.x == 0 || janela.y == 0)
        return v;
    const sf::IntRect r = lugar(janela);
    const float jx = float(janela.x), jy = float(janela.y);
    v.setViewport(sf::FloatRect({sfml::esquerda(r) / jx, sfml::topo(r) / jy}, {sfml::largura(r) / jx, sfml::altura(r) / jy}));
    return v;
}

// The point of the picture under the middle of a window's pixel; outside 800x600 over the bars.
inline sf::Vector2f naFigura(sf::Vector2i pixel, sf::Vector2u janela)
{
    const sf::IntRect r = lugar(janela);
    return sf::Vector2f((pixel.x + 0.5f - sfml::esquerda(r)) * largura / sfml::largura(r),
                        (pixel.y + 0.5f - sfml::topo(r)) * altura / sfml::altura(r));
}

}  // namespace enquadramento

#endif
