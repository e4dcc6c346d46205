// Draws every picture of the game from the story file: Imagens/Intro.png, Imagens/1.png ...
// Imagens/59.png (800x600 each), docs/map.png (the whole tree at a glance), docs/caminhos.txt
// (every path from the first question to a guess, as text) and the game's icon,
// tools/pacote/veltrane.png (256x256, transparent). Run it through tools/gera.sh, which
// renders the emoji SVGs to PNG first and gives it an X display.
//
//     gerador REPO_ROOT EMOJI_PNG_DIR

#include "elementos.h"
#include "historia.h"
#include "rotulos.h"
#include "sfml.h"

#include <SFML/Graphics.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned largura = 800;
constexpr unsigned altura = 600;

// One palette for every screen: deep night blue, warm white text, green for yes, coral for no,
// gold for the game's own voice. The cursor is yellow, so the answer band stays dark.
const sf::Color corFundo(16, 27, 51);
const sf::Color corFundoBaixo(11, 19, 38);
const sf::Color corPainel(52, 76, 128);
const sf::Color corAro(92, 122, 182);
const sf::Color corFaixa(8, 14, 29);
const sf::Color corLinhaFaixa(36, 54, 94);
const sf::Color corTexto(246, 242, 232);
const sf::Color corNota(166, 184, 220);
const sf::Color corApagada(120, 142, 186);
const sf::Color corSim(92, 214, 142);
const sf::Color corSimFundo(22, 58, 44);
const sf::Color corNao(255, 128, 112);
const sf::Color corNaoFundo(66, 28, 36);
const sf::Color corOuro(255, 206, 92);
const sf::Color corTecla(30, 46, 82);
const sf::Color corTeclaAro(78, 104, 160);
const sf::Color corHalo(226, 234, 248);
const sf::Color corPegada(26, 38, 70);

// The answer band: the strip around the cursor line, kept dark so the yellow cursor stands out.
constexpr float faixaTopo = 440.f;
constexpr float faixaBase = 514.f;

// An illustration with what its ink looks like, measured once from the rendered PNG's alpha: an
// emoji rarely fills its square, so it is placed by its ink, not by its box.
struct Desenho {
    sf::Texture textura;
    sf::Texture silhueta;   // the same shape in plain white: the halo of a dark illustration
    sf::FloatRect tinta;    // the ink's box, in texture pixels
    float raioTinta = 0;    // the farthest ink pixel from the centre of that box
    bool escuro = false;    // most of its ink is too dark to read on the medallion
};

struct Recursos {
    sf::Font fonte;
    std::map<std::string, std::unique_ptr<Desenho>> desenhos;
    Rotulos rotulos;
};

sf::String utf8(const std::string& s)
{
    return sf::String::fromUtf8(s.begin(), s.end());
}

