// The real game, end to end: the built veltrane in its own virtual display, played with real key
// presses, its window compared with the picture files. Each scenario starts the game afresh and
// waits for the intro; unless it ends the game itself, it ends with Escape and expects status 0.

#include "e2e.h"

#include <grp.h>
#include <sys/stat.h>

namespace {

using namespace e2e;

TEST_F(JogoReal, WindowIs800x600TitledVeltrane)
{
    EXPECT_EQ(tamanho(), sf::Vector2u(800, 600));
    EXPECT_EQ(titulo(), "Veltrane");
}

// The window carries the game's icon, pixel for pixel the picture the game ships for it.
TEST_F(JogoReal, WindowCarriesTheGamesIcon)
{
    sf::Image esperado;
    ASSERT_TRUE(esperado.loadFromFile((raiz / "Imagens/icone.png").string()));
    const sf::Image icone = iconeDaJanela();
    if (icone.getSize().x > 0) {
        ASSERT_EQ(icone.getSize(), esperado.getSize()) << "the window's _NET_WM_ICON property";
        EXPECT_TRUE(iguais(icone, esperado)) << "the window's icon differs from Imagens/icone.png";
        return;
    }
    // Only the older WM_HINTS icon (SFML 3 without a window manager): its colours where the picture
    // is opaque, and its mask where the picture is not wholly transparent.
    const sf::Image dicas = iconeDasDicas();
    ASSERT_EQ(dicas.getSize(), esperado.getSize()) << "the window has neither _NET_WM_ICON nor a WM_HINTS icon";
    int diferentes = 0;
    for (unsigned y = 0; y < esperado.getSize().y; y++)
        for (unsigned x0 = 0; x0 < esperado.getSize().x; x0++) {
            const sf::Color e = sfml::pixel(esperado, x0, y), d = sfml::pixel(dicas, x0, y);
            if ((e.a > 0) != (d.a > 0) || (e.a == 255 && (e.r != d.r || e.g != d.g || e.b != d.b)))
                diferentes++;
        }
    EXPECT_EQ(diferentes, 0) << "pixels of the window's WM_HINTS icon that differ from Imagens/icone.png";
}

// Without a window manager to place it, the window lies wholly on the screen, whatever the screen's
// size: the game puts it in the middle of the desktop itself.
class JanelaNaTela : public JogoReal, public testing::WithParamInterface<const char*> {
protected:
    std::vector<std::string> opcoesDoXvfb() const override { return {"-screen", "0", GetParam()}; }

