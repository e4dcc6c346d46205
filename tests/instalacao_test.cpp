// The game as a player installs it: `cmake --install` into a fresh staging folder whose path has a
// space in it, then the installed commands started from another folder, as a desktop or a shell
// would start them. Every test installs anew, so tests running side by side never share a folder.

#include "e2e.h"

#include <sys/stat.h>

#include <regex>
#include <set>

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
    {"share/applications/org.example.veltrane.desktop", false},
    {"share/metainfo/org.example.veltrane.metainfo.xml", false},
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

// Every language's clips, beside its pictures: the same files as in the sources, with the licence
// of the voice's output; the manifest they were made from stays in the sources.
TEST(Instalacao, EveryLanguageGetsItsClipsWithTheirLicence)
{
    const Instalacao i;
    ASSERT_TRUE(i.instalou()) << i.cmake.saida;
    const fs::path dados = i.prefixo / "share/games/veltrane";
    std::vector<fs::path> pastas = {"Sons"};
    for (const fs::directory_entry& e : fs::directory_iterator(raiz / "idiomas"))
        pastas.push_back(fs::path("idiomas") / e.path().filename() / "Sons");
    for (const fs::path& pasta : pastas) {
        SCOPED_TRACE(pasta.string());
        int clipes = 0;
        for (const fs::directory_entry& f : fs::directory_iterator(raiz / pasta)) {
            if (f.path().extension() != ".ogg")
                continue;
            clipes++;
            const fs::path instalado = dados / pasta / f.path().filename();
            ASSERT_TRUE(fs::is_regular_file(instalado)) << instalado;
            EXPECT_EQ(arquivoTexto(instalado), arquivoTexto(f.path())) << instalado;
        }
        EXPECT_EQ(clipes, 62) << "the intro, 59 screens and the two answers";
        EXPECT_EQ(arquivoTexto(dados / pasta / "LICENSE.txt"), arquivoTexto(raiz / pasta / "LICENSE.txt"));
        EXPECT_EQ(std::distance(fs::directory_iterator(dados / pasta), fs::directory_iterator()), 63)
            << "the clips and the licence";
    }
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

const fs::path entradaDoMenu = "share/applications/org.example.veltrane.desktop";

// The program a desktop entry's Exec starts: its first word (no entry of ours needs quoting).
std::string programaDoExec(const std::string& exec) { return exec.substr(0, exec.find(' ')); }

// The menu entry starts the game itself, in a window of its own: a child who clicks it sees the
// game. The console's tree, with Terminal=false, would show nothing at all.
TEST(Instalacao, DesktopEntryStartsTheGameWithItsIcon)
{
    const Instalacao i;
    ASSERT_TRUE(i.instalou()) << i.cmake.saida;
    const fs::path desktop = i.prefixo / entradaDoMenu;
    const std::string exec = valorDaEntrada(desktop, "Exec"), icone = valorDaEntrada(desktop, "Icon");
    const fs::path programa = i.prefixo / "games" / programaDoExec(exec);
    ASSERT_TRUE(fs::is_regular_file(programa)) << "Exec=" << exec << " names no installed command";
    EXPECT_TRUE(fs::equivalent(programa, i.prefixo / "games/veltrane"))
        << "Exec=" << exec << " does not start the game's own command, games/veltrane";
    EXPECT_EQ(valorDaEntrada(desktop, "Terminal"), "false");
    // Icon themes look the name up in the size folders it was installed to.
    for (unsigned lado : {16u, 24u, 32u, 48u, 64u, 128u, 256u, 512u}) {
        const std::string pasta = std::to_string(lado) + "x" + std::to_string(lado);
        EXPECT_TRUE(fs::is_regular_file(i.prefixo / "share/icons/hicolor" / pasta / "apps" / (icone + ".png")))
            << "Icon=" << icone << " is missing at " << pasta;
    }
}

// Every size desktops ask for is installed where the icon theme looks for it, and is a picture of
// that size: transparent corners, the disc's night-blue rim at its edge, then its gold, and the
// lion's face opaque in the middle.
TEST(Instalacao, IconAtEverySizeDesktopsAskFor)
{
    const Instalacao i;
    ASSERT_TRUE(i.instalou()) << i.cmake.saida;
    for (unsigned lado : {16u, 24u, 32u, 48u, 64u, 128u, 256u, 512u}) {
        const std::string pasta = std::to_string(lado) + "x" + std::to_string(lado);
        SCOPED_TRACE(pasta);
        sf::Image img;
        ASSERT_TRUE(img.loadFromFile((i.prefixo / "share/icons/hicolor" / pasta / "apps/veltrane.png").string()));
        ASSERT_EQ(img.getSize(), sf::Vector2u(lado, lado));
        for (unsigned x : {0u, lado - 1})
            for (unsigned y : {0u, lado - 1})
                EXPECT_EQ(sfml::pixel(img, x, y).a, 0) << "corner " << x << "," << y;
        EXPECT_EQ(sfml::pixel(img, lado / 2, lado / 2).a, 255) << "the middle";
        // Along the middle row from the left: the first solid pixel is the dark rim, and gold
        // follows before the mane.
        const unsigned y = lado / 2;
        unsigned x = 0;
        while (x < lado / 2 && sfml::pixel(img, x, y).a < 160)
            x++;
        const sf::Color aro = sfml::pixel(img, x, y);
        EXPECT_LT(aro.r + aro.g + aro.b, 300) << "the rim at x=" << x << " is not dark";
        bool ouro = false;
        for (unsigned k = x; k < lado / 2 && !ouro; k++) {
            const sf::Color c = sfml::pixel(img, k, y);
            ouro = c.a == 255 && c.r > 200 && c.g > 150 && c.b < 140;
        }
        EXPECT_TRUE(ouro) << "no gold inside the rim";
    }
}
// Every match of `padrao`'s first group in `texto`, in order.
std::vector<std::string> todos(const std::string& texto, const std::string& padrao)
{
    std::vector<std::string> r;
    const std::regex re(padrao);
    for (auto it = std::sregex_iterator(texto.begin(), texto.end(), re); it != std::sregex_iterator(); ++it)
        r.push_back((*it)[1].str());
    return r;
}

// The changelog's entries, newest first, as "VERSION DATE" with the date as YYYY-MM-DD.
std::vector<std::string> entradasDoChangelog()
{
    const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<std::string> r;
    std::istringstream linhas(arquivoTexto(raiz / "tools/pacote/changelog"));
    std::string versao;
    std::smatch m;
    for (std::string linha; std::getline(linhas, linha);) {
        if (std::regex_search(linha, m, std::regex("^veltrane \\(([^)]+)\\)")))
            versao = m[1];
        else if (std::regex_search(linha, m, std::regex("^ -- .*  [A-Z][a-z]{2}, +([0-9]+) ([A-Z][a-z]{2}) ([0-9]{4}) "))) {
            const int mes = int(std::find(std::begin(meses), std::end(meses), m[2].str()) - std::begin(meses)) + 1;
            char data[16];
            std::snprintf(data, sizeof data, "%s-%02d-%02d", m[3].str().c_str(), mes, std::stoi(m[1]));
            r.push_back(versao + " " + data);
        }
    }
    return r;
}

// What a software centre reads of the installed game (AppStream): found by the desktop entry's
// name, in the three languages the game speaks, with what it installs and the changelog's history.
TEST(Instalacao, MetainfoForSoftwareCentres)
{
    const Instalacao i;
    ASSERT_TRUE(i.instalou()) << i.cmake.saida;
    const fs::path arquivo = i.prefixo / "share/metainfo/org.example.veltrane.metainfo.xml";
    const std::string xml = arquivoTexto(arquivo);
    ASSERT_FALSE(xml.empty()) << arquivo;

    const std::vector<std::string> id = todos(xml, "<id>([^<]*)</id>");
    ASSERT_EQ(id.size(), 1u);
    EXPECT_EQ(id[0] + ".desktop", entradaDoMenu.filename().string()) << "the id is the desktop entry's name";
    EXPECT_EQ(todos(xml, "<launchable type=\"desktop-id\">([^<]*)</launchable>"),
              std::vector<std::string>{entradaDoMenu.filename().string()});

    for (const char* idioma : {"pt", "es"}) {
        SCOPED_TRACE(idioma);
        const std::string lang = std::string(" xml:lang=\"") + idioma + "\"";
        EXPECT_EQ(todos(xml, "<summary" + lang + ">([^<]+)</summary>").size(), 1u);
        EXPECT_EQ(todos(xml, "<p" + lang + ">([^<]+)</p>").size(), todos(xml, "<p>([^<]+)</p>").size())
            << "every paragraph of the description in each language";
        EXPECT_FALSE(todos(xml, "<keyword" + lang + ">([^<]+)</keyword>").empty());
    }
    EXPECT_EQ(todos(xml, "<name>([^<]+)</name>").size(), 2u) << "the game's and its developers'";
    EXPECT_EQ(todos(xml, "<summary>([^<]+)</summary>").size(), 1u);
    EXPECT_GE(todos(xml, "<p>([^<]+)</p>").size(), 1u);
    EXPECT_EQ(todos(xml, "<content_rating type=\"(oars-1.1)\"/>").size(), 1u) << "nothing of concern";
    EXPECT_EQ(todos(xml, "(<content_attribute)").size(), 0u);

    // The same categories as the desktop entry.
    std::string categorias;
    for (const std::string& c : todos(xml, "<category>([^<]+)</category>"))
        categorias += c + ";";
    EXPECT_EQ(categorias, valorDaEntrada(i.prefixo / entradaDoMenu, "Categories"));

    // The commands it provides are the ones installed.
    const std::vector<std::string> comandos = todos(xml, "<binary>([^<]+)</binary>");
    EXPECT_EQ(comandos, (std::vector<std::string>{"veltrane", "veltrane-console"}));
    for (const std::string& c : comandos)
        EXPECT_EQ(access((i.prefixo / "games" / c).c_str(), X_OK), 0) << c;

    // The code's terms, and the pictures' and the font's.
    const std::vector<std::string> licenca = todos(xml, "<project_license>([^<]+)</project_license>");
    ASSERT_EQ(licenca.size(), 1u);
    for (const char* l : {"LicenseRef-proprietary", "CC-BY-4.0", "OFL-1.1"})
        EXPECT_NE(licenca[0].find(l), std::string::npos) << l;

    // The release history is the changelog's, newest first.
    std::vector<std::string> lancamentos;
    const std::regex release("<release version=\"([^\"]+)\" date=\"([^\"]+)\">");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), release); it != std::sregex_iterator(); ++it)
        lancamentos.push_back((*it)[1].str() + " " + (*it)[2].str());
    EXPECT_EQ(lancamentos, entradasDoChangelog());

    // AppStream's own checks: no error and no warning, for the file and with the desktop entry.
    ASSERT_TRUE(fs::exists("/usr/bin/appstreamcli")) << "appstreamcli is missing (Debian: appstream; tools/dependencias.sh installs it)";
    const Execucao arquivoValido = executa({"/usr/bin/appstreamcli", "validate", "--no-net", "--explain", arquivo.string()}, i.outroLugar);
    EXPECT_EQ(descreveFim(arquivoValido.status), "exit status 0") << arquivoValido.saida;
    const Execucao arvoreValida = executa({"/usr/bin/appstreamcli", "validate-tree", "--no-net", i.prefixo.string()}, i.outroLugar);
    EXPECT_EQ(descreveFim(arvoreValida.status), "exit status 0") << arvoreValida.saida;
}

TEST(Instalacao, ConsoleRunsFromAnotherFolder)
{
    const Instalacao i;
    ASSERT_TRUE(i.instalou()) << i.cmake.saida;
    const Execucao r = executa({(i.prefixo / "games/veltrane-console").string(), "--tree"}, i.outroLugar);
    EXPECT_EQ(descreveFim(r.status), "exit status 0") << r.saida;
    EXPECT_EQ(r.saida.substr(0, r.saida.find('\n')), "Raiz: 4");
}

// The installed command, started from an empty folder elsewhere: directly, through a link to it, as
// a distribution may put one in another folder on the PATH, or as the menu entry's Exec says.
struct Partida {
    const char* nome;
    bool porLink;
    bool peloMenu = false;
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
        if (GetParam().peloMenu)
            return (instalacao->prefixo / "games" /
                    programaDoExec(valorDaEntrada(instalacao->prefixo / entradaDoMenu, "Exec")))
                .string();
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
                         testing::Values(Partida{"FromItsFolder", false}, Partida{"ThroughALink", true},
                                         Partida{"FromTheMenuEntry", false, true}),
                         [](const testing::TestParamInfo<Partida>& p) { return std::string(p.param.nome); });

}  // namespace
