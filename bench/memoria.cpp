// The memory benchmark: resident size and malloc's bytes in use over 10,000 frames of a player who
// walks the tree to each final screen in turn, without the voice and with it (each screen's clip
// and each answer word played; a sound device needed).

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "arvore.h"
#include "bancada.h"
#include "elementos.h"

namespace {

// A player who walks from the root down to a final screen, then starts again from the root, each
// walk to the next of the 30 final screens in turn, so every picture of the game comes up. The
// screen changes about every 30 frames (the confirm delay): pictures are reloaded, and the cursor
// text is made anew in every frame.
class Jogador {
public:
    explicit Jogador(Arvore* raiz) : raiz(raiz)
    {
        std::vector<int> caminho;
        anota(raiz, caminho);
    }

    // Chooses the keys of the next frame from what is on screen now.
    void escolheTeclas(const Menu& menu, Arvore*& ar, Teclas& teclas)
    {
        teclas.soltaTodas();
        if (menu.getEstado() == -1) {
            teclas.segura(sf::Keyboard::Key::Enter);
            return;
        }
        if (ar != noAtual)
            chega(ar, noAtual == nullptr ? 0 : passo + 1);
        // At a final screen the player confirms once more (the game only puts the cursor back),
        // and some frames later the next walk begins, at a root that then stays up for the whole
        // confirm delay like any other screen.
        if (ar->getEsquerda() == nullptr && ar->getDireita() == nullptr) {
            if (quadrosNaTela < 40) {
                quadrosNaTela++;
                teclas.segura(sf::Keyboard::Key::Enter);
                return;
            }
            ar = raiz;
            passeios++;
            chega(ar, 0);
        }
        quadrosNaTela++;
        // Move the cursor to this walk's answer, then confirm it.
        const int resposta = caminhos[passeios % caminhos.size()][passo];
        if (menu.getEstado() != resposta)
            teclas.segura(sf::Keyboard::Key::Right);
        else
            teclas.segura(sf::Keyboard::Key::Enter);
    }

    int passeios = 0;
    int telas = 0;  // screens shown, counting every arrival
    std::array<bool, 60> vistas{};  // by screen number; no allocation, so the heap measure is the game's

private:
    void chega(const Arvore* no, std::size_t profundidade)
    {
        noAtual = no;
        passo = profundidade;
        quadrosNaTela = 0;
        if (no->getInfo() >= 1 && no->getInfo() <= 59)
            vistas[no->getInfo()] = true;
        telas++;
    }

    // The answers that lead from the root to each final screen, left to right.
    void anota(const Arvore* no, std::vector<int>& caminho)
    {
        if (no->getEsquerda() == nullptr && no->getDireita() == nullptr) {
            caminhos.push_back(caminho);
            return;
        }
        // Answer 1 ("yes") leads to the left child, answer 0 ("no") to the right one.
        for (auto [resposta, filho] : {std::pair{1, no->getEsquerda()}, std::pair{0, no->getDireita()}}) {
            if (filho == nullptr)
                continue;
            caminho.push_back(resposta);
            anota(filho, caminho);
            caminho.pop_back();
        }
    }

