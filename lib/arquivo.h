#ifndef VELTRANE_ARQUIVO_H
#define VELTRANE_ARQUIVO_H

// The game's files: whether one may be read, and why not; and where the game looks for them.
//
// A file is read only when it is a regular file no larger than a limit, and wholly into memory
// here, so that what was checked is what is decoded. A folder, a FIFO, a device or a socket is
// never read, and opening a file never waits for a writer. A picture must be a PNG whose header
// gives a size the game can use, checked before a single pixel is decoded; a clip must start as one
// of the sound files SFML reads does, checked before it is decoded.

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "sfml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>

#include "win32.h"
#else
#include <unistd.h>
#endif

namespace arquivo {

// The font: 16 MiB. The game's own is 0.6 MiB, and it draws one character with it; a font that
// covers whole alphabets of other scripts stays below this, and no font needs more.
constexpr std::size_t limiteDaFonte = std::size_t(16) << 20;

// A picture: 4096 pixels a side at most. The window is 800x600 and a picture is drawn unscaled from
// its top-left corner, so nothing beyond 800x600 is ever seen; 4096 leaves room for any picture
// made for a larger window, decodes to 64 MiB at most, and is a texture size every graphics driver
// that runs the game accepts. Larger ones are refused before decoding.
constexpr unsigned ladoMaximo = 4096;
// A PNG file: the largest picture stored without compression (64 MiB), with room for its other
// chunks.
constexpr std::size_t limiteDaImagem = std::size_t(80) << 20;

// A clip: 32 MiB as a file, and 16 Mi samples (32 MiB) once decoded, nearly three minutes of
// 48 kHz stereo. The game's own are a few seconds of 16 kHz mono, a few KiB each; a parent's own
// recording of a screen stays far below this, and a small file that would decode into more (a
// compressed hour of silence) is refused before its samples are read.
constexpr std::size_t limiteDoSom = std::size_t(32) << 20;
constexpr std::uint64_t maximoDeAmostras = std::uint64_t(16) << 20;

// Reads a whole regular file of at most `limite` bytes into `bytes`. On failure, `motivo` says why,
// in a few words: "missing", "unreadable, ...", "not a regular file", "too large, ...".
inline bool le(const std::string& caminho, std::size_t limite, std::vector<char>& bytes, std::string& motivo)
{
    bytes.clear();
    namespace fs = std::filesystem;
    std::error_code erro;
    // Looked at before opening: a device or a FIFO is never opened at all.
    const fs::file_status estado = fs::status(caminho, erro);
    if (estado.type() == fs::file_type::not_found) {
        motivo = "missing";
        return false;
    }
    if (erro) {
        motivo = "unreadable, " + erro.message();
        return false;
    }
    if (estado.type() != fs::file_type::regular) {
        motivo = "not a regular file";
        return false;
    }
    const auto grandeDemais = [&] {
        std::ostringstream s;
        s << "too large, more than ";
        if (limite % (std::size_t(1) << 20) == 0)
            s << (limite >> 20) << " MiB";
        else
            s << limite << " bytes";
        motivo = s.str();
        return false;
    };
    const std::uintmax_t tamanho = fs::file_size(caminho, erro);
    if (!erro && tamanho > limite)
        return grandeDemais();

#ifdef _WIN32
    const int fd = ::_open(caminho.c_str(), _O_RDONLY | _O_BINARY);
#else
    // Non-blocking, should the file have been swapped for a FIFO since the look above.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
    if (fd < 0) {
        motivo = errno == ENOENT ? "missing" : "unreadable, " + std::generic_category().message(errno);
        return false;
    }
#ifndef _WIN32
    // What was opened is what is read: checked again on the open descriptor.
    struct stat dados;
    if (fstat(fd, &dados) != 0 || !S_ISREG(dados.st_mode)) {
        ::close(fd);
        motivo = "not a regular file";
        return false;
    }
#endif
    // Read up to one byte past the limit: a file that grew meanwhile is still refused.
    char bloco[1 << 16];
    for (;;) {
#ifdef _WIN32
        const int n = ::_read(fd, bloco, sizeof bloco);
#else
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
#endif
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            motivo = "unreadable, " + std::generic_category().message(errno);
            bytes.clear();
#ifdef _WIN32
            ::_close(fd);
#else
            ::close(fd);
#endif
            return false;
        }
        if (bytes.size() + static_cast<std::size_t>(n) > limite) {
            bytes.clear();
            bytes.shrink_to_fit();
#ifdef _WIN32
            ::_close(fd);
#else
            ::close(fd);
#endif
            return grandeDemais();
        }
        bytes.insert(bytes.end(), bloco, bloco + n);
    }
#ifdef _WIN32
    ::_close(fd);
#else
    ::close(fd);
#endif
    return true;
}

