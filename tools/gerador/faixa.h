#ifndef VELTRANE_FAIXA_H
#define VELTRANE_FAIXA_H

// The bottom of every screen: the answer band around the game's cursor (a question's two answers, a
// guess's paw prints) and the row of keys below it, set for a child's eyes.

#include "paleta.h"
#include "recursos.h"

#include <SFML/Graphics.hpp>

#include <string>

// The answer band: the strip around the cursor line, kept dark so the yellow cursor stands out.
constexpr float faixaTopo = 426.f;
constexpr float faixaBase = 524.f;

// The smallest text a child is asked to read, and how far its colour must stand from its background.
constexpr unsigned menorLetra = 20;
constexpr double menorContraste = 7.0;

// Stops the generator when text a child reads is smaller or fainter than that.
void exigeLegivel(const std::string& texto, unsigned tamanho, sf::Color cor, sf::Color fundoCor);

void faixaDeRespostas(sf::RenderTarget& alvo);

// Where a question's two answer cards were drawn, each with its ring.
struct Cartoes {
    sf::FloatRect nao, sim;
};

// A question's two answers, each on a card the cursor points at: a cross over "no", a tick over
// "yes".
Cartoes respostas(sf::RenderTarget& alvo, const Recursos& rec);

// On a guess the game still draws its cursor at either answer: a trail of faint paw prints, the
// cursor on the same print at both places.
void trilhaDePegadas(sf::RenderTarget& alvo, const Rotulos& r);

// A key drawn as a key cap, for the controls; returns where it ends on the right.
float tecla(sf::RenderTarget& alvo, const Recursos& rec, const sf::String& s, float x, float cy,
            unsigned tamanho = menorLetra, sf::Color cor = corTexto);
float larguraDaTecla(const Recursos& rec, const sf::String& s, unsigned tamanho);

// "[key] what it does", several in a row, centred at cy.
void linhaDeTeclas(sf::RenderTarget& alvo, const Recursos& rec, const std::string& palavras, float cy);

#endif
