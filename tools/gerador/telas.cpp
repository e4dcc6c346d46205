// The screens' layouts (see telas.h): where the words, the medallion, the answers and the keys go.

#include "telas.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// The answer band: the strip around the cursor line, kept dark so the yellow cursor stands out.
constexpr float faixaTopo = 440.f;
constexpr float faixaBase = 514.f;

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
    almofada.setOrigin(almofada.getRadius(), almofada.getRadius());
    almofada.setScale(0.9f, 1.15f);
    almofada.setPosition(cx - tamanho * 0.12f, cy);
    almofada.setFillColor(cor);
    alvo.draw(almofada);
    const float pi = 3.14159265f;
    for (float graus : {-57.f, -20.f, 20.f, 57.f}) {
        const float a = graus * pi / 180;
        sf::CircleShape dedo(tamanho * 0.12f, 24);
        dedo.setOrigin(dedo.getRadius(), dedo.getRadius());
        dedo.setPosition(cx - tamanho * 0.12f + tamanho * 0.42f * std::cos(a), cy + tamanho * 0.42f * std::sin(a));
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
    const float x0 = r.cursorNao.left + r.cursorNao.width / 2;
    const float passo = (r.cursorSim.left + r.cursorSim.width / 2 - x0) / 2;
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

}  // namespace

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
