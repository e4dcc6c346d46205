#ifndef VELTRANE_TESTS_E2E_JANELA_H
#define VELTRANE_TESTS_E2E_JANELA_H

// The game's virtual display and its window, through Xlib: Xvfb started on a display number of its
// own, X errors noted, and what a test reads of the window (its picture, size, title, icons) and
// asks of it (a size, the focus, to close).

#include "e2e_comparacao.h"
#include "e2e_processo.h"

// Xlib last: its macros (None, Bool, Status, True, ...) would break the C++ headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace e2e {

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

// The window of a scenario's game on its virtual display, and the harness's connection to that
// display; the scenario (JogoReal) opens both.
class JanelaX {
protected:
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

    Display* x = nullptr;
    Window janela = 0;
};

}  // namespace e2e

#endif
