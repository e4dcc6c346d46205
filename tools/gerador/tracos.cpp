// The features drawn by the generator (see tracos.h). Each is laid out on a square 200 units wide
// centred on the medallion, scaled to its radius; everything stays within 88 units of the centre.

#include "tracos.h"

#include "desenho.h"
#include "paleta.h"
#include "recursos.h"
#include "texto.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

constexpr float pi = 3.14159265f;

// The medallion's own coordinates: units from its centre, 100 to its ring.
struct Plano {
    sf::RenderTarget& alvo;
    float cx, cy, k;

    sf::Vector2f p(float x, float y) const { return {cx + x * k, cy + y * k}; }

    void circulo(float x, float y, float r, sf::Color cor, sf::Color aro = sf::Color::Transparent,
                 float espessura = 0) const
    {
        sf::CircleShape c(r * k, 60);
        c.setOrigin({r * k, r * k});
        c.setPosition(p(x, y));
        c.setFillColor(cor);
        c.setOutlineColor(aro);
        c.setOutlineThickness(espessura * k);
        alvo.draw(c);
    }

    void elipse(float x, float y, float rx, float ry, float graus, sf::Color cor) const
    {
        sf::CircleShape c(ry * k, 60);
        c.setOrigin({ry * k, ry * k});
        c.setScale({rx / ry, 1.f});
        sfml::gira(c, graus);
        c.setPosition(p(x, y));
        c.setFillColor(cor);
        alvo.draw(c);
    }

    // A stroke along `pontos` whose width goes from `w0` at the first point to `w1` at the last:
    // a leg, a blade of grass, a claw.
    void traco(const std::vector<sf::Vector2f>& pontos, float w0, float w1, sf::Color cor) const
    {
        sf::VertexArray v(sf::PrimitiveType::TriangleStrip);
        const size_t n = pontos.size();
        for (size_t i = 0; i < n; i++) {
            const sf::Vector2f a = pontos[i == 0 ? 0 : i - 1], b = pontos[i + 1 < n ? i + 1 : n - 1];
            sf::Vector2f d = b - a;
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            const sf::Vector2f normal = len > 0 ? sf::Vector2f(-d.y / len, d.x / len) : sf::Vector2f(0, 0);
            const float w = (w0 + (w1 - w0) * float(i) / float(n - 1)) / 2;
            v.append(sf::Vertex{p(pontos[i].x + normal.x * w, pontos[i].y + normal.y * w), cor});
            v.append(sf::Vertex{p(pontos[i].x - normal.x * w, pontos[i].y - normal.y * w), cor});
        }
        alvo.draw(v);
        // Round ends where the stroke is wide.
        if (w0 > 4)
            circulo(pontos.front().x, pontos.front().y, w0 / 2, cor);
        if (w1 > 4)
            circulo(pontos.back().x, pontos.back().y, w1 / 2, cor);
    }

    // A filled region between two curves that share their ends, sampled alike.
    void entre(const std::vector<sf::Vector2f>& a, const std::vector<sf::Vector2f>& b, sf::Color cor) const
    {
        sf::VertexArray v(sf::PrimitiveType::TriangleStrip);
        for (size_t i = 0; i < a.size() && i < b.size(); i++) {
            v.append(sf::Vertex{p(a[i].x, a[i].y), cor});
            v.append(sf::Vertex{p(b[i].x, b[i].y), cor});
        }
        alvo.draw(v);
    }
};

// Points on a quadratic curve from a through c to b.
std::vector<sf::Vector2f> curva(sf::Vector2f a, sf::Vector2f c, sf::Vector2f b, int n = 24)
{
    std::vector<sf::Vector2f> pts;
    for (int i = 0; i <= n; i++) {
        const float t = float(i) / n, u = 1 - t;
        pts.push_back(a * (u * u) + c * (2 * u * t) + b * (t * t));
    }
    return pts;
}

