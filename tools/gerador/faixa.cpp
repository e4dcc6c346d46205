// The answer band and the row of keys (see faixa.h).

#include "faixa.h"

#include "formas.h"
#include "historia.h"
#include "texto.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

void exigeLegivel(const std::string& texto, unsigned tamanho, sf::Color cor, sf::Color fundoCor)
{
    if (tamanho < menorLetra)
        throw std::runtime_error("\"" + texto + "\" would be set at " + std::to_string(tamanho) + " px, below "
                                 + std::to_string(menorLetra));
    if (contraste(cor, fundoCor) < menorContraste)
        throw std::runtime_error("\"" + texto + "\" would read at less than 7:1 contrast");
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

namespace {

// A thick stroke from a to b with round ends: the strokes of a cross and a tick.
void risco(sf::RenderTarget& alvo, sf::Vector2f a, sf::Vector2f b, float espessura, sf::Color cor)
{
    const sf::Vector2f d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const sf::Vector2f n(-d.y / len * espessura / 2, d.x / len * espessura / 2);
    sf::ConvexShape q(4);
    q.setPoint(0, a + n);
    q.setPoint(1, b + n);
    q.setPoint(2, b - n);
    q.setPoint(3, a - n);
    q.setFillColor(cor);
    alvo.draw(q);
    for (sf::Vector2f p : {a, b}) {
        sf::CircleShape ponta(espessura / 2, 20);
        ponta.setOrigin({espessura / 2, espessura / 2});
        ponta.setPosition(p);
        ponta.setFillColor(cor);
        alvo.draw(ponta);
    }
}

// One answer's card: its mark above, its word on the cursor's line, so that the cursor points at it.
// Returns its rectangle, its ring included.
sf::FloatRect cartao(sf::RenderTarget& alvo, const Recursos& rec, const std::string& palavra, unsigned tamanho, float x,
            float w, bool sim)
{
    const Rotulos& r = rec.rotulos;
    const float h = 78, topo = r.centroY - 50;
    const sf::Color cor = sim ? corSim : corNao, fundoCor = sim ? corSimFundo : corNaoFundo;
    const sf::FloatRect forma({x, topo}, {w, h});
    const float aro = 3;
    alvo.draw(retanguloRedondo(forma, 16, fundoCor, cor, aro));
    const float mx = x + w / 2, my = topo + 19, m = 10;
    if (sim) {
        risco(alvo, {mx - m, my + 1}, {mx - 3, my + m - 2}, 6, cor);
        risco(alvo, {mx - 3, my + m - 2}, {mx + m + 2, my - m + 1}, 6, cor);
    } else {
        risco(alvo, {mx - m + 2, my - m + 2}, {mx + m - 2, my + m - 2}, 6, cor);
        risco(alvo, {mx - m + 2, my + m - 2}, {mx + m - 2, my - m + 2}, 6, cor);
    }
    exigeLegivel(palavra, tamanho, corTexto, fundoCor);
    escreveEm(alvo, rec, utf8(palavra), tamanho, mx, r.centroY + 6, corTexto);
    return comAro(forma, aro);
}

}  // namespace

Cartoes respostas(sf::RenderTarget& alvo, const Recursos& rec)
{
    const Rotulos& r = rec.rotulos;
    // Both cards as wide as the room between the two cursors, both words at one size, as large as
    // the longer of them allows.
    const float w = r.larguraNao;
    const std::string nao = rec.diz("no"), sim = rec.diz("yes");
    unsigned tamanho = 28;
    while (tamanho > menorLetra
           && std::max(larguraDe(rec, utf8(nao), tamanho), larguraDe(rec, utf8(sim), tamanho)) > w - 12)
        tamanho--;
    if (std::max(larguraDe(rec, utf8(nao), tamanho), larguraDe(rec, utf8(sim), tamanho)) > w - 12)
        throw std::runtime_error("the answers \"" + nao + "\" and \"" + sim + "\" are too wide for their cards");
    return {cartao(alvo, rec, nao, tamanho, r.xNao, w, false), cartao(alvo, rec, sim, tamanho, r.xSim, w, true)};
}

namespace {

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
        dedo.setPosition(
            sf::Vector2f(cx - tamanho * 0.12f + tamanho * 0.42f * std::cos(a), cy + tamanho * 0.42f * std::sin(a)));
        dedo.setFillColor(cor);
        alvo.draw(dedo);
    }
}

}  // namespace

// Return only brings the cursor back to the first answer on a guess: the prints step half the way
// between the two places, alternately a little up and down, so the cursor looks at rest wherever it
// is, and nothing there is labelled or shaped like a control that would offer a choice.
void trilhaDePegadas(sf::RenderTarget& alvo, const Rotulos& r)
{
    const float x0 = sfml::esquerda(r.cursorNao) + sfml::largura(r.cursorNao) / 2;
    const float passo = (sfml::esquerda(r.cursorSim) + sfml::largura(r.cursorSim) / 2 - x0) / 2;
    for (int i = 0; i < 5; i++)
        pegada(alvo, x0 + i * passo, r.centroY + (i % 2 == 0 ? 5.f : -9.f), 34, corPegada);
}

float larguraDaTecla(const Recursos& rec, const sf::String& s, unsigned tamanho)
{
    return std::max(larguraDe(rec, s, tamanho) + 22.f + std::max(0.f, (float(tamanho) - 20) / 2), 38.f);
}

float tecla(sf::RenderTarget& alvo, const Recursos& rec, const sf::String& s, float x, float cy, unsigned tamanho,
            sf::Color cor)
{
    float w = larguraDaTecla(rec, s, tamanho);
    float h = tamanho + 16.f;
    alvo.draw(retanguloRedondo({{x, cy - h / 2}, {w, h}}, 7, corTecla, cor == corTexto ? corTeclaAro : cor, 2));
    escreveEm(alvo, rec, s, tamanho, x + w / 2, cy, cor);
    return x + w;
}

void linhaDeTeclas(sf::RenderTarget& alvo, const Recursos& rec, const std::string& palavras, float cy)
{
    const unsigned tamanho = menorLetra;
    const historia::LinhaDeTeclas itens = historia::separaTeclas(palavras);
    auto mede = [&](const std::pair<std::vector<std::string>, std::string>& item) {
        float w = 0;
        for (const std::string& k : item.first)
            w += larguraDaTecla(rec, utf8(k), tamanho) + 6;
        return w + 6 + larguraDe(rec, utf8(item.second), tamanho);
    };
    float total = 0;
    for (const auto& item : itens)
        total += mede(item);
    // The items stand well apart, closer when a language's words are long.
    const float vaos = float(itens.size() - 1);
    const float entre = vaos > 0 ? std::clamp((largura - 24 - total) / vaos, 20.f, 44.f) : 0.f;
    total += entre * vaos;
    if (total > largura - 20)
        throw std::runtime_error("the row of keys is too wide: \"" + palavras + "\"");
    float x = (largura - total) / 2;
    for (const auto& item : itens) {
        for (const std::string& k : item.first)
            x = tecla(alvo, rec, utf8(k), x, cy, tamanho) + 6;
        exigeLegivel(item.second, tamanho, corNota, corFundo);
        sf::FloatRect b = escreveEm(alvo, rec, utf8(item.second), tamanho, x + 6, cy, corNota, Alinha::esquerda);
        x = sfml::esquerda(b) + sfml::largura(b) + entre;
    }
}
