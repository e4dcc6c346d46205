// Text set in the game's font (see texto.h).

#include "texto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// Breaks `texto` into lines no wider than `maximo` at character size `tamanho`.
std::vector<sf::String> quebraLinhas(const Recursos& rec, const std::string& texto, unsigned tamanho,
                                     float maximo)
{
    std::vector<sf::String> linhas;
    std::istringstream palavras(texto);
    std::string palavra, atual;
    while (palavras >> palavra) {
        std::string tentativa = atual.empty() ? palavra : atual + " " + palavra;
        if (!atual.empty() && larguraDe(rec, utf8(tentativa), tamanho) > maximo) {
            linhas.push_back(utf8(atual));
            atual = palavra;
        } else {
            atual = tentativa;
        }
    }
    if (!atual.empty())
        linhas.push_back(utf8(atual));
    return linhas;
}

// The shared part of escreveCentrado and alturaCentrada: the lines and the size they fit at.
struct Bloco {
    std::vector<sf::String> linhas;
    unsigned tamanho = 0;
    float passo = 0;
};

Bloco arrumaBloco(const Recursos& rec, const std::string& texto, unsigned tamanho, unsigned minimo, float maximo,
                  int maxLinhas)
{
    Bloco b;
    for (;; tamanho--) {
        b.linhas = quebraLinhas(rec, texto, tamanho, maximo);
        bool cabe = static_cast<int>(b.linhas.size()) <= maxLinhas;
        for (const sf::String& l : b.linhas)
            cabe = cabe && larguraDe(rec, l, tamanho) <= maximo;
        if (cabe) {
            // Even lines read better than a long one and a lone last word: narrow the block
            // while it still takes the same number of lines.
            for (float estreito = maximo - 8; b.linhas.size() > 1; estreito -= 8) {
                std::vector<sf::String> outras = quebraLinhas(rec, texto, tamanho, estreito);
                if (outras.size() != b.linhas.size())
                    break;
                b.linhas = outras;
            }
            break;
        }
        if (tamanho <= minimo)
            throw std::runtime_error("text does not fit: \"" + texto + "\"");
    }
    b.tamanho = tamanho;
    b.passo = std::round(rec.fonte.getLineSpacing(tamanho) * 1.05f);
    return b;
}


// The letter an accented one is drawn on. An accent may reach past its letter ("í" in Lato), but
// it stands above the next word's letters: only the letter's own ink keeps the next word away.
std::uint32_t semAcento(std::uint32_t c)
{
    static const std::map<std::uint32_t, std::uint32_t> letras = [] {
        std::map<std::uint32_t, std::uint32_t> m;
        const std::pair<const char32_t*, char32_t> grupos[] = {
            {U"áàâãä", U'a'}, {U"éèêë", U'e'}, {U"íìîï", U'i'}, {U"óòôõö", U'o'}, {U"úùûü", U'u'}, {U"ñ", U'n'},
            {U"ÁÀÂÃÄ", U'A'}, {U"ÉÈÊË", U'E'}, {U"ÍÌÎÏ", U'I'}, {U"ÓÒÔÕÖ", U'O'}, {U"ÚÙÛÜ", U'U'}, {U"Ñ", U'N'},
        };
        for (const auto& [acentuadas, base] : grupos)
            for (const char32_t* a = acentuadas; *a; a++)
                m[*a] = base;
        return m;
    }();
    auto it = letras.find(c);
    return it == letras.end() ? c : it->second;
}

// Where the ink of a word set in `t` ends, counting only the letter under an accent at its end.
float fimDaTintaDe(const sf::Text& t, const sf::Font& fonte, unsigned tamanho)
{
    const sf::String& s = t.getString();
    const sf::FloatRect g = t.getGlobalBounds();
    const std::uint32_t ultima = s[s.getSize() - 1];
    if (s.getSize() < 2 || semAcento(ultima) == ultima)
        return sfml::esquerda(g) + sfml::largura(g);
    sf::Text antes = t;
    antes.setString(s.substring(0, s.getSize() - 1));
    const sf::FloatRect a = antes.getGlobalBounds();
    const sf::FloatRect letra = fonte.getGlyph(semAcento(ultima), tamanho, false).bounds;
    return std::max(sfml::esquerda(a) + sfml::largura(a),
                    sfml::posicaoDoCaractere(t, s.getSize() - 1).x + sfml::esquerda(letra) + sfml::largura(letra));
}

}  // namespace

sf::String utf8(const std::string& s)
{
    return sf::String::fromUtf8(s.begin(), s.end());
}

