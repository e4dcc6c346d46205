// The game started as a careless or hostile setup starts it: its font, its intro or a screen's
// picture swapped for something that is not a usable file, a standard descriptor closed, no
// display. The built veltrane runs in its own virtual display as in e2e_test.cpp; every case must
// end, with Escape and status 0, having kept what the game promises for a missing file (the
// previous picture stays, the game goes on, one message naming the file and why), within a bounded
// amount of memory.

#include "comando.h"
#include "e2e.h"

#include "png.h"

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace e2e;

// The most memory the game may hold at once in any of these cases, in KiB. The game itself, its
// pictures decoded and the software OpenGL driver stay near 92 MiB (about 200 MiB under the sanitizers);
// a file read or decoded whole when it should not be (a 1 GiB font, a 10000x10000 picture) goes
// far past this.
#if defined(__SANITIZE_ADDRESS__)
constexpr long memoriaMaxima = 600 * 1024;
#else
constexpr long memoriaMaxima = 450 * 1024;
#endif

enum class Tipo { pasta, fifo, zero, esparso, pngEnorme, lixo };
enum class Alvo { fonte, intro, tela4 };

struct Caso {
    const char* nome;
    Alvo alvo;
    Tipo tipo;
    const char* motivo;  // the start of the reason the game must give
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const char* caminho(Alvo a)
{
    return a == Alvo::fonte ? "lib/autobahn.ttf" : a == Alvo::intro ? "Imagens/Intro.png" : "Imagens/4.png";
}

// Puts a hostile file at p.
void planta(const fs::path& p, Tipo tipo)
{
    fs::remove(p);
    switch (tipo) {
    case Tipo::pasta:
        fs::create_directory(p);
        break;
    case Tipo::fifo:
        ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
        break;
    case Tipo::zero:
        fs::create_symlink("/dev/zero", p);
        break;
    case Tipo::esparso:
        // 1 GiB of holes: no room taken on disk, but a gigabyte to whoever reads it.
        std::ofstream(p, std::ios::binary).put('x');
        fs::resize_file(p, std::uintmax_t(1) << 30);
        break;
    case Tipo::pngEnorme:
        std::ofstream(p, std::ios::binary) << pngPreto(10000, 10000);
        break;
    case Tipo::lixo: {
        // A PNG's first 24 bytes, for a picture of 800x600, then bytes of no meaning.
        std::string lixo = pngPreto(1, 1).substr(0, 16);
        lixo += std::string("\x00\x00\x03\x20\x00\x00\x02\x58", 8);
        std::uint32_t v = 12345;
        for (int i = 0; i < 100000; i++) {
            v = v * 1103515245 + 12345;
            lixo += static_cast<char>(v >> 16);
        }
        std::ofstream(p, std::ios::binary) << lixo;
        break;
    }
    }
}

// A working folder for the game: links to the real pictures and font, one of them then replaced.
class PastaHostil {
public:
    PastaHostil()
    {
        fs::create_directories(raiz / "Imagens");
        fs::create_directories(raiz / "lib");
        for (const auto& e : fs::directory_iterator(e2e::raiz / "Imagens"))
            fs::create_symlink(e.path(), raiz / "Imagens" / e.path().filename());
        fs::create_symlink(e2e::raiz / "lib/autobahn.ttf", raiz / "lib/autobahn.ttf");
    }
    PastaTemporaria temporaria{"hostil"};
    const fs::path& raiz = temporaria.caminho;
};

// How many times `texto` says `trecho`.
int vezes(const std::string& texto, const std::string& trecho)
{
    int n = 0;
    for (std::size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1))
        n++;
    return n;
}

// Everything the game may read is held to a few hundred megabytes, so that a fault here ends in a
// failed allocation instead of eating the machine; under AddressSanitizer, whose shadow memory
// needs a large address space, through its own resident size limit instead.
void limitaMemoria()
{
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limite{rlim_t(3) << 30, rlim_t(3) << 30};
    setrlimit(RLIMIT_AS, &limite);
#endif
    const char* antes = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((antes ? std::string(antes) + ":" : "") + "hard_rss_limit_mb=3072").c_str(), 1);
}

class ArquivoHostil : public JogoReal, public testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        planta(pasta.raiz / caminho(GetParam().alvo), GetParam().tipo);
        ASSERT_NO_FATAL_FAILURE(JogoReal::SetUp());
    }
    fs::path pastaDeTrabalho() const override { return pasta.raiz; }
    void antesDoJogo() const override { limitaMemoria(); }

    // Without its intro the game starts on a black window.
    bool esperaInicio(Relogio::time_point ate) override
    {
        if (GetParam().alvo != Alvo::intro)
            return JogoReal::esperaInicio(ate);
        return esperaPreta("start-up without an intro", ate);
    }

    PastaHostil pasta;
};

