#ifndef VELTRANE_MENU_H
#define VELTRANE_MENU_H

#include <SFML/Graphics.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "areas.h"
#include "arquivo.h"
#include "arvore.h"
#include "sfml.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

// The game itself: the picture of the current screen, the answer cursor and the two input delays.
// The frame loop calls Update once per frame; everything time-related counts those calls.
class Menu {
public:
    // Tells whether a key is held right now. The game asks the real keyboard; a test can script it.
    using Teclado = std::function<bool(sf::Keyboard::Key)>;

    // What the pointer did since the previous frame, in the picture's own pixels (the window's
    // scaling undone): where its last move ended, and every click, in order. The frame loop gives
    // it only while the window has the focus, like the keys.
    struct Ponteiro {
        std::optional<sf::Vector2f> movidoPara;
        std::vector<sf::Vector2f> cliques;
    };

    // A lambda rather than &sf::Keyboard::isKeyPressed: SFML 2.6 overloads that function (keys and
    // scancodes), and the bare name no longer converts to Teclado.
    explicit Menu(Teclado leTecla = [](sf::Keyboard::Key tecla) { return sf::Keyboard::isKeyPressed(tecla); })
        : teclado(std::move(leTecla))
    {
        std::vector<std::pair<std::string, std::string>> falhas;  // file, why
        std::string motivo;
        if (!carregaFonte("lib/autobahn.ttf", motivo))
            falhas.emplace_back("lib/autobahn.ttf", motivo);
        timer = 0;
        timer2 = 0;
        estado = -1;
        // The intro is read once; it stays on screen until the player presses Return.
        if (leImagem("Imagens/Intro.png", imagem, motivo) && carrega(textura, imagem, motivo))
            telaNaTextura = 0;
        else
            falhas.emplace_back("Imagens/Intro.png", motivo);
        // The textures of the next pictures are made now, at the intro's size, so that preparing a
        // picture of that size only fills one in place.
        for (Proxima& p : proximas)
            if (textura.getSize().x > 0)
                sfml::criaTextura(p.textura, textura.getSize().x, textura.getSize().y);
        sprite.setTexture(textura, true);
        sprite.setPosition({0, 0});
        // Started from another folder, or with a file that cannot be used, the game shows a black
        // window: the player is told which files and why, once, and the game goes on as it is.
        if (!falhas.empty())
            avisaFalta(falhas);
    }

    // One game, one controller: a copy's sprite would still draw the original's texture, and a
    // move would leave it pointing at the moved-from one.
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // One frame: keys move the cursor and, on confirm, R down the tree; then the current screen's
    // picture is put on screen and drawn with the cursor on top. A frame that had no picture to
    // load prepares, at most one step at a time, the pictures of the screens that can come next.
    // R must point to a node.
    void Update(sf::RenderTarget& janela, Arvore*& R)
    {
        const std::string cursor = avanca(R);
        if (!mostraTela(R->getInfo()))
            preparaProximas(*R);
        desenha(janela, cursor);
    }

