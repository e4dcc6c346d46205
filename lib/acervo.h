#ifndef VELTRANE_ACERVO_H
#define VELTRANE_ACERVO_H

// What the game has loaded from its files: the font, and for each screen what is on show and what is
// prepared for the screens that can come next (its picture, its clip), read ahead one step per frame
// and swapped in when its screen comes up; the answer words' clips; and the messages that name a
// file the game could not use.

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "arquivo.h"
#include "sfml.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

// What the file system says of a file: enough to see that it was written anew. One stat gives both
// the size and the date.
struct Carimbo {
    bool existe = false;
    std::int64_t tamanho = 0;
    std::int64_t segundos = 0;
    long nanossegundos = 0;
    bool operator==(const Carimbo& c) const
    {
        return existe == c.existe && tamanho == c.tamanho && segundos == c.segundos &&
               nanossegundos == c.nanossegundos;
    }
};

inline Carimbo carimbo(const std::string& caminho)
{
    struct stat dados;
    if (stat(caminho.c_str(), &dados) != 0)
        return Carimbo{};
    Carimbo c;
    c.existe = true;
    c.tamanho = dados.st_size;
    c.segundos = dados.st_mtime;
#ifndef _WIN32
    // Windows' stat dates a file to the second only.
    c.nanossegundos = dados.st_mtim.tv_nsec;
#endif
    return c;
}

// The pictures, the first kind of asset a screen has: where screen n's file is, how it is decoded
// into memory and uploaded into a texture, and what stays on screen when it cannot be.
struct Figura {
    using Recurso = sf::Texture;  // what is shown, and what is prepared for the next screens
    using Decodificada = sf::Image;  // the file decoded, before its upload
    static constexpr const char* semEla = "the previous picture stays on screen";

    // Screen 0 is the intro.
    static std::string caminho(int n) { return n == 0 ? "Imagens/Intro.png" : "Imagens/" + std::to_string(n) + ".png"; }

    // Reads the picture file at caminho and decodes it into imagem, if it is a picture this
    // graphics driver can hold. Checking and decoding the file is arquivo::leImagem's. Returns
    // whether it could; on failure, motivo says why and imagem holds nothing to show.
    static bool le(const std::string& caminho, sf::Image& imagem, std::string& motivo)
    {
        if (!arquivo::leImagem(caminho, imagem, motivo))
            return false;
        if (imagem.getSize().x > sf::Texture::getMaximumSize() || imagem.getSize().y > sf::Texture::getMaximumSize()) {
            motivo = "too large for this graphics driver";
            return false;
        }
        return true;
    }

    // Puts imagem into t: in place when the sizes match, so no texture is made anew.
    static bool carrega(sf::Texture& t, const sf::Image& imagem, std::string& motivo)
    {
        if (t.getSize() == imagem.getSize() && t.getSize().x > 0) {
            t.update(imagem);
            return true;
        }
        if (t.loadFromImage(imagem))
            return true;
        motivo = "could not be made a texture";
        return false;
    }

    // The textures of the next pictures are made at the first picture's size, so that preparing a
    // picture of that size only fills one in place.
    static void molda(sf::Texture& lugar, const sf::Texture& primeira)
    {
        if (primeira.getSize().x > 0)
            sfml::criaTextura(lugar, primeira.getSize().x, primeira.getSize().y);
    }

    static void troca(sf::Texture& a, sf::Texture& b) { a.swap(b); }
};

// The clips, the second kind: what each screen says (its premise, its question and note, its guess
// and fact), from Sons/ beside Imagens/. A clip is decoded into memory whole and put into a sound
// buffer; one that cannot be leaves its screen silent.
struct Som {
    // A sound buffer is made only once the sound device is known to work (see Voz): SFML opens the
    // device as the first one is made, and says so on every call when there is none. Swapping the
    // pointers leaves a buffer that is being played where it is.
    struct Recurso {
        std::unique_ptr<sf::SoundBuffer> buffer;
    };
    using Decodificada = sfml::Amostras;
    static constexpr const char* semEla = "that screen is silent";

