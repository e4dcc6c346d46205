// The game's icon (see icone.h).

#include "icone.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

// The game's icon, for desktop menus and the game's window: a lion's face on a golden disc with a
// thin night-blue rim. Desktops show it as small as 16 pixels, where a dark disc and the lion's dark
// mane ran together into one blot: on gold, the mane stands out as a dark ring round the face, and
// the face fills the disc so that it keeps as many pixels as it can. The rim keeps the disc's
// edge on a light desktop; on a dark one the gold does.
const std::string desenhoDoIcone = "1f981";

void desenhaIcone(const Recursos& rec, unsigned lado, const std::string& caminho)
{
    sf::RenderTexture alvo;
    if (!sfml::criaAlvo(alvo, lado, lado, sfml::suavizado(4)))
        throw std::runtime_error("cannot create the icon's render texture");
    alvo.clear(sf::Color::Transparent);
    const float c = lado / 2.f, aro = std::max(1.f, lado / 40.f), raio = c - aro - lado / 128.f;
    sf::CircleShape disco(raio, 160);
    disco.setOrigin({raio, raio});
    disco.setPosition({c, c});
    disco.setFillColor(corOuro);
    disco.setOutlineColor(corFundo);
    disco.setOutlineThickness(aro);
    alvo.draw(disco);
    desenhaNoDisco(alvo, rec, desenhoDoIcone, c, c, raio * 0.9f);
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
