// The game's icon (see icone.h).

#include "icone.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <vector>

// The game's icon, for desktop menus and the game's window: a lion's face on a golden disc with a
// thin night-blue rim. Desktops show it as small as 16 pixels, where a dark disc and the lion's dark
// mane ran together into one blot: on gold, the mane stands out as a dark ring round the face, and
// the face fills the disc so that it keeps as many pixels as it can. The rim keeps the disc's
// edge on a light desktop; on a dark one the gold does.
const std::string desenhoDoIcone = "1f981";

namespace {

std::string cor(const sf::Color& c)
{
    std::ostringstream s;
    s << '#' << std::hex << std::setfill('0') << std::setw(2) << int(c.r) << std::setw(2) << int(c.g) << std::setw(2)
      << int(c.b);
    return s.str();
}

std::string leArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    if (!f)
        throw std::runtime_error("cannot read " + caminho);
    return s.str();
}

// Runs a program with its arguments, without a shell; throws unless it ends with status 0.
void executa(std::vector<std::string> argumentos)
{
    std::vector<char*> argv;
    for (std::string& a : argumentos)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("cannot start " + argumentos[0]);
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argumentos[0] + " failed (is it installed? Debian: librsvg2-bin)");
}

}  // namespace

void desenhaIcone(const Recursos& rec, const std::string& svg, unsigned lado, const std::string& caminho)
{
    // Every size is drawn from the shapes themselves, at that size, never scaled down from a
    // larger bitmap: the rim and the mane keep their edges on the pixel grid of each size.
    const double c = lado / 2.0, aro = std::max(1.0, lado / 40.0), raio = c - aro - lado / 128.0;
    // The lion as on the game's medallions: its ink centred on the disc, the farthest ink at 0.9
    // of the radius, as measured on its PNG rendering (the whole SVG square, `textura`'s size).
    const Desenho& d = *rec.desenhos.at(desenhoDoIcone);
    const double escala = raio * 0.9 / d.raioTinta;
    const double cx = sfml::esquerda(d.tinta) + sfml::largura(d.tinta) / 2,
                 cy = sfml::topo(d.tinta) + sfml::altura(d.tinta) / 2;
    const sf::Vector2u t = d.textura.getSize();

    std::string desenho = leArquivo(svg);
    const size_t inicio = desenho.find("<svg");
    if (inicio == std::string::npos)
        throw std::runtime_error(svg + " is not an SVG picture");
    std::ostringstream posicao;
    posicao << std::setprecision(9) << "<svg x=\"" << c - escala * cx << "\" y=\"" << c - escala * cy
            << "\" width=\"" << escala * t.x << "\" height=\"" << escala * t.y << "\"";
    desenho = posicao.str() + desenho.substr(inicio + 4);

    std::ostringstream icone;
    icone << std::setprecision(9) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << lado << "\" height=\""
          << lado << "\" viewBox=\"0 0 " << lado << ' ' << lado << "\">\n"
          << "<circle cx=\"" << c << "\" cy=\"" << c << "\" r=\"" << raio + aro / 2 << "\" fill=\"" << cor(corOuro)
          << "\" stroke=\"" << cor(corFundo) << "\" stroke-width=\"" << aro << "\"/>\n"
          << desenho << "\n</svg>\n";
    const std::string fonte = caminho + ".svg";
    {
        std::ofstream f(fonte, std::ios::binary);
        f << icone.str();
        if (!f.flush())
            throw std::runtime_error("cannot write " + fonte);
    }
    try {
        executa({"rsvg-convert", "-w", std::to_string(lado), "-h", std::to_string(lado), fonte, "-o", caminho});
    } catch (...) {
        std::remove(fonte.c_str());
        throw;
    }
    std::remove(fonte.c_str());
}
