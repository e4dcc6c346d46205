// What the player sees, read back from an offscreen target after each frame.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include "fixture.h"

namespace {

class Tela : public Jogo {
protected:
    void SetUp() override
    {
        Jogo::SetUp();
        ASSERT_TRUE(sfml::criaAlvo(alvo, 800, 600));
    }

    // One whole frame as the game draws it: clear, Update, display.
    sf::Image desenha(std::initializer_list<sf::Keyboard::Key> teclas = {})
    {
        presas = teclas;
        alvo.clear(sf::Color::Black);
        jogo().Update(alvo, ar);
        alvo.display();
        return alvo.getTexture().copyToImage();
    }

    // Frames with no key held until the confirm delay has run out since the start.
    void esperaConfirmacao()
    {
        for (int c = 1; c < 30; c++)
            desenha();
    }

    // The smallest rectangle holding every yellow pixel; width 0 if there is none.
    static sf::IntRect amarelo(const sf::Image& img)
    {
        int x0 = 800, y0 = 600, x1 = -1, y1 = -1;
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++) {
                const sf::Color c = sfml::pixel(img, x, y);
                if (c.r > 200 && c.g > 200 && c.b < 80) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            }
        return x1 < 0 ? sf::IntRect() : sf::IntRect({x0, y0}, {x1 - x0 + 1, y1 - y0 + 1});
    }

    sf::RenderTexture alvo;
};

TEST_F(Tela, IntroShowsWithoutCursorUntilReturn)
{
    const sf::Image intro = desenha({K::Right});
    EXPECT_EQ(sfml::pixel(intro, 400, 300), corDaIntro);
    EXPECT_EQ(sfml::pixel(intro, 799, 599), corDaIntro);
    EXPECT_EQ(sfml::largura(amarelo(intro)), 0);

    // The frame in which Return is held already shows the root's picture and the cursor.
    const sf::Image inicio = desenha({K::Enter});
    EXPECT_EQ(sfml::pixel(inicio, 400, 300), corDaTela(4));
    EXPECT_GT(sfml::largura(amarelo(inicio)), 0);
}

// The cursor stands where the pictures put their answers: ">" at (50, 450) for "no", ten space
// widths of the font further right for "yes".
TEST_F(Tela, CursorAtBothAnswers)
{
    sf::Font fonte;
    ASSERT_TRUE(sfml::abreFonte(fonte, "lib/autobahn.ttf"));
    sf::Text seta = sfml::texto(fonte, ">", 40);
    seta.setPosition({50, 450});
    const sf::FloatRect esperado = seta.getGlobalBounds();
    const float dezEspacos = 10 * fonte.getGlyph(' ', 40, false).advance;

    desenha({K::Enter});
    for (int c = 1; c < 12; c++)
        desenha();
    const sf::IntRect nao = amarelo(desenha({K::Right}));  // moves now, shows next frame
    const sf::IntRect sim = amarelo(desenha());

    EXPECT_NEAR(sfml::esquerda(nao), sfml::esquerda(esperado), 1.0);
    EXPECT_NEAR(sfml::topo(nao), sfml::topo(esperado), 1.0);
    EXPECT_NEAR(sfml::largura(nao), sfml::largura(esperado), 2.0);
    EXPECT_NEAR(sfml::altura(nao), sfml::altura(esperado), 2.0);
    EXPECT_NEAR(sfml::esquerda(sim), sfml::esquerda(esperado) + dezEspacos, 1.0);
    EXPECT_EQ(sfml::topo(sim), sfml::topo(nao));
    EXPECT_EQ(sfml::largura(sim), sfml::largura(nao));
}

TEST_F(Tela, ConfirmDrawsTheNewScreenInTheSameFrame)
{
    desenha({K::Enter});
    esperaConfirmacao();
    EXPECT_EQ(sfml::pixel(desenha({K::Enter}), 400, 300), corDaTela(10));
}

TEST_F(Tela, MissingPictureKeepsThePreviousUntilItIsWritten)
{
    pasta.apaga("2");
    desenha({K::Enter});
    esperaConfirmacao();
    const sf::Image semArquivo = desenha({K::Right, K::Enter});
    EXPECT_EQ(ar->getInfo(), 2);
    EXPECT_EQ(sfml::pixel(semArquivo, 400, 300), corDaTela(4));
    EXPECT_EQ(sfml::pixel(desenha(), 400, 300), corDaTela(4));

    pasta.escreve("2", corDaTela(2));
    EXPECT_EQ(sfml::pixel(desenha(), 400, 300), corDaTela(2));
}

