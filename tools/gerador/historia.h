#ifndef VELTRANE_HISTORIA_H
#define VELTRANE_HISTORIA_H

// Reads a story of the game (historias/CODE.txt beside this file, one per language): what each
// screen says and which illustration it shows, and the words the pictures share. The picture
// generator draws from it and the tests check it against the game's tree.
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
// The words every picture of a kind shares (the answers, the keys, the headings), one per line:
//     Words | name | text
// with every name of historia::palavras; "{n}" in a text stands for a number, "[Enter]" is drawn as
// a key cap, and ";" separates the items of a row of keys.
// Blank lines and lines starting with '#' are ignored; the order of the lines does not matter.

#include "arvore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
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

// A whole story: its screens and its shared words by name.
struct Historia {
    std::vector<Tela> telas;
    std::map<std::string, std::string> palavras;
};

namespace historia {

// Every shared word a story must give, with the placeholders its text must hold.
inline const std::map<std::string, std::vector<std::string>>& palavras()
{
    static const std::map<std::string, std::vector<std::string>> nomes = {
        {"start", {}},          // the intro's call, with the key to press: "Press [Enter] to start!"
        {"keys-intro", {}},     // the intro's row of keys
        {"keys-intro-voice", {}},  // and its second row: the voice's keys
        {"question", {"{n}"}},  // a question's heading
        {"no", {}},             // the answers beside the cursor
        {"yes", {}},
        {"possible", {"{n}"}},  // how many animals a question still leaves
        {"keys-question", {}},
        {"guess", {"{n}"}},  // a guess's heading: how many answers led to it
        {"not-yours", {}},   // the kind words on a guess, two lines
        {"again", {}},
        {"keys-guess", {}},
        {"woof", {}},  // the bark in the question "Does it bark?"'s speech bubble
        {"map-title", {}},  // the map
        {"map-legend-1", {}},
        {"map-legend-2", {}},
        {"map-yes", {}},
        {"map-no", {}},
        {"map-question", {}},
        {"map-guess", {}},
        {"paths-title", {}},  // docs/caminhos.txt
        {"paths-guess", {"{screen}", "{n}"}},
    };
    return nomes;
}

// `texto` with every "{name}" of `valores` replaced.
inline std::string preenche(std::string texto, const std::map<std::string, std::string>& valores)
{
    for (const auto& [nome, valor] : valores) {
        const std::string marca = "{" + nome + "}";
        for (size_t i = texto.find(marca); i != std::string::npos; i = texto.find(marca, i + valor.size()))
            texto.replace(i, marca.size(), valor);
    }
    return texto;
}

// "Press [Enter] to start!" -> the words before the key, the key, the words after it.
struct ComTecla {
    std::string antes, tecla, depois;
};

// A row of keys: "[←] [→] choose; [Enter] confirm; [Esc] quit; Thanks!" -> its items, each with
// its key caps (maybe none) and what they do.
using LinhaDeTeclas = std::vector<std::pair<std::vector<std::string>, std::string>>;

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

inline ComTecla separaTecla(const std::string& texto)
{
    size_t abre = texto.find('['), fecha = texto.find(']');
    if (abre == std::string::npos || fecha == std::string::npos || fecha < abre + 2
        || texto.find('[', abre + 1) != std::string::npos || texto.find(']', fecha + 1) != std::string::npos)
        throw std::runtime_error("\"" + texto + "\" must name exactly one key, as in [Enter]");
    return {apara(texto.substr(0, abre)), texto.substr(abre + 1, fecha - abre - 1), apara(texto.substr(fecha + 1))};
}

inline LinhaDeTeclas separaTeclas(const std::string& texto)
{
    LinhaDeTeclas itens;
    size_t ini = 0;
    for (;;) {
        size_t fim = texto.find(';', ini);
        std::string item = apara(texto.substr(ini, fim - ini));
        std::vector<std::string> teclas;
        while (!item.empty() && item[0] == '[') {
            size_t fecha = item.find(']');
            if (fecha == std::string::npos || fecha < 2)
                throw std::runtime_error("a key in \"" + texto + "\" is not closed with ]");
            teclas.push_back(item.substr(1, fecha - 1));
            item = apara(item.substr(fecha + 1));
        }
        if (item.empty() || item.find_first_of("[]") != std::string::npos)
            throw std::runtime_error("\"" + texto + "\": each item is keys, then what they do");
        itens.push_back({teclas, item});
        if (fim == std::string::npos)
            return itens;
        ini = fim + 1;
    }
}

// The languages with a story in `pasta` (tools/gerador/historias), by their codes: "en", "pt",
// "es", "pt_BR"... A file named otherwise is not a story.
inline bool codigoDeIdioma(const std::string& s)
{
    auto minuscula = [](char c) { return c >= 'a' && c <= 'z'; };
    auto maiuscula = [](char c) { return c >= 'A' && c <= 'Z'; };
    size_t n = 0;
    while (n < s.size() && minuscula(s[n]))
        n++;
    if (n < 2 || n > 3)
        return false;
    if (n == s.size())
        return true;
    return s.size() == n + 3 && s[n] == '_' && maiuscula(s[n + 1]) && maiuscula(s[n + 2]);
}

inline std::vector<std::string> idiomas(const std::filesystem::path& pasta)
{
    std::vector<std::string> codigos;
    for (const auto& entrada : std::filesystem::directory_iterator(pasta)) {
        const std::filesystem::path& p = entrada.path();
        if (p.extension() == ".txt" && codigoDeIdioma(p.stem().string()))
            codigos.push_back(p.stem().string());
    }
    std::sort(codigos.begin(), codigos.end());
    return codigos;
}

// Where a language's map and paths go, relative to the repo root: English's in docs/, any other
// language's in docs/CODE/. (Its data folder is idioma::pastaDe's.)
inline std::filesystem::path pastaDosDocs(const std::string& codigo)
{
    return codigo == "en" ? std::filesystem::path("docs") : std::filesystem::path("docs") / codigo;
}

}  // namespace historia

