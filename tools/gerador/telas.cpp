// The screens' layouts (see telas.h): where the words, the medallion and the reveal go; the answer
// band and the keys are faixa.h's.

#include "telas.h"

#include "faixa.h"
#include "tracos.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace {

// The medallion stands in the same place and at the same size on every question, so that the
// picture stays still as the player answers: the words above it make room for it, not the other
// way round.
constexpr float medalhaoX = largura / 2.f;
constexpr float medalhaoY = 292.f;
constexpr float medalhaoRaio = 100.f;
// How far down the words above it may reach: the top of its disc, less a little air.
constexpr float acimaDoMedalhao = medalhaoY - medalhaoRaio - 4.f;

// A screen's heading, small and quiet, but still large and light enough for a child to read.
void cabecalho(sf::RenderTarget& alvo, const Recursos& rec, const std::string& texto)
{
    exigeLegivel(texto, menorLetra, corApagada, corFundo);
    escreveEm(alvo, rec, utf8(texto), menorLetra, largura / 2.f, 24, corApagada);
}

// An emoji, or a feature the generator draws itself, in the medallion.
void ilustracao(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome)
{
    if (ehTraco(nome))
        desenhaTraco(alvo, rec, nome, medalhaoX, medalhaoY, medalhaoRaio);
    else
        desenhaNoMedalhao(alvo, rec, nome, medalhaoX, medalhaoY, medalhaoRaio, medalhaoRaio * 1.56f);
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
    escreveEm(alvo, rec, "Veltrane", 60, largura / 2.f, 42, corOuro);
    // The premise, then which kinds of animals the game knows, above the medallion.
    float y = escreveCentrado(alvo, rec, t.texto, 24, menorLetra, 720, 3, largura / 2.f, 80, corTexto);
    if (!t.nota.empty())
        y = escreveCentrado(alvo, rec, t.nota, menorLetra, menorLetra, 720, 1, largura / 2.f, y, corNota);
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
    const float botaoW = total + 64, botaoH = 66, botaoY = 470;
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
    // Two rows of keys: the game's, and the voice's.
    linhaDeTeclas(alvo, rec, rec.diz("keys-intro"), 532);
    linhaDeTeclas(alvo, rec, rec.diz("keys-intro-voice"), 574);
}

void desenhaPergunta(sf::RenderTarget& alvo, const Recursos& rec, const Tela& t, int ordem, int possiveis,
                     areas::Areas& areas)
{
    fundo(alvo);
    cabecalho(alvo, rec, historia::preenche(rec.diz("question"), {{"n", std::to_string(ordem)}}));
    // The question and its hint above the medallion: the largest sizes at which both fit there.
    unsigned tamanho = 38, tamanhoNota = 22;
    auto altura = [&] {
        float h = alturaCentrada(rec, t.texto, tamanho, tamanho, 720, 2);
        if (!t.nota.empty())
            h += 2 + alturaCentrada(rec, t.nota, tamanhoNota, tamanhoNota, 720, 2);
        return h;
    };
    while (42 + altura() > acimaDoMedalhao) {
        if (tamanho > 30)
            tamanho--;
        else if (tamanhoNota > menorLetra)
            tamanhoNota--;
        else
            throw std::runtime_error("the question and its hint reach into the picture: \"" + t.texto + "\"");
    }
    float y = escreveCentrado(alvo, rec, t.texto, tamanho, tamanho, 720, 2, largura / 2.f, 42, corTexto);
    if (!t.nota.empty()) {
        exigeLegivel(t.nota, tamanhoNota, corNota, corFundo);
        escreveCentrado(alvo, rec, t.nota, tamanhoNota, tamanhoNota, 720, 2, largura / 2.f, y + 2, corNota);
    }

    medalhao(alvo, medalhaoX, medalhaoY, medalhaoRaio);
    ilustracao(alvo, rec, t.desenho);

    faixaDeRespostas(alvo);
    const Cartoes cartoes = respostas(alvo, rec);
    const float fimDoSim = sfml::esquerda(cartoes.sim) + sfml::largura(cartoes.sim);
    // A click counts on the whole answer the player sees: its card and the cursor's place before it.
    const Rotulos& r = rec.rotulos;
    areas.poe(t.numero, areas::Alvo::nao, emPixels(r.cursorNao, cartoes.nao));
    areas.poe(t.numero, areas::Alvo::sim, emPixels(r.cursorSim, cartoes.sim));
    // How close the game is to its guess: the animals still possible at this question.
    // It starts clear of the "yes" card: a longer "yes" leaves it less room.
    const std::string restam = historia::preenche(rec.diz("possible"), {{"n", std::to_string(possiveis)}});
    exigeLegivel(restam, menorLetra + 2, corApagada, corFaixa);
    const sf::FloatRect caixa = escreveEm(alvo, rec, utf8(restam), menorLetra + 2, 776, rec.rotulos.centroY, corApagada,
                                          Alinha::direita);
    if (sfml::esquerda(caixa) < fimDoSim + 16)
        throw std::runtime_error("\"" + rec.diz("possible") + "\" runs into the yes card");

    linhaDeTeclas(alvo, rec, rec.diz("keys-question"), 562);
}

