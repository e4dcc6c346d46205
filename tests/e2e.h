#ifndef VELTRANE_TESTS_E2E_H
#define VELTRANE_TESTS_E2E_H

// The real game as a player meets it: the built veltrane runs as a separate process in a virtual X
// display of its own (Xvfb), keys are pressed through the X server (XTest), and what the window
// shows is read back with XGetImage and compared with the picture files in Imagens/ (English) or
// idiomas/CODE/Imagens/ (another language).
//
// The game chooses its language from the environment (lib/idioma.h): every game here starts with
// none of the language variables set, whatever the machine's locale, so that it speaks English,
// unless the scenario sets some itself (JogoReal::ambienteDeIdioma).
//
// Nothing here assumes the machine's speed. Every wait polls the window until the expected screen
// shows, within a generous limit. A key is held for 100 ms: at least two frames at 60 frames per
// second, and never long enough to act twice (a held arrow acts again after 12 frames, a held
// Return after 30; frames never come faster than 60 per second, so 100 ms is at most 6 frames).

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "areas.h"
#include "idioma.h"
#include "pasta_temporaria.h"
#include "rotulos.h"
#include "sfml.h"

// Xlib last: its macros (None, Bool, Status, True, ...) would break the C++ headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace e2e {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a step may take before the test calls it a hang. It is not a measure of speed: a
// step that runs normally takes a fraction of a second, and one of a game under the sanitizers on
// a machine busy with other work takes a few; only a game that never shows what it should reaches
// this.
constexpr auto limite = 120s;
// After a press, how long to watch for its effect before pressing again. A press the game acted
// on shows within a frame or two; one that came before the game's delay ran out, or fell between
// two slow frames, shows nothing and is pressed again. Long, so that a game slowed down by other
// work shows what it did before the key comes again: a second press would act twice.
constexpr auto paciencia = 10s;
constexpr auto segurar = 100ms;

const fs::path raiz = VELTRANE_RAIZ;
const fs::path saida = fs::path(VELTRANE_BIN) / "e2e";

constexpr int intro = 0;  // the intro, in the place of a screen number
enum class Seta { nenhum, nao, sim };

inline const char* nome(Seta c)
{
    return c == Seta::nenhum ? "no cursor" : c == Seta::nao ? "cursor at \"no\"" : "cursor at \"yes\"";
}

inline std::string nomeDaTela(int tela)
{
    return tela == intro ? "the intro" : "screen " + std::to_string(tela);
}

// The running test's name, fit for a file name: "JogoReal.Name" or "Suite-Name-Case".
inline std::string agora()
{
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    std::string nome = std::string(t->test_suite_name()) + "." + t->name();
    std::replace(nome.begin(), nome.end(), '/', '-');
    return nome;
}

// The data folder of a language, as the game has them: English is the repo root itself.
inline fs::path dadosDe(const std::string& codigo) { return idioma::pastaDe(raiz, codigo); }

// A picture file of the data folder `dados` as the game draws it: over a window cleared to black.
inline const sf::Image& figura(const fs::path& dados, int tela)
{
    static std::map<std::pair<fs::path, int>, sf::Image> lidas;
    const auto chave = std::make_pair(dados, tela);
    auto it = lidas.find(chave);
    if (it != lidas.end())
        return it->second;
    sf::Image img;
    const std::string arquivo = tela == intro ? "Intro" : std::to_string(tela);
    if (!img.loadFromFile((dados / "Imagens" / (arquivo + ".png")).string()))
        sfml::criaImagem(img, 800, 600, sf::Color::Magenta);
    const sf::Vector2u t = img.getSize();
    for (unsigned y = 0; y < t.y; y++)
        for (unsigned x = 0; x < t.x; x++) {
            sf::Color c = sfml::pixel(img, x, y);
            c = sf::Color(c.r * c.a / 255, c.g * c.a / 255, c.b * c.a / 255);
            sfml::pinta(img, x, y, c);
        }
    return lidas[chave] = img;
}

inline bool amarelo(sf::Color c) { return c.r > 200 && c.g > 200 && c.b < 100; }
inline int distancia(sf::Color a, sf::Color b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Where the yellow ">" stands for each answer: its ink, as the game's font draws it, with a margin
// for the antialiased edge. Measured once per run with SFML's own text engine, which needs an X
// display: the caller points DISPLAY at one first. The font and its texture are gone again when
// this returns, so SFML keeps no connection to that display.
struct Caixas {
    sf::IntRect nao, sim;
};
inline Caixas caixasDoCursor()
{
    static std::optional<Caixas> medidas;
    if (!medidas) {
        sf::Font fonte;
        if (!sfml::abreFonte(fonte, (raiz / "lib/autobahn.ttf").string())) {
            ADD_FAILURE() << "could not load lib/autobahn.ttf to measure the cursor";
            return Caixas{};
        }
        auto caixa = [&](const char* texto) {
            const sf::FloatRect r = tintaDoCursor(fonte, texto);
            const int margem = 2;
            const int x0 = static_cast<int>(sfml::esquerda(r)) - margem, y0 = static_cast<int>(sfml::topo(r)) - margem;
            const int x1 = static_cast<int>(sfml::esquerda(r) + sfml::largura(r)) + 1 + margem;
            const int y1 = static_cast<int>(sfml::topo(r) + sfml::altura(r)) + 1 + margem;
            return sf::IntRect({x0, y0}, {x1 - x0, y1 - y0});
        };
        medidas = Caixas{caixa(cursor::textoNao), caixa(cursor::textoSim)};
    }
    return *medidas;
}

// How a screenshot differs from a picture file of the data folder `dados` with the cursor of one
// answer on top.
struct Comparacao {
    bool tamanhoCerto = false;
    int diferentesForaDoCursor = 0;  // pixels outside the cursor's box that are not the picture's
    int amarelosNaCaixa = 0;         // yellow pixels in the cursor's box that the picture lacks
    bool mostra() const { return tamanhoCerto && diferentesForaDoCursor == 0 && amarelosNaCaixa >= minimoAmarelo; }
    // The ">" at size 40 shows about a hundred pure yellow pixels; a stray yellow speck is far
    // below this.
    static constexpr int minimoAmarelo = 40;
};

inline Comparacao compara(const sf::Image& tela, const fs::path& dados, int numero, Seta cursor)
{
    Comparacao r;
    const sf::Image& esperada = figura(dados, numero);
    if (tela.getSize() != sf::Vector2u(800, 600) || esperada.getSize() != sf::Vector2u(800, 600))
        return r;
    r.tamanhoCerto = true;
    const Caixas caixas = caixasDoCursor();
    const sf::IntRect caixa = cursor == Seta::nao ? caixas.nao : cursor == Seta::sim ? caixas.sim : sf::IntRect();
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) {
            const sf::Color visto = sfml::pixel(tela, x, y), dela = sfml::pixel(esperada, x, y);
            if (caixa.contains(sf::Vector2i(x, y))) {
                if (amarelo(visto) && !amarelo(dela))
                    r.amarelosNaCaixa++;
            } else if (distancia(visto, dela) > 8) {
                r.diferentesForaDoCursor++;
            }
        }
    if (cursor == Seta::nenhum)
        r.amarelosNaCaixa = Comparacao::minimoAmarelo;
    return r;
}

