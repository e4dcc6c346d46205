#ifndef VELTRANE_SFML_H
#define VELTRANE_SFML_H

// SFML 2.5, 2.6 and 3, from one source: the few calls that SFML 3 spells differently, written once
// here, so that this is the only place that asks which SFML it is. Everywhere else the game, its
// tools, tests and benchmarks use what all three have alike: keys as `sf::Keyboard::Key::Enter`
// (SFML 2.5 already has Enter), positions, sizes and rectangles made from vectors
// (`setPosition({x, y})`, `sf::IntRect({x, y}, {w, h})`, `contains(sf::Vector2i(x, y))`),
// `std::uint8_t`, strips of triangles, a sprite made from its texture, and every loader's result
// looked at.

#include <SFML/Audio.hpp>
#include <SFML/Config.hpp>
#include <SFML/Graphics.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#if SFML_VERSION_MAJOR >= 3
#define VELTRANE_SFML3 1
#else
#define VELTRANE_SFML3 0
#endif

namespace sfml {

// A rectangle's edges: left, top, width and height in SFML 2, a position and a size in SFML 3.
#if VELTRANE_SFML3
template <typename T> T esquerda(const sf::Rect<T>& r) { return r.position.x; }
template <typename T> T topo(const sf::Rect<T>& r) { return r.position.y; }
template <typename T> T largura(const sf::Rect<T>& r) { return r.size.x; }
template <typename T> T altura(const sf::Rect<T>& r) { return r.size.y; }
#else
template <typename T> T esquerda(const sf::Rect<T>& r) { return r.left; }
template <typename T> T topo(const sf::Rect<T>& r) { return r.top; }
template <typename T> T largura(const sf::Rect<T>& r) { return r.width; }
template <typename T> T altura(const sf::Rect<T>& r) { return r.height; }
#endif

// A text in `fonte`: SFML 3 has no text without a font, and takes the font first.
inline sf::Text texto(const sf::Font& fonte, const sf::String& s, unsigned tamanho)
{
#if VELTRANE_SFML3
    return sf::Text(fonte, s, tamanho);
#else
    return sf::Text(s, fonte, tamanho);
#endif
}

// Fonts are opened (SFML 3) or loaded (SFML 2); either way the bytes or the file must outlive the
// font, which reads its glyphs from them as they are needed.
inline bool abreFonte(sf::Font& fonte, const std::string& arquivo)
{
#if VELTRANE_SFML3
    return fonte.openFromFile(arquivo);
#else
    return fonte.loadFromFile(arquivo);
#endif
}
inline bool abreFonte(sf::Font& fonte, const void* bytes, std::size_t tamanho)
{
#if VELTRANE_SFML3
    return fonte.openFromMemory(bytes, tamanho);
#else
    return fonte.loadFromMemory(bytes, tamanho);
#endif
}

// Where the i-th character of a text starts, in the text's coordinates. SFML 3.1 deprecates this
// for its shaped glyphs; for one line in one script, such as the cursor, it gives the same place.
inline sf::Vector2f posicaoDoCaractere(const sf::Text& t, std::size_t i)
{
#if VELTRANE_SFML3
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    return t.findCharacterPos(i);
#if VELTRANE_SFML3
#pragma GCC diagnostic pop
#endif
}

// Pixels are addressed by a vector in SFML 3.
inline sf::Color pixel(const sf::Image& img, unsigned x, unsigned y)
{
#if VELTRANE_SFML3
    return img.getPixel({x, y});
#else
    return img.getPixel(x, y);
#endif
}
inline void pinta(sf::Image& img, unsigned x, unsigned y, sf::Color cor)
{
#if VELTRANE_SFML3
    img.setPixel({x, y}, cor);
#else
    img.setPixel(x, y, cor);
#endif
}

// An image of one colour, and a render texture, of a given size: resized in SFML 3, created in 2.
inline void criaImagem(sf::Image& img, unsigned w, unsigned h, sf::Color cor = sf::Color::Black)
{
#if VELTRANE_SFML3
    img.resize({w, h}, cor);
#else
    img.create(w, h, cor);
#endif
}
inline bool criaAlvo(sf::RenderTexture& alvo, unsigned w, unsigned h, const sf::ContextSettings& ajustes = sf::ContextSettings())
{
#if VELTRANE_SFML3
    return alvo.resize({w, h}, ajustes);
#else
    return alvo.create(w, h, ajustes);
#endif
}

// A texture of w × h pixels, its contents undefined until they are filled in: resized in SFML 3,
// created in 2.
inline bool criaTextura(sf::Texture& t, unsigned w, unsigned h)
{
#if VELTRANE_SFML3
    return t.resize({w, h});
#else
    return t.create(w, h);
#endif
}

// Context settings asking for n samples per pixel (antialiasing is spelt with a capital A in SFML 3).
inline sf::ContextSettings suavizado(unsigned n)
{
    sf::ContextSettings ajustes;
#if VELTRANE_SFML3
    ajustes.antiAliasingLevel = n;
#else
    ajustes.antialiasingLevel = n;
#endif
    return ajustes;
}

// A window of w × h pixels with the desktop's usual decorations, on the current display.
inline void abreJanela(sf::RenderWindow& janela, unsigned w, unsigned h, const std::string& titulo,
                       const sf::ContextSettings& ajustes)
{
#if VELTRANE_SFML3
    janela.create(sf::VideoMode({w, h}, 32), titulo, sf::Style::Default, sf::State::Windowed, ajustes);
#else
    janela.create(sf::VideoMode(w, h, 32), titulo, sf::Style::Default, ajustes);
#endif
}

// A window without decorations at the given place and size: laid over a whole screen, it is the
// game's fullscreen on that screen. (SFML's own fullscreen always takes the desktop's main screen,
// and changes its video mode where the desktop's differs.)
inline void abreSemMoldura(sf::RenderWindow& janela, sf::Vector2i lugar, unsigned w, unsigned h,
                           const std::string& titulo, const sf::ContextSettings& ajustes)
{
#if VELTRANE_SFML3
    janela.create(sf::VideoMode({w, h}, 32), titulo, sf::Style::None, sf::State::Windowed, ajustes);
#else
    janela.create(sf::VideoMode(w, h, 32), titulo, sf::Style::None, ajustes);
#endif
    janela.setPosition(lugar);
}

// The window system's own handle of a window (an X window id, a Windows HWND).
inline sf::WindowHandle alcaDe(const sf::Window& janela)
{
#if VELTRANE_SFML3
    return janela.getNativeHandle();
#else
    return janela.getSystemHandle();
#endif
}

// The desktop's main screen as SFML sees it, for a desktop that lists no screens of its own.
inline sf::Vector2u tamanhoDoDesktop()
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
#if VELTRANE_SFML3
    return desktop.size;
#else
    return {desktop.width, desktop.height};
#endif
}

