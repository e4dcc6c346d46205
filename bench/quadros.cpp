// The frame benchmarks: one frame of the game on its first question, steady and while it prepares
// the next pictures, beside the floor (the same picture, already loaded, and the cursor, drawn and
// nothing else) and beside a naive frame that decodes the picture every frame, each to an offscreen
// texture and to a real window; and, offscreen, the steady frame and the frame of a confirm with
// the voice against without it (a sound device needed).

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "arvore.h"
#include "bancada.h"
#include "elementos.h"

namespace {

// The question screen every frame benchmark shows: the root, the first question of the game.
const std::string telaDaPergunta = "Imagens/4.png";

// One frame of the game on the first question screen: clear, Update, display. A steady frame: the
// pictures of both answers' screens are already prepared when the clock starts (frame/preparing
// times the frames that prepare them).
void quadroDoJogo(benchmark::State& state, Onde onde, bool voz)
{
    Teclas teclas;
    Menu menu(teclas.teclado());
    if (voz)
        menu.usaSom(true);
    Arvore* const raiz = montaArvore();
    Arvore* ar = raiz;
    // Return held for one frame leaves the intro; the root's question is then up, no key held.
    teclas.segura(sf::Keyboard::Key::Enter);
    comecaQuadro(onde);
    menu.Update(alvo(onde), ar);
    terminaQuadro(onde);
    teclas.soltaTodas();
    // Then the frames that prepare the next pictures, one step each, off the clock.
    const auto prontos = [&] { return menu.telasGuardadas().size() == 3 && (!voz || menu.sonsGuardados().size() == 3); };
    for (int i = 0; i < 60 && !prontos(); i++) {
        comecaQuadro(onde);
        menu.Update(alvo(onde), ar);
        terminaQuadro(onde);
    }
    if (!prontos()) {
        state.SkipWithError(voz ? "the next pictures and clips were never ready (no sound device?)"
                                : "the next pictures were never ready");
        apagaArvore(raiz);
        return;
    }

    for (auto _ : state) {
        comecaQuadro(onde);
        menu.Update(alvo(onde), ar);
        terminaQuadro(onde);
    }
    if (ar != raiz || menu.getEstado() != 0)
        state.SkipWithError("the game left its first question screen");
    apagaArvore(raiz);
}

void quadroDoJogoSemVoz(benchmark::State& state, Onde onde) { quadroDoJogo(state, onde, false); }

// The frame in which Return confirms the first question's "no", everything of the next screens
// prepared: the picture and, with the voice, the clip are only swapped in, and the clip started.
// Each iteration plays a new game off the clock up to that frame.
void confirmacao(benchmark::State& state, bool voz)
{
    Teclas teclas;
    Arvore* const raiz = montaArvore();
    Arvore* ar = raiz;
    std::unique_ptr<Menu> menu;
    const auto quadro = [&] {
        comecaQuadro(Onde::foraDaTela);
        menu->Update(alvo(Onde::foraDaTela), ar);
        terminaQuadro(Onde::foraDaTela);
    };
    bool certo = true;
    for (auto _ : state) {
        state.PauseTiming();
        menu.reset();
        menu = std::make_unique<Menu>(teclas.teclado());
        if (voz)
            menu->usaSom(true);
        ar = raiz;
        teclas.segura(sf::Keyboard::Key::Enter);
        quadro();
        teclas.soltaTodas();
        // The confirm delay (30 frames) and the preparing both run out.
        for (int i = 0; i < 40 || (i < 100 && (menu->telasGuardadas().size() < 3 ||
                                                (voz && menu->sonsGuardados().size() < 3)));
             i++)
            quadro();
        certo = certo && menu->telasGuardadas().size() == 3 && (!voz || menu->sonsGuardados().size() == 3);
        teclas.segura(sf::Keyboard::Key::Enter);
        state.ResumeTiming();
        quadro();
        state.PauseTiming();
        teclas.soltaTodas();
        certo = certo && ar->getInfo() == 10;
        state.ResumeTiming();
    }
    if (!certo)
        state.SkipWithError(voz ? "the confirm did not find everything prepared (no sound device?)"
                                : "the confirm did not find everything prepared");
    menu.reset();
    apagaArvore(raiz);
}

// Every frame frame/preparing timed, by what it prepared: [0] decoding a next picture, [1] uploading
// it; on the wall clock and on the drawing thread's CPU clock. Indexed by Onde.
struct Preparos {
    std::vector<double> real[2], cpu[2];
} preparos[2];

// The frames that prepare the next pictures at the first question: in the four frames after
// Return, the game decodes the picture of one answer's screen, uploads it into its texture, then
// does the same for the other's. One iteration is one of those frames; every four, a new game is
// played off the clock from its start up to the frame in which Return shows the first question.
void quadroQuePrepara(benchmark::State& state, Onde onde)
{
    Teclas teclas;
    Arvore* const raiz = montaArvore();
    Arvore* ar = raiz;
    std::unique_ptr<Menu> menu;
    const auto quadro = [&] {
        comecaQuadro(onde);
        menu->Update(alvo(onde), ar);
        terminaQuadro(onde);
    };
    bool certo = true;
    int passo = 4;  // of the four preparing frames, the one this iteration times
    for (auto _ : state) {
        if (passo == 4) {
            state.PauseTiming();
            // The four frames before prepared both pictures, and nothing was ready before them.
            certo = certo && (menu == nullptr || menu->telasGuardadas().size() == 3);
            menu.reset();
            menu = std::make_unique<Menu>(teclas.teclado());
            ar = raiz;
            // The intro, while the first question's picture is prepared; then Return.
            for (int i = 0; i < 60 && menu->telasGuardadas().size() < 2; i++)
                quadro();
            teclas.segura(sf::Keyboard::Key::Enter);
            quadro();
            teclas.soltaTodas();
            certo = certo && ar == raiz && menu->telasGuardadas() == std::vector<int>{4};
            passo = 0;
            state.ResumeTiming();
        }
        const double cpu = relogioDaThread();
        const auto inicio = std::chrono::steady_clock::now();
        quadro();
        Preparos& p = preparos[static_cast<int>(onde)];
        p.real[passo % 2].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        p.cpu[passo % 2].push_back(relogioDaThread() - cpu);
        passo++;
    }
    if (passo == 4)
        certo = certo && menu->telasGuardadas().size() == 3;
    if (!certo)
        state.SkipWithError("the frames after Return did not prepare both next pictures, one step each");
    menu.reset();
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
        for (auto [variante, funcao] : {std::pair{"floor", &piso}, std::pair{"game", &quadroDoJogoSemVoz},
                                        std::pair{"preparing", &quadroQuePrepara}, std::pair{"naive", &quadroIngenuo}}) {
            benchmark::RegisterBenchmark((std::string("frame/") + variante + "/" + nome).c_str(), funcao, onde)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime()
                ->MinTime(0.05)
                ->Repetitions(30)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::RegisterBenchmark("picture/decode", decodifica)->Unit(benchmark::kMicrosecond)->UseRealTime();
    // The voice against none, offscreen.
    benchmark::RegisterBenchmark("frame/game-voice/offscreen", quadroDoJogo, Onde::foraDaTela, true)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->MinTime(0.05)
        ->Repetitions(30)
        ->ReportAggregatesOnly(true);
    for (bool voz : {false, true})
        benchmark::RegisterBenchmark(voz ? "frame/confirm-voice/offscreen" : "frame/confirm/offscreen", confirmacao, voz)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->Iterations(60)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
}

void resumoDosQuadros(const Coletor& coletor)
{
    std::printf("\nThe voice, offscreen (median real time per frame)\n");
    for (auto [nome, sem, com] : {std::tuple{"steady frame at the first question", "frame/game/offscreen",
                                             "frame/game-voice/offscreen"},
                                  std::tuple{"frame of a confirm", "frame/confirm/offscreen", "frame/confirm-voice/offscreen"}}) {
        const double a = coletor.tempo(sem), b = coletor.tempo(com);
        if (a > 0 && b > 0)
            std::printf("  %-36s without %8.1f us, with %8.1f us (%.2f x)\n", nome, a * 1e6, b * 1e6, b / a);
        else
            std::printf("  %-36s (not measured: no sound device?)\n", nome);
    }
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

    // The game's frame above is a steady one; the frames that prepare the next pictures come after
    // each confirm, one step each, and are told apart here.
    std::printf("\nThe game's frames at the first question against the floor (median): steady (the next pictures\n"
                "ready) and preparing (decoding or uploading the picture of one answer's screen)\n");
    std::printf("%-24s %11s %11s %11s %12s %15s\n", "target, clock", "floor", "steady", "preparing", "steady/floor",
                "preparing/floor");
    for (auto [onde, indice] : {std::pair{"offscreen", 0}, std::pair{"window", 1}})
        for (bool cpu : {false, true}) {
            const std::string sufixo = std::string("/") + onde;
            const auto tempo = [&](const char* variante) {
                const Coletor::Tempos t = coletor.tempos(std::string("frame/") + variante + sufixo);
                return cpu ? t.cpu : t.real;
            };
            const double p = tempo("floor"), j = tempo("game"), q = tempo("preparing");
            if (p <= 0 || j <= 0 || q <= 0)
                continue;
            std::printf("%-24s %8.1f us %8.1f us %8.1f us %12.3f %15.2f\n",
                        (std::string(onde) + (cpu ? ", thread CPU" : ", wall")).c_str(), p * 1e6, j * 1e6, q * 1e6,
                        j / p, q / p);
            const Preparos& pr = preparos[indice];
            const double d = mediana(cpu ? pr.cpu[0] : pr.real[0]), e = mediana(cpu ? pr.cpu[1] : pr.real[1]);
            std::printf("%-24s   a decoding frame %.1f us (%.2f x floor), an uploading one %.1f us (%.2f x floor); "
                        "medians of %zu and %zu\n",
                        "", d * 1e6, d / p, e * 1e6, e / p, pr.real[0].size(), pr.real[1].size());
        }
}
