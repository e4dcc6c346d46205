#ifndef VELTRANE_PASTA_TEMPORARIA_H
#define VELTRANE_PASTA_TEMPORARIA_H

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A scratch folder of a test's own under /tmp, removed with everything in it when the test ends.
class PastaTemporaria {
public:
    explicit PastaTemporaria(const std::string& nome)
    {
        std::string modelo = "/tmp/veltrane-" + nome + "-XXXXXX";
        if (mkdtemp(modelo.data()) != nullptr)
            caminho = modelo;
    }
    ~PastaTemporaria()
    {
        std::error_code e;
        if (!caminho.empty())
            std::filesystem::remove_all(caminho, e);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    std::filesystem::path caminho;
};

#endif