    // The intro, on whatever part of the window the screen shows: a window partly off the screen
    // cannot be read whole.
    bool esperaInicio(Relogio::time_point ate) override
    {
        while (!introNaParteVisivel()) {
            if (Relogio::now() >= ate) {
                ADD_FAILURE() << "the intro did not show on the part of the window that lies on the screen";
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // The window's place on the screen, and the screen's size.
    sf::IntRect lugar()
    {
        int wx = 0, wy = 0;
        Window filhoX;
        XTranslateCoordinates(x, janela, DefaultRootWindow(x), 0, 0, &wx, &wy, &filhoX);
        const sf::Vector2u t = tamanho();
        return sf::IntRect({wx, wy}, {static_cast<int>(t.x), static_cast<int>(t.y)});
    }
    sf::Vector2i tela() { return {DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x))}; }

    bool introNaParteVisivel()
    {
        const sf::IntRect j = lugar();
        const int x0 = std::max(0, sfml::esquerda(j)), y0 = std::max(0, sfml::topo(j));
        const int x1 = std::min(tela().x, sfml::esquerda(j) + sfml::largura(j));
        const int y1 = std::min(tela().y, sfml::topo(j) + sfml::altura(j));
        if (x1 <= x0 || y1 <= y0 || sfml::largura(j) != 800 || sfml::altura(j) != 600)
            return false;
        XImage* xi = XGetImage(x, DefaultRootWindow(x), x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
        if (xi == nullptr)
            return false;
        const sf::Image& esperada = figura(raiz, intro);
        bool igual = true;
        for (int y = y0; y < y1 && igual; y += 2)
            for (int x2 = x0; x2 < x1 && igual; x2 += 2) {
                const unsigned long p = XGetPixel(xi, x2 - x0, y - y0);
                const sf::Color visto((p & xi->red_mask) >> 16, (p & xi->green_mask) >> 8, p & xi->blue_mask);
                igual = distancia(visto, sfml::pixel(esperada, x2 - sfml::esquerda(j), y - sfml::topo(j))) <= 8;
            }
        XDestroyImage(xi);
        return igual;
    }
};

TEST_P(JanelaNaTela, LiesWhollyOnTheScreen)
{
    const sf::IntRect j = lugar();
    const sf::Vector2i t = tela();
    EXPECT_GE(sfml::esquerda(j), 0);
    EXPECT_GE(sfml::topo(j), 0);
    EXPECT_LE(sfml::esquerda(j) + sfml::largura(j), t.x);
    EXPECT_LE(sfml::topo(j) + sfml::altura(j), t.y);
    std::cout << "the window at (" << sfml::esquerda(j) << ", " << sfml::topo(j) << ") on a screen of " << t.x << "x"
              << t.y << "\n";
}

INSTANTIATE_TEST_SUITE_P(JogoReal, JanelaNaTela, testing::Values("1024x768x24", "1920x1080x24"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             return std::string("Screen") + std::string(i.param).substr(0, std::string(i.param).rfind('x'));
                         });

// At most 60 frames a second. Return held from the intro starts the game in the first frame that
// sees it, then confirms "no" at most once per 30 frames. Frames come at least 1/60 s apart, so
// Return held for a time T is seen in at most 60T + 2 frames (one at either end) and walks at most
// 2T + 1/30 screens down the tree; 2T + 0.1 allows for rounding. T is a little under 3 s: at most 5
// screens at 60 frames a second, where a game without its limit walks 6 or 7 (the final screen,
// 59, of the way of "no") as soon as it runs 64 frames a second or more. A slow or busy machine
// runs fewer frames, never more: only a game without its limit can fail this, though on a machine
// too busy to run the game much faster than 60 frames a second even without it, it may not. T is
// measured around the key's press and release, so it holds every frame in which the game saw
// Return.
class LimiteDeQuadros : public JogoReal {
protected:
    // Where allowed (as root), the game and its X server run ahead of other work on a busy machine
    // (each frame waits for the server's answers several times), so that a game without its limit
    // outruns 60 frames a second there too. Nothing makes a limited game faster than its limit.
    void SetUp() override
    {
        JogoReal::SetUp();
        setpriority(PRIO_PROCESS, processoDoXvfb(), -10);
    }
    void antesDoJogo() const override { setpriority(PRIO_PROCESS, 0, -10); }
};

TEST_F(LimiteDeQuadros, HeldReturnWalksAtMostTwoScreensASecond)
{
    const std::vector<int> caminho{4, 10, 24, 28, 46, 56, 58, 59};  // "no" at every question
    const KeyCode k = XKeysymToKeycode(x, XK_Return);
    const auto inicio = Relogio::now();
    XTestFakeKeyEvent(x, k, True, CurrentTime);
    XSync(x, False);
    std::this_thread::sleep_for(2850ms);
    XTestFakeKeyEvent(x, k, False, CurrentTime);
    XSync(x, False);
    const double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();

    // Nothing moves once Return is up: the first screen of the way that shows is where it stopped.
    int passos = -1;  // -1: still at the intro
    const auto ate = Relogio::now() + limite;
    while (passos < 0 && Relogio::now() < ate) {
        const sf::Image tela = captura();
        for (std::size_t i = 0; i < caminho.size() && passos < 0; i++)
            if (compara(tela, caminho[i], Seta::nao).mostra())
                passos = static_cast<int>(i);
        if (passos < 0 && compara(tela, intro, Seta::nenhum).mostra())
            break;
        std::this_thread::sleep_for(50ms);
    }
    std::cout << "Return held " << segundos << " s walked " << passos << " screens down from screen 4\n";
    EXPECT_LE(passos, 2 * segundos + 0.1) << "screens walked with Return held " << segundos << " s";
}

TEST_F(JogoReal, IntroWaitsForReturnAndIgnoresArrows)
{
    aperta(XK_Right);
    aperta(XK_Left);
    // Nothing may change, so there is nothing to poll for: watch for a while instead.
    const auto ate = Relogio::now() + 1500ms;
    while (Relogio::now() < ate) {
        if (!mostra(intro, Seta::nenhum)) {
            falha("arrows during the intro", "the intro to stay, without cursor");
            return;
        }
        std::this_thread::sleep_for(100ms);
    }
    joga(XK_Return, 4, Seta::nao, "Return starts the game");
}

TEST_F(JogoReal, ReturnShowsTheFirstQuestionWithTheCursorAtNo)
{
    returnMostraAPrimeiraPergunta();
}

TEST_F(JogoReal, RightThenReturnAnswersYesAndReachesScreen2)
{
    simLevaATela2();
}

TEST_F(JogoReal, NoAtEveryQuestionWalksToScreen59WhichStays)
{
    ASSERT_NO_FATAL_FAILURE(naoLevaATela59());

    // A final screen has nowhere to go: Return keeps it...
    std::this_thread::sleep_for(700ms);
    aperta(XK_Return);
    std::this_thread::sleep_for(700ms);
    ASSERT_TRUE(espera(59, Seta::nao, "Return at the final screen keeps it"));
    // ...and with "yes" selected, Return is seen (the cursor goes back to "no") and still keeps it.
    ASSERT_TRUE(joga(XK_Right, 59, Seta::sim, "Right at the final screen"));
    ASSERT_TRUE(joga(XK_Return, 59, Seta::nao, "Return on \"yes\" at the final screen"));
}

// Escape ends the game at once, whatever is on screen.
struct Saida {
    const char* nome;
    std::vector<int> caminho;  // screens reached by "no" before Escape; none: still at the intro
};
void PrintTo(const Saida& s, std::ostream* os) { *os << s.nome; }
class EscapeEndsTheGame : public JogoReal, public testing::WithParamInterface<Saida> {};

TEST_P(EscapeEndsTheGame, WithStatus0)
{
    for (int tela : GetParam().caminho)
        ASSERT_TRUE(joga(XK_Return, tela, Seta::nao, "on the way to Escape: " + nomeDaTela(tela)));
    EXPECT_EQ(saiComEscape(), "exit status 0");
}

INSTANTIATE_TEST_SUITE_P(JogoReal, EscapeEndsTheGame,
                         testing::Values(Saida{"DuringTheIntro", {}}, Saida{"InTheMiddleOfAGame", {4, 10, 24}}),
                         [](const testing::TestParamInfo<Saida>& i) { return i.param.nome; });

// Keys typed into another program's window change nothing; with the focus back they act again.
TEST_F(JogoReal, KeysActOnlyWhileTheGameHasTheFocus)
{
    teclasDeOutraJanelaNaoAgem();
}

TEST_F(JogoReal, CloseRequestEndsWithStatus0)
{
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    pedeFechamento();
    EXPECT_EQ(esperaFim(), "exit status 0");
}

// The close button is never lost among the other events of a frame.
TEST_F(JogoReal, CloseRequestAmongOtherEventsEndsWithStatus0)
{
    fechamentoEntreOutrosEventos();
}

// Clicks and taps play as the keys do.
TEST_F(JogoReal, AClickOnTheStartButtonStartsAndNothingElseDoes)
{
    cliqueNoBotaoComeca();
}

TEST_F(JogoReal, ThePointerChoosesAndAClickAnswers)
{
    cliquesRespondem();
}

TEST_F(JogoReal, ClicksCountOnlyWhileTheGameHasTheFocus)
{
    cliquesSoComFoco();
}

// 1600x1000: the picture scaled by 5/3 to 1333x1000, bars of 133 and 134 pixels left and right.
TEST_F(JogoReal, ALargerWindowShowsThePictureScaledWithBarsAndClicksFollowIt)
{
    janelaMaiorMostraAFiguraEscalada({1600, 1000}, sf::IntRect({133, 0}, {1333, 1000}));
}

// The harness's screen, 1600x1200, has the picture's proportions: fullscreen, the picture fills it
// at twice its size.
TEST_F(JogoReal, F11TogglesFullscreenAndBack)
{
    f11AlternaTelaCheia({1600, 1200}, sf::IntRect({0, 0}, {1600, 1200}));
}

// A window of the picture's proportions shows the whole picture scaled to it, and the game goes on
// as before.
TEST_F(JogoReal, ResizeOnlyStretchesThePicture)
{
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right selects \"yes\""));