// One event of the window, as the game tells them apart: SFML 3 makes each kind of event a type of
// its own, SFML 2 one union with a tag.
struct Evento {
    enum class Tipo {
        fechamento,  // the window's close button
        clique,      // the left mouse button pressed (a tap on a touch screen arrives as one)
        movimento,   // the pointer moved over the window
        tecla,       // a key pressed, for the one-off actions that are not the game's rules
        outro
    };
    Tipo tipo = Tipo::outro;
    sf::Vector2i posicao;  // clique, movimento: where, in the window's pixels
    sf::Keyboard::Key tecla = sf::Keyboard::Key::Unknown;  // tecla: which
};

// The next of the window's pending events, or none when there are no more.
inline std::optional<Evento> proximoEvento(sf::Window& janela)
{
    Evento e;
#if VELTRANE_SFML3
    const std::optional evento = janela.pollEvent();
    if (!evento)
        return std::nullopt;
    if (evento->is<sf::Event::Closed>()) {
        e.tipo = Evento::Tipo::fechamento;
    } else if (const auto* b = evento->getIf<sf::Event::MouseButtonPressed>()) {
        if (b->button == sf::Mouse::Button::Left) {
            e.tipo = Evento::Tipo::clique;
            e.posicao = b->position;
        }
    } else if (const auto* m = evento->getIf<sf::Event::MouseMoved>()) {
        e.tipo = Evento::Tipo::movimento;
        e.posicao = m->position;
    } else if (const auto* k = evento->getIf<sf::Event::KeyPressed>()) {
        e.tipo = Evento::Tipo::tecla;
        e.tecla = k->code;
    }
#else
    sf::Event evento;
    if (!janela.pollEvent(evento))
        return std::nullopt;
    if (evento.type == sf::Event::Closed) {
        e.tipo = Evento::Tipo::fechamento;
    } else if (evento.type == sf::Event::MouseButtonPressed) {
        if (evento.mouseButton.button == sf::Mouse::Left) {
            e.tipo = Evento::Tipo::clique;
            e.posicao = sf::Vector2i(evento.mouseButton.x, evento.mouseButton.y);
        }
    } else if (evento.type == sf::Event::MouseMoved) {
        e.tipo = Evento::Tipo::movimento;
        e.posicao = sf::Vector2i(evento.mouseMove.x, evento.mouseMove.y);
    } else if (evento.type == sf::Event::KeyPressed) {
        e.tipo = Evento::Tipo::tecla;
        e.tecla = evento.key.code;
    }
#endif
    return e;
}

