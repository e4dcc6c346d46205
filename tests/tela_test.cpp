// What the player sees, read back from an offscreen target after each frame.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fixture.h"

namespace {

class Tela : public Jogo {
protected:
    void SetUp() override
    {
        Jogo::SetUp();
        if (HasFatalFailure())
            return;
        alvo = std::make_unique<sf::RenderTexture>();
        ASSERT_TRUE(sfml::criaAlvo(*alvo, 800, 600));
    }

    // One whole frame as the game draws it: clear, Update, display.
    sf::Image desenha(std::initializer_list<sf::Keyboard::Key> teclas = {})
    {
        presas = teclas;
        alvo->clear(sf::Color::Black);
        jogo().Update(*alvo, ar);
        alvo->display();
        return alvo->getTexture().copyToImage();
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

    // Made in SetUp, once the display is known to be there: even an empty one needs it.
    std::unique_ptr<sf::RenderTexture> alvo;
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

// A picture written anew at the same size within the same second (a script, a quick editor) is told
// apart from the old one by the fraction of a second in its date alone: it still shows on the next
// frame. The dates are set explicitly, so the test never waits for the clock.
TEST_F(Tela, PictureRewrittenAtTheSameSizeWithinTheSameSecondShows)
{
    const fs::path quatro = pasta.caminho("4");
    const fs::path novo = pasta.caminho("novo");
    pasta.escreve("novo", sf::Color::Magenta);
    // The same size for both: a PNG ends with its last chunk, and readers ignore bytes after it.
    for (const fs::path& p : {quatro, novo}) {
        const auto falta = std::max(fs::file_size(quatro), fs::file_size(novo)) - fs::file_size(p);
        std::ofstream(p, std::ios::binary | std::ios::app) << std::string(falta, '\0');
    }
    ASSERT_EQ(fs::file_size(quatro), fs::file_size(novo));

    // Both dates in the same second, a fraction of it apart.
    const auto data = [&](long nanossegundos) {
        const timespec t[2] = {{1700000000, nanossegundos}, {1700000000, nanossegundos}};
        return utimensat(AT_FDCWD, quatro.c_str(), t, 0) == 0;
    };
    ASSERT_TRUE(data(100000000));
    struct stat dados;
    ASSERT_EQ(stat(quatro.c_str(), &dados), 0);
    if (dados.st_mtim.tv_nsec != 100000000)
        GTEST_SKIP() << "this file system dates files to the second only";

    desenha({K::Enter});
    EXPECT_EQ(sfml::pixel(desenha(), 400, 300), corDaTela(4));
    fs::copy_file(novo, quatro, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(data(600000000));
    EXPECT_EQ(sfml::pixel(desenha(), 400, 300), sf::Color::Magenta);
}

TEST_F(Tela, BrokenPictureIsReportedOnceNotEveryFrame)
{
    std::ostringstream erros;
    std::streambuf* antes = std::cerr.rdbuf(erros.rdbuf());
    pasta.apaga("10");
    desenha({K::Enter});
    esperaConfirmacao();
    desenha({K::Enter});
    for (int c = 0; c < 20; c++)
        desenha();
    std::cerr.rdbuf(antes);
    EXPECT_EQ(ar->getInfo(), 10);
    EXPECT_EQ(erros.str(), "veltrane: could not load Imagens/10.png (missing); the previous picture stays on screen.\n");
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

// Without a font it can use, the game draws no cursor at all, not even a speck where the text would
// be: every frame, at "no" and at "yes", is exactly the screen's picture.
TEST_F(Tela, WithoutItsFontNoCursorIsDrawn)
{
    struct Caso {
        const char* nome;
        std::function<void()> estraga;
    };
    const Caso casos[] = {
        {"no font file", [] { fs::remove("lib/autobahn.ttf"); }},
        {"a font file of junk", [] { std::ofstream("lib/autobahn.ttf", std::ios::trunc) << "not a font\n"; }},
        {"an empty font file", [] { std::ofstream("lib/autobahn.ttf", std::ios::trunc); }},
    };
    const auto outros = [](const sf::Image& img) {
        int n = 0;
        for (unsigned y = 0; y < 600; y++)
            for (unsigned x = 0; x < 800; x++)
                n += sfml::pixel(img, x, y) != corDaTela(4);
        return n;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.estraga();
        menu.reset();
        ar = raiz;
        // The game says once what it could not load; that is another test's matter.
        std::ostringstream erros, errosDoSfml;
        std::streambuf* antes = std::cerr.rdbuf(erros.rdbuf());
        std::streambuf* antesDoSfml = sf::err().rdbuf(errosDoSfml.rdbuf());
        jogo();
        std::cerr.rdbuf(antes);
        sf::err().rdbuf(antesDoSfml);

        EXPECT_EQ(outros(desenha({K::Enter})), 0) << "pixels other than screen 4's at \"no\"";
        for (int q = 1; q < 12; q++)
            desenha();
        desenha({K::Right});
        ASSERT_EQ(jogo().getEstado(), 1);
        EXPECT_EQ(outros(desenha()), 0) << "pixels other than screen 4's at \"yes\"";
    }
}

// Started from the wrong folder, the game finds neither font nor intro: it says once, on standard
// error, which files it looked for and relative to which directory, and how to start it; then it
// plays as it would anyway. A file that is there but cannot be read as what it should be (a broken
// copy, an empty file) is reported the same way.
TEST_F(Tela, MissingFontOrIntroIsExplainedOnceOnStandardError)
{
    const std::string lixo = "not a font, not a picture\n";
    struct Caso {
        const char* nome;
        std::vector<fs::path> apagados;
        std::vector<std::pair<fs::path, std::string>> reescritos;  // each file with these bytes instead
        std::string faltam;                                         // empty: nothing to say
    };
    const Caso casos[] = {
        {"both present", {}, {}, ""},
        {"no font", {"lib/autobahn.ttf"}, {}, "lib/autobahn.ttf (missing)"},
        {"no intro", {"Imagens/Intro.png"}, {}, "Imagens/Intro.png (missing)"},
        {"neither", {"lib/autobahn.ttf", "Imagens/Intro.png"}, {}, "lib/autobahn.ttf (missing) and Imagens/Intro.png (missing)"},
        {"a font file of junk", {}, {{"lib/autobahn.ttf", lixo}}, "lib/autobahn.ttf (not a font)"},
        {"an empty font file", {}, {{"lib/autobahn.ttf", ""}}, "lib/autobahn.ttf (not a font)"},
        {"an intro of junk", {}, {{"Imagens/Intro.png", lixo}}, "Imagens/Intro.png (not a PNG picture)"},
        {"junk font, no intro", {"Imagens/Intro.png"}, {{"lib/autobahn.ttf", lixo}},
         "lib/autobahn.ttf (not a font) and Imagens/Intro.png (missing)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        fs::copy_file(fs::path(VELTRANE_RAIZ) / "lib/autobahn.ttf", "lib/autobahn.ttf",
                      fs::copy_options::overwrite_existing);
        pasta.escreve("Intro", corDaIntro);
        for (const fs::path& p : c.apagados)
            fs::remove(p);
        for (const auto& [p, bytes] : c.reescritos)
            std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        menu.reset();
        ar = raiz;

        // SFML's own complaints about a broken file go to its error stream, not to the player's hint.
        std::ostringstream erros, errosDoSfml;
        std::streambuf* antes = std::cerr.rdbuf(erros.rdbuf());
        std::streambuf* antesDoSfml = sf::err().rdbuf(errosDoSfml.rdbuf());
        jogo();
        for (int q = 0; q < 40; q++)
            desenha(q == 0 ? std::initializer_list<sf::Keyboard::Key>{K::Enter}
                           : std::initializer_list<sf::Keyboard::Key>{});
        const sf::Image tela = desenha({K::Enter});
        std::cerr.rdbuf(antes);
        sf::err().rdbuf(antesDoSfml);

        const std::string texto = erros.str();
        if (c.faltam.empty()) {
            EXPECT_EQ(texto, "");
        } else {
            // Which files and why, where they were looked for, and where they belong.
            // A missing file is advised where the files belong; one that is there but unusable,
            // to be put back.
            const bool falta = c.faltam.find("(missing)") != std::string::npos;
            const bool estragado = c.faltam.find("(not a") != std::string::npos;
            EXPECT_EQ(texto, "veltrane: could not load " + c.faltam + ", looked for relative to " +
                                 fs::current_path().string() + " (the working directory).\n" +
                                 (falta ? "veltrane: the game looks for Imagens/ and lib/ in the working directory, "
                                          "then beside its program (" VELTRANE_BIN "/tests): start it from the folder "
                                          "that holds them (from the repo root, ./build/veltrane), or, installed, with "
                                          "the veltrane command.\n"
                                        : "") +
                                 (estragado ? "veltrane: put the game's own copy of each file back (from its sources, "
                                              "its package or its zip).\n"
                                            : ""));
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

// Each picture is read once, ahead of its screen, while the screen before it is up (the intro, for
// screen 4), and again only when its file changes: never when its screen comes up, nor while it
// stays up. The intro is read once, when the game starts.
TEST_F(Tela, APictureIsReadOnceAheadAndAgainOnlyWhenItsFileChanges)
{
    using Vezes = std::map<std::string, int>;
    pasta.escreve("8", corDaTela(8));
    pasta.escreve("24", corDaTela(24));
    Aberturas aberturas(pasta.raiz / "Imagens");

    for (int c = 0; c < 60; c++)
        desenha();
    EXPECT_EQ(aberturas.desde(), (Vezes{{"Intro.png", 1}, {"4.png", 1}})) << "the intro, over 60 frames";

    EXPECT_EQ(sfml::pixel(desenha({K::Enter}), 400, 300), corDaTela(4));
    for (int c = 1; c < 60; c++)
        desenha();
    EXPECT_EQ(aberturas.desde(), (Vezes{{"2.png", 1}, {"10.png", 1}})) << "screen 4, over 60 frames";

    pasta.escreve("4", sf::Color::Magenta);
    pasta.envelhece("4", 1);
    aberturas.desde();  // the test's own writing
    for (int c = 0; c < 60; c++)
        desenha();
    EXPECT_EQ(aberturas.desde(), (Vezes{{"4.png", 1}})) << "screen 4 rewritten, over 60 frames";

    pasta.escreve("10", sf::Color::Cyan);
    pasta.envelhece("10", 1);
    aberturas.desde();
    for (int c = 0; c < 60; c++)
        desenha();
    EXPECT_EQ(aberturas.desde(), (Vezes{{"10.png", 1}})) << "screen 10 rewritten while it comes next, over 60 frames";

    EXPECT_EQ(sfml::pixel(desenha({K::Enter}), 400, 300), sf::Color::Cyan);
    for (int c = 1; c < 60; c++)
        desenha();
    EXPECT_EQ(ar->getInfo(), 10);
    EXPECT_EQ(aberturas.desde(), (Vezes{{"8.png", 1}, {"24.png", 1}})) << "screen 10, over 60 frames";
}

// The pictures of the next screens are prepared ahead; whatever happened to a file since then, the
// frame of the confirm shows the file as it is then. Rewritten with the same size within the same
// second (only the nanoseconds of its date differ), missing or broken when prepared, written just
// before the confirm (one frame) or long before it (20 frames).
TEST_F(Tela, NextPictureChangedAfterItWasPreparedShowsInTheFrameOfTheConfirm)
{
    using Muda = std::function<void(PastaDeJogo&)>;
    struct Caso {
        const char* nome;
        Muda antes;  // before the game starts
        Muda depois;  // while screen 4 is up, after screen 10 was prepared (or tried)
        sf::Color esperada;  // what the confirm's frame shows
    };
    // The date within one second, as a write in that second could leave it.
    const auto data = [](int milissegundos) {
        return [milissegundos](PastaDeJogo& p) {
            const fs::path f = p.caminho("10");
            const auto segundo = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(f));
            fs::last_write_time(f, segundo + std::chrono::milliseconds(milissegundos));
        };
    };
    const auto quebra = [](PastaDeJogo& p) { std::ofstream(p.caminho("10"), std::ios::binary) << "not a PNG"; };
    const Caso casos[] = {
        {"rewritten, same size, same second", data(100),
         [&](PastaDeJogo& p) {
             const auto tamanho = fs::file_size(p.caminho("10"));
             const auto segundo = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(p.caminho("10")));
             p.escreve("10", sf::Color::Magenta);
             ASSERT_EQ(fs::file_size(p.caminho("10")), tamanho) << "the test needs a file of the same size";
             fs::last_write_time(p.caminho("10"), segundo + std::chrono::milliseconds(600));
         },
         sf::Color::Magenta},
        {"missing when prepared, then written", [](PastaDeJogo& p) { p.apaga("10"); },
         [](PastaDeJogo& p) { p.escreve("10", sf::Color::Magenta); }, sf::Color::Magenta},
        {"broken when prepared, then written", quebra, [](PastaDeJogo& p) { p.escreve("10", sf::Color::Magenta); },
         sf::Color::Magenta},
        {"prepared, then removed", [](PastaDeJogo&) {}, [](PastaDeJogo& p) { p.apaga("10"); }, corDaTela(4)},
        {"prepared, then broken", [](PastaDeJogo&) {}, quebra, corDaTela(4)},
    };
    std::ostringstream erros;
    std::streambuf* antes = sf::err().rdbuf(erros.rdbuf());
    for (const Caso& c : casos)
        for (int quadrosAntes : {1, 20}) {
            SCOPED_TRACE(std::string(c.nome) + ", " + std::to_string(quadrosAntes) + " frame(s) before the confirm");
            pasta.escreve("10", corDaTela(10));
            c.antes(pasta);
            menu.reset();
            ar = raiz;
            desenha({K::Enter});
            for (int q = 1; q < 30 - quadrosAntes; q++)
                desenha();
            c.depois(pasta);
            for (int q = 30 - quadrosAntes; q < 30; q++)
                desenha();
            EXPECT_EQ(sfml::pixel(desenha({K::Enter}), 400, 300), c.esperada);
            EXPECT_EQ(ar->getInfo(), 10);
            // Written (again) later, it shows from the next frame on.
            pasta.escreve("10", sf::Color::Cyan);
            pasta.envelhece("10", 5);
            EXPECT_EQ(sfml::pixel(desenha(), 400, 300), sf::Color::Cyan);
        }
    sf::err().rdbuf(antes);
}

// However long the game, the controller holds at most three pictures in textures: the one on
// screen and the two that can come next. Whole games to each of the 30 guesses, with small
// pictures of all 59 screens: every frame shows its screen's picture, the confirm's frame
// included, and by the end of each screen's confirm delay both of its next pictures are ready.
TEST_F(Tela, AtMostThreePicturesAreHeldAndEveryScreenShowsFromItsFirstFrame)
{
    for (int n = 1; n <= 59; n++)
        pasta.escreve(std::to_string(n), corDaTela(n), 40, 30);
    sf::RenderTexture pequeno;
    ASSERT_TRUE(sfml::criaAlvo(pequeno, 40, 30));
    const auto quadro = [&](std::initializer_list<sf::Keyboard::Key> teclas) {
        presas = teclas;
        pequeno.clear(sf::Color::Black);
        jogo().Update(pequeno, ar);
        pequeno.display();
        return sfml::pixel(pequeno.getTexture().copyToImage(), 20, 15);
    };
    // The answers to each final screen, found by walking the tree: 1 "yes" (left), 0 "no" (right).
    std::vector<std::vector<int>> caminhos;
    const std::function<void(const Arvore*, std::vector<int>&)> anota = [&](const Arvore* no, std::vector<int>& c) {
        if (no->getEsquerda() == nullptr) {
            caminhos.push_back(c);
            return;
        }
        for (auto [resposta, filho] : {std::pair{1, no->getEsquerda()}, std::pair{0, no->getDireita()}}) {
            c.push_back(resposta);
            anota(filho, c);
            c.pop_back();
        }
    };
    std::vector<int> caminho;
    anota(raiz, caminho);
    ASSERT_EQ(caminhos.size(), 30u);

    std::size_t maisGuardadas = 0;
    for (const std::vector<int>& respostas : caminhos) {
        menu.reset();
        ar = raiz;
        quadro({});
        EXPECT_EQ(jogo().telasGuardadas(), (std::vector<int>{0}));
        for (int q = 0; q < 5; q++)
            quadro({});
        EXPECT_EQ(jogo().telasGuardadas(), (std::vector<int>{0, 4})) << "the intro and the screen Return leads to";
        ASSERT_EQ(quadro({K::Enter}), corDaTela(4));
        for (int resposta : respostas) {
            for (int q = 1; q < 30; q++) {
                const sf::Color cor = quadro(q == 20 && resposta == 1 ? std::initializer_list<sf::Keyboard::Key>{K::Right}
                                                                       : std::initializer_list<sf::Keyboard::Key>{});
                ASSERT_EQ(cor, corDaTela(ar->getInfo())) << "screen " << ar->getInfo() << ", frame " << q;
                const std::vector<int> guardadas = jogo().telasGuardadas();
                maisGuardadas = std::max(maisGuardadas, guardadas.size());
                ASSERT_LE(guardadas.size(), 3u);
                ASSERT_EQ(guardadas[0], ar->getInfo());
                for (std::size_t i = 1; i < guardadas.size(); i++)
                    ASSERT_TRUE(guardadas[i] == ar->getEsquerda()->getInfo() ||
                                guardadas[i] == ar->getDireita()->getInfo())
                        << "screen " << ar->getInfo() << " holds " << guardadas[i];
            }
            EXPECT_EQ(jogo().telasGuardadas().size(), 3u) << "both next pictures ready at screen " << ar->getInfo();
            const Arvore* pai = ar;
            const sf::Color cor = quadro({K::Enter});
            ASSERT_EQ(ar, resposta == 1 ? pai->getEsquerda() : pai->getDireita());
            ASSERT_EQ(cor, corDaTela(ar->getInfo())) << "the confirm's frame, screen " << ar->getInfo();
        }
        EXPECT_EQ(ar->getEsquerda(), nullptr);
        for (int q = 0; q < 10; q++)
            quadro({});
        EXPECT_EQ(jogo().telasGuardadas(), (std::vector<int>{ar->getInfo()})) << "a guess has no next screen";
    }
    EXPECT_EQ(maisGuardadas, 3u);
}
