// The game started as a careless or hostile setup starts it: its font, its intro or a screen's
// picture swapped for something that is not a usable file, a standard descriptor closed, no
// display. The built veltrane runs in its own virtual display as in e2e_test.cpp; every case must
// end, with Escape and status 0, having kept what the game promises for a missing file (the
// previous picture stays, the game goes on, one message naming the file and why), within a bounded
// amount of memory.

#include "comando.h"
#include "e2e.h"

#include "png.h"

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace e2e;

// The most memory the game may hold at once in any of these cases, in KiB. The game itself, its
// pictures decoded and the software OpenGL driver stay near 92 MiB (about 200 MiB under the sanitizers);
// a file read or decoded whole when it should not be (a 1 GiB font, a 10000x10000 picture) goes
// far past this.
#if defined(__SANITIZE_ADDRESS__)
constexpr long memoriaMaxima = 600 * 1024;
#else
constexpr long memoriaMaxima = 450 * 1024;
#endif

enum class Tipo { pasta, fifo, zero, esparso, pngEnorme, lixo };
enum class Alvo { fonte, intro, tela4 };

struct Caso {
    const char* nome;
    Alvo alvo;
    Tipo tipo;
    const char* motivo;  // the start of the reason the game must give
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const char* caminho(Alvo a)
{
    return a == Alvo::fonte ? "lib/autobahn.ttf" : a == Alvo::intro ? "Imagens/Intro.png" : "Imagens/4.png";
}

// Puts a hostile file at p.
void planta(const fs::path& p, Tipo tipo)
{
    fs::remove(p);
    switch (tipo) {
    case Tipo::pasta:
        fs::create_directory(p);
        break;
    case Tipo::fifo:
        ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
        break;
    case Tipo::zero:
        fs::create_symlink("/dev/zero", p);
        break;
    case Tipo::esparso:
        // 1 GiB of holes: no room taken on disk, but a gigabyte to whoever reads it.
        std::ofstream(p, std::ios::binary).put('x');
        fs::resize_file(p, std::uintmax_t(1) << 30);
        break;
    case Tipo::pngEnorme:
        std::ofstream(p, std::ios::binary) << pngPreto(10000, 10000);
        break;
    case Tipo::lixo: {
        // A PNG's first 24 bytes, for a picture of 800x600, then bytes of no meaning.
        std::string lixo = pngPreto(1, 1).substr(0, 16);
        lixo += std::string("\x00\x00\x03\x20\x00\x00\x02\x58", 8);
        std::uint32_t v = 12345;
        for (int i = 0; i < 100000; i++) {
            v = v * 1103515245 + 12345;
            lixo += static_cast<char>(v >> 16);
        }
        std::ofstream(p, std::ios::binary) << lixo;
        break;
    }
    }
}

// A working folder for the game: links to the real pictures and font, one of them then replaced.
class PastaHostil {
public:
    PastaHostil()
    {
        fs::create_directories(raiz / "Imagens");
        fs::create_directories(raiz / "lib");
        for (const auto& e : fs::directory_iterator(e2e::raiz / "Imagens"))
            fs::create_symlink(e.path(), raiz / "Imagens" / e.path().filename());
        fs::create_symlink(e2e::raiz / "lib/autobahn.ttf", raiz / "lib/autobahn.ttf");
    }
    PastaTemporaria temporaria{"hostil"};
    const fs::path& raiz = temporaria.caminho;
};

// How many times `texto` says `trecho`.
int vezes(const std::string& texto, const std::string& trecho)
{
    int n = 0;
    for (std::size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1))
        n++;
    return n;
}

// Everything the game may read is held to a few hundred megabytes, so that a fault here ends in a
// failed allocation instead of eating the machine; under AddressSanitizer, whose shadow memory
// needs a large address space, through its own resident size limit instead.
void limitaMemoria()
{
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limite{rlim_t(3) << 30, rlim_t(3) << 30};
    setrlimit(RLIMIT_AS, &limite);
#endif
    const char* antes = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((antes ? std::string(antes) + ":" : "") + "hard_rss_limit_mb=3072").c_str(), 1);
}

