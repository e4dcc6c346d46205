#ifndef VELTRANE_ICONE_H
#define VELTRANE_ICONE_H

// The game's icon, for desktop menus and the game's own window.

#include "formas.h"
#include "paleta.h"
#include "recursos.h"
#include "texto.h"

#include <string>

// The illustration the icon shows (an SVG of emoji/, without ".svg").
extern const std::string desenhoDoIcone;

// Draws the icon, `lado` pixels square on transparency, into the PNG file `caminho`.
void desenhaIcone(const Recursos& rec, unsigned lado, const std::string& caminho);

#endif
