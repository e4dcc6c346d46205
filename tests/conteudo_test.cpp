// The game's content: the story in tools/historia.txt against the tree of the game, the pictures
// in Imagens/, and the answer labels against the place where the game draws its cursor.
// Tests that read glyphs or render need an X display (run ctest under Xvfb).

#include "elementos.h"
#include "fixture.h"
#include "historia.h"
#include "menu.h"
#include "rotulos.h"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string raiz = VELTRANE_RAIZ;

std::vector<Tela> historiaDoJogo()
{
    std::ifstream arquivo(raiz + "/tools/historia.txt");
    EXPECT_TRUE(arquivo.good()) << "cannot read tools/historia.txt";
    return leHistoria(arquivo);
}

std::map<int, Tela> porNumero(const std::vector<Tela>& telas)
{
    std::map<int, Tela> m;
    for (const Tela& t : telas)
        m[t.numero] = t;
    return m;
}

// "It's a cat!" -> "cat"; empty when a guess does not read as a guess.
std::string bichoDe(const std::string& manchete)
{
    for (const char* inicio : {"It's a ", "It's an "}) {
        std::string i = inicio;
        if (manchete.rfind(i, 0) == 0 && manchete.size() > i.size() + 1 && manchete.back() == '!')
            return manchete.substr(i.size(), manchete.size() - i.size() - 1);
    }
    return "";
}

const Arvore* no(const Arvore* raizArvore, int n)
{
    while (raizArvore != nullptr && raizArvore->getInfo() != n)
        raizArvore = n < raizArvore->getInfo() ? raizArvore->getEsquerda() : raizArvore->getDireita();
    return raizArvore;
}

void palpitesSob(const Arvore* a, std::vector<int>& saida)
{
    if (a == nullptr)
        return;
    if (a->getEsquerda() == nullptr && a->getDireita() == nullptr)
        saida.push_back(a->getInfo());
    palpitesSob(a->getEsquerda(), saida);
    palpitesSob(a->getDireita(), saida);
}

