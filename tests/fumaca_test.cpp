// The packager's smoke test: the installed game started as distributions' automatic tests start a
// GUI program, under plain `xvfb-run`, with nothing else on the display. The game is the X server's
// first client: this program connects only once the game holds its own connection for good (its
// OpenGL driver is loaded, which needs its window's display), so whatever the game does on a server
// that resets when its last client leaves, it does here as it would under `xvfb-run veltrane`.
// Then the intro must show, and Escape must end the game with status 0.
//
//   xvfb-run ./fumaca_test        (tools/plataformas/debian.sh runs it ten times, each on a fresh
//                                  server, in a fresh chroot where apt installed the package)
//
// CTest does not run it: it needs the package installed system-wide and a display of its own.

#include "e2e.h"

namespace {

using namespace e2e;

const char* const comando = "/usr/games/veltrane";

// Whether the process has the OpenGL driver loaded: it loads only once the process has opened the
// display it draws on, and keeps that connection as long as it draws.
bool temDriverGL(pid_t pid)
{
    std::ifstream mapas("/proc/" + std::to_string(pid) + "/maps");
    for (std::string linha; std::getline(mapas, linha);)
        if (linha.find("libGLX_mesa") != std::string::npos)
            return true;
    return false;
}

// The one mapped window on the screen, or 0.
Window janelaMapeada(Display* x)
{
    Window raizX, pai, *filhos = nullptr, achada = 0;
    unsigned n = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &raizX, &pai, &filhos, &n)) {
        for (unsigned i = 0; i < n && achada == 0; i++) {
            XWindowAttributes a;
            if (XGetWindowAttributes(x, filhos[i], &a) && a.map_state == IsViewable && a.width * a.height > 1)
                achada = filhos[i];
        }
        if (filhos)
            XFree(filhos);
    }
    return achada;
}

TEST(Fumaca, UnderPlainXvfbRunTheGameShowsItsIntroAndEndsWithEscape)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display) << "run under xvfb-run: there is no DISPLAY";
    PastaTemporaria pasta{"fumaca"};
    const fs::path log = pasta.caminho / "veltrane.log";
    const pid_t jogo = filho([&] {
        if (chdir(pasta.caminho.c_str()) != 0)
            _exit(126);
        const int nulo = open("/dev/null", O_RDONLY);
        const int saida = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(nulo, 0), dup2(saida, 1), dup2(saida, 2);
        for (const char* v : idioma::variaveis)
            unsetenv(v);
        execl(comando, "veltrane", static_cast<char*>(nullptr));
    });
    ASSERT_GT(jogo, 0);
    int status = 0;
    bool fim = false;
    const auto acabou = [&] {
        if (!fim && waitpid(jogo, &status, WNOHANG) == jogo)
            fim = true;
        return fim;
    };
    const auto depois = [&] { return "the game's output:\n" + arquivoTexto(log); };

    // Nothing of ours touches the display before the game holds its own connection.
    auto ate = Relogio::now() + limite;
    while (!temDriverGL(jogo) && !acabou() && Relogio::now() < ate)
        std::this_thread::sleep_for(20ms);
    ASSERT_FALSE(fim) << "the game ended before drawing anything: " << descreveFim(status) << "\n" << depois();
    ASSERT_TRUE(temDriverGL(jogo)) << "the game loaded no OpenGL driver within " << limite.count() << " s\n"
                                   << depois();

    XSetErrorHandler(anotaErroX);
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr) << "cannot open " << display;
    Window janela = 0;
    bool intro = false;
    ate = Relogio::now() + limite;
    while (!intro && !acabou() && Relogio::now() < ate) {
        if (janela == 0)
            janela = janelaMapeada(x);
        intro = janela != 0 && compara(capturaDe(x, janela), raiz, e2e::intro, Seta::nenhum).mostra();
        if (!intro)
            std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(intro) << (fim ? "the game ended: " + descreveFim(status) : "the intro did not show within " +
                                                                                 std::to_string(limite.count()) + " s")
                       << "\n"
                       << depois();

    // Escape, held until the game ends, as a player quits. No window manager gives the window the
    // keyboard: it is given here, as a desktop would.
    if (!fim && janela != 0) {
        XSetInputFocus(x, janela, RevertToParent, CurrentTime);
        const KeyCode esc = XKeysymToKeycode(x, XK_Escape);
        XTestFakeKeyEvent(x, esc, True, CurrentTime);
        XSync(x, False);
        ate = Relogio::now() + limite;
        while (!acabou() && Relogio::now() < ate)
            std::this_thread::sleep_for(20ms);
        XTestFakeKeyEvent(x, esc, False, CurrentTime);
        XSync(x, False);
    }
    XCloseDisplay(x);
    if (!fim) {
        kill(jogo, SIGKILL);
        waitpid(jogo, &status, 0);
        ADD_FAILURE() << "the game did not end with Escape\n" << depois();
        return;
    }
    EXPECT_EQ(descreveFim(status), "exit status 0") << depois();
}

}  // namespace
