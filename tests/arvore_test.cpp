/*
 * Tests the tree class through its accessors, insertion and setters, and checks the full shape of
 * the game's tree built by montaArvore. Each heap tree is held by a Dono, which frees it with
 * apagaArvore at the end of the test. The helpers infoOu0, caminho and contaNos only read a tree.
 * The game's tree is checked both as a whole, against a table of children, and along its all-yes
 * and all-no paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "arvore.h"
#include "elementos.h"

namespace {

// Owns a tree for the length of a test.
struct Dono {
    Arvore* raiz;
    // Only the tree still reachable from raiz is freed here, so a subtree unlinked by a setter
    // must be linked back before the test ends.
    ~Dono() { apagaArvore(raiz); }
};

// A missing child reads as 0, so a comparison with an expected value fails instead of
// dereferencing null.
int infoOu0(const Arvore* a) { return a ? a->getInfo() : 0; }

// Walks from ar always taking the same answer: 1 goes left, 0 goes right.
std::vector<int> caminho(const Arvore* ar, int resposta)
{
    std::vector<int> visitados;
    // The loop stops at the first null child, so the last value is the end of that side; for
    // example, answer 1 on the game's tree gives 4, 2, 1.
    for (; ar != nullptr; ar = resposta == 1 ? ar->getEsquerda() : ar->getDireita())
        visitados.push_back(ar->getInfo());
    return visitados;
}

int contaNos(const Arvore* ar)
{
    // The recursion goes as deep as the tree is tall, which is 10 levels for the game's tree.
    return ar ? 1 + contaNos(ar->getEsquerda()) + contaNos(ar->getDireita()) : 0;
}

TEST(Arvore, ConstructorsStartWithoutChildren)
{
    Arvore vazio;
    Arvore quatro(4);
    EXPECT_EQ(vazio.getInfo(), -1);
    EXPECT_EQ(quatro.getInfo(), 4);
    for (const Arvore* a : {&vazio, &quatro}) {
        EXPECT_EQ(a->getEsquerda(), nullptr);
        EXPECT_EQ(a->getDireita(), nullptr);
    }
}

TEST(Arvore, InsertBuildsTheOrderedShape)
{
    Dono d{new Arvore(4)};
    for (int x : {2, 1, 3})
        d.raiz->insere(x);
    Arvore* dois = d.raiz->getEsquerda();
    ASSERT_NE(dois, nullptr);
    EXPECT_EQ(dois->getInfo(), 2);
    EXPECT_EQ(d.raiz->getDireita(), nullptr);
    EXPECT_EQ(infoOu0(dois->getEsquerda()), 1);
    EXPECT_EQ(infoOu0(dois->getDireita()), 3);
}

TEST(Arvore, DuplicateIsDroppedAndLinksStay)
{
    Dono d{new Arvore(4)};
    for (int x : {2, 10, 1})
        d.raiz->insere(x);
    Arvore* esq = d.raiz->getEsquerda();
    Arvore* dir = d.raiz->getDireita();
    // Every value inserted again, the root's 4 included, must leave four nodes and the same child
    // pointers.
    for (int x : {4, 2, 10, 1})
        d.raiz->insere(x);
    EXPECT_EQ(contaNos(d.raiz), 4);
    EXPECT_EQ(d.raiz->getEsquerda(), esq);
    EXPECT_EQ(d.raiz->getDireita(), dir);
}

// Which side of a root each value lands on: values are compared as signed integers, and the
// default node's -1 is an ordinary value.
TEST(Arvore, InsertComparesSignedValues)
{
    struct Caso {
        bool raizPadrao;
        int raiz;
        int valor;
        bool esquerda;
    };
    const Caso casos[] = {
        {false, 0, -5, true},
        {false, 0, 5, false},
        {false, -3, -7, true},
        {true, -1, 0, false},
        {true, -1, 7, false},
        {true, -1, -2, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "root " << c.raiz << ", value " << c.valor);
        Dono d{c.raizPadrao ? new Arvore() : new Arvore(c.raiz)};
        ASSERT_EQ(d.raiz->getInfo(), c.raiz);
        d.raiz->insere(c.valor);
        const Arvore* lado = c.esquerda ? d.raiz->getEsquerda() : d.raiz->getDireita();
        const Arvore* outro = c.esquerda ? d.raiz->getDireita() : d.raiz->getEsquerda();
        EXPECT_EQ(infoOu0(lado), c.valor);
        EXPECT_EQ(outro, nullptr);
    }
}

TEST(Arvore, SettersStoreWithoutFreeing)
{
    Dono d{new Arvore(4)};
    d.raiz->insere(2);
    d.raiz->insere(1);
    Arvore* solto = d.raiz->getEsquerda();
    d.raiz->setEsquerda(nullptr);
    EXPECT_EQ(d.raiz->getEsquerda(), nullptr);
    // The detached subtree is intact and still ours to free.
    EXPECT_EQ(solto->getInfo(), 2);
    EXPECT_EQ(infoOu0(solto->getEsquerda()), 1);
    // Relinking the detached subtree under the root lets Dono free it.
    d.raiz->setDireita(solto);
    d.raiz->setInfo(9);
    EXPECT_EQ(d.raiz->getDireita(), solto);
    EXPECT_EQ(d.raiz->getInfo(), 9);
}

// The game's map: each question screen with its "yes" (left) and "no" (right) screen.
TEST(Elementos, BuildTheGamesTree)
{
    const std::map<int, std::pair<int, int>> filhos = {
        {2, {1, 3}},    {4, {2, 10}},   {6, {5, 7}},    {8, {6, 9}},    {10, {8, 24}},
        {12, {11, 13}}, {14, {12, 22}}, {16, {15, 17}}, {18, {16, 20}}, {20, {19, 21}},
        {22, {18, 23}}, {24, {14, 28}}, {26, {25, 27}}, {28, {26, 46}}, {30, {29, 31}},
        {32, {30, 34}}, {34, {33, 35}}, {36, {32, 38}}, {38, {37, 40}}, {40, {39, 41}},
        {42, {36, 44}}, {44, {43, 45}}, {46, {42, 56}}, {48, {47, 49}}, {50, {48, 51}},
        {52, {50, 54}}, {54, {53, 55}}, {56, {52, 58}}, {58, {57, 59}},
    };
    Dono d{montaArvore()};
    ASSERT_EQ(d.raiz->getInfo(), 4);
    // 29 question screens plus 30 odd-numbered leaves.
    EXPECT_EQ(contaNos(d.raiz), 59);

    std::map<int, std::pair<int, int>> achados;
    int folhas = 0;
    int maiorProfundidade = 0;
    // The depth-first walk uses an explicit stack of node and depth pairs, with the root at depth
    // 1; each node with a child is recorded with 0 for a missing side.
    std::vector<std::pair<const Arvore*, int>> pilha = {{d.raiz, 1}};
    while (!pilha.empty()) {
        auto [no, profundidade] = pilha.back();
        pilha.pop_back();
        maiorProfundidade = std::max(maiorProfundidade, profundidade);
        if (no->getEsquerda() == nullptr && no->getDireita() == nullptr) {
            EXPECT_EQ(no->getInfo() % 2, 1) << no->getInfo();
            folhas++;
            continue;
        }
        achados[no->getInfo()] = {infoOu0(no->getEsquerda()), infoOu0(no->getDireita())};
        for (const Arvore* f : {no->getEsquerda(), no->getDireita()})
            if (f)
                pilha.push_back({f, profundidade + 1});
    }
    EXPECT_EQ(achados, filhos);
    EXPECT_EQ(folhas, 30);
    // The deepest path is 4, 10, 24, 28, 46, 42, 36, 32, 30, 29, two levels longer than the all-no
    // path.
    EXPECT_EQ(maiorProfundidade, 10);
}

TEST(Elementos, SameAnswerEverywhere)
{
    Dono d{montaArvore()};
    EXPECT_EQ(caminho(d.raiz, 0), (std::vector<int>{4, 10, 24, 28, 46, 56, 58, 59}));
    EXPECT_EQ(caminho(d.raiz, 1), (std::vector<int>{4, 2, 1}));
}

}  // namespace
