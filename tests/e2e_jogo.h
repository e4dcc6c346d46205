#ifndef VELTRANE_TESTS_E2E_JOGO_H
#define VELTRANE_TESTS_E2E_JOGO_H

// One game in one virtual display, played as a player plays it and held to its pictures: the
// scenarios' fixture, JogoReal, and its variants (started from an empty folder, in a language).

#include "e2e_teclas.h"

namespace e2e {

// One game in one virtual display: started by SetUp, ended by the scenario or, failing that, by
// TearDown with Escape as a player would. Its console output goes to e2e/<test>.log in the build
// folder, screenshots of failed steps to e2e/<test>-<step>.png beside it.
class JogoReal : public testing::Test, public TeclasX {
protected:
    void SetUp() override
    {
        fs::create_directories(saida);
        XSetErrorHandler(anotaErroX);
        ASSERT_TRUE(iniciaXvfb()) << "could not start a virtual X display (Xvfb)";
        // The cursor's boxes are measured in this display, before the game uses it.
        setenv("DISPLAY", (":" + std::to_string(numero)).c_str(), 1);
        caixasDoCursor();
        ASSERT_TRUE(iniciaJogo()) << "could not start " << comando();
        ASSERT_TRUE(achaJanela()) << "the game opened no window within " << limiteDeInicio().count() << " s\n"
                                  << arquivoTexto(log());
        // The game takes keys only while its window has the keyboard focus. On a desktop the
        // window manager focuses a new window; this bare Xvfb runs none. SFML's own X11 window
        // happens to take the focus as it opens, but a build of the game that does not (another
        // SFML, or the Windows build under Wine) gets it here, as a window manager would give it.
        ASSERT_TRUE(daFoco(janela)) << "could not give the game's window the keyboard focus";
        ASSERT_TRUE(esperaInicio(Relogio::now() + limiteDeInicio()));
    }

    // What the game shows first: the intro, unless a scenario expects otherwise.
    virtual bool esperaInicio(Relogio::time_point ate)
    {
        return espera(intro, Seta::nenhum, "the intro after start-up", ate);
    }

    void TearDown() override
    {
        if (jogo > 0 && !fim) {
            // Every scenario ends as a player ends the game, and the game must end cleanly.
            if (!HasFailure()) {
                EXPECT_EQ(saiComEscape(), "exit status 0") << arquivoTexto(log());
            }
        }
        if (jogo > 0 && !fim) {
            kill(jogo, SIGKILL);
            wait4(jogo, nullptr, 0, &uso);
        }
        if (HasFailure())
            std::cout << "game's console output (" << log().string() << "):\n" << arquivoTexto(log()) << "\n";
        if (x)
            XCloseDisplay(x);
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
    }

    fs::path log() const { return saida / (agora() + ".log"); }

    // -------------------------------------------------------------------------------------------
    // The pointer

    // An area of a screen, in the picture's pixels, as the game of the scenario's language reads
    // its areas; and its middle.
    sf::IntRect areaDe(int tela, areas::Alvo alvo) const
    {
        areas::Areas lidas;
        std::string motivo;
        if (!lidas.le((dadosDoIdioma() / areas::nomeDoArquivo).string(), motivo))
            ADD_FAILURE() << "cannot read the areas of " << dadosDoIdioma() << ": " << motivo;
        for (const areas::Area& a : lidas.getLista())
            if (a.tela == tela && a.alvo == alvo)
                return a.retangulo;
        ADD_FAILURE() << "no area \"" << areas::nome(alvo) << "\" on " << nomeDaTela(tela);
        return {};
    }
    sf::Vector2f centroDa(int tela, areas::Alvo alvo) const
    {
        const sf::IntRect a = areaDe(tela, alvo);
        return {sfml::esquerda(a) + sfml::largura(a) / 2.f, sfml::topo(a) + sfml::altura(a) / 2.f};
    }

    // -------------------------------------------------------------------------------------------
    // Keys and screens

