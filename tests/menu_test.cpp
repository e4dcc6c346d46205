#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fixture.h"

namespace {

// The sprite points at the controller's own texture: a copy, or a moved-to controller, would draw
// another object's picture. Neither is allowed.
TEST(Menu, IsNeitherCopyableNorMovable)
{
    static_assert(!std::is_copy_constructible_v<Menu>);
    static_assert(!std::is_copy_assignable_v<Menu>);
    static_assert(!std::is_move_constructible_v<Menu>);
    static_assert(!std::is_move_assignable_v<Menu>);
}

TEST_F(Jogo, IntroWaitsForReturnAndIgnoresArrows)
{
    for (int c = 0; c < 100; c++) {
        EXPECT_EQ(quadro(c % 3 == 0 ? std::initializer_list<sf::Keyboard::Key>{K::Left}
                                    : std::initializer_list<sf::Keyboard::Key>{K::Right, K::Left}),
                  "");
    }
    EXPECT_EQ(jogo().getEstado(), -1);
    EXPECT_EQ(ar, raiz);
    // The delays did not run during the intro: the first move still needs 12 frames.
    EXPECT_EQ(mudancas({K::Right}, 25), (std::vector<int>{12, 24}));
}

TEST_F(Jogo, StartFrameShowsTheCursorAtNo)
{
    EXPECT_EQ(quadro({K::Enter}), cursorNao);
    EXPECT_EQ(jogo().getEstado(), 0);
    EXPECT_EQ(ar, raiz);
}

// Held keys act at their exact frame, never one frame earlier, and repeat at the same pace.
TEST_F(Jogo, HeldKeysActOnTheirDelays)
{
    struct Caso {
        const char* nome;
        std::initializer_list<sf::Keyboard::Key> teclas;
        std::vector<int> quando;
    };
    const Caso casos[] = {
        {"Right", {K::Right}, {12, 24, 36, 48}},
        {"Left", {K::Left}, {12, 24, 36, 48}},
        {"Right and Left", {K::Right, K::Left}, {12, 24, 36, 48}},
        {"Return", {K::Enter}, {30}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        menu.reset();
        ar = raiz;
        EXPECT_EQ(mudancas(c.teclas, 59), c.quando);
    }
}

TEST_F(Jogo, BothArrowsTogetherToggleOnce)
{
    quadro({K::Enter});
    for (int c = 1; c < 12; c++)
        quadro({K::Right, K::Left});
    EXPECT_EQ(quadro({K::Right, K::Left}), cursorNao);
    EXPECT_EQ(jogo().getEstado(), 1);
}

// Return held from the start (frame 0) confirms "no" in frame 30, then again exactly 30 frames after
// each confirm, never a frame earlier or later, down the whole "no" branch; then the walk stays.
TEST_F(Jogo, HeldReturnWalksTheNoBranchEvery30Frames)
{
    std::vector<std::pair<int, int>> passos;  // the frame of each move, and the screen it reached
    for (int c = 0; c <= 30 * 10; c++) {
        const Arvore* antes = ar;
        quadro({K::Enter});
        ASSERT_EQ(jogo().getEstado(), 0) << "frame " << c;
        if (ar != antes)
            passos.emplace_back(c, ar->getInfo());
    }
    EXPECT_EQ(passos, (std::vector<std::pair<int, int>>{
                          {30, 10}, {60, 24}, {90, 28}, {120, 46}, {150, 56}, {180, 58}, {210, 59}}));
}

TEST_F(Jogo, MoveShowsFromTheNextFrameAndYesLeadsLeft)
{
    quadro({K::Enter});
    for (int c = 1; c < 20; c++)
        quadro();
    EXPECT_EQ(quadro({K::Right}), cursorNao);  // the move happens in this frame...
    EXPECT_EQ(jogo().getEstado(), 1);
    EXPECT_EQ(quadro(), cursorSim);  // ...and shows in the next
    for (int c = 22; c < 30; c++)
        quadro();
    quadro({K::Enter});
    EXPECT_EQ(ar->getInfo(), 2);
    EXPECT_EQ(jogo().getEstado(), 0);
    EXPECT_EQ(quadro(), cursorNao);
}

TEST_F(Jogo, ArrowAndReturnInOneFrameConfirmTheNewAnswer)
{
    quadro({K::Enter});
    for (int c = 1; c < 30; c++)
        quadro();
    EXPECT_EQ(quadro({K::Right, K::Enter}), cursorNao);
    EXPECT_EQ(ar->getInfo(), 2);
    EXPECT_EQ(quadro(), cursorNao);  // the toggled cursor is never drawn
}

TEST_F(Jogo, DelaysAreIndependent)
{
    quadro({K::Enter});
    for (int c = 1; c < 20; c++)
        quadro();
    quadro({K::Right});  // frame 20: a move does not restart the confirm delay
    for (int c = 21; c < 30; c++)
        quadro();
    quadro({K::Enter});  // frame 30
    EXPECT_EQ(ar->getInfo(), 2);
    // ...and a confirm does not restart the move delay: 12 frames after the move at 20.
    quadro({K::Right});  // frame 31
    EXPECT_EQ(jogo().getEstado(), 0);
    quadro({K::Right});  // frame 32
    EXPECT_EQ(jogo().getEstado(), 1);
}

TEST_F(Jogo, ConfirmAtAFinalScreenStaysAndResetsTheCursor)
{
    // 4 -> 2 -> 1 on "yes", then "yes" again at the final screen 1.
    quadro({K::Enter});
    for (int c = 1; c <= 90; c++) {
        const bool sim = jogo().getEstado() == 1;
        quadro(sim ? std::initializer_list<sf::Keyboard::Key>{K::Enter}
                   : std::initializer_list<sf::Keyboard::Key>{K::Right, K::Enter});
    }
    EXPECT_EQ(ar->getInfo(), 1);
    EXPECT_EQ(jogo().getEstado(), 0);
    EXPECT_EQ(ar->getEsquerda(), nullptr);
}

// A long random game: the current node only ever moves to a child of itself, and once started
// the answer is always 0 or 1.
TEST_F(Jogo, RandomKeysKeepTheWalkOnThePath)
{
    std::mt19937 aleatorio(20261215);
    std::bernoulli_distribution esquerda(0.2), direita(0.25), enter(0.3);
    bool comecou = false;
    int finais = 0;
    for (int c = 0; c < 100000; c++) {
        presas.clear();
        if (esquerda(aleatorio))
            presas.insert(K::Left);
        if (direita(aleatorio))
            presas.insert(K::Right);
        if (enter(aleatorio))
            presas.insert(K::Enter);
        const Arvore* antes = ar;
        const int estadoAntes = jogo().getEstado();
        const std::string cursor = jogo().avanca(ar);
        ASSERT_TRUE(ar == antes || ar == antes->getEsquerda() || ar == antes->getDireita()) << c;
        comecou = comecou || presas.count(K::Enter);
        if (comecou) {
            ASSERT_TRUE(jogo().getEstado() == 0 || jogo().getEstado() == 1) << c;
            ASSERT_EQ(cursor, estadoAntes == 1 ? cursorSim : cursorNao) << c;
        }
        if (ar->getEsquerda() == nullptr)
            finais++;
        // Start a new game from the root now and then, so many paths are walked.
        if (finais > 200) {
            finais = 0;
            ar = raiz;
        }
    }
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// The pointer: clicks and taps, and the pointer's moves, with the same rules as the keys.

namespace {

// Where clicks count in these tests: a start button on the intro that lies over where screen 4's
// "yes" is (so that a click that started the game and also answered would show), and the two
// answers on every screen of the first levels, final screens 1 and 3 included: the rules, not the
// file, keep the pointer from answering there.
const sf::IntRect botao({120, 440}, {200, 70});
const sf::IntRect nao({50, 450}, {80, 40});
const sf::IntRect sim({150, 450}, {80, 40});

sf::Vector2f meio(const sf::IntRect& r)
{
    return {sfml::esquerda(r) + sfml::largura(r) / 2.f, sfml::topo(r) + sfml::altura(r) / 2.f};
}

Menu::Ponteiro clique(sf::Vector2f onde) { return Menu::Ponteiro{std::nullopt, {onde}}; }
Menu::Ponteiro movido(sf::Vector2f onde) { return Menu::Ponteiro{onde, {}}; }

class Ponteiro : public Jogo {
protected:
    void SetUp() override
    {
        Jogo::SetUp();
        poeAreas();
    }
    void poeAreas()
    {
        areas::Areas a;
        a.poe(areas::intro, areas::Alvo::comeca, botao);
        for (int tela : {4, 2, 10, 1, 3}) {
            a.poe(tela, areas::Alvo::nao, nao);
            a.poe(tela, areas::Alvo::sim, sim);
        }
        jogo().setAreas(a);
    }
    // A new game from the intro.
    void recomeca()
    {
        menu.reset();
        ar = raiz;
        feito = -1;
        poeAreas();
    }

    // One frame with these keys held (and this pointer's doings); returns the cursor text. Frames
    // are numbered from 0, the frame that starts the game when the first one does.
    std::string quadro(std::initializer_list<sf::Keyboard::Key> teclas = {})
    {
        feito++;
        return Jogo::quadro(teclas);
    }
    std::string quadro(Menu::Ponteiro p, std::initializer_list<sf::Keyboard::Key> teclas = {})
    {
        jogo().setPonteiro(std::move(p));
        return quadro(teclas);
    }
    // Frames without input, so that the next one played is frame n.
    void ate(int n)
    {
        while (feito < n - 1)
            quadro();
    }
    int feito = -1;  // the number of the last frame played
};

TEST_F(Ponteiro, OnTheIntroOnlyAClickOnTheStartButtonStartsAndItAnswersNothing)
{
    const sf::Vector2f fora[] = {{119.5f, 475}, {320.5f, 475}, {220, 439.5f}, {220, 510.5f}, {400, 300}, {-5, 475}};
    for (const sf::Vector2f& p : fora) {
        SCOPED_TRACE(testing::Message() << "click at " << p.x << "," << p.y);
        EXPECT_EQ(quadro(clique(p)), "");
        EXPECT_EQ(jogo().getEstado(), -1);
    }
    // A move over the button, or over where an answer will be, does nothing either.
    quadro(movido(meio(botao)));
    quadro(movido(meio(sim)));
    EXPECT_EQ(jogo().getEstado(), -1);

    // The start button's own corner: the game starts in this frame, at "no", on the root, although
    // the click lies over screen 4's "yes".
    ASSERT_TRUE(sim.contains(sf::Vector2i(160, 460)) && botao.contains(sf::Vector2i(160, 460)));
    feito = -1;
    EXPECT_EQ(quadro(clique({160, 460})), cursorNao);  // frame 0
    EXPECT_EQ(jogo().getEstado(), 0);
    EXPECT_EQ(ar, raiz);
    // The confirm delay starts with it, as with Return: clicks on "no" in every frame choose it,
    // and the one in frame 30 confirms it.
    while (ar == raiz && feito < 100)
        quadro(clique(meio(nao)));
    EXPECT_EQ(feito, 30);
    EXPECT_EQ(ar->getInfo(), 10);
}

// A click on an answer chooses it at once, and confirms it when Return would: 30 frames after the
// start or the previous confirm. A click that comes too soon only chooses.
TEST_F(Ponteiro, AClickChoosesAndConfirmsUnderTheReturnDelay)
{
    struct Caso {
        const char* nome;
        sf::IntRect resposta;
        int quando;      // the frame of the click, after the start at frame 0
        int estado;      // the answer chosen after it
        int telaDepois;  // the screen after it
    };
    const Caso casos[] = {
        {"yes too soon", sim, 29, 1, 4},
        {"no too soon", nao, 5, 0, 4},
        {"yes when Return could", sim, 30, 0, 2},
        {"no when Return could", nao, 30, 0, 10},
        {"yes long after", sim, 200, 0, 2},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        recomeca();
        quadro({K::Enter});
        ate(k.quando);
        quadro(clique(meio(k.resposta)));
        EXPECT_EQ(jogo().getEstado(), k.estado);
        EXPECT_EQ(ar->getInfo(), k.telaDepois);
    }
}

// One click, one answer: unlike Return held, a click confirms once; and of two clicks in one
// frame, the first on an answer is the one.
TEST_F(Ponteiro, OneClickOneAnswer)
{
    quadro({K::Enter});
    ate(30);
    quadro(clique(meio(sim)));  // 4 -> 2
    ASSERT_EQ(ar->getInfo(), 2);
    ate(100);
    EXPECT_EQ(ar->getInfo(), 2) << "a click acted again without being clicked again";
    quadro(Menu::Ponteiro{std::nullopt, {sf::Vector2f(400, 300), meio(nao), meio(sim)}});
    EXPECT_EQ(ar->getInfo(), 3);
    EXPECT_EQ(jogo().getEstado(), 0);
}

TEST_F(Ponteiro, ClicksOutsideTheAnswersDoNothing)
{
    quadro({K::Enter});
    ate(40);
    // Just outside each edge of both answers, between them, and over the bars around the picture.
    const sf::Vector2f fora[] = {{49.5f, 470},  {130.5f, 470}, {90, 449.5f}, {90, 490.5f}, {140, 470},
                                 {149.5f, 470}, {230.5f, 470}, {190, 449.5f}, {190, 490.5f}, {400, 470},
                                 {-40, 470},    {840, 470},    {90, 650}};
    for (const sf::Vector2f& p : fora) {
        SCOPED_TRACE(testing::Message() << "pointer at " << p.x << "," << p.y);
        quadro(clique(p));
        EXPECT_EQ(ar, raiz);
        EXPECT_EQ(jogo().getEstado(), 0);
        quadro(movido(p));
        EXPECT_EQ(jogo().getEstado(), 0);
    }
}

// The pointer moved over an answer puts the cursor there (shown from the next frame, as a key's
// move), without waiting for the arrows' delay and without restarting it: the keys keep their pace.
TEST_F(Ponteiro, PointerOverAnAnswerMovesTheCursorAndLeavesTheKeysAsTheyAre)
{
    EXPECT_EQ(quadro({K::Enter}), cursorNao);
    EXPECT_EQ(quadro(movido(meio(sim))), cursorNao);  // frame 1
    EXPECT_EQ(jogo().getEstado(), 1);
    EXPECT_EQ(quadro(), cursorSim);  // frame 2
    // Resting there is not a move: Left takes the cursor away, in frame 12 as without the pointer.
    while (feito < 11) {
        quadro({K::Left});
        ASSERT_EQ(jogo().getEstado(), 1) << "frame " << feito;
    }
    quadro({K::Left});  // frame 12
    EXPECT_EQ(jogo().getEstado(), 0);
    // A move within the answer is a move over it.
    quadro(movido(meio(sim) + sf::Vector2f(3, 0)));
    EXPECT_EQ(jogo().getEstado(), 1);
    quadro(movido(meio(nao)));
    EXPECT_EQ(jogo().getEstado(), 0);
    EXPECT_EQ(ar, raiz);
    // Return confirms the answer the pointer chose in the same frame.
    ate(30);
    quadro(movido(meio(sim)), {K::Enter});
    EXPECT_EQ(ar->getInfo(), 2);
}

// A final screen has no answers: clicks and moves do nothing there, not even bring the cursor back
// to "no" as Return does (the test's areas claim answers there all the same).
TEST_F(Ponteiro, AFinalScreenIgnoresThePointer)
{
    quadro({K::Enter});
    ate(30);
    quadro(clique(meio(sim)));  // 4 -> 2
    ate(60);
    quadro(clique(meio(nao)));  // 2 -> 3, a final screen
    ASSERT_EQ(ar->getInfo(), 3);
    ate(72);
    quadro({K::Right});  // the cursor at "yes"
    ASSERT_EQ(jogo().getEstado(), 1);
    ate(200);
    for (const Menu::Ponteiro& p : {clique(meio(nao)), clique(meio(sim)), movido(meio(nao)), movido(meio(sim))}) {
        quadro(p);
        EXPECT_EQ(jogo().getEstado(), 1);
        EXPECT_EQ(ar->getInfo(), 3);
    }
}

// Without areas (the file missing), the pointer does nothing and the keys play as ever.
TEST_F(Jogo, WithoutAreasThePointerDoesNothing)
{
    for (int c = 0; c < 40; c++) {
        jogo().setPonteiro(Menu::Ponteiro{sf::Vector2f(190, 470), {sf::Vector2f(190, 470), sf::Vector2f(400, 475)}});
        quadro();
    }
    EXPECT_EQ(jogo().getEstado(), -1);
    EXPECT_EQ(mudancas({K::Right}, 25), (std::vector<int>{12, 24}));
}

}  // namespace
