// What the game costs, measured in one run:
// - one frame on a question screen, next to the floor (the same picture, already loaded, and the
//   cursor, drawn and nothing else) and next to a naive frame that decodes the picture every frame,
//   each to an offscreen texture and to a real window;
// - start-up: the controller, the tree, the window and the first frame;
// - memory: resident size over 10,000 frames of a player walking the tree again and again;
// - whole games in the real window, every frame timed, with the game's loading path and with the
//   one it had before (each picture read in the frame its screen comes up).
// A summary after the benchmarks gives the ratios of this very run against the goals.
//
// Needs an X display: tools/xvfb.sh ./build/bench/veltrane_bench

#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <malloc.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "arvore.h"
#include "elementos.h"
#include "eventos.h"
#include "menu.h"
#include "sfml.h"

namespace {

// The question screen every frame benchmark shows: the root, the first question of the game.
const std::string telaDaPergunta = "Imagens/4.png";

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
void abreComoOJogo(sf::RenderWindow& janela)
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
Alvos* alvos = nullptr;

sf::RenderTarget& alvo(Onde onde)
{
    if (onde == Onde::janela)
        return alvos->janela;
    return alvos->foraDaTela;
}

// The start of a frame, as the game's loop does it: the window's events, then a black screen.
void comecaQuadro(Onde onde)
{
    if (onde == Onde::janela) {
        recolhe(alvos->janela);
    }
    alvo(onde).clear(sf::Color::Black);
}

// The end of a frame. With OpenGL the drawing calls only queue work (here for Mesa's software
// rasteriser); glFinish makes every variant wait until its frame is really drawn, so the clock
// sees all of it, and every variant pays the same for the wait.
void terminaQuadro(Onde onde)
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

// The game's start-up up to its first picture on screen: the controller (font and intro), the tree,
// the window as the game opens it, and the first frame (the intro) drawn and displayed.
void arranqueCompleto(benchmark::State& state)
{
    for (auto _ : state) {
        auto menu = std::make_unique<Menu>([](sf::Keyboard::Key) { return false; });
        Arvore* ar = montaArvore();
        auto janela = std::make_unique<sf::RenderWindow>();
        abreComoOJogo(*janela);
        janela->clear(sf::Color::Black);
        menu->Update(*janela, ar);
        janela->display();
        (void)janela->setActive(true);
        glFinish();

        state.PauseTiming();
        janela.reset();
        menu.reset();
        apagaArvore(ar);
        state.ResumeTiming();
    }
}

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
} memoria;

