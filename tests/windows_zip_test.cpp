// The Windows build, as tools/windows.sh packs it, run under Wine from the unpacked zip: the game
// played in its own virtual display with the same harness as the Linux build (real keys, window
// read back and compared with the picture files), the console tool held to the Linux one's output,
// and what the programs carry (the icon, the version information). CTest makes a fresh Wine prefix
// for the zip first and runs these one at a time; each ends every Wine process it started. The
// installer's tests are in windows_instalador_test.cpp.

#include "wine.h"
#include "gravacao.h"

#include <cstdint>
#include <cstdio>

namespace {

using namespace e2e;
using namespace wine;

class JogoWine : public JogoReal {
protected:
    JogoWine() { ambienteWine(); }

    std::string comando() const override { return "wine"; }
    std::vector<std::string> argumentos() const override { return {(pastaWindows / "veltrane.exe").string()}; }
    // As a player runs it: from the folder that holds it, its pictures and its font.
    fs::path pastaDeTrabalho() const override { return pastaWindows; }
    // Wine starts its server and explorer.exe before the program itself.
    std::chrono::seconds limiteDeInicio() const override { return std::chrono::seconds(300); }
    // Wider than Linux's 1600x1200: the window grown to a 1600x1000 drawing area must fit on the
    // screen with the frame Wine draws around it, or it could not be read back.
    std::vector<std::string> opcoesDoXvfb() const override { return {"-screen", "0", "1800x1200x24"}; }

    void TearDown() override
    {
        JogoReal::TearDown();
        encerraWine();
    }