    // Nothing may change: the window keeps showing `tela` with `cursor` for a while.
    bool ficaEm(int tela, Seta cursor, const std::string& passo)
    {
        const auto ate = Relogio::now() + 1500ms;
        while (Relogio::now() < ate) {
            if (!mostra(tela, cursor)) {
                falha(passo, nomeDaTela(tela) + " with " + nome(cursor) + ", unchanged");
                return false;
            }
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }

    // Gives the drawing area this size, at the screen's top-left corner, as a player resizing the
    // window would: the window around it grows by what its frame takes (Wine draws one). Here the
    // X server is asked directly, as a window manager does; a scenario whose program ignores that
    // drags the window's own frame instead.
    virtual void redimensionaArea(unsigned largura, unsigned altura)
    {
        XWindowAttributes j{}, a{};
        const Window area = areaDoJogo();
        XGetWindowAttributes(x, janela, &j);
        XGetWindowAttributes(x, area, &a);
        Window filho = 0;
        int ox = 0, oy = 0;
        XTranslateCoordinates(x, area, janela, 0, 0, &ox, &oy, &filho);
        XMoveResizeWindow(x, janela, -ox, -oy, largura + (j.width - a.width), altura + (j.height - a.height));
        XSync(x, False);
    }

    // Finds the game's window again, after it made a new one (F11 does), and gives it the focus as
    // a window manager would.
    bool achaJanelaNova(Window antiga)
    {
        const auto ate = Relogio::now() + limite;
        while (Relogio::now() < ate) {
            janela = 0;
            if (achaJanela() && janela != antiga && daFoco(janela))
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Polls the window until it shows `tela` with `cursor` at the size of its drawing area, the
    // picture drawn at `lugar` of it with bars around.
    bool esperaEnquadrada(int tela, Seta cursor, sf::Vector2u tamanho, sf::IntRect lugar, const std::string& passo)
    {
        // Linear filtering on the graphics card and in this test round differently; a wrong
        // picture, or one stretched out of shape, is tens of levels away.
        const double limiteDeDiferenca = 4;
        Enquadrada vista;
        sf::Vector2u visto;
        const auto ate = Relogio::now() + limite;
        do {
            const sf::Image img = captura();
            visto = img.getSize();
            if (visto == tamanho) {
                vista = comparaEnquadrada(img, dadosDoIdioma(), tela, cursor, lugar);
                if (vista.mostra(limiteDeDiferenca))
                    return true;
            }
            std::this_thread::sleep_for(50ms);
        } while (Relogio::now() < ate);
        falha(passo, nomeDaTela(tela) + " with " + nome(cursor) + " scaled into " + std::to_string(sfml::largura(lugar))
                         + "x" + std::to_string(sfml::altura(lugar)) + " at " + std::to_string(sfml::esquerda(lugar)) + ","
                         + std::to_string(sfml::topo(lugar)) + " of a " + std::to_string(tamanho.x) + "x"
                         + std::to_string(tamanho.y) + " window; seen: " + std::to_string(visto.x) + "x"
                         + std::to_string(visto.y) + ", mean difference " + std::to_string(vista.diferencaMedia)
                         + ", " + std::to_string(vista.foraDoLugar) + " pixels of the bars not black, "
                         + std::to_string(vista.amarelosNaCaixa) + " yellow in the cursor's box");
        return false;
    }

    // The window against the pictures of the scenario's language.
    Comparacao compara(const sf::Image& tela, int numero, Seta cursor) const
    {
        return e2e::compara(tela, dadosDoIdioma(), numero, cursor);
    }
    Esticada comparaEsticada(const sf::Image& tela, int numero, Seta cursor) const
    {
        return e2e::comparaEsticada(tela, dadosDoIdioma(), numero, cursor);
    }
    bool mostra(int tela, Seta cursor) { return compara(captura(), tela, cursor).mostra(); }

    // Polls the window until it is 800x600 and black all over, as without the intro's picture.
    bool esperaPreta(const std::string& passo, Relogio::time_point ate)
    {
        const auto preta = [](const sf::Image& tela) {
            if (tela.getSize() != sf::Vector2u(800, 600))
                return false;
            for (unsigned y = 0; y < 600; y += 4)
                for (unsigned x = 0; x < 800; x += 4)
                    if (sfml::pixel(tela, x, y) != sf::Color::Black)
                        return false;
            return true;
        };
        while (!preta(captura())) {
            if (Relogio::now() >= ate) {
                falha(passo, "a black window");
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // Polls the window until it shows `tela` with `cursor`, up to `ate`. On a last chance (no retry
    // to come) it fails the test with the step's name, what the window shows instead and the path
    // of the saved screenshot.
    bool espera(int tela, Seta cursor, const std::string& passo, Relogio::time_point ate, bool ultima = true)
    {
        const auto inicio = Relogio::now();
        for (;;) {
            if (mostra(tela, cursor))
                return true;
            if (Relogio::now() >= ate)
                break;
            std::this_thread::sleep_for(20ms);
        }
        if (ultima)
            falha(passo, "expected " + nomeDaTela(tela) + " with " + nome(cursor) + " within " +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(ate - inicio).count()) + " s");
        return false;
    }
    bool espera(int tela, Seta cursor, const std::string& passo)
    {
        return espera(tela, cursor, passo, Relogio::now() + limite);
    }

    // One step of play: press `tecla` until the window shows `tela` with `cursor`. The first press
    // comes `pausa` after the previous step was seen, to let the game's delay run out (12 frames
    // for an arrow, 30 for Return: 0.2 s and 0.5 s at full speed). On a slow machine fewer frames
    // run in that time and the press may come too early; it then changes nothing and is repeated.
    // A repeat never acts twice: it follows a screenshot that shows no effect yet, and the game
    // shows what a press did at the latest in the frame after it acted. A press that changed the
    // window is not repeated: the step waits for the rest of its effect, and fails if the window
    // never shows what it should.
    bool joga(KeySym tecla, int tela, Seta cursor, const std::string& passo)
    {
        return jogaCom([&] { aperta(tecla); }, tecla == XK_Return ? 700ms : 350ms, tela, cursor, passo);
    }
    // The same with a click on an area of the current screen: it confirms, like Return, so it comes
    // after Return's pause. The cursor must stand on that answer already (the pointer moved there),
    // so that a click that comes too soon changes nothing and is made again.
    bool jogaClique(int naTela, areas::Alvo alvo, int tela, Seta cursor, const std::string& passo)
    {
        return jogaCom([&] { clica(centroDa(naTela, alvo)); }, 700ms, tela, cursor, passo);
    }
    bool jogaCom(const std::function<void()>& acao, std::chrono::milliseconds pausa, int tela, Seta cursor,
                 const std::string& passo)
    {
        std::this_thread::sleep_for(pausa);
        const sf::Image antes = captura();
        const auto ate = Relogio::now() + limite;
        for (int vezes = 1;; vezes++) {
            acao();
            const auto vez = std::min(ate, Relogio::now() + paciencia);
            if (espera(tela, cursor, passo, vez, false)) {
                if (vezes > 1)
                    std::cout << "step \"" << passo << "\" took " << vezes << " presses\n";
                return true;
            }
            if (!iguais(captura(), antes)) {
                // The press did something, and a busy machine may take long to show all of it:
                // wait for the rest, and never press again.
                if (espera(tela, cursor, passo, ate, false))
                    return true;
                falha(passo, "expected " + nomeDaTela(tela) + " with " + nome(cursor) +
                                 ", but the key changed the window into something else");
                return false;
            }
            if (Relogio::now() >= ate) {
                falha(passo, "expected " + nomeDaTela(tela) + " with " + nome(cursor) + " within " +
                                 std::to_string(limite.count()) + " s of pressing the key again and again");
                return false;
            }
        }
    }

    // Holds Escape until the game ends; returns how it ended.
    std::string saiComEscape()
    {
        const KeyCode k = XKeysymToKeycode(x, XK_Escape);
        XTestFakeKeyEvent(x, k, True, CurrentTime);
        XSync(x, False);
        const std::string como = esperaFim();
        XTestFakeKeyEvent(x, k, False, CurrentTime);
        XSync(x, False);
        return como;
    }

    // Whether the game is still running, without waiting.
    bool rodando()
    {
        int status = 0;
        if (!fim && wait4(jogo, &status, WNOHANG, &uso) != 0) {
            fim = true;
            std::cout << "the game ended: " << descreveFim(status) << "\n";
        }
        return !fim;
    }

    // Waits for the game to end; returns how it ended, or says it is still running.
    std::string esperaFim()
    {
        const auto ate = Relogio::now() + limite;
        int status = 0;
        while (wait4(jogo, &status, WNOHANG, &uso) == 0) {
            if (Relogio::now() >= ate)
                return "still running after " + std::to_string(limite.count()) + " s";
            std::this_thread::sleep_for(20ms);
        }
        fim = true;
        return descreveFim(status);
    }

    // The scenarios every build plays, the Linux one and the Windows one under Wine alike.

    // Return starts the game: the first question with the cursor at "no", and nothing else the
    // comparison could take it for (every other scenario relies on it telling the cursor's place
    // and the screen apart).
    void returnMostraAPrimeiraPergunta()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        const sf::Image tela = captura();
        EXPECT_FALSE(compara(tela, 4, Seta::sim).mostra());
        EXPECT_FALSE(compara(tela, 4, Seta::nenhum).mostra());
        EXPECT_FALSE(compara(tela, 2, Seta::nao).mostra());
        EXPECT_FALSE(compara(tela, intro, Seta::nenhum).mostra());
    }

    // Right selects "yes" at the first question, Return confirms it: screen 2.
    void simLevaATela2()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right selects \"yes\""));
        ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return confirms \"yes\""));
    }

