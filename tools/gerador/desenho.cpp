// The drawing primitives: text, illustrations, the medallion (see desenho.h).

#include "desenho.h"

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

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminancia(sf::Color c)
{
    auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// How far apart two luminances read, 1 (the same) to 21 (black on white).
double contraste(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// How far around an illustration's square its halo may reach, in texture pixels.
constexpr unsigned margemDoHalo = 40;

// Pixels fainter than this are the SVG's antialiasing fringe, not ink.
constexpr std::uint8_t alfaDeTinta = 8;

// The squared distance of a row or column of samples to the nearest ink, given each sample's own
// (0 on ink, a huge number elsewhere): the lower envelope of parabolas, in one pass each way.
void distancia1D(std::vector<double>& f, std::vector<int>& v, std::vector<double>& z)
{
    const int n = static_cast<int>(f.size());
    const double infinito = 1e30;
    std::vector<double> d(n);
    int k = 0;
    v[0] = 0;
    z[0] = -infinito;
    z[1] = infinito;
    auto corte = [&](int q, int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p); };
    for (int q = 1; q < n; q++) {
        double s = corte(q, v[k]);
        while (s <= z[k]) {
            k--;
            s = corte(q, v[k]);
        }
        k++;
        v[k] = q;
        z[k] = s;
        z[k + 1] = infinito;
    }
    k = 0;
    for (int q = 0; q < n; q++) {
        while (z[k + 1] < q)
            k++;
        d[q] = double(q - v[k]) * (q - v[k]) + f[v[k]];
    }
    f = d;
}

// Each pixel's squared distance, in pixels, to the nearest pixel that is at least half ink, over the
// picture and a margin of `margemDoHalo` pixels all round it, where a halo may reach.
std::vector<double> distanciaATinta(const sf::Image& img)
{
    const unsigned m = margemDoHalo;
    const sf::Vector2u t(img.getSize().x + 2 * m, img.getSize().y + 2 * m);
    const unsigned n = std::max(t.x, t.y);
    std::vector<double> dist(t.x * t.y, 1e20), f;
    std::vector<int> v(n + 1);
    std::vector<double> z(n + 2);
    for (unsigned y = 0; y < img.getSize().y; y++)
        for (unsigned x = 0; x < img.getSize().x; x++)
            if (sfml::pixel(img, x, y).a >= 128)
                dist[(y + m) * t.x + x + m] = 0;
    for (unsigned x = 0; x < t.x; x++) {
        f.assign(t.y, 0);
        for (unsigned y = 0; y < t.y; y++)
            f[y] = dist[y * t.x + x];
        distancia1D(f, v, z);
        for (unsigned y = 0; y < t.y; y++)
            dist[y * t.x + x] = f[y];
    }
    for (unsigned y = 0; y < t.y; y++) {
        f.assign(dist.begin() + y * t.x, dist.begin() + (y + 1) * t.x);
        distancia1D(f, v, z);
        std::copy(f.begin(), f.end(), dist.begin() + y * t.x);
    }
    return dist;
}

// A dark illustration's halo `largura` texture pixels wide: its shape grown by that much all
// round, in one flat colour with a smooth edge.
const sf::Texture& haloDe(const Desenho& d, float largura)
{
    const int chave = static_cast<int>(std::lround(largura * 4));
    auto feito = d.halos.find(chave);
    if (feito != d.halos.end())
        return feito->second;
    const float r = chave / 4.f;
    if (r > margemDoHalo - 2)
        throw std::runtime_error("a halo too wide for its margin");
    sf::Image img;
    sfml::criaImagem(img, d.lado.x, d.lado.y, sf::Color::Transparent);
    for (unsigned y = 0; y < d.lado.y; y++)
        for (unsigned x = 0; x < d.lado.x; x++) {
            const float cobre = std::clamp(r + 0.5f - float(std::sqrt(d.distancia[y * d.lado.x + x])), 0.f, 1.f);
            sfml::pinta(img, x, y, sf::Color(255, 255, 255, static_cast<std::uint8_t>(std::lround(cobre * 255))));
        }
    sf::Texture& tex = d.halos[chave];
    if (!tex.loadFromImage(img))
        throw std::runtime_error("cannot make a texture of a halo");
    tex.setSmooth(true);
    if (!tex.generateMipmap())
        throw std::runtime_error("cannot make the mipmaps of a halo");
    return tex;
}

// Draws an illustration with the centre of its ink at (cx, cy), scaled by `escala`; a dark one gets
// a flat halo `halo` pixels wide first, so that it stands out on the medallion.
void poeDesenho(sf::RenderTarget& alvo, const Desenho& d, float cx, float cy, float escala, float halo)
{
    auto sprite = [&](const sf::Texture& tex) {
        sf::Sprite s(tex);
        s.setOrigin(sf::Vector2f(sfml::esquerda(d.tinta) + sfml::largura(d.tinta) / 2,
                                 sfml::topo(d.tinta) + sfml::altura(d.tinta) / 2));
        s.setScale({escala, escala});
        s.setPosition({cx, cy});
        return s;
    };
    if (halo > 0 && !d.distancia.empty()) {
        sf::Sprite s = sprite(haloDe(d, halo / escala));
        s.setOrigin(s.getOrigin() + sf::Vector2f(margemDoHalo, margemDoHalo));
        s.setColor(corHalo);
        alvo.draw(s);
    }
    alvo.draw(sprite(d.textura));
}

// How wide the halo of a dark illustration is drawn in a medallion of this radius.
float larguraDoHalo(float raio)
{
    return std::max(2.f, raio / 24);
}

}  // namespace