class ArquivoHostil : public JogoReal, public testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        planta(pasta.raiz / caminho(GetParam().alvo), GetParam().tipo);
        ASSERT_NO_FATAL_FAILURE(JogoReal::SetUp());
    }
    fs::path pastaDeTrabalho() const override { return pasta.raiz; }
    void antesDoJogo() const override { limitaMemoria(); }

    // Without its intro the game starts on a black window.
    bool esperaInicio(Relogio::time_point ate) override
    {
        if (GetParam().alvo != Alvo::intro)
            return JogoReal::esperaInicio(ate);
        return esperaPreta("start-up without an intro", ate);
    }

    PastaHostil pasta;
};

TEST_P(ArquivoHostil, KeepsThePreviousPictureGoesOnAndSaysWhyOnce)
{
    const Caso& c = GetParam();
    // Without the font the cursor is not drawn; without screen 4's picture the intro stays under it.
    const Seta cursor = c.alvo == Alvo::fonte ? Seta::nenhum : Seta::nao;
    ASSERT_TRUE(joga(XK_Return, c.alvo == Alvo::tela4 ? intro : 4, cursor, "Return starts the game"));
    ASSERT_TRUE(joga(XK_Return, 10, cursor, "Return answers \"no\""));
    EXPECT_EQ(saiComEscape(), "exit status 0");

    std::cout << "the game's largest resident size: " << picoDeMemoria() / 1024 << " MiB\n";
    EXPECT_GT(picoDeMemoria(), 0);
    EXPECT_LT(picoDeMemoria(), memoriaMaxima) << "KiB at the most";
    const std::string dito = arquivoTexto(log());
    EXPECT_EQ(vezes(dito, std::string("could not load ") + caminho(c.alvo) + " (" + c.motivo), 1) << dito;
    EXPECT_EQ(vezes(dito, "veltrane: "), c.alvo == Alvo::tela4 ? 1 : 2) << dito;
}

constexpr const char* naoRegular = "not a regular file)";
const Caso casos[] = {
    {"FontIsAFolder", Alvo::fonte, Tipo::pasta, naoRegular},
    {"FontIsAFifo", Alvo::fonte, Tipo::fifo, naoRegular},
    {"FontLinksToDevZero", Alvo::fonte, Tipo::zero, naoRegular},
    {"FontIs1GiBSparse", Alvo::fonte, Tipo::esparso, "too large, more than 16 MiB)"},
    {"FontIsAHugePicture", Alvo::fonte, Tipo::pngEnorme, "not a font)"},
    {"FontIsJunk", Alvo::fonte, Tipo::lixo, "not a font)"},
    {"IntroIsAFolder", Alvo::intro, Tipo::pasta, naoRegular},
    {"IntroIsAFifo", Alvo::intro, Tipo::fifo, naoRegular},
    {"IntroLinksToDevZero", Alvo::intro, Tipo::zero, naoRegular},
    {"IntroIs1GiBSparse", Alvo::intro, Tipo::esparso, "too large, more than 80 MiB)"},
    {"IntroIs10000x10000", Alvo::intro, Tipo::pngEnorme, "too large, 10000x10000 pixels where 4096x4096 is the most)"},
    {"IntroIsJunk", Alvo::intro, Tipo::lixo, "damaged, "},
    {"Screen4IsAFolder", Alvo::tela4, Tipo::pasta, naoRegular},
    {"Screen4IsAFifo", Alvo::tela4, Tipo::fifo, naoRegular},
    {"Screen4LinksToDevZero", Alvo::tela4, Tipo::zero, naoRegular},
    {"Screen4Is1GiBSparse", Alvo::tela4, Tipo::esparso, "too large, more than 80 MiB)"},
    {"Screen4Is10000x10000", Alvo::tela4, Tipo::pngEnorme, "too large, 10000x10000 pixels where 4096x4096 is the most)"},
    {"Screen4IsJunk", Alvo::tela4, Tipo::lixo, "damaged, "},
};
INSTANTIATE_TEST_SUITE_P(Hostil, ArquivoHostil, testing::ValuesIn(casos),
                         [](const testing::TestParamInfo<Caso>& i) { return i.param.nome; });

