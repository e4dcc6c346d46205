// The game's voice as a player hears it: the real game in its own virtual display, its sound going
// to a private sound server whose output is recorded (tests/gravacao.h), keys pressed through the
// X server. Every step waits for what it expects to hear or see; nothing is timed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e.h"
#include "gravacao.h"

namespace {

using namespace e2e;
using gravacao::Achado;

using gravacao::limiar;

// A game whose voice is on, played through its own sound server.
class JogoFalado : public gravacao::ComVoz<JogoReal> {
protected:
    // A clip of the scenario's language, decoded: "Intro", "4", "sim", "nao".
    std::vector<float> clipe(const std::string& nome) const
    {
        const std::vector<float> c = gravacao::le(dadosDoIdioma() / "Sons" / (nome + ".ogg"));
        EXPECT_FALSE(c.empty()) << "cannot read the clip " << nome;
        return c;
    }

    // Every clip of the language, by name.
    std::vector<std::pair<std::string, std::vector<float>>> todos() const
    {
        std::vector<std::pair<std::string, std::vector<float>>> c;
        for (const std::string& n : nomes())
            c.emplace_back(n, clipe(n));
        return c;
    }
    static std::vector<std::string> nomes()
    {
        std::vector<std::string> n{"Intro", "sim", "nao"};
        for (int t = 1; t <= 59; t++)
            n.push_back(std::to_string(t));
        return n;
    }

    // Waits until the recording says `nome` after `desde` (its first seconds, or all of it), and
    // checks that of all the language's clips it is the one that fits there best.
    Achado ouve(const std::string& nome, std::size_t desde, bool inteiro = false)
    {
        const std::vector<float> c = clipe(nome);
        const Achado a = servidor.espera(c, desde, limiar, inteiro ? c.size() : gravacao::prefixo);
        EXPECT_GE(a.semelhanca, limiar) << "the clip " << nome << " was not heard after "
                                        << double(desde) / gravacao::taxa << " s of recording";
        if (a.semelhanca >= limiar) {
            const std::vector<float> gravado = servidor.gravado();
            const double este = gravacao::semelhancaPerto(c, gravado, a.inicio);
            for (const auto& [outro, o] : todos())
                if (outro != nome) {
                    EXPECT_LT(gravacao::semelhancaPerto(o, gravado, a.inicio), este - 0.2)
                        << "at " << a.segundos() << " s, the clip " << outro << " fits as well as " << nome;
                }
        }
        return a;
    }

    // Checks that the recording is silent from `de` to `ate` (samples; `ate` 0: its end).
    void silencio(std::size_t de, std::size_t ate, const std::string& quando)
    {
        const std::vector<float> s = servidor.gravado();
        if (ate == 0)
            ate = s.size();
        for (std::size_t k = de; k + gravacao::janela <= ate; k += gravacao::janela) {
            const double n = gravacao::nivel(s, k, k + gravacao::janela);
            if (n > -50) {
                ADD_FAILURE() << quando << ": sound at " << double(k) / gravacao::taxa << " s of recording ("
                              << n << " dBFS)";
                return;
            }
        }
    }
};

// One game in each language, heard in order: the intro's clip; Return, the first question's;
// Right, "yes" in that language; Return, screen 2's. Each clip starts as its screen comes up or the
// cursor moves, and the one before stops: a clip still sounding under the next would not match.
class Falado : public NoIdioma<JogoFalado> {};

TEST_P(Falado, SaysIntroQuestionYesAndTheNextQuestionInOrder)
{
    const Achado intro = ouve("Intro", 0);
    ASSERT_GE(intro.semelhanca, limiar);
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    const Achado q4 = ouve("4", intro.inicio + gravacao::janela);
    ASSERT_GE(q4.semelhanca, limiar);
    ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right selects \"yes\""));
    const Achado sim = ouve("sim", q4.inicio + gravacao::janela, true);
    ASSERT_GE(sim.semelhanca, limiar);
    ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return confirms \"yes\""));
    const Achado q2 = ouve("2", sim.inicio + gravacao::janela);
    ASSERT_GE(q2.semelhanca, limiar);
    std::cout << "heard at (s): intro " << intro.segundos() << ", 4 " << q4.segundos() << ", yes " << sim.segundos()
              << ", 2 " << q2.segundos() << "; similarity " << intro.semelhanca << ", " << q4.semelhanca << ", "
              << sim.semelhanca << ", " << q2.semelhanca << "\n";
    EXPECT_EQ(saiComEscape(), "exit status 0");
    // With every clip there and a sound device, the game has nothing to say on its console.
    confereAvisos();
}

