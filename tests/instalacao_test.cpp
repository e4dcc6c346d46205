// The game as a player installs it: `cmake --install` into a fresh staging folder whose path has a
// space in it, then the installed commands started from another folder, as a desktop or a shell
// would start them. Every test installs anew, so tests running side by side never share a folder.

#include "e2e.h"

#include <sys/stat.h>

namespace {

using namespace e2e;

// A program run to its end: its status and everything it printed.
struct Execucao {
    int status = -1;
    std::string saida;
};

Execucao executa(const std::vector<std::string>& argumentos, const fs::path& pasta)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        return {};
    std::vector<char*> argv;
    for (const std::string& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = filho([&] {
        close(tubo[0]);
        if (chdir(pasta.c_str()) != 0)
            _exit(126);
        const int nulo = open("/dev/null", O_RDONLY);
        dup2(nulo, 0), dup2(tubo[1], 1), dup2(tubo[1], 2);
        execv(argv[0], argv.data());
    });
    close(tubo[1]);
    Execucao r;
    char b[4096];
    ssize_t n;
    while ((n = read(tubo[0], b, sizeof b)) > 0)
        r.saida.append(b, n);
    close(tubo[0]);
    waitpid(pid, &r.status, 0);
    return r;
}

fs::path pastaTemporaria(const std::string& nome)
{
    std::string modelo = (fs::temp_directory_path() / (nome + "-XXXXXX")).string();
    return mkdtemp(modelo.data()) ? fs::path(modelo) : fs::path();
}

// The game installed under `prefixo`, and an empty folder elsewhere to start it from: there the
// game would find no picture and no font, so only a launcher that changes folder shows the intro.
struct Instalacao {
    fs::path prefixo = pastaTemporaria("veltrane instalado");
    fs::path outroLugar = pastaTemporaria("veltrane outro lugar");
    Execucao cmake = executa({VELTRANE_CMAKE, "--install", VELTRANE_BIN, "--prefix", prefixo.string()}, raiz);

    bool instalou() const { return !prefixo.empty() && WIFEXITED(cmake.status) && WEXITSTATUS(cmake.status) == 0; }
    ~Instalacao()
    {
        std::error_code e;
        if (!prefixo.empty())
            fs::remove_all(prefixo, e);
        if (!outroLugar.empty())
            fs::remove_all(outroLugar, e);
    }
};

// What the desktop and the shell look up, and what the launcher and the game need.
struct Arquivo {
    const char* caminho;
    bool executavel;
};
const Arquivo esperados[] = {
    {"games/veltrane", true},
    {"games/veltrane-console", true},
    {"lib/games/veltrane/veltrane", true},
    {"share/games/veltrane/lib/autobahn.ttf", false},
    {"share/applications/veltrane.desktop", false},
    {"share/icons/hicolor/256x256/apps/veltrane.png", false},
    {"share/man/man6/veltrane.6.gz", false},
    {"share/man/man6/veltrane-console.6.gz", false},
    {"share/doc/veltrane/copyright", false},
    {"share/doc/veltrane/autobahn.LICENSE.txt", false},
    {"share/doc/veltrane/twemoji.LICENSE.txt", false},
    {"share/doc/veltrane/CREDITS.txt", false},
};

// A desktop entry's value for `chave`, or "" when it has none.
std::string valorDaEntrada(const fs::path& desktop, const std::string& chave)
{
    std::istringstream linhas(arquivoTexto(desktop));
    std::string linha;
    while (std::getline(linhas, linha))
        if (linha.rfind(chave + "=", 0) == 0)
            return linha.substr(chave.size() + 1);
    return "";
}

TEST(Instalacao, PutsEveryFileWhereTheSystemLooksForIt)
{
    const Instalacao i;
    ASSERT_TRUE(i.instalou()) << i.cmake.saida;
    for (const Arquivo& a : esperados) {
        SCOPED_TRACE(a.caminho);
        struct stat s {};
        ASSERT_EQ(stat((i.prefixo / a.caminho).c_str(), &s), 0) << "not installed";
        EXPECT_GT(s.st_size, 0);
        EXPECT_EQ((s.st_mode & 0111) == 0111, a.executavel) << "mode " << std::oct << (s.st_mode & 07777);
    }
    // Every picture the game reads and where clicks count on them, and nothing else beside them.
    const fs::path imagens = i.prefixo / "share/games/veltrane/Imagens";
    for (int tela = intro; tela <= 59; tela++)
        EXPECT_TRUE(fs::is_regular_file(imagens / ((tela == intro ? "Intro" : std::to_string(tela)) + ".png")))
            << nomeDaTela(tela) << " is missing";
    EXPECT_TRUE(fs::is_regular_file(imagens / "icone.png")) << "the window's icon is missing";
    EXPECT_EQ(arquivoTexto(imagens / "areas.txt"), arquivoTexto(raiz / "Imagens/areas.txt")) << "where clicks count";
    EXPECT_EQ(std::distance(fs::directory_iterator(imagens), fs::directory_iterator()), 62);
}

// Every other language's complete folder: the same pictures as in the sources, and the font as a
// link to the one copy the package ships.
TEST(Instalacao, EveryLanguageGetsItsWholeFolderWithTheFontLinked)
{
    const Instalacao i;
    ASSERT_TRUE(i.instalou()) << i.cmake.saida;
    const fs::path dados = i.prefixo / "share/games/veltrane";
    int idiomas = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(raiz / "idiomas")) {
        const std::string codigo = e.path().filename().string();
        SCOPED_TRACE(codigo);
        idiomas++;
        const fs::path pasta = dados / "idiomas" / codigo;
        int figuras = 0;
        for (const fs::directory_entry& f : fs::directory_iterator(e.path() / "Imagens")) {
            if (f.path().extension() != ".png")
                continue;
            figuras++;
            const fs::path instalada = pasta / "Imagens" / f.path().filename();
            ASSERT_TRUE(fs::is_regular_file(instalada)) << instalada;
            EXPECT_EQ(arquivoTexto(instalada), arquivoTexto(f.path())) << instalada;
        }
        EXPECT_EQ(figuras, 61) << "the intro, 59 screens and the icon";
        EXPECT_EQ(arquivoTexto(pasta / "Imagens/areas.txt"), arquivoTexto(e.path() / "Imagens/areas.txt"))
            << "where clicks count";
        EXPECT_EQ(std::distance(fs::directory_iterator(pasta / "Imagens"), fs::directory_iterator()), 62);
        const fs::path fonte = pasta / "lib/autobahn.ttf";
        ASSERT_TRUE(fs::is_symlink(fonte)) << "the font is a link, not another copy";
        EXPECT_EQ(fs::read_symlink(fonte), "../../../lib/autobahn.ttf") << "relative, so a moved tree keeps it";
        EXPECT_EQ(fs::canonical(fonte), fs::canonical(dados / "lib/autobahn.ttf"));
    }
    EXPECT_GE(idiomas, 2) << "Portuguese and Spanish at least";
}