// An icon picture far larger than any desktop shows (the X server refuses an icon of 2048 pixels a
// side and more in one request, and the game ended on that error): the window carries it shrunk to
// at most 256 pixels a side, its shape kept, and the game plays on without a word about it.
struct IconeGrande {
    const char* nome;
    unsigned largura, altura;  // the picture's
    unsigned naJanela[2];      // the icon the window carries
};
void PrintTo(const IconeGrande& c, std::ostream* os) { *os << c.nome; }

class IconeEnorme : public JogoReal, public testing::WithParamInterface<IconeGrande> {
protected:
    void SetUp() override
    {
        const fs::path icone = pasta.raiz / "Imagens/icone.png";
        fs::remove(icone);
        std::ofstream(icone, std::ios::binary) << pngPreto(GetParam().largura, GetParam().altura);
        ASSERT_NO_FATAL_FAILURE(JogoReal::SetUp());
    }
    fs::path pastaDeTrabalho() const override { return pasta.raiz; }
    PastaHostil pasta;
};

TEST_P(IconeEnorme, IsShrunkAndTheGamePlaysOn)
{
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    ASSERT_TRUE(joga(XK_Return, 10, Seta::nao, "Return answers \"no\""));

    // SFML 3 without a window manager sets only the older WM_HINTS icon.
    sf::Image icone = iconeDaJanela();
    if (icone.getSize().x == 0)
        icone = iconeDasDicas();
    EXPECT_EQ(icone.getSize(), sf::Vector2u(GetParam().naJanela[0], GetParam().naJanela[1]));
    int naoPretos = 0;
    for (unsigned y = 0; y < icone.getSize().y; y++)
        for (unsigned x0 = 0; x0 < icone.getSize().x; x0++)
            naoPretos += sfml::pixel(icone, x0, y) != sf::Color::Black;
    EXPECT_EQ(naoPretos, 0) << "pixels of the shrunk icon that are not the picture's opaque black";

    EXPECT_EQ(saiComEscape(), "exit status 0");
    EXPECT_EQ(vezes(arquivoTexto(log()), "veltrane: "), 0) << arquivoTexto(log());
}

INSTANTIATE_TEST_SUITE_P(Hostil, IconeEnorme,
                         testing::Values(IconeGrande{"Of2048x2048", 2048, 2048, {256, 256}},
                                         IconeGrande{"Of4096x4096", 4096, 4096, {256, 256}},
                                         IconeGrande{"Of4000x1000", 4000, 1000, {250, 63}}),
                         [](const testing::TestParamInfo<IconeGrande>& i) { return i.param.nome; });

// Started with standard error closed (`veltrane 2>&-`): the next descriptor the game opens must
// not become its standard error.
class ErroFechado : public JogoReal {
protected:
    void antesDoJogo() const override { close(2); }
};

TEST_F(ErroFechado, ReachesTheIntroPlaysAndQuitsWithEscape)
{
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    EXPECT_EQ(saiComEscape(), "exit status 0");
}

// Without a display to open (none named, or a name that cannot be one) the game says so and ends
// with status 1, instead of aborting.
TEST(SemTela, SaysSoAndExitsWith1)
{
    for (const char* ambiente : {"env -u DISPLAY", "env DISPLAY=", "env DISPLAY=:not-a-display"}) {
        SCOPED_TRACE(ambiente);
        const Execucao e = executaLinha(std::string(ambiente) + " " VELTRANE_BIN "/veltrane 2>&1 </dev/null");
        EXPECT_EQ(e.status, 1) << e.saida;
        EXPECT_EQ(vezes(e.saida, "veltrane: cannot open the display"), 1) << e.saida;
    }
}

