// What the window's events of a frame add up to, how the picture fits a window of any size and
// where a click lands on it, which screen F11 fills, and the file of the places where clicks count. None of it needs a
// display: the events are scripted, as the keys are in the frame tests.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "areas.h"
#include "enquadramento.h"
#include "eventos.h"
#include "monitores.h"
#include "pasta_temporaria.h"
#include "sfml.h"

namespace {

using Tipo = sfml::Evento::Tipo;

sfml::Evento evento(Tipo tipo, sf::Vector2i posicao = {}, sf::Keyboard::Key tecla = sf::Keyboard::Key::Unknown)
{
    sfml::Evento e;
    e.tipo = tipo;
    e.posicao = posicao;
    e.tecla = tecla;
    return e;
}
const sfml::Evento fecha = evento(Tipo::fechamento);
const sfml::Evento outro = evento(Tipo::outro);  // focus, resizing, the pointer leaving, a key released...
sfml::Evento move(int x, int y) { return evento(Tipo::movimento, {x, y}); }
sfml::Evento clica(int x, int y) { return evento(Tipo::clique, {x, y}); }
sfml::Evento tecla(sf::Keyboard::Key k) { return evento(Tipo::tecla, {}, k); }

// One frame's queue, played through recolheDe as the window's would be.
Eventos recolheFila(std::vector<sfml::Evento> fila)
{
    std::deque<sfml::Evento> resta(fila.begin(), fila.end());
    return recolheDe([&]() -> std::optional<sfml::Evento> {
        if (resta.empty())
            return std::nullopt;
        const sfml::Evento e = resta.front();
        resta.pop_front();
        return e;
    });
}

// The close button is never lost, wherever its request falls among the frame's other events.
TEST(Eventos, ACloseRequestIsSeenAmongAnyOtherEvents)
{
    struct Caso {
        const char* nome;
        std::vector<sfml::Evento> fila;
        bool fecha;
    };
    const Caso casos[] = {
        {"close alone", {fecha}, true},
        {"close, then the pointer moves", {fecha, move(10, 10)}, true},
        {"close, then the focus goes", {fecha, outro}, true},
        {"close among clicks, moves, keys", {move(1, 1), clica(2, 2), fecha, outro, move(3, 3), clica(4, 4), tecla(sf::Keyboard::Key::A)}, true},
        {"close twice", {fecha, outro, fecha, outro}, true},
        {"no close", {move(1, 1), clica(2, 2), outro}, false},
        {"nothing", {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(recolheFila(c.fila).fechar, c.fecha);
    }
}

TEST(Eventos, ClicksInOrderTheLastMoveAndF11)
{
    const Eventos e = recolheFila({move(5, 6), clica(10, 20), outro, clica(30, 40), move(7, 8), outro});
    EXPECT_EQ(e.cliques, (std::vector<sf::Vector2i>{{10, 20}, {30, 40}}));
    ASSERT_TRUE(e.movidoPara.has_value());
    EXPECT_EQ(*e.movidoPara, sf::Vector2i(7, 8));
    EXPECT_FALSE(e.fechar);
    EXPECT_FALSE(e.alternaTelaCheia);
    EXPECT_FALSE(recolheFila({outro}).movidoPara.has_value());

    // F11 toggles; pressed twice in a frame, it toggles back. Other keys do nothing here.
    const auto f11 = tecla(sf::Keyboard::Key::F11);
    EXPECT_TRUE(recolheFila({f11}).alternaTelaCheia);
    EXPECT_FALSE(recolheFila({f11, f11}).alternaTelaCheia);
    EXPECT_TRUE(recolheFila({f11, outro, f11, f11}).alternaTelaCheia);
    EXPECT_FALSE(recolheFila({tecla(sf::Keyboard::Key::F10), tecla(sf::Keyboard::Key::Enter)}).alternaTelaCheia);
}

// The picture in a window of any size: as large as fits, its proportions kept, centred on whole
// pixels, with bars beside or above it.
TEST(Enquadramento, PictureFitsTheWindowWithItsProportions)
{
    struct Caso {
        sf::Vector2u janela;
        sf::IntRect lugar;
    };
    const Caso casos[] = {
        {{800, 600}, sf::IntRect({0, 0}, {800, 600})},
        {{1600, 1000}, sf::IntRect({133, 0}, {1333, 1000})},  // 5/3, bars left and right
        {{1920, 1080}, sf::IntRect({240, 0}, {1440, 1080})},
        {{1600, 1200}, sf::IntRect({0, 0}, {1600, 1200})},
        {{400, 300}, sf::IntRect({0, 0}, {400, 300})},
        {{800, 1000}, sf::IntRect({0, 200}, {800, 600})},  // bars above and below
        {{801, 600}, sf::IntRect({0, 0}, {800, 600})},     // one column over: unscaled, never blurred
        {{1, 1}, sf::IntRect({0, 0}, {1, 1})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.janela.x << "x" << c.janela.y);
        EXPECT_EQ(enquadramento::lugar(c.janela), c.lugar);
    }
}

// F11 fills the screen the window is on, and the window it brings back stands in the middle of that
// screen. A desktop of two screens side by side, the main one on the right and taller, and a
// third below the first.
TEST(Monitores, F11FillsTheScreenTheWindowIsOn)
{
    using monitores::Retangulo;
    const Retangulo principal{1920, 0, 2560, 1440}, esquerda{0, 0, 1920, 1080}, baixo{0, 1080, 1280, 1024};
    const std::vector<Retangulo> telas{principal, esquerda, baixo};
    struct Caso {
        const char* onde;
        Retangulo janela;
        Retangulo tela;
    };
    const Caso casos[] = {
        {"wholly on the left screen", {560, 240, 800, 600}, esquerda},
        {"wholly on the main screen", {2800, 420, 800, 600}, principal},
        {"fullscreen on the lower screen", {0, 1080, 1280, 1024}, baixo},
        {"across the edge, its centre on the left", {1500, 100, 800, 600}, esquerda},
        {"across the edge, its centre on the main one", {1600, 100, 800, 600}, principal},
        {"centre in the gap beside the lower screen, a corner over the main one", {1400, 1300, 800, 600}, principal},
        {"centre off every screen, mostly over the lower one", {900, 1800, 800, 600}, baixo},
        {"on no screen at all", {-5000, -5000, 800, 600}, principal},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.onde);
        EXPECT_EQ(monitores::daJanela(telas, c.janela), c.tela);
    }
    EXPECT_EQ(monitores::daJanela({}, {0, 0, 800, 600}), std::nullopt);
}

TEST(Monitores, TheWindowComesBackInTheMiddleOfItsScreen)
{
    using monitores::Retangulo;
    EXPECT_EQ(monitores::noMeio({1920, 0, 2560, 1440}, 800, 600), (Retangulo{1920 + 880, 420, 800, 600}));
    EXPECT_EQ(monitores::noMeio({0, 1080, 1280, 1024}, 800, 600), (Retangulo{240, 1080 + 212, 800, 600}));
    // A screen smaller than the window: its top-left corner, title bar on the screen.
    EXPECT_EQ(monitores::noMeio({-640, 0, 640, 480}, 800, 600), (Retangulo{-640, 0, 800, 600}));
}

// A pixel of the window falls on the picture's point under it: corners, the middle, and the bars
// (outside the picture, where no area lies).
TEST(Enquadramento, AClickLandsOnThePictureUnderIt)
{
    struct Caso {
        sf::Vector2u janela;
        sf::Vector2i pixel;
        sf::Vector2f naFigura;
    };
    const float f = 600.f / 1000.f;  // 1600x1000: one window pixel is 0.6 of a picture pixel
    const Caso casos[] = {
        {{800, 600}, {0, 0}, {0.5f, 0.5f}},
        {{800, 600}, {799, 599}, {799.5f, 599.5f}},
        {{1600, 1200}, {0, 0}, {0.25f, 0.25f}},
        {{1600, 1200}, {1599, 1199}, {799.75f, 599.75f}},
        {{1600, 1000}, {133, 0}, {0.5f * f, 0.5f * f}},
        {{1600, 1000}, {800, 500}, {(800.5f - 133) * 800 / 1333, 500.5f * f}},
        {{1600, 1000}, {100, 500}, {(100.5f - 133) * 800 / 1333, 500.5f * f}},  // the left bar
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.janela.x << "x" << c.janela.y << " at " << c.pixel.x << "," << c.pixel.y);
        const sf::Vector2f p = enquadramento::naFigura(c.pixel, c.janela);
        EXPECT_NEAR(p.x, c.naFigura.x, 1e-3);
        EXPECT_NEAR(p.y, c.naFigura.y, 1e-3);
    }
    EXPECT_LT(enquadramento::naFigura({132, 500}, {1600, 1000}).x, 0);
    EXPECT_GT(enquadramento::naFigura({1466, 500}, {1600, 1000}).x, 800);
}

// The view draws the picture's 800x600 into that place: the window maps it back the same way.
TEST(Enquadramento, TheViewAndTheClicksAgree)
{
    for (sf::Vector2u janela : {sf::Vector2u(800, 600), sf::Vector2u(1600, 1000), sf::Vector2u(1000, 1600),
                                sf::Vector2u(1920, 1080), sf::Vector2u(333, 777)}) {
        SCOPED_TRACE(testing::Message() << janela.x << "x" << janela.y);
        const sf::View v = enquadramento::vista(janela);
        EXPECT_EQ(v.getSize(), sf::Vector2f(800, 600));
        EXPECT_EQ(v.getCenter(), sf::Vector2f(400, 300));
        const sf::FloatRect vp = v.getViewport();
        const sf::IntRect l = enquadramento::lugar(janela);
        // SFML rounds the viewport to whole pixels this way.
        EXPECT_EQ(int(0.5f + janela.x * sfml::esquerda(vp)), sfml::esquerda(l));
        EXPECT_EQ(int(0.5f + janela.y * sfml::topo(vp)), sfml::topo(l));
        EXPECT_EQ(int(0.5f + janela.x * sfml::largura(vp)), sfml::largura(l));
        EXPECT_EQ(int(0.5f + janela.y * sfml::altura(vp)), sfml::altura(l));
    }
}

// The areas' file: what the generator writes, the game reads back; a damaged line is refused, with
// its number, and nothing of the file is taken.
TEST(Areas, WrittenAndReadBack)
{
    areas::Areas escritas;
    escritas.poe(areas::intro, areas::Alvo::comeca, sf::IntRect({198, 437}, {404, 74}));
    escritas.poe(4, areas::Alvo::nao, sf::IntRect({54, 456}, {82, 41}));
    escritas.poe(59, areas::Alvo::sim, sf::IntRect({154, 456}, {89, 41}));
    areas::Areas lidas;
    std::string motivo;
    ASSERT_TRUE(lidas.interpreta(escritas.texto(), motivo)) << motivo;
    EXPECT_EQ(lidas.texto(), escritas.texto());
    EXPECT_EQ(lidas.alvoEm(areas::intro, {198, 437}), areas::Alvo::comeca);
    EXPECT_EQ(lidas.alvoEm(areas::intro, {601.9f, 510.9f}), areas::Alvo::comeca);
    EXPECT_EQ(lidas.alvoEm(areas::intro, {602, 480}), std::nullopt);
    EXPECT_EQ(lidas.alvoEm(4, {60, 470}), areas::Alvo::nao);
    EXPECT_EQ(lidas.alvoEm(4, {160, 470}), std::nullopt);  // screen 4 has no "yes" in this file
    EXPECT_EQ(lidas.alvoEm(59, {160, 470}), areas::Alvo::sim);
    EXPECT_EQ(lidas.alvoEm(10, {60, 470}), std::nullopt);
}

TEST(Areas, DamagedLinesAreRefused)
{
    const char* ruins[] = {
        "4 maybe 1 2 3 4",  "Intro no 1 2 3 4", "4 start 1 2 3 4", "60 no 1 2 3 4",  "0 no 1 2 3 4",
        "4 no 1 2 0 4",     "4 no 1 2 3 -4",    "4 no 1 2 3",      "4 no 1 2 3 4 5", "4 no a 2 3 4",
        "+4 no 1 2 3 4",    "intro start 1 2 3 4",
    };
    for (const char* ruim : ruins) {
        SCOPED_TRACE(ruim);
        areas::Areas a;
        a.poe(4, areas::Alvo::nao, sf::IntRect({0, 0}, {10, 10}));
        std::string motivo;
        EXPECT_FALSE(a.interpreta(std::string("# a comment\n\n4 yes 1 1 5 5\n") + ruim + "\n", motivo));
        EXPECT_EQ(motivo, "damaged, line 4");
        EXPECT_EQ(a.getLista().size(), 1u) << "a damaged file replaced the areas held";
    }
}

TEST(Areas, AFileThatCannotBeReadSaysWhy)
{
    PastaTemporaria pasta{"areas"};
    areas::Areas a;
    std::string motivo;
    EXPECT_FALSE(a.le((pasta.caminho / "areas.txt").string(), motivo));
    EXPECT_EQ(motivo, "missing");
    EXPECT_FALSE(a.le(pasta.caminho.string(), motivo));
    EXPECT_EQ(motivo, "not a regular file");
    std::ofstream(pasta.caminho / "areas.txt") << "Intro start 1 2 3 4\n4 no 5 6 7 8\n";
    ASSERT_TRUE(a.le((pasta.caminho / "areas.txt").string(), motivo)) << motivo;
    EXPECT_EQ(a.getLista().size(), 2u);
}

}  // namespace
