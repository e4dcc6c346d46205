// The whole-game benchmarks: games from the intro to a guess in the real window, every frame timed,
// with the game's loading path and with the one it had before (each picture read in the frame its
// screen comes up).

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "arvore.h"
#include "bancada.h"
#include "elementos.h"

namespace {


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

}  // namespace

void registraPartidasAntes()
{
    {
        Arvore* raiz = montaArvore();
        escolheCaminhos(raiz);
        apagaArvore(raiz);
    }
    benchmark::RegisterBenchmark("games/before", partidasAntes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

void registraPartidasDepois()
{
    benchmark::RegisterBenchmark("games/after", partidasDepois)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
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

void resumoDoOrcamento(const Coletor& coletor)
{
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
        linha("today's frame on a question, next pictures ready (median)", coletor.tempo("frame/game/window"));
        linha("today's frame on a question, preparing one (median)", coletor.tempo("frame/preparing/window"));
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
}
