#ifndef VELTRANE_ARVORE_H
#define VELTRANE_ARVORE_H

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