// The window at another size, the picture drawn into the rectangle `lugar` of it (its own pixels)
// and black around it: the mean difference, per channel, inside `lugar` from the picture scaled to
// it with linear filtering, as the graphics card scales it; the pixels around it that are not
// black; and the yellow pixels in the cursor's box scaled the same way.
struct Enquadrada {
    double diferencaMedia = 255;
    int foraDoLugar = 0;  // pixels of the bars that are not black
    int amarelosNaCaixa = 0;
    bool mostra(double limite) const { return diferencaMedia <= limite && foraDoLugar == 0 && amarelosNaCaixa >= 10; }
};
inline Enquadrada comparaEnquadrada(const sf::Image& tela, const fs::path& dados, int numero, Seta cursor,
                                    sf::IntRect lugar)
{
    Enquadrada r;
    const sf::Image& esperada = figura(dados, numero);
    const sf::Vector2u t = tela.getSize();
    const int lx = sfml::esquerda(lugar), ly = sfml::topo(lugar), lw = sfml::largura(lugar), lh = sfml::altura(lugar);
    if (t.x == 0 || t.y == 0 || lw <= 0 || lh <= 0 || esperada.getSize() != sf::Vector2u(800, 600))
        return r;
    const Caixas caixas = caixasDoCursor();
    const sf::IntRect c = cursor == Seta::sim ? caixas.sim : caixas.nao;
    const double ex = lw / 800.0, ey = lh / 600.0;
    const sf::IntRect caixa({lx + static_cast<int>(sfml::esquerda(c) * ex), ly + static_cast<int>(sfml::topo(c) * ey)},
                            {static_cast<int>(sfml::largura(c) * ex) + 2, static_cast<int>(sfml::altura(c) * ey) + 2});
    const auto texel = [&](int u, int v) {
        return sfml::pixel(esperada, std::clamp(u, 0, 799), std::clamp(v, 0, 599));
    };
    double soma = 0;
    for (unsigned y = 0; y < t.y; y++)
        for (unsigned x = 0; x < t.x; x++) {
            const sf::Color visto = sfml::pixel(tela, x, y);
            if (!lugar.contains(sf::Vector2i(x, y))) {
                if (distancia(visto, sf::Color::Black) > 8)
                    r.foraDoLugar++;
                continue;
            }
            // The picture's point under the middle of this pixel, between its four nearest pixels.
            const double u = (x - lx + 0.5) * 800.0 / lw - 0.5, v = (y - ly + 0.5) * 600.0 / lh - 0.5;
            const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            const double fu = u - u0, fv = v - v0;
            const sf::Color a = texel(u0, v0), b = texel(u0 + 1, v0), c0 = texel(u0, v0 + 1), d = texel(u0 + 1, v0 + 1);
            const auto mistura = [&](double pa, double pb, double pc, double pd) {
                return (pa * (1 - fu) + pb * fu) * (1 - fv) + (pc * (1 - fu) + pd * fu) * fv;
            };
            soma += (std::abs(visto.r - mistura(a.r, b.r, c0.r, d.r)) + std::abs(visto.g - mistura(a.g, b.g, c0.g, d.g))
                     + std::abs(visto.b - mistura(a.b, b.b, c0.b, d.b))) / 3;
            if (cursor != Seta::nenhum && caixa.contains(sf::Vector2i(x, y)) && amarelo(visto))
                r.amarelosNaCaixa++;
        }
    r.diferencaMedia = soma / (double(lw) * lh);
    if (cursor == Seta::nenhum)
        r.amarelosNaCaixa = 10;
    return r;
}

// The window stretched to a new size of the picture's proportions: the picture fills it.
struct Esticada {
    double diferencaMedia = 255;
    int amarelosNaCaixa = 0;
};
inline Esticada comparaEsticada(const sf::Image& tela, const fs::path& dados, int numero, Seta cursor)
{
    const sf::Vector2u t = tela.getSize();
    const Enquadrada e = comparaEnquadrada(tela, dados, numero, cursor, sf::IntRect({0, 0}, {int(t.x), int(t.y)}));
    return Esticada{e.diferencaMedia, e.amarelosNaCaixa};
}

// What a screenshot shows, in words, for a failure message: the picture it is closest to and
// where there is yellow.
inline std::string descreve(const sf::Image& tela, const fs::path& dados)
{
    if (tela.getSize() != sf::Vector2u(800, 600)) {
        std::ostringstream s;
        s << "a window of " << tela.getSize().x << "x" << tela.getSize().y;
        return s.str();
    }
    int melhor = -1, menor = 1 << 30;
    for (int n = intro; n <= 59; n++) {
        const sf::Image& f = figura(dados, n);
        int diferentes = 0;
        for (unsigned y = 0; y < 600; y += 3)
            for (unsigned x = 0; x < 800; x += 3)
                diferentes += distancia(sfml::pixel(tela, x, y), sfml::pixel(f, x, y)) > 8;
        if (diferentes < menor)
            menor = diferentes, melhor = n;
    }
    std::ostringstream s;
    s << "closest to " << nomeDaTela(melhor) << " (" << menor * 100 / (267 * 200) << "% of sampled pixels differ)";
    for (Seta c : {Seta::nao, Seta::sim})
        s << ", " << compara(tela, dados, melhor, c).amarelosNaCaixa << " new yellow pixels where the "
          << nome(c) << " would be";
    return s.str();
}

inline bool iguais(const sf::Image& a, const sf::Image& b)
{
    return a.getSize() == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + 4 * a.getSize().x * a.getSize().y, b.getPixelsPtr());
}

inline std::string arquivoTexto(const fs::path& p)
{
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::string descreveFim(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return "stopped";
}

// Xlib's default error handler ends the process; a window that closes while it is being read is
// an ordinary event here, so errors are only noted.
inline int& ultimoErroX()
{
    static int erro = 0;
    return erro;
}
inline int anotaErroX(Display*, XErrorEvent* e)
{
    ultimoErroX() = e->error_code;
    return 0;
}

// A child process that dies with the test program, whatever ends it.
// A mapped window's contents; an empty image if it cannot be read.
inline sf::Image capturaDe(Display* x, Window janela)
{
    sf::Image img;
    XWindowAttributes a;
    ultimoErroX() = 0;
    if (!XGetWindowAttributes(x, janela, &a) || ultimoErroX() || a.map_state != IsViewable)
        return img;
    XImage* xi = XGetImage(x, janela, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (xi == nullptr)
        return img;
    sfml::criaImagem(img, a.width, a.height);
    for (int y = 0; y < a.height; y++)
        for (int x0 = 0; x0 < a.width; x0++) {
            const unsigned long p = XGetPixel(xi, x0, y);
            sfml::pinta(img, x0, y, sf::Color((p & xi->red_mask) >> 16, (p & xi->green_mask) >> 8, p & xi->blue_mask));
        }
    XDestroyImage(xi);
    return img;
}

inline pid_t filho(const std::function<void()>& noFilho)
{
    const pid_t pai = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != pai)
            _exit(127);
        noFilho();
        _exit(127);
    }
    return pid;
}