// A display the game cannot draw in: without OpenGL (some VNC and remote X servers), or with fewer
// than 24 bits of colour. The game says so, naming the display and what it lacks, and ends with
// status 1, as without a display.
struct TelaSemRecurso {
    const char* nome;
    std::vector<std::string> opcoes;  // Xvfb's
    const char* falta;                // what the message says the display lacks
};
void PrintTo(const TelaSemRecurso& c, std::ostream* os) { *os << c.nome; }
class TelaInutil : public testing::TestWithParam<TelaSemRecurso> {};

TEST_P(TelaInutil, SaysWhatTheDisplayLacksAndExitsWith1)
{
    pid_t xvfb = 0;
    int numero = -1;
    std::vector<std::string> opcoes = GetParam().opcoes;
    opcoes.push_back("-noreset");
    ASSERT_TRUE(iniciaXvfb(opcoes, xvfb, numero)) << "could not start Xvfb";
    const std::string tela = ":" + std::to_string(numero);
    const Execucao e = executaLinha("env DISPLAY=" + tela + " " VELTRANE_BIN "/veltrane 2>&1 </dev/null");
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    EXPECT_EQ(e.status, 1) << e.saida;
    EXPECT_EQ(vezes(e.saida, "veltrane: the display \"" + tela + "\" cannot show the game: " + GetParam().falta), 1)
        << e.saida;
    EXPECT_EQ(vezes(e.saida, "veltrane: "), 1) << e.saida;
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, TelaInutil,
    testing::Values(TelaSemRecurso{"WithoutOpenGL", {"-extension", "GLX"}, "it has no OpenGL"},
                    TelaSemRecurso{"With16BitColour", {"-screen", "0", "1024x768x16"}, "it shows 16-bit colour"}),
    [](const testing::TestParamInfo<TelaSemRecurso>& i) { return i.param.nome; });

// Started on an X server that has no other client, as distributions' smoke tests, kiosks and
// screenshot tools start a game: Debian's plain `xvfb-run -a`, without -noreset. Such a server
// resets as soon as its last client leaves and refuses connections meanwhile, so a connection the
// game opened and closed before its window's would leave that window nothing to open. The game is
// the server's first and only client until its window is up: the test watches the server's screen
// through its framebuffer file (-fbdir, on a black root window, -br), without connecting, and
// connects only once the intro shows there, to press Escape. A fresh server for each start.
class ServidorNu : public testing::Test {
protected:
    // How one start ended, in words; empty when the game opened its window and ended with status 0
    // on Escape. False when xvfb-run itself could not start a server (two picking the same
    // display number at once): that start does not count.
    bool inicia(std::string& falha)
    {
        XSetErrorHandler(anotaErroX);
        PastaTemporaria pasta{"servidor-nu"};
        const fs::path& d = pasta.caminho;
        // The command xvfb-run runs: the game, then, once it has ended, a wait for the test to
        // let go of the server, so that it is not killed under the test's connection.
        const std::string roteiro =
            "d=$1; echo \"$DISPLAY\" > \"$d/tela\"; \"$2\" </dev/null >\"$d/log\" 2>&1; s=$?; echo $s > \"$d/status\"; "
            "n=0; while [ ! -e \"$d/fim\" ] && [ $n -lt 1200 ]; do sleep 0.1; n=$((n+1)); done; exit $s";
        const std::string servidor = "-screen 0 " + std::to_string(largura) + "x" + std::to_string(altura) +
                                     "x24 -br -fbdir " + d.string();
        const pid_t xvfbRun = filho([&] {
            if (chdir(raiz.c_str()) != 0)
                _exit(126);
            const int nulo = open("/dev/null", O_RDWR);
            dup2(nulo, 0), dup2(nulo, 1), dup2(nulo, 2);
            execlp("xvfb-run", "xvfb-run", "-a", "-f", (d / "auth").c_str(), "-s", servidor.c_str(), "sh", "-c",
                   roteiro.c_str(), "sh", d.c_str(), VELTRANE_BIN "/veltrane", static_cast<char*>(nullptr));
        });
        const auto terminou = [&](int& status) { return waitpid(xvfbRun, &status, WNOHANG) == xvfbRun; };

        // Until the intro shows on the server's screen, or the game has ended.
        const auto ate = Relogio::now() + limite;
        int status = 0;
        bool acabou = false;
        while (!telaMostraAlgo(d / "Xvfb_screen0") && !fs::exists(d / "status") && Relogio::now() < ate) {
            if ((acabou = terminou(status)))
                break;
            std::this_thread::sleep_for(50ms);
        }
        if (acabou && !fs::exists(d / "tela"))
            return false;
        if (!acabou && !fs::exists(d / "status") && telaMostraAlgo(d / "Xvfb_screen0")) {
            // The window is up: now a client of the test's own may come, to press Escape.
            setenv("XAUTHORITY", (d / "auth").c_str(), 1);
            std::string nome = arquivoTexto(d / "tela");
            nome = nome.substr(0, nome.find('\n'));
            if (Display* x = XOpenDisplay(nome.c_str())) {
                daFocoAoJogo(x);
                const KeyCode esc = XKeysymToKeycode(x, XK_Escape);
                XTestFakeKeyEvent(x, esc, True, CurrentTime);
                XSync(x, False);
                while (!fs::exists(d / "status") && Relogio::now() < ate)
                    std::this_thread::sleep_for(20ms);
                XTestFakeKeyEvent(x, esc, False, CurrentTime);
                XSync(x, False);
                XCloseDisplay(x);
            }
            unsetenv("XAUTHORITY");
        }
        std::ofstream(d / "fim").put('\n');
        if (!acabou)
            waitpid(xvfbRun, &status, 0);
        if (!fs::exists(d / "status"))
            falha = "the game did not end (" + descreveFim(status) + ")";
        else if (arquivoTexto(d / "status") != "0\n")
            falha = "the game ended with status " + arquivoTexto(d / "status") + arquivoTexto(d / "log");
        return true;
    }

