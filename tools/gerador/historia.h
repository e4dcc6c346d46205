#ifndef VELTRANE_HISTORIA_H
#define VELTRANE_HISTORIA_H

// Reads historia.txt (beside this file), the story of the game: what each screen says and which
// illustration it shows. The picture generator draws from it and the tests check it against the
// game's tree.
//
// One screen per line, fields separated by '|':
//     screen | kind | illustration | text | note
// screen: "Intro", or the screen number 1-59 (the N of Imagens/N.png).
// kind: "intro", "question" (two answers: yes leads to the smaller screen number, no to the
//       larger one) or "guess" (the game's last screen on that path).
// illustration: name of an SVG in emoji/ (beside this file), without ".svg"; the intro may name several,
//       separated by spaces (the first is drawn large, the others around it).
// text: the question, the guess's headline, or the intro's premise.
// note: optional; a smaller second line (a hint under a question, a fun fact under a guess).
// Blank lines and lines starting with '#' are ignored; the order of the lines does not matter.

#include "arvore.h"

#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

enum class Tipo { intro, pergunta, palpite };

struct Tela {
    int numero = 0;  // 0 for the intro
    Tipo tipo = Tipo::intro;
    std::string desenho;
    std::string texto;
    std::string nota;
    int linha = 0;  // line in the story file, for messages
};

namespace historia {

inline std::string apara(const std::string& s)
{
    const char* brancos = " \t\r";
    size_t ini = s.find_first_not_of(brancos);
    if (ini == std::string::npos)
        return "";
    size_t fim = s.find_last_not_of(brancos);
    return s.substr(ini, fim - ini + 1);
}

inline std::vector<std::string> separaCampos(const std::string& linha)
{
    std::vector<std::string> campos;
    size_t ini = 0;
    for (;;) {
        size_t barra = linha.find('|', ini);
        campos.push_back(apara(linha.substr(ini, barra - ini)));
        if (barra == std::string::npos)
            return campos;
        ini = barra + 1;
    }
}

}  // namespace historia

// Parses the story; a malformed line throws std::runtime_error naming its line number.
inline std::vector<Tela> leHistoria(std::istream& entrada)
{
    std::vector<Tela> telas;
    std::string linha;
    int n = 0;
    while (std::getline(entrada, linha)) {
        n++;
        std::string limpa = historia::apara(linha);
        if (limpa.empty() || limpa[0] == '#')
            continue;
        auto erro = [n](const std::string& msg) {
            return std::runtime_error("story line " + std::to_string(n) + ": " + msg);
        };
        std::vector<std::string> campos = historia::separaCampos(limpa);
        if (campos.size() < 4 || campos.size() > 5)
            throw erro("expected 4 or 5 fields separated by '|'");
        Tela tela;
        tela.linha = n;
        if (campos[0] == "Intro") {
            tela.numero = 0;
        } else {
            size_t usados = 0;
            try {
                tela.numero = std::stoi(campos[0], &usados);
            } catch (const std::exception&) {
                usados = 0;
            }
            if (usados == 0 || usados != campos[0].size() || tela.numero < 1)
                throw erro("screen must be Intro or a positive number, not '" + campos[0] + "'");
        }
        if (campos[1] == "intro")
            tela.tipo = Tipo::intro;
        else if (campos[1] == "question")
            tela.tipo = Tipo::pergunta;
        else if (campos[1] == "guess")
            tela.tipo = Tipo::palpite;
        else
            throw erro("kind must be intro, question or guess, not '" + campos[1] + "'");
        if ((tela.numero == 0) != (tela.tipo == Tipo::intro))
            throw erro("only the Intro screen is of kind intro");
        tela.desenho = campos[2];
        tela.texto = campos[3];
        if (campos.size() == 5)
            tela.nota = campos[4];
        if (tela.desenho.empty() || tela.texto.empty())
            throw erro("illustration and text must not be empty");
        telas.push_back(tela);
    }
    return telas;
}

// Every way the story can disagree with the tree of the game: a screen missing or written twice,
// a question on a screen without answers, a guess on a screen that still asks. Empty when the
// story fits.
inline std::vector<std::string> confereHistoria(const std::vector<Tela>& telas, const Arvore* raiz)
{
    std::vector<std::string> problemas;
    std::map<int, int> vezes;
    for (const Tela& t : telas)
        vezes[t.numero]++;
    for (const auto& [numero, quantas] : vezes)
        if (quantas > 1)
            problemas.push_back((numero == 0 ? std::string("Intro") : "screen " + std::to_string(numero))
                                + " is written " + std::to_string(quantas) + " times");
    if (vezes.count(0) == 0)
        problemas.push_back("the Intro screen is missing");

    std::map<int, const Arvore*> nos;
    std::vector<const Arvore*> pilha{raiz};
    while (!pilha.empty()) {
        const Arvore* no = pilha.back();
        pilha.pop_back();
        if (no == nullptr)
            continue;
        nos[no->getInfo()] = no;
        pilha.push_back(no->getEsquerda());
        pilha.push_back(no->getDireita());
    }
    for (const auto& [numero, no] : nos)
        if (vezes.count(numero) == 0)
            problemas.push_back("screen " + std::to_string(numero) + " is missing");
    for (const Tela& t : telas) {
        if (t.numero == 0)
            continue;
        auto no = nos.find(t.numero);
        if (no == nos.end()) {
            problemas.push_back("screen " + std::to_string(t.numero) + " is not in the game");
            continue;
        }
        bool temRespostas = no->second->getEsquerda() != nullptr || no->second->getDireita() != nullptr;
        if (temRespostas && t.tipo != Tipo::pergunta)
            problemas.push_back("screen " + std::to_string(t.numero) + " leads on, so it must be a question");
        if (!temRespostas && t.tipo != Tipo::palpite)
            problemas.push_back("screen " + std::to_string(t.numero) + " ends the game, so it must be a guess");
    }
    return problemas;
}

#endif
