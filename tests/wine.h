#ifndef VELTRANE_TESTS_WINE_H
#define VELTRANE_TESTS_WINE_H

// What the Windows build's tests under Wine share: the unpacked zip and the installer they run, the
// Wine prefix CTest made and the ending of Wine's processes, the changelog's version and the
// little-endian numbers Windows' files hold.

#include "comando.h"
#include "e2e.h"

#include <cstdint>
#include <cstdio>

namespace wine {

using namespace e2e;

inline const fs::path pastaWindows = VELTRANE_WINDOWS_PASTA;

// Every Wine program here runs in a prefix CTest made, without Mono's and Gecko's install dialogs,
// without menu entries written outside the prefix, and without Wine's debug chatter in its output.
inline void ambienteWine(const char* prefixo = VELTRANE_WINE_PREFIXO)
{
    setenv("WINEPREFIX", prefixo, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml,winemenubuilder.exe=d", 1);
}

// Wine's server and its helpers (explorer.exe draws nothing here but stays on the display it
// started on) outlive the program by a few seconds: end them, so that the next test starts
// afresh in its own display.
inline void encerraWine()
{
    std::system("wineserver -k >/dev/null 2>&1");
}

// The version of the changelog's latest entry: "veltrane (1.0) unstable; ..." gives "1.0".
inline std::string versaoDoChangelog()
{
    std::ifstream f(raiz / "tools/pacote/changelog");
    std::string linha;
    std::getline(f, linha);
    const size_t a = linha.find('('), b = linha.find(')');
    return a == std::string::npos || b == std::string::npos ? "" : linha.substr(a + 1, b - a - 1);
}

inline const fs::path setup = VELTRANE_SETUP;

inline uint32_t le16(const std::string& d, size_t i) { return uint8_t(d[i]) | uint8_t(d[i + 1]) << 8; }
inline uint32_t le32(const std::string& d, size_t i) { return le16(d, i) | le16(d, i + 2) << 16; }

}  // namespace wine

#endif
