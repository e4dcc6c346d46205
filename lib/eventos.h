#ifndef VELTRANE_EVENTOS_H
#define VELTRANE_EVENTOS_H

// What the window's events of one frame say, all of them taken together. The keys of the game's
// rules are read from the keyboard's state instead (see Menu); events bring what happens once: the
// close button, clicks, the pointer's moves, and F11.

#include <SFML/Window.hpp>

#include <optional>
#include <vector>

#include "sfml.h"

struct Eventos {
    bool fechar = false;                     // the close button was pressed
    std::vector<sf::Vector2i> cliques;       // every click, in order, in the window's pixels
    std::optional<sf::Vector2i> movidoPara;  // where the pointer's last move of the frame ended
    bool alternaTelaCheia = false;           // F11 was pressed an odd number of times
};

// Empties a queue of events: `proximo` gives the next one, or none when there are no more (the
// window's, or a test's script). A close request stays seen whatever comes after it in the same
// frame: the close button must never be lost behind a move of the pointer or a change of focus.
template <typename Fonte>
Eventos recolheDe(Fonte&& proximo)
{
    Eventos e;
    while (const std::optional<sfml::Evento> evento = proximo()) {
        switch (evento->tipo) {
        case sfml::Evento::Tipo::fechamento:
            e.fechar = true;
            break;
        case sfml::Evento::Tipo::clique:
            e.cliques.push_back(evento->posicao);
            break;
        case sfml::Evento::Tipo::movimento:
            e.movidoPara = evento->posicao;
            break;
        case sfml::Evento::Tipo::tecla:
            if (evento->tecla == sf::Keyboard::Key::F11)
                e.alternaTelaCheia = !e.alternaTelaCheia;
            break;
        case sfml::Evento::Tipo::outro:
            break;
        }
    }
    return e;
}

// The window's own queue.
inline Eventos recolhe(sf::Window& janela)
{
    return recolheDe([&janela] { return sfml::proximoEvento(janela); });
}

#endif
