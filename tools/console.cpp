// veltrane-console: the game's decision tree on the console. It prints the tree, and lets a person
// walk it by typing answers (1 yes, 0 no), the same tree and the same answers as the game.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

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

// An argument as the error message may repeat it: between quotes, every byte that is not printable
// ASCII (a terminal's escape sequences, a line feed) written as \xNN, and cut after its first 40
// bytes, so that whatever was typed or pasted neither drives the terminal nor floods it.
std::string citado(const char* argumento)
{
    constexpr std::size_t mostrados = 40;
    const std::size_t tamanho = std::strlen(argumento);
    std::string texto = "'";
    for (std::size_t i = 0; i < tamanho && i < mostrados; i++) {
        const unsigned char c = static_cast<unsigned char>(argumento[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
            texto += static_cast<char>(c);
        } else {
            char escrito[5];
            std::snprintf(escrito, sizeof escrito, "\\x%02x", c);
            texto += escrito;
        }
    }
    texto += "'";
    if (tamanho > mostrados)
        texto += "... (" + std::to_string(tamanho) + " bytes)";
    return texto;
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
            std::cerr << "veltrane-console: unknown option " << citado(argv[1]) << "\n\n" << ajuda;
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
