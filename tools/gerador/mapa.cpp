// The map and the paths (see mapa.h).

#include "mapa.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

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

}  // namespace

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

    escreveEm(alvo, rec, utf8(rec.diz("map-title")), 64, margem, 70, corOuro, Alinha::esquerda);
    for (const auto& [nome, y] : {std::pair{"map-legend-1", 134.f}, std::pair{"map-legend-2", 172.f}})
        if (sfml::largura(escreveEm(alvo, rec, utf8(rec.diz(nome)), 27, margem, y, corNota, Alinha::esquerda))
            > W - 2 * margem)
            throw std::runtime_error("the map's legend is wider than the map: \"" + rec.diz(nome) + "\"");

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
        const sf::String palavra = utf8(rec.diz(sim ? "map-yes" : "map-no"));
        float w = larguraDe(rec, palavra, 20) + 20;
        sf::Color cor = sim ? corSim : corNao;
        alvo.draw(retanguloRedondo({{meio.x - w / 2, meio.y - 15}, {w, 30}}, 15, sim ? corSimFundo : corNaoFundo, cor,
                                   2));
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
        escreveEm(alvo, rec, utf8(rec.diz(palpite ? "map-guess" : "map-question")), 16, p.x + cartaoL - 12, p.y + 19, corNota, Alinha::direita);
        sf::Sprite mini(miniaturas.at(n));
        mini.setScale({miniL / largura, miniA / altura});
        mini.setPosition({p.x + (cartaoL - miniL) / 2, p.y + 36});
        alvo.draw(mini);
        // "I think it's a crocodile!" takes two lines on a card.
        escreveCentrado(alvo, rec, t.texto, palpite ? 20 : 17, 12, cartaoL - 12, palpite ? 2 : 3, p.x + cartaoL / 2,
                        p.y + 36 + miniA + (palpite ? 6 : 3), palpite ? corOuro : corTexto);
    }

    alvo.display();
    if (!alvo.getTexture().copyToImage().saveToFile(caminho))
        throw std::runtime_error("cannot write " + caminho);
}

std::string caminhos(const Arvore* raiz, const std::map<int, const Tela*>& porNumero,
                     const std::map<std::string, std::string>& palavras)
{
    std::ostringstream saida;
    std::vector<std::pair<int, bool>> trilha;  // (question, answer) on the way down
    std::function<void(const Arvore*)> desce = [&](const Arvore* no) {
        const Tela& t = *porNumero.at(no->getInfo());
        if (t.tipo == Tipo::palpite) {
            saida << t.texto << "  ("
                  << historia::preenche(palavras.at("paths-guess"), {{"screen", std::to_string(no->getInfo())},
                                                                     {"n", std::to_string(trilha.size())}})
                  << ")\n";
            for (auto [q, sim] : trilha)
                saida << "  " << (q < 10 ? " " : "") << q << "  " << porNumero.at(q)->texto << "  "
                      << palavras.at(sim ? "map-yes" : "map-no") << "\n";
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
