// The Debian package as a player meets it: installed with apt on a fresh system, its `veltrane`
// command started from another folder. CTest does not run this program: it needs the package
// installed system-wide, which tools/plataformas/debian.sh does in a fresh chroot of each Debian
// release before running it there. The screens are compared with the pictures the package
// installed, and the cursor measured with the font it installed.

#include "e2e.h"

namespace {

using namespace e2e;

class JogoDoPacote : public JogoReal {
protected:
    std::string comando() const override { return "/usr/games/veltrane"; }
    fs::path pastaDeTrabalho() const override { return fs::temp_directory_path(); }
};

TEST_F(JogoDoPacote, ShowsTheIntroPlaysAndEndsWithEscape)
{
    // The launcher hands its process over to the game, which runs in its data folder.
    const std::string proc = "/proc/" + std::to_string(processo());
    EXPECT_EQ(fs::read_symlink(proc + "/exe"), "/usr/lib/games/veltrane/veltrane");
    EXPECT_EQ(fs::read_symlink(proc + "/cwd"), raiz);

    ASSERT_TRUE(joga(XK_Return, 4, Seta::nao, "Return starts the game"));
    EXPECT_EQ(saiComEscape(), "exit status 0");
}

// A player whose system speaks Portuguese or Spanish plays the package in that language, from the
// folder it installed for it; the system has no such locale installed, as a fresh one has none.
class PacoteNoIdioma : public NoIdioma<JogoDoPacote> {};

TEST_P(PacoteNoIdioma, PlaysIntroQuestionYesAndGuessInIt)
{
    ASSERT_NO_FATAL_FAILURE(jogaUmaPartida());
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(processo()) + "/cwd"), dadosDoIdioma());
    EXPECT_EQ(saiComEscape(), "exit status 0");
    confereAvisos();
}

INSTANTIATE_TEST_SUITE_P(, PacoteNoIdioma,
                         testing::Values(CasoDeIdioma{"Portuguese", {{"LANG", "pt_BR.UTF-8"}}, "pt"},
                                         CasoDeIdioma{"Spanish", {{"LANG", "es_ES.UTF-8"}}, "es"}),
                         nomeDoCaso);

}  // namespace