    Arvore* raiz;
    std::vector<std::vector<int>> caminhos;
    const Arvore* noAtual = nullptr;
    std::size_t passo = 0;
    int quadrosNaTela = 0;
};

long residenteKiB()
{
    std::ifstream statm("/proc/self/statm");
    long tamanho = 0, residente = 0;
    statm >> tamanho >> residente;
    return residente * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the program holds from malloc, mapped blocks included.
long heapKiB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

constexpr int quadrosDeAquecimento = 1000;
constexpr int quadrosMedidos = 10000;
constexpr long toleranciaKiB = 64;

struct Cronometro {
    int quadros = 0;
    double total = 0, maximo = 0;
    void conta(double segundos)
    {
        quadros++;
        total += segundos;
        maximo = std::max(maximo, segundos);
    }
};

struct Memoria {
    bool medida = false;
    Cronometro comTroca, semTroca;
    long rssAntes = 0, rssDepois = 0, heapAntes = 0, heapDepois = 0;
    std::vector<long> rssACadaMil;
    int passeios = 0, telas = 0, distintas = 0;
} memorias[2];  // without the voice, with it

void memoriaDeUmJogoLongo(benchmark::State& state, bool voz)
{
    Memoria& memoria = memorias[voz ? 1 : 0];
    Teclas teclas;
    Menu menu(teclas.teclado());
    if (voz) {
        menu.usaSom(true);
        if (menu.sonsGuardados().empty()) {
            state.SkipWithError("no sound device, or no clips: the voice cannot be measured");
            return;
        }
    }
    Arvore* const raiz = montaArvore();
    Arvore* ar = raiz;
    Jogador jogador(raiz);
    // Frames in which the screen changed decode a picture; the others only draw. Both are timed,
    // to show what a screen change costs next to the frame budget of 1/60 s.
    const Arvore* mostrado = nullptr;
    bool cronometra = false;
    auto quadro = [&] {
        jogador.escolheTeclas(menu, ar, teclas);
        const auto inicio = std::chrono::steady_clock::now();
        comecaQuadro(Onde::janela);
        menu.Update(alvo(Onde::janela), ar);
        terminaQuadro(Onde::janela);
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        if (cronometra)
            (ar != mostrado ? memoria.comTroca : memoria.semTroca).conta(segundos);
        mostrado = ar;
    };

    // Warm-up: several whole walks, so the allocator's caches, the font's glyphs and the driver's
    // buffers are filled before the first measure.
    for (int i = 0; i < quadrosDeAquecimento; i++)
        quadro();
    const int passeiosAntes = jogador.passeios, telasAntes = jogador.telas;
    jogador.vistas.fill(false);
    memoria.rssACadaMil.reserve(quadrosMedidos / 1000);

    cronometra = true;
    for (auto _ : state) {
        memoria.rssAntes = residenteKiB();
        memoria.heapAntes = heapKiB();
        for (int i = 1; i <= quadrosMedidos; i++) {
            quadro();
            if (i % 1000 == 0)
                memoria.rssACadaMil.push_back(residenteKiB());
        }
        memoria.rssDepois = residenteKiB();
        memoria.heapDepois = heapKiB();
    }
    memoria.medida = true;
    memoria.passeios = jogador.passeios - passeiosAntes;
    memoria.telas = jogador.telas - telasAntes;
    memoria.distintas = static_cast<int>(std::count(jogador.vistas.begin(), jogador.vistas.end(), true));
    state.counters["rss_growth_KiB"] = static_cast<double>(memoria.rssDepois - memoria.rssAntes);
    state.counters["heap_growth_KiB"] = static_cast<double>(memoria.heapDepois - memoria.heapAntes);
    state.counters["screens"] = memoria.telas;
    apagaArvore(raiz);
}

}  // namespace

void registraMemoria()
{
    for (bool voz : {false, true})
        benchmark::RegisterBenchmark(voz ? "memory/10000_frames/voice" : "memory/10000_frames", memoriaDeUmJogoLongo, voz)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
}

void resumoDaMemoria()
{
for (bool voz : {false, true}) {
    const Memoria& memoria = memorias[voz ? 1 : 0];
    if (!memoria.medida)
        continue;
    std::printf("\nMemory %s over %d frames after %d frames of warm-up (%d screens shown, %d walks to a final "
                "screen, %d of the 59 screens among them):\n",
                voz ? "with the voice" : "without the voice", quadrosMedidos, quadrosDeAquecimento, memoria.telas,
                memoria.passeios, memoria.distintas);
    std::printf("  resident %ld KiB -> %ld KiB (%+ld KiB); malloc in use %ld KiB -> %ld KiB (%+ld KiB)\n",
                memoria.rssAntes, memoria.rssDepois, memoria.rssDepois - memoria.rssAntes, memoria.heapAntes,
                memoria.heapDepois, memoria.heapDepois - memoria.heapAntes);
    for (auto [nome, c] : {std::pair{"with a screen change", memoria.comTroca},
                           std::pair{"without", memoria.semTroca}})
        if (c.quadros > 0)
            std::printf("  frames %s: %d, mean %.2f ms, longest %.2f ms\n", nome, c.quadros,
                        c.total / c.quadros * 1e3, c.maximo * 1e3);
    std::printf("  resident every 1000 frames (KiB):");
    for (long r : memoria.rssACadaMil)
        std::printf(" %ld", r);
    // Resident size moves by whole pages and only when the allocator asks the system for more;
    // malloc's own count shows a small leak at once, so both must stay flat.
    std::printf("\n  goal no growth (resident and malloc in use each within %ld KiB): %s\n", toleranciaKiB,
                cumprida(memoria.rssDepois - memoria.rssAntes <= toleranciaKiB &&
                         memoria.heapDepois - memoria.heapAntes <= toleranciaKiB));
}
}