sf::String utf8(const std::string& s)
{
    return sf::String::fromUtf8(s.begin(), s.end());
}

sf::ConvexShape retanguloRedondo(sf::FloatRect r, float raio, sf::Color preenchimento,
                                 sf::Color aro, float espessura)
{
    const int passos = 10;
    sf::ConvexShape forma(4 * passos);
    const float pi = 3.14159265f;
    sf::Vector2f centros[4] = {{sfml::esquerda(r) + sfml::largura(r) - raio, sfml::topo(r) + raio},
                               {sfml::esquerda(r) + sfml::largura(r) - raio, sfml::topo(r) + sfml::altura(r) - raio},
                               {sfml::esquerda(r) + raio, sfml::topo(r) + sfml::altura(r) - raio},
                               {sfml::esquerda(r) + raio, sfml::topo(r) + raio}};
    for (int canto = 0; canto < 4; canto++)
        for (int i = 0; i < passos; i++) {
            float a = (canto - 1) * pi / 2 + i * (pi / 2) / (passos - 1);
            forma.setPoint(canto * passos + i,
                           {centros[canto].x + raio * std::cos(a), centros[canto].y + raio * std::sin(a)});
        }
    forma.setFillColor(preenchimento);
    forma.setOutlineColor(aro);
    forma.setOutlineThickness(espessura);
    return forma;
}

namespace {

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

std::unique_ptr<Desenho> carregaDesenho(const std::string& arquivo)
{
    sf::Image img;
    if (!img.loadFromFile(arquivo))
        throw std::runtime_error("cannot load the illustration " + arquivo);
    auto d = std::make_unique<Desenho>();
    const sf::Vector2u t = img.getSize();
    unsigned x0 = t.x, y0 = t.y, x1 = 0, y1 = 0;
    for (unsigned y = 0; y < t.y; y++)
        for (unsigned x = 0; x < t.x; x++)
            if (sfml::pixel(img, x, y).a > alfaDeTinta) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < x0)
        throw std::runtime_error("the illustration " + arquivo + " is empty");
    d->tinta = sf::FloatRect({float(x0), float(y0)}, {float(x1 + 1 - x0), float(y1 + 1 - y0)});
    const sf::Vector2f centro(sfml::esquerda(d->tinta) + sfml::largura(d->tinta) / 2,
                              sfml::topo(d->tinta) + sfml::altura(d->tinta) / 2);

    // The farthest ink from the centre says how large it may be drawn inside a circle; the share of
    // ink that hardly differs from the medallion says whether it needs a light halo to be seen.
    const double fundoDoMedalhao = luminancia(corPainel);
    double tinta = 0, apagada = 0;
    for (unsigned y = y0; y <= y1; y++)
        for (unsigned x = x0; x <= x1; x++) {
            const sf::Color c = sfml::pixel(img, x, y);
            if (c.a <= alfaDeTinta)
                continue;
            // The pixel's far corner, so that the circle holds every pixel whole.
            float dx = std::abs(x + 0.5f - centro.x) + 0.5f, dy = std::abs(y + 0.5f - centro.y) + 0.5f;
            d->raioTinta = std::max(d->raioTinta, std::sqrt(dx * dx + dy * dy));
            tinta += c.a;
            if (contraste(luminancia(c), fundoDoMedalhao) < 2.0)
                apagada += c.a;
        }
    d->escuro = apagada > 0.75 * tinta;
    d->lado = sf::Vector2u(t.x + 2 * margemDoHalo, t.y + 2 * margemDoHalo);
    if (d->escuro)
        d->distancia = distanciaATinta(img);
    if (!d->textura.loadFromImage(img))
        throw std::runtime_error("cannot make a texture of " + arquivo);
    d->textura.setSmooth(true);
    if (!d->textura.generateMipmap())
        throw std::runtime_error("cannot make the mipmaps of " + arquivo);
    return d;
}

void desenha(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
             float lado)
{
    const Desenho& d = *rec.desenhos.at(nome);
    poeDesenho(alvo, d, cx, cy, lado / std::max(sfml::largura(d.tinta), sfml::altura(d.tinta)), 0);
}

void desenhaNoMedalhao(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx,
                       float cy, float raio, float lado)
{
    const Desenho& d = *rec.desenhos.at(nome);
    const float halo = d.escuro ? larguraDoHalo(raio) : 0.f;
    const float livre = raio - std::max(4.f, raio * 0.07f) - halo;
    const float escala = std::min(lado / std::max(sfml::largura(d.tinta), sfml::altura(d.tinta)), livre / d.raioTinta);
    poeDesenho(alvo, d, cx, cy, escala, halo);
}

void desenhaNoDisco(sf::RenderTarget& alvo, const Recursos& rec, const std::string& nome, float cx, float cy,
                    float raio)
{
    const Desenho& d = *rec.desenhos.at(nome);
    poeDesenho(alvo, d, cx, cy, raio / d.raioTinta, 0);
}

void fundo(sf::RenderTarget& alvo)
{
    // A soft vertical fade; a few flat bands keep the PNG small.
    alvo.clear(corFundo);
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