// A PNG's width and height, from its header (the IHDR chunk, which comes first); false if the bytes
// do not start as a PNG does.
inline bool tamanhoDoPng(const std::vector<char>& bytes, unsigned& largura, unsigned& altura)
{
    static const unsigned char assinatura[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (bytes.size() < 24)
        return false;
    for (int i = 0; i < 16; i++)
        if (static_cast<unsigned char>(bytes[i]) != assinatura[i])
            return false;
    const auto grande = [&](int i) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; k++)
            v = v << 8 | static_cast<unsigned char>(bytes[i + k]);
        return v;
    };
    largura = grande(16);
    altura = grande(20);
    return true;
}

// Reads and decodes one picture file. On failure `imagem` is left as it was and `motivo` says why:
// as for `le`, or "not a PNG picture", "too large, WxH pixels where 4096x4096 is the most",
// "damaged, " and what the decoder found wrong.
inline bool leImagem(const std::string& caminho, sf::Image& imagem, std::string& motivo)
{
    std::vector<char> bytes;
    if (!le(caminho, limiteDaImagem, bytes, motivo))
        return false;
    unsigned largura = 0, altura = 0;
    if (!tamanhoDoPng(bytes, largura, altura)) {
        motivo = "not a PNG picture";
        return false;
    }
    if (largura == 0 || altura == 0 || largura > ladoMaximo || altura > ladoMaximo) {
        std::ostringstream s;
        s << "too large, " << largura << "x" << altura << " pixels where " << ladoMaximo << "x" << ladoMaximo
          << " is the most";
        motivo = largura == 0 || altura == 0 ? "damaged, a picture of no pixels" : s.str();
        return false;
    }
    // The decoder says what is wrong with a damaged file on SFML's error stream: that becomes the
    // reason, said once by the caller.
    std::ostringstream dito;
    std::streambuf* antes = sf::err().rdbuf(dito.rdbuf());
    sf::Image nova;
    const bool lida = nova.loadFromMemory(bytes.data(), bytes.size());
    sf::err().rdbuf(antes);
    if (!lida) {
        std::string razao = dito.str();
        const std::size_t p = razao.find("Reason: ");
        razao = p == std::string::npos ? "" : razao.substr(p + 8);
        while (!razao.empty() && (razao.back() == '\n' || razao.back() == ' '))
            razao.pop_back();
        motivo = razao.empty() ? "damaged" : "damaged, " + razao;
        return false;
    }
    imagem = std::move(nova);
    return true;
}

// Whether the bytes start as a sound file SFML reads does: Ogg ("OggS"), WAV ("RIFF", its size,
// "WAVE") or FLAC ("fLaC"). Whatever the file's name says: a clip recorded as WAV keeps the name of
// the clip it replaces.
inline bool cabecalhoDeSom(const std::vector<char>& bytes)
{
    const auto comeca = [&](std::size_t onde, const char* texto) {
        const std::string t = texto;
        return bytes.size() >= onde + t.size() && std::string(bytes.data() + onde, t.size()) == t;
    };
    return comeca(0, "OggS") || comeca(0, "fLaC") || (comeca(0, "RIFF") && comeca(8, "WAVE"));
}

// Reads and decodes one clip. On failure `amostras` holds nothing to play and `motivo` says why: as
// for `le`, or "not a sound file (Ogg, WAV or FLAC)", "too long, ...", "damaged, " and what the
// decoder found wrong.
inline bool leSom(const std::string& caminho, sfml::Amostras& amostras, std::string& motivo)
{
    amostras.valores.clear();
    std::vector<char> bytes;
    if (!le(caminho, limiteDoSom, bytes, motivo))
        return false;
    if (!cabecalhoDeSom(bytes)) {
        motivo = "not a sound file (Ogg, WAV or FLAC)";
        return false;
    }
    // As for pictures, what the decoder says of a damaged file becomes the reason.
    std::ostringstream dito;
    std::streambuf* antes = sf::err().rdbuf(dito.rdbuf());
    sf::InputSoundFile arquivo;
    bool lido = arquivo.openFromMemory(bytes.data(), bytes.size());
    std::string razao;
    if (lido)
        lido = sfml::decodifica(arquivo, maximoDeAmostras, amostras, razao);
    sf::err().rdbuf(antes);
    if (!lido) {
        if (razao.empty()) {
            razao = dito.str();
            while (!razao.empty() && (razao.back() == '\n' || razao.back() == ' '))
                razao.pop_back();
            const std::size_t p = razao.rfind('\n');
            razao = razao.empty() ? "damaged" : "damaged, " + (p == std::string::npos ? razao : razao.substr(p + 1));
        }
        motivo = razao;
        amostras.valores.clear();
        amostras.valores.shrink_to_fit();
        return false;
    }
    return true;
}

// ---- Where the game's files are

