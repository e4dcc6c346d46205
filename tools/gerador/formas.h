#ifndef VELTRANE_FORMAS_H
#define VELTRANE_FORMAS_H

// The shapes the screens are built of: the background, the medallion and rounded boxes.

#include <SFML/Graphics.hpp>

sf::ConvexShape retanguloRedondo(sf::FloatRect r, float raio, sf::Color preenchimento,
                                 sf::Color aro = sf::Color::Transparent, float espessura = 0.f);

// A shape's rectangle with the ring drawn around it, `aro` pixels wide, outside it.
sf::FloatRect comAro(sf::FloatRect r, float aro);

// The screens' background: a soft vertical fade.
void fundo(sf::RenderTarget& alvo);

// The round panel an illustration sits on, with its ring and a faint glow around it.
void medalhao(sf::RenderTarget& alvo, float cx, float cy, float raio);

#endif
