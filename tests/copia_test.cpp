// The build's copy of the pictures, the clips and the font, beside the binary: it follows the files. The
// project is configured afresh in a scratch folder, from a copy of the sources, so the test may
// change the pictures freely. What is built there is the copy alone (the game's own target waits on
// it, so a player's build makes the same copy): compiling the game again would add nothing here.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string conteudo(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class CopiaDoBuild : public testing::Test {
protected:
    void SetUp() override
    {
        char modelo[] = "/tmp/veltrane-copia-XXXXXX";
        pasta = mkdtemp(modelo);
        fontes = pasta / "fontes";
        build = pasta / "build";
        fs::create_directories(fontes);
        // The sources as a fresh clone has them: no build folders, no repository.
        for (const fs::directory_entry& e : fs::directory_iterator(VELTRANE_RAIZ)) {
            const std::string nome = e.path().filename().string();
            if (nome.rfind("build", 0) == 0 || nome == ".git")
                continue;
            fs::copy(e.path(), fontes / nome, fs::copy_options::recursive);
        }
        ASSERT_TRUE(roda("\"" CMAKE_COMMAND_PATH "\" -G \"" CMAKE_GENERATOR_NAME "\" -S \"" + fontes.string() +
                         "\" -B \"" + build.string() + "\" -DBUILD_TESTING=OFF"));
        ASSERT_TRUE(constroi());
    }
    void TearDown() override
    {
        std::error_code e;
        fs::remove_all(pasta, e);
    }

    bool roda(const std::string& comando)
    {
        const fs::path log = pasta / "log.txt";
        const int status = std::system((comando + " >\"" + log.string() + "\" 2>&1").c_str());
        if (status != 0)
            ADD_FAILURE() << comando << "\n" << conteudo(log);
        return status == 0;
    }
    bool constroi()
    {
        return roda("\"" CMAKE_COMMAND_PATH "\" --build \"" + build.string() + "\" --target veltrane_dados");
    }

    // The newest date of anything the build has produced so far.
    fs::file_time_type ultimaSaida() const
    {
        fs::file_time_type ultima = fs::file_time_type::min();
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(build))
            if (e.is_regular_file())
                ultima = std::max(ultima, e.last_write_time());
        return ultima;
    }

    // Writes new content into a source file, dated after everything the build has produced, as an
    // editor's save after a build is. Neither the machine's speed nor the file system's timestamp
    // resolution matters: the file is written again until its own date says it is newer.
    void reescreve(const std::string& nome, const std::string& novo)
    {
        const fs::path p = fontes / nome;
        const fs::file_time_type ultima = ultimaSaida();
        for (;;) {
            std::ofstream(p, std::ios::binary | std::ios::trunc) << novo;
            if (fs::last_write_time(p) > ultima)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    void confere(const std::string& nome)
    {
        ASSERT_TRUE(fs::exists(build / nome)) << nome;
        EXPECT_TRUE(conteudo(build / nome) == conteudo(fontes / nome)) << nome << " differs from its copy";
    }

    fs::path pasta, fontes, build;
};

TEST_F(CopiaDoBuild, EveryPictureAndTheFontAreCopied)
{
    confere("Imagens/Intro.png");
    for (int n = 1; n <= 59; n++)
        confere("Imagens/" + std::to_string(n) + ".png");
    confere("lib/autobahn.ttf");
}

TEST_F(CopiaDoBuild, EveryLanguagesClipsAreCopied)
{
    for (const std::string pasta : {"Sons/", "idiomas/pt/Sons/", "idiomas/es/Sons/"}) {
        confere(pasta + "Intro.ogg");
        for (int n = 1; n <= 59; n++)
            confere(pasta + std::to_string(n) + ".ogg");
        confere(pasta + "nao.ogg");
        confere(pasta + "sim.ogg");
        confere(pasta + "LICENSE.txt");
    }
}

// Each row: a file changed (or added) after the first build; the next build updates its copy.
TEST_F(CopiaDoBuild, TheNextBuildFollowsAChangedFile)
{
    struct Caso {
        const char* nome;
        std::string arquivo;
        std::string novo;
    };
    const Caso casos[] = {
        {"a picture redrawn", "Imagens/4.png", conteudo(fontes / "Imagens/10.png")},
        {"the intro redrawn", "Imagens/Intro.png", conteudo(fontes / "Imagens/2.png")},
        {"a new picture", "Imagens/60.png", conteudo(fontes / "Imagens/59.png")},
        {"a clip recorded over", "Sons/4.ogg", conteudo(fontes / "Sons/10.ogg")},
        {"a language's clip recorded over", "idiomas/pt/Sons/sim.ogg", conteudo(fontes / "idiomas/pt/Sons/nao.ogg")},
        {"the font replaced", "lib/autobahn.ttf", "not a font any more"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        reescreve(c.arquivo, c.novo);
        ASSERT_TRUE(constroi());
        confere(c.arquivo);
    }
}

}  // namespace
