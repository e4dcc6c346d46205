// The screens' layouts (see telas.h): where the words, the medallion, the answers and the keys go.

#include "telas.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace {

// The answer band: the strip around the cursor line, kept dark so the yellow cursor stands out.
constexpr float faixaTopo = 440.f;
constexpr float faixaBase = 514.f;

// The medallion stands in the same place and at the same size on every screen, so that the
// picture stays still as the player answers: the words above it make room for it, not the other
// way round.
constexpr float medalhaoX = largura / 2.f;
constexpr float medalhaoY = 292.f;
constexpr float medalhaoRaio = 100.f;
// How far down the words above it may reach: the top of its disc, less a little air.
constexpr float acimaDoMedalhao = medalhaoY - medalhaoRaio - 4.f;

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

// How wide a key cap is drawn around its word.
float larguraDaTecla(const Recursos& rec, const sf::String& s, unsigned tamanho)
{
    return std::max(larguraDe(rec, s, tamanho) + 22.f + std::max(0.f, (float(tamanho) - 20) / 2), 38.f);
}

// A key drawn as a key cap, for the controls.
float tecla(sf::RenderTarget& alvo, const Recursos& rec, const sf::String& s, float x, float cy,
            unsigned tamanho = 20, sf::Color cor = corTexto)
{
    float w = larguraDaTecla(rec, s, tamanho);
    float h = tamanho + 16.f;
    alvo.draw(retanguloRedondo({{x, cy - h / 2}, {w, h}}, 7, corTecla, cor == corTexto ? corTeclaAro : cor, 2));
    escreveEm(alvo, rec, s, tamanho, x + w / 2, cy, cor);
    return x + w;
}

// "[key] what it does", several in a row, centred at cy.
void linhaDeTeclas(sf::RenderTarget& alvo, const Recursos& rec,
                   const std::string& palavras, float cy, unsigned tamanho)
{
    const historia::LinhaDeTeclas itens = historia::separaTeclas(palavras);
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
    if (total > largura - 20)
        throw std::runtime_error("the row of keys is too wide: \"" + palavras + "\"");
    float x = (largura - total) / 2;
    for (const auto& item : itens) {
        for (const std::string& k : item.first)
            x = tecla(alvo, rec, utf8(k), x, cy, tamanho) + 6;
        sf::FloatRect b = escreveEm(alvo, rec, utf8(item.second), tamanho, x + 6, cy, corNota, Alinha::esquerda);
        x = sfml::esquerda(b) + sfml::largura(b) + entre;
    }
}

// A shape's rectangle with the ring drawn around it, `aro` pixels wide, outside it.
sf::FloatRect comAro(sf::FloatRect r, float aro)
{
    return sf::FloatRect({sfml::esquerda(r) - aro, sfml::topo(r) - aro},
                         {sfml::largura(r) + 2 * aro, sfml::altura(r) + 2 * aro});
}

// A label in a pill that starts right of a cursor glyph. A pill hugs its word, so that the "no"
// pill keeps clear of the second cursor; a longer word ("NÃO") is set a little smaller to fit.
// Returns the pill's rectangle, its ring included.
sf::FloatRect pilula(sf::RenderTarget& alvo, const Recursos& rec, const std::string& s, float x, float largura,
            sf::Color cor, sf::Color fundoCor)
{
    const Rotulos& r = rec.rotulos;
    const float h = 40;
    unsigned tamanho = 26;
    float margem = 11;
    float w = larguraDe(rec, utf8(s), tamanho);
    while (w + 2 * margem > largura && tamanho > 20) {
        tamanho--;
        margem = 8;
        w = larguraDe(rec, utf8(s), tamanho);
    }
    if (w + 2 * margem > largura)
        throw std::runtime_error("the answer \"" + s + "\" is too wide for its place");
    alvo.draw(retanguloRedondo({{x, r.centroY - h / 2}, {w + 2 * margem, h}}, h / 2, fundoCor, cor, 2));
    escreveEm(alvo, rec, utf8(s), tamanho, x + margem, r.centroY, cor, Alinha::esquerda);
    return comAro(sf::FloatRect({x, r.centroY - h / 2}, {w + 2 * margem, h}), 2);
}