    // "No" at every question walks the longest way, down to screen 59.
    void naoLevaATela59()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        for (int tela : {10, 24, 28, 46, 56, 58, 59})
            ASSERT_TRUE(joga(XK_Return, tela, Seta::nao, "\"no\" leads to " + nomeDaTela(tela)));
    }

    // One game in the scenario's language, every screen held to that language's pictures: the intro
    // (seen at start-up), Return to the first question with the cursor at "no", Right and Return:
    // "yes", screen 2; Return on "no" there: the guess at screen 3. In a language other than English
    // the intro and the first question must not pass for English's as well: what the window shows
    // proves which language the game speaks.
    void jogaUmaPartida()
    {
        const bool outroIdioma = dadosDoIdioma() != raiz;
        if (outroIdioma) {
            EXPECT_FALSE(e2e::compara(captura(), raiz, intro, Seta::nenhum).mostra()) << "the intro passes for English's";
        }
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        if (outroIdioma) {
            EXPECT_FALSE(e2e::compara(captura(), raiz, 4, Seta::nao).mostra()) << "screen 4 passes for English's";
        }
        ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right selects \"yes\""));
        ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return confirms \"yes\""));
        ASSERT_TRUE(joga(XK_Return, 3, Seta::nao, "Return on \"no\" at screen 2 reaches the guess at screen 3"));
    }

    // Keys typed into another program are not meant for the game. From the first question: another
    // program's window, in the screen's corner farthest from the game's window (wherever a build of
    // the game puts it), takes the focus, and the arrows, Return and Escape typed there change nothing in the game; with the focus given back,
    // as a window manager gives it, keys act again.
    void teclasDeOutraJanelaNaoAgem()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));

        XWindowAttributes jogoA{};
        ASSERT_TRUE(XGetWindowAttributes(x, janela, &jogoA));
        const int telaL = DisplayWidth(x, DefaultScreen(x)), telaA = DisplayHeight(x, DefaultScreen(x));
        const int ox = jogoA.x + jogoA.width / 2 < telaL / 2 ? telaL - 300 : 0;
        const int oy = jogoA.y + jogoA.height / 2 < telaA / 2 ? telaA - 200 : 0;
        const Window outra = XCreateSimpleWindow(x, DefaultRootWindow(x), ox, oy, 300, 200, 0, 0, WhitePixel(x, 0));
        XSelectInput(x, outra, KeyPressMask);
        XMapWindow(x, outra);
        XSync(x, False);
        ASSERT_TRUE(daFoco(outra)) << "the other window could not take the focus";

        // Long enough for both of the game's delays to run out, so that only the focus holds it back.
        std::this_thread::sleep_for(700ms);
        const KeySym teclas[] = {XK_Right, XK_Return, XK_Left, XK_Return, XK_Escape};
        for (KeySym tecla : teclas) {
            aperta(tecla);
            std::this_thread::sleep_for(100ms);
        }
        // They were typed into the other window...
        XSync(x, False);
        int recebidas = 0;
        for (XEvent e; XCheckWindowEvent(x, outra, KeyPressMask, &e);)
            recebidas++;
        EXPECT_EQ(recebidas, static_cast<int>(std::size(teclas)));
        // ...and the game did nothing: nothing can change, so watch it for a while.
        const auto ate = Relogio::now() + 1500ms;
        while (Relogio::now() < ate) {
            ASSERT_TRUE(rodando()) << "Escape typed into another window ended the game";
            if (!mostra(4, Seta::nao)) {
                falha("keys typed into another window", "screen 4 with the cursor at \"no\", unchanged");
                return;
            }
            std::this_thread::sleep_for(100ms);
        }

        ASSERT_TRUE(daFoco(janela));
        XDestroyWindow(x, outra);
        XSync(x, False);
        ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right with the focus back"));
        ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return with the focus back"));
    }

    // The intro's call is a button: a click on it starts the game, a click anywhere else does not.
    void cliqueNoBotaoComeca()
    {
        const sf::IntRect botao = areaDe(intro, areas::Alvo::comeca);
        const float meioY = sfml::topo(botao) + sfml::altura(botao) / 2.f;
        const sf::Vector2f fora[] = {{400, 292},                                               // the medallion
                                     {sfml::esquerda(botao) - 6.f, meioY},                     // beside the call
                                     {sfml::esquerda(botao) + sfml::largura(botao) + 6.f, meioY},
                                     {400, sfml::topo(botao) + sfml::altura(botao) + 6.f}};   // the keys below
        for (const sf::Vector2f& p : fora)
            clica(p);
        ASSERT_TRUE(ficaEm(intro, Seta::nenhum, "clicks beside the start button"));
        ASSERT_TRUE(jogaClique(intro, areas::Alvo::comeca, 4, Seta::nao, "a click on the start button"));
    }

    // On a question, clicks beside the answers do nothing; the pointer over an answer moves the
    // cursor there; a click on one answers it. On a guess, where there are no answers, clicks do
    // nothing.
    void cliquesRespondem()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        std::this_thread::sleep_for(700ms);
        const sf::IntRect nao = areaDe(4, areas::Alvo::nao), sim = areaDe(4, areas::Alvo::sim);
        const float meioY = sfml::topo(nao) + sfml::altura(nao) / 2.f;
        const float fimDoNao = float(sfml::esquerda(nao) + sfml::largura(nao));
        const float fimDoSim = float(sfml::esquerda(sim) + sfml::largura(sim));
        const sf::Vector2f fora[] = {{(fimDoNao + sfml::esquerda(sim)) / 2, meioY},                 // between them
                                     {fimDoSim + 6, meioY},                                           // past "yes"
                                     {sfml::esquerda(sim) + 10.f, sfml::topo(sim) - 6.f},           // above
                                     {sfml::esquerda(nao) + 10.f, sfml::topo(nao) + sfml::altura(nao) + 6.f},  // below
                                     {sfml::esquerda(nao) - 6.f, meioY},                              // before "no"
                                     {400, 292}};
        for (const sf::Vector2f& p : fora)
            clica(p);
        ASSERT_TRUE(ficaEm(4, Seta::nao, "clicks beside the answers"));

        movePonteiro(centroDa(4, areas::Alvo::sim));
        ASSERT_TRUE(espera(4, Seta::sim, "the pointer over \"yes\""));
        movePonteiro(centroDa(4, areas::Alvo::nao));
        ASSERT_TRUE(espera(4, Seta::nao, "the pointer over \"no\""));
        movePonteiro(centroDa(4, areas::Alvo::sim));
        ASSERT_TRUE(espera(4, Seta::sim, "the pointer back over \"yes\""));
        ASSERT_TRUE(jogaClique(4, areas::Alvo::sim, 2, Seta::nao, "a click on \"yes\""));
        ASSERT_TRUE(jogaClique(2, areas::Alvo::nao, 3, Seta::nao, "a click on \"no\" reaches the guess"));

        // The guess has no answers: where they were on the question, a click changes nothing.
        std::this_thread::sleep_for(700ms);
        clica(centroDa(4, areas::Alvo::sim));
        clica(centroDa(4, areas::Alvo::nao));
        ASSERT_TRUE(ficaEm(3, Seta::nao, "clicks on the guess"));
    }

    // Clicks count only while the game's window has the focus: with another program's window
    // focused, a click on "yes" and the pointer moving over it change nothing; with the focus given
    // back, a click answers.
    void cliquesSoComFoco()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        const Window outra = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 100, 100, 0, 0, WhitePixel(x, 0));
        XMapWindow(x, outra);
        XSync(x, False);
        ASSERT_TRUE(daFoco(outra)) << "the other window could not take the focus";
        std::this_thread::sleep_for(700ms);
        movePonteiro(centroDa(4, areas::Alvo::sim));
        clica(centroDa(4, areas::Alvo::sim));
        ASSERT_TRUE(ficaEm(4, Seta::nao, "a click on \"yes\" while another window has the focus"));
        ASSERT_TRUE(daFoco(janela));
        XDestroyWindow(x, outra);
        XSync(x, False);
        movePonteiro(centroDa(4, areas::Alvo::nao));
        movePonteiro(centroDa(4, areas::Alvo::sim));
        ASSERT_TRUE(espera(4, Seta::sim, "the pointer over \"yes\" with the focus back"));
        ASSERT_TRUE(jogaClique(4, areas::Alvo::sim, 2, Seta::nao, "a click on \"yes\" with the focus back"));
    }

    // Resized larger, the window shows the picture scaled to fit it with its proportions kept, bars
    // beside it; the pointer and clicks find the answers where the player sees them.
    // `area` is the size the window's drawing area is given, `lugar` where the picture must be in it.
    void janelaMaiorMostraAFiguraEscalada(sf::Vector2u area, sf::IntRect lugar)
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        redimensionaArea(area.x, area.y);
        const std::string tamanhoNovo = std::to_string(area.x) + "x" + std::to_string(area.y);
        lugarDaFigura = lugar;
        ASSERT_TRUE(esperaEnquadrada(4, Seta::nao, area, lugarDaFigura, "resized to " + tamanhoNovo));
        movePonteiro(centroDa(4, areas::Alvo::sim));
        ASSERT_TRUE(esperaEnquadrada(4, Seta::sim, area, lugarDaFigura, "the pointer over the scaled \"yes\""));
        // A click that came before the confirm delay ran out does nothing: the cursor is at "yes"
        // already. It is made again until one is seen.
        const auto ate = Relogio::now() + limite;
        for (;;) {
            std::this_thread::sleep_for(700ms);
            clica(centroDa(4, areas::Alvo::sim));
            const auto vez = Relogio::now() + paciencia;
            bool viu = false;
            while (!viu && Relogio::now() < vez) {
                const sf::Image img = captura();
                viu = img.getSize() == area
                      && comparaEnquadrada(img, dadosDoIdioma(), 2, Seta::nao, lugarDaFigura).mostra(4);
                std::this_thread::sleep_for(50ms);
            }
            if (viu)
                break;
            ASSERT_LT(Relogio::now(), ate) << "a click on the scaled \"yes\" never reached screen 2";
        }
        ASSERT_TRUE(esperaEnquadrada(2, Seta::nao, area, lugarDaFigura, "a click on the scaled \"yes\""));
    }

    // F11 makes the window cover the screen, the picture scaled to it at lugar; F11 again brings
    // back the 800x600 window. The keys play as before in both.
    void f11AlternaTelaCheia(sf::Vector2u telaEsperada, sf::IntRect lugar)
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        const sf::Vector2u tela(DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x)));
        ASSERT_EQ(tela, telaEsperada);
        Window antiga = janela;
        aperta(XK_F11);
        ASSERT_TRUE(achaJanelaNova(antiga)) << "F11 made no new window";
        lugarDaFigura = lugar;
        ASSERT_TRUE(esperaEnquadrada(4, Seta::nao, tela, lugarDaFigura, "F11: fullscreen"));
        EXPECT_EQ(tamanho(), tela);
        std::this_thread::sleep_for(350ms);
        aperta(XK_Right);
        ASSERT_TRUE(esperaEnquadrada(4, Seta::sim, tela, lugarDaFigura, "Right in fullscreen"));

        antiga = janela;
        aperta(XK_F11);
        ASSERT_TRUE(achaJanelaNova(antiga)) << "F11 again made no new window";
        lugarDaFigura = sf::IntRect({0, 0}, {800, 600});
        ASSERT_TRUE(espera(4, Seta::sim, "F11 again: the 800x600 window"));
        EXPECT_EQ(captura().getSize(), sf::Vector2u(800, 600));
        ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return after fullscreen"));
    }

    // The close button's request, then, before the game's next frame, pointer moves and a change
    // of focus: the game still ends.
    void fechamentoEntreOutrosEventos()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        Window filho = 0;
        int x0 = 0, y0 = 0;
        XTranslateCoordinates(x, areaDoJogo(), DefaultRootWindow(x), 0, 0, &x0, &y0, &filho);
        enviaFechamento();
        for (int i = 0; i < 5; i++)
            XTestFakeMotionEvent(x, DefaultScreen(x), x0 + 100 + 40 * i, y0 + 100 + 30 * i, CurrentTime);
        XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(x, False);
        EXPECT_EQ(esperaFim(), "exit status 0");
    }

    void falha(const std::string& passo, const std::string& esperado)
    {
        const sf::Image tela = captura();
        const fs::path png = saida / (agora() + "-" + std::to_string(++falhas) + ".png");
        const bool salva = tela.getSize().x > 0 && tela.saveToFile(png.string());
        ADD_FAILURE() << "step \"" << passo << "\": " << esperado << ".\n"
                      << "The window shows " << (tela.getSize().x ? descreve(tela, dadosDoIdioma()) : "nothing readable")
                      << ".\nScreenshot: " << (salva ? png.string() : "none");
    }

    // How the scenario's Xvfb is started, besides its display number and -noreset (the harness
    // connects before the game, and keeps its connection: see hostil_test.cpp for a game started
    // on a server that has no other client). The screen is large enough that the 800x600 window
    // lies wholly on it, as XGetImage needs.
    virtual std::vector<std::string> opcoesDoXvfb() const { return {"-screen", "0", "1600x1200x24"}; }
    // What a scenario starts, and where: the built game from the repo root, where it finds its
    // pictures and font. A scenario may start another command from another folder.
    virtual std::string comando() const { return VELTRANE_BIN "/veltrane"; }
    virtual fs::path pastaDeTrabalho() const { return raiz; }
    // What follows the command: nothing for the game, the program to run for Wine.
    virtual std::vector<std::string> argumentos() const { return {}; }
    // How long the game may take to open its window and show the intro.
    virtual std::chrono::seconds limiteDeInicio() const { return limite; }
    pid_t processo() const { return jogo; }
    pid_t processoDoXvfb() const { return xvfb; }
    // Done in the game's process just before it starts: a scenario may change its descriptors,
    // environment or limits here.
    virtual void antesDoJogo() const {}
    // The language settings the game starts with, name and value; every other variable of
    // idioma::variaveis is unset. None by default: the game speaks English on any machine.
    virtual std::vector<std::pair<std::string, std::string>> ambienteDeIdioma() const { return {}; }
    // The data folder whose pictures the game is expected to show (dadosDe): English by default.
    virtual fs::path dadosDoIdioma() const { return raiz; }
    // The game's largest resident size, in KiB, once it has ended; 0 before.
    long picoDeMemoria() const { return fim ? uso.ru_maxrss : 0; }

