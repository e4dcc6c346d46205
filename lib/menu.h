#ifndef VELTRANE_MENU_H
#define VELTRANE_MENU_H

#include <SFML/Graphics.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "arvore.h"
#include "sfml.h"

// The game itself: the picture of the current screen, the answer cursor and the two input delays.
// The frame loop calls Update once per frame; everything time-related counts those calls.
class Menu {
public:
    // Tells whether a key is held right now. The game asks the real keyboard; a test can script it.
    using Teclado = std::function<bool(sf::Keyboard::Key)>;

    // A lambda rather than &sf::Keyboard::isKeyPressed: SFML 2.6 overloads that function (keys and
    // scancodes), and the bare name no longer converts to Teclado.
    explicit Menu(Teclado leTecla = [](sf::Keyboard::Key tecla) { return sf::Keyboard::isKeyPressed(tecla); })
        : teclado(std::move(leTecla))
    {
        std::string faltam;
        temFonte = carregaFonte("lib/autobahn.ttf");
        if (!temFonte)
            faltam = "lib/autobahn.ttf";
        timer = 0;
        timer2 = 0;
        estado = -1;
        // The intro is read once; it stays on screen until the player presses Return.
        if (!textura.loadFromFile("Imagens/Intro.png"))
            faltam += (faltam.empty() ? "" : " and ") + std::string("Imagens/Intro.png");
        sprite.setTexture(textura, true);
        sprite.setPosition({0, 0});
        // Started from another folder, the game finds none of its files and shows a black window:
        // the player is told why, once, and the game goes on as it is.
        if (!faltam.empty())
            avisaFalta(faltam);
    }

    // One game, one controller: a copy's sprite would still draw the original's texture, and a
    // move would leave it pointing at the moved-from one.
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // One frame: keys move the cursor and, on confirm, R down the tree; then the current screen's
    // picture is drawn with the cursor on top. R must point to a node.
    void Update(sf::RenderTarget& janela, Arvore*& R)
    {
        const std::string cursor = avanca(R);
        mostraTela(R->getInfo());
        desenha(janela, cursor);
    }

    // The keys and the state of one frame, without pictures: returns the cursor text to draw in
    // this frame. A cursor move shows only from the next frame on, since the text is built first.
    std::string avanca(Arvore*& R)
    {
        std::ostringstream cursor;

        // Start gate: Return leaves the intro, and the game starts in this very frame.
        if (estado == -1 && teclado(sf::Keyboard::Key::Enter))
            estado = 0;
        if (estado == -1)
            return cursor.str();

        // The cursor points at answer 0 ("no"), or ten spaces further right at answer 1 ("yes").
        if (estado == 0)
            cursor << ">";
        if (estado == 1)
            cursor << "          >";

        // Right, then Left, each at most once per 0.2 s of frames (12 frames). Since Right resets
        // the delay, holding both moves the cursor as Right alone would.
        if (teclado(sf::Keyboard::Key::Right) && timer > 0.2) {
            estado += 1;
            timer = 0;
        }
        if (teclado(sf::Keyboard::Key::Left) && timer > 0.2) {
            estado -= 1;
            timer = 0;
        }
        // With two answers, either arrow toggles the selection.
        if (estado > 1)
            estado = 0;
        if (estado < 0)
            estado = 1;

        // Confirm, at most once per 0.5 s of frames (30 frames): "yes" leads to the smaller
        // screen, "no" to the larger one. A final screen has neither and stays; the cursor goes
        // back to "no" in any case.
        if (teclado(sf::Keyboard::Key::Enter) && estado == 1 && timer2 > 0.5f) {
            if (R->getEsquerda() != nullptr)
                R = R->getEsquerda();
            estado = 0;
            timer2 = 0;
        }
        if (teclado(sf::Keyboard::Key::Enter) && estado == 0 && timer2 > 0.5f) {
            if (R->getDireita() != nullptr)
                R = R->getDireita();
            estado = 0;
            timer2 = 0;
        }

        // Both delays advance by one frame. The sum is taken in double and stored in float: the
        // 12th step is then the first above 0.2, the 30th the first above 0.5.
        timer = timer + 0.016666666666666666;
        timer2 = timer2 + 0.016666666666666666;
        return cursor.str();
    }

