#ifndef VELTRANE_TESTS_E2E_TECLAS_H
#define VELTRANE_TESTS_E2E_TECLAS_H

// Keys, clicks and drags sent to the game's window through the X server (XTest), as a player's
// keyboard and mouse send them.

#include "e2e_janela.h"

namespace e2e {

constexpr auto segurar = 100ms;

// The player's keyboard and mouse on the game's window.
class TeclasX : public JanelaX {
protected:
    // -------------------------------------------------------------------------------------------
    // Keys

    void aperta(KeySym tecla)
    {
        const KeyCode k = XKeysymToKeycode(x, tecla);
        XTestFakeKeyEvent(x, k, True, CurrentTime);
        XSync(x, False);
        std::this_thread::sleep_for(segurar);
        XTestFakeKeyEvent(x, k, False, CurrentTime);
        XSync(x, False);
    }

    // -------------------------------------------------------------------------------------------
    // The pointer

    // Where the game's drawing area draws the picture: by default all of it, at 800x600.
    sf::IntRect lugarDaFigura{{0, 0}, {800, 600}};

    // Moves the pointer to a point of the picture, through the X server as a mouse moves it.
    void movePonteiro(sf::Vector2f naFigura)
    {
        Window filho = 0;
        int x0 = 0, y0 = 0;
        XTranslateCoordinates(x, areaDoJogo(), DefaultRootWindow(x), 0, 0, &x0, &y0, &filho);
        const int px = x0 + sfml::esquerda(lugarDaFigura)
                       + static_cast<int>(naFigura.x * sfml::largura(lugarDaFigura) / 800.f);
        const int py = y0 + sfml::topo(lugarDaFigura)
                       + static_cast<int>(naFigura.y * sfml::altura(lugarDaFigura) / 600.f);
        XTestFakeMotionEvent(x, DefaultScreen(x), px, py, CurrentTime);
        XSync(x, False);
    }

    // A click of the left button there: the pointer goes there, the button is held a moment.
    void clica(sf::Vector2f naFigura)
    {
        movePonteiro(naFigura);
        std::this_thread::sleep_for(50ms);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XSync(x, False);
        std::this_thread::sleep_for(segurar);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XSync(x, False);
    }

    // Drags with the left button held, through the X server, in small steps, as a hand does.
    void arrasta(int x0, int y0, int x1, int y1)
    {
        XTestFakeMotionEvent(x, DefaultScreen(x), x0, y0, CurrentTime);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XSync(x, False);
        std::this_thread::sleep_for(200ms);
        for (int i = 1; i <= 10; i++) {
            XTestFakeMotionEvent(x, DefaultScreen(x), x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10, CurrentTime);
            XSync(x, False);
            std::this_thread::sleep_for(50ms);
        }
        std::this_thread::sleep_for(200ms);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XSync(x, False);
    }
};

}  // namespace e2e

#endif