sf::ConvexShape retanguloRedondo(sf::FloatRect r, float raio, sf::Color preenchimento,
                                 sf::Color aro = sf::Color::Transparent, float espessura = 0.f)
{
    const int passos = 10;
    sf::ConvexShape forma(4 * passos);
    const float pi = 3.14159265f;
    sf::Vector2f centros[4] = {{sfml::esquerda(r) + sfml::largura(r) - raio, sfml::topo(r) + raio},
                               {sfml::esquerda(r) + sfml::largura(r) - raio, sfml::topo(r) + sfml::altura(r) - raio},
                               {sfml::esquerda(r) + raio, sfml::topo(r) + sfml::altura(r) - raio},
                               {sfml::esquerda(r) + raio, sfml::topo(r) + raio}};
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

// Breaks `texto` into lines no wider than `maximo` at character size `tamanho`.
std::vector<sf::String> quebraLinhas(const Recursos& rec, const std::string& texto, unsigned tamanho,
                                     float maximo)
{
    std::vector<sf::String> linhas;
    std::istringstream palavras(texto);
    std::string palavra, atual;
    while (palavras >> palavra) {
        std::string tentativa = atual.empty() ? palavra : atual + " " + palavra;
        sf::Text medida = sfml::texto(rec.fonte, utf8(tentativa), tamanho);
        if (!atual.empty() && sfml::largura(medida.getLocalBounds()) > maximo) {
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

float larguraDe(const Recursos& rec, const sf::String& s, unsigned tamanho)
{
    sf::Text t = sfml::texto(rec.fonte, s, tamanho);
    return sfml::largura(t.getLocalBounds());
}

// A centred block of text; it shrinks until it fits in `maxLinhas` lines of `maximo` pixels.
// Returns the y just below the block. Text that cannot fit even at `minimo` stops the generator:
// a picture with clipped words must not ship.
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
        sf::Text t = sfml::texto(rec.fonte, l, tamanho);
        t.setFillColor(cor);
        sf::FloatRect b = t.getLocalBounds();
        t.setPosition(sf::Vector2f(std::round(centroX - sfml::esquerda(b) - sfml::largura(b) / 2), std::round(y)));
        alvo.draw(t);
        y += passo;
    }
    return y;
}

enum class Alinha { esquerda, centro, direita };

// One line of text placed on a line whose capital letters are centred at y, so that words of
// different shapes ("quit", "Enter", "NO") sit on the same line as the cursor glyph.
sf::FloatRect escreveEm(sf::RenderTarget& alvo, const Recursos& rec, const sf::String& s, unsigned tamanho,
                        float x, float y, sf::Color cor, Alinha alinha = Alinha::centro)
{
    sf::Text t = sfml::texto(rec.fonte, s, tamanho);
    t.setFillColor(cor);
    sf::Text maiusculas = sfml::texto(rec.fonte, "H", tamanho);
    sf::FloatRect h = maiusculas.getLocalBounds();
    sf::FloatRect b = t.getLocalBounds();
    float ox = sfml::esquerda(b);
    if (alinha == Alinha::centro)
        ox += sfml::largura(b) / 2;
    else if (alinha == Alinha::direita)
        ox += sfml::largura(b);
    t.setOrigin(sf::Vector2f(ox, sfml::topo(h) + sfml::altura(h) / 2));
    t.setPosition(sf::Vector2f(std::round(x), std::round(y)));
    alvo.draw(t);
    return t.getGlobalBounds();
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
constexpr std::uint8_t alfaDeTinta = 8;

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
    const sf::Vector2f centro(sfml::esquerda(d->tinta) + sfml::largura(d->tinta) / 2, sfml::topo(d->tinta) + sfml::altura(d->tinta) / 2);

    // The farthest ink from the centre says how large it may be drawn inside a circle; the share of
    // ink that hardly differs from the medallion says whether it needs a light halo to be seen.
    const double fundoDoMedalhao = luminancia(corPainel);
    double tinta = 0, apagada = 0;
    sf::Image silhueta;
    sfml::criaImagem(silhueta, t.x, t.y, sf::Color::Transparent);
    for (unsigned y = y0; y <= y1; y++)
        for (unsigned x = x0; x <= x1; x++) {
            const sf::Color c = sfml::pixel(img, x, y);
            if (c.a <= alfaDeTinta)
                continue;
            // The pixel's far corner, so that the circle holds every pixel whole.
            float dx = std::abs(x + 0.5f - centro.x) + 0.5f, dy = std::abs(y + 0.5f - centro.y) + 0.5f;
            d->raioTinta = std::max(d->raioTinta, std::sqrt(dx * dx + dy * dy));
            tinta += c.a;
            if (contraste(luminancia(c), fundoDoMedalhao) < 2.0)
                apagada += c.a;
            sfml::pinta(silhueta, x, y, sf::Color(255, 255, 255, c.a));
        }
    d->escuro = apagada > 0.75 * tinta;
    if (!d->textura.loadFromImage(img) || !d->silhueta.loadFromImage(silhueta))
        throw std::runtime_error("cannot make a texture of " + arquivo);
    for (sf::Texture* tex : {&d->textura, &d->silhueta}) {
        tex->setSmooth(true);
        if (!tex->generateMipmap())
            throw std::runtime_error("cannot make the mipmaps of " + arquivo);
    }
    return d;
}

// Draws an illustration with the centre of its ink at (cx, cy), scaled by `escala`; a dark one gets
// a light outline `halo` pixels wide first, so that it stands out on the medallion.
void poeDesenho(sf::RenderTarget& alvo, const Desenho& d, float cx, float cy, float escala, float halo)
{
    auto sprite = [&](const sf::Texture& tex) {
        sf::Sprite s(tex);
        s.setOrigin(sf::Vector2f(sfml::esquerda(d.tinta) + sfml::largura(d.tinta) / 2, sfml::topo(d.tinta) + sfml::altura(d.tinta) / 2));
        s.setScale({escala, escala});
        s.setPosition({cx, cy});
        return s;
    };
    if (halo > 0) {
        sf::Sprite s = sprite(d.silhueta);
        s.setColor(corHalo);
        const int passos = 32;
        for (int i = 0; i < passos; i++) {
            float a = i * 2 * 3.14159265f / passos;
            s.setPosition(sf::Vector2f(cx + halo * std::cos(a), cy + halo * std::sin(a)));
            alvo.draw(s);
        }
    }
    alvo.draw(sprite(d.textura));
}

// An illustration standing free (around the intro's medallion, the sparkles): its ink fills a square
// of side `lado` centred at (cx, cy).
void desenha(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
             float lado)
{
    const Desenho& d = *rec.desenhos.at(nome);
    poeDesenho(alvo, d, cx, cy, lado / std::max(sfml::largura(d.tinta), sfml::altura(d.tinta)), 0);
}

// How wide the halo of a dark illustration is drawn in a medallion of this radius.
float larguraDoHalo(float raio)
{
    return std::max(2.f, raio / 24);
}

// An illustration in the medallion centred at (cx, cy): every pixel of its ink, and of its halo when
// it is dark, stays inside the ring with a little air, and it is never larger than `lado` across.
void desenhaNoMedalhao(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx,
                       float cy, float raio, float lado)
{
    const Desenho& d = *rec.desenhos.at(nome);
    const float halo = d.escuro ? larguraDoHalo(raio) : 0.f;
    const float livre = raio - std::max(4.f, raio * 0.07f) - halo;
    const float escala = std::min(lado / std::max(sfml::largura(d.tinta), sfml::altura(d.tinta)), livre / d.raioTinta);
    poeDesenho(alvo, d, cx, cy, escala, halo);
}

void fundo(sf::RenderTarget& alvo)
{
    // A soft vertical fade; a few flat bands keep the PNG small.
    alvo.clear(corFundo);
    sf::VertexArray degrade(sf::PrimitiveType::TriangleStrip, 4);
    sf::Color topo = corFundo;
    degrade[0] = sf::Vertex{{0, 0}, topo};
    degrade[1] = sf::Vertex{{float(largura), 0}, topo};
    degrade[2] = sf::Vertex{{0, float(altura)}, corFundoBaixo};
    degrade[3] = sf::Vertex{{float(largura), float(altura)}, corFundoBaixo};
    alvo.draw(degrade);
}

void medalhao(sf::RenderTarget& alvo, float cx, float cy, float raio)
{
    sf::CircleShape brilho(raio + 18, 120);
    brilho.setOrigin({raio + 18, raio + 18});
    brilho.setPosition({cx, cy});
    brilho.setFillColor(sf::Color(corPainel.r, corPainel.g, corPainel.b, 90));
    alvo.draw(brilho);
    sf::CircleShape disco(raio, 120);
    disco.setOrigin({raio, raio});
    disco.setPosition({cx, cy});
    disco.setFillColor(corPainel);
    disco.setOutlineColor(corAro);
    disco.setOutlineThickness(3);
    alvo.draw(disco);
}

void faixaDeRespostas(sf::RenderTarget& alvo)
{
    sf::RectangleShape faixa({float(largura), faixaBase - faixaTopo});
    faixa.setPosition({0, faixaTopo});
    faixa.setFillColor(corFaixa);
    alvo.draw(faixa);
    for (float y : {faixaTopo, faixaBase - 2}) {
        sf::RectangleShape linha({float(largura), 2});
        linha.setPosition({0, y});
        linha.setFillColor(corLinhaFaixa);
        alvo.draw(linha);
    }
}

// A key drawn as a key cap, for the controls.
float tecla(sf::RenderTarget& alvo, const Recursos& rec, const sf::String& s, float x, float cy,
            unsigned tamanho = 20)
{
    float w = std::max(larguraDe(rec, s, tamanho) + 22.f, 38.f);
    float h = tamanho + 16.f;
    alvo.draw(retanguloRedondo({{x, cy - h / 2}, {w, h}}, 7, corTecla, corTeclaAro, 2));
    escreveEm(alvo, rec, s, tamanho, x + w / 2, cy, corTexto);
    return x + w;
}

// "[key] what it does", several in a row, centred at cy.
void linhaDeTeclas(sf::RenderTarget& alvo, const Recursos& rec,
                   const std::vector<std::pair<std::vector<std::string>, std::string>>& itens, float cy,
                   unsigned tamanho)
{
    // Measure first, then draw centred.
    auto mede = [&](const std::pair<std::vector<std::string>, std::string>& item) {
        float w = 0;
        for (const std::string& k : item.first)
            w += std::max(larguraDe(rec, utf8(k), tamanho) + 22.f, 38.f) + 6;
        return w + 6 + larguraDe(rec, utf8(item.second), tamanho);
    };
    const float entre = 44;
    float total = 0;
    for (const auto& item : itens)
        total += mede(item);
    total += entre * (itens.size() - 1);
    float x = (largura - total) / 2;
    for (const auto& item : itens) {
        for (const std::string& k : item.first)
            x = tecla(alvo, rec, utf8(k), x, cy, tamanho) + 6;
        sf::FloatRect b = escreveEm(alvo, rec, utf8(item.second), tamanho, x + 6, cy, corNota, Alinha::esquerda);
        x = sfml::esquerda(b) + sfml::largura(b) + entre;
    }
}

// A label in a pill that starts right of a cursor glyph.
void pilula(sf::RenderTarget& alvo, const Recursos& rec, const std::string& s, float x, float largura,
            sf::Color cor, sf::Color fundoCor)
{
    const Rotulos& r = rec.rotulos;
    const unsigned tamanho = 26;
    const float h = 40, margem = 11;
    float w = larguraDe(rec, utf8(s), tamanho);
    // A pill hugs its word, so that the "no" pill keeps clear of the second cursor.
    if (w + 2 * margem > largura)
        throw std::runtime_error("the answer \"" + s + "\" is too wide for its place");
    alvo.draw(retanguloRedondo({{x, r.centroY - h / 2}, {w + 2 * margem, h}}, h / 2, fundoCor, cor, 2));
    escreveEm(alvo, rec, utf8(s), tamanho, x + margem, r.centroY, cor, Alinha::esquerda);
}

void desenhaIntro(sf::RenderTarget& alvo, const Recursos& rec, const Tela& t)
{
    fundo(alvo);
    escreveEm(alvo, rec, "Veltrane", 76, largura / 2.f, 60, corOuro);
    // The premise, then which kinds of animals the game knows: the medallion takes what room is left.
    float y = escreveCentrado(alvo, rec, t.texto, 26, 19, 700, 3, largura / 2.f, 104, corTexto);
    if (!t.nota.empty())
        y = escreveCentrado(alvo, rec, t.nota, 21, 16, 700, 2, largura / 2.f, y + 4, corNota);
    const float baixo = 462;
    if (baixo - y < 150)
        throw std::runtime_error("the intro's words leave no room for its picture");

    // The first illustration large in the middle, the others around it, half on each side.
    std::istringstream nomes(t.desenho);
    std::string principal, nome;
    nomes >> principal;
    std::vector<std::string> outros;
    while (nomes >> nome)
        outros.push_back(nome);
    const float cx = largura / 2.f, cy = std::round((y + baixo) / 2);
    const float raio = std::min(96.f, (baixo - y) / 2 - 20);
    medalhao(alvo, cx, cy, raio);
    desenhaNoMedalhao(alvo, rec, principal, cx, cy, raio, raio * 1.56f);
    // Three a side bow around the ball; more stand in a zigzag, so that neighbours never touch.
    size_t metade = (outros.size() + 1) / 2;
    for (size_t i = 0; i < outros.size(); i++) {
        bool esquerda = i < metade;
        size_t k = esquerda ? i : i - metade, n = esquerda ? metade : outros.size() - metade;
        float f = n > 1 ? float(k) / (n - 1) : 0.5f;  // 0 at the top of the side, 1 at the bottom
        float passo = n > 1 ? 2 * std::min(raio * 0.9f, (baixo - y) / 2 - 45) / (n - 1) : 0;
        float lado = n <= 3 ? std::min(74.f, raio * 0.8f) : std::min(74.f, 2 * passo - 8);
        float alcance = std::min(raio * 0.9f, (baixo - y) / 2 - lado / 2 - 8);
        float x = n <= 3 ? 120 + 70 * std::abs(f - 0.5f) * 2 : (k % 2 == 0 ? 110.f : 200.f);
        desenha(alvo, rec, outros[i], esquerda ? x : largura - x, cy - alcance + 2 * alcance * f, lado);
    }

    // The controls.
    sf::RectangleShape painel({float(largura), altura - 470.f});
    painel.setPosition({0, 470});
    painel.setFillColor(corFaixa);
    alvo.draw(painel);
    escreveEm(alvo, rec, "HOW TO PLAY", 16, largura / 2.f, 492, corApagada);
    linhaDeTeclas(alvo, rec,
                  {{{"Enter"}, "start and confirm"}, {{"←", "→"}, "choose yes or no"}, {{"Esc"}, "quit"}},
                  536, 20);
}

void desenhaPergunta(sf::RenderTarget& alvo, const Recursos& rec, const Tela& t, int ordem, int possiveis)
{
    fundo(alvo);
    escreveEm(alvo, rec, "QUESTION " + std::to_string(ordem), 17, largura / 2.f, 26, corApagada);
    float y = escreveCentrado(alvo, rec, t.texto, 38, 28, 720, 2, largura / 2.f, 44, corTexto);
    if (!t.nota.empty())
        y = escreveCentrado(alvo, rec, t.nota, 21, 17, 700, 2, largura / 2.f, y + 2, corNota);

    // The illustration takes all the room left between the words and the answer band.
    float baixo = faixaTopo - 12, raio = std::min(128.f, (baixo - y) / 2 - 16);
    float cy = (y + baixo) / 2 + 4;
    medalhao(alvo, largura / 2.f, cy, raio);
    desenhaNoMedalhao(alvo, rec, t.desenho, largura / 2.f, cy, raio, raio * 1.56f);

    faixaDeRespostas(alvo);
    const Rotulos& r = rec.rotulos;
    pilula(alvo, rec, "NO", r.xNao, r.larguraNao, corNao, corNaoFundo);
    pilula(alvo, rec, "YES", r.xSim, largura - r.xSim, corSim, corSimFundo);
    // How close the game is to its guess: the animals still possible at this question.
    escreveEm(alvo, rec, std::to_string(possiveis) + " animals still possible", 19, 770, r.centroY, corApagada,
              Alinha::direita);

    linhaDeTeclas(alvo, rec, {{{"←", "→"}, "choose"}, {{"Enter"}, "confirm"}, {{"Esc"}, "quit"}}, 558, 18);
}

// One paw print, toes towards +x: a pad and four toes on an arc in front of it.
void pegada(sf::RenderTarget& alvo, float cx, float cy, float tamanho, sf::Color cor)
{
    sf::CircleShape almofada(tamanho * 0.26f, 40);
    almofada.setOrigin(sf::Vector2f(almofada.getRadius(), almofada.getRadius()));
    almofada.setScale({0.9f, 1.15f});
    almofada.setPosition({cx - tamanho * 0.12f, cy});
    almofada.setFillColor(cor);
    alvo.draw(almofada);
    const float pi = 3.14159265f;
    for (float graus : {-57.f, -20.f, 20.f, 57.f}) {
        const float a = graus * pi / 180;
        sf::CircleShape dedo(tamanho * 0.12f, 24);
        dedo.setOrigin(sf::Vector2f(dedo.getRadius(), dedo.getRadius()));
        dedo.setPosition(sf::Vector2f(cx - tamanho * 0.12f + tamanho * 0.42f * std::cos(a), cy + tamanho * 0.42f * std::sin(a)));
        dedo.setFillColor(cor);
        alvo.draw(dedo);
    }
}

// On a guess the game still draws its cursor at either answer, and Return only brings it back to the
// first. The answer band holds a trail of faint paw prints instead of answers: the cursor stands on
// one of them at either place, the same print at both, so it looks at rest wherever it is, and
// nothing there is labelled or shaped like a control that would offer a choice. The prints step
// half the way between the two places, alternately a little up and down, and the words sit clear.
void trilhaDePegadas(sf::RenderTarget& alvo, const Rotulos& r)
{
    const float x0 = sfml::esquerda(r.cursorNao) + sfml::largura(r.cursorNao) / 2;
    const float passo = (sfml::esquerda(r.cursorSim) + sfml::largura(r.cursorSim) / 2 - x0) / 2;
    for (int i = 0; i < 5; i++)
        pegada(alvo, x0 + i * passo, r.centroY + (i % 2 == 0 ? 5.f : -9.f), 34, corPegada);
}

void desenhaPalpite(sf::RenderTarget& alvo, const Recursos& rec, const Tela& t, int respostas)
{
    fundo(alvo);
    std::string cabeca = "MY GUESS AFTER " + std::to_string(respostas) + " ANSWERS";
    escreveEm(alvo, rec, cabeca, 17, largura / 2.f, 26, corApagada);
    escreveCentrado(alvo, rec, t.texto, 56, 40, 720, 1, largura / 2.f, 40, corOuro);

    const float cx = largura / 2.f, cy = 262;
    medalhao(alvo, cx, cy, 118);
    desenhaNoMedalhao(alvo, rec, t.desenho, cx, cy, 118, 184);
    desenha(alvo, rec, "2728", cx - 150, cy - 92, 54);
    desenha(alvo, rec, "2728", cx + 152, cy + 84, 42);
    if (!t.nota.empty())
        escreveCentrado(alvo, rec, t.nota, 22, 17, 720, 1, cx, 396, corTexto);

    faixaDeRespostas(alvo);
    const Rotulos& r = rec.rotulos;
    trilhaDePegadas(alvo, r);
    // A kind word for a player whose animal is not among the game's: the game neither learns nor
    // restarts, so it promises neither.
    const float direita = largura - 30.f;
    escreveEm(alvo, rec, "Not your animal? I don't know it yet.", 21, direita, r.centroY - 14, corTexto,
              Alinha::direita);
    escreveEm(alvo, rec, "Start Veltrane again and think of another one.", 18, direita, r.centroY + 14, corNota,
              Alinha::direita);

    linhaDeTeclas(alvo, rec, {{{"Esc"}, "quit"}, {{}, "Thanks for playing!"}}, 558, 18);
}

sf::Image desenhaTela(const Recursos& rec, const Tela& t, int profundidade, int possiveis)
{
    sf::RenderTexture alvo;
    if (!sfml::criaAlvo(alvo, largura, altura, sfml::suavizado(4)))
        throw std::runtime_error("cannot create an 800x600 render texture");
    if (t.tipo == Tipo::intro)
        desenhaIntro(alvo, rec, t);
    else if (t.tipo == Tipo::pergunta)
        desenhaPergunta(alvo, rec, t, profundidade, possiveis);
    else
        desenhaPalpite(alvo, rec, t, profundidade - 1);
    alvo.display();
    return alvo.getTexture().copyToImage();
}

// The game's icon for desktop menus: the medallion with a lion's face, on transparency. A face fills
// the disc and reads at a glance; the ring is drawn thick so that it still shows at 48 pixels.
const std::string desenhoDoIcone = "1f981";

void desenhaIcone(const Recursos& rec, const std::string& nome, const std::string& caminho)
{
    const unsigned lado = 256;
    sf::RenderTexture alvo;
    if (!sfml::criaAlvo(alvo, lado, lado, sfml::suavizado(4)))
        throw std::runtime_error("cannot create the icon's render texture");
    alvo.clear(sf::Color::Transparent);
    const float c = lado / 2.f, aro = 10, raio = c - aro - 2;
    sf::CircleShape disco(raio, 160);
    disco.setOrigin({raio, raio});
    disco.setPosition({c, c});
    disco.setFillColor(corPainel);
    disco.setOutlineColor(corAro);
    disco.setOutlineThickness(aro);
    alvo.draw(disco);
    desenhaNoMedalhao(alvo, rec, nome, c, c, raio, raio * 1.62f);
    alvo.display();
    sf::Image img = alvo.getTexture().copyToImage();
    // Blending onto a transparent target darkens the colour of every half-covered edge pixel by its
    // own coverage; undo that so the antialiased rim keeps the ring's colour on any desktop.
    for (unsigned y = 0; y < lado; y++)
        for (unsigned x = 0; x < lado; x++) {
            sf::Color p = sfml::pixel(img, x, y);
            if (p.a == 0 || p.a == 255)
                continue;
            auto sobe = [&](std::uint8_t v) { return std::uint8_t(std::min(255, v * 255 / p.a)); };
            sfml::pinta(img, x, y, sf::Color(sobe(p.r), sobe(p.g), sobe(p.b), p.a));
        }
    if (!img.saveToFile(caminho))
        throw std::runtime_error("cannot write " + caminho);
}

// The depth of every screen of a tree, the root being 1.
std::map<int, int> profundidades(const Arvore* raiz)
{
    std::map<int, int> profundidade;
    std::vector<std::pair<const Arvore*, int>> pilha{{raiz, 1}};
    while (!pilha.empty()) {
        auto [no, d] = pilha.back();
        pilha.pop_back();
        if (no == nullptr)
            continue;
        profundidade[no->getInfo()] = d;
        pilha.push_back({no->getEsquerda(), d + 1});
        pilha.push_back({no->getDireita(), d + 1});
    }
    return profundidade;
}

// A card's place on the map's grid.
struct Celula {
    int coluna = 0, linha = 0;
};

// Lays a subtree out with its answers yes going down and no going right: a screen sits above its
// yes-subtree and left of its no-subtree, so every edge is short and straight, none crosses another,
// and the cards fill the grid with few holes. Returns the columns the subtree takes.
int dispoe(const Arvore* no, int coluna, int linha, std::map<int, Celula>& celulas)
{
    celulas[no->getInfo()] = {coluna, linha};
    int ocupa = 1;
    if (no->getEsquerda())
        ocupa = dispoe(no->getEsquerda(), coluna, linha + 1, celulas);
    if (no->getDireita())
        ocupa += dispoe(no->getDireita(), coluna + ocupa, linha, celulas);
    return ocupa;
}

// The map of the whole game: every screen as a card with its thumbnail and its words. The first
// question and its chain of "no" answers run along the top of the map, each with its "yes" subtree
// hanging below it; that chain is broken once, where it splits the columns most evenly, and carries
// on in a second band below the first, so the map is about as tall as it is wide.
void desenhaMapa(const Recursos& rec, const Arvore* raiz, const std::map<int, const Tela*>& porNumero,
                 const std::map<int, sf::Texture>& miniaturas, const std::string& caminho)
{
    const float cartaoL = 168, cartaoA = 226, miniL = 156, miniA = 117;
    const float coluna = cartaoL + 72, linha = cartaoA + 66, margem = 80, topo = 210, entreFaixas = 110;

    // Each screen of the chain with the columns and rows its "yes" subtree takes.
    struct Bloco {
        const Arvore* no;
        std::map<int, Celula> celulas;
        int colunas = 1, linhas = 1;
    };
    std::vector<Bloco> blocos;
    for (const Arvore* no = raiz; no != nullptr; no = no->getDireita()) {
        Bloco b{no, {}, 1, 1};
        b.celulas[no->getInfo()] = {0, 0};
        if (no->getEsquerda())
            b.colunas = dispoe(no->getEsquerda(), 0, 1, b.celulas);
        for (const auto& [n, c] : b.celulas)
            b.linhas = std::max(b.linhas, c.linha + 1);
        blocos.push_back(std::move(b));
    }
    int todas = 0;
    for (const Bloco& b : blocos)
        todas += b.colunas;
    size_t quebra = 1;
    int melhor = todas, antes = 0;
    for (size_t k = 1; k < blocos.size(); k++) {
        antes += blocos[k - 1].colunas;
        if (std::max(antes, todas - antes) < melhor) {
            melhor = std::max(antes, todas - antes);
            quebra = k;
        }
    }

    // Every card's top-left corner in pixels.
    std::map<int, sf::Vector2f> canto;
    int colunasFaixa[2] = {0, 0}, linhasFaixa[2] = {0, 0};
    for (size_t k = 0; k < blocos.size(); k++) {
        const int f = k < quebra ? 0 : 1;
        for (const auto& [n, c] : blocos[k].celulas)
            canto[n] = {float(colunasFaixa[f] + c.coluna), float(c.linha)};
        colunasFaixa[f] += blocos[k].colunas;
        linhasFaixa[f] = std::max(linhasFaixa[f], blocos[k].linhas);
    }
    const float topoFaixa2 = topo + linhasFaixa[0] * linha + entreFaixas;
    for (size_t k = 0; k < blocos.size(); k++)
        for (const auto& [n, c] : blocos[k].celulas) {
            (void)c;
            sf::Vector2f& p = canto[n];
            p = {margem + p.x * coluna, (k < quebra ? topo : topoFaixa2) + p.y * linha};
        }

    const unsigned W = unsigned(2 * margem + std::max(colunasFaixa[0], colunasFaixa[1]) * coluna - (coluna - cartaoL));
    const unsigned H = unsigned(topoFaixa2 + linhasFaixa[1] * linha - (linha - cartaoA) + margem);
    sf::RenderTexture alvo;
    if (!sfml::criaAlvo(alvo, W, H, sfml::suavizado(4)))
        throw std::runtime_error("cannot create the map's render texture");
    alvo.clear(corFundo);

    escreveEm(alvo, rec, "Veltrane: the map of the game", 64, margem, 70, corOuro, Alinha::esquerda);
    escreveEm(alvo, rec,
              "Every screen is a card with its number. From each question the green edge, going down, is the "
              "answer yes (it leads to the smaller number);",
              27, margem, 134, corNota, Alinha::esquerda);
    escreveEm(alvo, rec,
              "the coral edge, going right, is the answer no. The 30 golden cards are the guesses, where a "
              "game ends.",
              27, margem, 172, corNota, Alinha::esquerda);

    // Edges first, each a straight line (the one that joins the two bands bends) with its answer
    // in a pill in the first gap it crosses, clear of the arrowhead where it arrives.
    auto traco = [&](sf::Vector2f a, sf::Vector2f b, sf::Color cor) {
        sf::Vector2f d = b - a;
        sf::RectangleShape r({std::sqrt(d.x * d.x + d.y * d.y) + 4, 5});
        r.setOrigin({2, 2.5f});
        r.setPosition(a);
        sfml::gira(r, std::atan2(d.y, d.x) * 180 / 3.14159265f);
        r.setFillColor(cor);
        alvo.draw(r);
    };
    auto ponta = [&](sf::Vector2f b, sf::Vector2f direcao, sf::Color cor) {
        sf::ConvexShape seta(3);
        sf::Vector2f lado(-direcao.y, direcao.x);
        seta.setPoint(0, b);
        seta.setPoint(1, b - direcao * 16.f + lado * 9.f);
        seta.setPoint(2, b - direcao * 16.f - lado * 9.f);
        seta.setFillColor(cor);
        alvo.draw(seta);
    };
    auto pilulaDaAresta = [&](sf::Vector2f meio, bool sim) {
        const char* palavra = sim ? "yes" : "no";
        float w = larguraDe(rec, palavra, 20) + 20;
        sf::Color cor = sim ? corSim : corNao;
        alvo.draw(retanguloRedondo({{meio.x - w / 2, meio.y - 15}, {w, 30}}, 15, sim ? corSimFundo : corNaoFundo, cor, 2));
        escreveEm(alvo, rec, palavra, 20, meio.x, meio.y, cor);
    };
    const float vao = coluna - cartaoL, vaoLinha = linha - cartaoA;
    for (const auto& [n, p] : canto) {
        const Arvore* no = raiz;
        while (no->getInfo() != n)
            no = n < no->getInfo() ? no->getEsquerda() : no->getDireita();
        if (const Arvore* sim = no->getEsquerda()) {
            sf::Vector2f a(p.x + cartaoL / 2, p.y + cartaoA), b(a.x, canto.at(sim->getInfo()).y);
            traco(a, b, corSim);
            ponta(b, {0, 1}, corSim);
            pilulaDaAresta({a.x, a.y + (vaoLinha - 16) / 2}, true);
        }
        if (const Arvore* nao = no->getDireita()) {
            const sf::Vector2f q = canto.at(nao->getInfo());
            sf::Vector2f a(p.x + cartaoL, p.y + cartaoA / 2);
            if (q.y == p.y) {
                traco(a, {q.x, a.y}, corNao);
                ponta({q.x, a.y}, {1, 0}, corNao);
            } else {
                // Out of the end of the first band and back to the start of the second.
                const float x = margem + colunasFaixa[0] * coluna - vao / 2, y = q.y - entreFaixas / 2 - 10;
                const sf::Vector2f fim(q.x + cartaoL / 2, q.y);
                traco(a, {x, a.y}, corNao);
                traco({x, a.y}, {x, y}, corNao);
                traco({x, y}, {fim.x, y}, corNao);
                traco({fim.x, y}, fim, corNao);
                ponta(fim, {0, 1}, corNao);
            }
            pilulaDaAresta({a.x + (vao - 16) / 2, a.y}, false);
        }
    }

    for (const auto& [n, p] : canto) {
        const Tela& t = *porNumero.at(n);
        const bool palpite = t.tipo == Tipo::palpite;
        alvo.draw(retanguloRedondo({{p.x, p.y}, {cartaoL, cartaoA}}, 12, corPainel, palpite ? corOuro : corAro, 3));
        escreveEm(alvo, rec, std::to_string(n), 24, p.x + 12, p.y + 19, palpite ? corOuro : corTexto, Alinha::esquerda);
        escreveEm(alvo, rec, palpite ? "guess" : "question", 16, p.x + cartaoL - 12, p.y + 19, corNota, Alinha::direita);
        sf::Sprite mini(miniaturas.at(n));
        mini.setScale({miniL / largura, miniA / altura});
        mini.setPosition(sf::Vector2f(p.x + (cartaoL - miniL) / 2, p.y + 36));
        alvo.draw(mini);
        // "I think it's a crocodile!" takes two lines on a card.
        escreveCentrado(alvo, rec, t.texto, palpite ? 20 : 17, 12, cartaoL - 12, palpite ? 2 : 3, p.x + cartaoL / 2,
                        p.y + 36 + miniA + (palpite ? 6 : 3), palpite ? corOuro : corTexto);
    }

    alvo.display();
    if (!alvo.getTexture().copyToImage().saveToFile(caminho))
        throw std::runtime_error("cannot write " + caminho);
}

// Every path from the first question to a guess, as text: the quickest way to read the story
// and to check that each guess fits every answer that leads to it.
std::string caminhos(const Arvore* raiz, const std::map<int, const Tela*>& porNumero)
{
    std::ostringstream saida;
    std::vector<std::pair<int, bool>> trilha;  // (question, answer) on the way down
    std::function<void(const Arvore*)> desce = [&](const Arvore* no) {
        const Tela& t = *porNumero.at(no->getInfo());
        if (t.tipo == Tipo::palpite) {
            saida << t.texto << "  (screen " << no->getInfo() << ", after " << trilha.size() << " answers)\n";
            for (auto [q, sim] : trilha)
                saida << "  " << (q < 10 ? " " : "") << q << "  " << porNumero.at(q)->texto << "  "
                      << (sim ? "yes" : "no") << "\n";
            saida << "\n";
            return;
        }
        for (bool sim : {true, false}) {
            const Arvore* filho = sim ? no->getEsquerda() : no->getDireita();
            if (filho == nullptr)
                continue;
            trilha.push_back({no->getInfo(), sim});
            desce(filho);
            trilha.pop_back();
        }
    };
    desce(raiz);
    return saida.str();
}

// How many guesses lie under screen n: the animals still possible when it shows.
int palpitesSob(const Arvore* raiz, int n)
{
    std::function<int(const Arvore*)> conta = [&](const Arvore* a) -> int {
        if (a == nullptr)
            return 0;
        if (a->getEsquerda() == nullptr && a->getDireita() == nullptr)
            return 1;
        return conta(a->getEsquerda()) + conta(a->getDireita());
    };
    const Arvore* no = raiz;
    while (no != nullptr && no->getInfo() != n)
        no = n < no->getInfo() ? no->getEsquerda() : no->getDireita();
    return conta(no);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: gerador REPO_ROOT EMOJI_PNG_DIR\n";
        return 2;
    }
    const std::string raiz = argv[1], pastaEmoji = argv[2];
    try {
        std::ifstream arquivo(raiz + "/tools/historia.txt");
        if (!arquivo)
            throw std::runtime_error("cannot read " + raiz + "/tools/historia.txt");
        std::vector<Tela> telas = leHistoria(arquivo);
        Arvore* arvore = montaArvore();
        std::vector<std::string> problemas = confereHistoria(telas, arvore);
        for (const std::string& p : problemas)
            std::cerr << "story: " << p << "\n";
        if (!problemas.empty())
            return 1;

        Recursos rec;
        if (!sfml::abreFonte(rec.fonte, raiz + "/lib/autobahn.ttf"))
            throw std::runtime_error("cannot load lib/autobahn.ttf");
        rec.rotulos = calculaRotulos(rec.fonte);
        std::map<int, const Tela*> porNumero;
        for (const Tela& t : telas) {
            porNumero[t.numero] = &t;
            std::istringstream nomes(t.desenho + " 2728 " + desenhoDoIcone);
            for (std::string nome; nomes >> nome;)
                if (!rec.desenhos.count(nome))
                    rec.desenhos[nome] = carregaDesenho(pastaEmoji + "/" + nome + ".png");
        }

        // Depth of every screen: the question's number along its path, or how many answers led
        // to a guess. The intro (screen 0) is not in the tree.
        std::map<int, int> profundidade = profundidades(arvore);

        std::map<int, sf::Texture> miniaturas;
        for (const Tela& t : telas) {
            std::string nome = t.numero == 0 ? "Intro" : std::to_string(t.numero);
            sf::Image img = desenhaTela(rec, t, profundidade[t.numero], palpitesSob(arvore, t.numero));
            std::string caminho = raiz + "/Imagens/" + nome + ".png";
            if (!img.saveToFile(caminho))
                throw std::runtime_error("cannot write " + caminho);
            std::cout << caminho << "\n";
            sf::Texture& mini = miniaturas[t.numero];
            if (!mini.loadFromImage(img) || !mini.generateMipmap())
                throw std::runtime_error("cannot make a texture of " + caminho);
            mini.setSmooth(true);
        }
        desenhaMapa(rec, arvore, porNumero, miniaturas, raiz + "/docs/map.png");
        std::cout << raiz << "/docs/map.png\n";
        desenhaIcone(rec, desenhoDoIcone, raiz + "/tools/pacote/veltrane.png");
        std::cout << raiz << "/tools/pacote/veltrane.png\n";
        std::ofstream(raiz + "/docs/caminhos.txt")
            << "Every way through Veltrane, from the first question to a guess (drawn by tools/gera.sh\n"
               "from tools/historia.txt; do not edit by hand).\n\n"
            << caminhos(arvore, porNumero);
        apagaArvore(arvore);
    } catch (const std::exception& e) {
        std::cerr << "gerador: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