// Starts Xvfb with `opcoes` after its own display number: it picks a free number itself and
// writes it down once it accepts clients, so there is no race with tests running beside this one.
// Fills in its process and its number; false if it did not start.
inline bool iniciaXvfb(const std::vector<std::string>& opcoes, pid_t& xvfb, int& numero)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        return false;
    xvfb = filho([&] {
        close(tubo[0]);
        const int nulo = open("/dev/null", O_RDWR);
        dup2(nulo, 0), dup2(nulo, 1), dup2(nulo, 2);
        std::vector<std::string> partes{"Xvfb", "-displayfd", std::to_string(tubo[1]), "-nolisten", "tcp"};
        partes.insert(partes.end(), opcoes.begin(), opcoes.end());
        std::vector<char*> argv;
        for (std::string& p : partes)
            argv.push_back(p.data());
        argv.push_back(nullptr);
        execvp("Xvfb", argv.data());
    });
    close(tubo[1]);
    std::string lido;
    const auto ate = Relogio::now() + limite;
    while (lido.find('\n') == std::string::npos && Relogio::now() < ate) {
        pollfd p{tubo[0], POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            char b[16];
            const ssize_t n = read(tubo[0], b, sizeof b);
            if (n <= 0)
                break;
            lido.append(b, n);
        }
    }
    close(tubo[0]);
    if (lido.find('\n') == std::string::npos)
        return false;
    numero = std::stoi(lido);
    return true;
}

