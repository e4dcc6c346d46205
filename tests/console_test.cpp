// The tree's console views, and the console program that offers them.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "arvore.h"
#include "comando.h"
#include "elementos.h"

namespace {

// Standard input and output swapped for strings while a view runs.
struct Console {
    std::istringstream entrada;
    std::ostringstream saida;
    std::streambuf* cinAntes;
    std::streambuf* coutAntes;

    explicit Console(const std::string& texto) : entrada(texto)
    {
        cinAntes = std::cin.rdbuf(entrada.rdbuf());
        coutAntes = std::cout.rdbuf(saida.rdbuf());
    }
    ~Console()
    {
        std::cin.rdbuf(cinAntes);
        std::cout.rdbuf(coutAntes);
        std::cin.clear();
    }
    // What the program did not read.
    std::string resto()
    {
        std::string r, palavra;
        while (entrada >> palavra)
            r += palavra + " ";
        return r;
    }
};

Arvore* arvoreDe(std::initializer_list<int> valores)
{
    Arvore* ar = nullptr;
    for (int v : valores) {
        if (ar == nullptr)
            ar = new Arvore(v);
        else
            ar->insere(v);
    }
    return ar;
}

std::vector<std::string> linhas(const std::string& texto)
{
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);)
        r.push_back(l);
    return r;
}

// The screens a walk visited, read from its "No: " lines.
std::vector<int> visitados(const std::string& saida)
{
    std::vector<int> r;
    for (const std::string& l : linhas(saida))
        if (l.rfind("No: ", 0) == 0)
            r.push_back(std::stoi(l.substr(4)));
    return r;
}

TEST(Mostra, SmallTrees)
{
    struct Caso {
        const char* nome;
        std::initializer_list<int> valores;
        std::string esperado;
    };
    const Caso casos[] = {
        {"single node", {7}, "Raiz: 7\n"},
        {"only a left child", {5, 3}, "Raiz: 5\nEsquerda: 3\n"},
        {"left subtree", {4, 2, 1, 3}, "Raiz: 4\nEsquerda: 2\nDireita: 3\nEsquerda: 1\n"},
        {"right subtree first", {4, 2, 10, 8}, "Raiz: 4\nDireita: 10\nEsquerda: 8\nEsquerda: 2\n"},
        {"negative values", {0, -5}, "Raiz: 0\nEsquerda: -5\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arvore* ar = arvoreDe(c.valores);
        Console console("");
        ar->mostra();
        EXPECT_EQ(console.saida.str(), c.esperado);
        apagaArvore(ar);
    }
}

// Any level but 0 prints the subtree without a "Raiz:" line, at every depth below it too.
TEST(Mostra, BelowTheTopThereIsNoRootLine)
{
    for (int nivel : {3, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(nivel);
        Arvore* ar = arvoreDe({4, 2, 1, 3});
        Console console("");
        ar->mostraFolha(nivel);
        EXPECT_EQ(console.saida.str(), "Esquerda: 2\nDireita: 3\nEsquerda: 1\n");
        apagaArvore(ar);
    }
}

TEST(Mostra, TheGamesTree)
{
    Arvore* ar = montaArvore();
    Console console("");
    ar->mostra();
    const std::vector<std::string> l = linhas(console.saida.str());
    ASSERT_EQ(l.size(), 59u);
    const std::vector<std::string> inicio = {"Raiz: 4",      "Direita: 10",  "Direita: 24",
                                             "Direita: 28",  "Direita: 46",  "Direita: 56",
                                             "Direita: 58",  "Direita: 59",  "Esquerda: 57",
                                             "Esquerda: 52", "Direita: 54"};
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + inicio.size()), inicio);
    EXPECT_EQ(l.back(), "Esquerda: 1");
    std::set<int> numeros;
    for (const std::string& linha : l)
        numeros.insert(std::stoi(linha.substr(linha.find(": ") + 2)));
    EXPECT_EQ(numeros.size(), 59u);
    apagaArvore(ar);
}