TEST(Instalacao, DesktopEntryNamesTheInstalledCommandAndIcon)
{
    const Instalacao i;
    ASSERT_TRUE(i.instalou()) << i.cmake.saida;
    const fs::path desktop = i.prefixo / "share/applications/veltrane.desktop";
    const std::string exec = valorDaEntrada(desktop, "Exec"), icone = valorDaEntrada(desktop, "Icon");
    EXPECT_TRUE(fs::is_regular_file(i.prefixo / "games" / exec)) << "Exec=" << exec;
    // Icon themes look the name up in the size folder it was installed to: the picture must be that size.
    sf::Image img;
    ASSERT_TRUE(img.loadFromFile((i.prefixo / "share/icons/hicolor/256x256/apps" / (icone + ".png")).string()))
        << "Icon=" << icone;
    EXPECT_EQ(img.getSize(), sf::Vector2u(256, 256));
}

TEST(Instalacao, ConsoleRunsFromAnotherFolder)
{
    const Instalacao i;
    ASSERT_TRUE(i.instalou()) << i.cmake.saida;
    const Execucao r = executa({(i.prefixo / "games/veltrane-console").string(), "--tree"}, i.outroLugar);
    EXPECT_EQ(descreveFim(r.status), "exit status 0") << r.saida;
    EXPECT_EQ(r.saida.substr(0, r.saida.find('\n')), "Raiz: 4");
}

// The installed command, started from an empty folder elsewhere: directly, or through a link to
// it, as a distribution may put one in another folder on the PATH.
struct Partida {
    const char* nome;
    bool porLink;
};
void PrintTo(const Partida& p, std::ostream* os) { *os << p.nome; }

class JogoInstalado : public JogoReal, public testing::WithParamInterface<Partida> {
protected:
    void SetUp() override
    {
        instalacao.emplace();
        ASSERT_TRUE(instalacao->instalou()) << instalacao->cmake.saida;
        if (GetParam().porLink)
            fs::create_symlink(instalacao->prefixo / "games/veltrane", instalacao->outroLugar / "veltrane");
        JogoReal::SetUp();
    }
    void TearDown() override
    {
        JogoReal::TearDown();
        instalacao.reset();
    }
    std::string comando() const override
    {
        return ((GetParam().porLink ? instalacao->outroLugar : instalacao->prefixo / "games") / "veltrane").string();
    }
    fs::path pastaDeTrabalho() const override { return instalacao->outroLugar; }

    std::optional<Instalacao> instalacao;
};

TEST_P(JogoInstalado, ShowsTheIntroPlaysAndEndsWithEscape)
{
    // The launcher hands its process over to the game (exec): signals reach the game, and its exit
    // status is the game's own. The game runs in its data folder, where it reads its files.
    const std::string proc = "/proc/" + std::to_string(processo());
    EXPECT_EQ(fs::read_symlink(proc + "/exe"), fs::canonical(instalacao->prefixo / "lib/games/veltrane/veltrane"));
    EXPECT_EQ(fs::read_symlink(proc + "/cwd"), fs::canonical(instalacao->prefixo / "share/games/veltrane"));

    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    EXPECT_EQ(saiComEscape(), "exit status 0");
}

INSTANTIATE_TEST_SUITE_P(, JogoInstalado,
                         testing::Values(Partida{"FromItsFolder", false}, Partida{"ThroughALink", true}),
                         [](const testing::TestParamInfo<Partida>& p) { return std::string(p.param.nome); });

}  // namespace