// One game in one virtual display: started by SetUp, ended by the scenario or, failing that, by
// TearDown with Escape as a player would. Its console output goes to e2e/<test>.log in the build
// folder, screenshots of failed steps to e2e/<test>-<step>.png beside it.
class JogoReal : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(saida);
        XSetErrorHandler(anotaErroX);
        ASSERT_TRUE(iniciaXvfb()) << "could not start a virtual X display (Xvfb)";
        // The cursor's boxes are measured in this display, before the game uses it.
        setenv("DISPLAY", (":" + std::to_string(numero)).c_str(), 1);
        caixasDoCursor();
        ASSERT_TRUE(iniciaJogo()) << "could not start " << comando();
        ASSERT_TRUE(achaJanela()) << "the game opened no window within " << limiteDeInicio().count() << " s\n"
                                  << arquivoTexto(log());
        // The game takes keys only while its window has the keyboard focus. On a desktop the
        // window manager focuses a new window; this bare Xvfb runs none. SFML's own X11 window
        // happens to take the focus as it opens, but a build of the game that does not (another
        // SFML, or the Windows build under Wine) gets it here, as a window manager would give it.
        ASSERT_TRUE(daFoco(janela)) << "could not give the game's window the keyboard focus";
        ASSERT_TRUE(esperaInicio(Relogio::now() + limiteDeInicio()));
    }

    // What the game shows first: the intro, unless a scenario expects otherwise.
    virtual bool esperaInicio(Relogio::time_point ate)
    {
        return espera(intro, Seta::nenhum, "the intro after start-up", ate);
    }

    void TearDown() override
    {
        if (jogo > 0 && !fim) {
            // Every scenario ends as a player ends the game, and the game must end cleanly.
            if (!HasFailure()) {
                EXPECT_EQ(saiComEscape(), "exit status 0") << arquivoTexto(log());
            }
        }
        if (jogo > 0 && !fim) {
            kill(jogo, SIGKILL);
            wait4(jogo, nullptr, 0, &uso);
        }
        if (HasFailure())
            std::cout << "game's console output (" << log().string() << "):\n" << arquivoTexto(log()) << "\n";
        if (x)
            XCloseDisplay(x);
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
    }

    fs::path log() const { return saida / (agora() + ".log"); }

    // -------------------------------------------------------------------------------------------
    // The window

    // The window's contents as the player sees them; an empty image if it cannot be read.
    sf::Image captura() { return capturaDe(x, areaDoJogo()); }

    // Where the game draws: the window itself, or, when the window has a frame drawn by the
    // program (Wine draws title bar and border itself when no window manager runs), the child
    // window inside that frame.
    Window areaDoJogo()
    {
        Window area = janela, raizX, pai, *filhos = nullptr;
        unsigned n = 0;
        ultimoErroX() = 0;
        if (XQueryTree(x, janela, &raizX, &pai, &filhos, &n) && !ultimoErroX()) {
            for (unsigned i = 0; i < n && area == janela; i++) {
                XWindowAttributes a;
                if (XGetWindowAttributes(x, filhos[i], &a) && !ultimoErroX() && a.map_state == IsViewable)
                    area = filhos[i];
            }
        }
        if (filhos)
            XFree(filhos);
        return area;
    }

    sf::Vector2u tamanho()
    {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x, janela, &a))
            return {};
        return sf::Vector2u(a.width, a.height);
    }

    std::string titulo()
    {
        std::string t;
        char* nomeX = nullptr;
        if (XFetchName(x, janela, &nomeX) && nomeX != nullptr) {
            t = nomeX;
            XFree(nomeX);
        }
        return t;
    }

    // The icon the window carries for the desktop (_NET_WM_ICON: width, height, then one ARGB value
    // per pixel, row by row), as an image; an empty image if it carries none.
    sf::Image iconeDaJanela()
    {
        sf::Image img;
        const Atom icone = XInternAtom(x, "_NET_WM_ICON", False);
        Atom tipo = None;
        int formato = 0;
        unsigned long n = 0, resta = 0;
        unsigned char* dados = nullptr;
        ultimoErroX() = 0;
        if (XGetWindowProperty(x, janela, icone, 0, 1 << 20, False, XA_CARDINAL, &tipo, &formato, &n, &resta,
                               &dados) != Success || ultimoErroX() || dados == nullptr)
            return img;
        // Format 32 comes as an array of long, whatever the size of a long.
        const unsigned long* v = reinterpret_cast<const unsigned long*>(dados);
        if (formato == 32 && n >= 2 && v[0] > 0 && v[1] > 0 && n >= 2 + v[0] * v[1]) {
            sfml::criaImagem(img, v[0], v[1]);
            for (unsigned y = 0; y < v[1]; y++)
                for (unsigned x0 = 0; x0 < v[0]; x0++) {
                    const unsigned long p = v[2 + y * v[0] + x0];
                    sfml::pinta(img, x0, y, sf::Color((p >> 16) & 255, (p >> 8) & 255, p & 255, (p >> 24) & 255));
                }
        }
        XFree(dados);
        return img;
    }

    // The icon of the older convention, in WM_HINTS: a pixmap and a one-bit mask. SFML 3 sets only
    // this one where no window manager says it reads _NET_WM_ICON (as here: Xvfb runs none). The
    // mask becomes the alpha: 255 where the mask is set, 0 elsewhere. Empty if there is none.
    sf::Image iconeDasDicas()
    {
        sf::Image img;
        ultimoErroX() = 0;
        XWMHints* dicas = XGetWMHints(x, janela);
        if (dicas == nullptr)
            return img;
        const bool temIcone = (dicas->flags & IconPixmapHint) != 0;
        const Pixmap pixmap = dicas->icon_pixmap;
        const Pixmap mascara = (dicas->flags & IconMaskHint) ? dicas->icon_mask : None;
        XFree(dicas);
        Window raizX;
        int px, py;
        unsigned w = 0, h = 0, borda, profundidade;
        if (!temIcone || !XGetGeometry(x, pixmap, &raizX, &px, &py, &w, &h, &borda, &profundidade) || ultimoErroX())
            return img;
        XImage* cores = XGetImage(x, pixmap, 0, 0, w, h, AllPlanes, ZPixmap);
        XImage* bits = mascara != None ? XGetImage(x, mascara, 0, 0, w, h, 1, XYPixmap) : nullptr;
        if (cores != nullptr) {
            sfml::criaImagem(img, w, h);
            for (unsigned y = 0; y < h; y++)
                for (unsigned x0 = 0; x0 < w; x0++) {
                    const unsigned long p = XGetPixel(cores, x0, y);
                    const bool opaco = bits == nullptr || XGetPixel(bits, x0, y) != 0;
                    sfml::pinta(img, x0, y, sf::Color((p >> 16) & 255, (p >> 8) & 255, p & 255, opaco ? 255 : 0));
                }
            XDestroyImage(cores);
        }
        if (bits != nullptr)
            XDestroyImage(bits);
        return img;
    }

    void redimensiona(unsigned largura, unsigned altura)
    {
        XResizeWindow(x, janela, largura, altura);
        XSync(x, False);
    }

    // Gives a window the keyboard focus, as a window manager does when the player clicks it;
    // true once the X server says that window has it.
    bool daFoco(Window w)
    {
        ultimoErroX() = 0;
        XSetInputFocus(x, w, RevertToParent, CurrentTime);
        // A window that asks for WM_TAKE_FOCUS is also told, as window managers do. Wine asks: the
        // X focus alone does not make its window Windows' foreground window again, which is what
        // the Windows build's focus test reads.
        Atom* protocolos = nullptr;
        int n = 0;
        const Atom tomaFoco = XInternAtom(x, "WM_TAKE_FOCUS", False);
        if (XGetWMProtocols(x, w, &protocolos, &n)) {
            if (std::find(protocolos, protocolos + n, tomaFoco) != protocolos + n) {
                XEvent e{};
                e.xclient.type = ClientMessage;
                e.xclient.window = w;
                e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
                e.xclient.format = 32;
                e.xclient.data.l[0] = static_cast<long>(tomaFoco);
                e.xclient.data.l[1] = CurrentTime;
                XSendEvent(x, w, False, NoEventMask, &e);
            }
            XFree(protocolos);
        }
        XSync(x, False);
        Window focada = 0;
        int volta = 0;
        XGetInputFocus(x, &focada, &volta);
        return ultimoErroX() == 0 && focada == w;
    }

    // What the close button does: the window manager's delete message. Xvfb runs no window
    // manager, so the test sends it itself.
    void pedeFechamento()
    {
        enviaFechamento();
        XSync(x, False);
    }

    // The same message, queued but not yet sent: whatever the test queues next reaches the game
    // with it.
    void enviaFechamento()
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = janela;
        e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, janela, False, NoEventMask, &e);
    }

    // -------------------------------------------------------------------------------------------
    // Keys and screens

    void aperta(KeySym tecla)
    {
        const KeyCode k = XKeysymToKeycode(x, tecla);
        XTestFakeKeyEvent(x, k, True, CurrentTime);
        XSync(x, False);
        std::this_thread::sleep_for(segurar);
        XTestFakeKeyEvent(x, k, False, CurrentTime);
        XSync(x, False);
    }

    // -------------------------------------------------------------------------------------------
    // The pointer

    // An area of a screen, in the picture's pixels, as the game of the scenario's language reads
    // its areas; and its middle.
    sf::IntRect areaDe(int tela, areas::Alvo alvo) const
    {
        areas::Areas lidas;
        std::string motivo;
        if (!lidas.le((dadosDoIdioma() / areas::nomeDoArquivo).string(), motivo))
            ADD_FAILURE() << "cannot read the areas of " << dadosDoIdioma() << ": " << motivo;
        for (const areas::Area& a : lidas.getLista())
            if (a.tela == tela && a.alvo == alvo)
                return a.retangulo;
        ADD_FAILURE() << "no area \"" << areas::nome(alvo) << "\" on " << nomeDaTela(tela);
        return {};
    }
    sf::Vector2f centroDa(int tela, areas::Alvo alvo) const
    {
        const sf::IntRect a = areaDe(tela, alvo);
        return {sfml::esquerda(a) + sfml::largura(a) / 2.f, sfml::topo(a) + sfml::altura(a) / 2.f};
    }

    // Where the game's drawing area draws the picture: by default all of it, at 800x600.
    sf::IntRect lugarDaFigura{{0, 0}, {800, 600}};

    // Moves the pointer to a point of the picture, through the X server as a mouse moves it.
    void movePonteiro(sf::Vector2f naFigura)
    {
        Window filho = 0;
        int x0 = 0, y0 = 0;
        XTranslateCoordinates(x, areaDoJogo(), DefaultRootWindow(x), 0, 0, &x0, &y0, &filho);
        const int px = x0 + sfml::esquerda(lugarDaFigura)
                       + static_cast<int>(naFigura.x * sfml::largura(lugarDaFigura) / 800.f);
        const int py = y0 + sfml::topo(lugarDaFigura)
                       + static_cast<int>(naFigura.y * sfml::altura(lugarDaFigura) / 600.f);
        XTestFakeMotionEvent(x, DefaultScreen(x), px, py, CurrentTime);
        XSync(x, False);
    }

    // A click of the left button there: the pointer goes there, the button is held a moment.
    void clica(sf::Vector2f naFigura)
    {
        movePonteiro(naFigura);
        std::this_thread::sleep_for(50ms);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XSync(x, False);
        std::this_thread::sleep_for(segurar);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XSync(x, False);
    }

    // Nothing may change: the window keeps showing `tela` with `cursor` for a while.
    bool ficaEm(int tela, Seta cursor, const std::string& passo)
    {
        const auto ate = Relogio::now() + 1500ms;
        while (Relogio::now() < ate) {
            if (!mostra(tela, cursor)) {
                falha(passo, nomeDaTela(tela) + " with " + nome(cursor) + ", unchanged");
                return false;
            }
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }

    // Gives the drawing area this size, at the screen's top-left corner, as a player resizing the
    // window would: the window around it grows by what its frame takes (Wine draws one). Here the
    // X server is asked directly, as a window manager does; a scenario whose program ignores that
    // drags the window's own frame instead.
    virtual void redimensionaArea(unsigned largura, unsigned altura)
    {
        XWindowAttributes j{}, a{};
        const Window area = areaDoJogo();
        XGetWindowAttributes(x, janela, &j);
        XGetWindowAttributes(x, area, &a);
        Window filho = 0;
        int ox = 0, oy = 0;
        XTranslateCoordinates(x, area, janela, 0, 0, &ox, &oy, &filho);
        XMoveResizeWindow(x, janela, -ox, -oy, largura + (j.width - a.width), altura + (j.height - a.height));
        XSync(x, False);
    }

    // Finds the game's window again, after it made a new one (F11 does), and gives it the focus as
    // a window manager would.
    bool achaJanelaNova(Window antiga)
    {
        const auto ate = Relogio::now() + limite;
        while (Relogio::now() < ate) {
            janela = 0;
            if (achaJanela() && janela != antiga && daFoco(janela))
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Polls the window until it shows `tela` with `cursor` at the size of its drawing area, the
    // picture drawn at `lugar` of it with bars around.
    bool esperaEnquadrada(int tela, Seta cursor, sf::Vector2u tamanho, sf::IntRect lugar, const std::string& passo)
    {
        // Linear filtering on the graphics card and in this test round differently; a wrong
        // picture, or one stretched out of shape, is tens of levels away.
        const double limiteDeDiferenca = 4;
        Enquadrada vista;
        sf::Vector2u visto;
        const auto ate = Relogio::now() + limite;
        do {
            const sf::Image img = captura();
            visto = img.getSize();
            if (visto == tamanho) {
                vista = comparaEnquadrada(img, dadosDoIdioma(), tela, cursor, lugar);
                if (vista.mostra(limiteDeDiferenca))
                    return true;
            }
            std::this_thread::sleep_for(50ms);
        } while (Relogio::now() < ate);
        falha(passo, nomeDaTela(tela) + " with " + nome(cursor) + " scaled into " + std::to_string(sfml::largura(lugar))
                         + "x" + std::to_string(sfml::altura(lugar)) + " at " + std::to_string(sfml::esquerda(lugar)) + ","
                         + std::to_string(sfml::topo(lugar)) + " of a " + std::to_string(tamanho.x) + "x"
                         + std::to_string(tamanho.y) + " window; seen: " + std::to_string(visto.x) + "x"
                         + std::to_string(visto.y) + ", mean difference " + std::to_string(vista.diferencaMedia)
                         + ", " + std::to_string(vista.foraDoLugar) + " pixels of the bars not black, "
                         + std::to_string(vista.amarelosNaCaixa) + " yellow in the cursor's box");
        return false;
    }

    // The window against the pictures of the scenario's language.
    Comparacao compara(const sf::Image& tela, int numero, Seta cursor) const
    {
        return e2e::compara(tela, dadosDoIdioma(), numero, cursor);
    }
    Esticada comparaEsticada(const sf::Image& tela, int numero, Seta cursor) const
    {
        return e2e::comparaEsticada(tela, dadosDoIdioma(), numero, cursor);
    }
    bool mostra(int tela, Seta cursor) { return compara(captura(), tela, cursor).mostra(); }

    // Polls the window until it is 800x600 and black all over, as without the intro's picture.
    bool esperaPreta(const std::string& passo, Relogio::time_point ate)
    {
        const auto preta = [](const sf::Image& tela) {
            if (tela.getSize() != sf::Vector2u(800, 600))
                return false;
            for (unsigned y = 0; y < 600; y += 4)
                for (unsigned x = 0; x < 800; x += 4)
                    if (sfml::pixel(tela, x, y) != sf::Color::Black)
                        return false;
            return true;
        };
        while (!preta(captura())) {
            if (Relogio::now() >= ate) {
                falha(passo, "a black window");
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // Polls the window until it shows `tela` with `cursor`, up to `ate`. On a last chance (no retry
    // to come) it fails the test with the step's name, what the window shows instead and the path
    // of the saved screenshot.
    bool espera(int tela, Seta cursor, const std::string& passo, Relogio::time_point ate, bool ultima = true)
    {
        const auto inicio = Relogio::now();
        for (;;) {
            if (mostra(tela, cursor))
                return true;
            if (Relogio::now() >= ate)
                break;
            std::this_thread::sleep_for(20ms);
        }
        if (ultima)
            falha(passo, "expected " + nomeDaTela(tela) + " with " + nome(cursor) + " within " +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(ate - inicio).count()) + " s");
        return false;
    }
    bool espera(int tela, Seta cursor, const std::string& passo)
    {
        return espera(tela, cursor, passo, Relogio::now() + limite);
    }

    // One step of play: press `tecla` until the window shows `tela` with `cursor`. The first press
    // comes `pausa` after the previous step was seen, to let the game's delay run out (12 frames
    // for an arrow, 30 for Return: 0.2 s and 0.5 s at full speed). On a slow machine fewer frames
    // run in that time and the press may come too early; it then changes nothing and is repeated.
    // A repeat never acts twice: it follows a screenshot that shows no effect yet, and the game
    // shows what a press did at the latest in the frame after it acted. A press that changed the
    // window is not repeated: the step waits for the rest of its effect, and fails if the window
    // never shows what it should.
    bool joga(KeySym tecla, int tela, Seta cursor, const std::string& passo)
    {
        return jogaCom([&] { aperta(tecla); }, tecla == XK_Return ? 700ms : 350ms, tela, cursor, passo);
    }
    // The same with a click on an area of the current screen: it confirms, like Return, so it comes
    // after Return's pause. The cursor must stand on that answer already (the pointer moved there),
    // so that a click that comes too soon changes nothing and is made again.
    bool jogaClique(int naTela, areas::Alvo alvo, int tela, Seta cursor, const std::string& passo)
    {
        return jogaCom([&] { clica(centroDa(naTela, alvo)); }, 700ms, tela, cursor, passo);
    }
    bool jogaCom(const std::function<void()>& acao, std::chrono::milliseconds pausa, int tela, Seta cursor,
                 const std::string& passo)
    {
        std::this_thread::sleep_for(pausa);
        const sf::Image antes = captura();
        const auto ate = Relogio::now() + limite;
        for (int vezes = 1;; vezes++) {
            acao();
            const auto vez = std::min(ate, Relogio::now() + paciencia);
            if (espera(tela, cursor, passo, vez, false)) {
                if (vezes > 1)
                    std::cout << "step \"" << passo << "\" took " << vezes << " presses\n";
                return true;
            }
            if (!iguais(captura(), antes)) {
                // The press did something, and a busy machine may take long to show all of it:
                // wait for the rest, and never press again.
                if (espera(tela, cursor, passo, ate, false))
                    return true;
                falha(passo, "expected " + nomeDaTela(tela) + " with " + nome(cursor) +
                                 ", but the key changed the window into something else");
                return false;
            }
            if (Relogio::now() >= ate) {
                falha(passo, "expected " + nomeDaTela(tela) + " with " + nome(cursor) + " within " +
                                 std::to_string(limite.count()) + " s of pressing the key again and again");
                return false;
            }
        }
    }

    // Holds Escape until the game ends; returns how it ended.
    std::string saiComEscape()
    {
        const KeyCode k = XKeysymToKeycode(x, XK_Escape);
        XTestFakeKeyEvent(x, k, True, CurrentTime);
        XSync(x, False);
        const std::string como = esperaFim();
        XTestFakeKeyEvent(x, k, False, CurrentTime);
        XSync(x, False);
        return como;
    }

    // Whether the game is still running, without waiting.
    bool rodando()
    {
        int status = 0;
        if (!fim && wait4(jogo, &status, WNOHANG, &uso) != 0) {
            fim = true;
            std::cout << "the game ended: " << descreveFim(status) << "\n";
        }
        return !fim;
    }

    // Waits for the game to end; returns how it ended, or says it is still running.
    std::string esperaFim()
    {
        const auto ate = Relogio::now() + limite;
        int status = 0;
        while (wait4(jogo, &status, WNOHANG, &uso) == 0) {
            if (Relogio::now() >= ate)
                return "still running after " + std::to_string(limite.count()) + " s";
            std::this_thread::sleep_for(20ms);
        }
        fim = true;
        return descreveFim(status);
    }

    // The scenarios every build plays, the Linux one and the Windows one under Wine alike.

    // Return starts the game: the first question with the cursor at "no", and nothing else the
    // comparison could take it for (every other scenario relies on it telling the cursor's place
    // and the screen apart).
    void returnMostraAPrimeiraPergunta()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        const sf::Image tela = captura();
        EXPECT_FALSE(compara(tela, 4, Seta::sim).mostra());
        EXPECT_FALSE(compara(tela, 4, Seta::nenhum).mostra());
        EXPECT_FALSE(compara(tela, 2, Seta::nao).mostra());
        EXPECT_FALSE(compara(tela, intro, Seta::nenhum).mostra());
    }

    // Right selects "yes" at the first question, Return confirms it: screen 2.
    void simLevaATela2()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right selects \"yes\""));
        ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return confirms \"yes\""));
    }

    // "No" at every question walks the longest way, down to screen 59.
    void naoLevaATela59()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        for (int tela : {10, 24, 28, 46, 56, 58, 59})
            ASSERT_TRUE(joga(XK_Return, tela, Seta::nao, "\"no\" leads to " + nomeDaTela(tela)));
    }

    // One game in the scenario's language, every screen held to that language's pictures: the intro
    // (seen at start-up), Return to the first question with the cursor at "no", Right and Return:
    // "yes", screen 2; Return on "no" there: the guess at screen 3. In a language other than English
    // the intro and the first question must not pass for English's as well: what the window shows
    // proves which language the game speaks.
    void jogaUmaPartida()
    {
        const bool outroIdioma = dadosDoIdioma() != raiz;
        if (outroIdioma) {
            EXPECT_FALSE(e2e::compara(captura(), raiz, intro, Seta::nenhum).mostra()) << "the intro passes for English's";
        }
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        if (outroIdioma) {
            EXPECT_FALSE(e2e::compara(captura(), raiz, 4, Seta::nao).mostra()) << "screen 4 passes for English's";
        }
        ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right selects \"yes\""));
        ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return confirms \"yes\""));
        ASSERT_TRUE(joga(XK_Return, 3, Seta::nao, "Return on \"no\" at screen 2 reaches the guess at screen 3"));
    }

    // Keys typed into another program are not meant for the game. From the first question: another
    // program's window, in the screen's corner farthest from the game's window (wherever a build of
    // the game puts it), takes the focus, and the arrows, Return and Escape typed there change nothing in the game; with the focus given back,
    // as a window manager gives it, keys act again.
    void teclasDeOutraJanelaNaoAgem()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));

        XWindowAttributes jogoA{};
        ASSERT_TRUE(XGetWindowAttributes(x, janela, &jogoA));
        const int telaL = DisplayWidth(x, DefaultScreen(x)), telaA = DisplayHeight(x, DefaultScreen(x));
        const int ox = jogoA.x + jogoA.width / 2 < telaL / 2 ? telaL - 300 : 0;
        const int oy = jogoA.y + jogoA.height / 2 < telaA / 2 ? telaA - 200 : 0;
        const Window outra = XCreateSimpleWindow(x, DefaultRootWindow(x), ox, oy, 300, 200, 0, 0, WhitePixel(x, 0));
        XSelectInput(x, outra, KeyPressMask);
        XMapWindow(x, outra);
        XSync(x, False);
        ASSERT_TRUE(daFoco(outra)) << "the other window could not take the focus";

        // Long enough for both of the game's delays to run out, so that only the focus holds it back.
        std::this_thread::sleep_for(700ms);
        const KeySym teclas[] = {XK_Right, XK_Return, XK_Left, XK_Return, XK_Escape};
        for (KeySym tecla : teclas) {
            aperta(tecla);
            std::this_thread::sleep_for(100ms);
        }
        // They were typed into the other window...
        XSync(x, False);
        int recebidas = 0;
        for (XEvent e; XCheckWindowEvent(x, outra, KeyPressMask, &e);)
            recebidas++;
        EXPECT_EQ(recebidas, static_cast<int>(std::size(teclas)));
        // ...and the game did nothing: nothing can change, so watch it for a while.
        const auto ate = Relogio::now() + 1500ms;
        while (Relogio::now() < ate) {
            ASSERT_TRUE(rodando()) << "Escape typed into another window ended the game";
            if (!mostra(4, Seta::nao)) {
                falha("keys typed into another window", "screen 4 with the cursor at \"no\", unchanged");
                return;
            }
            std::this_thread::sleep_for(100ms);
        }

        ASSERT_TRUE(daFoco(janela));
        XDestroyWindow(x, outra);
        XSync(x, False);
        ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right with the focus back"));
        ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return with the focus back"));
    }

    // Drags with the left button held, through the X server, in small steps, as a hand does.
    void arrasta(int x0, int y0, int x1, int y1)
    {
        XTestFakeMotionEvent(x, DefaultScreen(x), x0, y0, CurrentTime);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XSync(x, False);
        std::this_thread::sleep_for(200ms);
        for (int i = 1; i <= 10; i++) {
            XTestFakeMotionEvent(x, DefaultScreen(x), x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10, CurrentTime);
            XSync(x, False);
            std::this_thread::sleep_for(50ms);
        }
        std::this_thread::sleep_for(200ms);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XSync(x, False);
    }

    // The intro's call is a button: a click on it starts the game, a click anywhere else does not.
    void cliqueNoBotaoComeca()
    {
        const sf::IntRect botao = areaDe(intro, areas::Alvo::comeca);
        const float meioY = sfml::topo(botao) + sfml::altura(botao) / 2.f;
        const sf::Vector2f fora[] = {{400, 292},                                               // the medallion
                                     {sfml::esquerda(botao) - 6.f, meioY},                     // beside the call
                                     {sfml::esquerda(botao) + sfml::largura(botao) + 6.f, meioY},
                                     {400, sfml::topo(botao) + sfml::altura(botao) + 6.f}};   // the keys below
        for (const sf::Vector2f& p : fora)
            clica(p);
        ASSERT_TRUE(ficaEm(intro, Seta::nenhum, "clicks beside the start button"));
        ASSERT_TRUE(jogaClique(intro, areas::Alvo::comeca, 4, Seta::nao, "a click on the start button"));
    }

    // On a question, clicks beside the answers do nothing; the pointer over an answer moves the
    // cursor there; a click on one answers it. On a guess, where there are no answers, clicks do
    // nothing.
    void cliquesRespondem()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        std::this_thread::sleep_for(700ms);
        const sf::IntRect nao = areaDe(4, areas::Alvo::nao), sim = areaDe(4, areas::Alvo::sim);
        const float meioY = sfml::topo(nao) + sfml::altura(nao) / 2.f;
        const float fimDoNao = float(sfml::esquerda(nao) + sfml::largura(nao));
        const float fimDoSim = float(sfml::esquerda(sim) + sfml::largura(sim));
        const sf::Vector2f fora[] = {{(fimDoNao + sfml::esquerda(sim)) / 2, meioY},                 // between them
                                     {fimDoSim + 6, meioY},                                           // past "yes"
                                     {sfml::esquerda(sim) + 10.f, sfml::topo(sim) - 6.f},           // above
                                     {sfml::esquerda(nao) + 10.f, sfml::topo(nao) + sfml::altura(nao) + 6.f},  // below
                                     {sfml::esquerda(nao) - 6.f, meioY},                              // before "no"
                                     {400, 292}};
        for (const sf::Vector2f& p : fora)
            clica(p);
        ASSERT_TRUE(ficaEm(4, Seta::nao, "clicks beside the answers"));

        movePonteiro(centroDa(4, areas::Alvo::sim));
        ASSERT_TRUE(espera(4, Seta::sim, "the pointer over \"yes\""));
        movePonteiro(centroDa(4, areas::Alvo::nao));
        ASSERT_TRUE(espera(4, Seta::nao, "the pointer over \"no\""));
        movePonteiro(centroDa(4, areas::Alvo::sim));
        ASSERT_TRUE(espera(4, Seta::sim, "the pointer back over \"yes\""));
        ASSERT_TRUE(jogaClique(4, areas::Alvo::sim, 2, Seta::nao, "a click on \"yes\""));
        ASSERT_TRUE(jogaClique(2, areas::Alvo::nao, 3, Seta::nao, "a click on \"no\" reaches the guess"));

        // The guess has no answers: where they were on the question, a click changes nothing.
        std::this_thread::sleep_for(700ms);
        clica(centroDa(4, areas::Alvo::sim));
        clica(centroDa(4, areas::Alvo::nao));
        ASSERT_TRUE(ficaEm(3, Seta::nao, "clicks on the guess"));
    }

    // Clicks count only while the game's window has the focus: with another program's window
    // focused, a click on "yes" and the pointer moving over it change nothing; with the focus given
    // back, a click answers.
    void cliquesSoComFoco()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        const Window outra = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 100, 100, 0, 0, WhitePixel(x, 0));
        XMapWindow(x, outra);
        XSync(x, False);
        ASSERT_TRUE(daFoco(outra)) << "the other window could not take the focus";
        std::this_thread::sleep_for(700ms);
        movePonteiro(centroDa(4, areas::Alvo::sim));
        clica(centroDa(4, areas::Alvo::sim));
        ASSERT_TRUE(ficaEm(4, Seta::nao, "a click on \"yes\" while another window has the focus"));
        ASSERT_TRUE(daFoco(janela));
        XDestroyWindow(x, outra);
        XSync(x, False);
        movePonteiro(centroDa(4, areas::Alvo::nao));
        movePonteiro(centroDa(4, areas::Alvo::sim));
        ASSERT_TRUE(espera(4, Seta::sim, "the pointer over \"yes\" with the focus back"));
        ASSERT_TRUE(jogaClique(4, areas::Alvo::sim, 2, Seta::nao, "a click on \"yes\" with the focus back"));
    }

    // Resized larger, the window shows the picture scaled to fit it with its proportions kept, bars
    // beside it; the pointer and clicks find the answers where the player sees them.
    // `area` is the size the window's drawing area is given, `lugar` where the picture must be in it.
    void janelaMaiorMostraAFiguraEscalada(sf::Vector2u area, sf::IntRect lugar)
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        redimensionaArea(area.x, area.y);
        const std::string tamanhoNovo = std::to_string(area.x) + "x" + std::to_string(area.y);
        lugarDaFigura = lugar;
        ASSERT_TRUE(esperaEnquadrada(4, Seta::nao, area, lugarDaFigura, "resized to " + tamanhoNovo));
        movePonteiro(centroDa(4, areas::Alvo::sim));
        ASSERT_TRUE(esperaEnquadrada(4, Seta::sim, area, lugarDaFigura, "the pointer over the scaled \"yes\""));
        // A click that came before the confirm delay ran out does nothing: the cursor is at "yes"
        // already. It is made again until one is seen.
        const auto ate = Relogio::now() + limite;
        for (;;) {
            std::this_thread::sleep_for(700ms);
            clica(centroDa(4, areas::Alvo::sim));
            const auto vez = Relogio::now() + paciencia;
            bool viu = false;
            while (!viu && Relogio::now() < vez) {
                const sf::Image img = captura();
                viu = img.getSize() == area
                      && comparaEnquadrada(img, dadosDoIdioma(), 2, Seta::nao, lugarDaFigura).mostra(4);
                std::this_thread::sleep_for(50ms);
            }
            if (viu)
                break;
            ASSERT_LT(Relogio::now(), ate) << "a click on the scaled \"yes\" never reached screen 2";
        }
        ASSERT_TRUE(esperaEnquadrada(2, Seta::nao, area, lugarDaFigura, "a click on the scaled \"yes\""));
    }

    // F11 makes the window cover the screen, the picture scaled to it; F11 again brings back the
    // 800x600 window. The keys play as before in both.
    void f11AlternaTelaCheia()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        const sf::Vector2u tela(DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x)));
        // The harness's screen has the picture's proportions: the picture fills it, twice its size.
        ASSERT_EQ(tela, sf::Vector2u(1600, 1200));
        Window antiga = janela;
        aperta(XK_F11);
        ASSERT_TRUE(achaJanelaNova(antiga)) << "F11 made no new window";
        lugarDaFigura = sf::IntRect({0, 0}, {1600, 1200});
        ASSERT_TRUE(esperaEnquadrada(4, Seta::nao, tela, lugarDaFigura, "F11: fullscreen"));
        EXPECT_EQ(tamanho(), tela);
        std::this_thread::sleep_for(350ms);
        aperta(XK_Right);
        ASSERT_TRUE(esperaEnquadrada(4, Seta::sim, tela, lugarDaFigura, "Right in fullscreen"));

        antiga = janela;
        aperta(XK_F11);
        ASSERT_TRUE(achaJanelaNova(antiga)) << "F11 again made no new window";
        lugarDaFigura = sf::IntRect({0, 0}, {800, 600});
        ASSERT_TRUE(espera(4, Seta::sim, "F11 again: the 800x600 window"));
        EXPECT_EQ(captura().getSize(), sf::Vector2u(800, 600));
        ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return after fullscreen"));
    }

    // The close button's request, then, before the game's next frame, pointer moves and a change
    // of focus: the game still ends.
    void fechamentoEntreOutrosEventos()
    {
        ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
        Window filho = 0;
        int x0 = 0, y0 = 0;
        XTranslateCoordinates(x, areaDoJogo(), DefaultRootWindow(x), 0, 0, &x0, &y0, &filho);
        enviaFechamento();
        for (int i = 0; i < 5; i++)
            XTestFakeMotionEvent(x, DefaultScreen(x), x0 + 100 + 40 * i, y0 + 100 + 30 * i, CurrentTime);
        XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(x, False);
        EXPECT_EQ(esperaFim(), "exit status 0");
    }

    void falha(const std::string& passo, const std::string& esperado)
    {
        const sf::Image tela = captura();
        const fs::path png = saida / (agora() + "-" + std::to_string(++falhas) + ".png");
        const bool salva = tela.getSize().x > 0 && tela.saveToFile(png.string());
        ADD_FAILURE() << "step \"" << passo << "\": " << esperado << ".\n"
                      << "The window shows " << (tela.getSize().x ? descreve(tela, dadosDoIdioma()) : "nothing readable")
                      << ".\nScreenshot: " << (salva ? png.string() : "none");
    }

    Display* x = nullptr;
    Window janela = 0;

    // How the scenario's Xvfb is started, besides its display number and -noreset (the harness
    // connects before the game, and keeps its connection: see hostil_test.cpp for a game started
    // on a server that has no other client). The screen is large enough that the 800x600 window
    // lies wholly on it, as XGetImage needs.
    virtual std::vector<std::string> opcoesDoXvfb() const { return {"-screen", "0", "1600x1200x24"}; }
    // What a scenario starts, and where: the built game from the repo root, where it finds its
    // pictures and font. A scenario may start another command from another folder.
    virtual std::string comando() const { return VELTRANE_BIN "/veltrane"; }
    virtual fs::path pastaDeTrabalho() const { return raiz; }
    // What follows the command: nothing for the game, the program to run for Wine.
    virtual std::vector<std::string> argumentos() const { return {}; }
    // How long the game may take to open its window and show the intro.
    virtual std::chrono::seconds limiteDeInicio() const { return limite; }
    pid_t processo() const { return jogo; }
    pid_t processoDoXvfb() const { return xvfb; }
    // Done in the game's process just before it starts: a scenario may change its descriptors,
    // environment or limits here.
    virtual void antesDoJogo() const {}
    // The language settings the game starts with, name and value; every other variable of
    // idioma::variaveis is unset. None by default: the game speaks English on any machine.
    virtual std::vector<std::pair<std::string, std::string>> ambienteDeIdioma() const { return {}; }
    // The data folder whose pictures the game is expected to show (dadosDe): English by default.
    virtual fs::path dadosDoIdioma() const { return raiz; }
    // The game's largest resident size, in KiB, once it has ended; 0 before.
    long picoDeMemoria() const { return fim ? uso.ru_maxrss : 0; }

