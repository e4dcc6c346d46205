// The shapes the screens are built of (see formas.h).

#include "formas.h"

#include "paleta.h"
#include "sfml.h"

#include <cmath>

sf::FloatRect comAro(sf::FloatRect r, float aro)
{
    return sf::FloatRect({sfml::esquerda(r) - aro, sfml::topo(r) - aro},
                         {sfml::largura(r) + 2 * aro, sfml::altura(r) + 2 * aro});
}

// Builds the outline as one convex shape of 40 points, ten on each corner's quarter-circle, each
// arc running clockwise on screen. Its ring is drawn outside `r`, which is why comAro grows the
// box by the ring's width.
sf::ConvexShape retanguloRedondo(sf::FloatRect r, float raio, sf::Color preenchimento,
                                 sf::Color aro, float espessura)
{
    const int passos = 10;
    sf::ConvexShape forma(4 * passos);
    const float pi = 3.14159265f;
    // Each corner's arc centre sits `raio` inside both of that corner's sides, starting at the top
    // right; a `raio` above half the width or height makes the arcs overlap.
    sf::Vector2f centros[4] = {{sfml::esquerda(r) + sfml::largura(r) - raio, sfml::topo(r) + raio},
                               {sfml::esquerda(r) + sfml::largura(r) - raio, sfml::topo(r) + sfml::altura(r) - raio},
                               {sfml::esquerda(r) + raio, sfml::topo(r) + sfml::altura(r) - raio},
                               {sfml::esquerda(r) + raio, sfml::topo(r) + raio}};
    for (int canto = 0; canto < 4; canto++)
        for (int i = 0; i < passos; i++) {
            // Corner 0 spans -90° to 0°, corner 1 spans 0° to 90°, and so on. Both ends of each
            // arc are included, so the straight sides join one arc's last point to the next arc's
            // first.
            float a = (canto - 1) * pi / 2 + i * (pi / 2) / (passos - 1);
            forma.setPoint(canto * passos + i,
                           {centros[canto].x + raio * std::cos(a), centros[canto].y + raio * std::sin(a)});
        }
    forma.setFillColor(preenchimento);
    forma.setOutlineColor(aro);
    forma.setOutlineThickness(espessura);
    return forma;
}

void fundo(sf::RenderTarget& alvo)
{
    // A soft vertical fade; a few flat bands keep the PNG small.
    alvo.clear(corFundo);
    // The top pair of vertices and the bottom pair take different colours, so the fill fades
    // vertically across the whole screen.
    sf::VertexArray degrade(sf::PrimitiveType::TriangleStrip, 4);
    sf::Color topo = corFundo;
    degrade[0] = sf::Vertex{sf::Vector2f(0, 0), topo};
    degrade[1] = sf::Vertex{sf::Vector2f(float(largura), 0), topo};
    degrade[2] = sf::Vertex{sf::Vector2f(0, float(altura)), corFundoBaixo};
    degrade[3] = sf::Vertex{sf::Vector2f(float(largura), float(altura)), corFundoBaixo};
    alvo.draw(degrade);
}

void medalhao(sf::RenderTarget& alvo, float cx, float cy, float raio)
{
    // The glow is 18 pixels wider than the disc and drawn first. The disc then covers its middle,
    // leaving an 18 pixel faint ring that the disc's 3 pixel outline partly overlaps.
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

