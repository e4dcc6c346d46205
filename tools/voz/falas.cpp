// Prints what every clip of every language says, for tools/voz/voz.sh, which makes the clips:
//
//     falas REPO_ROOT
//
// reads every story of REPO_ROOT/tools/gerador/historias/ (each checked against the game's tree,
// as the picture generator checks it) and prints one line per clip, its fields separated by tabs:
//
//     folder  name  program  voice  settings  recipe  passage  [passage ...]
//
// folder: where the clip goes, relative to REPO_ROOT (Sons, idiomas/pt/Sons...); name: its file's
// name without ".ogg"; program, voice and settings: the synthesizer and how it is set (falas::vozDe);
// recipe: the clip's line in the manifest, without its hash (falas::receita); then the passages,
// said in order with a pause between each. The finish every clip shares (rate, quality, pause,
// loudness) comes first, on one line starting with "#", as "name=value" fields.

#include "elementos.h"
#include "falas.h"

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: falas REPO_ROOT\n";
        return 2;
    }
    const std::string raiz = argv[1];
    Arvore* arvore = montaArvore();
    int status = 0;
    try {
        const std::vector<std::string> codigos = historia::idiomas(raiz + "/tools/gerador/historias");
        // Every story is read and checked before anything is printed: a fault in one language
        // leaves every clip as it was.
        std::vector<std::pair<std::string, Historia>> historias;
        for (const std::string& codigo : codigos)
            historias.emplace_back(codigo, historia::leIdioma(raiz, codigo, arvore));

        const falas::Acabamento& a = falas::acabamento();
        std::cout << "#\ttaxa=" << a.taxa << "\tqualidade=" << a.qualidade << "\tpausa=" << a.pausa
                  << "\tantes=" << a.antes << "\tdepois=" << a.depois << "\trms=" << a.rms << "\tteto=" << a.teto
                  << "\n";
        for (const auto& [codigo, h] : historias) {
            const Voz voz = falas::vozDe(codigo);
            for (const Fala& f : falas::falasDe(h)) {
                std::cout << falas::pastaDosSons(codigo).generic_string() << '\t' << f.nome << '\t' << voz.programa
                          << '\t' << voz.nome << '\t' << voz.ajustes << '\t' << falas::receita(f, voz);
                for (const std::string& t : f.trechos)
                    std::cout << '\t' << t;
                std::cout << '\n';
            }
        }
        if (!std::cout.flush())
            throw std::runtime_error("cannot write to standard output");
    } catch (const std::exception& e) {
        std::cerr << "falas: " << e.what() << "\n";
        status = 1;
    }
    apagaArvore(arvore);
    return status;
}
