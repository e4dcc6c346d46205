#ifndef VELTRANE_MAPA_H
#define VELTRANE_MAPA_H

// The whole game at a glance: the map of every screen (docs/map.png), every path as text
// (docs/caminhos.txt), and the facts about the tree that the screens show.

#include "formas.h"
#include "paleta.h"
#include "recursos.h"
#include "texto.h"
#include "historia.h"

#include <map>
#include <string>

// The depth of every screen of a tree, the root being 1.
std::map<int, int> profundidades(const Arvore* raiz);

// How many guesses lie under screen n: the animals still possible when it shows.
int palpitesSob(const Arvore* raiz, int n);

// The map: every screen as a card with its thumbnail and its words, written to `caminho`.
void desenhaMapa(const Recursos& rec, const Arvore* raiz, const std::map<int, const Tela*>& porNumero,
                 const std::map<int, sf::Texture>& miniaturas, const std::string& caminho);

// Every path from the first question to a guess, as text: the quickest way to read the story
// and to check that each guess fits every answer that leads to it.
std::string caminhos(const Arvore* raiz, const std::map<int, const Tela*>& porNumero,
                     const std::map<std::string, std::string>& palavras);

#endif