private:
    bool iniciaXvfb()
    {
        std::vector<std::string> opcoes = opcoesDoXvfb();
        opcoes.push_back("-noreset");
        if (!e2e::iniciaXvfb(opcoes, xvfb, numero))
            return false;
        const auto ate = Relogio::now() + limite;
        while (Relogio::now() < ate) {
            x = XOpenDisplay((":" + std::to_string(numero)).c_str());
            if (x)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    bool iniciaJogo()
    {
        const std::string arquivoLog = log().string();
        const std::string programa = comando();
        std::vector<std::string> partes{fs::path(programa).filename().string()};
        for (const std::string& a : argumentos())
            partes.push_back(a);
        std::vector<char*> argv;
        for (std::string& a : partes)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path pasta = pastaDeTrabalho();
        const auto ajustes = ambienteDeIdioma();
        jogo = filho([&] {
            // The game finds its pictures and font relative to the working directory.
            if (chdir(pasta.c_str()) != 0)
                _exit(126);
            const int nulo = open("/dev/null", O_RDONLY);
            const int saidaLog = open(arquivoLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(nulo, 0), dup2(saidaLog, 1), dup2(saidaLog, 2);
            for (const char* v : idioma::variaveis)
                unsetenv(v);
            // Silent unless a scenario gives it a sound server (tests/gravacao.h): no test plays
            // through the machine's speakers, and none needs a sound device.
            setenv("VELTRANE_VOICE", "0", 1);
            for (const auto& [nome, valor] : ajustes)
                setenv(nome.c_str(), valor.c_str(), 1);
            antesDoJogo();
            // A command without a folder (wine) is looked up in PATH.
            execvp(programa.c_str(), argv.data());
        });
        return jogo > 0;
    }

    // The game's window: the one window mapped on the screen (SFML's hidden context windows are
    // never mapped; Wine keeps a mapped window of one pixel for itself, off the screen).
    bool achaJanela()
    {
        const auto ate = Relogio::now() + limiteDeInicio();
        while (Relogio::now() < ate) {
            Window raizX, pai, *filhos = nullptr;
            unsigned n = 0;
            if (XQueryTree(x, DefaultRootWindow(x), &raizX, &pai, &filhos, &n)) {
                for (unsigned i = 0; i < n && janela == 0; i++) {
                    XWindowAttributes a;
                    if (XGetWindowAttributes(x, filhos[i], &a) && a.map_state == IsViewable && a.width * a.height > 1)
                        janela = filhos[i];
                }
                if (filhos)
                    XFree(filhos);
            }
            if (janela)
                return true;
            int status = 0;
            if (wait4(jogo, &status, WNOHANG, &uso) != 0) {
                fim = true;
                std::cout << "the game ended before opening its window: " << descreveFim(status) << "\n";
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    pid_t xvfb = 0, jogo = 0;
    rusage uso{};
    int numero = -1;
    bool fim = false;
    int falhas = 0;
};

// A scenario started from an empty folder of its own, as from a shortcut or a terminal elsewhere:
// the game must find its files without the working folder's help.
template <typename Jogo>
class DeUmaPastaVazia : public Jogo {
protected:
    fs::path pastaDeTrabalho() const override { return vazia; }
    PastaTemporaria temporaria{"vazia"};
    const fs::path& vazia = temporaria.caminho;
};

// A game started with some language settings, and the language it must speak: the code of its
// data folder (dadosDe), and, when the settings ask for a language the game lacks, what it says
// about it on standard error.
struct CasoDeIdioma {
    const char* nome;
    std::vector<std::pair<std::string, std::string>> ambiente;
    const char* codigo;
    const char* aviso = nullptr;  // the one line "veltrane: ..." holds this; none: no such line
    // For a game copied into a folder of its own and started from another (IdiomaDeUmaCopia): what
    // this puts in the place of the copy's Portuguese folder, idiomas/pt...
    std::function<void(const fs::path&)> portugues = nullptr;
    // ...and whether the game runs as the user nobody, whom permissions stop (the tests run as root).
    bool semDireitos = false;
};
inline void PrintTo(const CasoDeIdioma& c, std::ostream* os) { *os << c.nome; }
inline std::string nomeDoCaso(const testing::TestParamInfo<CasoDeIdioma>& i) { return i.param.nome; }

// A scenario played with the case's language settings and held to its language's pictures. The
// game's standard error goes to a file of its own, e2e/<test>.err, beside the log of its standard
// output.
template <typename Jogo>
class NoIdioma : public Jogo, public testing::WithParamInterface<CasoDeIdioma> {
protected:
    std::vector<std::pair<std::string, std::string>> ambienteDeIdioma() const override
    {
        return this->GetParam().ambiente;
    }
    fs::path dadosDoIdioma() const override { return dadosDe(this->GetParam().codigo); }
    void antesDoJogo() const override
    {
        const int erros = open(this->erros().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(erros, 2);
        Jogo::antesDoJogo();
    }
    fs::path erros() const { return saida / (agora() + ".err"); }
    void TearDown() override
    {
        Jogo::TearDown();
        if (this->HasFailure())
            std::cout << "game's standard error (" << erros().string() << "):\n" << arquivoTexto(erros()) << "\n";
    }

    // The game's lines on standard error that start with "veltrane:": none, or the one the case
    // expects, once.
    void confereAvisos()
    {
        const std::string dito = arquivoTexto(erros());
        std::vector<std::string> avisos;
        std::istringstream linhas(dito);
        for (std::string linha; std::getline(linhas, linha);)
            if (linha.rfind("veltrane:", 0) == 0)
                avisos.push_back(linha);
        const char* aviso = this->GetParam().aviso;
        if (aviso == nullptr) {
            EXPECT_TRUE(avisos.empty()) << "standard error:\n" << dito;
        } else {
            ASSERT_EQ(avisos.size(), 1u) << "standard error:\n" << dito;
            EXPECT_NE(avisos[0].find(aviso), std::string::npos) << avisos[0];
        }
        EXPECT_EQ(arquivoTexto(this->log()).find("veltrane:"), std::string::npos)
            << "standard output:\n" << arquivoTexto(this->log());
    }
};

}  // namespace e2e

#endif
