#include <SFML/Graphics.hpp>

#include <string>

#include "arvore.h"
#include "elementos.h"
#include "menu.h"
#include "sfml.h"

int main()
{
    // The keyboard's state is the whole desktop's: a key typed into another program is held here
    // too. Keys count only while the game's own window has the keyboard focus, Escape included,
    // so that nothing typed elsewhere plays or ends the game. The focus is asked once per frame
    // (it is a question to the window system), not once per key.
    bool temFoco = false;
    const auto tecla = [&temFoco](sf::Keyboard::Key k) { return temFoco && sf::Keyboard::isKeyPressed(k); };

    // The controller loads its font and the intro before any window exists.
    Menu menu(tecla);

    Arvore* ar = montaArvore();
    Arvore* const raiz = ar;  // ar walks down the tree; the root is kept only to free it at exit

    // An OpenGL 2.0 context: all the game draws is textured quads.
    sf::ContextSettings ajustes;
    ajustes.majorVersion = 2;
    ajustes.minorVersion = 0;
    sf::RenderWindow window;
    sfml::abreJanela(window, 800, 600, "Veltrane", ajustes);
    window.setFramerateLimit(60);

    while (window.isOpen()) {
        // Only a close request matters; resizing, focus and the rest are ignored.
        if (sfml::pedeFechamento(window))
            window.close();
        temFoco = window.hasFocus();
        // Escape quits at once, before anything of this frame is drawn.
        if (tecla(sf::Keyboard::Key::Escape))
            break;
        window.clear(sf::Color::Black);
        menu.Update(window, ar);
        window.display();
    }

    apagaArvore(raiz);
    return 0;
}
