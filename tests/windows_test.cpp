// The Windows build, as tools/windows.sh packs it, run under Wine from the unpacked zip: the game
// played in its own virtual display with the same harness as the Linux build (real keys, window
// read back and compared with the picture files), and the console tool held to the Linux one's
// output. CTest makes a fresh Wine prefix for the run first, and runs these one at a time: they
// share that prefix, and each ends every Wine process it started.

#include "comando.h"
#include "e2e.h"

#include <cstdio>

namespace {

using namespace e2e;

const fs::path pastaWindows = VELTRANE_WINDOWS_PASTA;

// Every Wine program here runs in the prefix CTest made, without Mono's and Gecko's install
// dialogs, and without Wine's debug chatter in its output.
void ambienteWine()
{
    setenv("WINEPREFIX", VELTRANE_WINE_PREFIXO, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree=d;mshtml=d", 1);
}

// Wine's server and its helpers (explorer.exe draws nothing here but stays on the display it
// started on) outlive the program by a few seconds: end them, so that the next test starts
// afresh in its own display.
void encerraWine()
{
    std::system("wineserver -k >/dev/null 2>&1");
}

class JogoWine : public JogoReal {
protected:
    JogoWine() { ambienteWine(); }

    std::string comando() const override { return "wine"; }
    std::vector<std::string> argumentos() const override { return {(pastaWindows / "veltrane.exe").string()}; }
    // As a player runs it: from the folder that holds it, its pictures and its font.
    fs::path pastaDeTrabalho() const override { return pastaWindows; }
    // Wine starts its server and explorer.exe before the program itself.
    std::chrono::seconds limiteDeInicio() const override { return std::chrono::seconds(90); }

    void TearDown() override
    {
        JogoReal::TearDown();
        encerraWine();
    }
};

TEST_F(JogoWine, IntroFillsTheWindowTitledVeltrane)
{
    // SetUp has seen the intro in the window's 800x600 drawing area, inside Wine's own frame.
    EXPECT_EQ(titulo(), "Veltrane");
    EXPECT_EQ(captura().getSize(), sf::Vector2u(800, 600));
}

TEST_F(JogoWine, ReturnShowsTheFirstQuestionWithTheCursorAtNo)
{
    returnMostraAPrimeiraPergunta();
}

TEST_F(JogoWine, RightThenReturnAnswersYesAndReachesScreen2)
{
    simLevaATela2();
}

TEST_F(JogoWine, NoAtEveryQuestionWalksToScreen59)
{
    naoLevaATela59();
}

// On Windows the game has the focus while its window is the foreground window: the same scenario
// as on Linux, the focus given back as a window manager gives it (WM_TAKE_FOCUS, which Wine needs).
TEST_F(JogoWine, KeysActOnlyWhileTheGameHasTheFocus)
{
    teclasDeOutraJanelaNaoAgem();
}

// Started from another folder (a shortcut whose working folder is elsewhere, a command prompt),
// the game finds its pictures and font beside veltrane.exe, and says nothing.
class JogoWineDeOutraPasta : public JogoWine {
protected:
    JogoWineDeOutraPasta()
    {
        char modelo[] = "/tmp/veltrane-wine-XXXXXX";
        pasta = mkdtemp(modelo);
    }
    ~JogoWineDeOutraPasta() override
    {
        std::error_code e;
        fs::remove_all(pasta, e);
    }
    fs::path pastaDeTrabalho() const override { return pasta; }
    fs::path pasta;
};

TEST_F(JogoWineDeOutraPasta, FindsItsFilesBesideVeltraneExe)
{
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    EXPECT_EQ(saiComEscape(), "exit status 0");
    EXPECT_EQ(arquivoTexto(log()).find("veltrane:"), std::string::npos) << arquivoTexto(log());
}

// veltrane.exe alone, without its folders, started from another folder: a black window, and on the
// console which files are missing and the advice for Windows players, not the Linux commands.
class JogoWineSozinho : public JogoWineDeOutraPasta {
protected:
    void SetUp() override
    {
        fs::create_directories(pasta / "sozinho");
        fs::copy_file(pastaWindows / "veltrane.exe", pasta / "sozinho" / "veltrane.exe");
        fs::create_directories(pasta / "outra");
        ASSERT_NO_FATAL_FAILURE(JogoWine::SetUp());
    }
    std::vector<std::string> argumentos() const override { return {(pasta / "sozinho" / "veltrane.exe").string()}; }
    fs::path pastaDeTrabalho() const override { return pasta / "outra"; }
    bool esperaInicio(Relogio::time_point ate) override { return esperaPreta("start-up without any file", ate); }
};

TEST_F(JogoWineSozinho, SaysWhichFilesAreMissingWithWindowsAdvice)
{
    EXPECT_EQ(saiComEscape(), "exit status 0");
    const std::string dito = arquivoTexto(log());
    EXPECT_NE(dito.find("veltrane: could not load lib/autobahn.ttf (missing) and Imagens/Intro.png (missing)"),
              std::string::npos)
        << dito;
    EXPECT_NE(dito.find("beside veltrane.exe"), std::string::npos) << dito;
    EXPECT_EQ(dito.find("./build/veltrane"), std::string::npos) << dito;
}

// Escape ends the game at once, whatever is on screen; so does the close button.
struct Fim {
    const char* nome;
    std::vector<int> caminho;  // screens reached by "no" first; none: still at the intro
    bool fecha;                // the close button instead of Escape
};
void PrintTo(const Fim& f, std::ostream* os) { *os << f.nome; }
class JogoWineTermina : public JogoWine, public testing::WithParamInterface<Fim> {};

TEST_P(JogoWineTermina, WithStatus0)
{
    for (int tela : GetParam().caminho)
        ASSERT_TRUE(joga(XK_Return, tela, Seta::nao, "on the way: " + nomeDaTela(tela)));
    if (GetParam().fecha) {
        pedeFechamento();
        EXPECT_EQ(esperaFim(), "exit status 0");
    } else {
        EXPECT_EQ(saiComEscape(), "exit status 0");
    }
}

INSTANTIATE_TEST_SUITE_P(JogoWine, JogoWineTermina,
                         testing::Values(Fim{"EscapeDuringTheIntro", {}, false},
                                         Fim{"EscapeAtScreen10", {4, 10}, false},
                                         Fim{"CloseRequestAtScreen4", {4}, true}),
                         [](const testing::TestParamInfo<Fim>& i) { return i.param.nome; });

// ---- The console tool: the same lines as the Linux build's, with Windows' line ends ----

// Runs a command with `entrada` on its standard input; standard output and error together.
Execucao executa(const std::string& comando, const std::string& entrada)
{
    const fs::path arquivo = saida / ("entrada-" + agora() + ".txt");
    fs::create_directories(saida);
    std::ofstream(arquivo) << entrada;
    return executaLinha(comando + " <'" + arquivo.string() + "' 2>&1");
}

class ConsoleWine : public testing::Test {
protected:
    void SetUp() override { ambienteWine(); }
    void TearDown() override { encerraWine(); }
};

TEST_F(ConsoleWine, SameLinesAsTheLinuxBuild)
{
    struct Caso {
        const char* opcao;
        std::string entrada;
    };
    const Caso casos[] = {
        {"--tree", ""},
        {"--walk", "1\n0\n"},
        {"--walk", "0 0 0 0 0 0 0 0\n"},
        {"--walk", "0 1 1 1 1 1 1 1 1 1"},
        {"--walk", ""},  // input already closed: "no" all the way down
        {"", "1 1 1\n"},
        {"--help", ""},
        {"--bogus", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.opcao) + " with input \"" + c.entrada + "\"");
        const Execucao doLinux = executa(VELTRANE_BIN "/veltrane-console " + std::string(c.opcao), c.entrada);
        // No display: a console program needs none.
        const Execucao doWindows =
            executa("env -u DISPLAY wine '" + (pastaWindows / "veltrane-console.exe").string() + "' " + c.opcao, c.entrada);
        ASSERT_FALSE(doLinux.saida.empty());
        EXPECT_EQ(doWindows.status, doLinux.status);

        // Every line ends in CR LF, and without the CRs the text is the Linux one.
        std::string semCr;
        int crSozinho = 0, lfSozinho = 0;
        const std::string& w = doWindows.saida;
        for (size_t i = 0; i < w.size(); i++) {
            if (w[i] == '\r') {
                crSozinho += i + 1 == w.size() || w[i + 1] != '\n';
                continue;
            }
            lfSozinho += w[i] == '\n' && (i == 0 || w[i - 1] != '\r');
            semCr += w[i];
        }
        EXPECT_EQ(crSozinho, 0) << "CRs not followed by LF";
        EXPECT_EQ(lfSozinho, 0) << "LFs without CR";
        EXPECT_EQ(semCr, doLinux.saida);
    }
}

}  // namespace
