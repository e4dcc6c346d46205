#ifndef VELTRANE_MENU_H
#define VELTRANE_MENU_H

#include <SFML/Graphics.hpp>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "acervo.h"
#include "areas.h"
#include "arvore.h"
#include "sfml.h"
#include "voz.h"

// The game itself: the picture of the current screen, the answer cursor and the two input delays,
// and what the voice says. The frame loop calls Update once per frame; everything time-related
// counts those calls.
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
        // The font and the intro are loaded by acervo, before this body runs.
        timer = 0;
        timer2 = 0;
        estado = -1;
        sprite.setTexture(acervo.figura(), true);
        sprite.setPosition({0, 0});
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
        const bool mostrou = mostraTela(R->getInfo());
        const bool disse = diz();
        if (!mostrou && !disse)
            preparaProximas(*R);
        desenha(janela, cursor);
    }

    // The keys and the state of one frame, and what the voice is asked (getFala), without pictures
    // or sound: returns the cursor text to draw in this frame. A cursor move shows only from the
    // next frame on, since the text is built first.
    std::string avanca(Arvore*& R)
    {
        const Arvore* antes = R;
        const int estadoAntes = estado;
        const std::string cursor = regras(R);
        escolheFala(antes, estadoAntes, *R);
        return cursor;
    }

    int getEstado() const { return estado; }

    // What the voice is asked to do in one frame: say a screen's clip (0: the intro), say an answer
    // word (1 "yes", 0 "no"), or be silent (the voice turned off).
    struct Fala {
        enum class Tipo { tela, resposta, silencio };
        Tipo tipo = Tipo::silencio;
        int valor = 0;
        bool operator==(const Fala& f) const { return tipo == f.tipo && valor == f.valor; }
    };
    // What this frame asked of the voice, if anything: set by avanca, acted on by Update.
    const std::optional<Fala>& getFala() const { return fala; }
    bool getVozLigada() const { return vozLigada; }

    // The voice may use the sound device; it starts turned on or off (V turns it either way). Until
    // this is called the voice's choices are made frame by frame but nothing is played, and no
    // sound device is opened: the rules alone can be tested without one.
    void usaSom(bool ligada)
    {
        somPermitido = true;
        vozLigada = ligada;
        if (ligada)
            abreVoz();
    }

    // Where clicks count on each screen (areas::Areas): none until they are given.
    void setAreas(areas::Areas a) { areasDeClique = std::move(a); }
    // The pointer's doings for the next frame.
    void setPonteiro(Ponteiro p) { ponteiro = std::move(p); }

    // The screens whose pictures are in a texture, ready to draw: the one on screen first (0 for the
    // intro), then those prepared for the screens that can come next. Never more than three.
    std::vector<int> telasGuardadas() const { return acervo.telasGuardadas(); }
    // The same for the clips.
    std::vector<int> sonsGuardados() const { return acervo.sonsGuardados(); }

