// Draws every picture of the game from the story file: Imagens/Intro.png, Imagens/1.png ...
// Imagens/59.png (800x600 each), docs/map.png (the whole tree at a glance) and docs/caminhos.txt
// (every path from the first question to a guess, as text). Run it through tools/gera.sh, which
// renders the emoji SVGs to PNG first and gives it an X display.
//
//     gerador REPO_ROOT EMOJI_PNG_DIR

#include "elementos.h"
#include "historia.h"
#include "rotulos.h"

#include <SFML/Graphics.hpp>

#include <cmath>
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

// The answer band: the strip around the cursor line, kept dark so the yellow cursor stands out.
constexpr float faixaTopo = 440.f;
constexpr float faixaBase = 514.f;

struct Recursos {
    sf::Font fonte;
    std::map<std::string, std::unique_ptr<sf::Texture>> desenhos;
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

float larguraDe(const Recursos& rec, const sf::String& s, unsigned tamanho)
{
    sf::Text t(s, rec.fonte, tamanho);
    return t.getLocalBounds().width;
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
        sf::Text t(l, rec.fonte, tamanho);
        t.setFillColor(cor);
        sf::FloatRect b = t.getLocalBounds();
        t.setPosition(std::round(centroX - b.left - b.width / 2), std::round(y));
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

void desenha(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
             float lado)
{
    const sf::Texture& tex = *rec.desenhos.at(nome);
    sf::Sprite s(tex);
    float escala = lado / tex.getSize().x;
    s.setOrigin(tex.getSize().x / 2.f, tex.getSize().y / 2.f);
    s.setScale(escala, escala);
    s.setPosition(cx, cy);
    alvo.draw(s);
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

void faixaDeRespostas(sf::RenderTarget& alvo)
{
    sf::RectangleShape faixa({float(largura), faixaBase - faixaTopo});
    faixa.setPosition(0, faixaTopo);
    faixa.setFillColor(corFaixa);
    alvo.draw(faixa);
    for (float y : {faixaTopo, faixaBase - 2}) {
        sf::RectangleShape linha({float(largura), 2});
        linha.setPosition(0, y);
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
    alvo.draw(retanguloRedondo({x, cy - h / 2, w, h}, 7, corTecla, corTeclaAro, 2));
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
        x = b.left + b.width + entre;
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
    alvo.draw(retanguloRedondo({x, r.centroY - h / 2, w + 2 * margem, h}, h / 2, fundoCor, cor, 2));
    escreveEm(alvo, rec, utf8(s), tamanho, x + margem, r.centroY, cor, Alinha::esquerda);
}

void desenhaIntro(sf::RenderTarget& alvo, const Recursos& rec, const Tela& t)
{
    fundo(alvo);
    escreveEm(alvo, rec, "Veltrane", 84, largura / 2.f, 78, corOuro);
    escreveCentrado(alvo, rec, t.texto, 26, 20, 660, 2, largura / 2.f, 138, corTexto);

    // The first illustration large in the middle, the others around it, half on each side.
    std::istringstream nomes(t.desenho);
    std::string principal, nome;
    nomes >> principal;
    std::vector<std::string> outros;
    while (nomes >> nome)
        outros.push_back(nome);
    const float cx = largura / 2.f, cy = 318;
    medalhao(alvo, cx, cy, 96);
    desenha(alvo, rec, principal, cx, cy - 4, 150);
    size_t metade = (outros.size() + 1) / 2;
    for (size_t i = 0; i < outros.size(); i++) {
        bool esquerda = i < metade;
        size_t k = esquerda ? i : i - metade, n = esquerda ? metade : outros.size() - metade;
        float f = n > 1 ? float(k) / (n - 1) : 0.5f;        // 0 at the top of the side, 1 at the bottom
        float x = 120 + 70 * std::abs(f - 0.5f) * 2;           // a gentle bow around the ball
        float y = 240 + 170 * f;
        desenha(alvo, rec, outros[i], esquerda ? x : largura - x, y, 74);
    }

    // The controls.
    sf::RectangleShape painel({float(largura), altura - 470.f});
    painel.setPosition(0, 470);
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
        y = escreveCentrado(alvo, rec, t.nota, 21, 17, 700, 1, largura / 2.f, y + 2, corNota);

    // The illustration takes all the room left between the words and the answer band.
    float baixo = faixaTopo - 12, raio = std::min(128.f, (baixo - y) / 2 - 16);
    float cy = (y + baixo) / 2 + 4;
    medalhao(alvo, largura / 2.f, cy, raio);
    desenha(alvo, rec, t.desenho, largura / 2.f, cy, raio * 1.56f);

    faixaDeRespostas(alvo);
    const Rotulos& r = rec.rotulos;
    pilula(alvo, rec, "NO", r.xNao, r.larguraNao, corNao, corNaoFundo);
    pilula(alvo, rec, "YES", r.xSim, largura - r.xSim, corSim, corSimFundo);
    // How close the game is to its guess: the animals still possible at this question.
    escreveEm(alvo, rec, std::to_string(possiveis) + " animals still possible", 19, 770, r.centroY, corApagada,
              Alinha::direita);

    linhaDeTeclas(alvo, rec, {{{"←", "→"}, "choose"}, {{"Enter"}, "confirm"}, {{"Esc"}, "quit"}}, 558, 18);
}

void desenhaPalpite(sf::RenderTarget& alvo, const Recursos& rec, const Tela& t, int respostas)
{
    fundo(alvo);
    std::string cabeca = "MY GUESS AFTER " + std::to_string(respostas) + " ANSWERS";
    escreveEm(alvo, rec, cabeca, 17, largura / 2.f, 26, corApagada);
    escreveCentrado(alvo, rec, t.texto, 56, 40, 720, 1, largura / 2.f, 40, corOuro);

    const float cx = largura / 2.f, cy = 262;
    medalhao(alvo, cx, cy, 118);
    desenha(alvo, rec, t.desenho, cx, cy, 184);
    desenha(alvo, rec, "2728", cx - 150, cy - 92, 54);
    desenha(alvo, rec, "2728", cx + 152, cy + 84, 42);
    if (!t.nota.empty())
        escreveCentrado(alvo, rec, t.nota, 22, 17, 720, 1, cx, 396, corTexto);

    faixaDeRespostas(alvo);
    const Rotulos& r = rec.rotulos;
    // The cursor still shows here: the key beside it says how to leave.
    float w = larguraDe(rec, "Esc", 22) + 20;
    float x = r.xNao + (r.larguraNao - w) / 2;
    alvo.draw(retanguloRedondo({x, r.centroY - 18, w, 36}, 7, corTecla, corTeclaAro, 2));
    escreveEm(alvo, rec, "Esc", 22, x + 10, r.centroY, corTexto, Alinha::esquerda);
    escreveEm(alvo, rec, "to quit", 26, r.xSim, r.centroY, corTexto, Alinha::esquerda);
    escreveEm(alvo, rec, "Thanks for playing!", 19, 770, r.centroY, corApagada, Alinha::direita);

    escreveEm(alvo, rec, "Another animal in mind? Start Veltrane again.", 18, largura / 2.f, 558, corNota);
}

sf::Image desenhaTela(const Recursos& rec, const Tela& t, int profundidade, int possiveis)
{
    sf::RenderTexture alvo;
    sf::ContextSettings ajustes;
    ajustes.antialiasingLevel = 4;
    if (!alvo.create(largura, altura, ajustes))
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

// The map of the whole game: every screen as a thumbnail with its words, in the tree's real shape.
// Screen numbers are the tree's in-order keys, so a screen's number gives its column and its depth
// its row; yes-edges (to the smaller number) are green, no-edges coral.
void desenhaMapa(const Recursos& rec, const Arvore* raiz, const std::map<int, const Tela*>& porNumero,
                 const std::map<int, sf::Texture>& miniaturas, const std::string& caminho)
{
    const float coluna = 68, linha = 276, cartaoL = 128, miniL = 120, miniA = 90;
    const float margem = 70, topo = 190;
    const std::map<int, int> profundidade = profundidades(raiz);
    int maiorNumero = 0, maiorProfundidade = 0;
    for (auto [numero, d] : profundidade) {
        maiorNumero = std::max(maiorNumero, numero);
        maiorProfundidade = std::max(maiorProfundidade, d);
    }
    const unsigned W = unsigned(2 * margem + (maiorNumero - 1) * coluna + cartaoL);
    const unsigned H = unsigned(topo + maiorProfundidade * linha + 20);
    auto xDe = [&](int n) { return margem + (n - 1) * coluna + cartaoL / 2; };
    auto yDe = [&](int n) { return topo + (profundidade.at(n) - 1) * linha; };

    sf::RenderTexture alvo;
    sf::ContextSettings ajustes;
    ajustes.antialiasingLevel = 4;
    if (!alvo.create(W, H, ajustes))
        throw std::runtime_error("cannot create the map's render texture");
    alvo.clear(corFundo);

    escreveEm(alvo, rec, "Veltrane: the map of the game", 56, margem, 58, corOuro, Alinha::esquerda);
    escreveEm(alvo, rec,
              "Every screen with its number. From each question, the green edge is the answer yes "
              "(the smaller number), the coral edge the answer no. The golden screens are the 30 guesses.",
              24, margem, 118, corNota, Alinha::esquerda);

    // Edges first, so that the cards cover their ends.
    auto aresta = [&](int de, int para, bool sim) {
        // From the bottom of the question's card to the top of the answer's card.
        sf::Vector2f a(xDe(de), yDe(de) + miniA + 74), b(xDe(para), yDe(para) - 34);
        sf::Vector2f d = b - a;
        float comp = std::sqrt(d.x * d.x + d.y * d.y);
        sf::RectangleShape traco({comp, 4});
        traco.setOrigin(0, 2);
        traco.setPosition(a);
        traco.setRotation(std::atan2(d.y, d.x) * 180 / 3.14159265f);
        sf::Color cor = sim ? corSim : corNao;
        traco.setFillColor(cor);
        alvo.draw(traco);
        sf::Vector2f meio = a + d * 0.5f;
        const char* palavra = sim ? "yes" : "no";
        float w = larguraDe(rec, palavra, 18) + 16;
        alvo.draw(retanguloRedondo({meio.x - w / 2, meio.y - 14, w, 28}, 14, sim ? corSimFundo : corNaoFundo, cor, 2));
        escreveEm(alvo, rec, palavra, 18, meio.x, meio.y, cor);
    };
    for (const auto& [n, d] : profundidade) {
        (void)d;
        const Arvore* no = raiz;
        while (no->getInfo() != n)
            no = n < no->getInfo() ? no->getEsquerda() : no->getDireita();
        if (no->getEsquerda())
            aresta(n, no->getEsquerda()->getInfo(), true);
        if (no->getDireita())
            aresta(n, no->getDireita()->getInfo(), false);
    }

    for (const auto& [n, d] : profundidade) {
        (void)d;
        const Tela& t = *porNumero.at(n);
        bool palpite = t.tipo == Tipo::palpite;
        float x = xDe(n) - cartaoL / 2, y = yDe(n);
        alvo.draw(retanguloRedondo({x, y - 34, cartaoL, miniA + 108}, 10, corPainel,
                                   palpite ? corOuro : corAro, 2));
        escreveEm(alvo, rec, std::to_string(n), 20, x + 10, y - 18, palpite ? corOuro : corTexto, Alinha::esquerda);
        escreveEm(alvo, rec, palpite ? "guess" : "question", 14, x + cartaoL - 10, y - 18, corNota, Alinha::direita);
        sf::Sprite mini(miniaturas.at(n));
        mini.setScale(miniL / largura, miniA / altura);
        mini.setPosition(x + (cartaoL - miniL) / 2, y - 4);
        alvo.draw(mini);
        escreveCentrado(alvo, rec, t.texto, palpite ? 17 : 14, 11, cartaoL - 10, palpite ? 2 : 3, xDe(n),
                        y + miniA + 2, palpite ? corOuro : corTexto);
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
        if (!rec.fonte.loadFromFile(raiz + "/lib/autobahn.ttf"))
            throw std::runtime_error("cannot load lib/autobahn.ttf");
        rec.rotulos = calculaRotulos(rec.fonte);
        std::map<int, const Tela*> porNumero;
        for (const Tela& t : telas) {
            porNumero[t.numero] = &t;
            std::istringstream nomes(t.desenho + " 2728");
            for (std::string nome; nomes >> nome;) {
                if (rec.desenhos.count(nome))
                    continue;
                auto tex = std::make_unique<sf::Texture>();
                if (!tex->loadFromFile(pastaEmoji + "/" + nome + ".png"))
                    throw std::runtime_error("cannot load the illustration " + nome);
                tex->setSmooth(true);
                tex->generateMipmap();
                rec.desenhos[nome] = std::move(tex);
            }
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
            mini.loadFromImage(img);
            mini.setSmooth(true);
            mini.generateMipmap();
        }
        desenhaMapa(rec, arvore, porNumero, miniaturas, raiz + "/docs/map.png");
        std::cout << raiz << "/docs/map.png\n";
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