    // Screen 0 is the intro.
    static std::string caminho(int n) { return n == 0 ? "Sons/Intro.ogg" : "Sons/" + std::to_string(n) + ".ogg"; }

    // Checking and decoding the file is arquivo::leSom's.
    static bool le(const std::string& caminho, sfml::Amostras& amostras, std::string& motivo)
    {
        return arquivo::leSom(caminho, amostras, motivo);
    }

    static bool carrega(Recurso& r, const sfml::Amostras& amostras, std::string& motivo)
    {
        if (!r.buffer)
            r.buffer = std::make_unique<sf::SoundBuffer>();
        if (sfml::enche(*r.buffer, amostras))
            return true;
        motivo = "could not be made a sound";
        return false;
    }

    // A buffer is filled in place at any size: nothing to ready.
    static void molda(Recurso&, const Recurso&) {}

    static void troca(Recurso& a, Recurso& b) { std::swap(a.buffer, b.buffer); }
};

// One kind of asset, kept per screen: the one on show, and those of the two screens that can come
// next, prepared ahead so that the frame in which their screen comes up only swaps them in. Tipo
// says how, like Figura: Recurso, what is shown; Decodificada, a file decoded in memory;
// caminho(n), screen n's file; le(caminho, decodificada, motivo), reading and decoding it;
// carrega(recurso, decodificada, motivo), the upload; molda(lugar, primeiro), readying a place at
// start; troca(a, b), the swap; semEla, what the player is told stays when a file cannot be used.
// Three Recursos and one Decodificada, reused from screen to screen, whatever the length of the game.
template <class Tipo>
class Guarda {
public:
    using Recurso = typename Tipo::Recurso;

    // Loads screen n's asset (0: the intro) as the first on show, and readies the places of the
    // next ones after it. Returns whether it could; motivo then says why not.
    bool abre(int n, std::string& motivo)
    {
        const bool aberta = Tipo::le(Tipo::caminho(n), decodificada, motivo) && Tipo::carrega(atual, decodificada, motivo);
        if (aberta)
            telaAtual = n;
        for (Proxima& p : proximas)
            Tipo::molda(p.recurso, atual);
        return aberta;
    }

    // Puts the asset of screen n on show. A screen that stays up costs one stat per frame; its file
    // is read again only when it changed on disk, so an asset rewritten shows on the next frame, and
    // a missing or broken file keeps the previous one and is tried again once it is written. A
    // screen that comes up was most often prepared ahead from the very same file: it then only
    // swaps. Returns whether it did this frame's piece of work.
    bool mostra(int n)
    {
        const std::string caminho = Tipo::caminho(n);
        const Carimbo agora = carimbo(caminho);
        if (n == telaTentada && agora == carimboTentado)
            return false;
        telaTentada = n;
        carimboTentado = agora;

        // Prepared from the file as it still is: on show without reading anything. A file written
        // since it was prepared, or missing then, is read now instead, like any other.
        for (Proxima& p : proximas) {
            if (p.tela != n || !(p.carimbo == agora))
                continue;
            // Confirmed before its upload (only the intro can be left that fast).
            if (p.etapa == Etapa::decodificada)
                envia(p);
            if (p.etapa == Etapa::pronta) {
                Tipo::troca(atual, p.recurso);
                telaAtual = n;
                // The previous one's place is kept, to be filled again in place.
                p.tela = 0;
                p.etapa = Etapa::vazia;
                return true;
            }
            // The same unusable file, found so when it was prepared: the previous one stays.
            if (p.etapa == Etapa::falhou && agora.existe) {
                avisa(caminho, p.motivo);
                return true;
            }
        }

        // A failed load leaves atual as it was; it is said once, until the file changes. Whatever
        // was prepared of this screen is stale.
        for (Proxima& p : proximas)
            if (p.tela == n) {
                p.tela = 0;
                p.etapa = Etapa::vazia;
            }
        descartaDecodificada();
        std::string motivo;
        if (Tipo::le(caminho, decodificada, motivo) && Tipo::carrega(atual, decodificada, motivo))
            telaAtual = n;
        else
            avisa(caminho, motivo);
        return true;
    }