private:
    // The keys, the pointer and the two delays: the whole of the game's rules.
    std::string regras(Arvore*& R)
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

    // What the voice says in this frame, once the rules have run. A screen's clip when its screen
    // comes up (the intro in the first frame); the answer under the cursor when the cursor moves on a
    // question, so that a child hears what Return will confirm; the screen again on R; silence, or
    // the screen again, when V turns the voice off or on. R and V act once per press, as they go
    // down: a held key does not repeat. The voice turned off says nothing at all.
    void escolheFala(const Arvore* antes, int estadoAntes, const Arvore& R)
    {
        fala.reset();
        const bool r = teclado(sf::Keyboard::Key::R), v = teclado(sf::Keyboard::Key::V);
        const bool repete = r && !rPresa, alterna = v && !vPresa;
        rPresa = r;
        vPresa = v;

        const int tela = estado == -1 ? 0 : R.getInfo();
        const bool novaTela = tela != telaFalada;
        telaFalada = tela;
        if (alterna) {
            vozLigada = !vozLigada;
            if (vozLigada && somPermitido)
                abreVoz();
        }
        if (!vozLigada) {
            if (alterna)
                fala = Fala{Fala::Tipo::silencio, 0};
            return;
        }
        const bool pergunta = R.getEsquerda() != nullptr || R.getDireita() != nullptr;
        if (novaTela || repete || alterna)
            fala = Fala{Fala::Tipo::tela, tela};
        else if (estado != estadoAntes && &R == antes && estadoAntes != -1 && pergunta)
            fala = Fala{Fala::Tipo::resposta, estado};
    }

    // Opens the sound device and the clips, the first time the voice is on; without a device the
    // game plays silently (Voz says so once).
    void abreVoz()
    {
        if (voz.abre())
            acervo.abreSons();
    }

    // Does what this frame asked of the voice. A screen's clip is most often prepared already; one
    // that could not be read leaves its screen silent. Returns whether it read anything.
    bool diz()
    {
        if (!fala || !voz.aberta())
            return false;
        bool leu = false;
        const sf::SoundBuffer* clipe = nullptr;
        switch (fala->tipo) {
        case Fala::Tipo::tela:
            leu = acervo.mostraSom(fala->valor);
            clipe = acervo.somDaTela(fala->valor);
            break;
        case Fala::Tipo::resposta:
            clipe = acervo.somDaResposta(fala->valor);
            break;
        case Fala::Tipo::silencio:
            break;
        }
        if (clipe != nullptr)
            voz.diz(*clipe);
        else
            voz.cala();
        return leu;
    }

    // Whether one of the frame's clicks fell on that area of that screen.
    bool clicou(const Ponteiro& p, int tela, areas::Alvo alvo) const
    {
        for (const sf::Vector2f& c : p.cliques)
            if (areasDeClique.alvoEm(tela, c) == alvo)
                return true;
        return false;
    }

    // Puts the picture of screen n on screen. The intro stays up at the root until the game has
    // started. Showing it, and everything about its file, is acervo's. Returns whether it did this
    // frame's piece of work.
    bool mostraTela(int n)
    {
        if (n < 1 || n > 59 || (n == 4 && estado == -1))
            return false;
        if (!acervo.mostraTela(n))
            return false;
        // The rectangle follows the picture, so the whole of it is drawn, whatever its size.
        sprite.setTexture(acervo.figura(), true);
        sprite.setPosition({0, 0});
        return true;
    }

    // The screens that can come next (the root's during the intro, else the two answers') are
    // prepared ahead by acervo, one step per frame.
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
        acervo.preparaProximas(valida(telas[0]) ? telas[0] : 0, valida(telas[1]) ? telas[1] : 0);
    }

    void desenha(sf::RenderTarget& janela, const std::string& cursor)
    {
        janela.draw(sprite);
        // Without its font the game draws no cursor at all: a font that failed to load still leaves
        // a speck where the text would be in SFML 2, and SFML 3 aborts on such a text.
        const sf::Font* font = acervo.fonteDoCursor();
        if (font == nullptr)
            return;
        sf::Text texto = sfml::texto(*font, cursor, 40);
        texto.setFillColor(sf::Color::Yellow);
        texto.setPosition({50, 450});
        janela.draw(texto);
    }

    Acervo acervo;  // the font and the pictures: the one on screen and the next ones
    sf::Sprite sprite{acervo.figura()};
    float timer;   // since the last cursor move, in seconds of frames
    float timer2;  // since the last confirm, in seconds of frames
    int estado;    // -1 intro, 0 answer "no" selected, 1 answer "yes" selected

    Teclado teclado;
    areas::Areas areasDeClique;
    Ponteiro ponteiro;

    // The voice: declared after acervo, so that the clip being said stops before its buffer goes.
    Voz voz;
    std::optional<Fala> fala;  // what this frame asked of the voice
    bool vozLigada = true;      // the player's choice (V)
    bool somPermitido = false;  // whether the sound device may be used at all (usaSom)
    int telaFalada = -1;        // the screen whose clip was last asked for (0 the intro), or -1
    bool rPresa = false, vPresa = false;  // R and V in the previous frame
};

#endif
