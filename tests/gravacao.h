#ifndef VELTRANE_TESTS_GRAVACAO_H
#define VELTRANE_TESTS_GRAVACAO_H

// Hearing what the game says: a private PulseAudio server whose only output is a null sink, the
// sink's monitor recorded by parec into a file (16 kHz, mono, 16-bit), and each clip found in the
// recording by its waveform. The game is pointed at the server with PULSE_SERVER; nothing reaches
// the machine's speakers, and a machine with no sound card hears the same.
//
// Finding a clip: the clip's first seconds (which tell the game's clips apart: every guess starts
// with the same words) are slid along the recording, first coarsely by their loudness per 10 ms,
// then sample by sample around the best places. Its similarity there is the normalised correlation
// of the two waveforms, 1 for the very same sound: the clip passes through the sound library
// (OpenAL, or miniaudio on SFML 3) and the server's resampling, and comes back near 0.95; another
// clip, or this one with another still sounding under it, scores far lower. A stream that runs dry
// and breaks the voice up scores far lower too.

#include <gtest/gtest.h>

#include <SFML/Audio.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e.h"
#include "pasta_temporaria.h"
#include "sfml.h"

namespace gravacao {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr unsigned taxa = 16000;  // the recording's samples per second
constexpr std::size_t janela = 160;  // 10 ms, the coarse search's step
// How much of a clip identifies it.
constexpr std::size_t prefixo = 3 * taxa;

// A sound file decoded to mono floats at the recording's rate (linear resampling if needed);
// empty if it cannot be read.
inline std::vector<float> le(const fs::path& arquivo)
{
    sf::InputSoundFile f;
    if (!f.openFromFile(arquivo.string()))
        return {};
    std::vector<std::int16_t> s(static_cast<std::size_t>(f.getSampleCount()));
    s.resize(static_cast<std::size_t>(f.read(s.data(), s.size())));
    const unsigned canais = f.getChannelCount();
    std::vector<float> mono(s.size() / canais);
    for (std::size_t i = 0; i < mono.size(); i++) {
        float soma = 0;
        for (unsigned c = 0; c < canais; c++)
            soma += s[i * canais + c];
        mono[i] = soma / canais / 32768.f;
    }
    if (f.getSampleRate() == taxa)
        return mono;
    const double passo = double(f.getSampleRate()) / taxa;
    std::vector<float> r(static_cast<std::size_t>(mono.size() / passo));
    for (std::size_t i = 0; i < r.size(); i++) {
        const double x = i * passo;
        const std::size_t k = static_cast<std::size_t>(x);
        const double f0 = x - k;
        r[i] = float(mono[k] * (1 - f0) + (k + 1 < mono.size() ? mono[k + 1] : 0) * f0);
    }
    return r;
}

// Loudness in dBFS (RMS) of samples [de, ate); -120 for silence.
inline double nivel(const std::vector<float>& s, std::size_t de, std::size_t ate)
{
    ate = std::min(ate, s.size());
    if (de >= ate)
        return -120;
    double soma = 0;
    for (std::size_t i = de; i < ate; i++)
        soma += double(s[i]) * s[i];
    const double rms = std::sqrt(soma / double(ate - de));
    return rms > 1e-6 ? 20 * std::log10(rms) : -120;
}

// The loudness of every 10 ms.
inline std::vector<float> envelope(const std::vector<float>& s, std::size_t ate)
{
    std::vector<float> e(std::min(ate, s.size()) / janela);
    for (std::size_t k = 0; k < e.size(); k++) {
        double soma = 0;
        for (std::size_t i = 0; i < janela; i++)
            soma += double(s[k * janela + i]) * s[k * janela + i];
        e[k] = float(std::sqrt(soma / janela));
    }
    return e;
}

// The normalised correlation of `a` (samples [de, de + n)) with `b` from `onde`, and the two
// energies: what the block similarity below sums.
struct Correlacao {
    double ab = 0, aa = 0, bb = 0;
    double valor() const { return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0; }
};
inline Correlacao correlaciona(const std::vector<float>& a, std::size_t de, std::size_t n, const std::vector<float>& b,
                               std::size_t onde)
{
    Correlacao c;
    if (de + n > a.size() || onde + n > b.size())
        return c;
    for (std::size_t i = 0; i < n; i++) {
        c.ab += double(a[de + i]) * b[onde + i];
        c.aa += double(a[de + i]) * a[de + i];
        c.bb += double(b[onde + i]) * b[onde + i];
    }
    return c;
}

// How alike the first `n` samples of `clipe` and the recording from `onde` are (0 to 1), a quarter
// of a second at a time. The clip comes back through two resamplers whose rates differ from the
// exact ratio by a few parts in a hundred thousand: over seconds it drifts by a few samples, and a
// waveform compared in one piece would no longer line up. So each quarter second is lined up
// again within a few samples of where the one before it was found.
constexpr std::size_t bloco = taxa / 4;
inline double semelhanca(const std::vector<float>& clipe, std::size_t n, const std::vector<float>& gravado,
                         std::size_t onde)
{
    n = std::min(n, clipe.size());
    if (onde + n > gravado.size() || n == 0)
        return 0;
    double ab = 0, aa = 0, bb = 0;
    long desvio = 0;  // the drift so far, in samples
    for (std::size_t de = 0; de < n; de += bloco) {
        const std::size_t m = std::min(bloco, n - de);
        Correlacao melhor;
        long melhorDesvio = desvio;
        for (long d = desvio - 4; d <= desvio + 4; d++) {
            const long o = long(onde + de) + d;
            if (o < 0)
                continue;
            const Correlacao c = correlaciona(clipe, de, m, gravado, std::size_t(o));
            if (c.bb > 0 && (melhor.bb == 0 || c.valor() > melhor.valor())) {
                melhor = c;
                melhorDesvio = d;
            }
        }
        if (melhor.bb == 0)
            melhor = correlaciona(clipe, de, m, gravado, onde + de);
        desvio = melhorDesvio;
        // Each block counts as much as its energy: the best of its correlation, in proportion.
        ab += melhor.valor() * std::sqrt(melhor.aa * melhor.bb);
        aa += melhor.aa;
        bb += melhor.bb;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Where a clip was found in a recording, in samples, and how alike they are there (0 to 1).
struct Achado {
    std::size_t inicio = 0;
    double semelhanca = 0;
    double segundos() const { return double(inicio) / taxa; }
};

// The place at or after `desde` where the first `n` samples of `clipe` best match the recording.
// Only places where those samples lie wholly inside the recording count.
inline Achado acha(const std::vector<float>& clipe, const std::vector<float>& gravado, std::size_t desde,
                   std::size_t n = prefixo)
{
    n = std::min(n, clipe.size());
    Achado melhor;
    if (n < janela || desde + n > gravado.size())
        return melhor;
    // Coarsely: the loudness of each 10 ms, mean removed, correlated at every step.
    const std::vector<float> ec = envelope(clipe, n), eg = envelope(gravado, gravado.size());
    double mc = 0;
    for (float v : ec)
        mc += v;
    mc /= double(ec.size());
    std::vector<std::pair<double, std::size_t>> candidatos;
    const std::size_t primeiro = (desde + janela - 1) / janela;
    for (std::size_t k = primeiro; k + ec.size() <= eg.size(); k++) {
        double ab = 0, aa = 0, bb = 0, mg = 0;
        for (std::size_t i = 0; i < ec.size(); i++)
            mg += eg[k + i];
        mg /= double(ec.size());
        for (std::size_t i = 0; i < ec.size(); i++) {
            const double a = ec[i] - mc, b = eg[k + i] - mg;
            ab += a * b;
            aa += a * a;
            bb += b * b;
        }
        candidatos.emplace_back(aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0, k);
    }
    // Finely: around the five best coarse places, the clip's first half second lined up sample by
    // sample; then the whole of it compared from there.
    const std::size_t quantos = std::min<std::size_t>(5, candidatos.size());
    std::partial_sort(candidatos.begin(), candidatos.begin() + quantos, candidatos.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    const std::size_t inicial = std::min<std::size_t>(n, 2 * bloco);
    for (std::size_t c = 0; c < quantos; c++) {
        const std::size_t centro = candidatos[c].second * janela;
        const std::size_t de = centro > desde + 2 * janela ? centro - 2 * janela : desde;
        double melhorInicio = -1;
        std::size_t onde = de;
        for (std::size_t o = de; o <= centro + 2 * janela && o + n <= gravado.size(); o++) {
            const double v = correlaciona(clipe, 0, inicial, gravado, o).valor();
            if (v > melhorInicio) {
                melhorInicio = v;
                onde = o;
            }
        }
        if (melhorInicio < 0)
            continue;
        const double s = semelhanca(clipe, n, gravado, onde);
        if (s > melhor.semelhanca)
            melhor = Achado{onde, s};
    }
    return melhor;
}

// The best similarity of a clip's first seconds within a few samples of `onde`: how well another
// clip fits where one was found.
inline double semelhancaPerto(const std::vector<float>& clipe, const std::vector<float>& gravado, std::size_t onde)
{
    double melhor = 0;
    for (std::size_t o = onde > 8 ? onde - 8 : 0; o <= onde + 8; o++)
        melhor = std::max(melhor, semelhanca(clipe, prefixo, gravado, o));
    return melhor;
}

// A private sound server and its recording, for one test. Started by inicia, stopped when it goes.
class Servidor {
public:
    ~Servidor() { para(); }

    // Starts the server, waits until it answers, and starts recording. False, with `erro` saying
    // why, if it could not.
    bool inicia(std::string& erro)
    {
        if (pasta.empty()) {
            erro = "no scratch folder";
            return false;
        }
        fs::create_directories(pasta / "home");
        fs::create_directories(pasta / "run");
        fs::permissions(pasta / "run", fs::perms::owner_all, fs::perm_options::replace);
        const std::string socket = (pasta / "native").string();
        endereco = "unix:" + socket;
        const std::string log = (pasta / "pulseaudio.log").string();
        servidor = e2e::filho([&] {
            ambiente();
            const int saida = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(saida, 1), dup2(saida, 2);
            // -n: none of the usual modules (no sound card is looked for); running as root is
            // allowed for a server of one's own in a folder of one's own.
            execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                   "--system=no", ("--load=module-native-protocol-unix socket=" + socket + " auth-anonymous=1").c_str(),
                   "--load=module-null-sink sink_name=s", static_cast<char*>(nullptr));
            _exit(127);
        });
        // Ready once it takes a command: pactl is retried until it does, or the server has ended.
        const auto ate = e2e::Relogio::now() + e2e::limite;
        for (;;) {
            if (executa({"pactl", "set-default-sink", "s"}) == 0)
                break;
            int status = 0;
            if (waitpid(servidor, &status, WNOHANG) != 0) {
                servidor = 0;
                erro = "pulseaudio ended: " + e2e::arquivoTexto(log);
                return false;
            }
            if (e2e::Relogio::now() > ate) {
                erro = "pulseaudio did not answer: " + e2e::arquivoTexto(log);
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        const std::string saida = arquivo().string();
        gravador = e2e::filho([&] {
            ambiente();
            const int f = open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(f, 1);
            execlp("parec", "parec", "-d", "s.monitor", "--raw", "--format=s16le", "--rate=16000", "--channels=1",
                   "--latency-msec=20", static_cast<char*>(nullptr));
            _exit(127);
        });
        // Recording once the file grows.
        while (amostras() == 0) {
            int status = 0;
            if (waitpid(gravador, &status, WNOHANG) != 0) {
                gravador = 0;
                erro = "parec ended";
                return false;
            }
            if (e2e::Relogio::now() > ate) {
                erro = "parec recorded nothing";
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // What a program needs in its environment to play through this server.
    const std::string& pulseServer() const { return endereco; }

    // How many samples have been recorded so far.
    std::size_t amostras() const
    {
        std::error_code e;
        const auto n = fs::file_size(arquivo(), e);
        return e ? 0 : static_cast<std::size_t>(n / 2);
    }

    // The recording so far.
    std::vector<float> gravado() const
    {
        std::ifstream f(arquivo(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
        std::vector<float> s(bytes.size() / 2);
        for (std::size_t i = 0; i < s.size(); i++) {
            const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
            s[i] = v / 32768.f;
        }
        return s;
    }

    // Waits until `n` more samples than now have been recorded: whatever was played before this
    // call is then in the file.
    bool esperaMais(std::size_t n)
    {
        const std::size_t alvo = amostras() + n;
        const auto ate = e2e::Relogio::now() + e2e::limite;
        while (amostras() < alvo) {
            if (e2e::Relogio::now() > ate)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // Polls the recording until `clipe` (its first `n` samples) is found at or after `desde` with
    // a similarity of at least `limiar`; the best found so far when the time runs out.
    Achado espera(const std::vector<float>& clipe, std::size_t desde, double limiar, std::size_t n = prefixo)
    {
        const auto ate = e2e::Relogio::now() + e2e::limite;
        Achado a;
        do {
            a = acha(clipe, gravado(), desde, n);
            if (a.semelhanca >= limiar)
                return a;
            std::this_thread::sleep_for(200ms);
        } while (e2e::Relogio::now() < ate);
        return a;
    }

    // Polls the recording until it holds `segundos` of silence (below -50 dBFS) after `desde`;
    // returns where that silence starts, or nothing when the time runs out.
    std::optional<std::size_t> esperaSilencio(std::size_t desde, double segundos)
    {
        const std::size_t n = static_cast<std::size_t>(segundos * taxa);
        const auto ate = e2e::Relogio::now() + e2e::limite;
        do {
            const std::vector<float> s = gravado();
            std::size_t inicio = desde;
            for (std::size_t k = desde; k + janela <= s.size(); k += janela) {
                if (nivel(s, k, k + janela) > -50)
                    inicio = k + janela;
                else if (k + janela - inicio >= n)
                    return inicio;
            }
            std::this_thread::sleep_for(100ms);
        } while (e2e::Relogio::now() < ate);
        return std::nullopt;
    }

    // Keeps the recording beside the game's log, as a WAV file to listen to.
    void guarda(const fs::path& wav) const
    {
        const std::vector<float> s = gravado();
        std::vector<std::int16_t> v(s.size());
        for (std::size_t i = 0; i < s.size(); i++)
            v[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.f, 1.f) * 32767));
        sf::OutputSoundFile f;
        if (sfml::abreParaGravar(f, wav.string(), taxa, 1))
            f.write(v.data(), v.size());
    }

    void para()
    {
        for (pid_t* p : {&gravador, &servidor})
            if (*p > 0) {
                kill(*p, SIGTERM);
                waitpid(*p, nullptr, 0);
                *p = 0;
            }
    }

private:
    fs::path arquivo() const { return pasta / "gravacao.raw"; }

    // The environment of the server and its tools: a home and a runtime folder of their own (root's
    // would be shared with whatever else runs), and this server's address.
    void ambiente() const
    {
        setenv("HOME", (pasta / "home").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (pasta / "run").c_str(), 1);
        setenv("PULSE_SERVER", endereco.c_str(), 1);
    }

    // Runs a command with the server's environment; its exit status, or -1.
    int executa(const std::vector<std::string>& comando) const
    {
        const pid_t p = fork();
        if (p == 0) {
            ambiente();
            const int nulo = open("/dev/null", O_WRONLY);
            dup2(nulo, 1), dup2(nulo, 2);
            std::vector<char*> argv;
            for (const std::string& a : comando)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        if (p < 0 || waitpid(p, &status, 0) != p || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    PastaTemporaria temporaria{"som"};
    const fs::path& pasta = temporaria.caminho;
    std::string endereco;
    pid_t servidor = 0, gravador = 0;
};

// How alike a clip and the recording must be where it is said. The game's clips come back from
// the sound library and the server's resampling at 0.95 and more (0.997 through Wine); another clip
// scores below 0.5 there, and a clip mixed with another still sounding under it (the previous
// screen's, not stopped) well below this.
constexpr double limiar = 0.8;

// A game scenario (JogoReal, JogoWine, ...) whose game speaks into a private sound server of its
// own: the server is up before the game starts, the game is pointed at it with its voice on, and
// the recording is kept beside the game's log, to listen to, when the scenario failed (or always,
// with `guardaSempre`).
template <class Jogo>
class ComVoz : public Jogo {
protected:
    void SetUp() override
    {
        std::string erro;
        ASSERT_TRUE(servidor.inicia(erro)) << "could not start a private sound server: " << erro;
        Jogo::SetUp();
    }
    void TearDown() override
    {
        Jogo::TearDown();
        if (this->HasFailure() || guardaSempre) {
            const fs::path wav = e2e::saida / (e2e::agora() + ".wav");
            servidor.guarda(wav);
            std::cout << "recording: " << wav.string() << "\n";
        }
        servidor.para();
    }
    void antesDoJogo() const override
    {
        Jogo::antesDoJogo();
        unsetenv("VELTRANE_VOICE");
        setenv("PULSE_SERVER", servidor.pulseServer().c_str(), 1);
    }

    mutable Servidor servidor;
    bool guardaSempre = false;
};

}  // namespace gravacao

#endif
