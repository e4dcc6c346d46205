// The harness every family of benchmarks shares: the scripted keyboard, the two targets every frame
// is drawn to, a frame's start and end as the game's loop has them, the drawing thread's CPU clock,
// and the reporter that keeps each benchmark's median for the summary at the end.
#ifndef VELTRANE_BENCH_BANCADA_H
#define VELTRANE_BENCH_BANCADA_H

#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <time.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "eventos.h"
#include "menu.h"
#include "sfml.h"

// Whether a benchmark run stopped with an error: Google Benchmark 1.8 calls that a skip.
template <typename Run> auto falhou(const Run& run) -> decltype(bool(run.error_occurred)) { return run.error_occurred; }
template <typename Run> auto falhou(const Run& run) -> decltype(bool(run.skipped)) { return bool(run.skipped); }

// Keys held in the current frame, for a Menu whose keyboard is scripted.
class Teclas {
public:
    Menu::Teclado teclado()
    {
        return [this](sf::Keyboard::Key k) { return indice(k) < presas.size() && presas[indice(k)]; };
    }
    void segura(sf::Keyboard::Key k) { presas.at(indice(k)) = true; }
    void soltaTodas() { presas.fill(false); }

private:
    // Unknown, -1, falls outside the array.
    static std::size_t indice(sf::Keyboard::Key k) { return static_cast<std::size_t>(k); }
    std::array<bool, sf::Keyboard::KeyCount> presas{};
};

// The window as the game opens it.
inline void abreComoOJogo(sf::RenderWindow& janela)
{
    sf::ContextSettings ajustes;
    ajustes.majorVersion = 2;
    ajustes.minorVersion = 0;
    sfml::abreJanela(janela, 800, 600, "Veltrane", ajustes);
}

// The two targets every frame is drawn to. Both stay open for the whole run, so no benchmark
// pays for creating them and all variants draw to the very same ones.
enum class Onde { foraDaTela, janela };

struct Alvos {
    Alvos()
    {
        abreComoOJogo(janela);
        // Frames run as fast as the work allows: the bench measures work, not waiting.
        janela.setFramerateLimit(0);
        janela.setVerticalSyncEnabled(false);
        if (!sfml::criaAlvo(foraDaTela, 800, 600))
            std::cerr << "veltrane_bench: could not make the offscreen target\n";
    }
    sf::RenderWindow janela;
    sf::RenderTexture foraDaTela;
};
inline Alvos* alvos = nullptr;

inline sf::RenderTarget& alvo(Onde onde)
{
    if (onde == Onde::janela)
        return alvos->janela;
    return alvos->foraDaTela;
}

// The start of a frame, as the game's loop does it: the window's events, then a black screen.
inline void comecaQuadro(Onde onde)
{
    if (onde == Onde::janela) {
        recolhe(alvos->janela);
    }
    alvo(onde).clear(sf::Color::Black);
}

// The end of a frame. With OpenGL the drawing calls only queue work (here for Mesa's software
// rasteriser); glFinish makes every variant wait until its frame is really drawn, so the clock
// sees all of it, and every variant pays the same for the wait.
inline void terminaQuadro(Onde onde)
{
    if (onde == Onde::janela) {
        alvos->janela.display();
        (void)alvos->janela.setActive(true);
    } else {
        alvos->foraDaTela.display();
        (void)alvos->foraDaTela.setActive(true);
    }
    glFinish();
}

inline double relogioDaThread()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The frame budget at 60 frames per second.
constexpr double orcamento = 1.0 / 60;

// Keeps the median real time per iteration of every benchmark, to compute the ratios at the end.
class Coletor : public benchmark::ConsoleReporter {
public:
    // The benchmarks run in several passes; the machine is described once.
    bool ReportContext(const Context& contexto) override
    {
        if (descrito)
            return true;
        descrito = true;
        return ConsoleReporter::ReportContext(contexto);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (falhou(run) || run.iterations == 0)
                continue;
            const double n = static_cast<double>(run.iterations);
            const Tempos t{run.real_accumulated_time / n, run.cpu_accumulated_time / n};
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                mediana[run.run_name.function_name] = t;
            else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                mediana[run.run_name.function_name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration, on the wall clock and on this thread's CPU clock; negative if the
    // benchmark did not run.
    struct Tempos {
        double real = -1.0;
        double cpu = -1.0;
    };
    double tempo(const std::string& nome) const { return tempos(nome).real; }
    Tempos tempos(const std::string& nome) const
    {
        const auto i = mediana.find(nome);
        return i == mediana.end() ? Tempos{} : i->second;
    }

private:
    std::map<std::string, Tempos> mediana;
    bool descrito = false;
};

inline const char* cumprida(bool sim) { return sim ? "met" : "NOT met"; }

// The families, one file each: each registers its benchmarks, and says what they found in the
// summary at the end of the run.
void registraPartidasAntes();  // games/before (partidas.cpp)
void registraPartidasDepois();  // games/after
void registraMemoria();  // memory/ (memoria.cpp)
void registraArranque();  // startup/ (arranque.cpp)
void registraQuadros();  // frame/, picture/decode (quadros.cpp)
void resumoDosQuadros(const Coletor& coletor);
void resumoDoOrcamento(const Coletor& coletor);
void resumoDoArranque(const Coletor& coletor);
void resumoDasPartidas();
void resumoDaMemoria();

#endif