void exigeTela()
{
    // SFML aborts the whole program without a display; say why instead.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display: run it under Xvfb";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The story file

TEST(Historia, CobreCadaTelaUmaVezComPerguntasNasParesEPalpitesNasImpares)
{
    std::vector<Tela> telas = historiaDoJogo();
    std::map<int, int> vezes;
    for (const Tela& t : telas)
        vezes[t.numero]++;
    EXPECT_EQ(vezes[0], 1) << "the Intro screen";
    for (int n = 1; n <= 59; n++)
        EXPECT_EQ(vezes[n], 1) << "screen " << n;
    EXPECT_EQ(telas.size(), 60u) << "the Intro and screens 1 to 59, nothing else";
    for (const Tela& t : telas) {
        if (t.numero == 0)
            EXPECT_EQ(t.tipo, Tipo::intro);
        else if (t.numero % 2 == 0)
            EXPECT_EQ(t.tipo, Tipo::pergunta) << "screen " << t.numero << " (line " << t.linha << ")";
        else
            EXPECT_EQ(t.tipo, Tipo::palpite) << "screen " << t.numero << " (line " << t.linha << ")";
    }
}

TEST(Historia, ConcordaComAArvoreDoJogo)
{
    Arvore* arvore = montaArvore();
    std::vector<std::string> problemas = confereHistoria(historiaDoJogo(), arvore);
    apagaArvore(arvore);
    for (const std::string& p : problemas)
        ADD_FAILURE() << p;
}

TEST(Historia, TrintaPalpitesDiferentesQueSeLeemComoPalpites)
{
    std::set<std::string> bichos, desenhos;
    for (const Tela& t : historiaDoJogo()) {
        if (t.tipo != Tipo::palpite)
            continue;
        std::string bicho = bichoDe(t.texto);
        EXPECT_FALSE(bicho.empty()) << "screen " << t.numero << " should read \"It's a ...!\": " << t.texto;
        bichos.insert(bicho);
        desenhos.insert(t.desenho);
    }
    EXPECT_EQ(bichos.size(), 30u);
    EXPECT_EQ(desenhos.size(), 30u) << "every guess has its own illustration";
}

TEST(Historia, CadaDesenhoTemSeuSvgESuaLicenca)
{
    EXPECT_TRUE(std::ifstream(raiz + "/tools/emoji/LICENSE.txt").good());
    for (const Tela& t : historiaDoJogo()) {
        std::istringstream nomes(t.desenho);
        for (std::string nome; nomes >> nome;)
            EXPECT_TRUE(std::ifstream(raiz + "/tools/emoji/" + nome + ".svg").good())
                << "screen " << t.numero << " draws " << nome << ", missing from tools/emoji/";
    }
}

// What is true of each animal, written from the animals themselves and not from the tree: for
// every question, the animals of the game for which the honest answer is yes. Each list is
// complete for the animals that can still be reached when the question is asked; others are listed
// where the answer is plainly yes. The test holds the story to it: at every question, each animal
// still possible on that path must sit on the yes side exactly when it is in the list, so every
// guess is true to every answer on its path.
TEST(Historia, CadaPalpiteEVerdadeiroEmTodasAsRespostasDoSeuCaminho)
{
    const std::map<std::string, std::set<std::string>> sim = {
        {"Does it have more than four legs?", {"bee", "spider"}},
        {"Does it have wings?", {"bee", "duck", "penguin", "owl", "eagle", "parrot", "dove", "chicken"}},
        {"Does it spend its whole life in the water?", {"whale", "dolphin", "shark"}},
        {"Does it come up to the surface to breathe air?", {"whale", "dolphin", "duck", "penguin"}},
        {"Is it a giant, longer than a bus?", {"whale"}},
        {"Does it have feathers?", {"duck", "penguin", "owl", "eagle", "parrot", "dove", "chicken"}},
        {"Does it swim well?", {"duck", "penguin", "whale", "dolphin", "shark"}},
        {"Can it fly?", {"bee", "duck", "owl", "eagle", "parrot", "dove"}},
        {"Does it fly well, high and far?", {"duck", "owl", "eagle", "parrot", "dove"}},
        {"Does it hunt other animals?", {"spider", "dolphin", "shark", "penguin", "owl", "eagle", "snake",
                                         "lion", "leopard"}},
        {"Does it hunt at night?", {"owl", "leopard"}},
        {"Can it copy words that people say?", {"parrot"}},
        {"Does it have scaly skin?", {"lizard", "snake"}},
        {"Does it have legs?", {"bee", "spider", "duck", "penguin", "owl", "eagle", "parrot", "dove", "chicken",
                                "lizard", "camel", "llama", "donkey", "horse", "cow", "sheep", "goat", "dog",
                                "cat", "giraffe", "zebra", "elephant", "lion", "leopard", "kangaroo", "panda"}},
        {"Does it live with people, at home or on a farm?", {"chicken", "camel", "llama", "donkey", "horse",
                                                             "cow", "sheep", "goat", "dog", "cat"}},
        {"Does it munch grass and hay?", {"camel", "llama", "donkey", "horse", "cow", "sheep", "goat", "zebra",
                                          "elephant", "kangaroo"}},
        {"Do people ride it, or load it to carry things?", {"camel", "llama", "donkey", "horse", "elephant"}},
        {"Is it famous for spitting?", {"camel", "llama"}},
        {"Does it have a hump on its back?", {"camel"}},
        {"Does it have long ears and bray “hee-haw”?", {"donkey"}},
        {"Does it say “moo”?", {"cow"}},
        {"Is it covered in thick, curly wool?", {"sheep"}},
        {"Does it bark?", {"dog"}},
        {"Does it live in the wild in Africa?", {"giraffe", "zebra", "elephant", "lion", "leopard"}},
        {"Does it eat only plants?", {"camel", "llama", "donkey", "horse", "cow", "sheep", "goat", "giraffe",
                                      "zebra", "elephant", "kangaroo", "panda"}},
        {"Does it walk on hooves?", {"donkey", "horse", "cow", "sheep", "goat", "giraffe", "zebra"}},
        {"Does it have a very long neck?", {"giraffe"}},
        {"Does the male have a big, shaggy mane?", {"lion"}},
        {"Does it carry its baby in a pouch?", {"kangaroo"}},
    };

    std::map<int, Tela> telas = porNumero(historiaDoJogo());
    Arvore* arvore = montaArvore();
    for (const auto& [n, t] : telas) {
        if (t.tipo != Tipo::pergunta)
            continue;
        auto fatos = sim.find(t.texto);
        if (fatos == sim.end()) {
            ADD_FAILURE() << "screen " << n << " asks a question this test does not know: " << t.texto;
            continue;
        }
        const Arvore* pergunta = no(arvore, n);
        ASSERT_NE(pergunta, nullptr);
        for (bool ladoSim : {true, false}) {
            std::vector<int> candidatos;
            palpitesSob(ladoSim ? pergunta->getEsquerda() : pergunta->getDireita(), candidatos);
            for (int c : candidatos) {
                std::string bicho = bichoDe(telas[c].texto);
                EXPECT_EQ(fatos->second.count(bicho) == 1, ladoSim)
                    << "screen " << n << " \"" << t.texto << "\": the " << bicho << " (screen " << c
                    << ") is on the " << (ladoSim ? "yes" : "no") << " side";
            }
        }
    }
    apagaArvore(arvore);
}

// ---------------------------------------------------------------------------------------------
// The story parser

TEST(LeHistoria, LeOsCamposENotaOpcional)
{
    std::istringstream texto(
        "# a comment\n"
        "\n"
        "Intro | intro | 1f52e 1f408 | Think of an animal.\n"
        "4  | question | 1f9b5 | Does it have more than four legs? | Spiders have eight.\n"
        "  1 | guess | 1f41d | It's a bee!\n");
    std::vector<Tela> telas = leHistoria(texto);
    ASSERT_EQ(telas.size(), 3u);
    EXPECT_EQ(telas[0].numero, 0);
    EXPECT_EQ(telas[0].desenho, "1f52e 1f408");
    EXPECT_EQ(telas[1].numero, 4);
    EXPECT_EQ(telas[1].tipo, Tipo::pergunta);
    EXPECT_EQ(telas[1].texto, "Does it have more than four legs?");
    EXPECT_EQ(telas[1].nota, "Spiders have eight.");
    EXPECT_EQ(telas[1].linha, 4);
    EXPECT_EQ(telas[2].tipo, Tipo::palpite);
    EXPECT_EQ(telas[2].nota, "");
}

TEST(LeHistoria, RecusaLinhasMalFeitasDizendoALinha)
{
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"4 | question | 1f9b5", "expected 4 or 5 fields"},
        {"4 | question | a | b | c | d", "expected 4 or 5 fields"},
        {"four | question | 1f9b5 | Legs?", "screen must be Intro or a positive number"},
        {"4x | question | 1f9b5 | Legs?", "screen must be Intro or a positive number"},
        {"0 | question | 1f9b5 | Legs?", "screen must be Intro or a positive number"},
        {"4 | riddle | 1f9b5 | Legs?", "kind must be intro, question or guess"},
        {"4 | intro | 1f9b5 | Legs?", "only the Intro screen is of kind intro"},
        {"Intro | guess | 1f9b5 | Hello", "only the Intro screen is of kind intro"},
        {"4 | question |  | Legs?", "must not be empty"},
        {"4 | question | 1f9b5 |  ", "must not be empty"},
    };
    for (const auto& [linha, motivo] : casos) {
        std::istringstream texto("# first line\n" + linha + "\n");
        try {
            leHistoria(texto);
            ADD_FAILURE() << "accepted: " << linha;
        } catch (const std::runtime_error& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("line 2"), std::string::npos) << msg;
            EXPECT_NE(msg.find(motivo), std::string::npos) << linha << " -> " << msg;
        }
    }
}

