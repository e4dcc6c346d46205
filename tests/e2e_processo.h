#ifndef VELTRANE_TESTS_E2E_PROCESSO_H
#define VELTRANE_TESTS_E2E_PROCESSO_H

// The end-to-end tests' processes and files: where they write, how long a step may take, the
// running test's name, a file's text, how a process ended, and a child process that dies with
// the test program.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pasta_temporaria.h"

namespace e2e {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a step may take before the test calls it a hang. It is not a measure of speed: a
// step that runs normally takes a fraction of a second, and one of a game under the sanitizers on
// a machine busy with other work takes a few; only a game that never shows what it should reaches
// this.
constexpr auto limite = 120s;
// After a press, how long to watch for its effect before pressing again. A press the game acted
// on shows within a frame or two; one that came before the game's delay ran out, or fell between
// two slow frames, shows nothing and is pressed again. Long, so that a game slowed down by other
// work shows what it did before the key comes again: a second press would act twice.
constexpr auto paciencia = 10s;

const fs::path raiz = VELTRANE_RAIZ;
const fs::path saida = fs::path(VELTRANE_BIN) / "e2e";

// The running test's name, fit for a file name: "JogoReal.Name" or "Suite-Name-Case".
inline std::string agora()
{
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    std::string nome = std::string(t->test_suite_name()) + "." + t->name();
    std::replace(nome.begin(), nome.end(), '/', '-');
    return nome;
}

inline std::string arquivoTexto(const fs::path& p)
{
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::string descreveFim(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return "stopped";
}

// A child process that dies with the test program, whatever ends it.
inline pid_t filho(const std::function<void()>& noFilho)
{
    const pid_t pai = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != pai)
            _exit(127);
        noFilho();
        _exit(127);
    }
    return pid;
}

}  // namespace e2e

#endif