// Parses a story; a malformed line throws std::runtime_error naming its line number, and so does a
// shared word given twice or not well formed.
inline Historia leHistoria(std::istream& entrada)
{
    Historia historia;
    std::vector<Tela>& telas = historia.telas;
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
        if (campos[0] == "Words") {
            if (campos.size() != 3)
                throw erro("expected Words | name | text");
            auto nome = historia::palavras().find(campos[1]);
            if (nome == historia::palavras().end())
                throw erro("no word is called '" + campos[1] + "'");
            if (campos[2].empty())
                throw erro("the word '" + campos[1] + "' is empty");
            for (const std::string& marca : nome->second)
                if (campos[2].find(marca) == std::string::npos)
                    throw erro("the word '" + campos[1] + "' must hold " + marca);
            try {
                if (campos[1] == "start")
                    historia::separaTecla(campos[2]);
                else if (campos[1].rfind("keys-", 0) == 0)
                    historia::separaTeclas(campos[2]);
            } catch (const std::runtime_error& e) {
                throw erro(e.what());
            }
            if (!historia.palavras.emplace(campos[1], campos[2]).second)
                throw erro("the word '" + campos[1] + "' is given twice");
            continue;
        }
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
    return historia;
}

// Every way the story can disagree with the tree of the game: a screen missing or written twice,
// a question on a screen without answers, a guess on a screen that still asks, a shared word
// missing. Empty when the story fits.
inline std::vector<std::string> confereHistoria(const Historia& historia, const Arvore* raiz)
{
    const std::vector<Tela>& telas = historia.telas;
    std::vector<std::string> problemas;
    for (const auto& [nome, marcas] : historia::palavras())
        if (historia.palavras.count(nome) == 0)
            problemas.push_back("the word '" + nome + "' is missing (Words | " + nome + " | ...)");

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

namespace historia {

// Reads the story of language `codigo` from the repo at `raiz` and checks it against the tree:
// each problem is named on standard error, and a story that does not fit throws.
inline Historia leIdioma(const std::string& raiz, const std::string& codigo, const Arvore* arvore)
{
    const std::string caminho = raiz + "/tools/gerador/historias/" + codigo + ".txt";
    std::ifstream arquivo(caminho);
    if (!arquivo)
        throw std::runtime_error("cannot read " + caminho);
    Historia h;
    try {
        h = leHistoria(arquivo);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(codigo + ".txt: " + e.what());
    }
    std::vector<std::string> problemas = confereHistoria(h, arvore);
    for (const std::string& p : problemas)
        std::cerr << codigo << ".txt: " << p << "\n";
    if (!problemas.empty())
        throw std::runtime_error("the story " + codigo + ".txt does not fit the game");
    return h;
}

}  // namespace historia

#endif
