// How the game reads one file: only a regular file within its limit, a picture only when its PNG
// header gives a size the game can use, a clip only when it starts as a sound file does, and a
// reason for every refusal. No display needed.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "arquivo.h"
#include "png.h"
#include "pasta_temporaria.h"
#include "sfml.h"

namespace fs = std::filesystem;

namespace {

class Arquivo : public testing::Test {
protected:
    PastaTemporaria temporaria{"arquivo"};
    const fs::path& pasta = temporaria.caminho;

    std::string escreve(const std::string& nome, const std::string& bytes)
    {
        std::ofstream(pasta / nome, std::ios::binary) << bytes;
        return (pasta / nome).string();
    }
};

// The limit is a number of bytes: a file of exactly that many is read, one more is refused.
TEST_F(Arquivo, ReadsARegularFileUpToItsLimitExactly)
{
    const std::string p = escreve("dez", "0123456789");
    std::vector<char> bytes;
    std::string motivo;
    ASSERT_TRUE(arquivo::le(p, 10, bytes, motivo)) << motivo;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
    EXPECT_FALSE(arquivo::le(p, 9, bytes, motivo));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(motivo, "too large, more than 9 bytes");

    const std::string vazio = escreve("vazio", "");
    EXPECT_TRUE(arquivo::le(vazio, 10, bytes, motivo));
    EXPECT_TRUE(bytes.empty());
}

// A file whose size the file system does not tell (the kernel's files in /proc say 0 bytes), or one
// that grows while it is read, is held to the limit by what is read: not one byte more gets through.
TEST_F(Arquivo, AFileLongerThanItsSizeSaysIsHeldToTheLimitWhileRead)
{
    const std::string proc = "/proc/self/status";
    ASSERT_EQ(fs::file_size(proc), 0u) << "the kernel reports a size for " << proc;
    std::vector<char> bytes;
    std::string motivo;
    ASSERT_TRUE(arquivo::le(proc, 1 << 20, bytes, motivo)) << motivo;
    const std::size_t inteiro = bytes.size();
    ASSERT_GT(inteiro, 200u) << "too short a file to try the limit on";
    for (std::size_t limite : {std::size_t(1), std::size_t(100), inteiro / 2}) {
        SCOPED_TRACE(limite);
        EXPECT_FALSE(arquivo::le(proc, limite, bytes, motivo));
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(motivo, "too large, more than " + std::to_string(limite) + " bytes");
    }
}

TEST_F(Arquivo, RefusesWhatIsNotARegularFileAndSaysWhy)
{
    fs::create_directory(pasta / "pasta");
    ASSERT_EQ(mkfifo((pasta / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", pasta / "zero");
    fs::create_symlink(pasta / "nada", pasta / "quebrado");
    fs::create_symlink(escreve("alvo", "x"), pasta / "link");
    struct Caso {
        const char* nome;
        bool le;
        const char* motivo;
    };
    const Caso casos[] = {
        {"pasta", false, "not a regular file"}, {"fifo", false, "not a regular file"},
        {"zero", false, "not a regular file"},  {"nada", false, "missing"},
        {"quebrado", false, "missing"},         {"link", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<char> bytes;
        std::string motivo;
        EXPECT_EQ(arquivo::le((pasta / c.nome).string(), 1 << 20, bytes, motivo), c.le);
        if (!c.le) {
            EXPECT_EQ(motivo, c.motivo);
        }
    }
}

// 4096 pixels a side is read; one more, either way, is refused before decoding.
TEST_F(Arquivo, PictureSizeIsCheckedInItsHeader)
{
    struct Caso {
        unsigned largura, altura;
        bool le;
        const char* motivo;
    };
    const Caso casos[] = {
        {800, 600, true, ""},
        {4096, 4096, true, ""},
        {4097, 16, false, "too large, 4097x16 pixels where 4096x4096 is the most"},
        {16, 4097, false, "too large, 16x4097 pixels where 4096x4096 is the most"},
        {100000, 100000, false, "too large, 100000x100000 pixels where 4096x4096 is the most"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.largura) + "x" + std::to_string(c.altura));
        sf::Image imagem;
        std::string motivo;
        EXPECT_EQ(arquivo::leImagem(escreve("p.png", pngPreto(c.largura, c.altura)), imagem, motivo), c.le) << motivo;
        if (c.le) {
            EXPECT_EQ(imagem.getSize(), sf::Vector2u(c.largura, c.altura));
        } else {
            EXPECT_EQ(motivo, c.motivo);
        }
    }
}

// A picture file of up to 80 MiB is read (the largest picture stored without compression, with room
// for its other chunks); one byte more is refused unread. Here a small picture is padded with zeros
// after its end, which a decoder never looks at; the files are sparse, so they take no room on disk.
TEST_F(Arquivo, APictureFileIsReadUpTo80MiB)
{
    ASSERT_EQ(arquivo::limiteDaImagem, std::size_t(80) << 20);
    struct Caso {
        std::size_t tamanho;
        bool le;
        const char* motivo;
    };
    const Caso casos[] = {
        {arquivo::limiteDaImagem, true, ""},
        {arquivo::limiteDaImagem + 1, false, "too large, more than 80 MiB"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tamanho);
        const std::string p = escreve("grande.png", pngPreto(800, 600));
        fs::resize_file(p, c.tamanho);
        sf::Image imagem;
        std::string motivo;
        EXPECT_EQ(arquivo::leImagem(p, imagem, motivo), c.le) << motivo;
        EXPECT_EQ(motivo, c.motivo);
        EXPECT_EQ(imagem.getSize(), c.le ? sf::Vector2u(800, 600) : sf::Vector2u(0, 0));
    }
}

// The pixels of a picture, read only through what the picture says of itself: its size, and its
// pixel buffer if it has one (none, for an image that holds no pixels, whatever size it claims).
std::vector<std::uint8_t> pixelsDe(const sf::Image& imagem)
{
    std::ostringstream dito;  // SFML 2 complains of an empty image on its error stream
    std::streambuf* antes = sf::err().rdbuf(dito.rdbuf());
    const std::uint8_t* p = imagem.getPixelsPtr();
    sf::err().rdbuf(antes);
    if (p == nullptr)
        return {};
    return std::vector<std::uint8_t>(p, p + std::size_t(imagem.getSize().x) * imagem.getSize().y * 4);
}

TEST_F(Arquivo, RefusedPictureLeavesTheImageAsItWas)
{
    sf::Image imagem;
    sfml::criaImagem(imagem, 3, 2, sf::Color::Red);
    const std::vector<std::uint8_t> vermelhos = pixelsDe(imagem);
    ASSERT_EQ(vermelhos.size(), 3u * 2 * 4);
    std::string motivo;
    const std::string png = pngPreto(800, 600);
    struct Caso {
        const char* nome;
        std::string bytes;
        const char* motivo;
    };
    const Caso casos[] = {
        {"text", "not a picture at all", "not a PNG picture"},
        {"empty", "", "not a PNG picture"},
        {"a JPEG's start", std::string("\xff\xd8\xff\xe0", 4) + std::string(100, '\0'), "not a PNG picture"},
        {"cut short", png.substr(0, png.size() / 2), "damaged, "},
        {"no pixels", pngPreto(0, 600), "damaged, a picture of no pixels"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(arquivo::leImagem(escreve("p.png", c.bytes), imagem, motivo));
        EXPECT_EQ(motivo.substr(0, std::string(c.motivo).size()), c.motivo) << motivo;
        // Its pixels too, not only its size: a decoder that failed may have emptied the pixels of the
        // image it was given and left its size, and a pixel read from such an image is undefined.
        ASSERT_EQ(imagem.getSize(), sf::Vector2u(3, 2));
        EXPECT_EQ(pixelsDe(imagem), vermelhos);
    }
}

// ---- Clips

// A WAV file of 16-bit samples, all `valor`; `declarado` is what its data chunk says of its size
// (by default, the truth).
std::string wav(unsigned taxa, unsigned canais, std::size_t amostras, std::int16_t valor = 1000,
                std::uint32_t declarado = 0)
{
    const std::uint32_t dados = declarado ? declarado : std::uint32_t(amostras * 2);
    std::string s;
    const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; i++) s += char((v >> (8 * i)) & 255); };
    const auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; i++) s += char((v >> (8 * i)) & 255); };
    s += "RIFF";
    u32(36 + dados);
    s += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(std::uint16_t(canais));
    u32(taxa);
    u32(taxa * canais * 2);
    u16(std::uint16_t(canais * 2));
    u16(16);
    s += "data";
    u32(dados);
    for (std::size_t i = 0; i < amostras; i++)
        u16(std::uint16_t(valor));
    return s;
}

// A clip is read whatever SFML reads it in (the game's own Ogg, a parent's WAV or FLAC at any
// rate), and only after its first bytes say it is one of those; every refusal says why.
TEST_F(Arquivo, AClipIsCheckedThenDecoded)
{
    // A FLAC file, as SFML writes one.
    const fs::path flac = pasta / "gravado.flac";
    {
        sf::OutputSoundFile saida;
        ASSERT_TRUE(sfml::abreParaGravar(saida, flac.string(), 48000, 1));
        const std::vector<std::int16_t> amostras(4800, 500);
        saida.write(amostras.data(), amostras.size());
    }
    std::string flacBytes;
    {
        std::ifstream f(flac, std::ios::binary);
        flacBytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    std::string ogg;
    {
        std::ifstream f(fs::path(VELTRANE_RAIZ) / "Sons/4.ogg", std::ios::binary);
        ogg.assign(std::istreambuf_iterator<char>(f), {});
    }
    ASSERT_FALSE(ogg.empty());
    std::string wavErrado = wav(44100, 2, 100);
    wavErrado.replace(8, 4, "WAVX");

    struct Caso {
        const char* nome;
        std::string bytes;
        const char* motivo;  // "" when it is read
        unsigned taxa = 0, canais = 0;
    };
    const Caso casos[] = {
        {"the game's own Ogg", ogg, "", 16000, 1},
        {"a WAV at 44.1 kHz, stereo", wav(44100, 2, 8820), "", 44100, 2},
        {"a FLAC at 48 kHz", flacBytes, "", 48000, 1},
        {"a PNG", pngPreto(8, 8), "not a sound file (Ogg, WAV or FLAC)"},
        {"empty", "", "not a sound file (Ogg, WAV or FLAC)"},
        {"RIFF but not WAVE", wavErrado, "not a sound file (Ogg, WAV or FLAC)"},
        {"an Ogg's start, then junk", "OggS" + std::string(4000, 'x'), "damaged"},
        {"a FLAC's start, then junk", "fLaC" + std::string(4000, '\0'), "damaged"},
        {"an Ogg cut short", ogg.substr(0, 200), "damaged"},
        {"a WAV with no samples", wav(16000, 1, 0), "damaged, a sound of no samples"},
        // Its header promises more than 16 Mi samples: refused before a sample is read.
        {"a WAV that says it holds 2 GiB", wav(16000, 1, 10, 1000, 0x7ffffff0), "too long, more than 32 MiB of sound once decoded"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sfml::Amostras a;
        std::string motivo;
        const bool lido = arquivo::leSom(escreve("4.ogg", c.bytes), a, motivo);
        if (*c.motivo == '\0') {
            ASSERT_TRUE(lido) << motivo;
            EXPECT_EQ(a.taxa, c.taxa);
            EXPECT_EQ(a.canais, c.canais);
            EXPECT_FALSE(a.valores.empty());
        } else {
            EXPECT_FALSE(lido);
            EXPECT_EQ(motivo.substr(0, std::string(c.motivo).size()), c.motivo) << motivo;
            EXPECT_TRUE(a.valores.empty());
        }
    }
}

// A clip's file is held to 32 MiB, like any file the game reads: one byte more is refused unread.
// The files are sparse, a WAV padded after its data, which a decoder never looks at.
TEST_F(Arquivo, AClipFileIsReadUpTo32MiB)
{
    ASSERT_EQ(arquivo::limiteDoSom, std::size_t(32) << 20);
    for (const std::size_t tamanho : {arquivo::limiteDoSom, arquivo::limiteDoSom + 1}) {
        SCOPED_TRACE(tamanho);
        const std::string p = escreve("4.ogg", wav(16000, 1, 1600));
        fs::resize_file(p, tamanho);
        sfml::Amostras a;
        std::string motivo;
        const bool lido = arquivo::leSom(p, a, motivo);
        EXPECT_EQ(lido, tamanho == arquivo::limiteDoSom) << motivo;
        if (!lido) {
            EXPECT_EQ(motivo, "too large, more than 32 MiB");
        }
    }
}

// ---- Where the game's files are

// A folder is the game's when it holds any of the game's files, even one alone, whatever its state:
// a copy missing its intro or its font is still the game's, and the game plays from it and says
// what is missing rather than move on to some other copy of the game.
TEST_F(Arquivo, AnyOfItsFilesMakesAFolderTheGames)
{
    struct Caso {
        const char* nome;
        std::vector<const char*> arquivos;
        bool doJogo;
    };
    const Caso casos[] = {
        {"the intro and the font", {"Imagens/Intro.png", "lib/autobahn.ttf"}, true},
        {"the intro alone", {"Imagens/Intro.png"}, true},
        {"the font alone", {"lib/autobahn.ttf"}, true},
        {"an intro that is a folder", {"Imagens/Intro.png/"}, true},
        {"other pictures only", {"Imagens/4.png", "Imagens/icone.png"}, false},
        {"nothing", {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria jogo{"dados"};
        for (const std::string a : c.arquivos) {
            if (a.back() == '/') {
                fs::create_directories(jogo.caminho / a);
            } else {
                fs::create_directories((jogo.caminho / a).parent_path());
                std::ofstream(jogo.caminho / a) << "x";
            }
        }
        EXPECT_EQ(arquivo::temDados(jogo.caminho), c.doJogo);
    }
}

// A language's folder is played from only when it is complete: a folder the game may enter, with
// the intro, every screen's picture and the font, each a regular file. Anything less would show a
// black window, or a screen that never changes; the game speaks English instead, and says why.
TEST_F(Arquivo, AFolderIsPlayedFromOnlyWhenComplete)
{
    struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> estraga;
        std::string falta;
    };
    const Caso casos[] = {
        {"complete", [](const fs::path&) {}, ""},
        {"the font alone", [](const fs::path& p) { fs::remove_all(p / "Imagens"); }, "no Imagens/Intro.png"},
        {"no intro", [](const fs::path& p) { fs::remove(p / "Imagens/Intro.png"); }, "no Imagens/Intro.png"},
        {"no screen 37", [](const fs::path& p) { fs::remove(p / "Imagens/37.png"); }, "no Imagens/37.png"},
        {"no font", [](const fs::path& p) { fs::remove(p / "lib/autobahn.ttf"); }, "no lib/autobahn.ttf"},
        {"the first screen a folder",
         [](const fs::path& p) {
             fs::remove(p / "Imagens/1.png");
             fs::create_directory(p / "Imagens/1.png");
         },
         "Imagens/1.png is not a regular file"},
        {"the font a link to nothing",
         [](const fs::path& p) {
             fs::remove(p / "lib/autobahn.ttf");
             fs::create_symlink(p / "nada", p / "lib/autobahn.ttf");
         },
         "no lib/autobahn.ttf"},
        {"a file in its place",
         [](const fs::path& p) {
             fs::remove_all(p);
             std::ofstream(p) << "x";
         },
         "not a folder"},
        {"a link to nothing in its place",
         [](const fs::path& p) {
             fs::remove_all(p);
             fs::create_symlink(p.parent_path() / "nada", p);
         },
         "a link to nothing"},
        // The icon is not needed: without it the window keeps the desktop's.
        {"no icon", [](const fs::path& p) { fs::remove(p / "Imagens/icone.png"); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path pt = pasta / "idiomas/pt";
        fs::remove_all(pt);
        fs::create_directories(pt / "Imagens");
        fs::create_directories(pt / "lib");
        for (const std::string& a : arquivo::arquivosParaJogar())
            std::ofstream(pt / a) << "x";
        std::ofstream(pt / "Imagens/icone.png") << "x";
        c.estraga(pt);
        EXPECT_EQ(arquivo::faltaParaJogar(pt), c.falta);
    }
}

// The same for a player without the rights to a folder or a file (a copy made by another user, a
// package half installed): the tests run as root, whom no permission stops, so the look is taken in
// a child process that has dropped to the user nobody.
TEST_F(Arquivo, AFolderOrFileThePlayerMayNotUseMakesItIncomplete)
{
    const auto comoNinguem = [](const fs::path& pt) {
        int tubo[2];
        if (pipe(tubo) != 0)
            return std::string("no pipe");
        const pid_t pid = fork();
        if (pid == 0) {
            close(tubo[0]);
            // Run by a user other than root, the test looks as that user, whom permissions stop too.
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(1);
            const std::string falta = arquivo::faltaParaJogar(pt);
            (void)!write(tubo[1], falta.data(), falta.size());
            _exit(0);
        }
        close(tubo[1]);
        std::string lido;
        char bloco[256];
        for (ssize_t n; (n = read(tubo[0], bloco, sizeof bloco)) > 0;)
            lido.append(bloco, n);
        close(tubo[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? lido : std::string("the child could not become nobody");
    };
    struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> estraga;
        std::string falta;
    };
    const Caso casos[] = {
        {"all readable", [](const fs::path&) {}, ""},
        {"a folder it may not enter", [](const fs::path& p) { fs::permissions(p, fs::perms::owner_all); },
         "cannot be entered, Permission denied"},
        {"an intro it may not read",
         [](const fs::path& p) { fs::permissions(p / "Imagens/Intro.png", fs::perms::owner_read); },
         "Imagens/Intro.png cannot be read, Permission denied"},
        {"a font it may not read",
         [](const fs::path& p) { fs::permissions(p / "lib/autobahn.ttf", fs::perms::owner_read); },
         "lib/autobahn.ttf cannot be read, Permission denied"},
    };
    fs::permissions(pasta, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path pt = pasta / "pt";
        fs::remove_all(pt);
        fs::create_directories(pt / "Imagens");
        fs::create_directories(pt / "lib");
        for (const std::string& a : arquivo::arquivosParaJogar())
            std::ofstream(pt / a) << "x";
        c.estraga(pt);
        EXPECT_EQ(comoNinguem(pt), c.falta);
    }
}

// Started from another folder, a language's folder that cannot be entered after all leaves the game
// in its own folder, in English, never in the folder it was started from, where it finds nothing.
TEST_F(Arquivo, AFolderThatCannotBeEnteredLeavesTheGameInItsOwn)
{
    PastaTemporaria outra{"outra"};
    const fs::path antes = fs::current_path();
    struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> poe;
        bool entra;
    };
    const Caso casos[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, true},
        {"a file", [](const fs::path& p) { std::ofstream(p) << "x"; }, false},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nada", p); }, false},
        {"nothing", [](const fs::path&) {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path pt = pasta / "idiomas/pt";
        fs::remove_all(pasta / "idiomas");
        fs::create_directories(pasta / "idiomas");
        c.poe(pt);
        fs::current_path(outra.caminho);
        std::string motivo;
        EXPECT_EQ(arquivo::entra(pt, pasta, motivo), c.entra);
        EXPECT_EQ(fs::current_path(), c.entra ? pt : pasta);
        EXPECT_EQ(motivo.empty(), c.entra) << motivo;
        fs::current_path(antes);
    }
}

}  // namespace