    // Prepares the assets of the screens that can come next (0: none), one step per frame: reading
    // and decoding one file, or uploading one decoded asset into its place. When both are ready, one
    // of their files is looked at per frame, so one written or rewritten since it was prepared is
    // prepared again. Returns whether it read or uploaded anything (a look does not count).
    bool preparaProximas(int primeira, int segunda)
    {
        const int telas[2] = {primeira, segunda};

        // Each screen keeps the place that already holds it; the others take a place holding neither.
        Proxima* lugar[2] = {nullptr, nullptr};
        for (int k = 0; k < 2; k++)
            for (Proxima& p : proximas)
                if (telas[k] != 0 && p.tela == telas[k])
                    lugar[k] = &p;
        for (int k = 0; k < 2; k++) {
            if (telas[k] == 0 || lugar[k] != nullptr)
                continue;
            for (Proxima& p : proximas) {
                if (&p == lugar[0] || &p == lugar[1])
                    continue;
                p.tela = telas[k];
                p.etapa = Etapa::vazia;
                lugar[k] = &p;
                break;
            }
        }

        // A place no next screen holds is free: its Recurso stays, to be filled again in place.
        for (Proxima& p : proximas)
            if (&p != lugar[0] && &p != lugar[1]) {
                p.tela = 0;
                p.etapa = Etapa::vazia;
            }

        // One step: first the upload of a decoded file (decodificada holds one at a time), then a decode.
        for (Proxima* p : lugar)
            if (p != nullptr && p->etapa == Etapa::decodificada) {
                envia(*p);
                return true;
            }
        for (Proxima* p : lugar)
            if (p != nullptr && p->etapa == Etapa::vazia) {
                prepara(*p);
                return true;
            }
        Proxima* vista = lugar[vez++ % 2];
        if (vista != nullptr && !(carimbo(Tipo::caminho(vista->tela)) == vista->carimbo))
            vista->etapa = Etapa::vazia;
        return false;
    }

    // The screens whose assets are ready: the one on show first (0 for the intro), then those
    // prepared for the screens that can come next. Never more than three.
    std::vector<int> guardadas() const
    {
        std::vector<int> telas;
        if (telaAtual >= 0)
            telas.push_back(telaAtual);
        for (const Proxima& p : proximas)
            if (p.etapa == Etapa::pronta)
                telas.push_back(p.tela);
        return telas;
    }

    const Recurso& naTela() const { return atual; }
    // The screen whose asset is on show: 0 the intro, -1 none yet. A screen whose file could not be
    // used leaves the previous one's.
    int telaNaTela() const { return telaAtual; }

private:
    // How far the asset of a screen that can come next has been prepared.
    enum class Etapa { vazia, decodificada, pronta, falhou };
    struct Proxima {
        int tela = 0;  // its screen; 0: none
        Carimbo carimbo;  // its file as it was when read
        Etapa etapa = Etapa::vazia;
        std::string motivo;  // why its file could not be used, when etapa is falhou
        Recurso recurso;
    };

    // Reads and decodes screen p.tela's file into decodificada. A file that is not there is not
    // tried (nor reported) now: it is when its screen comes up, if it is still missing.
    void prepara(Proxima& p)
    {
        const std::string caminho = Tipo::caminho(p.tela);
        p.carimbo = carimbo(caminho);
        if (!p.carimbo.existe) {
            p.etapa = Etapa::falhou;
            return;
        }
        descartaDecodificada();
        p.etapa = Tipo::le(caminho, decodificada, p.motivo) ? Etapa::decodificada : Etapa::falhou;
    }