    // With no window manager, Wine draws the window's frame itself and takes no size from the X
    // server: the window is resized as a player does it on Windows, by dragging its title bar to
    // the screen's top-left corner, then its bottom-right corner. Windows' sizing puts the border
    // two pixels past the pointer; a second drag mends what the first missed.
    void redimensionaArea(unsigned largura, unsigned altura) override
    {
        const auto geometria = [&](int& fx, int& fy, int& fw, int& fh, int& ax, int& ay, int& aw, int& ah) {
            XWindowAttributes j{}, a{};
            const Window area = areaDoJogo();
            XGetWindowAttributes(x, janela, &j);
            XGetWindowAttributes(x, area, &a);
            Window filho = 0;
            XTranslateCoordinates(x, janela, DefaultRootWindow(x), 0, 0, &fx, &fy, &filho);
            XTranslateCoordinates(x, area, janela, 0, 0, &ax, &ay, &filho);
            fw = j.width, fh = j.height, aw = a.width, ah = a.height;
        };
        int fx, fy, fw, fh, ax, ay, aw, ah;
        geometria(fx, fy, fw, fh, ax, ay, aw, ah);
        arrasta(fx + fw / 2, fy + ay / 2, fw / 2, ay / 2);
        for (int vez = 0; vez < 3; vez++) {
            std::this_thread::sleep_for(500ms);
            geometria(fx, fy, fw, fh, ax, ay, aw, ah);
            if (aw == int(largura) && ah == int(altura))
                return;
            const int cx = fx + fw - 2, cy = fy + fh - 2;
            arrasta(cx, cy, cx + int(largura) - aw, cy + int(altura) - ah);
        }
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

// The mouse and a touch screen (whose taps Windows turns into clicks) play as on Linux; the window
// scales the picture and goes fullscreen with F11 as on Linux; the close button is never lost.
TEST_F(JogoWine, AClickOnTheStartButtonStartsAndNothingElseDoes)
{
    cliqueNoBotaoComeca();
}

TEST_F(JogoWine, ThePointerChoosesAndAClickAnswers)
{
    cliquesRespondem();
}

// 1600x1000, as on Linux: the picture scaled by 5/3 to 1333x1000, bars of 133 and 134 pixels.
TEST_F(JogoWine, ALargerWindowShowsThePictureScaledWithBarsAndClicksFollowIt)
{
    janelaMaiorMostraAFiguraEscalada({1600, 1000}, sf::IntRect({133, 0}, {1333, 1000}));
}

// Fullscreen on the 1800x1200 screen: the picture at twice its size, with bars of 100 pixels.
TEST_F(JogoWine, F11TogglesFullscreenAndBack)
{
    f11AlternaTelaCheia({1800, 1200}, sf::IntRect({100, 0}, {1600, 1200}));
}

TEST_F(JogoWine, CloseRequestAmongOtherEventsEndsWithStatus0)
{
    fechamentoEntreOutrosEventos();
}

// The voice as a Windows player hears it: veltrane.exe plays its clips through OpenAL32.dll and
// Wine's sound driver into a private sound server, whose output is recorded (tests/gravacao.h).
class JogoWineFalado : public gravacao::ComVoz<JogoWine> {
protected:
    // Waits until the recording says the zip's clip `nome` after `desde`, and checks that it fits
    // there better than the other clip of the scenario.
    gravacao::Achado ouve(const std::string& nome, const std::string& outro, std::size_t desde)
    {
        const std::vector<float> c = gravacao::le(pastaWindows / "Sons" / (nome + ".ogg"));
        const std::vector<float> o = gravacao::le(pastaWindows / "Sons" / (outro + ".ogg"));
        const gravacao::Achado a = servidor.espera(c, desde, gravacao::limiar);
        EXPECT_GE(a.semelhanca, gravacao::limiar) << "the clip " << nome << " was not heard after "
                                        << double(desde) / gravacao::taxa << " s of recording";
        if (a.semelhanca >= gravacao::limiar) {
            const std::vector<float> gravado = servidor.gravado();
            EXPECT_LT(gravacao::semelhancaPerto(o, gravado, a.inicio), gravacao::semelhancaPerto(c, gravado, a.inicio) - 0.2)
                << "at " << a.segundos() << " s, the clip " << outro << " fits as well as " << nome;
        }
        return a;
    }
};

// The intro's clip as the window opens; Return, and the first question's.
TEST_F(JogoWineFalado, SaysTheIntroThenTheFirstQuestion)
{
    const gravacao::Achado intro = ouve("Intro", "4", 0);
    ASSERT_GE(intro.semelhanca, gravacao::limiar);
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    const gravacao::Achado q4 = ouve("4", "Intro", intro.inicio + gravacao::janela);
    std::cout << "heard at (s): intro " << intro.segundos() << ", 4 " << q4.segundos() << "; similarity "
              << intro.semelhanca << ", " << q4.semelhanca << "\n";
}

// Started from another folder (a shortcut whose working folder is elsewhere, a command prompt),
// the game finds its pictures and font beside veltrane.exe, and says nothing.
class JogoWineDeOutraPasta : public DeUmaPastaVazia<JogoWine> {};

TEST_F(JogoWineDeOutraPasta, FindsItsFilesBesideVeltraneExe)
{
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    EXPECT_EQ(saiComEscape(), "exit status 0");
    EXPECT_EQ(arquivoTexto(log()).find("veltrane:"), std::string::npos) << arquivoTexto(log());
}

// veltrane.exe alone, without its folders, started from another folder: a black window, and on the
// console which files are missing and the advice for Windows players, not the Linux commands. The
// sound library OpenAL32.dll goes with it, as any program's DLLs do: without it Windows itself
// refuses to start the program.
class JogoWineSozinho : public JogoWineDeOutraPasta {
protected:
    void SetUp() override
    {
        fs::create_directories(vazia / "sozinho");
        fs::copy_file(pastaWindows / "veltrane.exe", vazia / "sozinho" / "veltrane.exe");
        fs::copy_file(pastaWindows / "OpenAL32.dll", vazia / "sozinho" / "OpenAL32.dll");
        fs::create_directories(vazia / "outra");
        ASSERT_NO_FATAL_FAILURE(JogoWine::SetUp());
    }
    std::vector<std::string> argumentos() const override { return {(vazia / "sozinho" / "veltrane.exe").string()}; }
    fs::path pastaDeTrabalho() const override { return vazia / "outra"; }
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

// The game speaks the player's Windows display language, which Wine takes from the Unix locale it
// starts in (built for the run in VELTRANE_LOCALIDADES: the machine may have none but C), or the
// language VELTRANE_LANGUAGE names; English for a display language it has no folder for. The
// Windows build reads no LANG: only Windows' own answer (GetUserDefaultUILanguage) gives it the
// locale's language. Each game starts a Wine server of its own, so that no language is kept from
// the game before.
class JogoWineNoIdioma : public NoIdioma<JogoWine> {
protected:
    void SetUp() override
    {
        encerraWine();
        ASSERT_NO_FATAL_FAILURE(NoIdioma<JogoWine>::SetUp());
    }
    std::vector<std::pair<std::string, std::string>> ambienteDeIdioma() const override
    {
        auto ambiente = NoIdioma<JogoWine>::ambienteDeIdioma();
        ambiente.emplace_back("LOCPATH", VELTRANE_LOCALIDADES);
        return ambiente;
    }
};

TEST_P(JogoWineNoIdioma, PlaysIntroQuestionYesAndGuessInIt)
{
    ASSERT_NO_FATAL_FAILURE(jogaUmaPartida());
    EXPECT_EQ(saiComEscape(), "exit status 0");
    confereAvisos();
}

// One after the other, each in another language than the one before.
INSTANTIATE_TEST_SUITE_P(
    JogoWine, JogoWineNoIdioma,
    testing::Values(CasoDeIdioma{"PortugueseByDisplayLanguage", {{"LANG", "pt_BR.UTF-8"}}, "pt"},
                    CasoDeIdioma{"SpanishByDisplayLanguage", {{"LANG", "es_ES.UTF-8"}}, "es"},
                    CasoDeIdioma{"SpanishByOverride", {{"LANG", "pt_BR.UTF-8"}, {"VELTRANE_LANGUAGE", "es"}}, "es"},
                    CasoDeIdioma{"UnknownDisplayLanguageIsEnglish", {{"LANG", "fr_FR.UTF-8"}}, "en"}),
    nomeDoCaso);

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


// ---- What the programs carry: the game's icon and version information ----

// Its first four numbers, as Windows' fixed version a.b.c.d holds them (an epoch left out).
std::vector<uint32_t> numerosDaVersao(std::string versao)
{
    versao = versao.substr(versao.find(':') == std::string::npos ? 0 : versao.find(':') + 1);
    std::vector<uint32_t> n;
    for (size_t i = 0; i < versao.size() && n.size() < 4;) {
        if (!std::isdigit(static_cast<unsigned char>(versao[i]))) {
            i++;
            continue;
        }
        size_t fim = i;
        while (fim < versao.size() && std::isdigit(static_cast<unsigned char>(versao[fim])))
            fim++;
        n.push_back(static_cast<uint32_t>(std::stoul(versao.substr(i, fim - i))));
        i = fim;
    }
    n.resize(4, 0);
    return n;
}

// One resource of a Windows program as icoutils' wrestool extracts it, into a file of its own:
// type 14, the icon group, comes out as an .ico file; type 16 is the version information.
fs::path extraiRecurso(const fs::path& exe, int tipo)
{
    fs::create_directories(saida);
    const fs::path arquivo = saida / (agora() + "-" + exe.filename().string() + "-" + std::to_string(tipo) + ".bin");
    // The icon group is put together with its icons; the version information comes out as it is.
    const std::string raw = tipo == 14 ? "" : " --raw";
    const Execucao e = executaLinha("wrestool -x" + raw + " --type=" + std::to_string(tipo) + " '" + exe.string() +
                                    "' >'" + arquivo.string() + "' 2>&1");
    return e.status == 0 ? arquivo : fs::path();
}

// The version information: the fixed part and the strings of its StringFileInfo.
struct Versao {
    uint32_t assinatura = 0;
    uint32_t arquivo[2] = {0, 0}, produto[2] = {0, 0};  // most and least significant halves
    std::map<std::string, std::string> textos;
};

size_t alinha4(size_t i) { return (i + 3) & ~size_t(3); }

// A 0-terminated UTF-16 string from i, within fim; i ends past its 0. Characters outside ASCII
// come out as '?': every text checked here is ASCII.
std::string utf16(const std::string& d, size_t& i, size_t fim)
{
    std::string s;
    for (; i + 1 < fim; i += 2) {
        const uint32_t c = le16(d, i);
        if (c == 0) {
            i += 2;
            break;
        }
        s += c < 128 ? static_cast<char>(c) : '?';
    }
    return s;
}

// The blocks of VS_VERSIONINFO, each: length, value length, type (1: text), key, padding to 4
// bytes, value, padding, children. Level 0 is VS_VERSION_INFO with the fixed part; the strings
// are at level 3 (StringFileInfo, then a language's table, then each string).
void leBlocos(const std::string& d, size_t i, size_t fim, int nivel, Versao& v)
{
    while (i + 6 <= fim) {
        const size_t tamanho = le16(d, i), tamanhoDoValor = le16(d, i + 2), tipo = le16(d, i + 4);
        if (tamanho < 6 || i + tamanho > fim)
            return;
        const size_t fimDoBloco = i + tamanho;
        size_t j = i + 6;
        const std::string chave = utf16(d, j, fimDoBloco);
        j = alinha4(j);
        const size_t bytesDoValor = tipo == 1 ? 2 * tamanhoDoValor : tamanhoDoValor;
        if (nivel == 0 && bytesDoValor >= 52 && j + 52 <= fimDoBloco) {
            v.assinatura = le32(d, j);
            v.arquivo[0] = le32(d, j + 8), v.arquivo[1] = le32(d, j + 12);
            v.produto[0] = le32(d, j + 16), v.produto[1] = le32(d, j + 20);
        }
        if (nivel == 3 && tipo == 1) {
            size_t k = j;
            v.textos[chave] = utf16(d, k, std::min(fimDoBloco, j + bytesDoValor));
        }
        leBlocos(d, alinha4(j + bytesDoValor), fimDoBloco, nivel + 1, v);
        i = alinha4(fimDoBloco);
    }
}

Versao versaoDe(const fs::path& exe)
{
    Versao v;
    const fs::path arquivo = extraiRecurso(exe, 16);
    if (!arquivo.empty()) {
        const std::string d = arquivoTexto(arquivo);
        leBlocos(d, 0, d.size(), 0, v);
    }
    return v;
}

// The images of the icon group, extracted as PNG files by icotool, by their side in pixels.
std::map<unsigned, sf::Image> imagensDoIcone(const fs::path& exe)
{
    std::map<unsigned, sf::Image> imagens;
    const fs::path ico = extraiRecurso(exe, 14);
    if (ico.empty())
        return imagens;
    const fs::path pasta = saida / (agora() + "-" + exe.filename().string() + "-icone");
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    if (executaLinha("icotool -x -o '" + pasta.string() + "' '" + ico.string() + "' 2>&1").status != 0)
        return imagens;
    for (const auto& png : fs::directory_iterator(pasta)) {
        sf::Image img;
        if (img.loadFromFile(png.path().string()) && img.getSize().x == img.getSize().y)
            imagens[img.getSize().x] = img;
        else
            imagens[0] = img;  // not square, or not readable: no size Windows asks for
    }
    return imagens;
}

// A picture scaled down by averaging, colours weighted by their opacity, as RGBA.
std::vector<double> reduz(const sf::Image& img, unsigned lado)
{
    const unsigned original = img.getSize().x;
    std::vector<double> r(4 * lado * lado, 0);
    for (unsigned y = 0; y < lado; y++)
        for (unsigned x = 0; x < lado; x++) {
            double soma[4] = {0, 0, 0, 0};
            unsigned n = 0;
            for (unsigned v = y * original / lado; v < (y + 1) * original / lado; v++)
                for (unsigned u = x * original / lado; u < (x + 1) * original / lado; u++, n++) {
                    const sf::Color c = sfml::pixel(img, u, v);
                    soma[0] += c.r * c.a / 255.0, soma[1] += c.g * c.a / 255.0, soma[2] += c.b * c.a / 255.0;
                    soma[3] += c.a;
                }
            for (int k = 0; k < 4; k++)
                r[4 * (y * lado + x) + k] = soma[k] / n;
        }
    return r;
}

// How far apart two pictures are at a given size: the mean difference per channel, 0 to 255.
double diferencaMedia(const sf::Image& a, const sf::Image& b, unsigned lado)
{
    const std::vector<double> ra = reduz(a, lado), rb = reduz(b, lado);
    double soma = 0;
    for (size_t i = 0; i < ra.size(); i++)
        soma += std::abs(ra[i] - rb[i]);
    return soma / ra.size();
}

struct Programa {
    std::string nome;
    fs::path exe;
    std::string descricao;  // what Explorer shows as the file's description
    bool doJogo;            // one of the game's programs, not the installer
};
void PrintTo(const Programa& p, std::ostream* os) { *os << p.nome; }
class Recursos : public testing::TestWithParam<Programa> {};

// Windows shows 16 and 32 px in lists and title bars, 48 in Explorer, 256 in its large views: all
// four are there, each the game's icon picture at that size.
TEST_P(Recursos, TheGamesIconInFourSizes)
{
    sf::Image figura;
    ASSERT_TRUE(figura.loadFromFile((raiz / "tools/pacote/icones/256.png").string()));
    ASSERT_EQ(figura.getSize(), sf::Vector2u(256, 256));
    const std::map<unsigned, sf::Image> imagens = imagensDoIcone(GetParam().exe);
    std::set<unsigned> lados;
    for (const auto& [lado, img] : imagens)
        lados.insert(lado);
    EXPECT_EQ(lados, (std::set<unsigned>{16, 32, 48, 256}));

    // Each size against the picture, both brought down to 16 px, and against another picture of
    // the same size: the picture upside down, to show that the measure tells them apart.
    sf::Image deCabeca = figura;
    deCabeca.flipVertically();
    for (const auto& [lado, img] : imagens) {
        if (lado == 0)
            continue;
        SCOPED_TRACE(std::to_string(lado) + " px");
        const double distancia = diferencaMedia(img, figura, 16), outra = diferencaMedia(img, deCabeca, 16);
        std::cout << lado << " px: " << distancia << " from the icon picture, " << outra << " from it upside down\n";
        // At 16 px the icon's thin rim is about one pixel, where ImageMagick's filter and this
        // box average differ most: the bound leaves room for that, and the picture upside down
        // still lands three times further away.
        EXPECT_LT(distancia, 8.0);
        EXPECT_GT(outra, 3 * distancia);
    }
    // The largest is the picture itself.
    if (imagens.count(256)) {
        EXPECT_LT(diferencaMedia(imagens.at(256), figura, 256), 0.5);
    }
}

// Explorer's Details tab: the name, the version of the changelog's latest entry, the description,
// and for the game's two programs the licence notes.
TEST_P(Recursos, VersionInformationFromTheChangelog)
{
    const std::string versao = versaoDoChangelog();
    ASSERT_FALSE(versao.empty());
    const std::vector<uint32_t> n = numerosDaVersao(versao);
    const Versao v = versaoDe(GetParam().exe);
    EXPECT_EQ(v.assinatura, 0xFEEF04BDu) << "no version information";
    EXPECT_EQ(v.arquivo[0], n[0] << 16 | n[1]);
    EXPECT_EQ(v.arquivo[1], n[2] << 16 | n[3]);
    EXPECT_EQ(v.produto[0], v.arquivo[0]);
    EXPECT_EQ(v.produto[1], v.arquivo[1]);

    auto texto = [&](const std::string& chave) { return v.textos.count(chave) ? v.textos.at(chave) : "(none)"; };
    EXPECT_EQ(texto("ProductName"), "Veltrane");
    EXPECT_EQ(texto("ProductVersion"), versao);
    EXPECT_EQ(texto("FileVersion"), versao);
    EXPECT_EQ(texto("FileDescription"), GetParam().descricao);
    EXPECT_EQ(texto("CompanyName"), "Veltrane developers");
    EXPECT_NE(texto("LegalCopyright").find("Veltrane developers"), std::string::npos) << texto("LegalCopyright");
    if (GetParam().doJogo) {
        EXPECT_EQ(texto("OriginalFilename"), GetParam().exe.filename().string());
        for (const char* nota : {"Twemoji, CC-BY 4.0", "SIL Open Font License 1.1", "SFML", "FreeType", "libvorbis", "libFLAC",
                                  "OpenAL Soft", "MinGW-w64"})
            EXPECT_NE(texto("Comments").find(nota), std::string::npos) << "no \"" << nota << "\" in " << texto("Comments");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Recursos,
    testing::Values(Programa{"Game", pastaWindows / "veltrane.exe", "Veltrane, the animal guessing game", true},
                    Programa{"Console", pastaWindows / "veltrane-console.exe",
                             "Veltrane's questions as a tree, on the console", true},
                    Programa{"Installer", setup, "Veltrane " + versaoDoChangelog() + " setup", false}),
    [](const testing::TestParamInfo<Programa>& i) { return i.param.nome; });

// The icons of a window's title bar and taskbar button, as Wine hands them to X: _NET_WM_ICON
// holds, one image after another, the width, the height and the pixels as ARGB, each in a long.
std::map<unsigned, sf::Image> iconesDaJanela(Display* x, Window janela)
{
    std::map<unsigned, sf::Image> icones;
    Atom tipo = 0;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* dados = nullptr;
    if (XGetWindowProperty(x, janela, XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 24, False, XA_CARDINAL, &tipo,
                           &formato, &n, &resto, &dados) != Success ||
        dados == nullptr)
        return icones;
    const unsigned long* v = reinterpret_cast<const unsigned long*>(dados);
    for (unsigned long i = 0; i + 2 <= n;) {
        const unsigned long largura = v[i], altura = v[i + 1];
        if (largura == 0 || altura == 0 || largura > 1024 || altura > 1024 || i + 2 + largura * altura > n)
            break;
        sf::Image img;
        sfml::criaImagem(img, largura, altura);
        for (unsigned long y = 0; y < altura; y++)
            for (unsigned long c = 0; c < largura; c++) {
                const unsigned long p = v[i + 2 + y * largura + c];
                sfml::pinta(img, c, y, sf::Color((p >> 16) & 255, (p >> 8) & 255, p & 255, (p >> 24) & 255));
            }
        icones[largura] = img;
        i += 2 + largura * altura;
    }
    XFree(dados);
    return icones;
}

// The game's window shows the game's icon in its title bar and on the taskbar, not Windows' generic
// one: SFML's window class takes the program's icon (tools/windows.sh).
TEST_F(JogoWine, WindowShowsTheGamesIcon)
{
    sf::Image figura;
    ASSERT_TRUE(figura.loadFromFile((raiz / "tools/pacote/icones/256.png").string()));
    const std::map<unsigned, sf::Image> icones = iconesDaJanela(x, janela);
    ASSERT_FALSE(icones.empty()) << "the window has no icon";
    for (const auto& [lado, img] : icones) {
        const double distancia = diferencaMedia(img, figura, 16);
        std::cout << "the window's icon of " << lado << " px: " << distancia << " from the icon picture\n";
        EXPECT_LT(distancia, 6.0) << lado << " px";
        EXPECT_GE(lado, 16u);
    }
}

}  // namespace
