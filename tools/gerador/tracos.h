#ifndef VELTRANE_TRACOS_H
#define VELTRANE_TRACOS_H

// The features a question asks about that no emoji shows, drawn by the generator itself: a
// horseshoe, a fin, a talon, scales, a shell, a hop trail, stripes, a mane, a bark, grass, a
// grown-up beside something taller, the number eight.

#include <SFML/Graphics.hpp>

#include <set>
#include <string>

struct Recursos;

// A story names one of these where it would name an emoji ("@casco"); the rest of its line is the same.
inline const std::set<std::string> tracosDoGerador = {
    "@oito", "@casco", "@barbatana", "@garra", "@escamas", "@carapaca", "@pulos",
    "@listras", "@crina", "@latido", "@capim", "@altura", "@gato", "@cachorro",
};

inline bool ehTraco(const std::string& nome) { return !nome.empty() && nome[0] == '@'; }

// Draws the feature `nome` inside a medallion of radius `raio` centred at (cx, cy), clear of its ring.
void desenhaTraco(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
                  float raio);

#endif
