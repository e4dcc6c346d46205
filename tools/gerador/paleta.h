#ifndef VELTRANE_PALETA_H
#define VELTRANE_PALETA_H

// The one palette every picture is drawn in, the pictures' size, and how far apart two colours read.

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cmath>

constexpr unsigned largura = 800;
constexpr unsigned altura = 600;

// Deep night blue, warm white text, green for yes, coral for no, gold for the game's own voice.
// The cursor is yellow, so the answer band stays dark.
inline const sf::Color corFundo(16, 27, 51);
inline const sf::Color corFundoBaixo(11, 19, 38);
inline const sf::Color corPainel(52, 76, 128);
inline const sf::Color corAro(92, 122, 182);
inline const sf::Color corFaixa(8, 14, 29);
inline const sf::Color corLinhaFaixa(36, 54, 94);
inline const sf::Color corTexto(246, 242, 232);
// The notes, the keys' words and the counts: light enough to read at 7:1 on every background
// they sit on.
inline const sf::Color corNota(196, 210, 238);
inline const sf::Color corApagada(176, 192, 226);
inline const sf::Color corSim(92, 214, 142);
inline const sf::Color corSimFundo(22, 58, 44);
inline const sf::Color corNao(255, 128, 112);
inline const sf::Color corNaoFundo(66, 28, 36);
inline const sf::Color corOuro(255, 206, 92);
inline const sf::Color corOuroFundo(58, 46, 24);
inline const sf::Color corTecla(30, 46, 82);
inline const sf::Color corTeclaAro(78, 104, 160);
inline const sf::Color corHalo(166, 184, 220);  // a dark illustration's halo on the medallion
inline const sf::Color corPegada(26, 38, 70);

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
inline double luminancia(sf::Color c)
{
    auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// How far apart two luminances read, 1 (the same) to 21 (black on white).
inline double contraste(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

inline double contraste(sf::Color a, sf::Color b)
{
    return contraste(luminancia(a), luminancia(b));
}

#endif
