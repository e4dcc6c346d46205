// The game's content: every language's story in tools/gerador/historias/ against the tree of the
// game and against the animals players think of, every language's pictures (Imagens/ for English,
// idiomas/CODE/Imagens/ for the others), and the answer labels against the place where the game
// draws its cursor.
// Tests that read glyphs or render need an X display (run ctest under Xvfb).

#include "conteudo_tabelas.h"
#include "areas.h"
#include "elementos.h"
#include "fixture.h"
#include "historia.h"
#include "idioma.h"
#include "menu.h"
#include "rotulos.h"
#include "tracos.h"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <algorithm>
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

// The languages the game has a story for: "en", "es", "pt"...
std::vector<std::string> idiomasDoJogo() { return historia::idiomas(raiz + "/tools/gerador/historias"); }

std::vector<Tela> historiaDoJogo(const std::string& codigo = "en")
{
    const std::string nome = "tools/gerador/historias/" + codigo + ".txt";
    std::ifstream arquivo(raiz + "/" + nome);
    EXPECT_TRUE(arquivo.good()) << "cannot read " << nome;
    return leHistoria(arquivo).telas;
}

// Where a language's pictures are.
std::string pastaDasFiguras(const std::string& codigo)
{
    return (idioma::pastaDe(raiz, codigo) / "Imagens").string() + "/";
}

// A test run once per language, named after it.
class PorIdioma : public testing::TestWithParam<std::string> {};
std::string nomeDoIdioma(const testing::TestParamInfo<std::string>& i) { return i.param; }

std::map<int, Tela> porNumero(const std::vector<Tela>& telas)
{
    std::map<int, Tela> m;
    for (const Tela& t : telas)
        m[t.numero] = t;
    return m;
}

// "I think it's a cat!" -> "cat", "Acho que é um gato!" -> "cat"; empty when a guess does not read
// as a guess; "?gato" when the animal is not among the language's names.
std::string bichoDe(const std::string& manchete, const std::string& codigo = "en")
{
    auto idioma = idiomas().find(codigo);
    if (idioma == idiomas().end())
        return "";
    for (const std::string& inicio : idioma->second.manchetes) {
        if (manchete.rfind(inicio, 0) == 0 && manchete.size() > inicio.size() + 1 && manchete.back() == '!') {
            const std::string nome = manchete.substr(inicio.size(), manchete.size() - inicio.size() - 1);
            if (codigo == "en")
                return nome;
            for (const auto& [ingles, local] : idioma->second.bichos)
                if (local == nome)
                    return ingles;
            return "?" + nome;
        }
    }
    return "";
}