INSTANTIATE_TEST_SUITE_P(JogoFalado, Falado,
                         testing::Values(CasoDeIdioma{"English", {}, "en"},
                                         CasoDeIdioma{"PortugueseByOverride", {{"VELTRANE_LANGUAGE", "pt"}}, "pt"},
                                         CasoDeIdioma{"SpanishByLang", {{"LANG", "es_ES.UTF-8"}}, "es"}),
                         nomeDoCaso);

// R says the screen again from its start; V silences the voice at once, and screens and answers
// then say nothing; V again says the screen it is on.
TEST_F(JogoFalado, RepeatsTheScreenAndTurnsTheVoiceOffAndOn)
{
    const Achado intro = ouve("Intro", 0);
    ASSERT_GE(intro.semelhanca, limiar);
    aperta(XK_r);
    const Achado deNovo = ouve("Intro", intro.inicio + gravacao::janela);
    ASSERT_GE(deNovo.semelhanca, limiar);

    // R once more starts the intro anew, and V half a second of recording later silences it. The
    // clip starts again no sooner than R was pressed, so it would not end by itself before
    // antesDoR + its length: silence well before that is V's. (Waiting to hear the repeat before
    // pressing V would not do: on a busy machine, or under the sanitizers, finding a clip in the
    // recording can take longer than the clip itself.)
    const std::size_t antesDoR = servidor.amostras();
    aperta(XK_r);
    ASSERT_TRUE(servidor.esperaMais(gravacao::taxa / 2));
    const std::size_t antesDoV = servidor.amostras();
    aperta(XK_v);
    const std::optional<std::size_t> calado = servidor.esperaSilencio(antesDoV, 1.0);
    ASSERT_TRUE(calado) << "V did not silence the voice";
    // Stopped, not ended: the intro is far longer than what was heard of it.
    EXPECT_LT(*calado, antesDoR + clipe("Intro").size() - gravacao::taxa);

    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return with the voice off"));
    ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right with the voice off"));
    ASSERT_TRUE(servidor.esperaMais(gravacao::taxa / 2));
    const std::size_t antesDoOutroV = servidor.amostras();
    aperta(XK_v);
    const Achado q4 = ouve("4", antesDoOutroV > gravacao::taxa ? antesDoOutroV - gravacao::taxa : 0);
    ASSERT_GE(q4.semelhanca, limiar);
    silencio(*calado, q4.inicio, "with the voice off");
    EXPECT_EQ(saiComEscape(), "exit status 0");
}

// VELTRANE_VOICE=0: a whole game without a sound; V then turns the voice on, on the screen it is.
class SemVozAoComecar : public JogoFalado {
protected:
    void antesDoJogo() const override
    {
        JogoFalado::antesDoJogo();
        setenv("VELTRANE_VOICE", "0", 1);
    }
};

TEST_F(SemVozAoComecar, PlaysSilentlyUntilV)
{
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right selects \"yes\""));
    ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return confirms \"yes\""));
    ASSERT_TRUE(servidor.esperaMais(gravacao::taxa / 2));
    const std::size_t antesDoV = servidor.amostras();
    silencio(0, antesDoV, "VELTRANE_VOICE=0");
    aperta(XK_v);
    const Achado q2 = ouve("2", antesDoV > gravacao::taxa ? antesDoV - gravacao::taxa : 0);
    EXPECT_GE(q2.semelhanca, limiar);
    EXPECT_EQ(saiComEscape(), "exit status 0");
}

// No sound device at all: no server where PULSE_SERVER points, and an ALSA with no devices. The
// game plays as usual, says so in one line and ends with status 0; nothing of what the sound
// libraries say on the way reaches its console.
class SemDispositivo : public JogoReal {
protected:
    void SetUp() override
    {
        std::ofstream vazio(alsa);  // an ALSA configuration that names no device
        JogoReal::SetUp();
    }
    void antesDoJogo() const override
    {
        unsetenv("VELTRANE_VOICE");
        setenv("PULSE_SERVER", ("unix:" + (pasta / "nenhum").string()).c_str(), 1);
        setenv("ALSA_CONFIG_PATH", alsa.c_str(), 1);
        const int f = open(erros().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(f, 2);
    }
    fs::path erros() const { return saida / (agora() + ".err"); }
    PastaTemporaria temporaria{"sem-som"};
    const fs::path& pasta = temporaria.caminho;
    const fs::path alsa = pasta / "alsa.conf";
};

TEST_F(SemDispositivo, PlaysSilentlyAndSaysSoOnce)
{
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right selects \"yes\""));
    ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return confirms \"yes\""));
    aperta(XK_v);
    aperta(XK_v);
    aperta(XK_r);
    ASSERT_TRUE(joga(XK_Return, 3, Seta::nao, "Return on \"no\" reaches the guess"));
    EXPECT_EQ(saiComEscape(), "exit status 0");
    const std::string dito = arquivoTexto(erros());
    std::istringstream linhas(dito);
    std::vector<std::string> nossas;
    for (std::string linha; std::getline(linhas, linha);) {
        if (linha.rfind("veltrane:", 0) == 0)
            nossas.push_back(linha);
        // SFML says this of every window under Xvfb; anything else comes from the sound libraries.
        else if (linha != "Setting vertical sync not supported")
            ADD_FAILURE() << "standard error holds: " << linha;
    }
    EXPECT_EQ(nossas, std::vector<std::string>{
                          "veltrane: no sound device could be opened, so the game plays without its voice."});
}

