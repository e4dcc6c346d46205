#ifndef VELTRANE_TESTS_COMANDO_H
#define VELTRANE_TESTS_COMANDO_H

// A console program run as a person runs it, through the shell: what it printed and how it ended.

#include <cstdio>
#include <string>

#include <sys/wait.h>

struct Execucao {
    std::string saida;
    int status = -1;  // the exit status; -1 when it did not exit by itself
};

// Runs a shell command line and reads all it writes on standard output (redirect standard error
// there to read that too).
inline Execucao executaLinha(const std::string& linha)
{
    Execucao r;
    FILE* p = popen(linha.c_str(), "r");
    if (p == nullptr)
        return r;
    char bloco[4096];
    for (size_t n; (n = fread(bloco, 1, sizeof bloco, p)) > 0;)
        r.saida.append(bloco, n);
    const int s = pclose(p);
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return r;
}

#endif