TEST(ConfereHistoria, AchaTelasQueFaltamSobramOuTrocamDeTipo)
{
    // A small game: 4 asks, 2 asks, 1 and 3 and 5 are guesses.
    Arvore arvore(4);
    for (int v : {2, 5, 1, 3})
        arvore.insere(v);
    std::istringstream texto(
        "Intro | intro | x | Hi\n"
        "4 | question | x | Q?\n"
        "2 | guess | x | It's a bee!\n"     // 2 leads on: must be a question
        "1 | guess | x | It's a cat!\n"
        "1 | guess | x | It's a dog!\n"     // written twice
        "5 | question | x | Q?\n"           // 5 ends the game: must be a guess
        "7 | guess | x | It's an owl!\n");  // not in the game; 3 is missing
    std::vector<std::string> p = confereHistoria(leHistoria(texto), &arvore);
    auto tem = [&](const std::string& s) {
        for (const std::string& x : p)
            if (x == s)
                return true;
        return false;
    };
    EXPECT_TRUE(tem("screen 1 is written 2 times"));
    EXPECT_TRUE(tem("screen 3 is missing"));
    EXPECT_TRUE(tem("screen 7 is not in the game"));
    EXPECT_TRUE(tem("screen 2 leads on, so it must be a question"));
    EXPECT_TRUE(tem("screen 5 ends the game, so it must be a guess"));
    EXPECT_EQ(p.size(), 5u) << ::testing::PrintToString(p);
}

