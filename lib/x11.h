#ifndef VELTRANE_X11_H
#define VELTRANE_X11_H

// What the game asks the X server itself, past SFML, on Linux: whether the display can show the
// game at all, which screens the desktop is made of, and fullscreen from the window manager.
// Elsewhere the same questions have the answers a desktop without X gives.
//
// Include it last: Xlib's macros (None, Bool, Status, ...) would break any C++ header after it.

#include <SFML/Window.hpp>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "monitores.h"

#ifdef VELTRANE_X11
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace x11 {

#ifdef VELTRANE_X11
// The game's own connection to the display, opened once and kept for the whole run. An X server
// with no other client (a bare Xvfb, a kiosk) resets as soon as its last client leaves and refuses
// connections meanwhile: closed after the first question, it would leave SFML, connecting a moment
// later, nothing to connect to.
inline Display* conexao()
{
    static Display* const d = XOpenDisplay(nullptr);
    return d;
}
#endif

// Whether the game's window can be opened and drawn in: SFML aborts the program when it cannot
// reach the display, crashes without OpenGL (GLX), and ends on an X error with fewer than 24 bits
// of colour. The player is told which, and what to do.
inline bool temTela()
{
#ifdef VELTRANE_X11
    const char* nome = std::getenv("DISPLAY");
    const std::string qual = nome && *nome ? std::string("\"") + nome + "\"" : std::string("(DISPLAY is not set)");
    Display* const d = conexao();
    if (d == nullptr) {
        std::cerr << "veltrane: cannot open the display " << qual
                  << ": the game needs a graphical desktop; start it from one.\n";
        return false;
    }
    int codigo = 0, evento = 0, erro = 0;
    std::string falta;
    if (!XQueryExtension(d, "GLX", &codigo, &evento, &erro))
        falta = "it has no OpenGL (no GLX extension)";
    else if (const int bits = DefaultDepth(d, DefaultScreen(d)); bits < 24)
        falta = "it shows " + std::to_string(bits) + "-bit colour, and the game needs 24-bit";
    if (!falta.empty()) {
        std::cerr << "veltrane: the display " << qual << " cannot show the game: " << falta
                  << "; start it on a desktop with OpenGL and 24-bit colour.\n";
        return false;
    }
#endif
    return true;
}

// The desktop's screens, the main one first: RandR's monitors where the server has RandR 1.5,
// else the whole X screen as one. Empty where there is no X (the caller then takes SFML's
// desktop mode).
inline std::vector<monitores::Retangulo> telas()
{
    std::vector<monitores::Retangulo> lista;
#ifdef VELTRANE_X11
    Display* const d = conexao();
    if (d == nullptr)
        return lista;
    int evento = 0, erro = 0, maior = 0, menor = 0;
    if (XRRQueryExtension(d, &evento, &erro) && XRRQueryVersion(d, &maior, &menor) &&
        (maior > 1 || (maior == 1 && menor >= 5))) {
        int n = 0;
        if (XRRMonitorInfo* m = XRRGetMonitors(d, DefaultRootWindow(d), True, &n)) {
            for (int i = 0; i < n; i++) {
                const monitores::Retangulo t{m[i].x, m[i].y, m[i].width, m[i].height};
                if (m[i].primary)
                    lista.insert(lista.begin(), t);
                else
                    lista.push_back(t);
            }
            XRRFreeMonitors(m);
        }
    }
    if (lista.empty())
        lista.push_back({0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))});
#endif
    return lista;
}

// Asks the window manager, if there is one, to show the window fullscreen on the screen it is on,
// above the desktop's panels. The window already covers that screen without decorations, which is
// all a desktop without a window manager needs.
inline void pedeTelaCheia([[maybe_unused]] sf::WindowHandle janela)
{
#ifdef VELTRANE_X11
    Display* const d = conexao();
    if (d == nullptr)
        return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(janela);
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[3] = 1;  // asked by an application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
#endif
}

}  // namespace x11

#endif