    redimensiona(400, 300);
    Esticada vista;
    const auto ate = Relogio::now() + limite;
    do {
        std::this_thread::sleep_for(50ms);
        const sf::Image tela = captura();
        if (tela.getSize() == sf::Vector2u(400, 300))
            vista = comparaEsticada(tela, 4, Seta::sim);
    } while ((vista.diferencaMedia > 5 || vista.amarelosNaCaixa < 10) && Relogio::now() < ate);
    if (vista.diferencaMedia > 5 || vista.amarelosNaCaixa < 10)
        falha("resized to 400x300", "screen 4 at half size, with the \"yes\" cursor at half size");
    EXPECT_LE(vista.diferencaMedia, 5.0);
    EXPECT_GE(vista.amarelosNaCaixa, 10);

    redimensiona(800, 600);
    ASSERT_TRUE(espera(4, Seta::sim, "back to 800x600"));
    ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return after the resizes"));
}

}  // namespace

namespace {

using namespace e2e;

// Started from a folder that holds none of its files (a shortcut, a terminal elsewhere), the game
// finds them beside its own program, and plays as from the repo root, without a word of complaint.
class DeOutraPasta : public DeUmaPastaVazia<JogoReal> {};

TEST_F(DeOutraPasta, FindsItsFilesBesideItsProgram)
{
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    EXPECT_EQ(saiComEscape(), "exit status 0");
    EXPECT_EQ(arquivoTexto(log()).find("veltrane:"), std::string::npos) << arquivoTexto(log());
}

}  // namespace

