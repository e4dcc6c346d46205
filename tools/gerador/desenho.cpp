// The drawing primitives: text, illustrations, the medallion (see desenho.h).

#include "desenho.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// Breaks `texto` into lines no wider than `maximo` at character size `tamanho`.
std::vector<sf::String> quebraLinhas(const Recursos& rec, const std::string& texto, unsigned tamanho,
                                     float maximo)
{
    std::vector<sf::String> linhas;
    std::istringstream palavras(texto);
    std::string palavra, atual;
    while (palavras >> palavra) {
        std::string tentativa = atual.empty() ? palavra : atual + " " + palavra;
        sf::Text medida(utf8(tentativa), rec.fonte, tamanho);
        if (!atual.empty() && medida.getLocalBounds().width > maximo) {
            linhas.push_back(utf8(atual));
            atual = palavra;
        } else {
            atual = tentativa;
        }
    }
    if (!atual.empty())
        linhas.push_back(utf8(atual));
    return linhas;
}

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminancia(sf::Color c)
{
    auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// How far apart two luminances read, 1 (the same) to 21 (black on white).
double contraste(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Pixels fainter than this are the SVG's antialiasing fringe, not ink.
constexpr sf::Uint8 alfaDeTinta = 8;

// Draws an illustration with the centre of its ink at (cx, cy), scaled by `escala`; a dark one gets
// a light outline `halo` pixels wide first, so that it stands out on the medallion.
void poeDesenho(sf::RenderTarget& alvo, const Desenho& d, float cx, float cy, float escala, float halo)
{
    auto sprite = [&](const sf::Texture& tex) {
        sf::Sprite s(tex);
        s.setOrigin(d.tinta.left + d.tinta.width / 2, d.tinta.top + d.tinta.height / 2);
        s.setScale(escala, escala);
        s.setPosition(cx, cy);
        return s;
    };
    if (halo > 0) {
        sf::Sprite s = sprite(d.silhueta);
        s.setColor(corHalo);
        const int passos = 32;
        for (int i = 0; i < passos; i++) {
            float a = i * 2 * 3.14159265f / passos;
            s.setPosition(cx + halo * std::cos(a), cy + halo * std::sin(a));
            alvo.draw(s);
        }
    }
    alvo.draw(sprite(d.textura));
}

// How wide the halo of a dark illustration is drawn in a medallion of this radius.
float larguraDoHalo(float raio)
{
    return std::max(2.f, raio / 24);
}

}  // namespace

sf::String utf8(const std::string& s)
{
    return sf::String::fromUtf8(s.begin(), s.end());
}

sf::ConvexShape retanguloRedondo(sf::FloatRect r, float raio, sf::Color preenchimento,
                                 sf::Color aro, float espessura)
{
    const int passos = 10;
    sf::ConvexShape forma(4 * passos);
    const float pi = 3.14159265f;
    sf::Vector2f centros[4] = {{r.left + r.width - raio, r.top + raio},
                               {r.left + r.width - raio, r.top + r.height - raio},
                               {r.left + raio, r.top + r.height - raio},
                               {r.left + raio, r.top + raio}};
    for (int canto = 0; canto < 4; canto++)
        for (int i = 0; i < passos; i++) {
            float a = (canto - 1) * pi / 2 + i * (pi / 2) / (passos - 1);
            forma.setPoint(canto * passos + i,
                           {centros[canto].x + raio * std::cos(a), centros[canto].y + raio * std::sin(a)});
        }
    forma.setFillColor(preenchimento);
    forma.setOutlineColor(aro);
    forma.setOutlineThickness(espessura);
    return forma;
}

float larguraDe(const Recursos& rec, const sf::String& s, unsigned tamanho)
{
    sf::Text t(s, rec.fonte, tamanho);
    return t.getLocalBounds().width;
}

float escreveCentrado(sf::RenderTarget& alvo, const Recursos& rec, const std::string& texto,
                      unsigned tamanho, unsigned minimo, float maximo, int maxLinhas, float centroX,
                      float topo, sf::Color cor)
{
    std::vector<sf::String> linhas;
    for (;; tamanho--) {
        linhas = quebraLinhas(rec, texto, tamanho, maximo);
        bool cabe = static_cast<int>(linhas.size()) <= maxLinhas;
        for (const sf::String& l : linhas)
            cabe = cabe && larguraDe(rec, l, tamanho) <= maximo;
        if (cabe) {
            // Even lines read better than a long one and a lone last word: narrow the block
            // while it still takes the same number of lines.
            for (float estreito = maximo - 8; linhas.size() > 1; estreito -= 8) {
                std::vector<sf::String> outras = quebraLinhas(rec, texto, tamanho, estreito);
                if (outras.size() != linhas.size())
                    break;
                linhas = outras;
            }
            break;
        }
        if (tamanho <= minimo)
            throw std::runtime_error("text does not fit: \"" + texto + "\"");
    }
    float passo = std::round(rec.fonte.getLineSpacing(tamanho) * 1.05f);
    float y = topo;
    for (const sf::String& l : linhas) {
        sf::Text t(l, rec.fonte, tamanho);
        t.setFillColor(cor);
        sf::FloatRect b = t.getLocalBounds();
        t.setPosition(std::round(centroX - b.left - b.width / 2), std::round(y));
        alvo.draw(t);
        y += passo;
    }
    return y;
}

sf::FloatRect escreveEm(sf::RenderTarget& alvo, const Recursos& rec, const sf::String& s, unsigned tamanho,
                        float x, float y, sf::Color cor, Alinha alinha)
{
    sf::Text t(s, rec.fonte, tamanho);
    t.setFillColor(cor);
    sf::Text maiusculas("H", rec.fonte, tamanho);
    sf::FloatRect h = maiusculas.getLocalBounds();
    sf::FloatRect b = t.getLocalBounds();
    float ox = b.left;
    if (alinha == Alinha::centro)
        ox += b.width / 2;
    else if (alinha == Alinha::direita)
        ox += b.width;
    t.setOrigin(ox, h.top + h.height / 2);
    t.setPosition(std::round(x), std::round(y));
    alvo.draw(t);
    return t.getGlobalBounds();
}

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
            if (img.getPixel(x, y).a > alfaDeTinta) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < x0)
        throw std::runtime_error("the illustration " + arquivo + " is empty");
    d->tinta = sf::FloatRect(float(x0), float(y0), float(x1 + 1 - x0), float(y1 + 1 - y0));
    const sf::Vector2f centro(d->tinta.left + d->tinta.width / 2, d->tinta.top + d->tinta.height / 2);

    // The farthest ink from the centre says how large it may be drawn inside a circle; the share of
    // ink that hardly differs from the medallion says whether it needs a light halo to be seen.
    const double fundoDoMedalhao = luminancia(corPainel);
    double tinta = 0, apagada = 0;
    sf::Image silhueta;
    silhueta.create(t.x, t.y, sf::Color::Transparent);
    for (unsigned y = y0; y <= y1; y++)
        for (unsigned x = x0; x <= x1; x++) {
            const sf::Color c = img.getPixel(x, y);
            if (c.a <= alfaDeTinta)
                continue;
            // The pixel's far corner, so that the circle holds every pixel whole.
            float dx = std::abs(x + 0.5f - centro.x) + 0.5f, dy = std::abs(y + 0.5f - centro.y) + 0.5f;
            d->raioTinta = std::max(d->raioTinta, std::sqrt(dx * dx + dy * dy));
            tinta += c.a;
            if (contraste(luminancia(c), fundoDoMedalhao) < 2.0)
                apagada += c.a;
            silhueta.setPixel(x, y, sf::Color(255, 255, 255, c.a));
        }
    d->escuro = apagada > 0.75 * tinta;
    if (!d->textura.loadFromImage(img) || !d->silhueta.loadFromImage(silhueta))
        throw std::runtime_error("cannot make a texture of " + arquivo);
    for (sf::Texture* tex : {&d->textura, &d->silhueta}) {
        tex->setSmooth(true);
        tex->generateMipmap();
    }
    return d;
}