TEST_F(Tela, PictureRewrittenOnDiskShowsOnTheNextFrame)
{
    desenha({K::Enter});
    EXPECT_EQ(sfml::pixel(desenha(), 400, 300), corDaTela(4));
    // Same dimensions, same encoder, so most likely the same size: the modification time is
    // what tells the two files apart. It is moved on explicitly, as the clock's tick may be
    // coarser than the time this test takes.
    pasta.escreve("4", sf::Color::Magenta);
    pasta.envelhece("4", 1);
    EXPECT_EQ(sfml::pixel(desenha(), 400, 300), sf::Color::Magenta);
}

TEST_F(Tela, BrokenPictureIsReportedOnceNotEveryFrame)
{
    std::ostringstream erros;
    std::streambuf* antes = sf::err().rdbuf(erros.rdbuf());
    pasta.apaga("10");
    desenha({K::Enter});
    esperaConfirmacao();
    desenha({K::Enter});
    for (int c = 0; c < 20; c++)
        desenha();
    sf::err().rdbuf(antes);
    EXPECT_EQ(ar->getInfo(), 10);
    const std::string texto = erros.str();
    size_t linhas = 0;
    for (size_t p = texto.find("Failed to load image"); p != std::string::npos;
         p = texto.find("Failed to load image", p + 1))
        linhas++;
    EXPECT_EQ(linhas, 1u) << texto;
}

// Without an intro picture the first screens must still be visible, whole.
TEST_F(Tela, MissingIntroHidesNothingLater)
{
    pasta.apaga("Intro");
    const sf::Image intro = desenha();
    EXPECT_EQ(sfml::pixel(intro, 400, 300), sf::Color::Black);
    const sf::Image inicio = desenha({K::Enter});
    for (auto [x, y] : {std::pair{0, 0}, {400, 300}, {799, 0}, {799, 599}})
        EXPECT_EQ(sfml::pixel(inicio, x, y), corDaTela(4)) << x << "," << y;
}

// Each picture is drawn whole and unscaled from the top-left corner, whatever its size.
TEST_F(Tela, PicturesOfOtherSizesAreDrawnWholeAndUnscaled)
{
    pasta.escreve("Intro", corDaIntro, 300, 200);
    pasta.escreve("10", corDaTela(10), 500, 400);
    const sf::Image intro = desenha();
    EXPECT_EQ(sfml::pixel(intro, 299, 199), corDaIntro);
    EXPECT_EQ(sfml::pixel(intro, 300, 200), sf::Color::Black);

    const sf::Image inicio = desenha({K::Enter});
    EXPECT_EQ(sfml::pixel(inicio, 799, 599), corDaTela(4));
    esperaConfirmacao();
    const sf::Image dez = desenha({K::Enter});
    EXPECT_EQ(sfml::pixel(dez, 499, 399), corDaTela(10));
    EXPECT_EQ(sfml::pixel(dez, 500, 300), sf::Color::Black);
    EXPECT_EQ(sfml::pixel(dez, 300, 400), sf::Color::Black);
}

}  // namespace

// The font file may change on disk while the game runs (an update, a careless copy): the cursor is
// drawn as before, from the font the game read when it started. Each case starts a new game, whose
// first cursor asks the font for its glyphs only after the file has changed.
TEST_F(Tela, FontFileChangedWhilePlayingDrawsTheSameCursor)
{
    const fs::path fonte = "lib/autobahn.ttf";
    const fs::path original = fs::path(VELTRANE_RAIZ) / "lib/autobahn.ttf";
    struct Caso {
        const char* nome;
        std::function<void()> muda;
    };
    const Caso casos[] = {
        {"left alone", [] {}},
        {"truncated to nothing", [&] { fs::resize_file(fonte, 0); }},
        {"rewritten with zeros, same size",
         [&] {
             const auto tamanho = fs::file_size(fonte);
             std::ofstream(fonte, std::ios::binary | std::ios::trunc) << std::string(tamanho, '\0');
         }},
        {"removed", [&] { fs::remove(fonte); }},
    };
    sf::IntRect esperadoNao, esperadoSim;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        fs::copy_file(original, fonte, fs::copy_options::overwrite_existing);
        menu.reset();
        ar = raiz;
        jogo();
        c.muda();

        desenha({K::Enter});
        for (int q = 1; q < 12; q++)
            desenha();
        const sf::IntRect nao = amarelo(desenha({K::Right}));
        const sf::IntRect sim = amarelo(desenha());
        if (sfml::largura(esperadoNao) == 0) {
            esperadoNao = nao, esperadoSim = sim;
            ASSERT_GT(sfml::largura(nao), 0);
            ASSERT_GT(sfml::largura(sim), 0);
        }
        EXPECT_EQ(nao, esperadoNao);
        EXPECT_EQ(sim, esperadoSim);
    }
}

