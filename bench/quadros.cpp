// The frame benchmarks: one frame of the game on its first question, beside the floor (the same
// picture, already loaded, and the cursor, drawn and nothing else) and beside a naive frame that
// decodes the picture every frame, each to an offscreen texture and to a real window.

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>

#include "arvore.h"
#include "bancada.h"
#include "elementos.h"

namespace {

// The question screen every frame benchmark shows: the root, the first question of the game.
const std::string telaDaPergunta = "Imagens/4.png";

// One frame of the game on the first question screen: clear, Update, display.
void quadroDoJogo(benchmark::State& state, Onde onde)
{
    Teclas teclas;
    Menu menu(teclas.teclado());
    Arvore* const raiz = montaArvore();
    Arvore* ar = raiz;
    // Return held for one frame leaves the intro; the root's question is then up, no key held.
    teclas.segura(sf::Keyboard::Key::Enter);
    comecaQuadro(onde);
    menu.Update(alvo(onde), ar);
    terminaQuadro(onde);
    teclas.soltaTodas();

    for (auto _ : state) {
        comecaQuadro(onde);
        menu.Update(alvo(onde), ar);
        terminaQuadro(onde);
    }
    if (ar != raiz || menu.getEstado() != 0)
        state.SkipWithError("the game left its first question screen");
    apagaArvore(raiz);
}

// The same frame as a naive build draws it: the picture decoded from its file in every frame,
// the cursor text made anew, then the picture and the cursor drawn.
void quadroIngenuo(benchmark::State& state, Onde onde)
{
    sf::Font font;
    if (!sfml::abreFonte(font, "lib/autobahn.ttf")) {
        state.SkipWithError("cannot read the font");
        return;
    }
    sf::Texture textura;
    sf::Sprite sprite(textura);

    for (auto _ : state) {
        comecaQuadro(onde);
        std::ostringstream cursor;
        cursor << ">";
        (void)textura.loadFromFile(telaDaPergunta);
        sprite.setTexture(textura, true);
        sprite.setPosition({0, 0});
        sf::Text texto = sfml::texto(font, cursor.str(), 40);
        texto.setFillColor(sf::Color::Yellow);
        texto.setPosition({50, 450});
        alvo(onde).draw(sprite);
        alvo(onde).draw(texto);
        terminaQuadro(onde);
    }
}

// The floor: the least any frame of that screen can cost. The picture is already in a texture and
// the cursor already laid out; the frame only draws both.
void piso(benchmark::State& state, Onde onde)
{
    sf::Font font;
    if (!sfml::abreFonte(font, "lib/autobahn.ttf")) {
        state.SkipWithError("cannot read the font");
        return;
    }
    sf::Texture textura;
    if (!textura.loadFromFile(telaDaPergunta)) {
        state.SkipWithError("cannot read the question screen's picture");
        return;
    }
    sf::Sprite sprite(textura);
    sf::Text texto = sfml::texto(font, ">", 40);
    texto.setFillColor(sf::Color::Yellow);
    texto.setPosition({50, 450});

    for (auto _ : state) {
        comecaQuadro(onde);
        alvo(onde).draw(sprite);
        alvo(onde).draw(texto);
        terminaQuadro(onde);
    }
}

// What the naive frame adds: decoding the question screen's PNG into memory, without drawing it.
void decodifica(benchmark::State& state)
{
    sf::Image imagem;
    for (auto _ : state)
        benchmark::DoNotOptimize(imagem.loadFromFile(telaDaPergunta));
}

}  // namespace

void registraQuadros()
{
    for (auto [nome, onde] : {std::pair{"offscreen", Onde::foraDaTela}, std::pair{"window", Onde::janela}}) {
        // Many short repetitions and their median: a burst of load moves a few repetitions, not the
        // ratio. The frame's drawing runs in the rasteriser's threads, which other programs on the
        // machine slow down.
        for (auto [variante, funcao] : {std::pair{"floor", &piso}, std::pair{"game", &quadroDoJogo},
                                        std::pair{"naive", &quadroIngenuo}}) {
            benchmark::RegisterBenchmark((std::string("frame/") + variante + "/" + nome).c_str(), funcao, onde)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime()
                ->MinTime(0.05)
                ->Repetitions(30)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::RegisterBenchmark("picture/decode", decodifica)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void resumoDosQuadros(const Coletor& coletor)
{
    std::printf("\nSummary of this run (median real time per frame)\n");
    std::printf("%-12s %11s %11s %11s %12s %12s\n", "target", "floor", "game", "naive", "game/floor",
                "naive/game");
    for (const char* onde : {"offscreen", "window"}) {
        const std::string sufixo = std::string("/") + onde;
        const double p = coletor.tempo("frame/floor" + sufixo);
        const double j = coletor.tempo("frame/game" + sufixo);
        const double n = coletor.tempo("frame/naive" + sufixo);
        if (p <= 0 || j <= 0 || n <= 0) {
            std::printf("%-12s (not all three variants ran)\n", onde);
            continue;
        }
        std::printf("%-12s %8.1f us %8.1f us %8.1f us %12.3f %12.2f\n", onde, p * 1e6, j * 1e6, n * 1e6, j / p,
                    n / j);
        std::printf("%-12s goal game <= 1.1 x floor: %s; goal naive >= 3.5 x game: %s\n", "", cumprida(j <= 1.1 * p),
                    cumprida(n >= 3.5 * j));
    }
    const double decodificar = coletor.tempo("picture/decode");
    if (decodificar > 0)
        std::printf("%-12s decoding the picture alone: %.1f us\n", "", decodificar * 1e6);

    // The wall clock counts the software rasteriser's threads and the X server too; the CPU clock of
    // the game's own thread shows how much of a frame is the program's work.
    std::printf("\nThe same frames on the CPU clock of the drawing thread only (not the goals' measure)\n");
    for (const char* onde : {"offscreen", "window"}) {
        const std::string sufixo = std::string("/") + onde;
        const double p = coletor.tempos("frame/floor" + sufixo).cpu;
        const double j = coletor.tempos("frame/game" + sufixo).cpu;
        const double n = coletor.tempos("frame/naive" + sufixo).cpu;
        if (p > 0 && j > 0 && n > 0)
            std::printf("%-12s %8.1f us %8.1f us %8.1f us %12.3f %12.2f\n", onde, p * 1e6, j * 1e6, n * 1e6, j / p,
                        n / j);
    }
}