TEST_P(ArquivoHostil, KeepsThePreviousPictureGoesOnAndSaysWhyOnce)
{
    const Caso& c = GetParam();
    // Without the font the cursor is not drawn; without screen 4's picture the intro stays under it.
    const Seta cursor = c.alvo == Alvo::fonte ? Seta::nenhum : Seta::nao;
    ASSERT_TRUE(joga(XK_Return, c.alvo == Alvo::tela4 ? intro : 4, cursor, "Return starts the game"));
    ASSERT_TRUE(joga(XK_Return, 10, cursor, "Return answers \"no\""));
    EXPECT_EQ(saiComEscape(), "exit status 0");

    std::cout << "the game's largest resident size: " << picoDeMemoria() / 1024 << " MiB\n";
    EXPECT_GT(picoDeMemoria(), 0);
    EXPECT_LT(picoDeMemoria(), memoriaMaxima) << "KiB at the most";
    const std::string dito = arquivoTexto(log());
    EXPECT_EQ(vezes(dito, std::string("could not load ") + caminho(c.alvo) + " (" + c.motivo), 1) << dito;
    EXPECT_EQ(vezes(dito, "veltrane: "), c.alvo == Alvo::tela4 ? 1 : 2) << dito;
}

constexpr const char* naoRegular = "not a regular file)";
const Caso casos[] = {
    {"FontIsAFolder", Alvo::fonte, Tipo::pasta, naoRegular},
    {"FontIsAFifo", Alvo::fonte, Tipo::fifo, naoRegular},
    {"FontLinksToDevZero", Alvo::fonte, Tipo::zero, naoRegular},
    {"FontIs1GiBSparse", Alvo::fonte, Tipo::esparso, "too large, more than 16 MiB)"},
    {"FontIsAHugePicture", Alvo::fonte, Tipo::pngEnorme, "not a font)"},
    {"FontIsJunk", Alvo::fonte, Tipo::lixo, "not a font)"},
    {"IntroIsAFolder", Alvo::intro, Tipo::pasta, naoRegular},
    {"IntroIsAFifo", Alvo::intro, Tipo::fifo, naoRegular},
    {"IntroLinksToDevZero", Alvo::intro, Tipo::zero, naoRegular},
    {"IntroIs1GiBSparse", Alvo::intro, Tipo::esparso, "too large, more than 80 MiB)"},
    {"IntroIs10000x10000", Alvo::intro, Tipo::pngEnorme, "too large, 10000x10000 pixels where 4096x4096 is the most)"},
    {"IntroIsJunk", Alvo::intro, Tipo::lixo, "damaged, "},
    {"Screen4IsAFolder", Alvo::tela4, Tipo::pasta, naoRegular},
    {"Screen4IsAFifo", Alvo::tela4, Tipo::fifo, naoRegular},
    {"Screen4LinksToDevZero", Alvo::tela4, Tipo::zero, naoRegular},
    {"Screen4Is1GiBSparse", Alvo::tela4, Tipo::esparso, "too large, more than 80 MiB)"},
    {"Screen4Is10000x10000", Alvo::tela4, Tipo::pngEnorme, "too large, 10000x10000 pixels where 4096x4096 is the most)"},
    {"Screen4IsJunk", Alvo::tela4, Tipo::lixo, "damaged, "},
};
INSTANTIATE_TEST_SUITE_P(Hostil, ArquivoHostil, testing::ValuesIn(casos),
                         [](const testing::TestParamInfo<Caso>& i) { return i.param.nome; });

// Started with standard error closed (`veltrane 2>&-`): the next descriptor the game opens must
// not become its standard error.
class ErroFechado : public JogoReal {
protected:
    void antesDoJogo() const override { close(2); }
};

TEST_F(ErroFechado, ReachesTheIntroPlaysAndQuitsWithEscape)
{
    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    EXPECT_EQ(saiComEscape(), "exit status 0");
}

// Without a display to open (none named, or a name that cannot be one) the game says so and ends
// with status 1, instead of aborting.
TEST(SemTela, SaysSoAndExitsWith1)
{
    for (const char* ambiente : {"env -u DISPLAY", "env DISPLAY=", "env DISPLAY=:not-a-display"}) {
        SCOPED_TRACE(ambiente);
        const Execucao e = executaLinha(std::string(ambiente) + " " VELTRANE_BIN "/veltrane 2>&1 </dev/null");
        EXPECT_EQ(e.status, 1) << e.saida;
        EXPECT_EQ(vezes(e.saida, "veltrane: cannot open the display"), 1) << e.saida;
    }
}

}  // namespace
