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
