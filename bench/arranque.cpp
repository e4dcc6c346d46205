// The start-up benchmarks: the controller, the tree, and the whole start-up up to the first frame on
// screen.

#include <memory>
#include <string>
#include <vector>

#include "arvore.h"
#include "bancada.h"
#include "elementos.h"
#include "idioma.h"

namespace {

// Start-up, piece by piece and whole.
void arranqueMenu(benchmark::State& state)
{
    for (auto _ : state) {
        Menu menu([](sf::Keyboard::Key) { return false; });
        benchmark::DoNotOptimize(&menu);
    }
}

void arranqueArvore(benchmark::State& state)
{
    // Trees are freed in batches, off the clock, so only building is timed.
    std::vector<Arvore*> feitas;
    feitas.reserve(4096);
    for (auto _ : state) {
        feitas.push_back(montaArvore());
        if (feitas.size() == 4096) {
            state.PauseTiming();
            for (Arvore* ar : feitas)
                apagaArvore(ar);
            feitas.clear();
            state.ResumeTiming();
        }
    }
    for (Arvore* ar : feitas)
        apagaArvore(ar);
}

// The player's languages read from 120 KB of distinct codes in VELTRANE_LANGUAGE and as many in
// LANGUAGE (a mistake, or a hostile environment), against the same from one code each: a long list
// may cost what its length costs to read, never what its length squared does.
void arranqueIdiomas(benchmark::State& state, bool longa)
{
    std::string lista = "pt";
    if (longa) {
        lista.clear();
        for (char a = 'a'; lista.size() < 120 * 1024; a = a == 'z' ? 'a' : char(a + 1))
            for (char b = 'a'; b <= 'z'; b++)
                for (char c = 'a'; c <= 'z' && lista.size() < 120 * 1024; c++)
                    lista += std::string{a, b, c, '_', char(b & ~0x20), char(c & ~0x20), ':'};
    }
    const auto ambiente = [&lista](const char* nome) -> const char* {
        const std::string n = nome;
        return n == idioma::variavel || n == "LANGUAGE" ? lista.c_str() : n == "LANG" ? "pt_BR.UTF-8" : nullptr;
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(idioma::preferidos(ambiente));
}

// The game's start-up up to its first picture on screen: the controller (font and intro), the tree,
// the window as the game opens it, and the first frame (the intro) drawn and displayed; with the
// voice, the sound device opened and the intro's and answer words' clips read too, and the intro's
// clip started in the first frame.
void arranqueCompleto(benchmark::State& state, bool voz)
{
    for (auto _ : state) {
        auto menu = std::make_unique<Menu>([](sf::Keyboard::Key) { return false; });
        if (voz)
            menu->usaSom(true);
        Arvore* ar = montaArvore();
        auto janela = std::make_unique<sf::RenderWindow>();
        abreComoOJogo(*janela);
        janela->clear(sf::Color::Black);
        menu->Update(*janela, ar);
        janela->display();
        (void)janela->setActive(true);
        glFinish();

        state.PauseTiming();
        if (voz && menu->sonsGuardados().empty())
            state.SkipWithError("no sound device, or no clips: the voice cannot be measured");
        janela.reset();
        menu.reset();
        apagaArvore(ar);
        state.ResumeTiming();
    }
}

}  // namespace

void registraArranque()
{
    benchmark::RegisterBenchmark("startup/Menu", arranqueMenu)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("startup/montaArvore", arranqueArvore)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("startup/languages/short", arranqueIdiomas, false)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("startup/languages/120KB", arranqueIdiomas, true)->Unit(benchmark::kMicrosecond)->UseRealTime();
    for (bool voz : {false, true})
        benchmark::RegisterBenchmark(voz ? "startup/whole/voice" : "startup/whole", arranqueCompleto, voz)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
}

void resumoDoArranque(const Coletor& coletor)
{
    const double arranque = coletor.tempo("startup/whole");
    if (arranque > 0)
        std::printf("\nStart-up to the first frame on screen: %.1f ms (Menu %.2f ms, tree %.2f us)\n", arranque * 1e3,
                    coletor.tempo("startup/Menu") * 1e3, coletor.tempo("startup/montaArvore") * 1e6);
    const double comVoz = coletor.tempo("startup/whole/voice");
    if (arranque > 0 && comVoz > 0)
        std::printf("With the voice (sound device opened, three clips read): %.1f ms, %+.1f ms\n", comVoz * 1e3,
                    (comVoz - arranque) * 1e3);
}
