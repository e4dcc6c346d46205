#ifndef VELTRANE_MONITORES_H
#define VELTRANE_MONITORES_H

// The screens a desktop is made of, and which of them a window is on: F11 fills that one, and the
// window F11 brings back is centred on it, so that a game moved to a second screen stays there.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "win32.h"

namespace monitores {

// A rectangle on the desktop, in its pixels: a screen, or a window's drawing area.
struct Retangulo {
    int x = 0;
    int y = 0;
    int largura = 0;
    int altura = 0;
    bool operator==(const Retangulo& r) const
    {
        return x == r.x && y == r.y && largura == r.largura && altura == r.altura;
    }
};

// The screen a window is on: the one holding the window's centre; for a window whose centre is on
// none (half off the desktop), the one it overlaps most; for a window on none at all, the first,
// which the desktop lists as its main one. None when the list is empty.
inline std::optional<Retangulo> daJanela(const std::vector<Retangulo>& telas, const Retangulo& janela)
{
    if (telas.empty())
        return std::nullopt;
    const std::int64_t cx = janela.x + janela.largura / 2;
    const std::int64_t cy = janela.y + janela.altura / 2;
    for (const Retangulo& t : telas)
        if (cx >= t.x && cx < std::int64_t{t.x} + t.largura && cy >= t.y && cy < std::int64_t{t.y} + t.altura)
            return t;
    const auto comum = [&janela](const Retangulo& t) {
        const std::int64_t l = std::min<std::int64_t>(std::int64_t{t.x} + t.largura, std::int64_t{janela.x} + janela.largura) -
                               std::max(t.x, janela.x);
        const std::int64_t a = std::min<std::int64_t>(std::int64_t{t.y} + t.altura, std::int64_t{janela.y} + janela.altura) -
                               std::max(t.y, janela.y);
        return l > 0 && a > 0 ? l * a : std::int64_t{0};
    };
    const Retangulo* melhor = &telas.front();
    for (const Retangulo& t : telas)
        if (comum(t) > comum(*melhor))
            melhor = &t;
    return *melhor;
}

// Where a window of the given size stands in the middle of a screen; at the screen's top-left
// corner on a screen smaller than the window, so that its title bar is never off the screen.
inline Retangulo noMeio(const Retangulo& tela, int largura, int altura)
{
    const auto meio = [](int t, int j) { return t > j ? (t - j) / 2 : 0; };
    return {tela.x + meio(tela.largura, largura), tela.y + meio(tela.altura, altura), largura, altura};
}

#ifdef _WIN32
// Windows' screens, the main one first.
inline std::vector<Retangulo> doWindows()
{
    std::vector<Retangulo> telas;
    const auto junta = [](HMONITOR m, HDC, LPRECT, LPARAM dados) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(m, &info)) {
            const RECT& r = info.rcMonitor;
            auto& lista = *reinterpret_cast<std::vector<Retangulo>*>(dados);
            const Retangulo t{r.left, r.top, r.right - r.left, r.bottom - r.top};
            if (info.dwFlags & MONITORINFOF_PRIMARY)
                lista.insert(lista.begin(), t);
            else
                lista.push_back(t);
        }
        return TRUE;
    };
    EnumDisplayMonitors(nullptr, nullptr, junta, reinterpret_cast<LPARAM>(&telas));
    return telas;
}
#endif

}  // namespace monitores

#endif
