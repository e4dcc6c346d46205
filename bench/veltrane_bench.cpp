// What the game costs, measured in one run:
// - one frame on a question screen, next to the floor (the same picture, already loaded, and the
//   cursor, drawn and nothing else) and next to a naive frame that decodes the picture every frame,
//   each to an offscreen texture and to a real window (quadros.cpp);
// - start-up: the controller, the tree, the window and the first frame (arranque.cpp);
// - memory: resident size over 10,000 frames of a player walking the tree again and again
//   (memoria.cpp);
// - whole games in the real window, every frame timed, with the game's loading path and with the
//   one it had before (each picture read in the frame its screen comes up) (partidas.cpp).
// A summary after the benchmarks gives the ratios of this very run against the goals. This file
// runs the families in their order, each with malloc as it needs it; bancada.h is what they share.
//
// Needs an X display: tools/xvfb.sh ./build/bench/veltrane_bench

#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bancada.h"
#include "menu.h"

namespace {

void resumo(const Coletor& coletor)
{
    resumoDosQuadros(coletor);
    resumoDoOrcamento(coletor);
    resumoDoArranque(coletor);
    resumoDasPartidas();
    resumoDaMemoria();
}

std::string modeloDaCpu()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string linha;
    while (std::getline(cpuinfo, linha))
        if (linha.rfind("model name", 0) == 0)
            return linha.substr(linha.find(':') + 2);
    return "unknown";
}

}  // namespace

int main(int argc, char** argv)
{
    // Without a display SFML aborts at the first texture; say what to do instead.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "veltrane_bench needs an X display: run it as tools/xvfb.sh %s\n", argv[0]);
        return 1;
    }
    std::filesystem::current_path(VELTRANE_RAIZ);

    // Repetitions of all benchmarks run shuffled, so a burst of load from elsewhere on the machine
    // falls on any variant alike and leaves the ratios alone. Flags given by hand come after and win.
    std::vector<char*> argumentos{argv[0], const_cast<char*>("--benchmark_enable_random_interleaving=true")};
    argumentos.insert(argumentos.end(), argv + 1, argv + argc);
    int quantos = static_cast<int>(argumentos.size());
    benchmark::Initialize(&quantos, argumentos.data());
    if (benchmark::ReportUnrecognizedArguments(quantos, argumentos.data()))
        return 1;

    alvos = new Alvos;
    if (!alvos->janela.setActive(true))
        return 1;
    benchmark::AddCustomContext("cpu_model", modeloDaCpu());
    benchmark::AddCustomContext("gl_renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    Coletor coletor;

    // Whole games first: the old loading path while malloc is as glibc starts it, as the old game
    // had it; then the allocator as the game sets it (fixaAlocador, once and for good in this
    // process) and the game's own path, beside the old path under that same allocator.
    registraPartidasAntes();
    benchmark::RunSpecifiedBenchmarks(&coletor);
    benchmark::ClearRegisteredBenchmarks();
    fixaAlocador();
    registraPartidasDepois();

    // The long game, while the process is as fresh as the game's own, then start-up, both
    // with the allocator as the game has it.
    registraMemoria();
    benchmark::RunSpecifiedBenchmarks(&coletor);
    benchmark::ClearRegisteredBenchmarks();

    registraArranque();
    benchmark::RunSpecifiedBenchmarks(&coletor);
    benchmark::ClearRegisteredBenchmarks();

    // glibc gives a freed buffer the size of a decoded picture back to the system, and the next
    // decode faults it in anew (about 15 ms more here), unless some earlier, larger free has raised
    // its threshold: a decode would cost 4 or 19 ms depending on what ran before it. Fixed
    // thresholds give every frame variant and every repetition the same allocator. Decoding is then
    // at its cheapest: the naive frame's best case.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    registraQuadros();
    benchmark::RunSpecifiedBenchmarks(&coletor);
    resumo(coletor);
    std::fflush(stdout);

    delete alvos;
    benchmark::Shutdown();
    return 0;
}