Linha::Linha(const sf::Font& fonte, const sf::String& s, unsigned tamanho, sf::Color cor)
{
    // SFML sets a string on the advances of FreeType's hinted glyphs, rounded to whole pixels, and
    // adds the font's kerning pairs with the space; a capital A, whose feet reach the very edge of
    // its advance, is then followed by hardly more than the bare width of a space ("Arabbit").
    // Each word is therefore set on its own, and the next starts one space further on, or further
    // still when the inks of the two words would come closer than an ordinary word space.
    const float espaco = fonte.getGlyph(' ', tamanho, false).advance;
    const float minimo = std::round(0.3f * tamanho);
    float x = 0, fimDaTinta = 0;
    bool primeira = true;
    std::size_t inicio = 0;
    while (inicio <= s.getSize()) {
        std::size_t fim = s.find(" ", inicio);
        if (fim == sf::String::InvalidPos)
            fim = s.getSize();
        if (fim > inicio) {
            sf::Text t = sfml::texto(fonte, s.substring(inicio, fim - inicio), tamanho);
            t.setFillColor(cor);
            const sf::FloatRect b = t.getLocalBounds();
            if (!primeira)
                x = std::max(x, std::round(fimDaTinta + minimo - sfml::esquerda(b)));
            t.setPosition({x, 0});
            const sf::FloatRect g = t.getGlobalBounds();
            if (primeira) {
                limites = g;
            } else {
                const float topo = std::min(sfml::topo(limites), sfml::topo(g));
                const float base =
                    std::max(sfml::topo(limites) + sfml::altura(limites), sfml::topo(g) + sfml::altura(g));
                limites = sf::FloatRect({sfml::esquerda(limites), topo},
                                        {sfml::esquerda(g) + sfml::largura(g) - sfml::esquerda(limites), base - topo});
            }
            fimDaTinta = fimDaTintaDe(t, fonte, tamanho);
            x = sfml::posicaoDoCaractere(t, fim - inicio).x;
            palavras.push_back(t);
            primeira = false;
        }
        // Every space of the string counts, so that two spaces in a row keep their width.
        x += espaco;
        inicio = fim + 1;
    }
}

void Linha::draw(sf::RenderTarget& alvo, sf::RenderStates estados) const
{
    estados.transform *= getTransform();
    for (const sf::Text& t : palavras)
        alvo.draw(t, estados);
}

float larguraDe(const Recursos& rec, const sf::String& s, unsigned tamanho)
{
    return sfml::largura(Linha(rec.fonte, s, tamanho).getLocalBounds());
}

float escreveCentrado(sf::RenderTarget& alvo, const Recursos& rec, const std::string& texto,
                      unsigned tamanho, unsigned minimo, float maximo, int maxLinhas, float centroX,
                      float topo, sf::Color cor)
{
    const Bloco bloco = arrumaBloco(rec, texto, tamanho, minimo, maximo, maxLinhas);
    float y = topo;
    for (const sf::String& l : bloco.linhas) {
        Linha t(rec.fonte, l, bloco.tamanho, cor);
        sf::FloatRect b = t.getLocalBounds();
        t.setPosition(sf::Vector2f(std::round(centroX - sfml::esquerda(b) - sfml::largura(b) / 2), std::round(y)));
        alvo.draw(t);
        y += bloco.passo;
    }
    return y;
}

float alturaCentrada(const Recursos& rec, const std::string& texto, unsigned tamanho, unsigned minimo, float maximo,
                     int maxLinhas)
{
    const Bloco bloco = arrumaBloco(rec, texto, tamanho, minimo, maximo, maxLinhas);
    return bloco.passo * bloco.linhas.size();
}

sf::FloatRect escreveEm(sf::RenderTarget& alvo, const Recursos& rec, const sf::String& s, unsigned tamanho,
                        float x, float y, sf::Color cor, Alinha alinha)
{
    Linha t(rec.fonte, s, tamanho, cor);
    sf::Text maiusculas = sfml::texto(rec.fonte, "H", tamanho);
    sf::FloatRect h = maiusculas.getLocalBounds();
    sf::FloatRect b = t.getLocalBounds();
    float ox = sfml::esquerda(b);
    if (alinha == Alinha::centro)
        ox += sfml::largura(b) / 2;
    else if (alinha == Alinha::direita)
        ox += sfml::largura(b);
    t.setOrigin(sf::Vector2f(ox, sfml::topo(h) + sfml::altura(h) / 2));
    t.setPosition(sf::Vector2f(std::round(x), std::round(y)));
    alvo.draw(t);
    return t.getTransform().transformRect(b);
}

