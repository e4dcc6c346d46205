#include <SFML/Graphics.hpp>

#include <string>

#include "arvore.h"
#include "elementos.h"
#include "menu.h"

int main()
{
    // The keyboard's state is the whole desktop's: a key typed into another program is held here
    // too. Keys count only while the game's own window has the keyboard focus, Escape included,
    // so that nothing typed elsewhere plays or ends the game. The focus is asked once per frame
    // (it is a question to the window system), not once per key.
    bool temFoco = false;
    const auto tecla = [&temFoco](sf::Keyboard::Key k) { return temFoco && sf::Keyboard::isKeyPressed(k); };

    // Decoding a picture must not make the allocator fault its buffers in anew each time.
    fixaAlocador();

    // The controller loads its font and the intro before any window exists.
    Menu menu(tecla);

    Arvore* ar = montaArvore();
    Arvore* const raiz = ar;  // ar walks down the tree; the root is kept only to free it at exit

    sf::RenderWindow window(sf::VideoMode(800, 600, 32), std::string("Veltrane"), sf::Style::Default,
                            sf::ContextSettings(0, 0, 0, 2, 0));
    window.setFramerateLimit(60);
    // The game's icon on its window (title bar, task bar, window switcher), read like the pictures.
    // Without it the window keeps the desktop's default icon, and nothing more is said: the
    // pictures and the font that the game cannot do without are reported already.
    sf::Image icone;
    std::streambuf* const erros = sf::err().rdbuf(nullptr);
    if (icone.loadFromFile("Imagens/icone.png"))
        window.setIcon(icone.getSize().x, icone.getSize().y, icone.getPixelsPtr());
    sf::err().rdbuf(erros);

    sf::Event event;
    while (window.isOpen()) {
        // Only a close request matters; resizing, focus and the rest are ignored.
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed)
                window.close();
        }
        temFoco = window.hasFocus();
        // Escape quits at once, before anything of this frame is drawn.
        if (tecla(sf::Keyboard::Escape))
            break;
        window.clear(sf::Color::Black);
        menu.Update(window, ar);
        window.display();
    }

    apagaArvore(raiz);
    return 0;
}