void exigeTela()
{
    // SFML aborts the whole program without a display; say why instead.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display: run it under Xvfb";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The story file

class HistoriaDoIdioma : public PorIdioma {};
INSTANTIATE_TEST_SUITE_P(, HistoriaDoIdioma, testing::ValuesIn(idiomasDoJogo()), nomeDoIdioma);

TEST_P(HistoriaDoIdioma, CobreCadaTelaUmaVezComPerguntasNasParesEPalpitesNasImpares)
{
    std::vector<Tela> telas = historiaDoJogo(GetParam());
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

TEST_P(HistoriaDoIdioma, ConcordaComAArvoreDoJogo)
{
    Arvore* arvore = montaArvore();
    std::ifstream arquivo(raiz + "/tools/gerador/historias/" + GetParam() + ".txt");
    std::vector<std::string> problemas = confereHistoria(leHistoria(arquivo), arvore);
    apagaArvore(arvore);
    for (const std::string& p : problemas)
        ADD_FAILURE() << p;
}

TEST_P(HistoriaDoIdioma, TrintaPalpitesDiferentesQueSeLeemComoPalpites)
{
    ASSERT_EQ(idiomas().count(GetParam()), 1u)
        << "tests/conteudo_tabelas.h does not know how the " << GetParam()
        << " story words its guesses and questions: add the language to idiomas() there";
    std::set<std::string> bichos, desenhos;
    for (const Tela& t : historiaDoJogo(GetParam())) {
        if (t.tipo != Tipo::palpite)
            continue;
        std::string bicho = bichoDe(t.texto, GetParam());
        EXPECT_FALSE(bicho.empty()) << "screen " << t.numero << " should read \""
                                    << idiomas().at(GetParam()).manchetes.front() << "...!\": " << t.texto;
        EXPECT_NE(bicho[0], '?') << "screen " << t.numero << ": " << t.texto << " names no animal of the table";
        bichos.insert(bicho);
        desenhos.insert(t.desenho);
    }
    EXPECT_EQ(bichos.size(), 30u);
    EXPECT_EQ(desenhos.size(), 30u) << "every guess has its own illustration";
}

// The kind word under every guess stays true however the game ended: a player whose animal is one
// of the 30 can reach another guess by answering a question the other way (a chicken that "cannot
// fly" ends at the penguin), so the word never claims the animal is not among the game's.
TEST_P(HistoriaDoIdioma, APalavraGentilDoPalpiteNaoDizQueOBichoNaoEstaEntreOsTrinta)
{
    std::ifstream arquivo(raiz + "/tools/gerador/historias/" + GetParam() + ".txt");
    const Historia h = leHistoria(arquivo);
    for (const char* nome : {"not-yours", "again"})
        EXPECT_EQ(h.palavras.at(nome).find("30"), std::string::npos)
            << GetParam() << ".txt, " << nome << ": \"" << h.palavras.at(nome)
            << "\" says the player's animal is not among the 30, which is false whenever an answer went the other way";
}

namespace {

// The Twemoji code points that show an animal: the animal faces and bodies of Unicode's nature
// blocks (the paw prints, 1f43e, are a feature, not an animal).
bool mostraUmBicho(const std::string& nome)
{
    unsigned long c = 0;
    try {
        c = std::stoul(nome, nullptr, 16);
    } catch (const std::exception&) {
        return false;
    }
    return (c >= 0x1f400 && c <= 0x1f43c) || c == 0x1f43f || c == 0x1f54a || c == 0x1f577
           || (c >= 0x1f980 && c <= 0x1f9ae) || (c >= 0x1fab0 && c <= 0x1fab3) || c == 0x1fabc || c == 0x1fabf;
}

}  // namespace

// A question shows the feature it asks about, never an animal: neither one the game could still
// guess, which would give the answer away or mislead, nor any other.
TEST_P(HistoriaDoIdioma, UmaPerguntaMostraOQuePerguntaNuncaUmBicho)
{
    std::set<std::string> dosPalpites;
    const std::vector<Tela> telas = historiaDoJogo(GetParam());
    for (const Tela& t : telas)
        if (t.tipo == Tipo::palpite)
            dosPalpites.insert(t.desenho);
    for (const Tela& t : telas) {
        if (t.tipo != Tipo::pergunta)
            continue;
        EXPECT_EQ(dosPalpites.count(t.desenho), 0u) << "screen " << t.numero << " (" << t.texto
                                                    << ") shows a guess's own animal, " << t.desenho;
        EXPECT_FALSE(mostraUmBicho(t.desenho)) << "screen " << t.numero << " (" << t.texto << ") shows an animal, "
                                               << t.desenho << ", instead of what it asks about";
    }
}

// Where the font has a curly apostrophe, the pictures use it: a straight one reads as a typewriter's.
TEST_P(HistoriaDoIdioma, ApostrofosCurvos)
{
    std::ifstream arquivo(raiz + "/tools/gerador/historias/" + GetParam() + ".txt");
    const Historia h = leHistoria(arquivo);
    for (const Tela& t : h.telas)
        EXPECT_EQ((t.texto + t.nota).find('\''), std::string::npos) << "screen " << t.numero << ": " << t.texto;
    for (const auto& [nome, texto] : h.palavras)
        EXPECT_EQ(texto.find('\''), std::string::npos) << nome << ": " << texto;
}

// Every language shows the same pictures on the same screens: the same question and the same
// animal, whatever the words.
TEST_P(HistoriaDoIdioma, MostraOsMesmosDesenhosQueAHistoriaEmIngles)
{
    std::map<int, Tela> ingles = porNumero(historiaDoJogo("en"));
    for (const Tela& t : historiaDoJogo(GetParam()))
        EXPECT_EQ(t.desenho, ingles[t.numero].desenho) << "screen " << t.numero << ": " << t.texto;
}

TEST_P(HistoriaDoIdioma, CadaDesenhoTemSeuSvgESuaLicenca)
{
    EXPECT_TRUE(std::ifstream(raiz + "/tools/gerador/emoji/LICENSE.txt").good());
    for (const Tela& t : historiaDoJogo(GetParam())) {
        std::istringstream nomes(t.desenho);
        for (std::string nome; nomes >> nome;) {
            if (ehTraco(nome))
                EXPECT_EQ(tracosDoGerador.count(nome), 1u)
                    << "screen " << t.numero << " draws " << nome << ", a feature the generator does not draw";
            else
                EXPECT_TRUE(std::ifstream(raiz + "/tools/gerador/emoji/" + nome + ".svg").good())
                    << "screen " << t.numero << " draws " << nome << ", missing from tools/gerador/emoji/";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The animals: what is true of the 30 the game guesses, and what players answer for others
// (the tables are in conteudo_tabelas.h)

namespace {

// Walks the game's own tree, answering each question from the given facts; returns the screen it
// ends at and, in `caminho`, the questions and answers on the way.
int caminhaComFatos(const Arvore* a, const std::map<int, Tela>& telas, const std::set<std::string>& sim,
                    std::string& caminho, const std::string& codigo)
{
    std::map<std::string, std::string> nomeDe;
    for (const auto& [nome, texto] : idiomas().at(codigo).perguntas)
        nomeDe[texto] = nome;
    while (a->getEsquerda() != nullptr || a->getDireita() != nullptr) {
        const std::string& texto = telas.at(a->getInfo()).texto;
        bool resposta = sim.count(nomeDe[texto]) == 1;
        caminho += "\n  " + std::to_string(a->getInfo()) + " " + texto + (resposta ? " yes" : " no");
        a = resposta ? a->getEsquerda() : a->getDireita();
    }
    return a->getInfo();
}

void esperaNomesConhecidos(const std::string& bicho, const std::set<std::string>& sim)
{
    for (const std::string& s : sim)
        EXPECT_EQ(perguntas.count(s), 1u) << bicho << ": no question is called \"" << s << "\"";
}

// One language's story by screen, with its guesses' and questions' English names, and the game's
// own tree to walk.
class Bichos : public PorIdioma {
protected:
    Bichos()
    {
        for (auto& [n, t] : telas) {
            if (t.tipo == Tipo::palpite) {
                t.texto = bichoDe(t.texto, GetParam());
                palpites.insert(t.texto);
            }
        }
    }
    void SetUp() override
    {
        ASSERT_EQ(idiomas().count(GetParam()), 1u) << "tests/conteudo_tabelas.h does not know the " << GetParam()
                                                   << " story's words: add the language to idiomas() there";
    }
    ~Bichos() override { apagaArvore(arvore); }

    std::map<int, Tela> telas = porNumero(historiaDoJogo(GetParam()));  // a guess's text: its English name
    std::set<std::string> palpites;
    Arvore* const arvore = montaArvore();
};
INSTANTIATE_TEST_SUITE_P(, Bichos, testing::ValuesIn(idiomasDoJogo()), nomeDoIdioma);

}  // namespace

TEST_P(Bichos, CadaPerguntaDaHistoriaTemSeuNome)
{
    std::set<std::string> daHistoria;
    for (const Tela& t : historiaDoJogo(GetParam()))
        if (t.tipo == Tipo::pergunta)
            daHistoria.insert(t.texto);
    std::set<std::string> nomeadas;
    EXPECT_EQ(idiomas().at(GetParam()).perguntas.size(), perguntas.size()) << "every question has its wording";
    for (const auto& [nome, texto] : idiomas().at(GetParam()).perguntas) {
        EXPECT_EQ(perguntas.count(nome), 1u) << "no question of the tables is called \"" << nome << "\"";
        nomeadas.insert(texto);
        EXPECT_EQ(daHistoria.count(texto), 1u) << "\"" << nome << "\" is not asked in the story: " << texto;
    }
    for (const std::string& texto : daHistoria)
        EXPECT_EQ(nomeadas.count(texto), 1u) << "the story asks a question the tables do not know: " << texto;
}

// Every guess is true to every answer on its path: each of the 30, answered from its own facts,
// ends at its own guess.
TEST_P(Bichos, OsFatosDeCadaUmDosTrintaLevamAoSeuPalpite)
{
    std::set<std::string> naTabela;
    for (const Bicho& b : osTrinta) {
        esperaNomesConhecidos(b.nome, b.sim);
        naTabela.insert(b.nome);
        std::string caminho;
        int fim = caminhaComFatos(arvore, telas, b.sim, caminho, GetParam());
        EXPECT_EQ(telas[fim].texto, b.nome) << "the facts of the " << b.nome << " lead to screen " << fim
                                                     << ":" << caminho;
    }
    EXPECT_EQ(naTabela, palpites) << "the table holds the facts of exactly the 30 guesses";
}

// An animal the game does not know ends at its nearest relative among the 30, never at an
// unrelated one; the table holds the animals players name beyond the 30, at least a hundred.
TEST_P(Bichos, UmBichoQueOJogoNaoConheceAcabaNoParenteMaisProximo)
{
    std::set<std::string> vistos;
    for (const Parente& p : osOutros) {
        esperaNomesConhecidos(p.nome, p.sim);
        EXPECT_TRUE(vistos.insert(p.nome).second) << p.nome << " has two rows";
        EXPECT_EQ(palpites.count(p.nome), 0u) << p.nome << " is one of the 30: its facts belong in the other table";
        EXPECT_EQ(palpites.count(p.palpite), 1u) << p.nome << ": \"" << p.palpite << "\" is not one of the 30";
        std::string caminho;
        int fim = caminhaComFatos(arvore, telas, p.sim, caminho, GetParam());
        EXPECT_EQ(telas[fim].texto, p.palpite) << "a player thinking of a " << p.nome
                                                        << " ends at screen " << fim << ":" << caminho;
    }
    EXPECT_GE(vistos.size(), 100u) << "the animals players name beyond the 30";
}

// Where players thinking of the same animal answer a question either way, both answers end at a
// fair guess, and the question is really asked on that animal's way.
TEST_P(Bichos, OndeOsJogadoresHesitamAsDuasRespostasAcabamBem)
{
    for (const Duvida& d : duvidas) {
        esperaNomesConhecidos(d.nome, d.sim);
        ASSERT_EQ(perguntas.count(d.pergunta), 1u) << d.nome << ": no question is called \"" << d.pergunta << "\"";
        EXPECT_EQ(d.sim.count(d.pergunta), 0u) << d.nome << ": \"" << d.pergunta << "\" is the doubt, not a fact";
        EXPECT_EQ(palpites.count(d.seSim), 1u) << d.nome << ": \"" << d.seSim << "\" is not one of the 30";
        EXPECT_EQ(palpites.count(d.seNao), 1u) << d.nome << ": \"" << d.seNao << "\" is not one of the 30";

        std::set<std::string> comSim = d.sim;
        comSim.insert(d.pergunta);
        std::string caminhoSim, caminhoNao;
        const int fimSim = caminhaComFatos(arvore, telas, comSim, caminhoSim, GetParam());
        const int fimNao = caminhaComFatos(arvore, telas, d.sim, caminhoNao, GetParam());
        const std::string texto = idiomas().at(GetParam()).perguntas.at(d.pergunta);
        EXPECT_NE(caminhoSim.find(texto), std::string::npos)
            << d.nome << ": \"" << texto << "\" is never asked on its way, so players cannot split on it:" << caminhoSim;
        EXPECT_EQ(telas[fimSim].texto, d.seSim)
            << "a player who answers yes to \"" << texto << "\" for a " << d.nome << " ends at screen " << fimSim
            << ":" << caminhoSim;
        EXPECT_EQ(telas[fimNao].texto, d.seNao)
            << "a player who answers no to \"" << texto << "\" for a " << d.nome << " ends at screen " << fimNao
            << ":" << caminhoNao;
    }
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
    std::vector<Tela> telas = leHistoria(texto).telas;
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

TEST(LeHistoria, LeAsPalavrasQueAsFigurasDividem)
{
    std::istringstream texto(
        "Words | keys-guess | [Esc] sair;  Obrigado por jogar!\n"
        "Words | start      | [Intro] para empezar\n"
        "Words | guess      | MEU PALPITE DEPOIS DE {n} RESPOSTAS\n");
    const Historia h = leHistoria(texto);
    EXPECT_TRUE(h.telas.empty());
    ASSERT_EQ(h.palavras.size(), 3u);
    const historia::LinhaDeTeclas teclas = historia::separaTeclas(h.palavras.at("keys-guess"));
    ASSERT_EQ(teclas.size(), 2u);
    EXPECT_EQ(teclas[0].first, std::vector<std::string>{"Esc"});
    EXPECT_EQ(teclas[0].second, "sair");
    EXPECT_TRUE(teclas[1].first.empty());
    EXPECT_EQ(teclas[1].second, "Obrigado por jogar!");
    const historia::ComTecla chamada = historia::separaTecla(h.palavras.at("start"));
    EXPECT_EQ(chamada.antes, "");
    EXPECT_EQ(chamada.tecla, "Intro");
    EXPECT_EQ(chamada.depois, "para empezar");
    EXPECT_EQ(historia::preenche(h.palavras.at("guess"), {{"n", "12"}}), "MEU PALPITE DEPOIS DE 12 RESPOSTAS");
    EXPECT_EQ(historia::preenche("{n} de {n}, tela {screen}", {{"n", "3"}, {"screen", "{n}"}}), "3 de 3, tela {n}");

    std::istringstream duas("Words | yes | SIM\nWords | yes | SÍ\n");
    EXPECT_THROW(leHistoria(duas), std::runtime_error) << "a word given twice";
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
        {"Words | yes", "expected Words | name | text"},
        {"Words | maybe | MAYBE", "no word is called 'maybe'"},
        {"Words | yes |  ", "the word 'yes' is empty"},
        {"Words | question | QUESTION", "must hold {n}"},
        {"Words | paths-guess | screen {n}", "must hold {screen}"},
        {"Words | start | Press Enter to start!", "must name exactly one key"},
        {"Words | start | Press [Enter] or [Space]!", "must name exactly one key"},
        {"Words | keys-guess | [Esc quit", "not closed with ]"},
        {"Words | keys-intro | [Enter] confirm; [Esc]", "each item is keys, then what they do"},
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
    // It gives none of the words the pictures share: each is named.
    EXPECT_TRUE(tem("the word 'yes' is missing (Words | yes | ...)"));
    EXPECT_EQ(p.size(), 5u + historia::palavras().size()) << ::testing::PrintToString(p);
    // The root lives on the stack; the nodes insere made are freed here.
    apagaArvore(arvore.getEsquerda());
    apagaArvore(arvore.getDireita());
}

// ---------------------------------------------------------------------------------------------
// The pictures

namespace {

// The name of every picture of the game: "Intro", then "1" to "59".
std::vector<std::string> nomesDasFiguras()
{
    std::vector<std::string> nomes{"Intro"};
    for (int n = 1; n <= 59; n++)
        nomes.push_back(std::to_string(n));
    return nomes;
}

}  // namespace

// Each language's pictures, checked alike.
class Imagens : public PorIdioma {};
INSTANTIATE_TEST_SUITE_P(, Imagens, testing::ValuesIn(idiomasDoJogo()), nomeDoIdioma);

TEST_P(Imagens, CadaFiguraAbreE800Por600)
{
    for (const std::string& nome : nomesDasFiguras()) {
        sf::Image img;
        ASSERT_TRUE(img.loadFromFile(pastaDasFiguras(GetParam()) + nome + ".png")) << nome;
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
    EXPECT_TRUE(sfml::criaAlvo(rt, 800, 600));
    // Return starts the game; Right, once the move delay has run out, selects answer 1, which
    // shows from the next frame on.
    for (int c = 0; c <= 13; c++) {
        presas.clear();
        if (c == 0)
            presas.insert(K::Enter);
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
            const sf::Color c = sfml::pixel(img, x, y);
            if (c.r > 200 && c.g > 200 && c.b < 80) {
                x0 = std::min(x0, int(x));
                y0 = std::min(y0, int(y));
                x1 = std::max(x1, int(x));
                y1 = std::max(y1, int(y));
            }
        }
    return sf::IntRect({x0, y0}, {x1 - x0 + 1, y1 - y0 + 1});
}

void esperaPerto(const sf::FloatRect& calculado, const sf::IntRect& desenhado, const char* qual)
{
    // Antialiased edges may light one pixel beyond the glyph's box, never more.
    EXPECT_NEAR(sfml::esquerda(calculado), sfml::esquerda(desenhado), 1.0) << qual;
    EXPECT_NEAR(sfml::topo(calculado), sfml::topo(desenhado), 1.0) << qual;
    EXPECT_NEAR(sfml::esquerda(calculado) + sfml::largura(calculado), sfml::esquerda(desenhado) + sfml::largura(desenhado), 1.0) << qual;
    EXPECT_NEAR(sfml::topo(calculado) + sfml::altura(calculado), sfml::topo(desenhado) + sfml::altura(desenhado), 1.0) << qual;
}

}  // namespace

TEST(Rotulos, OsCursoresCalculadosSaoOsQueOJogoDesenha)
{
    ASSERT_NO_FATAL_FAILURE(exigeTela());
    sf::Font fonte;
    ASSERT_TRUE(sfml::abreFonte(fonte, raiz + "/lib/autobahn.ttf"));
    Rotulos r = calculaRotulos(fonte);

    sf::Text nao = sfml::texto(fonte, ">", 40);
    nao.setPosition({50, 450});
    EXPECT_EQ(r.cursorNao, nao.getGlobalBounds()) << "a lone \">\" is all ink";

    esperaPerto(r.cursorNao, cursorDoJogo(0), "answer 0 cursor");
    esperaPerto(r.cursorSim, cursorDoJogo(1), "answer 1 cursor");
    EXPECT_FLOAT_EQ(sfml::esquerda(r.cursorSim) - sfml::esquerda(r.cursorNao), 10 * fonte.getGlyph(' ', 40, false).advance)
        << "answer 1 is ten space widths further right";
}

TEST(Rotulos, CadaRotuloFicaAoLadoDoSeuCursorSemInvadirOOutro)
{
    ASSERT_NO_FATAL_FAILURE(exigeTela());
    sf::Font fonte;
    ASSERT_TRUE(sfml::abreFonte(fonte, raiz + "/lib/autobahn.ttf"));
    Rotulos r = calculaRotulos(fonte);
    EXPECT_GT(r.xNao, sfml::esquerda(r.cursorNao) + sfml::largura(r.cursorNao));
    EXPECT_LT(r.xNao + r.larguraNao, sfml::esquerda(r.cursorSim));
    EXPECT_GT(r.xSim, sfml::esquerda(r.cursorSim) + sfml::largura(r.cursorSim));
    EXPECT_GT(r.centroY, sfml::topo(r.cursorNao));
    EXPECT_LT(r.centroY, sfml::topo(r.cursorNao) + sfml::altura(r.cursorNao));
    sf::Text nao = sfml::texto(fonte, "NO", 26);
    EXPECT_LT(sfml::largura(nao.getLocalBounds()), r.larguraNao) << "the \"no\" label fits between the cursors";
}

// Where a click counts is where the player sees something to click: on each question, the "no"
// area holds the coral card and the first cursor's place, the "yes" area the green card and the
// second's, and they do not overlap; on the intro, the start area holds the golden call; a guess
// has none. Each area hugs what it holds (a few pixels of the card's antialiased edge at most).
TEST_P(Imagens, OndeSeClicaEOQueOJogadorVe)
{
    ASSERT_NO_FATAL_FAILURE(exigeTela());
    sf::Font fonte;
    ASSERT_TRUE(sfml::abreFonte(fonte, raiz + "/lib/autobahn.ttf"));
    const Rotulos r = calculaRotulos(fonte);
    areas::Areas lidas;
    std::string motivo;
    ASSERT_TRUE(lidas.le(pastaDasFiguras(GetParam()) + "areas.txt", motivo)) << motivo;
    std::map<std::pair<int, areas::Alvo>, sf::IntRect> area;
    for (const areas::Area& a : lidas.getLista())
        EXPECT_TRUE(area.emplace(std::make_pair(a.tela, a.alvo), a.retangulo).second) << "an area given twice";

    // The box of the pixels of one colour in the band of the answers and the call (y 430 to 530).
    const auto caixaDaCor = [](const sf::Image& img, sf::Color cor) {
        int x0 = 800, y0 = 600, x1 = -1, y1 = -1;
        for (int y = 430; y < 530; y++)
            for (int x = 0; x < 800; x++) {
                const sf::Color c = sfml::pixel(img, x, y);
                if (std::abs(c.r - cor.r) + std::abs(c.g - cor.g) + std::abs(c.b - cor.b) < 12) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            }
        return sf::IntRect({x0, y0}, {x1 - x0 + 1, y1 - y0 + 1});
    };
    const auto contem = [](const sf::IntRect& fora, const sf::IntRect& dentro) {
        return sfml::esquerda(dentro) >= sfml::esquerda(fora) && sfml::topo(dentro) >= sfml::topo(fora)
               && sfml::esquerda(dentro) + sfml::largura(dentro) <= sfml::esquerda(fora) + sfml::largura(fora)
               && sfml::topo(dentro) + sfml::altura(dentro) <= sfml::topo(fora) + sfml::altura(fora);
    };
    const auto folga = [](const sf::IntRect& fora, const sf::IntRect& dentro) {
        return std::max({sfml::esquerda(dentro) - sfml::esquerda(fora), sfml::topo(dentro) - sfml::topo(fora),
                         sfml::esquerda(fora) + sfml::largura(fora) - sfml::esquerda(dentro) - sfml::largura(dentro),
                         sfml::topo(fora) + sfml::altura(fora) - sfml::topo(dentro) - sfml::altura(dentro)});
    };
    const auto emPixels = [](const sf::FloatRect& c) {
        return sf::IntRect({int(std::floor(sfml::esquerda(c))), int(std::floor(sfml::topo(c)))},
                           {int(std::ceil(sfml::largura(c))), int(std::ceil(sfml::altura(c)))});
    };

    sf::Image intro;
    ASSERT_TRUE(intro.loadFromFile(pastaDasFiguras(GetParam()) + "Intro.png"));
    ASSERT_TRUE(area.count({areas::intro, areas::Alvo::comeca})) << "the intro has no start area";
    const sf::IntRect chamada = caixaDaCor(intro, sf::Color(255, 206, 92));
    const sf::IntRect comeca = area[{areas::intro, areas::Alvo::comeca}];
    EXPECT_TRUE(contem(comeca, chamada)) << "the golden call reaches out of the start area";
    EXPECT_LE(folga(comeca, chamada), 2);

    const std::map<int, Tela> telas = porNumero(historiaDoJogo(GetParam()));
    size_t esperadas = 1;
    for (int n = 1; n <= 59; n++) {
        SCOPED_TRACE("screen " + std::to_string(n));
        const bool pergunta = telas.at(n).tipo == Tipo::pergunta;
        EXPECT_EQ(area.count({n, areas::Alvo::nao}), pergunta ? 1u : 0u);
        EXPECT_EQ(area.count({n, areas::Alvo::sim}), pergunta ? 1u : 0u);
        if (!pergunta)
            continue;
        esperadas += 2;
        sf::Image img;
        ASSERT_TRUE(img.loadFromFile(pastaDasFiguras(GetParam()) + std::to_string(n) + ".png"));
        const sf::IntRect nao = area[{n, areas::Alvo::nao}], sim = area[{n, areas::Alvo::sim}];
        const sf::IntRect cartaoNao = caixaDaCor(img, sf::Color(255, 128, 112));
        const sf::IntRect cartaoSim = caixaDaCor(img, sf::Color(92, 214, 142));
        EXPECT_TRUE(contem(nao, cartaoNao)) << "the coral card reaches out of the \"no\" area";
        EXPECT_TRUE(contem(sim, cartaoSim)) << "the green card reaches out of the \"yes\" area";
        EXPECT_TRUE(contem(nao, emPixels(r.cursorNao))) << "the first cursor's place is not in the \"no\" area";
        EXPECT_TRUE(contem(sim, emPixels(r.cursorSim))) << "the second cursor's place is not in the \"yes\" area";
        EXPECT_LE(folga(nao, cartaoNao), int(sfml::largura(r.cursorNao)) + 12) << "the \"no\" area is far larger than its card";
        EXPECT_LE(sfml::esquerda(nao) + sfml::largura(nao), sfml::esquerda(sim)) << "the answers' areas overlap";
    }
    EXPECT_EQ(lidas.getLista().size(), esperadas) << "areas on screens that have none to click";
}

// What the player sees on each screen: the cursor's place is left dark so the yellow glyph stands
// out, and on a question the words beside it are there (light pixels right of each cursor).
TEST_P(Imagens, CursorSobreFundoEscuroComSuasRespostasAoLado)
{
    ASSERT_NO_FATAL_FAILURE(exigeTela());
    // The cursor's place is measured with this build's SFML, the pictures were laid out with SFML
    // 2.5's: SFML 3 puts the glyph's box a little elsewhere, where it touches the answer cards'
    // rings, so the check holds only on the SFML 2 that draws the pictures.
    if (SFML_VERSION_MAJOR != 2 || SFML_VERSION_MINOR != 5)
        GTEST_SKIP() << "the pictures are laid out with SFML 2.5's glyphs; this build has SFML " << SFML_VERSION_MAJOR
                     << "." << SFML_VERSION_MINOR;
    sf::Font fonte;
    ASSERT_TRUE(sfml::abreFonte(fonte, raiz + "/lib/autobahn.ttf"));
    Rotulos r = calculaRotulos(fonte);
    auto luz = [](sf::Color c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; };

    std::map<int, Tela> telas = porNumero(historiaDoJogo(GetParam()));
    for (int n = 1; n <= 59; n++) {
        sf::Image img;
        ASSERT_TRUE(img.loadFromFile(pastaDasFiguras(GetParam()) + std::to_string(n) + ".png")) << n;

        int maisClaro = 0;
        for (const sf::FloatRect& c : {r.cursorNao, r.cursorSim})
            for (int y = int(sfml::topo(c)) - 2; y <= int(sfml::topo(c) + sfml::altura(c)) + 2; y++)
                for (int x = int(sfml::esquerda(c)) - 2; x <= int(sfml::esquerda(c) + sfml::largura(c)) + 2; x++)
                    maisClaro = std::max(maisClaro, luz(sfml::pixel(img, x, y)));
        EXPECT_LT(maisClaro, 40) << "screen " << n << ": something is drawn under the cursor";

        // Light pixels on the cursor line right of each cursor: "NO"/"YES", or how to quit.
        auto temPalavra = [&](float x0, float x1) {
            int claros = 0;
            for (int y = int(r.centroY) - 8; y <= int(r.centroY) + 8; y++)
                for (int x = int(x0); x < int(x1); x++)
                    claros += luz(sfml::pixel(img, x, y)) > 120;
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
    sf::Text cursorTexto = sfml::texto(fonte, resposta == 0 ? cursor::textoNao : cursor::textoSim, cursor::tamanho);
    cursorTexto.setFillColor(sf::Color::Yellow);
    cursorTexto.setPosition({cursor::x, cursor::y});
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
TEST_P(Imagens, NumPalpiteOCursorPousaIgualENadaOAcompanhaNasDuasPosicoes)
{
    ASSERT_NO_FATAL_FAILURE(exigeTela());
    sf::Font fonte;
    ASSERT_TRUE(sfml::abreFonte(fonte, raiz + "/lib/autobahn.ttf"));
    const Rotulos r = calculaRotulos(fonte);
    sf::RenderTexture rt;
    ASSERT_TRUE(sfml::criaAlvo(rt, 800, 600));
    const int passo = int(std::lround(sfml::esquerda(r.cursorSim) - sfml::esquerda(r.cursorNao)));

    for (const Tela& t : historiaDoJogo(GetParam())) {
        if (t.tipo != Tipo::palpite)
            continue;
        const std::string nome = pastaDasFiguras(GetParam()) + std::to_string(t.numero) + ".png";
        sf::Image figura;
        sf::Texture textura;
        ASSERT_TRUE(figura.loadFromFile(nome) && textura.loadFromImage(figura)) << nome;

        for (int resposta : {0, 1}) {
            const sf::Image quadro = comCursor(rt, textura, fonte, resposta);
            const sf::FloatRect c = resposta == 0 ? r.cursorNao : r.cursorSim;
            // The glyph's box with a margin, and the room a word beside it would take.
            int claros = 0, doCursor = 0;
            for (int y = int(sfml::topo(c)) - 6; y <= int(sfml::topo(c) + sfml::altura(c)) + 6; y++)
                for (int x = int(sfml::esquerda(c)) - 6; x <= int(sfml::esquerda(c) + sfml::largura(c)) + 40; x++) {
                    if (sfml::pixel(quadro, x, y) != sfml::pixel(figura, x, y))
                        doCursor++;
                    else if (luz(sfml::pixel(figura, x, y)) > 80)
                        claros++;
                }
            EXPECT_EQ(claros, 0) << "screen " << t.numero << ", cursor at answer " << resposta
                                 << ": text or a key under the cursor or right beside it";
            EXPECT_GT(doCursor, 100) << "screen " << t.numero << ", cursor at answer " << resposta << " not seen";
        }

        // The mark under each cursor, compared pixel by pixel.
        const int cx = int(sfml::esquerda(r.cursorNao) + sfml::largura(r.cursorNao) / 2), cy = int(r.centroY);
        int diferentes = 0;
        for (int y = cy - 16; y <= cy + 16; y++)
            for (int x = cx - 16; x <= cx + 16; x++) {
                const sf::Color a = sfml::pixel(figura, x, y), b = sfml::pixel(figura, x + passo, y);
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
            if (!corDoAro(sfml::pixel(img, x, y)))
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

// Every illustration of the intro and the questions stays inside its medallion's ring: all the way
// round, the ring shows its own colour, which an illustration crossing it would cover. A guess's
// animal is the hero of its screen and breaks out of the ring.
TEST_P(Imagens, CadaDesenhoFicaDentroDoAroDoMedalhao)
{
    const std::map<int, Tela> telas = porNumero(historiaDoJogo(GetParam()));
    for (const std::string& nome : nomesDasFiguras()) {
        const bool palpite = nome != "Intro" && telas.at(std::stoi(nome)).tipo == Tipo::palpite;
        sf::Image img;
        ASSERT_TRUE(img.loadFromFile(pastaDasFiguras(GetParam()) + nome + ".png")) << nome;
        // Above the answer band of a question or guess, above the controls of the intro.
        const Aro aro = achaAro(img, nome == "Intro" ? 462 : 436);
        // A guess's animal stands over much of its ring.
        ASSERT_GT(aro.pixels, palpite ? 120 : 300) << nome << ": no medallion ring found";
        EXPECT_NEAR(aro.cx, 400, 2) << nome << ": the medallion is centred";
        std::vector<int> cobertos;
        for (int grau = 0; grau < 360; grau++) {
            bool visto = false;
            for (double d = aro.raio - 3; d <= aro.raio + 3 && !visto; d += 0.5) {
                const double a = grau * 3.14159265358979 / 180;
                const long x = std::lround(aro.cx + d * std::cos(a)), y = std::lround(aro.cy + d * std::sin(a));
                visto = x >= 0 && y >= 0 && x < long(img.getSize().x) && y < long(img.getSize().y)
                        && corDoAro(sfml::pixel(img, unsigned(x), unsigned(y)));
            }
            if (!visto)
                cobertos.push_back(grau);
        }
        if (palpite)
            EXPECT_GT(cobertos.size(), 20u) << nome << ": the guess's animal stays inside its medallion";
        else
            EXPECT_TRUE(cobertos.empty()) << nome << ": the illustration covers the ring at " << cobertos.size()
                                          << " degrees, from " << cobertos.front() << "°";
    }
}

// A question's medallion is never a copy of a guess's picture (the horse of "Does it have hooves?"
// four answers before the horse): each medallion is sampled on a grid scaled to its own ring and
// the two compared colour by colour.
TEST_P(Imagens, NenhumaPerguntaMostraODesenhoDeUmPalpite)
{
    struct Amostra {
        std::vector<sf::Color> cores;
        std::string nome;
    };
    auto amostra = [&](const std::string& nome) {
        sf::Image img;
        EXPECT_TRUE(img.loadFromFile(pastaDasFiguras(GetParam()) + nome + ".png")) << nome;
        const Aro aro = achaAro(img, 436);
        EXPECT_GT(aro.pixels, 100) << nome << ": no medallion ring found";
        Amostra a{{}, nome};
        const int n = 24;
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++) {
                const double u = (i + 0.5) / n * 2 - 1, v = (j + 0.5) / n * 2 - 1;
                const long x = std::lround(aro.cx + u * aro.raio * 0.8), y = std::lround(aro.cy + v * aro.raio * 0.8);
                a.cores.push_back(sfml::pixel(img, unsigned(std::clamp(x, 0L, 799L)), unsigned(std::clamp(y, 0L, 599L))));
            }
        return a;
    };
    std::vector<Amostra> perguntas, palpites;
    for (const Tela& t : historiaDoJogo(GetParam()))
        if (t.tipo != Tipo::intro)
            (t.tipo == Tipo::pergunta ? perguntas : palpites).push_back(amostra(std::to_string(t.numero)));
    for (const Amostra& p : perguntas)
        for (const Amostra& g : palpites) {
            double diferenca = 0;
            for (size_t i = 0; i < p.cores.size(); i++)
                diferenca += std::abs(p.cores[i].r - g.cores[i].r) + std::abs(p.cores[i].g - g.cores[i].g)
                             + std::abs(p.cores[i].b - g.cores[i].b);
            diferenca /= 3.0 * p.cores.size();
            EXPECT_GT(diferenca, 12.0) << "question " << p.nome << "'s medallion shows guess " << g.nome
                                       << "'s picture (mean difference " << diferenca << " of 255)";
        }
}
