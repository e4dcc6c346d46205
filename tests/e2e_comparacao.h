#ifndef VELTRANE_TESTS_E2E_COMPARACAO_H
#define VELTRANE_TESTS_E2E_COMPARACAO_H

// Screenshots against the picture files: a screen's picture as the game draws it, where the
// cursor stands, how a screenshot differs from a picture at its size, framed or stretched, and
// what a screenshot shows, in words.

#include "e2e_processo.h"

#include <SFML/Graphics.hpp>

#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "areas.h"
#include "idioma.h"
#include "rotulos.h"
#include "sfml.h"

namespace e2e {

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

}  // namespace e2e

#endif