namespace {

using namespace e2e;

// The game speaks the player's language, chosen by the locale as gettext reads it, or by
// VELTRANE_LANGUAGE before it; English when it has no folder for any of them. One game each: the
// intro, the first question, a "yes", a guess, every screen that language's picture; then Escape.
class Idioma : public NoIdioma<JogoReal> {};

TEST_P(Idioma, PlaysIntroQuestionYesAndGuessInIt)
{
    ASSERT_NO_FATAL_FAILURE(jogaUmaPartida());
    EXPECT_EQ(saiComEscape(), "exit status 0");
    confereAvisos();
}

INSTANTIATE_TEST_SUITE_P(
    JogoReal, Idioma,
    testing::Values(
        CasoDeIdioma{"PortugueseByLang", {{"LANG", "pt_BR.UTF-8"}}, "pt"},
        CasoDeIdioma{"SpanishByLcAllOverLang", {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}}, "es"},
        CasoDeIdioma{"SpanishOfMexicoByLang", {{"LANG", "es_MX.UTF-8"}}, "es"},
        CasoDeIdioma{"PortugueseByOverride", {{"LANG", "en_US.UTF-8"}, {"VELTRANE_LANGUAGE", "pt"}}, "pt"},
        CasoDeIdioma{"SpanishByOverrideOverLocale", {{"LANG", "pt_BR.UTF-8"}, {"VELTRANE_LANGUAGE", "es"}}, "es"},
        CasoDeIdioma{"UnknownLocaleIsEnglish", {{"LANG", "fr_FR.UTF-8"}}, "en"},
        // gettext reads LANGUAGE only under a real locale, never under C.
        CasoDeIdioma{"LanguageUnderCIsEnglish", {{"LANG", "C"}, {"LANGUAGE", "pt"}}, "en"},
        // A language the game lacks, asked for by name: English, and said once.
        CasoDeIdioma{"OverrideTheGameLacksIsEnglish",
                     {{"VELTRANE_LANGUAGE", "fr"}},
                     "en",
                     "VELTRANE_LANGUAGE asks for fr, which this game does not speak"},
        // English asked for by name, as the README shows: it is the game's own, nothing to say.
        CasoDeIdioma{"EnglishByOverrideOverPortugueseLocale", {{"LANG", "pt_BR.UTF-8"}, {"VELTRANE_LANGUAGE", "en"}}, "en"}),
    nomeDoCaso);

