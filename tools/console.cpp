// veltrane-console: the game's decision tree on the console. It prints the tree, and lets a person
// walk it by typing answers (1 yes, 0 no), the same tree and the same answers as the game.

#include <cstring>
#include <iostream>

#include "arvore.h"
#include "elementos.h"

namespace {

const char* const ajuda =
    "Usage: veltrane-console [--tree | --walk | --help]\n"
    "\n"
    "The decision tree of Veltrane on the console.\n"
    "\n"
    "  (no option)  print the tree, then walk it\n"
    "  --tree       print the tree only: the root, then each node's right (Direita)\n"
    "               and left (Esquerda) child, right subtree first\n"
    "  --walk       walk the tree only: at each screen number type 1 (yes, to the\n"
    "               smaller number) or 0 (no, to the larger one); anything else is no.\n"
    "               The walk ends after a final screen, or runs to one with \"no\"\n"
    "               answers when the input ends or is not a short word.\n"
    "  --help       show this help\n";

// A printout that did not reach its reader (a full disk, a closed standard output) is a failure,
// not a success: say so and end with a status that says so too.
int termina(int status)
{
    std::cout.flush();
    if (std::cout)
        return status;
    std::cerr << "veltrane-console: could not write to standard output\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    bool mostrar = true;
    bool percorrer = true;
    if (argc > 2) {
        std::cerr << "veltrane-console: one option at most\n\n" << ajuda;
        return 2;
    }
    if (argc == 2) {
        if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
            std::cout << ajuda;
            return termina(0);
        } else if (std::strcmp(argv[1], "--tree") == 0) {
            percorrer = false;
        } else if (std::strcmp(argv[1], "--walk") == 0) {
            mostrar = false;
        } else {
            std::cerr << "veltrane-console: unknown option '" << argv[1] << "'\n\n" << ajuda;
            return 2;
        }
    }

    Arvore* ar = montaArvore();
    if (mostrar)
        ar->mostra();
    if (percorrer) {
        ar->percorreLista(ar);
        std::cout << std::endl;  // the walk ends on the last screen's number
    }
    apagaArvore(ar);
    return termina(0);
}
