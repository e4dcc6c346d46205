#ifndef VELTRANE_TESTS_PNG_H
#define VELTRANE_TESTS_PNG_H

// A PNG file written byte by byte, of any size, without decoding or encoding a single pixel.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// A black picture of largura x altura pixels, one bit per pixel: a file of a few kilobytes even for
// 10000x10000 pixels, which a decoder turns into largura * altura * 4 bytes.
inline std::string pngPreto(unsigned largura, unsigned altura)
{
    const std::size_t linha = 1 + (largura + 7) / 8;  // the filter byte, then the row's bits
    std::vector<unsigned char> cru(linha * altura, 0);
    uLongf tamanho = compressBound(cru.size());
    std::vector<unsigned char> comprimido(tamanho);
    compress2(comprimido.data(), &tamanho, cru.data(), cru.size(), 9);
    comprimido.resize(tamanho);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    const auto grande = [](std::string& s, std::uint32_t v) {
        for (int k = 3; k >= 0; k--)
            s += static_cast<char>(v >> (8 * k) & 0xff);
    };
    const auto bloco = [&](const char* tipo, const std::string& dados) {
        grande(png, dados.size());
        const std::string corpo = tipo + dados;
        png += corpo;
        grande(png, crc32(0, reinterpret_cast<const Bytef*>(corpo.data()), corpo.size()));
    };
    std::string ihdr;
    grande(ihdr, largura);
    grande(ihdr, altura);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
    bloco("IHDR", ihdr);
    bloco("IDAT", std::string(comprimido.begin(), comprimido.end()));
    bloco("IEND", "");
    return png;
}

#endif