TEST(PercorreLista, LeafAsksOnceWhateverTheAnswer)
{
    for (const char* resposta : {"1", "0", "", "talvez"}) {
        SCOPED_TRACE(resposta);
        Arvore folha(7);
        Console console(std::string(resposta) + "\n1\n");
        folha.percorreLista(&folha);
        EXPECT_EQ(console.saida.str(), "\nNo: 7\n0 - NAO / 1 - SIM\nResposta: 7");
        EXPECT_EQ(console.resto(), *resposta ? "1 " : "");
    }
}

TEST(PercorreLista, NullEndsAtOnce)
{
    Arvore no(4);
    Console console("1\n");
    no.percorreLista(nullptr);
    EXPECT_EQ(console.saida.str(), "");
    EXPECT_EQ(console.resto(), "1 ");
}

// Walks of the game's tree: one answer read per screen reached, "yes" only for the number 1.
TEST(PercorreLista, WalksTheGamesTree)
{
    struct Caso {
        const char* entrada;
        std::vector<int> telas;
        std::string resto;
    };
    const Caso casos[] = {
        {"0 0 0 0 0 0 0 0 1", {4, 10, 24, 28, 46, 56, 58, 59}, "1 "},
        {"1 1 1 0", {4, 2, 1}, "0 "},
        {"1\n0\n", {4, 2, 3}, ""},
        {"01 +1 1", {4, 2, 1}, ""},
        {"", {4, 10, 24, 28, 46, 56, 58, 59}, ""},         // input already closed
        {"sim 2 -1 1.0 x", {4, 10, 24, 28, 46, 56, 58, 59}, ""},  // garbage is "no"
        {"0 1 1 1 1 1 1 1 1 1", {4, 10, 8, 6, 5}, "1 1 1 1 1 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        Arvore* ar = montaArvore();
        Console console(c.entrada);
        ar->percorreLista(ar);
        const std::string saida = console.saida.str();
        EXPECT_EQ(visitados(saida), c.telas);
        EXPECT_EQ(console.resto(), c.resto);
        // Every screen reached shows the prompt and echoes its number after the answer.
        std::string esperado;
        for (int n : c.telas)
            esperado += "\nNo: " + std::to_string(n) + "\n0 - NAO / 1 - SIM\nResposta: " + std::to_string(n);
        EXPECT_EQ(saida, esperado);
        apagaArvore(ar);
    }
}

// An answer is a short word: at the limit, a word or the white space before it is still an answer;
// one character more and the input counts as ended, so the walk runs on "no" without reading on.
TEST(PercorreLista, AnAnswerIsAShortWord)
{
    const int limite = Arvore::limiteResposta;
    const std::vector<int> todoNao = {4, 10, 24, 28, 46, 56, 58, 59};
    struct Caso {
        const char* nome;
        std::string entrada;
        std::vector<int> telas;
        std::string resto;
    };
    const Caso casos[] = {
        {"a word of the longest length", std::string(limite - 1, '0') + "1 1 1", {4, 2, 1}, ""},
        {"a word one longer", std::string(limite, '0') + "1 1 1", todoNao, "1 1 1 "},
        {"white space up to the longest length", std::string(limite - 1, ' ') + "1 1 1", {4, 2, 1}, ""},
        {"white space one longer", std::string(limite, '\n') + "1 1 1", todoNao, "1 1 1 "},
        {"junk after a good answer", "1 " + std::string(2 * limite, '\x01') + " 1", {4, 2, 3},
         std::string(limite + 1, '\x01') + " 1 "},  // the space before the junk counts too
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arvore* ar = montaArvore();
        Console console(c.entrada);
        ar->percorreLista(ar);
        EXPECT_EQ(visitados(console.saida.str()), c.telas);
        EXPECT_EQ(console.resto(), c.resto);
        apagaArvore(ar);
    }
}

// Input without end, as from /dev/zero or a stuck program: an endless repetition of a pattern,
// counting what it hands out. It gives up after a few megabytes so that a walk that would read
// on for ever fails here instead of filling the memory.
class SemFim : public std::streambuf {
public:
    explicit SemFim(std::string padrao) : padrao(std::move(padrao))
    {
        while (bloco.size() < 4096)
            bloco += this->padrao;
    }
    size_t entregues = 0;
    static constexpr size_t desiste = size_t(8) << 20;

protected:
    int_type underflow() override
    {
        if (entregues >= desiste)
            return traits_type::eof();
        setg(bloco.data(), bloco.data(), bloco.data() + bloco.size());
        entregues += bloco.size();
        return traits_type::to_int_type(bloco[0]);
    }

private:
    std::string padrao, bloco;
};

TEST(PercorreLista, EndlessInputEndsTheWalkAfterAFewAnswers)
{
    std::string lixo;
    std::mt19937 aleatorio(10);
    for (int i = 0; i < 4096; i++)
        lixo += static_cast<char>(aleatorio() & 0xff);
    struct Caso {
        const char* nome;
        std::string padrao;
    };
    const Caso casos[] = {
        {"zero bytes", std::string(1, '\0')},
        {"empty lines", "\n"},
        {"spaces and tabs", " \t"},
        {"one endless number", "1"},
        {"binary junk", lixo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arvore* ar = montaArvore();
        SemFim entrada(c.padrao);
        std::ostringstream saida;
        std::streambuf* cinAntes = std::cin.rdbuf(&entrada);
        std::streambuf* coutAntes = std::cout.rdbuf(saida.rdbuf());
        ar->percorreLista(ar);
        std::cin.rdbuf(cinAntes);
        std::cout.rdbuf(coutAntes);
        std::cin.clear();

        const std::vector<int> telas = visitados(saida.str());
        ASSERT_FALSE(telas.empty());
        EXPECT_EQ(telas.back() % 2, 1) << "the walk ends at a final screen";
        // At most one answer's worth per screen, and one block of look-ahead.
        EXPECT_LE(entrada.entregues, telas.size() * (Arvore::limiteResposta + 1) + 4096 + c.padrao.size());
        apagaArvore(ar);
    }
}

// ---- The console program, run as a person would, with its input piped in ----

Execucao executa(const std::string& argumentos, const std::string& entrada)
{
    return executaLinha("printf '" + entrada + "' | " VELTRANE_BIN "/veltrane-console " + argumentos + " 2>&1");
}

TEST(ConsoleProgram, PrintsThenWalks)
{
    const Execucao e = executa("", "1\\n0\\n");
    EXPECT_EQ(e.status, 0);
    const std::vector<std::string> l = linhas(e.saida);
    ASSERT_GT(l.size(), 59u);
    EXPECT_EQ(l[0], "Raiz: 4");
    EXPECT_EQ(l[58], "Esquerda: 1");
    EXPECT_EQ(visitados(e.saida), (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(e.saida.substr(e.saida.size() - 12), "Resposta: 3\n");
}

TEST(ConsoleProgram, Options)
{
    const Execucao arvore = executa("--tree", "");
    EXPECT_EQ(arvore.status, 0);
    EXPECT_EQ(linhas(arvore.saida).size(), 59u);

    const Execucao caminho = executa("--walk", "0 0 0 0 0 0 0 0\\n");
    EXPECT_EQ(caminho.status, 0);
    EXPECT_EQ(visitados(caminho.saida), (std::vector<int>{4, 10, 24, 28, 46, 56, 58, 59}));
    EXPECT_EQ(caminho.saida.find("Raiz"), std::string::npos);

    const Execucao ajuda = executa("--help", "");
    EXPECT_EQ(ajuda.status, 0);
    EXPECT_NE(ajuda.saida.find("Usage: veltrane-console"), std::string::npos);

    for (const char* errado : {"--bogus", "--tree --walk", "tree"}) {
        const Execucao e = executa(errado, "");
        EXPECT_EQ(e.status, 2) << errado;
        EXPECT_NE(e.saida.find("Usage: veltrane-console"), std::string::npos) << errado;
    }
}

// Standard error of veltrane-console started with this one argument (no shell in between, so any
// byte can be passed), and its exit status.
Execucao comArgumento(const std::string& argumento)
{
    Execucao r;
    int tubo[2];
    if (pipe(tubo) != 0)
        return r;
    const pid_t pid = fork();
    if (pid == 0) {
        close(tubo[0]);
        dup2(tubo[1], 2);
        const int nulo = open("/dev/null", O_RDWR);
        dup2(nulo, 0), dup2(nulo, 1);
        execl(VELTRANE_BIN "/veltrane-console", "veltrane-console", argumento.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(tubo[1]);
    char bloco[4096];
    for (ssize_t n; (n = read(tubo[0], bloco, sizeof bloco)) > 0;)
        r.saida.append(bloco, n);
    close(tubo[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// An unknown option is named back to the person who typed it, quoted and cut: what the terminal
// receives holds no control character but the line feeds, and stays short whatever was passed.
TEST(ConsoleProgram, UnknownOptionIsQuotedAndCut)
{
    // The longest single argument Linux passes: 128 KiB with its terminating zero.
    const std::string enorme(128 * 1024 - 1, 'a');
    struct Caso {
        const char* nome;
        std::string argumento;
        std::string dito;  // the first line of standard error
    };
    const Caso casos[] = {
        {"a plain word", "--bogus", "veltrane-console: unknown option '--bogus'"},
        {"terminal escapes", "\x1b]0;owned\x07\x1b[2J\x1b[31mred",
         "veltrane-console: unknown option '\\x1b]0;owned\\x07\\x1b[2J\\x1b[31mred'"},
        {"a line feed and a quote", "a\nb'c\\d", "veltrane-console: unknown option 'a\\x0ab\\x27c\\x5cd'"},
        {"non-ASCII bytes", "--\xc3\xa1rvore\x7f", "veltrane-console: unknown option '--\\xc3\\xa1rvore\\x7f'"},
        {"40 bytes, whole", std::string(40, 'x'), "veltrane-console: unknown option '" + std::string(40, 'x') + "'"},
        {"128 KiB, cut", enorme,
         "veltrane-console: unknown option '" + std::string(40, 'a') + "'... (131071 bytes)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Execucao e = comArgumento(c.argumento);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.saida.substr(0, e.saida.find('\n')), c.dito);
        EXPECT_NE(e.saida.find("Usage: veltrane-console"), std::string::npos);
        int controles = 0;
        for (char b : e.saida) {
            const unsigned char u = static_cast<unsigned char>(b);
            controles += u != '\n' && (u < 0x20 || u >= 0x7f);
        }
        EXPECT_EQ(controles, 0) << "bytes on standard error that are neither printable ASCII nor line feeds";
        EXPECT_LT(e.saida.size(), 2048u);
    }
}

// Standard input from a file of 8 MiB of zero bytes (what /dev/zero gives, with an end): the walk
// ends after a few answers and leaves the rest of the file unread.
TEST(ConsoleProgram, WalkOnZeroBytesEndsReadingLittle)
{
    const std::string arquivo = testing::TempDir() + "veltrane-zeros";
    std::ofstream(arquivo, std::ios::binary) << std::string(size_t(8) << 20, '\0');
    const int entrada = open(arquivo.c_str(), O_RDONLY);
    ASSERT_GE(entrada, 0);
    FILE* saida = std::tmpfile();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(entrada, 0);
        dup2(fileno(saida), 1);
        execl(VELTRANE_BIN "/veltrane-console", "veltrane-console", "--walk", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The child read through the same open file: its offset tells how much it took.
    const off_t lidos = lseek(entrada, 0, SEEK_CUR);
    close(entrada);
    std::remove(arquivo.c_str());
    std::string texto;
    std::rewind(saida);
    for (int c; (c = std::fgetc(saida)) != EOF;)
        texto += static_cast<char>(c);
    std::fclose(saida);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(visitados(texto), (std::vector<int>{4, 10, 24, 28, 46, 56, 58, 59}));
    EXPECT_LE(lidos, 64 * 1024);
}

// A printout that cannot be written is a failure: a message on standard error, status 1.
TEST(ConsoleProgram, UnwritableOutputFailsWithAMessage)
{
    for (const char* argumentos : {"--tree", "--walk", "", "--help"}) {
        for (const char* saida : {">/dev/full", ">&-"}) {
            const std::string comando = std::string(VELTRANE_BIN "/veltrane-console ") + argumentos +
                                        " </dev/null 2>&1 " + saida;
            SCOPED_TRACE(comando);
            std::string erro;
            FILE* p = popen(comando.c_str(), "r");
            ASSERT_NE(p, nullptr);
            char bloco[256];
            for (size_t n; (n = fread(bloco, 1, sizeof bloco, p)) > 0;)
                erro.append(bloco, n);
            const int s = pclose(p);
            EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 1) << s;
            EXPECT_EQ(erro, "veltrane-console: could not write to standard output\n");
        }
    }
}

// `sleep 30 | veltrane-console --walk > /dev/full`: a walk whose questions cannot be written ends
// at once with the failure, even though its input stays open and never gives an answer. Here the
// input is a pipe the test holds open and never writes to. The child is watched until it exits; if
// it ever sits reading that pipe, it would wait there for ever, and the test says so and ends it.
// The time cap is only a last resort where the kernel does not show what a process is waiting in.
TEST(ConsoleProgram, UnwritableWalkDoesNotWaitForItsAnswers)
{
    for (const char* argumento : {"--walk", ""}) {
        for (const bool cheia : {true, false}) {
            SCOPED_TRACE(std::string("veltrane-console ") + argumento +
                         (cheia ? " >/dev/full" : " >&-") + ", input open and silent");
            int entrada[2];
            ASSERT_EQ(pipe2(entrada, O_CLOEXEC), 0);
            FILE* erros = std::tmpfile();
            ASSERT_NE(erros, nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                dup2(entrada[0], 0);
                if (cheia)
                    dup2(open("/dev/full", O_WRONLY), 1);
                else
                    close(1);
                dup2(fileno(erros), 2);
                if (*argumento)
                    execl(VELTRANE_BIN "/veltrane-console", "veltrane-console", argumento, static_cast<char*>(nullptr));
                else
                    execl(VELTRANE_BIN "/veltrane-console", "veltrane-console", static_cast<char*>(nullptr));
                _exit(127);
            }
            ASSERT_GT(pid, 0);
            close(entrada[0]);

            // What /proc shows of a process blocked in read(2) on descriptor 0: the call's number, then
            // its first argument.
            const std::string lendoEntrada = std::to_string(SYS_read) + " 0x0 ";
            const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
            const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(5);
            int status = 0;
            std::string esperando;
            while (waitpid(pid, &status, WNOHANG) == 0) {
                std::string agora;
                std::getline(std::ifstream(syscall), agora);
                if (agora.rfind(lendoEntrada, 0) == 0)
                    esperando = "it waits for an answer on its open input";
                else if (std::chrono::steady_clock::now() > limite)
                    esperando = "it has not ended after 5 minutes";
                if (!esperando.empty()) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    break;
                }
                usleep(1000);
            }
            close(entrada[1]);
            std::string erro;
            std::rewind(erros);
            for (int c; (c = std::fgetc(erros)) != EOF;)
                erro += static_cast<char>(c);
            std::fclose(erros);

            EXPECT_EQ(esperando, "") << "the walk did not stop when its questions could not be written";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
            EXPECT_EQ(erro, "veltrane-console: could not write to standard output\n");
        }
    }
}

}  // namespace