    int getEstado() const { return estado; }

private:
    // Puts the picture of screen n in textura. The intro stays up at the root until the game has
    // started. A file is decoded only when the screen changed or the file changed on disk since the
    // last attempt, so a screen that stays up costs one stat per frame, and a missing or broken
    // file keeps the previous picture and is tried again once it is written.
    void mostraTela(int n)
    {
        if (n < 1 || n > 59 || (n == 4 && estado == -1))
            return;
        const std::string caminho = "Imagens/" + std::to_string(n) + ".png";
        const Carimbo agora = carimbo(caminho);
        if (n == telaTentada && agora == carimboTentado)
            return;
        telaTentada = n;
        carimboTentado = agora;
        // A failed load leaves textura as it was.
        (void)textura.loadFromFile(caminho);
        // The rectangle follows the picture, so the whole of it is drawn, whatever its size.
        sprite.setTexture(textura, true);
        sprite.setPosition({0, 0});
    }

    // The font library reads a font's glyphs lazily, from the bytes it was given; loaded from a file,
    // those bytes are the file mapped into memory, and a font file rewritten or truncated while the
    // game runs crashed it at the next new glyph. So the file is read once into bytesDaFonte, which
    // the game owns and which outlives font. Returns whether the font could be loaded.
    bool carregaFonte(const std::string& caminho)
    {
        std::ifstream arquivo(caminho, std::ios::binary);
        bytesDaFonte.assign(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
        return !bytesDaFonte.empty() && sfml::abreFonte(font, bytesDaFonte.data(), bytesDaFonte.size());
    }

    static void avisaFalta(const std::string& arquivos)
    {
        std::error_code erro;
        const std::filesystem::path pasta = std::filesystem::current_path(erro);
        std::cerr << "veltrane: could not load " << arquivos << ", looked for relative to "
                  << (erro ? std::string("the working directory") : pasta.string() + " (the working directory)")
                  << ".\nveltrane: start the game from the folder that holds Imagens/ and lib/: from the repo"
                     " root, ./build/veltrane; or cd build && ./veltrane\n";
    }

    void desenha(sf::RenderTarget& janela, const std::string& cursor)
    {
        janela.draw(sprite);
        // Without its font the cursor is not drawn at all (SFML 3 would abort on such a text).
        if (!temFonte)
            return;
        sf::Text texto = sfml::texto(font, cursor, 40);
        texto.setFillColor(sf::Color::Yellow);
        texto.setPosition({50, 450});
        janela.draw(texto);
    }

    // What the file system says of a picture file: enough to see that it was written anew. One
    // stat gives both the size and the date.
    struct Carimbo {
        bool existe = false;
        std::int64_t tamanho = 0;
        std::int64_t segundos = 0;
        long nanossegundos = 0;
        bool operator==(const Carimbo& c) const
        {
            return existe == c.existe && tamanho == c.tamanho && segundos == c.segundos &&
                   nanossegundos == c.nanossegundos;
        }
    };

    static Carimbo carimbo(const std::string& caminho)
    {
        struct stat dados;
        if (stat(caminho.c_str(), &dados) != 0)
            return Carimbo{};
        Carimbo c;
        c.existe = true;
        c.tamanho = dados.st_size;
        c.segundos = dados.st_mtime;
#ifndef _WIN32
        // Windows' stat dates a file to the second only.
        c.nanossegundos = dados.st_mtim.tv_nsec;
#endif
        return c;
    }

    std::vector<char> bytesDaFonte;  // declared before font, so that it outlives it
    sf::Font font;
    bool temFonte = false;  // whether font loaded: without it no text is drawn
    sf::Texture textura;
    sf::Sprite sprite{textura};
    float timer;   // since the last cursor move, in seconds of frames
    float timer2;  // since the last confirm, in seconds of frames
    int estado;    // -1 intro, 0 answer "no" selected, 1 answer "yes" selected

    Teclado teclado;
    int telaTentada = 0;  // the screen whose file was last tried; 0: none yet
    Carimbo carimboTentado;
};

#endif
