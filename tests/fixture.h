#ifndef VELTRANE_TESTS_FIXTURE_H
#define VELTRANE_TESTS_FIXTURE_H

// A throwaway working directory laid out as the game expects ("Imagens/", "lib/autobahn.ttf"),
// with plain one-colour pictures made on the spot, so tests never depend on the game's artwork.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "arvore.h"
#include "elementos.h"
#include "menu.h"
#include "pasta_temporaria.h"
#include "sfml.h"

namespace fs = std::filesystem;

// The colour of screen n's fixture picture: distinct for every screen, never yellow or black.
inline sf::Color corDaTela(int n)
{
    return sf::Color(static_cast<std::uint8_t>(20 + 3 * n), static_cast<std::uint8_t>(200 - 3 * n), 120);
}
inline const sf::Color corDaIntro(10, 60, 200);

class PastaDeJogo {
public:
    PastaDeJogo()
    {
        fs::create_directories(raiz / "Imagens");
        fs::create_directories(raiz / "lib");
        fs::copy_file(fs::path(VELTRANE_RAIZ) / "lib/autobahn.ttf", raiz / "lib/autobahn.ttf");
        anterior = fs::current_path();
        fs::current_path(raiz);
    }
    // The working directory goes back before the folder is removed with everything in it.
    ~PastaDeJogo() { fs::current_path(anterior); }

    // Writes a one-colour picture for a file name under Imagens/ ("Intro", "4", ...).
    void escreve(const std::string& nome, sf::Color cor, unsigned largura = 800, unsigned altura = 600)
    {
        sf::Image imagem;
        sfml::criaImagem(imagem, largura, altura, cor);
        EXPECT_TRUE(imagem.saveToFile(caminho(nome).string())) << caminho(nome);
    }
    // The intro and the pictures of these screens (encoding all 59 would cost seconds).
    void escreveTelas(std::initializer_list<int> telas)
    {
        escreve("Intro", corDaIntro);
        for (int n : telas)
            escreve(std::to_string(n), corDaTela(n));
    }
    void apaga(const std::string& nome) { fs::remove(caminho(nome)); }

    // Moves a file's modification time on, as a later write would.
    void envelhece(const std::string& nome, int segundos)
    {
        fs::last_write_time(caminho(nome), fs::last_write_time(caminho(nome)) + std::chrono::seconds(segundos));
    }

    fs::path caminho(const std::string& nome) const { return raiz / "Imagens" / (nome + ".png"); }

    PastaTemporaria temporaria{"teste"};
    const fs::path& raiz = temporaria.caminho;

private:
    fs::path anterior;
};

using K = sf::Keyboard::Key;
const std::string cursorNao = ">";
const std::string cursorSim = "          >";

// The game's tree and a Menu whose keyboard is scripted frame by frame, in a working directory
// holding one-colour pictures for the first screens. The Menu loads its pictures into textures,
// which need an X display (CTest label display): without one, SFML would end the whole program,
// so each test fails first and says why.
class Jogo : public testing::Test {
protected:
    void SetUp() override
    {
        const char* tela = std::getenv("DISPLAY");
        ASSERT_TRUE(tela != nullptr && *tela != '\0')
            << "this test needs an X display: run it under Xvfb (tools/xvfb.sh ctest ...), or leave it out "
               "with ctest -LE display";
        pasta.escreveTelas({4, 2, 10});
    }
    ~Jogo() override
    {
        menu.reset();
        apagaArvore(raiz);
    }

    Menu& jogo()
    {
        if (!menu)
            menu = std::make_unique<Menu>([this](sf::Keyboard::Key k) { return presas.count(k) > 0; });
        return *menu;
    }

    // One frame of logic with these keys held; returns the cursor text of that frame.
    std::string quadro(std::initializer_list<sf::Keyboard::Key> teclas = {})
    {
        presas = teclas;
        return jogo().avanca(ar);
    }

    // The frame numbers (0: the frame in which Return starts the game) in which the answer or
    // the screen changed, over a run of frames with the same keys held after the start.
    std::vector<int> mudancas(std::initializer_list<sf::Keyboard::Key> teclas, int quadros)
    {
        std::vector<int> quando;
        quadro({K::Enter});
        for (int c = 1; c < quadros; c++) {
            const int estado = jogo().getEstado();
            const Arvore* antes = ar;
            quadro(teclas);
            if (estado != jogo().getEstado() || antes != ar)
                quando.push_back(c);
        }
        return quando;
    }

    PastaDeJogo pasta;
    std::set<sf::Keyboard::Key> presas;
    std::unique_ptr<Menu> menu;
    Arvore* raiz = montaArvore();
    Arvore* ar = raiz;
};

#endif