// The same game copied into a folder of its own (the program, with links to the pictures and the
// font) and started from another folder, as an installed game is: it finds its files beside its
// program. Its Portuguese folder, idiomas/pt, is put in the case's state; the player's system is
// Brazilian Portuguese. Unless that folder is complete, and the player may read it, the game plays
// in English and says in one line which folder it could not play from and why: never a black
// window, never a game stuck on a picture.
class IdiomaDeUmaCopia : public NoIdioma<DeUmaPastaVazia<JogoReal>> {
protected:
    void SetUp() override
    {
        // The copy's pictures are links into the repo: a player who is not root reaches them only
        // when every folder above the repo is open to others (a clone under /root is not).
        if (GetParam().semDireitos)
            for (fs::path p = fs::absolute(raiz); ; p = p.parent_path()) {
                struct stat dados;
                if (stat(p.c_str(), &dados) != 0 || !(dados.st_mode & S_IXOTH))
                    GTEST_SKIP() << p << " is closed to other users, so the game cannot run as nobody here";
                if (p == p.root_path())
                    break;
            }
        fs::copy_file(fs::path(VELTRANE_BIN) / "veltrane", jogo / "veltrane");
        fs::create_symlink(raiz / "Imagens", jogo / "Imagens");
        fs::create_symlink(raiz / "lib", jogo / "lib");
        fs::create_directories(jogo / "idiomas");
        fs::create_symlink(dadosDe("es"), jogo / "idiomas/es");
        GetParam().portugues(jogo / "idiomas/pt");
        if (GetParam().semDireitos) {
            // mkdtemp makes its folders for root alone.
            for (const fs::path& p : {jogo, vazia})
                fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
        }
        NoIdioma::SetUp();
    }
    std::string comando() const override { return (jogo / "veltrane").string(); }
    void antesDoJogo() const override
    {
        NoIdioma::antesDoJogo();
        if (GetParam().semDireitos && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
    }
    PastaTemporaria copia{"copia"};
    const fs::path& jogo = copia.caminho;
};

TEST_P(IdiomaDeUmaCopia, PlaysInPortugueseOnlyFromACompleteFolder)
{
    ASSERT_NO_FATAL_FAILURE(jogaUmaPartida());
    EXPECT_EQ(saiComEscape(), "exit status 0");
    confereAvisos();
}

// Idiomas/pt made of links to the repo's Portuguese files, all but `sem` (a path inside it).
void portuguesSem(const fs::path& pt, const std::string& sem)
{
    for (const char* pasta : {"Imagens", "lib"}) {
        fs::create_directories(pt / pasta);
        for (const fs::directory_entry& e : fs::directory_iterator(dadosDe("pt") / pasta))
            if (fs::path(pasta) / e.path().filename() != sem)
                fs::create_symlink(e.path(), pt / pasta / e.path().filename());
    }
}

INSTANTIATE_TEST_SUITE_P(
    JogoReal, IdiomaDeUmaCopia,
    testing::Values(
        CasoDeIdioma{"CompleteIsPortuguese", {{"LANG", "pt_BR.UTF-8"}}, "pt", nullptr,
                     [](const fs::path& pt) { portuguesSem(pt, ""); }},
        CasoDeIdioma{"CompleteIsPortugueseWithoutRightsToo", {{"LANG", "pt_BR.UTF-8"}}, "pt", nullptr,
                     [](const fs::path& pt) { portuguesSem(pt, ""); }, true},
        CasoDeIdioma{"OnlyTheFontIsEnglish", {{"LANG", "pt_BR.UTF-8"}}, "en",
                     "idiomas/pt (no Imagens/Intro.png), so it plays in English",
                     [](const fs::path& pt) {
                         fs::create_directories(pt / "lib");
                         fs::create_symlink(dadosDe("pt") / "lib/autobahn.ttf", pt / "lib/autobahn.ttf");
                     }},
        CasoDeIdioma{"AScreenMissingIsEnglish", {{"LANG", "pt_BR.UTF-8"}}, "en",
                     "idiomas/pt (no Imagens/37.png), so it plays in English",
                     [](const fs::path& pt) { portuguesSem(pt, "Imagens/37.png"); }},
        CasoDeIdioma{"ABrokenLinkIsEnglish", {{"LANG", "pt_BR.UTF-8"}}, "en",
                     "idiomas/pt (a link to nothing), so it plays in English",
                     [](const fs::path& pt) { fs::create_symlink(pt.parent_path() / "nada", pt); }},
        CasoDeIdioma{"AFileIsEnglish", {{"LANG", "pt_BR.UTF-8"}}, "en",
                     "idiomas/pt (not a folder), so it plays in English",
                     [](const fs::path& pt) { std::ofstream(pt) << "pt\n"; }},
        CasoDeIdioma{"AFolderThePlayerMayNotEnterIsEnglish", {{"LANG", "pt_BR.UTF-8"}}, "en",
                     "idiomas/pt (cannot be entered, Permission denied), so it plays in English",
                     [](const fs::path& pt) {
                         portuguesSem(pt, "");
                         fs::permissions(pt, fs::perms::owner_all);
                     },
                     true},
        CasoDeIdioma{"AnIntroThePlayerMayNotReadIsEnglish", {{"LANG", "pt_BR.UTF-8"}}, "en",
                     "idiomas/pt (Imagens/Intro.png cannot be read, Permission denied), so it plays in English",
                     [](const fs::path& pt) {
                         portuguesSem(pt, "Imagens/Intro.png");
                         fs::copy_file(dadosDe("pt") / "Imagens/Intro.png", pt / "Imagens/Intro.png");
                         fs::permissions(pt / "Imagens/Intro.png", fs::perms::owner_read | fs::perms::owner_write);
                     },
                     true}),
    nomeDoCaso);

}  // namespace