// Started from the wrong folder, the game finds neither font nor intro: it says once, on standard
// error, which files it looked for and relative to which directory, and how to start it; then it
// plays as it would anyway.
TEST_F(Tela, MissingFontOrIntroIsExplainedOnceOnStandardError)
{
    struct Caso {
        const char* nome;
        std::vector<fs::path> apagados;
        std::string faltam;  // empty: nothing to say
    };
    const Caso casos[] = {
        {"both present", {}, ""},
        {"no font", {"lib/autobahn.ttf"}, "lib/autobahn.ttf"},
        {"no intro", {"Imagens/Intro.png"}, "Imagens/Intro.png"},
        {"neither", {"lib/autobahn.ttf", "Imagens/Intro.png"}, "lib/autobahn.ttf and Imagens/Intro.png"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        fs::copy_file(fs::path(VELTRANE_RAIZ) / "lib/autobahn.ttf", "lib/autobahn.ttf",
                      fs::copy_options::overwrite_existing);
        pasta.escreve("Intro", corDaIntro);
        for (const fs::path& p : c.apagados)
            fs::remove(p);
        menu.reset();
        ar = raiz;

        std::ostringstream erros;
        std::streambuf* antes = std::cerr.rdbuf(erros.rdbuf());
        jogo();
        for (int q = 0; q < 40; q++)
            desenha(q == 0 ? std::initializer_list<sf::Keyboard::Key>{K::Enter}
                           : std::initializer_list<sf::Keyboard::Key>{});
        const sf::Image tela = desenha({K::Enter});
        std::cerr.rdbuf(antes);

        const std::string texto = erros.str();
        if (c.faltam.empty()) {
            EXPECT_EQ(texto, "");
        } else {
            EXPECT_EQ(texto, "veltrane: could not load " + c.faltam + ", looked for relative to " +
                                 fs::current_path().string() +
                                 " (the working directory).\n"
                                 "veltrane: start the game from the folder that holds Imagens/ and lib/: from the "
                                 "repo root, ./build/veltrane; or cd build && ./veltrane\n");
        }
        // The game went on: the first answer was confirmed and its screen is up.
        EXPECT_EQ(ar->getInfo(), 10);
        EXPECT_EQ(sfml::pixel(tela, 400, 300), corDaTela(10));
    }
}

// The opens of the files in one folder, as the kernel reports them: a picture is opened to be
// decoded, while a look at its size and date opens nothing.
class Aberturas {
public:
    explicit Aberturas(const fs::path& pasta) : fd(inotify_init1(IN_NONBLOCK))
    {
        // Closes are watched too: the kernel merges an event with an identical one still unread,
        // so opens alone, one after the other, would count as one.
        EXPECT_GE(inotify_add_watch(fd, pasta.c_str(), IN_OPEN | IN_CLOSE), 0) << pasta;
    }
    ~Aberturas() { close(fd); }
    Aberturas(const Aberturas&) = delete;
    Aberturas& operator=(const Aberturas&) = delete;

    // The opens since the last call, by file name.
    std::map<std::string, int> desde()
    {
        std::map<std::string, int> vezes;
        alignas(inotify_event) char eventos[4096];
        for (ssize_t n; (n = read(fd, eventos, sizeof eventos)) > 0;)
            for (char* p = eventos; p < eventos + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && (e->mask & IN_OPEN))
                    vezes[e->name]++;
                p += sizeof(inotify_event) + e->len;
            }
        return vezes;
    }

private:
    int fd;
};

// A picture is decoded when its screen comes up or its file changes, never again while it stays up;
// the intro once, when the game starts.
TEST_F(Tela, APictureIsDecodedOnlyWhenItsScreenOrItsFileChanges)
{
    using Vezes = std::map<std::string, int>;
    Aberturas aberturas(pasta.raiz / "Imagens");

    for (int c = 0; c < 60; c++)
        desenha();
    EXPECT_EQ(aberturas.desde(), (Vezes{{"Intro.png", 1}})) << "the intro, over 60 frames";

    desenha({K::Enter});
    for (int c = 1; c < 60; c++)
        desenha();
    EXPECT_EQ(aberturas.desde(), (Vezes{{"4.png", 1}})) << "screen 4, over 60 frames";

    pasta.escreve("4", sf::Color::Magenta);
    pasta.envelhece("4", 1);
    aberturas.desde();  // the test's own writing
    for (int c = 0; c < 60; c++)
        desenha();
    EXPECT_EQ(aberturas.desde(), (Vezes{{"4.png", 1}})) << "screen 4 rewritten, over 60 frames";

    desenha({K::Enter});
    for (int c = 1; c < 60; c++)
        desenha();
    EXPECT_EQ(ar->getInfo(), 10);
    EXPECT_EQ(aberturas.desde(), (Vezes{{"10.png", 1}})) << "screen 10, over 60 frames";
}
