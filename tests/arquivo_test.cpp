// How the game reads one file: only a regular file within its limit, a picture only when its PNG
// header gives a size the game can use, and a reason for every refusal. No display needed.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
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

TEST_F(Arquivo, RefusedPictureLeavesTheImageAsItWas)
{
    sf::Image imagem;
    sfml::criaImagem(imagem, 3, 2, sf::Color::Red);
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
        EXPECT_EQ(imagem.getSize(), sf::Vector2u(3, 2));
        EXPECT_EQ(sfml::pixel(imagem, 2, 1), sf::Color::Red);
    }
}

}  // namespace
