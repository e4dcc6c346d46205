// The Windows build's installer, dist/veltrane-setup.exe, under Wine: installed silently, its
// shortcuts read, the installed game played as its shortcut starts it, and uninstalled without a
// trace. CTest makes a fresh Wine prefix for it first, which has never seen the game, and runs
// these one at a time; each ends every Wine process it started.

#include "wine.h"

#include <cstdint>
#include <cstdio>
#include <set>

namespace {

using namespace e2e;
using namespace wine;

// ---- The installer, in a Wine prefix of its own that has never seen the game ----

const fs::path prefixoInstalador = VELTRANE_WINE_INSTALADOR;
const fs::path driveC = prefixoInstalador / "drive_c";
// Where Windows puts a program for all users, and its shortcuts, as the installer's paths.
const std::string pastaInstalada = "C:\\Program Files\\Veltrane";
const std::string jogoInstalado = pastaInstalada + "\\veltrane.exe";
const fs::path atalhoDoMenu = driveC / "ProgramData/Microsoft/Windows/Start Menu/Programs/Veltrane.lnk";
const fs::path atalhoDaMesa = driveC / "users/Public/Desktop/Veltrane.lnk";
const std::string chaveDesinstalar = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Veltrane";

// A path on drive C: as a path of this machine.
fs::path noPrefixo(const std::string& janelas)
{
    if (janelas.size() < 3 || std::tolower(static_cast<unsigned char>(janelas[0])) != 'c' || janelas.substr(1, 2) != ":\\")
        return {};
    std::string resto = janelas.substr(3);
    std::replace(resto.begin(), resto.end(), '\\', '/');
    return driveC / resto;
}

// Runs a Windows program in the installer's prefix, without a display (a silent installer and
// uninstaller open no window), and waits for every Wine process it leaves: the uninstaller runs on
// from a copy of itself in the temporary folder. Its exit status.
int rodaNoPrefixo(const std::string& programa, const std::string& argumentos)
{
    const Execucao e = executaLinha("env -u DISPLAY wine '" + programa + "' " + argumentos + " 2>&1");
    std::system("wineserver -w >/dev/null 2>&1");
    if (e.status != 0)
        std::cout << programa << " " << argumentos << " said:\n" << e.saida << "\n";
    return e.status;
}

// A Windows shortcut (.lnk, the Shell Link format): what it starts and its working folder.
struct Atalho {
    std::string alvo, pasta, erro;
};
Atalho leAtalho(const fs::path& arquivo)
{
    Atalho a;
    const std::string d = arquivoTexto(arquivo);
    if (d.size() < 0x4C || le32(d, 0) != 0x4C)
        return a.erro = "not a shortcut: " + arquivo.string(), a;
    const uint32_t marcas = le32(d, 0x14);
    const bool temLista = marcas & 0x1, temLocal = marcas & 0x2, unicode = marcas & 0x80;
    size_t i = 0x4C;
    if (temLista)
        i += 2 + le16(d, i);  // the target as a shell item list: the same path, read below from LinkInfo
    if (!temLocal || i + 0x1C > d.size())
        return a.erro = "no target path in the shortcut", a;
    // LinkInfo: the target as a local path, base and suffix, in the ANSI code page.
    const size_t info = i, tamanhoInfo = le32(d, i);
    if (info + tamanhoInfo > d.size())
        return a.erro = "a shortcut cut short", a;
    auto ansi = [&](size_t deslocamento) {
        std::string s;
        for (size_t k = info + deslocamento; k < info + tamanhoInfo && d[k] != '\0'; k++)
            s += d[k];
        return s;
    };
    if (le32(d, info + 8) & 0x1)
        a.alvo = ansi(le32(d, info + 0x10)) + ansi(le32(d, info + 0x18));
    i = info + tamanhoInfo;
    // Then the strings that are there, in this order: description, relative path, working folder.
    for (uint32_t marca : {0x4u, 0x8u, 0x10u}) {
        if (!(marcas & marca))
            continue;
        if (i + 2 > d.size())
            return a.erro = "a shortcut cut short", a;
        const size_t caracteres = le16(d, i);
        i += 2;
        std::string s;
        for (size_t k = 0; k < caracteres && i + (unicode ? 2 : 1) <= d.size(); k++, i += unicode ? 2 : 1) {
            const uint32_t c = unicode ? le16(d, i) : uint8_t(d[i]);
            s += c < 128 ? static_cast<char>(c) : '?';
        }
        // Wine counts a terminating 0 in, which Windows reads as the end of the string.
        if (marca == 0x10)
            a.pasta = s.substr(0, s.find('\0'));
    }
    return a;
}

// The registry of the prefix, read from its files (Wine writes them when its server ends): each
// key, as "system.reg:Software\\...", with its values; strings unquoted, other values as written
// ("dword:00000001").
using Registro = std::map<std::string, std::map<std::string, std::string>>;
Registro registro()
{
    Registro r;
    for (const char* arquivo : {"system.reg", "user.reg", "userdef.reg"}) {
        std::ifstream f(prefixoInstalador / arquivo);
        std::map<std::string, std::string>* chave = nullptr;
        for (std::string linha; std::getline(f, linha);) {
            if (linha.size() > 1 && linha[0] == '[') {
                // [Software\\Microsoft\\...] 1702634400: the name with its \ doubled, then a date
                const size_t fim = linha.rfind(']');
                std::string nome;
                for (size_t k = 1; k < fim; k++)
                    nome += linha[k] == '\\' && k + 1 < fim ? linha[++k] : linha[k];
                chave = &r[std::string(arquivo) + ":" + nome];
            } else if (chave && !linha.empty() && (linha[0] == '"' || linha[0] == '@')) {
                // "Name"="text" or "Name"=dword:00000001; a \ doubles, a " is escaped
                size_t i = 1;
                std::string nome;
                if (linha[0] == '"') {
                    for (; i < linha.size() && linha[i] != '"'; i++)
                        nome += linha[i] == '\\' && i + 1 < linha.size() ? linha[++i] : linha[i];
                    i++;
                } else {
                    nome = "@";
                }
                std::string valor = i + 1 < linha.size() ? linha.substr(i + 1) : "";
                if (valor.size() >= 2 && valor.front() == '"' && valor.back() == '"') {
                    std::string texto;
                    for (size_t k = 1; k + 1 < valor.size(); k++)
                        texto += valor[k] == '\\' && k + 2 < valor.size() ? valor[++k] : valor[k];
                    valor = texto;
                }
                (*chave)[nome] = valor;
            }
        }
    }
    return r;
}

std::string minusculas(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Keys and values that name the game, as "key" or "key: name=value".
std::set<std::string> doJogoNoRegistro(const Registro& r)
{
    std::set<std::string> achados;
    for (const auto& [chave, valores] : r) {
        if (minusculas(chave).find("veltrane") != std::string::npos)
            achados.insert(chave);
        for (const auto& [nome, valor] : valores)
            if (minusculas(nome + valor).find("veltrane") != std::string::npos)
                achados.insert(chave + ": " + nome + "=" + valor);
    }
    return achados;
}

// Every file on drive C:, relative to it; the temporary folders left out (Windows empties them, and
// the uninstaller leaves its running copy there, to go at the next start).
std::set<std::string> arquivosDoPrefixo()
{
    std::set<std::string> arquivos;
    for (auto i = fs::recursive_directory_iterator(driveC); i != fs::recursive_directory_iterator(); ++i) {
        const std::string relativo = fs::relative(i->path(), driveC).string();
        if (i->is_directory() && (i->path().filename() == "Temp" || i->path().filename() == "temp"))
            i.disable_recursion_pending();
        else if (!i->is_directory())
            arquivos.insert(relativo);
    }
    return arquivos;
}

std::set<std::string> menos(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::set<std::string> r;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(r, r.end()));
    return r;
}

std::string lista(const std::set<std::string>& s)
{
    std::string r;
    for (const std::string& e : s)
        r += "  " + e + "\n";
    return r.empty() ? "  (none)\n" : r;
}

std::string comandoDesinstalar(const Registro& r)
{
    const auto chave = r.find("system.reg:" + chaveDesinstalar);
    if (chave == r.end() || !chave->second.count("QuietUninstallString"))
        return "";
    return chave->second.at("QuietUninstallString");
}

class Instalador : public testing::Test {
protected:
    void SetUp() override
    {
        ambienteWine(VELTRANE_WINE_INSTALADOR);
        ASSERT_FALSE(fs::exists(noPrefixo(pastaInstalada))) << "the game is already installed in the prefix";
    }
    // A test stopped half way leaves the game uninstalled all the same, for the next one.
    void TearDown() override
    {
        encerraWine();
        const fs::path desinstalador = noPrefixo(pastaInstalada) / "uninstall.exe";
        if (HasFailure() && fs::exists(desinstalador))
            rodaNoPrefixo(desinstalador.string(), "/S");
    }
};

// Installed silently, the game is in Program Files with its uninstaller, in the Start menu and on
// the desktop, and in the list of installed programs; uninstalled silently, as that list does it,
// nothing of it is left: no file, shortcut, registry key or value.
TEST_F(Instalador, SilentInstallThenSilentUninstallLeavesNothingBehind)
{
    const std::set<std::string> antes = arquivosDoPrefixo();
    const Registro registroAntes = registro();
    ASSERT_TRUE(doJogoNoRegistro(registroAntes).empty());
    ASSERT_EQ(rodaNoPrefixo(setup.string(), "/S"), 0);

    // Exactly the zip's files, the uninstaller and the two shortcuts.
    std::set<std::string> esperados{fs::relative(atalhoDoMenu, driveC).string(), fs::relative(atalhoDaMesa, driveC).string(),
                                    "Program Files/Veltrane/uninstall.exe"};
    for (const auto& a : fs::recursive_directory_iterator(pastaWindows)) {
        if (!a.is_regular_file())
            continue;
        const std::string relativo = fs::relative(a.path(), pastaWindows).string();
        esperados.insert("Program Files/Veltrane/" + relativo);
        EXPECT_EQ(arquivoTexto(noPrefixo(pastaInstalada) / relativo), arquivoTexto(a.path())) << relativo << " differs";
    }
    const std::set<std::string> instalados = menos(arquivosDoPrefixo(), antes);
    EXPECT_EQ(instalados, esperados) << "new files:\n" << lista(instalados);

    // Both shortcuts start the installed game from its folder.
    for (const fs::path& lnk : {atalhoDoMenu, atalhoDaMesa}) {
        SCOPED_TRACE(lnk.string());
        const Atalho a = leAtalho(lnk);
        EXPECT_EQ(a.erro, "");
        EXPECT_EQ(a.alvo, jogoInstalado);
        EXPECT_EQ(a.pasta, pastaInstalada);
    }

    // The entry in the list of installed programs.
    const Registro depois = registro();
    std::set<std::string> esperadas;
    const std::string chave = "system.reg:" + chaveDesinstalar;
    ASSERT_TRUE(depois.count(chave)) << "no key " << chaveDesinstalar << "; the game's keys:\n"
                                     << lista(doJogoNoRegistro(depois));
    const auto& valores = depois.at(chave);
    const std::map<std::string, std::string> esperado{
        {"DisplayName", "Veltrane"},
        {"DisplayVersion", versaoDoChangelog()},
        {"Publisher", "Veltrane developers"},
        {"DisplayIcon", jogoInstalado + ",0"},
        {"InstallLocation", pastaInstalada},
        {"UninstallString", "\"" + pastaInstalada + "\\uninstall.exe\""},
        {"QuietUninstallString", "\"" + pastaInstalada + "\\uninstall.exe\" /S"},
        {"NoModify", "dword:00000001"},
        {"NoRepair", "dword:00000001"},
    };
    for (const auto& [nome, valor] : esperado) {
        EXPECT_TRUE(valores.count(nome)) << nome;
        if (valores.count(nome)) {
            EXPECT_EQ(valores.at(nome), valor) << nome;
        }
    }
    EXPECT_TRUE(valores.count("EstimatedSize"));

    // Uninstalled as the list of installed programs does it silently: its own command line.
    const std::string comando = comandoDesinstalar(depois);
    const size_t fimDoPrograma = comando.find('"', 1);
    ASSERT_TRUE(comando.size() > 2 && comando[0] == '"' && fimDoPrograma != std::string::npos) << comando;
    ASSERT_EQ(rodaNoPrefixo(comando.substr(1, fimDoPrograma - 1), comando.substr(fimDoPrograma + 1)), 0);

    EXPECT_FALSE(fs::exists(noPrefixo(pastaInstalada)));
    const std::set<std::string> sobras = menos(arquivosDoPrefixo(), antes);
    EXPECT_TRUE(sobras.empty()) << "left behind:\n" << lista(sobras);
    const std::set<std::string> noRegistro = doJogoNoRegistro(registro());
    EXPECT_TRUE(noRegistro.empty()) << "left in the registry:\n" << lista(noRegistro);
    // And no key at all that was not there before, but Windows' own list of installed programs
    // (Uninstall), which every Windows has and this fresh prefix lacked until the game's entry
    // went into it.
    std::set<std::string> chavesAntes, chavesDepois;
    for (const auto& [k, v] : registroAntes)
        chavesAntes.insert(k);
    for (const auto& [k, v] : registro())
        if (chave.rfind(k + "\\", 0) != 0)
            chavesDepois.insert(k);
    const std::set<std::string> novas = menos(chavesDepois, chavesAntes);
    EXPECT_TRUE(novas.empty()) << "new registry keys:\n" << lista(novas);
}

// The installed game, started as its Start-menu shortcut starts it: the program it names, in the
// working folder it names. It plays: the intro, Return to the first question, Escape ends it.
class JogoInstalado : public JogoReal {
protected:
    void SetUp() override
    {
        ambienteWine(VELTRANE_WINE_INSTALADOR);
        ASSERT_FALSE(fs::exists(noPrefixo(pastaInstalada))) << "the game is already installed in the prefix";
        ASSERT_EQ(rodaNoPrefixo(setup.string(), "/S"), 0);
        instalado = true;
        atalho = leAtalho(atalhoDoMenu);
        ASSERT_EQ(atalho.erro, "");
        ASSERT_FALSE(noPrefixo(atalho.pasta).empty()) << atalho.pasta;
        JogoReal::SetUp();
    }

    void TearDown() override
    {
        JogoReal::TearDown();
        encerraWine();
        if (instalado) {
            EXPECT_EQ(rodaNoPrefixo((noPrefixo(pastaInstalada) / "uninstall.exe").string(), "/S"), 0);
            EXPECT_FALSE(fs::exists(noPrefixo(pastaInstalada)));
        }
    }

    std::string comando() const override { return "wine"; }
    std::vector<std::string> argumentos() const override { return {atalho.alvo}; }
    fs::path pastaDeTrabalho() const override { return noPrefixo(atalho.pasta); }
    std::chrono::seconds limiteDeInicio() const override { return std::chrono::seconds(300); }

    Atalho atalho;
    bool instalado = false;
};

TEST_F(JogoInstalado, StartedAsItsShortcutStartsItPlays)
{
    returnMostraAPrimeiraPergunta();
    EXPECT_EQ(saiComEscape(), "exit status 0");
}

}  // namespace