    // Whether the server's screen shows anything but its black root window.
    bool telaMostraAlgo(const fs::path& quadro) const
    {
        const std::string bytes = arquivoTexto(quadro);
        const std::size_t pixels = std::size_t(largura) * altura * 4;  // the framebuffer file ends with them
        if (bytes.size() < pixels)
            return false;
        return std::any_of(bytes.end() - pixels, bytes.end(), [](char c) { return c != 0; });
    }

    // A window manager gives a new window the focus; this server runs none.
    static void daFocoAoJogo(Display* x)
    {
        Window raizX, pai, *filhos = nullptr;
        unsigned n = 0;
        if (XQueryTree(x, DefaultRootWindow(x), &raizX, &pai, &filhos, &n))
            for (unsigned i = 0; i < n; i++) {
                XWindowAttributes a;
                if (XGetWindowAttributes(x, filhos[i], &a) && a.map_state == IsViewable && a.width * a.height > 1)
                    XSetInputFocus(x, filhos[i], RevertToParent, CurrentTime);
            }
        if (filhos)
            XFree(filhos);
        XSync(x, False);
    }

    static constexpr int largura = 1280, altura = 1024;  // xvfb-run's own screen
};

TEST_F(ServidorNu, StartsEveryTimeUnderPlainXvfbRun)
{
    std::vector<std::string> falhas;
    int feitas = 0;
    for (int tentativas = 0; feitas < 20 && tentativas < 40; tentativas++) {
        std::string falha;
        if (!inicia(falha))
            continue;
        feitas++;
        if (!falha.empty())
            falhas.push_back("start " + std::to_string(feitas) + ": " + falha);
    }
    EXPECT_EQ(feitas, 20) << "xvfb-run could not start a server";
    EXPECT_TRUE(falhas.empty()) << falhas.size() << " of " << feitas << " starts failed:\n"
                                << testing::PrintToString(falhas);
}

}  // namespace