    // Uploads decodificada, decoded for p, into p's place.
    void envia(Proxima& p)
    {
        p.etapa = Tipo::carrega(p.recurso, decodificada, p.motivo) ? Etapa::pronta : Etapa::falhou;
    }

    // decodificada is about to be decoded into: a file decoded but not yet uploaded is lost.
    void descartaDecodificada()
    {
        for (Proxima& p : proximas)
            if (p.etapa == Etapa::decodificada)
                p.etapa = Etapa::vazia;
    }

    static void avisa(const std::string& caminho, const std::string& motivo)
    {
        std::cerr << "veltrane: could not load " << caminho << " (" << motivo << "); " << Tipo::semEla << ".\n";
    }

    Recurso atual;  // on show
    int telaAtual = -1;  // the screen whose asset atual holds: 0 the intro, -1 none
    int telaTentada = 0;  // the screen whose file was last tried; 0: none yet
    Carimbo carimboTentado;
    std::array<Proxima, 2> proximas;
    typename Tipo::Decodificada decodificada;
    unsigned vez = 0;  // whose file the next look is at, once both are prepared
};

// The cursor's font. The font library reads a font's glyphs lazily, from the bytes it was given;
// loaded from a file, those bytes are the file mapped into memory, and a font file rewritten or
// truncated while the game runs crashed it at the next new glyph. So the file is read once into
// bytes, which outlive font.
class Fonte {
public:
    // Returns whether the font could be loaded. The file is read only through arquivo::le: a
    // regular file of at most 16 MiB.
    bool carrega(const std::string& caminho, std::string& motivo)
    {
        if (!arquivo::le(caminho, arquivo::limiteDaFonte, bytes, motivo))
            return false;
        std::ostringstream dito;  // FreeType's complaint: the reason below says it
        std::streambuf* antes = sf::err().rdbuf(dito.rdbuf());
        const bool lida = sfml::abreFonte(font, bytes.data(), bytes.size());
        sf::err().rdbuf(antes);
        if (!lida) {
            motivo = "not a font";
            bytes.clear();
            bytes.shrink_to_fit();
        }
        return lida;
    }

    // The font, or nothing when it could not be loaded.
    const sf::Font* carregada() const { return bytes.empty() ? nullptr : &font; }

private:
    std::vector<char> bytes;  // declared before font, so that it outlives it
    sf::Font font;
};

// Everything the game loads from its files: the font, read once at start, and per screen its
// picture and its clip; and the clips of the two answer words. The game asks it to show screen n
// and to prepare the screens that can come next; it never loads or frees anything by itself. The
// clips are read only once the voice is opened (abreSons), when the sound device works.
class Acervo {
public:
    Acervo()
    {
        std::vector<std::pair<std::string, std::string>> falhas;  // file, why
        std::string motivo;
        if (!fonte.carrega("lib/autobahn.ttf", motivo))
            falhas.emplace_back("lib/autobahn.ttf", motivo);
        // The intro is read once; it stays on screen until the player presses Return.
        if (!figuras.abre(0, motivo))
            falhas.emplace_back(Figura::caminho(0), motivo);
        // Started from another folder, or with a file that cannot be used, the game shows a black
        // window: the player is told which files and why, once, and the game goes on as it is.
        if (!falhas.empty())
            avisaFalta(falhas);
    }

    // What holds textures cannot be copied or moved: the game's sprite points into it.
    Acervo(const Acervo&) = delete;
    Acervo& operator=(const Acervo&) = delete;

    // Puts screen n's picture on show. Returns whether it did this frame's piece of work.
    bool mostraTela(int n) { return figuras.mostra(n); }

    // Prepares, one step per frame, what the screens that can come next (0: none) show and say: the
    // pictures first, then, once they are ready, the clips. Returns whether it read anything.
    bool preparaProximas(int primeira, int segunda)
    {
        if (figuras.preparaProximas(primeira, segunda))
            return true;
        return sonsAbertos && sons.preparaProximas(primeira, segunda);
    }

