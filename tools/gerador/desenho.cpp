// The illustrations (see desenho.h).

#include "desenho.h"

#include "paleta.h"
#include "recursos.h"
#include "sfml.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// How far around an illustration's square its halo may reach, in texture pixels.
constexpr unsigned margemDoHalo = 40;

// Pixels fainter than this are the SVG's antialiasing fringe, not ink.
constexpr std::uint8_t alfaDeTinta = 8;

// The squared distance of a row or column of samples to the nearest ink, given each sample's own
// (0 on ink, a huge number elsewhere): the lower envelope of parabolas, in one pass each way.
void distancia1D(std::vector<double>& f, std::vector<int>& v, std::vector<double>& z)
{
    const int n = static_cast<int>(f.size());
    const double infinito = 1e30;
    std::vector<double> d(n);
    int k = 0;
    v[0] = 0;
    z[0] = -infinito;
    z[1] = infinito;
    auto corte = [&](int q, int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p); };
    for (int q = 1; q < n; q++) {
        double s = corte(q, v[k]);
        while (s <= z[k]) {
            k--;
            s = corte(q, v[k]);
        }
        k++;
        v[k] = q;
        z[k] = s;
        z[k + 1] = infinito;
    }
    k = 0;
    for (int q = 0; q < n; q++) {
        while (z[k + 1] < q)
            k++;
        d[q] = double(q - v[k]) * (q - v[k]) + f[v[k]];
    }
    f = d;
}

// Each pixel's squared distance, in pixels, to the nearest pixel that is at least half ink, over the
// picture and a margin of `margemDoHalo` pixels all round it, where a halo may reach.
std::vector<double> distanciaATinta(const sf::Image& img)
{
    const unsigned m = margemDoHalo;
    const sf::Vector2u t(img.getSize().x + 2 * m, img.getSize().y + 2 * m);
    const unsigned n = std::max(t.x, t.y);
    std::vector<double> dist(t.x * t.y, 1e20), f;
    std::vector<int> v(n + 1);
    std::vector<double> z(n + 2);
    for (unsigned y = 0; y < img.getSize().y; y++)
        for (unsigned x = 0; x < img.getSize().x; x++)
            if (sfml::pixel(img, x, y).a >= 128)
                dist[(y + m) * t.x + x + m] = 0;
    for (unsigned x = 0; x < t.x; x++) {
        f.assign(t.y, 0);
        for (unsigned y = 0; y < t.y; y++)
            f[y] = dist[y * t.x + x];
        distancia1D(f, v, z);
        for (unsigned y = 0; y < t.y; y++)
            dist[y * t.x + x] = f[y];
    }
    for (unsigned y = 0; y < t.y; y++) {
        f.assign(dist.begin() + y * t.x, dist.begin() + (y + 1) * t.x);
        distancia1D(f, v, z);
        std::copy(f.begin(), f.end(), dist.begin() + y * t.x);
    }
    return dist;
}

// A dark illustration's halo `largura` texture pixels wide: its shape grown by that much all
// round, in one flat colour with a smooth edge.
const sf::Texture& haloDe(const Desenho& d, float largura)
{
    const int chave = static_cast<int>(std::lround(largura * 4));
    auto feito = d.halos.find(chave);
    if (feito != d.halos.end())
        return feito->second;
    const float r = chave / 4.f;
    if (r > margemDoHalo - 2)
        throw std::runtime_error("a halo too wide for its margin");
    sf::Image img;
    sfml::criaImagem(img, d.lado.x, d.lado.y, sf::Color::Transparent);
    for (unsigned y = 0; y < d.lado.y; y++)
        for (unsigned x = 0; x < d.lado.x; x++) {
            const float cobre = std::clamp(r + 0.5f - float(std::sqrt(d.distancia[y * d.lado.x + x])), 0.f, 1.f);
            sfml::pinta(img, x, y, sf::Color(255, 255, 255, static_cast<std::uint8_t>(std::lround(cobre * 255))));
        }
    sf::Texture& tex = d.halos[chave];
    if (!tex.loadFromImage(img))
        throw std::runtime_error("cannot make a texture of a halo");
    tex.setSmooth(true);
    if (!tex.generateMipmap())
        throw std::runtime_error("cannot make the mipmaps of a halo");
    return tex;
}

// Draws an illustration with the centre of its ink at (cx, cy), scaled by `escala`; a dark one gets
// a flat halo `halo` pixels wide first, so that it stands out on the medallion.
void poeDesenho(sf::RenderTarget& alvo, const Desenho& d, float cx, float cy, float escala, float halo,
                sf::Color corDoHalo = corHalo)
{
    auto sprite = [&](const sf::Texture& tex) {
        sf::Sprite s(tex);
        s.setOrigin(sf::Vector2f(sfml::esquerda(d.tinta) + sfml::largura(d.tinta) / 2,
                                 sfml::topo(d.tinta) + sfml::altura(d.tinta) / 2));
        s.setScale({escala, escala});
        s.setPosition({cx, cy});
        return s;
    };
    if (halo > 0 && !d.distancia.empty()) {
        sf::Sprite s = sprite(haloDe(d, halo / escala));
        s.setOrigin(s.getOrigin() + sf::Vector2f(margemDoHalo, margemDoHalo));
        s.setColor(corDoHalo);
        alvo.draw(s);
    }
    alvo.draw(sprite(d.textura));
}

