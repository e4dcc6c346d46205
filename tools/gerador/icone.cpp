// The game's icon (see icone.h).

#include "icone.h"

#include <algorithm>
#include <stdexcept>

// The game's icon for desktop menus: the medallion with a lion's face, on transparency. A face fills
// the disc and reads at a glance; the ring is drawn thick so that it still shows at 48 pixels.
const std::string desenhoDoIcone = "1f981";

void desenhaIcone(const Recursos& rec, const std::string& caminho)
{
    const unsigned lado = 256;
    sf::RenderTexture alvo;
    sf::ContextSettings ajustes;
    ajustes.antialiasingLevel = 4;
    if (!alvo.create(lado, lado, ajustes))
        throw std::runtime_error("cannot create the icon's render texture");
    alvo.clear(sf::Color::Transparent);
    const float c = lado / 2.f, aro = 10, raio = c - aro - 2;
    sf::CircleShape disco(raio, 160);
    disco.setOrigin(raio, raio);
    disco.setPosition(c, c);
    disco.setFillColor(corPainel);
    disco.setOutlineColor(corAro);
    disco.setOutlineThickness(aro);
    alvo.draw(disco);
    desenhaNoMedalhao(alvo, rec, desenhoDoIcone, c, c, raio, raio * 1.62f);
    alvo.display();
    sf::Image img = alvo.getTexture().copyToImage();
    // Blending onto a transparent target darkens the colour of every half-covered edge pixel by its
    // own coverage; undo that so the antialiased rim keeps the ring's colour on any desktop.
    for (unsigned y = 0; y < lado; y++)
        for (unsigned x = 0; x < lado; x++) {
            sf::Color p = img.getPixel(x, y);
            if (p.a == 0 || p.a == 255)
                continue;
            auto sobe = [&](sf::Uint8 v) { return sf::Uint8(std::min(255, v * 255 / p.a)); };
            img.setPixel(x, y, sf::Color(sobe(p.r), sobe(p.g), sobe(p.b), p.a));
        }
    if (!img.saveToFile(caminho))
        throw std::runtime_error("cannot write " + caminho);
}
