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

}  // namespace