// How wide the halo of a dark illustration is drawn in a medallion of this radius.
float larguraDoHalo(float raio)
{
    return std::max(2.f, raio / 24);
}

}  // namespace

std::unique_ptr<Desenho> carregaDesenho(const std::string& arquivo)
{
    sf::Image img;
    if (!img.loadFromFile(arquivo))
        throw std::runtime_error("cannot load the illustration " + arquivo);
    auto d = std::make_unique<Desenho>();
    const sf::Vector2u t = img.getSize();
    unsigned x0 = t.x, y0 = t.y, x1 = 0, y1 = 0;
    for (unsigned y = 0; y < t.y; y++)
        for (unsigned x = 0; x < t.x; x++)
            if (sfml::pixel(img, x, y).a > alfaDeTinta) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < x0)
        throw std::runtime_error("the illustration " + arquivo + " is empty");
    d->tinta = sf::FloatRect({float(x0), float(y0)}, {float(x1 + 1 - x0), float(y1 + 1 - y0)});
    const sf::Vector2f centro(sfml::esquerda(d->tinta) + sfml::largura(d->tinta) / 2,
                              sfml::topo(d->tinta) + sfml::altura(d->tinta) / 2);

    // The farthest ink from the centre says how large it may be drawn inside a circle; the share of
    // ink that hardly differs from the medallion says whether it needs a light halo to be seen.
    const double fundoDoMedalhao = luminancia(corPainel);
    double tinta = 0, apagada = 0;
    for (unsigned y = y0; y <= y1; y++)
        for (unsigned x = x0; x <= x1; x++) {
            const sf::Color c = sfml::pixel(img, x, y);
            if (c.a <= alfaDeTinta)
                continue;
            // The pixel's far corner, so that the circle holds every pixel whole.
            float dx = std::abs(x + 0.5f - centro.x) + 0.5f, dy = std::abs(y + 0.5f - centro.y) + 0.5f;
            d->raioTinta = std::max(d->raioTinta, std::sqrt(dx * dx + dy * dy));
            tinta += c.a;
            d->areaTinta += c.a / 255.f;
            if (contraste(luminancia(c), fundoDoMedalhao) < 2.0)
                apagada += c.a;
        }
    d->escuro = apagada > 0.75 * tinta;
    d->lado = sf::Vector2u(t.x + 2 * margemDoHalo, t.y + 2 * margemDoHalo);
    // Every illustration may be a reveal's sticker, whose white edge is a halo.
    d->distancia = distanciaATinta(img);
    if (!d->textura.loadFromImage(img))
        throw std::runtime_error("cannot make a texture of " + arquivo);
    d->textura.setSmooth(true);
    if (!d->textura.generateMipmap())
        throw std::runtime_error("cannot make the mipmaps of " + arquivo);
    return d;
}

void desenha(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
             float lado)
{
    const Desenho& d = *rec.desenhos.at(nome);
    poeDesenho(alvo, d, cx, cy, lado / std::max(sfml::largura(d.tinta), sfml::altura(d.tinta)), 0);
}

void desenhaNoMedalhao(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx,
                       float cy, float raio, float lado)
{
    const Desenho& d = *rec.desenhos.at(nome);
    const float halo = d.escuro ? larguraDoHalo(raio) : 0.f;
    const float livre = raio - std::max(4.f, raio * 0.07f) - halo;
    const float escala = std::min(lado / std::max(sfml::largura(d.tinta), sfml::altura(d.tinta)), livre / d.raioTinta);
    poeDesenho(alvo, d, cx, cy, escala, halo);
}

void desenhaNoDisco(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
                    float raio)
{
    const Desenho& d = *rec.desenhos.at(nome);
    poeDesenho(alvo, d, cx, cy, raio / d.raioTinta, 0);
}


sf::FloatRect desenhaHeroi(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx,
                           float cy, float area, float raioMaximo, float borda)
{
    const Desenho& d = *rec.desenhos.at(nome);
    const float escala = std::min(std::sqrt(area / d.areaTinta), (raioMaximo - borda) / d.raioTinta);
    // A soft shadow under the sticker lifts it off the page.
    {
        sf::Sprite sombra(haloDe(d, borda / escala));
        sombra.setOrigin(sf::Vector2f(sfml::esquerda(d.tinta) + sfml::largura(d.tinta) / 2 + margemDoHalo,
                                      sfml::topo(d.tinta) + sfml::altura(d.tinta) / 2 + margemDoHalo));
        sombra.setScale({escala, escala});
        sombra.setPosition({cx + 5, cy + 8});
        sombra.setColor(sf::Color(0, 0, 0, 110));
        alvo.draw(sombra);
    }
    poeDesenho(alvo, d, cx, cy, escala, borda, sf::Color(255, 252, 244));
    const float w = sfml::largura(d.tinta) * escala, h = sfml::altura(d.tinta) * escala;
    return sf::FloatRect({cx - w / 2, cy - h / 2}, {w, h});
}