// The window's icon, from a picture.
inline void poeIcone(sf::Window& janela, const sf::Image& icone)
{
#if VELTRANE_SFML3
    janela.setIcon(icone.getSize(), icone.getPixelsPtr());
#else
    janela.setIcon(icone.getSize().x, icone.getSize().y, icone.getPixelsPtr());
#endif
}

// Rotation in degrees: a plain number in SFML 2, an angle in SFML 3.
inline void gira(sf::Transformable& t, float graus)
{
#if VELTRANE_SFML3
    t.setRotation(sf::degrees(graus));
#else
    t.setRotation(graus);
#endif
}

// A sound file decoded into memory: its samples, interleaved, and how they are to be played. SFML 3
// also names each channel's place.
struct Amostras {
    std::vector<std::int16_t> valores;
    unsigned canais = 0;
    unsigned taxa = 0;  // samples per second, per channel
#if VELTRANE_SFML3
    std::vector<sf::SoundChannel> mapa;
#endif
};

// Reads the whole of an opened sound file into `a`, if it holds at most `maximo` samples; false
// with `motivo` otherwise. The reading is the same in every SFML; only the channels' places differ.
inline bool decodifica(sf::InputSoundFile& arquivo, std::uint64_t maximo, Amostras& a, std::string& motivo)
{
    const std::uint64_t total = arquivo.getSampleCount();
    if (arquivo.getChannelCount() == 0 || arquivo.getSampleRate() == 0) {
        motivo = "damaged, a sound of no channels";
        return false;
    }
    if (total > maximo) {
        motivo = "too long, more than " + std::to_string(maximo / (std::uint64_t(1) << 19)) + " MiB of sound once decoded";
        return false;
    }
    a.valores.resize(static_cast<std::size_t>(total));
    const std::uint64_t lidos = total == 0 ? 0 : arquivo.read(a.valores.data(), total);
    a.valores.resize(static_cast<std::size_t>(lidos));
    a.canais = arquivo.getChannelCount();
    a.taxa = arquivo.getSampleRate();
#if VELTRANE_SFML3
    a.mapa = arquivo.getChannelMap();
#endif
    if (a.valores.empty()) {
        motivo = "damaged, a sound of no samples";
        return false;
    }
    return true;
}

// Puts decoded samples into a sound buffer.
inline bool enche(sf::SoundBuffer& buffer, const Amostras& a)
{
#if VELTRANE_SFML3
    return buffer.loadFromSamples(a.valores.data(), a.valores.size(), a.canais, a.taxa, a.mapa);
#else
    return buffer.loadFromSamples(a.valores.data(), a.valores.size(), a.canais, a.taxa);
#endif
}

// A sound buffer holding a moment of silence: one channel, a hundredth of a second.
inline bool silencio(sf::SoundBuffer& buffer)
{
    Amostras a;
    a.valores.assign(160, 0);
    a.canais = 1;
    a.taxa = 16000;
#if VELTRANE_SFML3
    a.mapa = {sf::SoundChannel::Mono};
#endif
    return enche(buffer, a);
}

// Called before the sound device is opened: how far ahead the game's sound is queued. SFML 3 plays
// through miniaudio, whose PulseAudio stream (PipeWire's as well) asks for a buffer of a few
// milliseconds; on a busy machine, or one drawing the game without a graphics card, that stream
// then runs dry many times a second and the voice crackles. A voice needs no quick answer, so the
// game asks the sound server for a tenth of a second, unless the player's environment already says
// how much (PULSE_LATENCY_MSEC). SFML 2's OpenAL keeps a comfortable buffer of its own.
inline void folgaDoSom()
{
#if VELTRANE_SFML3 && !defined(_WIN32)
    setenv("PULSE_LATENCY_MSEC", "100", 0);
#endif
}

// A sound file to write, of one or two channels: SFML 3 asks where each channel goes.
inline bool abreParaGravar(sf::OutputSoundFile& arquivo, const std::string& caminho, unsigned taxa, unsigned canais)
{
#if VELTRANE_SFML3
    const std::vector<sf::SoundChannel> mapa =
        canais == 1 ? std::vector<sf::SoundChannel>{sf::SoundChannel::Mono}
                    : std::vector<sf::SoundChannel>{sf::SoundChannel::FrontLeft, sf::SoundChannel::FrontRight};
    return arquivo.openFromFile(caminho, taxa, canais, mapa);
#else
    return arquivo.openFromFile(caminho, taxa, canais);
#endif
}

}  // namespace sfml

#endif