// The reveal's celebration, behind the animal: golden rays turning round it and confetti falling
// around it, always the same pieces in the same places so that every guess celebrates alike.
void festa(sf::RenderTarget& alvo, float cx, float cy)
{
    const float pi = 3.14159265f;
    const int raios = 16;
    for (int i = 0; i < raios; i++) {
        const float a0 = (i + 0.25f) * 2 * pi / raios, a1 = (i + 0.75f) * 2 * pi / raios;
        sf::ConvexShape raio(3);
        raio.setPoint(0, {cx + 96 * std::cos((a0 + a1) / 2), cy + 96 * std::sin((a0 + a1) / 2)});
        raio.setPoint(1, {cx + 190 * std::cos(a0), cy + 128 * std::sin(a0)});
        raio.setPoint(2, {cx + 190 * std::cos(a1), cy + 128 * std::sin(a1)});
        raio.setFillColor(sf::Color(corOuro.r, corOuro.g, corOuro.b, i % 2 ? 46 : 78));
        alvo.draw(raio);
    }
    const sf::Color cores[] = {corOuro, corSim, corNao, sf::Color(120, 180, 255), sf::Color(236, 130, 220)};
    unsigned semente = 12345;
    auto sorteio = [&] {
        semente = semente * 1103515245u + 12345u;
        return float((semente >> 8) % 10000) / 10000.f;
    };
    for (int i = 0; i < 46; i++) {
        const float x = 40 + sorteio() * 720, y = 118 + sorteio() * 282;
        const float dx = x - cx, dy = (y - cy) * 1.3f;
        if (dx * dx + dy * dy < 215 * 215)
            continue;  // the animal and its rays stay clear
        sf::RectangleShape papel({12.f + 6 * sorteio(), 6.f});
        papel.setOrigin({papel.getSize().x / 2, 3});
        papel.setPosition({x, y});
        sfml::gira(papel, sorteio() * 180);
        papel.setFillColor(cores[i % 5]);
        alvo.draw(papel);
    }
}

void desenhaPalpite(sf::RenderTarget& alvo, const Recursos& rec, const Tela& t, int respostas)
{
    fundo(alvo);
    cabecalho(alvo, rec, historia::preenche(rec.diz("guess"), {{"n", std::to_string(respostas)}}));
    if (escreveCentrado(alvo, rec, t.texto, 54, 40, 740, 1, largura / 2.f, 40, corOuro) > 124)
        throw std::runtime_error("the guess reaches into the picture: \"" + t.texto + "\"");

    // The animal is the hero: larger than any question's picture, standing out of its medallion,
    // every one with the same area of ink, head or whole body, and a sticker's white edge.
    // It stands a little above the medallion's centre, so that it pops out over the top of the ring
    // while the rest of the ring still frames it.
    const float cx = medalhaoX, cy = 272, raio = 94;
    festa(alvo, cx, cy - 14);
    medalhao(alvo, cx, cy, raio);
    desenhaHeroi(alvo, rec, t.desenho, cx, cy - 30, 22000, 118, 7);
    desenha(alvo, rec, "2728", cx - 176, cy - 92, 58);
    desenha(alvo, rec, "2728", cx + 182, cy + 70, 46);
    desenha(alvo, rec, "2728", cx + 150, cy - 112, 30);
    if (!t.nota.empty()) {
        exigeLegivel(t.nota, 22, corTexto, corFundo);
        escreveCentrado(alvo, rec, t.nota, 22, menorLetra, 740, 1, cx, 396, corTexto);
    }

    faixaDeRespostas(alvo);
    const Rotulos& r = rec.rotulos;
    trilhaDePegadas(alvo, r);
    // A kind word for a player whose animal the game did not find: the game neither learns nor
    // restarts, so it promises neither.
    const float direita = largura - 24.f;
    // They start clear of the last paw print, where the cursor stands at "yes".
    const float livre = sfml::esquerda(r.cursorSim) + sfml::largura(r.cursorSim) + 40;
    for (const auto& [nome, tamanho, dy, cor] :
         {std::tuple{"not-yours", 22u, -15.f, corTexto}, std::tuple{"again", menorLetra, 15.f, corNota}}) {
        exigeLegivel(rec.diz(nome), tamanho, cor, corFaixa);
        const sf::FloatRect b =
            escreveEm(alvo, rec, utf8(rec.diz(nome)), tamanho, direita, r.centroY + dy, cor, Alinha::direita);
        if (sfml::esquerda(b) < livre)
            throw std::runtime_error("the kind words run into the paw prints: \"" + rec.diz(nome) + "\"");
    }

    linhaDeTeclas(alvo, rec, rec.diz("keys-guess"), 562);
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