    // The keys and the state of one frame, without pictures: returns the cursor text to draw in
    // this frame. A cursor move shows only from the next frame on, since the text is built first.
    std::string avanca(Arvore*& R)
    {
        std::ostringstream cursor;

        // The pointer's doings since the last frame count once, on the screen they were done on.
        const Ponteiro p = std::exchange(ponteiro, Ponteiro{});

        // Start gate: Return, or a click on the intro's start button, leaves the intro, and the
        // game starts in this very frame. That click is spent: it answers nothing.
        const bool naIntro = estado == -1;
        if (estado == -1 && (teclado(sf::Keyboard::Key::Enter) || clicou(p, areas::intro, areas::Alvo::comeca)))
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

        // The pointer, on a question only (a final screen has no answers to point at): moving it
        // over an answer puts the cursor there; a click on one chooses it and confirms it as
        // Return does. One click, one answer: the first click on an answer is the one.
        bool clique = false;
        if (!naIntro && (R->getEsquerda() != nullptr || R->getDireita() != nullptr)) {
            if (p.movidoPara)
                if (const std::optional<areas::Alvo> a = areasDeClique.alvoEm(R->getInfo(), *p.movidoPara))
                    estado = *a == areas::Alvo::sim ? 1 : 0;
            for (const sf::Vector2f& c : p.cliques)
                if (const std::optional<areas::Alvo> a = areasDeClique.alvoEm(R->getInfo(), c)) {
                    estado = *a == areas::Alvo::sim ? 1 : 0;
                    clique = true;
                    break;
                }
        }

        // Confirm, at most once per 0.5 s of frames (30 frames): "yes" leads to the smaller
        // screen, "no" to the larger one. A final screen has neither and stays; the cursor goes
        // back to "no" in any case. A click confirms under the same delay; a click that comes
        // too soon only chooses.
        if ((teclado(sf::Keyboard::Key::Enter) || clique) && estado == 1 && timer2 > 0.5f) {
            if (R->getEsquerda() != nullptr)
                R = R->getEsquerda();
            estado = 0;
            timer2 = 0;
        }
        if ((teclado(sf::Keyboard::Key::Enter) || clique) && estado == 0 && timer2 > 0.5f) {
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

    // Where clicks count on each screen (areas::Areas): none until they are given.
    void setAreas(areas::Areas a) { areasDeClique = std::move(a); }
    // The pointer's doings for the next frame.
    void setPonteiro(Ponteiro p) { ponteiro = std::move(p); }

    // The screens whose pictures are in a texture, ready to draw: the one on screen first (0 for the
    // intro), then those prepared for the screens that can come next. Never more than three.
    std::vector<int> telasGuardadas() const
    {
        std::vector<int> telas;
        if (telaNaTextura >= 0)
            telas.push_back(telaNaTextura);
        for (const Proxima& p : proximas)
            if (p.etapa == Etapa::pronta)
                telas.push_back(p.tela);
        return telas;
    }

private:
    // Whether one of the frame's clicks fell on that area of that screen.
    bool clicou(const Ponteiro& p, int tela, areas::Alvo alvo) const
    {
        for (const sf::Vector2f& c : p.cliques)
            if (areasDeClique.alvoEm(tela, c) == alvo)
                return true;
        return false;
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

    // How far a picture that can come next has been prepared.
    enum class Etapa { vazia, decodificada, pronta, falhou };
    struct Proxima {
        int tela = 0;  // its screen; 0: none
        Carimbo carimbo;  // its file as it was when read
        Etapa etapa = Etapa::vazia;
        std::string motivo;  // why its file could not be used, when etapa is falhou
        sf::Texture textura;
    };

    // Puts the picture of screen n in textura. The intro stays up at the root until the game has
    // started. A screen that stays up costs one stat per frame; its file is read again only when
    // it changed on disk, so a picture rewritten shows on the next frame, and a missing or broken
    // file keeps the previous picture and is tried again once it is written. A screen that comes
    // up was most often prepared ahead from the very same file: it then only swaps textures.
    // Returns whether it did this frame's piece of work.
    bool mostraTela(int n)
    {
        if (n < 1 || n > 59 || (n == 4 && estado == -1))
            return false;
        const std::string caminho = caminhoDaTela(n);
        const Carimbo agora = carimbo(caminho);
        if (n == telaTentada && agora == carimboTentado)
            return false;
        telaTentada = n;
        carimboTentado = agora;

        // Prepared from the file as it still is: on screen without reading anything. A file written
        // since it was prepared, or missing then, is read now instead, like any other.
        for (Proxima& p : proximas) {
            if (p.tela != n || !(p.carimbo == agora))
                continue;
            // Confirmed before its upload (only the intro can be left that fast).
            if (p.etapa == Etapa::decodificada)
                envia(p);
            if (p.etapa == Etapa::pronta) {
                textura.swap(p.textura);
                telaNaTextura = n;
                // The previous picture's texture is kept, to be filled again in place.
                p.tela = 0;
                p.etapa = Etapa::vazia;
                sprite.setTexture(textura, true);
                sprite.setPosition({0, 0});
                return true;
            }
            // The same unusable file, found so when it was prepared: the previous picture stays.
            if (p.etapa == Etapa::falhou && agora.existe) {
                avisaTela(caminho, p.motivo);
                return true;
            }
        }

        // A failed load leaves textura as it was; it is said once, until the file changes. Whatever
        // was prepared of this screen is stale.
        for (Proxima& p : proximas)
            if (p.tela == n) {
                p.tela = 0;
                p.etapa = Etapa::vazia;
            }
        descartaDecodificada();
        std::string motivo;
        if (leImagem(caminho, imagem, motivo) && carrega(textura, imagem, motivo)) {
            telaNaTextura = n;
            // The rectangle follows the picture, so the whole of it is drawn, whatever its size.
            sprite.setTexture(textura, true);
            sprite.setPosition({0, 0});
        } else {
            avisaTela(caminho, motivo);
        }
        return true;
    }

    // Prepares the pictures of the screens that can come next (the root's during the intro, else the
    // two answers'), one step per frame: reading and decoding one file, or uploading one decoded
    // picture into its texture. When both are ready, one of their files is looked at per frame, so a
    // picture written or rewritten since it was prepared is prepared again.
    void preparaProximas(const Arvore& R)
    {
        int telas[2] = {0, 0};
        if (estado == -1) {
            telas[0] = R.getInfo();
        } else {
            if (R.getEsquerda() != nullptr)
                telas[0] = R.getEsquerda()->getInfo();
            if (R.getDireita() != nullptr)
                telas[1] = R.getDireita()->getInfo();
        }
        const auto valida = [](int n) { return n >= 1 && n <= 59; };

        // Each screen keeps the place that already holds it; the others take a place holding neither.
        Proxima* lugar[2] = {nullptr, nullptr};
        for (int k = 0; k < 2; k++)
            for (Proxima& p : proximas)
                if (valida(telas[k]) && p.tela == telas[k])
                    lugar[k] = &p;
        for (int k = 0; k < 2; k++) {
            if (!valida(telas[k]) || lugar[k] != nullptr)
                continue;
            for (Proxima& p : proximas) {
                if (&p == lugar[0] || &p == lugar[1])
                    continue;
                p.tela = telas[k];
                p.etapa = Etapa::vazia;
                lugar[k] = &p;
                break;
            }
        }

        // A place no next screen holds is free: its texture stays, to be filled again in place.
        for (Proxima& p : proximas)
            if (&p != lugar[0] && &p != lugar[1]) {
                p.tela = 0;
                p.etapa = Etapa::vazia;
            }

        // One step: first the upload of a decoded picture (imagem holds one at a time), then a decode.
        for (Proxima* p : lugar)
            if (p != nullptr && p->etapa == Etapa::decodificada) {
                envia(*p);
                return;
            }
        for (Proxima* p : lugar)
            if (p != nullptr && p->etapa == Etapa::vazia) {
                prepara(*p);
                return;
            }
        Proxima* vista = lugar[vez++ % 2];
        if (vista != nullptr && !(carimbo(caminhoDaTela(vista->tela)) == vista->carimbo))
            vista->etapa = Etapa::vazia;
    }

    // Reads and decodes screen p.tela's file into imagem. A file that is not there is not tried
    // (nor reported) now: it is when its screen comes up, if it is still missing.
    void prepara(Proxima& p)
    {
        const std::string caminho = caminhoDaTela(p.tela);
        p.carimbo = carimbo(caminho);
        if (!p.carimbo.existe) {
            p.etapa = Etapa::falhou;
            return;
        }
        descartaDecodificada();
        p.etapa = leImagem(caminho, imagem, p.motivo) ? Etapa::decodificada : Etapa::falhou;
    }

    // Uploads imagem, decoded for p, into p's texture.
    void envia(Proxima& p) { p.etapa = carrega(p.textura, imagem, p.motivo) ? Etapa::pronta : Etapa::falhou; }

    // imagem is about to be decoded into: a picture decoded but not yet uploaded is lost.
    void descartaDecodificada()
    {
        for (Proxima& p : proximas)
            if (p.etapa == Etapa::decodificada)
                p.etapa = Etapa::vazia;
    }

    // Reads the picture file at caminho and decodes it into imagem, if it is a picture this
    // graphics driver can hold. Checking and decoding the file is arquivo::leImagem's. Returns
    // whether it could; on failure, motivo says why and imagem holds nothing to show.
    static bool leImagem(const std::string& caminho, sf::Image& imagem, std::string& motivo)
    {
        if (!arquivo::leImagem(caminho, imagem, motivo))
            return false;
        if (imagem.getSize().x > sf::Texture::getMaximumSize() || imagem.getSize().y > sf::Texture::getMaximumSize()) {
            motivo = "too large for this graphics driver";
            return false;
        }
        return true;
    }

    // Puts imagem into t: in place when the sizes match, so no texture is made anew.
    static bool carrega(sf::Texture& t, const sf::Image& imagem, std::string& motivo)
    {
        if (t.getSize() == imagem.getSize() && t.getSize().x > 0) {
            t.update(imagem);
            return true;
        }
        if (t.loadFromImage(imagem))
            return true;
        motivo = "could not be made a texture";
        return false;
    }

    static void avisaTela(const std::string& caminho, const std::string& motivo)
    {
        std::cerr << "veltrane: could not load " << caminho << " (" << motivo
                  << "); the previous picture stays on screen.\n";
    }

    static std::string caminhoDaTela(int n) { return "Imagens/" + std::to_string(n) + ".png"; }

    // The font library reads a font's glyphs lazily, from the bytes it was given; loaded from a file,
    // those bytes are the file mapped into memory, and a font file rewritten or truncated while the
    // game runs crashed it at the next new glyph. So the file is read once into bytesDaFonte, which
    // the game owns and which outlives font. Returns whether the font could be loaded.
    //
    // The file is read only through arquivo::le: a regular file of at most 16 MiB.
    bool carregaFonte(const std::string& caminho, std::string& motivo)
    {
        if (!arquivo::le(caminho, arquivo::limiteDaFonte, bytesDaFonte, motivo))
            return false;
        std::ostringstream dito;  // FreeType's complaint: the reason below says it
        std::streambuf* antes = sf::err().rdbuf(dito.rdbuf());
        const bool lida = sfml::abreFonte(font, bytesDaFonte.data(), bytesDaFonte.size());
        sf::err().rdbuf(antes);
        if (!lida) {
            motivo = "not a font";
            bytesDaFonte.clear();
            bytesDaFonte.shrink_to_fit();
        }
        return lida;
    }

    static void avisaFalta(const std::vector<std::pair<std::string, std::string>>& falhas)
    {
        std::error_code erro;
        const std::filesystem::path pasta = std::filesystem::current_path(erro);
        std::string arquivos;
        bool faltam = false, estragados = false;
        for (const auto& [caminho, motivo] : falhas) {
            arquivos += (arquivos.empty() ? "" : " and ") + caminho + " (" + motivo + ")";
            (motivo == "missing" ? faltam : estragados) = true;
        }
        std::cerr << "veltrane: could not load " << arquivos << ", looked for relative to "
                  << (erro ? std::string("the working directory") : pasta.string() + " (the working directory)")
                  << ".\n"
                  << arquivo::conselho(faltam, estragados);
    }

    void desenha(sf::RenderTarget& janela, const std::string& cursor)
    {
        janela.draw(sprite);
        // Without its font the game draws no cursor at all: a font that failed to load still leaves
        // a speck where the text would be in SFML 2, and SFML 3 aborts on such a text.
        if (bytesDaFonte.empty())
            return;
        sf::Text texto = sfml::texto(font, cursor, 40);
        texto.setFillColor(sf::Color::Yellow);
        texto.setPosition({50, 450});
        janela.draw(texto);
    }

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
    sf::Texture textura;  // the picture on screen
    sf::Sprite sprite{textura};
    float timer;   // since the last cursor move, in seconds of frames
    float timer2;  // since the last confirm, in seconds of frames
    int estado;    // -1 intro, 0 answer "no" selected, 1 answer "yes" selected

    Teclado teclado;
    areas::Areas areasDeClique;
    Ponteiro ponteiro;
    int telaTentada = 0;  // the screen whose file was last tried; 0: none yet
    Carimbo carimboTentado;
    int telaNaTextura = -1;  // the screen whose picture textura holds: 0 the intro, -1 none

    // The pictures of the two screens that can come next, and the one decode buffer: with textura,
    // three textures and one image, reused from screen to screen, whatever the length of the game.
    std::array<Proxima, 2> proximas;
    sf::Image imagem;
    unsigned vez = 0;  // whose file the next look is at, once both are prepared
};

// By default glibc hands a freed block the size of a decoded picture back to the system, and the
// next decode faults it in again, page by page: that cost more than a whole frame here. The game
// asks it at start to keep such blocks in its heap instead; what stays mapped is at most what one
// decode uses at once (a few MiB for an 800x600 picture). Other C libraries are left as they are.
inline void fixaAlocador()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

#endif
