// Which clip the voice is asked for, frame by frame, with scripted keys: a screen's clip when it
// comes up, the answer word when the cursor moves on a question, R and V once per press. No sound
// device is used: the rules alone decide what is said.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"

namespace {

// What a frame asked of the voice, in words: "Intro", "4", "yes", "no", "silence".
std::string nome(const std::optional<Menu::Fala>& f)
{
    if (!f)
        return "";
    switch (f->tipo) {
    case Menu::Fala::Tipo::tela:
        return f->valor == 0 ? "Intro" : std::to_string(f->valor);
    case Menu::Fala::Tipo::resposta:
        return f->valor == 1 ? "yes" : "no";
    case Menu::Fala::Tipo::silencio:
        return "silence";
    }
    return "?";
}

using Teclas = std::vector<sf::Keyboard::Key>;

// A script: from frame `de` on, these keys are held, until the next step's frame.
struct Passo {
    int de;
    Teclas teclas;
};

class Fala : public Jogo {
protected:
    // Plays `quadros` frames from a new game's first frame (0) and lists every frame that asked
    // something of the voice, with what.
    std::vector<std::pair<int, std::string>> ouve(const std::vector<Passo>& roteiro, int quadros, bool ligada = true)
    {
        menu.reset();
        ar = raiz;
        if (!ligada)
            desliga();
        std::vector<std::pair<int, std::string>> dito;
        size_t p = 0;
        for (int c = 0; c < quadros; c++) {
            while (p + 1 < roteiro.size() && roteiro[p + 1].de <= c)
                p++;
            presas.clear();
            if (!roteiro.empty() && roteiro[p].de <= c)
                presas.insert(roteiro[p].teclas.begin(), roteiro[p].teclas.end());
            jogo().avanca(ar);
            if (jogo().getFala())
                dito.emplace_back(c, nome(jogo().getFala()));
        }
        return dito;
    }
    // A game that starts with the voice off, as VELTRANE_VOICE=0 starts it: one frame with V held
    // turns it off before the test's first frame, and is not counted.
    void desliga()
    {
        presas = {K::V};
        jogo().avanca(ar);
        presas.clear();
    }
};

using Dito = std::vector<std::pair<int, std::string>>;

TEST_F(Fala, EachScreenIsSaidWhenItComesUpAndTheCursorsAnswerWhenItMoves)
{
    struct Caso {
        const char* nome;
        std::vector<Passo> roteiro;
        int quadros;
        Dito esperado;
    };
    const Caso casos[] = {
        {"the intro, once, in the first frame; arrows there say nothing", {{0, {}}, {5, {K::Right}}, {40, {K::Left}}}, 100,
         {{0, "Intro"}}},
        {"Return: the first question in the frame the game starts", {{0, {}}, {10, {K::Enter}}, {11, {}}}, 60,
         {{0, "Intro"}, {10, "4"}}},
        {"Right: \"yes\"; Left: \"no\"", {{0, {K::Enter}}, {1, {}}, {20, {K::Right}}, {21, {}}, {40, {K::Left}}, {41, {}}}, 60,
         {{0, "4"}, {20, "yes"}, {40, "no"}}},
        {"a held arrow says each answer it moves to, every 12 frames", {{0, {K::Enter}}, {1, {K::Right}}}, 40,
         {{0, "4"}, {12, "yes"}, {24, "no"}, {36, "yes"}}},
        {"both arrows held: Right alone acts, and is said", {{0, {K::Enter}}, {1, {K::Right, K::Left}}}, 14,
         {{0, "4"}, {12, "yes"}}},
        {"a confirm says the new screen, not an answer", {{0, {K::Enter}}, {1, {}}, {30, {K::Enter}}, {31, {}}}, 60,
         {{0, "4"}, {30, "10"}}},
        {"an arrow and Return in one frame: the new screen only",
         {{0, {K::Enter}}, {1, {}}, {30, {K::Right, K::Enter}}, {31, {}}}, 40, {{0, "4"}, {30, "2"}}},
        {"held Return down the \"no\" branch: each screen once",
         {{0, {K::Enter}}}, 240, {{0, "4"}, {30, "10"}, {60, "24"}, {90, "28"}, {120, "46"}, {150, "56"}, {180, "58"}, {210, "59"}}},
        {"a guess has no answers: arrows there say nothing, nor does a confirm",
         {{0, {K::Enter}}, {1, {}}, {30, {K::Right, K::Enter}}, {31, {}}, {60, {K::Enter}}, {61, {}},
          {80, {K::Right}}, {81, {}}, {100, {K::Enter}}, {101, {}}},
         120, {{0, "4"}, {30, "2"}, {60, "3"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ouve(c.roteiro, c.quadros), c.esperado);
    }
}

// R says the current screen again, V turns the voice off (silence at once) and on (the current
// screen again); each once per press, however long the key is held.
TEST_F(Fala, RepeatAndVoiceKeysActOncePerPress)
{
    struct Caso {
        const char* nome;
        std::vector<Passo> roteiro;
        int quadros;
        Dito esperado;
        bool ligada = true;
    };
    const Caso casos[] = {
        {"R on the intro", {{0, {}}, {20, {K::R}}, {21, {}}}, 40, {{0, "Intro"}, {20, "Intro"}}},
        {"R held for 100 frames: once", {{0, {}}, {20, {K::R}}, {120, {}}}, 140, {{0, "Intro"}, {20, "Intro"}}},
        {"R pressed twice", {{0, {}}, {20, {K::R}}, {22, {}}, {30, {K::R}}, {31, {}}}, 40,
         {{0, "Intro"}, {20, "Intro"}, {30, "Intro"}}},
        {"R on a question says the question, not the answer",
         {{0, {K::Enter}}, {1, {}}, {20, {K::Right}}, {21, {}}, {25, {K::R}}, {26, {}}}, 40,
         {{0, "4"}, {20, "yes"}, {25, "4"}}},
        {"V held: silence once; screens and moves then say nothing",
         {{0, {}}, {5, {K::V}}, {50, {K::Enter, K::V}}, {51, {K::V}}, {60, {K::Right, K::V}}, {61, {K::V}}}, 100,
         {{0, "Intro"}, {5, "silence"}}},
        {"V again: the screen it is on, from then on as before",
         {{0, {}}, {5, {K::V}}, {6, {}}, {10, {K::Enter}}, {11, {}}, {30, {K::V}}, {31, {}}, {40, {K::Right}}, {41, {}}}, 60,
         {{0, "Intro"}, {5, "silence"}, {30, "4"}, {40, "yes"}}},
        {"R with the voice off says nothing", {{0, {}}, {5, {K::R}}, {6, {}}}, 20, {}, false},
        {"started without the voice: nothing until V", {{0, {K::Enter}}, {1, {}}, {20, {K::V}}, {21, {}}}, 40, {{20, "4"}},
         false},
        {"R and V together turn it off", {{0, {}}, {5, {K::R, K::V}}, {6, {}}}, 20, {{0, "Intro"}, {5, "silence"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ouve(c.roteiro, c.quadros, c.ligada), c.esperado);
    }
}

// The voice's keys change nothing of the game: the same arrows and Returns reach the same screens
// on the same frames, with R and V pressed in between or not.
TEST_F(Fala, TheVoiceKeysLeaveTheGameAsItIs)
{
    const auto joga = [&](bool comVoz) {
        menu.reset();
        ar = raiz;
        std::vector<std::pair<int, int>> caminho;  // frame, screen and answer
        for (int c = 0; c < 400; c++) {
            presas.clear();
            if (c % 37 == 0)
                presas.insert(K::Enter);
            if (c % 23 == 5)
                presas.insert(K::Right);
            if (comVoz && c % 7 < 3)
                presas.insert(K::R);
            if (comVoz && c % 11 < 4)
                presas.insert(K::V);
            jogo().avanca(ar);
            caminho.emplace_back(ar->getInfo(), jogo().getEstado());
        }
        return caminho;
    };
    EXPECT_EQ(joga(true), joga(false));
}

}  // namespace
