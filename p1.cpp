#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "areas.h"
#include "arquivo.h"
#include "arvore.h"
#include "elementos.h"
#include "enquadramento.h"
#include "eventos.h"
#include "icone.h"
#include "idioma.h"
#include "menu.h"
#include "sfml.h"

// Xlib last: its macros (None, Bool, Status, ...) would break the C++ headers above.
#ifdef VELTRANE_X11
#include <X11/Xlib.h>
#endif

namespace {

// A standard descriptor left closed by whoever started the game would be taken by the next file
// opened, the X connection for one, and the first message written to it would go there: each
// closed one is opened on /dev/null before anything can write.
void abrePadroes()
{
#ifndef _WIN32
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd)
            std::_Exit(1);
#endif
}

// Whether the game's window can be opened and drawn in: SFML aborts the program when it cannot
// reach the display, crashes without OpenGL (GLX), and ends on an X error with fewer than 24 bits
// of colour. The player is told which, and what to do.
//
// The connection opened to ask stays open for the whole run. An X server with no other client (a
// bare Xvfb, a kiosk) resets as soon as its last client leaves and refuses connections meanwhile:
// closed here, it would leave SFML, connecting a moment later, nothing to connect to.
bool temTela()
{
#ifdef VELTRANE_X11
    const char* nome = std::getenv("DISPLAY");
    const std::string qual = nome && *nome ? std::string("\"") + nome + "\"" : std::string("(DISPLAY is not set)");
    static Display* const d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::cerr << "veltrane: cannot open the display " << qual
                  << ": the game needs a graphical desktop; start it from one.\n";
        return false;
    }
    int codigo = 0, evento = 0, erro = 0;
    std::string falta;
    if (!XQueryExtension(d, "GLX", &codigo, &evento, &erro))
        falta = "it has no OpenGL (no GLX extension)";
    else if (const int bits = DefaultDepth(d, DefaultScreen(d)); bits < 24)
        falta = "it shows " + std::to_string(bits) + "-bit colour, and the game needs 24-bit";
    if (!falta.empty()) {
        std::cerr << "veltrane: the display " << qual << " cannot show the game: " << falta
                  << "; start it on a desktop with OpenGL and 24-bit colour.\n";
        return false;
    }
#endif
    return true;
}

// The folder the game reads its pictures and font from, relative to which every path of the game
// is. First the game's folder: the working directory when it holds the game's files; otherwise the
// program's own folder (the build folder, the unpacked Windows zip), or the data folder of an
// installed game. Then, inside it, the folder of the player's language, when it has one complete
// enough to play from (see lib/idioma.h); English is the game's folder itself. The folder chosen becomes the working
// directory; with none, the game stays where it was started and says what it could not load.
void escolhePastaDeDados()
{
    namespace fs = std::filesystem;
    fs::path base;
    if (arquivo::temDados(".")) {
        base = ".";
    } else if (const fs::path programa = arquivo::pastaDoPrograma(); !programa.empty()) {
        std::vector<fs::path> candidatas{programa};
#ifdef VELTRANE_DADOS_INSTALADOS
        candidatas.push_back(programa / VELTRANE_DADOS_INSTALADOS);
#endif
        for (const fs::path& pasta : candidatas)
            if (arquivo::temDados(pasta)) {
                base = pasta;
                break;
            }
    }
    if (base.empty())
        return;

    const auto ambiente = [](const char* nome) -> const char* { return std::getenv(nome); };
    const idioma::Escolha escolha = idioma::escolhe(base, ambiente, arquivo::faltaParaJogar);
    std::cerr << escolha.avisos;
    std::string motivo;
    if (!arquivo::entra(escolha.pasta, base, motivo))
        std::cerr << "veltrane: the game cannot enter " << escolha.pasta.string() << " (" << motivo
                  << "), so it plays in English.\n";
}

}  // namespace