// The smallest rectangle of whole pixels that holds both.
sf::IntRect emPixels(sf::FloatRect a, sf::FloatRect b)
{
    using sfml::esquerda, sfml::topo, sfml::largura, sfml::altura;
    const int x0 = int(std::floor(std::min(esquerda(a), esquerda(b))));
    const int y0 = int(std::floor(std::min(topo(a), topo(b))));
    const int x1 = int(std::ceil(std::max(esquerda(a) + largura(a), esquerda(b) + largura(b))));
    const int y1 = int(std::ceil(std::max(topo(a) + altura(a), topo(b) + altura(b))));
    return sf::IntRect({x0, y0}, {x1 - x0, y1 - y0});
}

void desenhaIntro(sf::RenderTarget& alvo, const Recursos& rec, const Tela& t, areas::Areas& areas)
{
    fundo(alvo);
    escreveEm(alvo, rec, "Veltrane", 64, largura / 2.f, 46, corOuro);
    // The premise, then which kinds of animals the game knows, above the medallion.
    float y = escreveCentrado(alvo, rec, t.texto, 24, 18, 720, 2, largura / 2.f, 84, corTexto);
    if (!t.nota.empty())
        y = escreveCentrado(alvo, rec, t.nota, 19, 16, 720, 1, largura / 2.f, y, corNota);
    if (y > acimaDoMedalhao)
        throw std::runtime_error("the intro's words reach into its picture");

    // The first illustration in the medallion, the others around it, half on each side.
    std::istringstream nomes(t.desenho);
    std::string principal, nome;
    nomes >> principal;
    std::vector<std::string> outros;
    while (nomes >> nome)
        outros.push_back(nome);
    const float cx = medalhaoX, cy = medalhaoY, raio = medalhaoRaio;
    medalhao(alvo, cx, cy, raio);
    desenhaNoMedalhao(alvo, rec, principal, cx, cy, raio, raio * 1.56f);
    // Three a side bow around the ball; more stand in a zigzag, so that neighbours never touch.
    const float alto = 2 * raio + 20;  // the height the side illustrations spread over
    size_t metade = (outros.size() + 1) / 2;
    for (size_t i = 0; i < outros.size(); i++) {
        bool esquerda = i < metade;
        size_t k = esquerda ? i : i - metade, n = esquerda ? metade : outros.size() - metade;
        float f = n > 1 ? float(k) / (n - 1) : 0.5f;  // 0 at the top of the side, 1 at the bottom
        float passo = n > 1 ? (alto - 74) / (n - 1) : 0;
        float lado = n <= 3 ? 74.f : std::min(74.f, 2 * passo - 8);
        float alcance = (alto - lado) / 2;
        float x = n <= 3 ? 170 + 70 * std::abs(f - 0.5f) * 2 : (k % 2 == 0 ? 130.f : 220.f);
        desenha(alvo, rec, outros[i], esquerda ? x : largura - x, cy - alcance + 2 * alcance * f, lado);
    }

    // How to start, where no one can miss it: a large golden call with the key to press, then the
    // other keys, smaller, below it.
    sf::RectangleShape painel({float(largura), altura - 430.f});
    painel.setPosition({0, 430});
    painel.setFillColor(corFaixa);
    alvo.draw(painel);
    const unsigned grande = 34;
    const historia::ComTecla chamada = historia::separaTecla(rec.diz("start"));
    const sf::String antes = utf8(chamada.antes), depois = utf8(chamada.depois), nomeDaTecla = utf8(chamada.tecla);
    const float wTecla = larguraDaTecla(rec, nomeDaTecla, grande);
    const float entre = 16;
    // Either side of the key may be empty ("[Intro] para empezar"): no gap is kept for it.
    const float wAntes = antes.isEmpty() ? 0 : larguraDe(rec, antes, grande) + entre;
    const float wDepois = depois.isEmpty() ? 0 : entre + larguraDe(rec, depois, grande);
    const float total = wAntes + wTecla + wDepois;
    const float botaoW = total + 64, botaoH = 74, botaoY = 474;
    const sf::FloatRect botao({(largura - botaoW) / 2, botaoY - botaoH / 2}, {botaoW, botaoH});
    alvo.draw(retanguloRedondo(botao, botaoH / 2, corOuroFundo, corOuro, 3));
    // A click anywhere on the call starts the game, as its key does.
    areas.poe(areas::intro, areas::Alvo::comeca, emPixels(comAro(botao, 3), comAro(botao, 3)));
    if (botaoW > largura - 20)
        throw std::runtime_error("the intro's call is too wide: \"" + rec.diz("start") + "\"");
    float x = (largura - total) / 2;
    if (!antes.isEmpty())
        x = sfml::esquerda(escreveEm(alvo, rec, antes, grande, x, botaoY, corOuro, Alinha::esquerda))
            + larguraDe(rec, antes, grande) + entre;
    x = tecla(alvo, rec, nomeDaTecla, x, botaoY, grande, corOuro);
    if (!depois.isEmpty())
        escreveEm(alvo, rec, depois, grande, x + entre, botaoY, corOuro, Alinha::esquerda);
    linhaDeTeclas(alvo, rec, rec.diz("keys-intro"), 558, 18);
}

