#ifndef VELTRANE_ELEMENTOS_H
#define VELTRANE_ELEMENTOS_H

#include "arvore.h"

// The map of the game. Inserted one by one in this order, these screen numbers give the decision
// tree: root 4, every even screen a question with two follow-up screens, every odd screen a final
// one. Read the other way, this is the tree level by level, each level from left to right.
constexpr int elementos[59] = {
    4, 2, 10, 1, 3, 8, 24, 6, 9, 14, 28, 5, 7, 12, 22, 26, 46, 11, 13, 18,
    23, 25, 27, 42, 56, 16, 20, 36, 44, 52, 58, 15, 17, 19, 21, 32, 38, 43, 45, 50,
    54, 57, 59, 30, 34, 37, 40, 48, 51, 53, 55, 29, 31, 33, 35, 39, 41, 47, 49,
};

// Builds the game's tree; the caller owns it (apagaArvore frees it).
inline Arvore* montaArvore()
{
    Arvore* ar = nullptr;
    for (int i = 0; i < 59; i++) {
        if (ar == nullptr)
            ar = new Arvore(elementos[i]);
        else
            ar->insere(elementos[i]);
    }
    return ar;
}

#endif
