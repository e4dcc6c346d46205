#ifndef VELTRANE_TELAS_H
#define VELTRANE_TELAS_H

// The layouts of the game's screens: the intro, a question and a guess, each 800x600.

#include "areas.h"
#include "formas.h"
#include "paleta.h"
#include "recursos.h"
#include "texto.h"
#include "historia.h"

// Draws screen `t`: `profundidade` is its depth in the tree (the root is 1), `possiveis` how many
// guesses lie under it. The places a click counts on it (the intro's start button, a question's
// answers) are added to `areas`, from the very shapes drawn.
sf::Image desenhaTela(const Recursos& rec, const Tela& t, int profundidade, int possiveis, areas::Areas& areas);

#endif