    // The screens whose pictures are in a texture, ready to draw: the one on screen first (0 for the
    // intro), then those prepared for the screens that can come next. Never more than three.
    std::vector<int> telasGuardadas() const { return figuras.guardadas(); }
    // The same for the clips: the screen whose clip is in hand first, then the prepared ones.
    std::vector<int> sonsGuardados() const { return sons.guardadas(); }

    const sf::Texture& figura() const { return figuras.naTela(); }
    const sf::Font* fonteDoCursor() const { return fonte.carregada(); }

    // Reads the clips of the intro and of the two answer words; each one that cannot be used is
    // said once, and its place stays silent. Only once the sound device works: SFML complains on
    // every call without one.
    void abreSons()
    {
        if (sonsAbertos)
            return;
        sonsAbertos = true;
        std::string motivo;
        if (!sons.abre(0, motivo))
            avisaSilencio(Som::caminho(0), motivo, Som::semEla);
        for (int r = 0; r < 2; r++) {
            const std::string caminho = caminhoDaResposta(r);
            sfml::Amostras amostras;
            if (!Som::le(caminho, amostras, motivo) || !Som::carrega(respostas[r], amostras, motivo)) {
                respostas[r].buffer.reset();
                avisaSilencio(caminho, motivo, "that answer is not said");
            }
        }
    }

    // Puts screen n's clip in hand, from what was prepared when it was; a missing or broken one is
    // said once. Returns whether it read anything.
    bool mostraSom(int n) { return sonsAbertos && sons.mostra(n); }

    // Screen n's clip, or nothing when its file could not be used (or the clips are not open).
    const sf::SoundBuffer* somDaTela(int n) const
    {
        return sonsAbertos && sons.telaNaTela() == n ? sons.naTela().buffer.get() : nullptr;
    }
    // The clip of an answer word: 1 "yes", 0 "no"; nothing when it could not be used.
    const sf::SoundBuffer* somDaResposta(int r) const { return respostas[r == 1 ? 1 : 0].buffer.get(); }

    // The answer words' files: "no" is nao, "yes" is sim, in every language.
    static std::string caminhoDaResposta(int r) { return r == 1 ? "Sons/sim.ogg" : "Sons/nao.ogg"; }

private:
    static void avisaFalta(const std::vector<std::pair<std::string, std::string>>& falhas)
    {
        std::error_code erro;
        const std::filesystem::path pasta = std::filesystem::current_path(erro);
        std::string arquivos;
        bool faltam = false, estragados = false;
        for (const auto& [caminho, motivo] : falhas) {
            arquivos += (arquivos.empty() ? "" : " and ") + caminho + " (" + motivo + ")";
            (motivo == "missing" ? faltam : estragados) = true;
        }
        std::cerr << "veltrane: could not load " << arquivos << ", looked for relative to "
                  << (erro ? std::string("the working directory") : pasta.string() + " (the working directory)")
                  << ".\n"
                  << arquivo::conselho(faltam, estragados);
    }

    static void avisaSilencio(const std::string& caminho, const std::string& motivo, const char* semEle)
    {
        std::cerr << "veltrane: could not load " << caminho << " (" << motivo << "); " << semEle << ".\n";
    }

    Fonte fonte;  // declared first, so that it outlives the pictures
    Guarda<Figura> figuras;
    bool sonsAbertos = false;
    Guarda<Som> sons;
    std::array<Som::Recurso, 2> respostas;  // "no", "yes"
};

// By default glibc hands a freed block the size of a decoded picture back to the system, and the
// next decode faults it in again, page by page: that cost more than a whole frame here. The game
// asks it at start to keep such blocks in its heap instead; what stays mapped is at most what one
// decode uses at once (a few MiB for an 800x600 picture). Other C libraries are left as they are.
inline void fixaAlocador()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

#endif