// The folder that holds the running program; empty if it cannot be told.
inline std::filesystem::path pastaDoPrograma()
{
#ifdef _WIN32
    wchar_t nome[32768];
    const DWORD n = GetModuleFileNameW(nullptr, nome, 32768);
    if (n == 0 || n >= 32768)
        return {};
    return std::filesystem::path(std::wstring(nome, n)).parent_path();
#else
    std::error_code erro;
    const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", erro);
    return erro ? std::filesystem::path() : p.parent_path();
#endif
}

// Whether a folder holds any of the game's files (in whatever state): then it is the game's folder.
inline bool temDados(const std::filesystem::path& pasta)
{
    std::error_code erro;
    return std::filesystem::exists(pasta / "Imagens" / "Intro.png", erro) ||
           std::filesystem::exists(pasta / "lib" / "autobahn.ttf", erro);
}

// The files the game cannot be played without, relative to its folder: the intro (without it the
// window is black until the first question), every screen's picture (without one, the screen before
// it stays up instead) and the font (without it no cursor is drawn). The icon is not among them:
// without it the window keeps the desktop's default one, and the game is played as well. Nor is
// Imagens/areas.txt: without it clicks and taps do nothing, and the keys play as usual.
inline std::vector<std::string> arquivosParaJogar()
{
    std::vector<std::string> arquivos{"Imagens/Intro.png"};
    for (int n = 1; n <= 59; n++)
        arquivos.push_back("Imagens/" + std::to_string(n) + ".png");
    arquivos.push_back("lib/autobahn.ttf");
    return arquivos;
}

// What a folder lacks for the game to be played from it, in a few words ("no Imagens/Intro.png",
// "Imagens/7.png is not a regular file", "cannot be entered, Permission denied"); empty when it
// lacks nothing: it is a folder the game may enter, and every one of arquivosParaJogar is a regular
// file there that the game may read. A language's folder is taken only then (lib/idioma.h): one
// with a file missing or unusable would show a black window, or a screen that does not change.
inline std::string faltaParaJogar(const std::filesystem::path& pasta)
{
    namespace fs = std::filesystem;
    std::error_code erro;
    const fs::file_status estado = fs::status(pasta, erro);
    if (estado.type() == fs::file_type::not_found)
        return fs::is_symlink(fs::symlink_status(pasta, erro)) ? "a link to nothing" : "missing";
    if (erro)
        return "cannot be entered, " + erro.message();
    if (estado.type() != fs::file_type::directory)
        return "not a folder";
#ifndef _WIN32
    if (::access(pasta.c_str(), X_OK) != 0)
        return "cannot be entered, " + std::generic_category().message(errno);
#endif
    for (const std::string& arquivo : arquivosParaJogar()) {
        const fs::path caminho = pasta / arquivo;
        const fs::file_status e = fs::status(caminho, erro);
        if (e.type() == fs::file_type::not_found)
            return "no " + arquivo;
        if (erro)
            return arquivo + " cannot be read, " + erro.message();
        if (e.type() != fs::file_type::regular)
            return arquivo + " is not a regular file";
#ifndef _WIN32
        if (::access(caminho.c_str(), R_OK) != 0)
            return arquivo + " cannot be read, " + std::generic_category().message(errno);
#endif
    }
    return {};
}

// Makes `pasta` the working directory, from which the game reads every file. A folder that cannot
// be entered (one removed or changed since it was chosen) leaves the game in `base`, its own folder,
// in English, rather than where it was started, where it would find nothing: returns false then,
// with `motivo` saying why.
inline bool entra(const std::filesystem::path& pasta, const std::filesystem::path& base, std::string& motivo)
{
    std::error_code erro;
    std::filesystem::current_path(pasta, erro);
    if (!erro)
        return true;
    motivo = erro.message();
    std::filesystem::current_path(base, erro);
    return false;
}

// What a player should do about files that could not be loaded: `faltam` when some are missing,
// `estragados` when some are there but cannot be used. One line each, ending in a line feed.
inline std::string conselho(bool faltam, bool estragados)
{
    std::string texto;
    const std::filesystem::path programa = pastaDoPrograma();
    if (faltam) {
#ifdef _WIN32
        texto += "veltrane: keep the Imagens and lib folders beside veltrane.exe (" + programa.string() +
                 "): unpack the whole zip, then start veltrane.exe from there.\n";
#else
        texto += "veltrane: the game looks for Imagens/ and lib/ in the working directory, then beside its program (" +
                 programa.string() +
                 "): start it from the folder that holds them (from the repo root, ./build/veltrane), or, installed, "
                 "with the veltrane command.\n";
#endif
    }
    if (estragados)
        texto += "veltrane: put the game's own copy of each file back (from its sources, its package or its zip).\n";
    return texto;
}

}  // namespace arquivo

#endif