// Points on an arc of a circle, from one angle to another in degrees (0 is +x, 90 is down).
std::vector<sf::Vector2f> arco(float x, float y, float r, float de, float ate, int n = 40)
{
    std::vector<sf::Vector2f> pts;
    for (int i = 0; i <= n; i++) {
        const float a = (de + (ate - de) * float(i) / n) * pi / 180;
        pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    return pts;
}

const sf::Color tinta(40, 30, 28);
const sf::Color marrom(120, 78, 48);

// Does it have eight legs? The number itself, in gold: a numeral, not a key to press.
void oito(const Plano& pl, const Recursos& rec)
{
    escreveEm(pl.alvo, rec, "8", unsigned(std::lround(150 * pl.k)), pl.cx, pl.cy, corOuro);
}

// Hooves: a horseshoe, with its nail holes.
void casco(const Plano& pl, const Recursos&)
{
    const sf::Color aco(196, 202, 214), sombra(110, 118, 136);
    pl.traco(arco(0, -4, 50, 140, 400), 34, 34, sombra);
    pl.traco(arco(0, -6, 50, 140, 400), 28, 28, aco);
    for (float a : {170.f, 205.f, 240.f, 300.f, 335.f, 370.f}) {
        const float r = a * pi / 180;
        pl.circulo(50 * std::cos(r), -6 + 50 * std::sin(r), 4, sombra);
    }
    // The heels end square, as a shoe does.
    for (float a : {140.f, 400.f}) {
        const float r = a * pi / 180;
        pl.circulo(50 * std::cos(r), -6 + 50 * std::sin(r), 15, aco);
    }
}

// Fins: a dorsal fin cutting through the waves.
void barbatana(const Plano& pl, const Recursos&)
{
    const sf::Color cinza(132, 150, 176), claro(176, 192, 214);
    pl.entre(curva({-46, 22}, {-20, -50}, {26, -66}), curva({40, 22}, {16, -14}, {26, -66}), cinza);
    pl.entre(curva({-30, 22}, {-12, -36}, {20, -56}), curva({-18, 22}, {-4, -20}, {20, -56}), claro);
    // The sea, in two waves.
    std::vector<sf::Vector2f> topo, base;
    for (int i = 0; i <= 60; i++) {
        const float x = -80 + 160.f * i / 60;
        topo.push_back({x, 18 + 5 * std::sin(x / 9)});
        base.push_back({x, 50 - std::abs(x) * 0.1f});
    }
    pl.entre(topo, base, sf::Color(40, 120, 200));
    for (auto& q : topo)
        q.y += 14;
    pl.traco(topo, 4, 4, sf::Color(120, 190, 240));
}

// Sharp claws: a bird's foot gripping a branch, three toes in front, each with a hooked claw.
void garra(const Plano& pl, const Recursos&)
{
    const sf::Color pele(236, 184, 72), unha(34, 30, 40);
    pl.traco({{-80, 34}, {80, 26}}, 22, 18, marrom);
    pl.traco({{4, -78}, {2, -20}}, 26, 22, pele);
    for (float dx : {-38.f, 0.f, 38.f}) {
        pl.traco(curva({2, -22}, {dx * 0.7f, 0}, {dx, 14}), 17, 13, pele);
        // The claw curls down round the far side of the branch.
        pl.traco(arco(dx + (dx < 0 ? -6 : dx > 0 ? 6 : 0), 28, 16, 200, 110), 10, 0.5f, unha);
    }
    pl.traco(curva({-4, -24}, {-28, -20}, {-44, -36}), 15, 12, pele);
    pl.traco(arco(-50, -28, 12, 240, 150), 9, 0.5f, unha);
}

// A close-up seen through a round window of radius r: whatever was drawn beyond it is covered in the
// medallion's own colour, and a rim frames it.
void janela(const Plano& pl, float r, sf::Color aro)
{
    sf::CircleShape mascara(r * pl.k, 90);
    mascara.setOrigin({r * pl.k, r * pl.k});
    mascara.setPosition(pl.p(0, 0));
    mascara.setFillColor(sf::Color::Transparent);
    mascara.setOutlineColor(corPainel);
    mascara.setOutlineThickness((97 - r) * pl.k);
    pl.alvo.draw(mascara);
    pl.circulo(0, 0, r, sf::Color::Transparent, aro, 5);
}

// Scales: a close-up of skin covered in overlapping rows of them, as on a snake or a fish.
void escamas(const Plano& pl, const Recursos&)
{
    const sf::Color escura(34, 92, 54), media(76, 164, 96), clara(112, 196, 120);
    // From the bottom row up, each row over the one below, so that every scale shows its round edge.
    for (int linha = 7; linha >= 0; linha--) {
        const float y = -96 + linha * 26.f;
        for (int c = -4; c <= 4; c++) {
            const float x = c * 36.f + (linha % 2 ? 18.f : 0.f);
            // Only what the window's rim covers may reach past it.
            if (std::sqrt(x * x + y * y) + 24 > 96)
                continue;
            pl.circulo(x, y, 21, (linha + c + 8) % 3 ? media : clara, escura, 3);
        }
    }
    janela(pl, 70, escura);
}

// A shell on a back: a domed shell with its plates, resting on the ground.
void carapaca(const Plano& pl, const Recursos&)
{
    const sf::Color borda(90, 70, 36), casco(156, 124, 60), placa(192, 160, 84);
    pl.elipse(0, 40, 74, 10, 0, sf::Color(20, 32, 64, 160));
    pl.entre(arco(0, 30, 70, 180, 270), arco(0, 30, 70, 360, 270), borda);
    pl.entre(arco(0, 30, 62, 180, 270), arco(0, 30, 62, 360, 270), casco);
    // The plates: one on top, two either side, and the rim's small ones.
    const float placas[][3] = {{0, -10, 17}, {-34, 4, 14}, {34, 4, 14}, {-20, -26, 0}, {0, 20, 0}};
    for (const auto& q : placas)
        if (q[2] > 0)
            pl.circulo(q[0], q[1], q[2], placa, borda, 3);
    pl.traco({{-70, 30}, {70, 30}}, 10, 10, borda);
    for (int i = -3; i <= 3; i++)
        pl.traco({{i * 19.f, 26}, {i * 19.f, 34}}, 3, 3, casco);
}

// Hopping on big back feet: a trail of hops, with two long feet side by side at every landing.
void pulos(const Plano& pl, const Recursos&)
{
    const sf::Color trilha(220, 228, 246), pe(116, 74, 44);
    const float pousos[] = {-62, 0, 62};
    for (int i = 0; i < 2; i++) {
        const auto pts = curva({pousos[i] + 6, 26}, {(pousos[i] + pousos[i + 1]) / 2, -70}, {pousos[i + 1] - 6, 26}, 30);
        // A dotted arc: every other stretch drawn.
        for (size_t j = 0; j + 2 < pts.size(); j += 4)
            pl.traco({pts[j], pts[j + 1], pts[j + 2]}, 5, 5, trilha);
    }
    for (float x : pousos)
        for (float lado : {-9.f, 9.f}) {
            pl.elipse(x + lado, 42, 6, 18, 0, pe);
            pl.circulo(x + lado, 22, 5, pe);
        }
}

// Stripes: a swatch of striped fur.
void listras(const Plano& pl, const Recursos&)
{
    const sf::Color laranja(238, 146, 40), escura(34, 26, 30);
    pl.alvo.draw([&] {
        sf::ConvexShape forma;
        const auto pts = arco(0, 0, 1, 0, 360, 48);
        forma.setPointCount(pts.size() - 1);
        for (size_t i = 0; i + 1 < pts.size(); i++)
            forma.setPoint(i, pl.p(pts[i].x * 70, pts[i].y * 62));
        forma.setFillColor(laranja);
        forma.setOutlineColor(sf::Color(248, 226, 196));
        forma.setOutlineThickness(4 * pl.k);
        return forma;
    }());
    for (int i = -2; i <= 2; i++) {
        const float x = i * 26.f;
        const float alto = 56 - std::abs(float(i)) * 10;
        pl.traco(curva({x - 6, -alto}, {x + 10, 0}, {x - 4, alto}), 11, 2, escura);
    }
}

// A mane: a close-up of a neck with long hair growing along its top, and nothing else of the animal.
void crina(const Plano& pl, const Recursos&)
{
    const sf::Color pelo(200, 146, 88), cabelo(74, 44, 28), brilho(132, 84, 48);
    // The neck crosses the window from lower left to upper right; only what the window's rim
    // covers reaches past it.
    const sf::Vector2f ao(0.857f, -0.514f), acima(-0.514f, -0.857f);
    pl.traco({ao * -40.f, ao * 40.f}, 96, 96, pelo);
    // The strands start along the neck's upper edge and fall over it.
    for (int i = 0; i < 11; i++) {
        const sf::Vector2f a = ao * (-60.f + 12.f * i) + acima * 40.f;
        pl.traco(curva(a, a - acima * 22.f + ao * 4.f, a - acima * 40.f + ao * 18.f), 18, 3,
                 i % 2 ? brilho : cabelo);
    }
    janela(pl, 70, cabelo);
}

// Barking: a speech bubble with the bark in the player's own language.
void latido(const Plano& pl, const Recursos& rec)
{
    const sf::Color branco(250, 248, 240);
    const sf::String palavra = utf8(rec.diz("woof"));
    unsigned tamanho = unsigned(std::lround(40 * pl.k));
    while (larguraDe(rec, palavra, tamanho) > 124 * pl.k && tamanho > 20)
        tamanho--;
    const float w = 150, h = 84;
    sf::ConvexShape balao;
    const auto pts = arco(0, 0, 1, 0, 360, 48);
    balao.setPointCount(pts.size() - 1);
    for (size_t i = 0; i + 1 < pts.size(); i++)
        balao.setPoint(i, pl.p(pts[i].x * w / 2 + 4, pts[i].y * h / 2 - 10));
    balao.setFillColor(branco);
    pl.alvo.draw(balao);
    pl.entre({{-30, 20}, {-44, 56}}, {{-6, 26}, {-44, 56}}, branco);
    escreveEm(pl.alvo, rec, palavra, tamanho, pl.cx + 4 * pl.k, pl.cy - 10 * pl.k, sf::Color(40, 44, 70));
    // Sound lines on the other side.
    for (int i = 0; i < 3; i++)
        pl.traco(arco(36, 44, 14.f + 10 * i, 10, 60, 10), 4, 4, corOuro);
}

// Grass: a tuft of blades on a little mound of earth.
void capim(const Plano& pl, const Recursos&)
{
    const sf::Color escura(58, 150, 64), clara(118, 200, 86);
    pl.elipse(0, 52, 62, 14, 0, marrom);
    for (int i = -5; i <= 5; i++) {
        const float x = i * 9.f, topo = -64 + std::abs(float(i)) * 7;
        pl.traco(curva({x, 50}, {x * 1.2f, 0}, {x * 1.7f + (i % 2 ? 5.f : -5.f), topo}), 11, 1,
                 i % 2 ? clara : escura);
    }
}

// Bigger than a grown-up: a grown-up beside a question mark that stands taller.
void maisAlto(const Plano& pl, const Recursos& rec)
{
    const float chao = 58;
    desenha(pl.alvo, rec, "1f9cd", pl.cx - 34 * pl.k, pl.cy + (chao - 42) * pl.k, 84 * pl.k);
    // The grown-up's height, and how far above it the animal reaches.
    pl.traco({{-70, chao - 86}, {70, chao - 86}}, 3, 3, sf::Color(220, 228, 246, 170));
    escreveEm(pl.alvo, rec, "?", unsigned(std::lround(150 * pl.k)), pl.cx + 34 * pl.k, pl.cy - 8 * pl.k, corOuro);
    pl.traco({{-70, chao}, {70, chao}}, 4, 4, sf::Color(220, 228, 246));
}

// Shaped like a cat: the outline of a cat's head, pointed ears and whiskers, with no face of its own.
void gato(const Plano& pl, const Recursos&)
{
    const sf::Color linha(236, 226, 200);
    pl.traco(arco(0, 12, 52, -30, 210, 60), 8, 8, linha);
    pl.traco({{-45, -14}, {-50, -66}, {-14, -38}}, 8, 8, linha);
    pl.traco({{45, -14}, {50, -66}, {14, -38}}, 8, 8, linha);
    pl.traco({{-14, -38}, {14, -38}}, 8, 8, linha);
    for (float lado : {-1.f, 1.f})
        for (float dy : {-8.f, 8.f})
            pl.traco({{lado * 20, 20}, {lado * 80, 16 + dy * 2}}, 4, 2, linha);
}

// Shaped like a dog: the outline of a dog's head in profile, long snout and pointed ear.
void cachorro(const Plano& pl, const Recursos&)
{
    const sf::Color linha(236, 226, 200);
    pl.traco({{-44, 72}, {-52, 16}, {-44, -26}, {-30, -44}, {-22, -84}, {0, -44}, {20, -36}, {38, -20},
              {74, -12}, {82, 0}, {74, 12}, {44, 16}, {22, 34}, {8, 72}},
             8, 8, linha);
    pl.circulo(78, -2, 8, linha);
    pl.circulo(14, -20, 6, linha);
}

}  // namespace

void desenhaTraco(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
                  float raio)
{
    static const std::map<std::string, std::function<void(const Plano&, const Recursos&)>> tracos = {
        {"@oito", oito}, {"@casco", casco}, {"@barbatana", barbatana}, {"@garra", garra},
        {"@escamas", escamas}, {"@carapaca", carapaca}, {"@pulos", pulos}, {"@listras", listras},
        {"@crina", crina}, {"@latido", latido}, {"@capim", capim}, {"@altura", maisAlto},
        {"@gato", gato}, {"@cachorro", cachorro},
    };
    const auto t = tracos.find(nome);
    if (t == tracos.end())
        throw std::runtime_error("the generator draws no feature called " + nome);
    t->second(Plano{alvo, cx, cy, raio / 100.f}, rec);
}