private:
    bool iniciaXvfb()
    {
        std::vector<std::string> opcoes = opcoesDoXvfb();
        opcoes.push_back("-noreset");
        if (!e2e::iniciaXvfb(opcoes, xvfb, numero))
            return false;
        const auto ate = Relogio::now() + limite;
        while (Relogio::now() < ate) {
            x = XOpenDisplay((":" + std::to_string(numero)).c_str());
            if (x)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    bool iniciaJogo()
    {
        const std::string arquivoLog = log().string();
        const std::string programa = comando();
        std::vector<std::string> partes{fs::path(programa).filename().string()};
        for (const std::string& a : argumentos())
            partes.push_back(a);
        std::vector<char*> argv;
        for (std::string& a : partes)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path pasta = pastaDeTrabalho();
        const auto ajustes = ambienteDeIdioma();
        jogo = filho([&] {
            // The game finds its pictures and font relative to the working directory.
            if (chdir(pasta.c_str()) != 0)
                _exit(126);
            const int nulo = open("/dev/null", O_RDONLY);
            const int saidaLog = open(arquivoLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(nulo, 0), dup2(saidaLog, 1), dup2(saidaLog, 2);
            for (const char* v : idioma::variaveis)
                unsetenv(v);
            // Silent unless a scenario gives it a sound server (tests/gravacao.h): no test plays
            // through the machine's speakers, and none needs a sound device.
            setenv("VELTRANE_VOICE", "0", 1);
            for (const auto& [nome, valor] : ajustes)
                setenv(nome.c_str(), valor.c_str(), 1);
            antesDoJogo();
            // A command without a folder (wine) is looked up in PATH.
            execvp(programa.c_str(), argv.data());
        });
        return jogo > 0;
    }

    // The game's window: the one window mapped on the screen (SFML's hidden context windows are
    // never mapped; Wine keeps a mapped window of one pixel for itself, off the screen).
    bool achaJanela()
    {
        const auto ate = Relogio::now() + limiteDeInicio();
        while (Relogio::now() < ate) {
            Window raizX, pai, *filhos = nullptr;
            unsigned n = 0;
            if (XQueryTree(x, DefaultRootWindow(x), &raizX, &pai, &filhos, &n)) {
                for (unsigned i = 0; i < n && janela == 0; i++) {
                    XWindowAttributes a;
                    if (XGetWindowAttributes(x, filhos[i], &a) && a.map_state == IsViewable && a.width * a.height > 1)
                        janela = filhos[i];
                }
                if (filhos)
                    XFree(filhos);
            }
            if (janela)
                return true;
            int status = 0;
            if (wait4(jogo, &status, WNOHANG, &uso) != 0) {
                fim = true;
                std::cout << "the game ended before opening its window: " << descreveFim(status) << "\n";
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    pid_t xvfb = 0, jogo = 0;
    rusage uso{};
    int numero = -1;
    bool fim = false;
    int falhas = 0;
};

// A scenario started from an empty folder of its own, as from a shortcut or a terminal elsewhere:
// the game must find its files without the working folder's help.
template <typename Jogo>
class DeUmaPastaVazia : public Jogo {
protected:
    fs::path pastaDeTrabalho() const override { return vazia; }
    PastaTemporaria temporaria{"vazia"};
    const fs::path& vazia = temporaria.caminho;
};

// A game started with some language settings, and the language it must speak: the code of its
// data folder (dadosDe), and, when the settings ask for a language the game lacks, what it says
// about it on standard error.
struct CasoDeIdioma {
    const char* nome;
    std::vector<std::pair<std::string, std::string>> ambiente;
    const char* codigo;
    const char* aviso = nullptr;  // the one line "veltrane: ..." holds this; none: no such line
    // For a game copied into a folder of its own and started from another (IdiomaDeUmaCopia): what
    // this puts in the place of the copy's Portuguese folder, idiomas/pt...
    std::function<void(const fs::path&)> portugues = nullptr;
    // ...and whether the game runs as the user nobody, whom permissions stop (the tests run as root).
    bool semDireitos = false;
};
inline void PrintTo(const CasoDeIdioma& c, std::ostream* os) { *os << c.nome; }
inline std::string nomeDoCaso(const testing::TestParamInfo<CasoDeIdioma>& i) { return i.param.nome; }

// A scenario played with the case's language settings and held to its language's pictures. The
// game's standard error goes to a file of its own, e2e/<test>.err, beside the log of its standard
// output.
template <typename Jogo>
class NoIdioma : public Jogo, public testing::WithParamInterface<CasoDeIdioma> {
protected:
    std::vector<std::pair<std::string, std::string>> ambienteDeIdioma() const override
    {
        return this->GetParam().ambiente;
    }
    fs::path dadosDoIdioma() const override { return dadosDe(this->GetParam().codigo); }
    void antesDoJogo() const override
    {
        const int erros = open(this->erros().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(erros, 2);
        Jogo::antesDoJogo();
    }
    fs::path erros() const { return saida / (agora() + ".err"); }
    void TearDown() override
    {
        Jogo::TearDown();
        if (this->HasFailure())
            std::cout << "game's standard error (" << erros().string() << "):\n" << arquivoTexto(erros()) << "\n";
    }

    // The game's lines on standard error that start with "veltrane:": none, or the one the case
    // expects, once.
    void confereAvisos()
    {
        const std::string dito = arquivoTexto(erros());
        std::vector<std::string> avisos;
        std::istringstream linhas(dito);
        for (std::string linha; std::getline(linhas, linha);)
            if (linha.rfind("veltrane:", 0) == 0)
                avisos.push_back(linha);
        const char* aviso = this->GetParam().aviso;
        if (aviso == nullptr) {
            EXPECT_TRUE(avisos.empty()) << "standard error:\n" << dito;
        } else {
            ASSERT_EQ(avisos.size(), 1u) << "standard error:\n" << dito;
            EXPECT_NE(avisos[0].find(aviso), std::string::npos) << avisos[0];
        }
        EXPECT_EQ(arquivoTexto(this->log()).find("veltrane:"), std::string::npos)
            << "standard output:\n" << arquivoTexto(this->log());
    }
};

}  // namespace e2e

#endif
