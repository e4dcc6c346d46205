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

#include "monitores.h"
// Last: Xlib's macros (None, Bool, Status, ...) would break the C++ headers above.
#include "x11.h"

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

// The desktop's screens, the main one first; SFML's desktop mode where the system lists none.
std::vector<monitores::Retangulo> telasDoDesktop()
{
#if defined(VELTRANE_X11)
    std::vector<monitores::Retangulo> telas = x11::telas();
#elif defined(_WIN32)
    std::vector<monitores::Retangulo> telas = monitores::doWindows();
#else
    std::vector<monitores::Retangulo> telas;
#endif
    if (telas.empty()) {
        const sf::Vector2u tamanho = sfml::tamanhoDoDesktop();
        telas.push_back({0, 0, static_cast<int>(tamanho.x), static_cast<int>(tamanho.y)});
    }
    return telas;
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
    if (!x11::temTela())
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
    // The window opens at 800x600 in the middle of the main screen; F11 makes it cover the screen
    // it is on, and brings it back to the middle of that screen. Each new window is made whole
    // again: its place (without a window manager to place it, SFML alone would put it below the
    // bottom of a 1920x1080 screen, or in its corner), its frame limit and its icon.
    bool telaCheia = false;
    const auto abre = [&] {
        const std::vector<monitores::Retangulo> telas = telasDoDesktop();
        monitores::Retangulo tela = telas.front();
        if (window.isOpen()) {
            const sf::Vector2i lugar = window.getPosition();
            const sf::Vector2u tamanho = window.getSize();
            tela = *monitores::daJanela(telas, {lugar.x, lugar.y, static_cast<int>(tamanho.x), static_cast<int>(tamanho.y)});
        }
        if (telaCheia) {
            sfml::abreSemMoldura(window, {tela.x, tela.y}, static_cast<unsigned>(tela.largura),
                                 static_cast<unsigned>(tela.altura), "Veltrane", ajustes);
            x11::pedeTelaCheia(sfml::alcaDe(window));
        } else {
            sfml::abreJanela(window, 800, 600, "Veltrane", ajustes);
            const monitores::Retangulo meio = monitores::noMeio(tela, 800, 600);
            window.setPosition({meio.x, meio.y});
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