// Listening to a whole game in each language, every clip heard to its end: the intro, the first
// question, "yes", screen 2, "yes", the guess at screen 1. Each is found whole where it was said, at
// one same loudness, and between them there is silence: nothing is said twice, cut, or
// mixed with another. The figures are printed, and the recording is kept (e2e/<test>.wav).
class Escuta : public NoIdioma<JogoFalado> {};

TEST_P(Escuta, AWholeGameSoundsAsItsClips)
{
    guardaSempre = true;
    struct Trecho {
        std::string nome;
        Achado onde;
    };
    std::vector<Trecho> ouvidos;
    std::size_t desde = 0;
    const auto ouveInteiro = [&](const std::string& nome) {
        const Achado a = ouve(nome, desde, true);
        ouvidos.push_back({nome, a});
        desde = a.inicio + clipe(nome).size();
        return a.semelhanca >= limiar;
    };
    ASSERT_TRUE(ouveInteiro("Intro"));
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    ASSERT_TRUE(ouveInteiro("4"));
    ASSERT_TRUE(joga(XK_Right, 4, Seta::sim, "Right selects \"yes\""));
    ASSERT_TRUE(ouveInteiro("sim"));
    ASSERT_TRUE(joga(XK_Return, 2, Seta::nao, "Return confirms \"yes\""));
    ASSERT_TRUE(ouveInteiro("2"));
    ASSERT_TRUE(joga(XK_Right, 2, Seta::sim, "Right selects \"yes\""));
    ASSERT_TRUE(ouveInteiro("sim"));
    ASSERT_TRUE(joga(XK_Return, 1, Seta::nao, "Return confirms \"yes\": the guess"));
    ASSERT_TRUE(ouveInteiro("1"));
    EXPECT_EQ(saiComEscape(), "exit status 0");
    ASSERT_TRUE(servidor.esperaMais(gravacao::taxa / 2));

    const std::vector<float> gravado = servidor.gravado();
    std::size_t depois = 0;
    // Every clip comes back at the same gain (the way from a mono clip to the recorded sink's mono
    // loses a few dB, the same for all): the first one's is the reference.
    std::optional<double> ganho;
    std::ostringstream figuras;
    figuras << GetParam().codigo << ": " << double(gravado.size()) / gravacao::taxa << " s recorded\n";
    for (const Trecho& t : ouvidos) {
        const std::vector<float> c = clipe(t.nome);
        const double nivelDoClipe = gravacao::nivel(c, 0, c.size());
        const double nivelOuvido = gravacao::nivel(gravado, t.onde.inicio, t.onde.inicio + c.size());
        figuras << "  " << t.nome << ": at " << t.onde.segundos() << " s, " << double(c.size()) / gravacao::taxa
                << " s, similarity " << t.onde.semelhanca << ", " << nivelOuvido << " dBFS (clip " << nivelDoClipe
                << ")\n";
        if (!ganho)
            ganho = nivelOuvido - nivelDoClipe;
        EXPECT_NEAR(nivelOuvido - nivelDoClipe, *ganho, 1.5) << t.nome;
        EXPECT_LT(std::abs(*ganho), 10) << "every clip is heard " << *ganho << " dB from its level";
        // Silence before each clip, since the end of the one before.
        silencio(depois, t.onde.inicio > gravacao::janela ? t.onde.inicio - gravacao::janela : 0,
                 "before " + t.nome);
        depois = t.onde.inicio + c.size() + gravacao::janela;
    }
    silencio(depois, 0, "after the last clip");
    std::cout << figuras.str();
    RecordProperty("figures", figuras.str());
    confereAvisos();
}

INSTANTIATE_TEST_SUITE_P(JogoFalado, Escuta,
                         testing::Values(CasoDeIdioma{"English", {}, "en"},
                                         CasoDeIdioma{"Portuguese", {{"VELTRANE_LANGUAGE", "pt"}}, "pt"},
                                         CasoDeIdioma{"Spanish", {{"VELTRANE_LANGUAGE", "es"}}, "es"}),
                         nomeDoCaso);

}  // namespace