void memoriaDeUmJogoLongo(benchmark::State& state)
{
    Teclas teclas;
    Menu menu(teclas.teclado());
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

// ---- Whole games, every frame timed ----

double relogioDaThread()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Where a frame's time went, in seconds; a part the frame did not do stays 0.
struct Pedacos {
    double confere = 0;  // the look at the picture file (stat)
    double decodifica = 0;  // reading and decoding the PNG
    double envia = 0;  // uploading the decoded picture into the texture
    double desenha = 0;  // drawing, display and glFinish: for a new picture, its first draw
};

// The loading path the game had before its pictures were prepared ahead: in the frame a screen
// comes up, its file is read and decoded (sf::Texture::loadFromFile: a new sf::Image each time)
// and uploaded into the one texture. The keys and the state are the game's own (Menu::avanca);
// the file check, the loading and the drawing are the old ones, split so each part is timed.
class CaminhoAntigo {
public:
    explicit CaminhoAntigo(Menu::Teclado teclado) : menu(std::move(teclado))
    {
        if (!sfml::abreFonte(font, "lib/autobahn.ttf") || !textura.loadFromFile("Imagens/Intro.png"))
            std::fprintf(stderr, "veltrane_bench: the old loading path could not read the font or the intro\n");
        sprite.setTexture(textura, true);
    }
    const Menu& controlador() const { return menu; }

    // One whole frame to the window, as the old game drew it; returns where its time went.
    Pedacos quadro(Arvore*& R)
    {
        Pedacos p;
        comecaQuadro(Onde::janela);
        const std::string cursor = menu.avanca(R);
        const int n = R->getInfo();
        auto t = std::chrono::steady_clock::now();
        const auto marca = [&t](double& pedaco) {
            const auto agora = std::chrono::steady_clock::now();
            pedaco = std::chrono::duration<double>(agora - t).count();
            t = agora;
        };
        if (n >= 1 && n <= 59 && !(n == 4 && menu.getEstado() == -1)) {
            const std::string caminho = "Imagens/" + std::to_string(n) + ".png";
            struct stat dados {};
            const bool existe = stat(caminho.c_str(), &dados) == 0;
            const std::array<long long, 4> agora{existe, static_cast<long long>(dados.st_size),
                                                 static_cast<long long>(dados.st_mtim.tv_sec), dados.st_mtim.tv_nsec};
            marca(p.confere);
            if (n != telaTentada || agora != carimboTentado) {
                telaTentada = n;
                carimboTentado = agora;
                sf::Image imagem;
                const bool lida = imagem.loadFromFile(caminho);
                marca(p.decodifica);
                if (lida && !textura.loadFromImage(imagem))
                    std::fprintf(stderr, "veltrane_bench: could not upload %s into the texture\n", caminho.c_str());
                sprite.setTexture(textura, true);
                marca(p.envia);
            }
        }
        sf::Text texto = sfml::texto(font, cursor, 40);
        texto.setFillColor(sf::Color::Yellow);
        texto.setPosition({50, 450});
        alvos->janela.draw(sprite);
        alvos->janela.draw(texto);
        terminaQuadro(Onde::janela);
        marca(p.desenha);
        return p;
    }

private:
    Menu menu;
    sf::Font font;
    sf::Texture textura;
    sf::Sprite sprite{textura};  // SFML 3 has no sprite without a texture: made after it, from it
    int telaTentada = 0;
    std::array<long long, 4> carimboTentado{};
};

// The game's own frame to the window.
class CaminhoDoJogo {
public:
    explicit CaminhoDoJogo(Menu::Teclado teclado) : menu(std::move(teclado)) {}
    const Menu& controlador() const { return menu; }
    Pedacos quadro(Arvore*& R)
    {
        comecaQuadro(Onde::janela);
        menu.Update(alvo(Onde::janela), R);
        terminaQuadro(Onde::janela);
        return {};
    }

private:
    Menu menu;
};

struct QuadroMedido {
    double real = 0, cpu = 0;
    bool troca = false;  // the frame in which the screen changed
    int numero = 0;  // its place in its game, 0 the first
    Pedacos pedacos;
};

// What a player does in one game: reads the intro for half a second, presses Return, and at each
// question thinks for about two thirds of a second (moving the cursor to "yes" on the way when that
// is the answer) before confirming; at the guess, stays half a second more.
template <class Caminho>
std::vector<QuadroMedido> jogaPartida(Arvore* raiz, const std::vector<int>& respostas)
{
    Teclas teclas;
    Caminho caminho(teclas.teclado());
    Arvore* ar = raiz;
    std::vector<QuadroMedido> quadros;
    quadros.reserve(64 + 40 * respostas.size());
    const auto quadro = [&](std::initializer_list<sf::Keyboard::Key> segura) {
        teclas.soltaTodas();
        for (sf::Keyboard::Key k : segura)
            teclas.segura(k);
        // The screen on show: the intro until Return, then the current node's.
        const auto tela = [&] { return caminho.controlador().getEstado() == -1 ? 0 : ar->getInfo(); };
        const int antes = tela();
        QuadroMedido q;
        const double cpu = relogioDaThread();
        const auto inicio = std::chrono::steady_clock::now();
        q.pedacos = caminho.quadro(ar);
        q.real = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        q.cpu = relogioDaThread() - cpu;
        q.troca = tela() != antes;
        q.numero = static_cast<int>(quadros.size());
        quadros.push_back(q);
    };
    for (int i = 0; i < 30; i++)
        quadro({});
    quadro({sf::Keyboard::Key::Enter});  // the intro gives way to the first question: a screen change too
    for (int resposta : respostas) {
        for (int i = 1; i < 40; i++)
            quadro(i == 25 && resposta == 1 ? std::initializer_list<sf::Keyboard::Key>{sf::Keyboard::Key::Right}
                                            : std::initializer_list<sf::Keyboard::Key>{});
        quadro({sf::Keyboard::Key::Enter});
    }
    for (int i = 0; i < 30; i++)
        quadro({});
    if (ar->getEsquerda() != nullptr || caminho.controlador().getEstado() != 0)
        std::fprintf(stderr, "veltrane_bench: a scripted game did not end at a guess\n");
    return quadros;
}

// The frames of every game of one loading path.
struct Partidas {
    std::vector<QuadroMedido> quadros;
    int jogos = 0, trocas = 0;
    void junta(const std::vector<QuadroMedido>& q)
    {
        quadros.insert(quadros.end(), q.begin(), q.end());
        jogos++;
        trocas += static_cast<int>(std::count_if(q.begin(), q.end(), [](const QuadroMedido& m) { return m.troca; }));
    }
};
Partidas antes, antesSemDevolver, depois;
std::vector<std::vector<int>> caminhosJogados;
long livreNoHeapKiB = -1;  // what malloc keeps for reuse after the games of the game's path

constexpr int rodadas = 3;

// The answers that lead to each final screen (1 "yes", left; 0 "no", right), left to right.
void anotaCaminhos(const Arvore* no, std::vector<int>& caminho, std::vector<std::vector<int>>& todos)
{
    if (no->getEsquerda() == nullptr) {
        todos.push_back(caminho);
        return;
    }
    for (auto [resposta, filho] : {std::pair{1, no->getEsquerda()}, std::pair{0, no->getDireita()}}) {
        caminho.push_back(resposta);
        anotaCaminhos(filho, caminho, todos);
        caminho.pop_back();
    }
}

// Five games from the intro to a guess, each with at least four screen changes after the intro,
// spread over the map; rodadas rounds of each.
void escolheCaminhos(Arvore* raiz)
{
    std::vector<std::vector<int>> todos;
    std::vector<int> caminho;
    anotaCaminhos(raiz, caminho, todos);
    std::vector<std::vector<int>> longos;
    for (const auto& c : todos)
        if (c.size() >= 4)
            longos.push_back(c);
    for (std::size_t i = 0; i < 5; i++)
        caminhosJogados.push_back(longos[i * (longos.size() - 1) / 4]);
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

constexpr double orcamento = 1.0 / 60;

struct Resumo {
    int quadros = 0, acimaDoOrcamento = 0, acimaDeDois = 0;
    double pior = 0, piorTroca = 0, piorSemTroca = 0, medianaTroca = 0, medianaSemTroca = 0;
    double piorCpu = 0, piorTrocaCpu = 0;
};

// The frames of p on the wall clock, or on the drawing thread's CPU clock.
Resumo resume(const Partidas& p, bool cpu = false)
{
    Resumo r;
    std::vector<double> trocas, outros;
    for (const QuadroMedido& q : p.quadros) {
        const double t = cpu ? q.cpu : q.real;
        r.quadros++;
        r.acimaDoOrcamento += t > orcamento;
        r.acimaDeDois += t > 2 * orcamento;
        r.pior = std::max(r.pior, t);
        r.piorCpu = std::max(r.piorCpu, q.cpu);
        (q.troca ? trocas : outros).push_back(t);
        if (q.troca) {
            r.piorTroca = std::max(r.piorTroca, t);
            r.piorTrocaCpu = std::max(r.piorTrocaCpu, q.cpu);
        } else {
            r.piorSemTroca = std::max(r.piorSemTroca, t);
        }
    }
    r.medianaTroca = mediana(trocas);
    r.medianaSemTroca = mediana(outros);
    return r;
}

// Before: the old loading path, with the allocator as the old game had it (glibc's defaults).
// Runs first, before anything in this process changes malloc's thresholds.
void partidasAntes(benchmark::State& state)
{
    Arvore* raiz = montaArvore();
    for (auto _ : state)
        for (int r = 0; r < rodadas; r++)
            for (const auto& c : caminhosJogados)
                antes.junta(jogaPartida<CaminhoAntigo>(raiz, c));
    state.counters["over_16.7ms"] = resume(antes).acimaDoOrcamento;
    apagaArvore(raiz);
}

// After: the game's path, with the allocator as the game sets it; then, beside it, the old
// path with that same allocator, to tell what each of the two changes does.
void partidasDepois(benchmark::State& state)
{
    Arvore* raiz = montaArvore();
    // The game's path first, on a heap as close to the game's own as this process can give.
    for (auto _ : state) {
        for (int r = 0; r < rodadas; r++)
            for (const auto& c : caminhosJogados)
                depois.junta(jogaPartida<CaminhoDoJogo>(raiz, c));
        livreNoHeapKiB = static_cast<long>(mallinfo2().fordblks / 1024);
        for (int r = 0; r < rodadas; r++)
            for (const auto& c : caminhosJogados)
                antesSemDevolver.junta(jogaPartida<CaminhoAntigo>(raiz, c));
    }
    state.counters["over_16.7ms"] = resume(depois).acimaDoOrcamento;
    apagaArvore(raiz);
}

void resumoDasPartidas()
{
    if (antes.jogos == 0 || depois.jogos == 0)
        return;
    std::printf("\nWhole games in the window: %d paths from the intro to a guess (screen changes per game:", 
                static_cast<int>(caminhosJogados.size()));
    for (const auto& c : caminhosJogados)
        std::printf(" %zu", c.size() + 1);
    std::printf("), %d rounds, every frame timed (ms)\n", rodadas);
    for (bool cpu : {false, true}) {
        std::printf("%-40s %6s %7s %6s %6s %8s %8s %8s %8s %9s\n",
                    cpu ? "on the drawing thread's CPU clock" : "on the wall clock", "frames", "changes", ">16.7",
                    ">33.3", "worst", "change", "worstChg", "other", "worstOthr");
        for (auto [nome, p] : {std::pair{"  before (old path, glibc defaults)", &antes},
                               std::pair{"  old path, allocator kept", &antesSemDevolver},
                               std::pair{"  after (prepared ahead)", &depois}}) {
            const Resumo r = resume(*p, cpu);
            std::printf("%-40s %6d %7d %6d %6d %8.2f %8.2f %8.2f %8.2f %9.2f\n", nome, r.quadros, p->trocas,
                        r.acimaDoOrcamento, r.acimaDeDois, r.pior * 1e3, r.medianaTroca * 1e3, r.piorTroca * 1e3,
                        r.medianaSemTroca * 1e3, r.piorSemTroca * 1e3);
        }
    }
    // Which frames were the slowest: their place in their game says what they did (0: the game's
    // first frame; 30: Return leaves the intro; then a confirm every 40 frames).
    for (bool cpu : {false, true})
        for (auto [nome, p] : {std::pair{"before", &antes}, std::pair{"after", &depois}}) {
            std::vector<QuadroMedido> q = p->quadros;
            const auto tempo = [cpu](const QuadroMedido& m) { return cpu ? m.cpu : m.real; };
            std::sort(q.begin(), q.end(), [&](const QuadroMedido& x, const QuadroMedido& y) { return tempo(x) > tempo(y); });
            std::printf("  slowest frames %s, %s (ms, place in its game, * a screen change):", nome,
                        cpu ? "CPU clock" : "wall clock");
            for (std::size_t i = 0; i < 6 && i < q.size(); i++)
                std::printf(" %.1f #%d%s", tempo(q[i]) * 1e3, q[i].numero, q[i].troca ? "*" : "");
            std::printf("\n");
        }
    std::printf("  (change, other: median of the frames that change screen, and of the others. The CPU clock\n"
                "  leaves out the rasteriser's threads and the X server; with LP_NUM_THREADS=0 llvmpipe draws\n"
                "  on the game's thread, and that clock then counts all of the frame's drawing too.)\n");

    // Where a screen change's time went on the old path.
    for (auto [nome, p] : {std::pair{"before", &antes}, std::pair{"old path, allocator kept", &antesSemDevolver}}) {
        std::vector<double> confere, decodifica, envia, desenha;
        for (const QuadroMedido& q : p->quadros)
            if (q.troca && q.pedacos.decodifica > 0) {
                confere.push_back(q.pedacos.confere);
                decodifica.push_back(q.pedacos.decodifica);
                envia.push_back(q.pedacos.envia);
                desenha.push_back(q.pedacos.desenha);
            }
        const auto maior = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
        std::printf("  a screen change, %s (median / worst, ms): file check %.3f / %.3f, PNG decode %.2f / %.2f, "
                    "texture upload %.2f / %.2f, first draw %.2f / %.2f\n",
                    nome, mediana(confere) * 1e3, maior(confere) * 1e3, mediana(decodifica) * 1e3,
                    maior(decodifica) * 1e3, mediana(envia) * 1e3, maior(envia) * 1e3, mediana(desenha) * 1e3,
                    maior(desenha) * 1e3);
    }
    std::vector<double> desenhaSemTroca;
    for (const QuadroMedido& q : antesSemDevolver.quadros)
        if (!q.troca)
            desenhaSemTroca.push_back(q.pedacos.desenha);
    std::printf("  the same draw in a frame without a change: %.2f ms (median)\n", mediana(desenhaSemTroca) * 1e3);
    if (livreNoHeapKiB >= 0)
        std::printf("  free memory malloc keeps for the next decodes after these games: %ld KiB\n", livreNoHeapKiB);
}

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

const char* cumprida(bool sim) { return sim ? "met" : "NOT met"; }

void resumo(const Coletor& coletor)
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

    // The frame budget at 60 frames per second, beside today's frame, the floor and the worst
    // frame that changes screen, with the old loading path and with the game's.
    if (antes.jogos > 0 && depois.jogos > 0) {
        const Resumo a = resume(antes), k = resume(antesSemDevolver), d = resume(depois);
        std::printf("\nOne frame against the budget of 1/60 s (%.1f ms), to the window\n", orcamento * 1e3);
        std::printf("  %-58s %8s %9s\n", "", "ms", "÷ budget");
        const auto linha = [](const char* nome, double segundos) {
            if (segundos > 0)
                std::printf("  %-58s %8.2f %9.2f\n", nome, segundos * 1e3, segundos / orcamento);
        };
        linha("floor (picture in a texture, drawn; median)", coletor.tempo("frame/floor/window"));
        linha("today's frame on a question (median)", coletor.tempo("frame/game/window"));
        linha("worst screen-change frame, before (old loading path)", a.piorTroca);
        linha("worst screen-change frame, old path with the allocator kept", k.piorTroca);
        linha("worst screen-change frame, after (prepared ahead)", d.piorTroca);
        linha("worst frame of all, before", a.pior);
        linha("worst frame of all, after", d.pior);
        const Resumo dc = resume(depois, true), ac = resume(antes, true);
        linha("worst screen-change frame, before, thread CPU clock", ac.piorTroca);
        linha("worst screen-change frame, after, thread CPU clock", dc.piorTroca);
        linha("worst frame of all, after, thread CPU clock", dc.pior);
        // A game's first frame is its start-up's last step (the first draw into a new context's state,
        // behind the intro, a still picture): the frames after it are what the player sees move.
        double piorDepoisDoPrimeiro = 0, piorDepoisDoPrimeiroCpu = 0;
        for (const QuadroMedido& q : depois.quadros)
            if (q.numero > 0) {
                piorDepoisDoPrimeiro = std::max(piorDepoisDoPrimeiro, q.real);
                piorDepoisDoPrimeiroCpu = std::max(piorDepoisDoPrimeiroCpu, q.cpu);
            }
        linha("worst frame past each game's first, after", piorDepoisDoPrimeiro);
        linha("worst frame past each game's first, after, thread CPU clock", piorDepoisDoPrimeiroCpu);
        std::printf("  goal no frame over the budget in whole games, after: %s on the wall clock (%d of %d frames "
                    "over, %d before), %s on the thread's CPU clock (%d over, %d before)\n",
                    cumprida(d.acimaDoOrcamento == 0), d.acimaDoOrcamento, d.quadros, a.acimaDoOrcamento,
                    cumprida(dc.acimaDoOrcamento == 0), dc.acimaDoOrcamento, ac.acimaDoOrcamento);
        double carga[3] = {0, 0, 0};
        if (getloadavg(carga, 3) == 3)
            std::printf("  load average of the machine at the end: %.2f %.2f %.2f (%ld CPUs)\n", carga[0], carga[1],
                        carga[2], sysconf(_SC_NPROCESSORS_ONLN));
    }

    const double arranque = coletor.tempo("startup/whole");
    if (arranque > 0)
        std::printf("\nStart-up to the first frame on screen: %.1f ms (Menu %.2f ms, tree %.2f us)\n", arranque * 1e3,
                    coletor.tempo("startup/Menu") * 1e3, coletor.tempo("startup/montaArvore") * 1e6);

    resumoDasPartidas();

    if (memoria.medida) {
        std::printf("\nMemory over %d frames after %d frames of warm-up (%d screens shown, %d walks to a final screen, "
                    "%d of the 59 screens among them):\n",
                    quadrosMedidos, quadrosDeAquecimento, memoria.telas, memoria.passeios, memoria.distintas);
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
    {
        Arvore* raiz = montaArvore();
        escolheCaminhos(raiz);
        apagaArvore(raiz);
    }
    benchmark::RegisterBenchmark("games/before", partidasAntes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RunSpecifiedBenchmarks(&coletor);
    benchmark::ClearRegisteredBenchmarks();
    fixaAlocador();
    benchmark::RegisterBenchmark("games/after", partidasDepois)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

    // The long game, while the process is as fresh as the game's own, then start-up, both
    // with the allocator as the game has it.
    benchmark::RegisterBenchmark("memory/10000_frames", memoriaDeUmJogoLongo)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks(&coletor);
    benchmark::ClearRegisteredBenchmarks();

    benchmark::RegisterBenchmark("startup/Menu", arranqueMenu)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("startup/montaArvore", arranqueArvore)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("startup/whole", arranqueCompleto)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
    benchmark::RunSpecifiedBenchmarks(&coletor);
    benchmark::ClearRegisteredBenchmarks();

    // glibc gives a freed buffer the size of a decoded picture back to the system, and the next
    // decode faults it in anew (about 15 ms more here), unless some earlier, larger free has raised
    // its threshold: a decode would cost 4 or 19 ms depending on what ran before it. Fixed
    // thresholds give every frame variant and every repetition the same allocator. Decoding is then
    // at its cheapest: the naive frame's best case.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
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
    benchmark::RunSpecifiedBenchmarks(&coletor);
    resumo(coletor);
    std::fflush(stdout);

    delete alvos;
    benchmark::Shutdown();
    return 0;
}
