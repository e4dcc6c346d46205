// The real game, end to end: the built veltrane in its own virtual display, played with real key
// presses, its window compared with the picture files. Each scenario starts the game afresh and
// waits for the intro; unless it ends the game itself, it ends with Escape and expects status 0.

#include "e2e.h"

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

TEST_F(JogoReal, F11TogglesFullscreenAndBack)
{
    f11AlternaTelaCheia();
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
                     "VELTRANE_LANGUAGE asks for fr, which this game does not speak"}),
    nomeDoCaso);

}  // namespace
