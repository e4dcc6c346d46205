#ifndef VELTRANE_RECURSOS_H
#define VELTRANE_RECURSOS_H

// What every drawing reads: the font, the illustrations, the cursor's places and the shared words of
// the story being drawn.

#include "desenho.h"
#include "rotulos.h"

#include <SFML/Graphics.hpp>

#include <map>
#include <memory>
#include <string>

struct Recursos {
    sf::Font fonte;
    std::map<std::string, std::unique_ptr<Desenho>> desenhos;
    Rotulos rotulos;
    std::map<std::string, std::string> palavras;  // the shared words of the story being drawn

    const std::string& diz(const std::string& nome) const { return palavras.at(nome); }
};

#endif