int main()
{
    abrePadroes();
    if (!temTela())
        return 1;
    escolhePastaDeDados();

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

    // The voice speaks each screen unless VELTRANE_VOICE=0 starts the game without it (V turns it
    // on and off while playing). The sound device is opened here, once.
    const char* voz = std::getenv("VELTRANE_VOICE");
    menu.usaSom(voz == nullptr || std::string(voz) != "0");

    Arvore* ar = montaArvore();
    Arvore* const raiz = ar;  // ar walks down the tree; the root is kept only to free it at exit

    // Where clicks count, drawn with the pictures of the game's language. Without that file the
    // game is played with the keys alone, and says so once.
    {
        areas::Areas areas;
        std::string motivo;
        if (areas.le(areas::nomeDoArquivo, motivo))
            menu.setAreas(std::move(areas));
        else
            std::cerr << "veltrane: could not load " << areas::nomeDoArquivo << " (" << motivo
                      << "); clicks and taps do nothing, the keys play as usual.\n";
    }

    // An OpenGL 2.0 context: all the game draws is textured quads.
    sf::ContextSettings ajustes;
    ajustes.majorVersion = 2;
    ajustes.minorVersion = 0;
    // The game's icon on its window (title bar, task bar, window switcher), read like the pictures.
    // Without it the window keeps the desktop's default icon, and nothing more is said: the
    // pictures and the font that the game cannot do without are reported already.
    // A picture larger than any desktop shows is shrunk (see lib/icone.h).
    sf::Image imagemDoIcone;
    std::string motivo;
    const bool temIcone = arquivo::leImagem("Imagens/icone.png", imagemDoIcone, motivo);
    if (temIcone)
        imagemDoIcone = icone::paraJanela(imagemDoIcone);
    sf::RenderWindow window;
    // The window opens at 800x600; F11 makes it cover the screen and brings it back. Each new
    // window is made whole again: its frame limit, its icon and, windowed, its place in the middle
    // of the desktop (without a window manager to place it, SFML alone would not).
    bool telaCheia = false;
    const auto abre = [&] {
        if (telaCheia) {
            sfml::abreTelaCheia(window, "Veltrane", ajustes);
        } else {
            sfml::abreJanela(window, 800, 600, "Veltrane", ajustes);
            sfml::centra(window);
        }
        window.setFramerateLimit(60);
        if (temIcone)
            sfml::poeIcone(window, imagemDoIcone);
    };
    abre();

    // Each frame is drawn at the picture's own 800x600 into `quadro`, then scaled smoothly into
    // whatever size the window has, its proportions kept.
    sf::RenderTexture quadro;
    sfml::criaAlvo(quadro, enquadramento::largura, enquadramento::altura);
    quadro.setSmooth(true);

    while (window.isOpen()) {
        // The close button, clicks, the pointer's moves and F11; resizing and focus are read from
        // the window itself.
        const Eventos eventos = recolhe(window);
        if (eventos.fechar)
            window.close();
        temFoco = window.hasFocus();
        // Escape quits at once, before anything of this frame is drawn.
        if (tecla(sf::Keyboard::Key::Escape))
            break;
        if (eventos.alternaTelaCheia && window.isOpen()) {
            telaCheia = !telaCheia;
            abre();
            temFoco = window.hasFocus();
        }

        // The pointer counts only while the window has the focus, as the keys do, and where the
        // player sees it: on the scaled picture.
        Menu::Ponteiro ponteiro;
        if (temFoco) {
            const sf::Vector2u tamanho = window.getSize();
            if (eventos.movidoPara)
                ponteiro.movidoPara = enquadramento::naFigura(*eventos.movidoPara, tamanho);
            for (const sf::Vector2i& c : eventos.cliques)
                ponteiro.cliques.push_back(enquadramento::naFigura(c, tamanho));
        }
        menu.setPonteiro(std::move(ponteiro));

        quadro.clear(sf::Color::Black);
        menu.Update(quadro, ar);
        quadro.display();
        window.setView(enquadramento::vista(window.getSize()));
        window.clear(sf::Color::Black);
        window.draw(sf::Sprite(quadro.getTexture()));
        window.display();
    }

    apagaArvore(raiz);
    return 0;
}
