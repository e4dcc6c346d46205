#ifndef VELTRANE_ARVORE_H
#define VELTRANE_ARVORE_H

#include <cctype>
#include <charconv>
#include <iostream>
#include <string>
#include <system_error>

// A node of an ordered binary tree of screen numbers. Every node is also the root of its own
// subtree, so the class serves as both node and tree.
//
// Ownership: the first node of a tree belongs to whoever made it; every other node is allocated
// by insere() and linked into its parent. The destructor frees nothing; apagaArvore() frees a
// whole tree when its owner is done with it.
class Arvore {
    int info;
    Arvore* esq;  // values smaller than info
    Arvore* dir;  // values greater than info

public:
    Arvore() : info(-1), esq(nullptr), dir(nullptr) {}
    Arvore(int x) : info(x), esq(nullptr), dir(nullptr) {}
    ~Arvore() {}

    int getInfo() const { return info; }
    Arvore* getEsquerda() const { return esq; }
    Arvore* getDireita() const { return dir; }

    // Plain stores: the old child is neither freed nor returned, and nothing checks the order.
    void setInfo(int x) { info = x; }
    void setEsquerda(Arvore* arvore) { esq = arvore; }
    void setDireita(Arvore* arvore) { dir = arvore; }

    // Inserts x as a new leaf of this subtree; a value already present is dropped.
    void insere(int x)
    {
        if (info < x) {
            if (dir == nullptr)
                dir = new Arvore(x);
            else
                dir->insere(x);
        } else if (info > x) {
            if (esq == nullptr)
                esq = new Arvore(x);
            else
                esq->insere(x);
        }
    }

    // Prints the tree on standard output, one labelled line per node: the root first, then each
    // node's right child before its left one, each child's line just before its own subtree.
    void mostra() { mostraFolha(0); }

    // Prints this subtree; nivel 0 means this node is the top of the printout, any other level
    // that it is not. The children are printed at level 1: all that matters is that it is not 0,
    // whatever level this node was given (nivel + 1 turned -1 into a second top, and overflowed).
    void mostraFolha(int nivel)
    {
        if (nivel == 0)
            std::cout << "Raiz: " << info << std::endl;
        if (dir != nullptr) {
            std::cout << "Direita: " << dir->info << std::endl;
            dir->mostraFolha(1);
        }
        if (esq != nullptr) {
            std::cout << "Esquerda: " << esq->info << std::endl;
            esq->mostraFolha(1);
        }
    }

    // Plays the tree on the console from ar (this same node): at each node, asks for an answer on
    // standard input; 1 ("SIM", yes) leads to the left child, anything else ("NAO", no) to the
    // right one. Every node reached, the last included, asks once; the walk ends after a node
    // without the chosen child. Once the input has ended every answer is "no", so the walk still
    // goes one level down per node and ends, without waiting. If standard output fails, nobody
    // sees the questions: the walk stops there, and the caller finds the stream failed.
    void percorreLista(Arvore* ar)
    {
        while (ar != nullptr) {
            // The lone newline ends the line on which the previous number was echoed.
            std::cout << "\n" << "No: " << ar->info << std::endl;
            std::cout << "0 - NAO / 1 - SIM" << std::endl << "Resposta: " << std::flush;
            if (!std::cout)
                return;
            const bool resp = leResposta();
            std::cout << ar->info;
            ar = resp ? ar->esq : ar->dir;
        }
        std::cout << std::flush;
    }

    // An answer is a short word: at most this many characters are read for one, the white space
    // before it included.
    static constexpr int limiteResposta = 256;

private:
    // One answer: the next word of standard input is "yes" only if it is the number 1 ("01" and
    // "+1" too, as a number read by the stream would be). Input that gives no word within
    // limiteResposta characters (endless white space, a word without end, binary junk) is not an
    // answer: the input counts as ended from there, so every answer after it is "no" as well and
    // nothing more is read. Whatever the input, a walk reads at most that much per level.
    static bool leResposta()
    {
        std::string palavra;
        for (int lidos = 0;; lidos++) {
            const int c = std::cin.peek();
            if (c == std::char_traits<char>::eof())
                break;
            const bool branco = std::isspace(static_cast<unsigned char>(c)) != 0;
            if (branco && !palavra.empty())
                break;
            if (lidos == limiteResposta) {
                std::cin.setstate(std::ios::failbit);
                return false;
            }
            std::cin.get();
            if (!branco)
                palavra += static_cast<char>(c);
        }
        const char* inicio = palavra.data();
        const char* const fim = inicio + palavra.size();
        if (inicio != fim && *inicio == '+')
            inicio++;
        long valor = 0;
        const std::from_chars_result r = std::from_chars(inicio, fim, valor);
        return r.ec == std::errc() && r.ptr == fim && valor == 1;
    }
};

// Frees every node of the tree rooted at ar, ar included.
inline void apagaArvore(Arvore* ar)
{
    if (ar == nullptr)
        return;
    apagaArvore(ar->getEsquerda());
    apagaArvore(ar->getDireita());
    delete ar;
}

#endif