// ---------------------------------------------------------------------------------------------
// The pictures

TEST(Imagens, CadaFiguraAbreE800Por600)
{
    std::vector<std::string> nomes{"Intro"};
    for (int n = 1; n <= 59; n++)
        nomes.push_back(std::to_string(n));
    for (const std::string& nome : nomes) {
        sf::Image img;
        ASSERT_TRUE(img.loadFromFile(raiz + "/Imagens/" + nome + ".png")) << nome;
        EXPECT_EQ(img.getSize(), sf::Vector2u(800, 600)) << nome;
    }
}

// ---------------------------------------------------------------------------------------------
// The answer labels and the game's cursor

namespace {

// Plays the game's first frames in a scratch working directory, with the cursor on this answer,
// and returns the box of the yellow pixels the game drew.
sf::IntRect cursorDoJogo(int resposta)
{
    PastaDeJogo pasta;
    pasta.escreveTelas({4});
    std::set<sf::Keyboard::Key> presas;
    Menu menu([&](sf::Keyboard::Key k) { return presas.count(k) > 0; });
    Arvore* ar = montaArvore();
    Arvore* const arvore = ar;
    sf::RenderTexture rt;
    EXPECT_TRUE(rt.create(800, 600));
    // Return starts the game; Right, once the move delay has run out, selects answer 1, which
    // shows from the next frame on.
    for (int c = 0; c <= 13; c++) {
        presas.clear();
        if (c == 0)
            presas.insert(K::Return);
        if (c == 12 && resposta == 1)
            presas.insert(K::Right);
        rt.clear(sf::Color::Black);
        menu.Update(rt, ar);
    }
    rt.display();
    apagaArvore(arvore);
    sf::Image img = rt.getTexture().copyToImage();
    int x0 = 800, y0 = 600, x1 = -1, y1 = -1;
    for (unsigned y = 0; y < 600; y++)
        for (unsigned x = 0; x < 800; x++) {
            const sf::Color c = img.getPixel(x, y);
            if (c.r > 200 && c.g > 200 && c.b < 80) {
                x0 = std::min(x0, int(x));
                y0 = std::min(y0, int(y));
                x1 = std::max(x1, int(x));
                y1 = std::max(y1, int(y));
            }
        }
    return sf::IntRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void esperaPerto(const sf::FloatRect& calculado, const sf::IntRect& desenhado, const char* qual)
{
    // Antialiased edges may light one pixel beyond the glyph's box, never more.
    EXPECT_NEAR(calculado.left, desenhado.left, 1.0) << qual;
    EXPECT_NEAR(calculado.top, desenhado.top, 1.0) << qual;
    EXPECT_NEAR(calculado.left + calculado.width, desenhado.left + desenhado.width, 1.0) << qual;
    EXPECT_NEAR(calculado.top + calculado.height, desenhado.top + desenhado.height, 1.0) << qual;
}

}  // namespace

TEST(Rotulos, OsCursoresCalculadosSaoOsQueOJogoDesenha)
{
    ASSERT_NO_FATAL_FAILURE(exigeTela());
    sf::Font fonte;
    ASSERT_TRUE(fonte.loadFromFile(raiz + "/lib/autobahn.ttf"));
    Rotulos r = calculaRotulos(fonte);

    sf::Text nao(">", fonte, 40);
    nao.setPosition(50, 450);
    EXPECT_EQ(r.cursorNao, nao.getGlobalBounds()) << "a lone \">\" is all ink";

    esperaPerto(r.cursorNao, cursorDoJogo(0), "answer 0 cursor");
    esperaPerto(r.cursorSim, cursorDoJogo(1), "answer 1 cursor");
    EXPECT_FLOAT_EQ(r.cursorSim.left - r.cursorNao.left, 10 * fonte.getGlyph(' ', 40, false).advance)
        << "answer 1 is ten space widths further right";
}

TEST(Rotulos, CadaRotuloFicaAoLadoDoSeuCursorSemInvadirOOutro)
{
    ASSERT_NO_FATAL_FAILURE(exigeTela());
    sf::Font fonte;
    ASSERT_TRUE(fonte.loadFromFile(raiz + "/lib/autobahn.ttf"));
    Rotulos r = calculaRotulos(fonte);
    EXPECT_GT(r.xNao, r.cursorNao.left + r.cursorNao.width);
    EXPECT_LT(r.xNao + r.larguraNao, r.cursorSim.left);
    EXPECT_GT(r.xSim, r.cursorSim.left + r.cursorSim.width);
    EXPECT_GT(r.centroY, r.cursorNao.top);
    EXPECT_LT(r.centroY, r.cursorNao.top + r.cursorNao.height);
    sf::Text nao("NO", fonte, 26);
    EXPECT_LT(nao.getLocalBounds().width, r.larguraNao) << "the \"no\" label fits between the cursors";
}

// What the player sees on each screen: the cursor's place is left dark so the yellow glyph stands
// out, and on a question the words beside it are there (light pixels right of each cursor).
TEST(Imagens, CursorSobreFundoEscuroComSuasRespostasAoLado)
{
    ASSERT_NO_FATAL_FAILURE(exigeTela());
    sf::Font fonte;
    ASSERT_TRUE(fonte.loadFromFile(raiz + "/lib/autobahn.ttf"));
    Rotulos r = calculaRotulos(fonte);
    auto luz = [](sf::Color c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; };

    std::map<int, Tela> telas = porNumero(historiaDoJogo());
    for (int n = 1; n <= 59; n++) {
        sf::Image img;
        ASSERT_TRUE(img.loadFromFile(raiz + "/Imagens/" + std::to_string(n) + ".png")) << n;

        int maisClaro = 0;
        for (const sf::FloatRect& c : {r.cursorNao, r.cursorSim})
            for (int y = int(c.top) - 2; y <= int(c.top + c.height) + 2; y++)
                for (int x = int(c.left) - 2; x <= int(c.left + c.width) + 2; x++)
                    maisClaro = std::max(maisClaro, luz(img.getPixel(x, y)));
        EXPECT_LT(maisClaro, 40) << "screen " << n << ": something is drawn under the cursor";

        // Light pixels on the cursor line right of each cursor: "NO"/"YES", or how to quit.
        auto temPalavra = [&](float x0, float x1) {
            int claros = 0;
            for (int y = int(r.centroY) - 8; y <= int(r.centroY) + 8; y++)
                for (int x = int(x0); x < int(x1); x++)
                    claros += luz(img.getPixel(x, y)) > 120;
            return claros > 20;
        };
        // A guess has no answers to label: its cursor is checked below.
        if (telas[n].tipo == Tipo::pergunta) {
            EXPECT_TRUE(temPalavra(r.xNao, r.xNao + r.larguraNao)) << "screen " << n << ": nothing beside answer 0";
            EXPECT_TRUE(temPalavra(r.xSim, r.xSim + 80)) << "screen " << n << ": nothing beside answer 1";
        }
    }
}

namespace {

int luz(sf::Color c)
{
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

// The game's frame: a picture with the cursor drawn on it as the game draws it.
sf::Image comCursor(sf::RenderTexture& rt, const sf::Texture& figura, const sf::Font& fonte, int resposta)
{
    sf::Text cursorTexto(resposta == 0 ? cursor::textoNao : cursor::textoSim, fonte, cursor::tamanho);
    cursorTexto.setFillColor(sf::Color::Yellow);
    cursorTexto.setPosition(cursor::x, cursor::y);
    rt.clear(sf::Color::Black);
    rt.draw(sf::Sprite(figura));
    rt.draw(cursorTexto);
    rt.display();
    return rt.getTexture().copyToImage();
}

}  // namespace

// On a guess the game still draws its cursor at either answer, and both lead nowhere: at each place
// the cursor stands clear, with no word or key under it or just right of it, and the mark it rests
// on is the same at both places, so neither looks like the one to pick.
TEST(Imagens, NumPalpiteOCursorPousaIgualENadaOAcompanhaNasDuasPosicoes)
{
    ASSERT_NO_FATAL_FAILURE(exigeTela());
    sf::Font fonte;
    ASSERT_TRUE(fonte.loadFromFile(raiz + "/lib/autobahn.ttf"));
    const Rotulos r = calculaRotulos(fonte);
    sf::RenderTexture rt;
    ASSERT_TRUE(rt.create(800, 600));
    const int passo = int(std::lround(r.cursorSim.left - r.cursorNao.left));

    for (const Tela& t : historiaDoJogo()) {
        if (t.tipo != Tipo::palpite)
            continue;
        const std::string nome = raiz + "/Imagens/" + std::to_string(t.numero) + ".png";
        sf::Image figura;
        sf::Texture textura;
        ASSERT_TRUE(figura.loadFromFile(nome) && textura.loadFromImage(figura)) << nome;

        for (int resposta : {0, 1}) {
            const sf::Image quadro = comCursor(rt, textura, fonte, resposta);
            const sf::FloatRect c = resposta == 0 ? r.cursorNao : r.cursorSim;
            // The glyph's box with a margin, and the room a word beside it would take.
            int claros = 0, doCursor = 0;
            for (int y = int(c.top) - 6; y <= int(c.top + c.height) + 6; y++)
                for (int x = int(c.left) - 6; x <= int(c.left + c.width) + 40; x++) {
                    if (quadro.getPixel(x, y) != figura.getPixel(x, y))
                        doCursor++;
                    else if (luz(figura.getPixel(x, y)) > 80)
                        claros++;
                }
            EXPECT_EQ(claros, 0) << "screen " << t.numero << ", cursor at answer " << resposta
                                 << ": text or a key under the cursor or right beside it";
            EXPECT_GT(doCursor, 100) << "screen " << t.numero << ", cursor at answer " << resposta << " not seen";
        }

        // The mark under each cursor, compared pixel by pixel.
        const int cx = int(r.cursorNao.left + r.cursorNao.width / 2), cy = int(r.centroY);
        int diferentes = 0;
        for (int y = cy - 16; y <= cy + 16; y++)
            for (int x = cx - 16; x <= cx + 16; x++) {
                const sf::Color a = figura.getPixel(x, y), b = figura.getPixel(x + passo, y);
                diferentes += std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8;
            }
        EXPECT_EQ(diferentes, 0) << "screen " << t.numero << ": the cursor rests on different marks at its two places";
    }
}

namespace {

// The medallion's ring, found from its own colour: a least-squares circle through every pixel of
// that colour above the answer band.
struct Aro {
    double cx = 0, cy = 0, raio = 0;
    int pixels = 0;
};

bool corDoAro(sf::Color c)
{
    const sf::Color aro(92, 122, 182);
    return std::abs(c.r - aro.r) <= 6 && std::abs(c.g - aro.g) <= 6 && std::abs(c.b - aro.b) <= 6;
}

Aro achaAro(const sf::Image& img, unsigned ate)
{
    // x² + y² + D·x + E·y + F = 0, solved from its normal equations.
    double m[3][4] = {};
    Aro a;
    for (unsigned y = 0; y < ate; y++)
        for (unsigned x = 0; x < img.getSize().x; x++) {
            if (!corDoAro(img.getPixel(x, y)))
                continue;
            const double v[3] = {double(x), double(y), 1.0}, z = -(double(x) * x + double(y) * y);
            for (int i = 0; i < 3; i++) {
                for (int j = 0; j < 3; j++)
                    m[i][j] += v[i] * v[j];
                m[i][3] += v[i] * z;
            }
            a.pixels++;
        }
    for (int i = 0; i < 3; i++)
        for (int k = i + 1; k < 3; k++) {
            const double f = m[k][i] / m[i][i];
            for (int j = i; j < 4; j++)
                m[k][j] -= f * m[i][j];
        }
    double s[3];
    for (int i = 2; i >= 0; i--) {
        s[i] = m[i][3];
        for (int j = i + 1; j < 3; j++)
            s[i] -= m[i][j] * s[j];
        s[i] /= m[i][i];
    }
    a.cx = -s[0] / 2;
    a.cy = -s[1] / 2;
    a.raio = std::sqrt(a.cx * a.cx + a.cy * a.cy - s[2]);
    return a;
}

}  // namespace

// Every illustration in a medallion stays inside its ring: all the way round, the ring shows its own
// colour, which an illustration crossing it would cover.
TEST(Imagens, CadaDesenhoFicaDentroDoAroDoMedalhao)
{
    std::vector<std::string> nomes{"Intro"};
    for (int n = 1; n <= 59; n++)
        nomes.push_back(std::to_string(n));
    for (const std::string& nome : nomes) {
        sf::Image img;
        ASSERT_TRUE(img.loadFromFile(raiz + "/Imagens/" + nome + ".png")) << nome;
        // Above the answer band of a question or guess, above the controls of the intro.
        const Aro aro = achaAro(img, nome == "Intro" ? 462 : 436);
        ASSERT_GT(aro.pixels, 300) << nome << ": no medallion ring found";
        EXPECT_NEAR(aro.cx, 400, 2) << nome << ": the medallion is centred";
        std::vector<int> cobertos;
        for (int grau = 0; grau < 360; grau++) {
            bool visto = false;
            for (double d = aro.raio - 3; d <= aro.raio + 3 && !visto; d += 0.5) {
                const double a = grau * 3.14159265358979 / 180;
                const long x = std::lround(aro.cx + d * std::cos(a)), y = std::lround(aro.cy + d * std::sin(a));
                visto = x >= 0 && y >= 0 && x < long(img.getSize().x) && y < long(img.getSize().y)
                        && corDoAro(img.getPixel(unsigned(x), unsigned(y)));
            }
            if (!visto)
                cobertos.push_back(grau);
        }
        EXPECT_TRUE(cobertos.empty()) << nome << ": the illustration covers the ring at "
                                      << cobertos.size() << " degrees, from " << cobertos.front() << "°";
    }
}