void desenha(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
             float lado)
{
    const Desenho& d = *rec.desenhos.at(nome);
    poeDesenho(alvo, d, cx, cy, lado / std::max(d.tinta.width, d.tinta.height), 0);
}

void desenhaNoMedalhao(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx,
                       float cy, float raio, float lado)
{
    const Desenho& d = *rec.desenhos.at(nome);
    const float halo = d.escuro ? larguraDoHalo(raio) : 0.f;
    const float livre = raio - std::max(4.f, raio * 0.07f) - halo;
    const float escala = std::min(lado / std::max(d.tinta.width, d.tinta.height), livre / d.raioTinta);
    poeDesenho(alvo, d, cx, cy, escala, halo);
}

void fundo(sf::RenderTarget& alvo)
{
    // A soft vertical fade; a few flat bands keep the PNG small.
    alvo.clear(corFundo);
    sf::VertexArray degrade(sf::Quads, 4);
    sf::Color topo = corFundo;
    degrade[0] = sf::Vertex({0, 0}, topo);
    degrade[1] = sf::Vertex({float(largura), 0}, topo);
    degrade[2] = sf::Vertex({float(largura), float(altura)}, corFundoBaixo);
    degrade[3] = sf::Vertex({0, float(altura)}, corFundoBaixo);
    alvo.draw(degrade);
}

void medalhao(sf::RenderTarget& alvo, float cx, float cy, float raio)
{
    sf::CircleShape brilho(raio + 18, 120);
    brilho.setOrigin(raio + 18, raio + 18);
    brilho.setPosition(cx, cy);
    brilho.setFillColor(sf::Color(corPainel.r, corPainel.g, corPainel.b, 90));
    alvo.draw(brilho);
    sf::CircleShape disco(raio, 120);
    disco.setOrigin(raio, raio);
    disco.setPosition(cx, cy);
    disco.setFillColor(corPainel);
    disco.setOutlineColor(corAro);
    disco.setOutlineThickness(3);
    alvo.draw(disco);
}
