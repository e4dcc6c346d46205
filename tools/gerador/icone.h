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

// The sizes desktops ask for, in pixels a side: each is drawn at its own size.
inline const unsigned ladosDoIcone[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Draws the icon, `lado` pixels square on transparency, into the PNG file `caminho`, from the
// illustration's SVG `svg`, placed by its ink as measured in `rec`. Needs rsvg-convert.
void desenhaIcone(const Recursos& rec, const std::string& svg, unsigned lado, const std::string& caminho);

#endif