void desenhaPergunta(sf::RenderTarget& alvo, const Recursos& rec, const Tela& t, int ordem, int possiveis,
                     areas::Areas& areas)
{
    fundo(alvo);
    escreveEm(alvo, rec, utf8(historia::preenche(rec.diz("question"), {{"n", std::to_string(ordem)}})), 17,
              largura / 2.f, 26, corApagada);
    // The question and its hint above the medallion: the largest sizes at which both fit there.
    unsigned tamanho = 38, tamanhoNota = 21;
    auto altura = [&] {
        float h = alturaCentrada(rec, t.texto, tamanho, tamanho, 720, 2);
        if (!t.nota.empty())
            h += 2 + alturaCentrada(rec, t.nota, tamanhoNota, tamanhoNota, 700, 2);
        return h;
    };
    while (44 + altura() > acimaDoMedalhao) {
        if (tamanho > 30)
            tamanho--;
        else if (tamanhoNota > 17)
            tamanhoNota--;
        else
            throw std::runtime_error("the question and its hint reach into the picture: \"" + t.texto + "\"");
    }
    float y = escreveCentrado(alvo, rec, t.texto, tamanho, tamanho, 720, 2, largura / 2.f, 44, corTexto);
    if (!t.nota.empty())
        escreveCentrado(alvo, rec, t.nota, tamanhoNota, tamanhoNota, 700, 2, largura / 2.f, y + 2, corNota);

    medalhao(alvo, medalhaoX, medalhaoY, medalhaoRaio);
    desenhaNoMedalhao(alvo, rec, t.desenho, medalhaoX, medalhaoY, medalhaoRaio, medalhaoRaio * 1.56f);

    faixaDeRespostas(alvo);
    const Rotulos& r = rec.rotulos;
    const sf::FloatRect nao = pilula(alvo, rec, rec.diz("no"), r.xNao, r.larguraNao, corNao, corNaoFundo);
    const sf::FloatRect sim = pilula(alvo, rec, rec.diz("yes"), r.xSim, largura - r.xSim, corSim, corSimFundo);
    const float fimDoSim = sfml::esquerda(sim) + sfml::largura(sim);
    // A click counts on the whole answer the player sees: its pill and the cursor's place before it.
    areas.poe(t.numero, areas::Alvo::nao, emPixels(r.cursorNao, nao));
    areas.poe(t.numero, areas::Alvo::sim, emPixels(r.cursorSim, sim));
    // How close the game is to its guess: the animals still possible at this question.
    // It starts clear of the "yes" pill: a longer "yes" leaves it less room.
    const sf::FloatRect restam =
        escreveEm(alvo, rec, utf8(historia::preenche(rec.diz("possible"), {{"n", std::to_string(possiveis)}})), 19,
                  770, r.centroY, corApagada, Alinha::direita);
    if (sfml::esquerda(restam) < fimDoSim + 16)
        throw std::runtime_error("\"" + rec.diz("possible") + "\" runs into the yes label");

    linhaDeTeclas(alvo, rec, rec.diz("keys-question"), 558, 18);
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
        dedo.setPosition(
            sf::Vector2f(cx - tamanho * 0.12f + tamanho * 0.42f * std::cos(a), cy + tamanho * 0.42f * std::sin(a)));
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
    escreveEm(alvo, rec, utf8(historia::preenche(rec.diz("guess"), {{"n", std::to_string(respostas)}})), 17,
              largura / 2.f, 26, corApagada);
    if (escreveCentrado(alvo, rec, t.texto, 56, 40, 720, 1, largura / 2.f, 44, corOuro) > acimaDoMedalhao)
        throw std::runtime_error("the guess reaches into the picture: \"" + t.texto + "\"");

    const float cx = medalhaoX, cy = medalhaoY, raio = medalhaoRaio;
    medalhao(alvo, cx, cy, raio);
    desenhaNoMedalhao(alvo, rec, t.desenho, cx, cy, raio, raio * 1.56f);
    desenha(alvo, rec, "2728", cx - 146, cy - 80, 50);
    desenha(alvo, rec, "2728", cx + 148, cy + 72, 40);
    if (!t.nota.empty())
        escreveCentrado(alvo, rec, t.nota, 22, 17, 720, 1, cx, cy + raio + 12, corTexto);

    faixaDeRespostas(alvo);
    const Rotulos& r = rec.rotulos;
    trilhaDePegadas(alvo, r);
    // A kind word for a player whose animal is not among the game's: the game neither learns nor
    // restarts, so it promises neither.
    const float direita = largura - 30.f;
    // They start clear of the last paw print, where the cursor stands at "yes".
    const float livre = sfml::esquerda(r.cursorSim) + sfml::largura(r.cursorSim) + 40;
    for (const auto& [nome, tamanho, dy, cor] :
         {std::tuple{"not-yours", 21u, -14.f, corTexto}, std::tuple{"again", 18u, 14.f, corNota}}) {
        const sf::FloatRect b =
            escreveEm(alvo, rec, utf8(rec.diz(nome)), tamanho, direita, r.centroY + dy, cor, Alinha::direita);
        if (sfml::esquerda(b) < livre)
            throw std::runtime_error("the kind words run into the paw prints: \"" + rec.diz(nome) + "\"");
    }

    linhaDeTeclas(alvo, rec, rec.diz("keys-guess"), 558, 18);
}

}  // namespace

sf::Image desenhaTela(const Recursos& rec, const Tela& t, int profundidade, int possiveis, areas::Areas& areas)
{
    sf::RenderTexture alvo;
    if (!sfml::criaAlvo(alvo, largura, altura, sfml::suavizado(4)))
        throw std::runtime_error("cannot create an 800x600 render texture");
    if (t.tipo == Tipo::intro)
        desenhaIntro(alvo, rec, t, areas);
    else if (t.tipo == Tipo::pergunta)
        desenhaPergunta(alvo, rec, t, profundidade, possiveis, areas);
    else
        desenhaPalpite(alvo, rec, t, profundidade - 1);
    alvo.display();
    return alvo.getTexture().copyToImage();
}
