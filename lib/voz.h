#ifndef VELTRANE_VOZ_H
#define VELTRANE_VOZ_H

// The game's voice: the sound device, opened once, and the one clip it is saying. Playing never
// waits: the sound library mixes on a thread of its own, and the game only starts and stops clips.

#include <SFML/Audio.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "sfml.h"

class Voz {
public:
    // Opens the sound device, once: true when the game can speak. Without one (a server, a remote
    // session, a test machine) the game plays silently and says so in one line: SFML, OpenAL and
    // ALSA would otherwise each fill standard error with their own complaints, on every call. What
    // they say while the device is opened is therefore dropped; a device that works says nothing.
    bool abre()
    {
        if (tentada)
            return som.has_value();
        tentada = true;
        sfml::folgaDoSom();
        std::ostringstream dito;
        {
            const Mudo mudo;
            std::streambuf* antes = sf::err().rdbuf(dito.rdbuf());
            vazio = std::make_unique<sf::SoundBuffer>();
            if (sfml::silencio(*vazio))
                som.emplace(*vazio);
            if (!dito.str().empty() || !som) {
                // Undone while everything is still muted: these, too, complain without a device.
                som.reset();
                vazio.reset();
            }
            sf::err().rdbuf(antes);
        }
        if (!som)
            std::cerr << "veltrane: no sound device could be opened, so the game plays without its voice.\n";
        return som.has_value();
    }

    bool aberta() const { return som.has_value(); }

    // Says a clip from its start; whatever was being said stops.
    void diz(const sf::SoundBuffer& clipe)
    {
        if (!som)
            return;
        som->stop();
        som->setBuffer(clipe);
        som->play();
    }

    // Stops whatever is being said.
    void cala()
    {
        if (som)
            som->stop();
    }

    // Whether a clip is being said right now.
    bool falando() const { return som && som->getStatus() == sf::Sound::Status::Playing; }

private:
    // Standard error sent to nowhere while it lives: the libraries under SFML write there directly.
    class Mudo {
    public:
        Mudo()
        {
            std::fflush(stderr);
#ifdef _WIN32
            guardado = ::_dup(2);
            const int nulo = ::_open("NUL", _O_WRONLY);
            if (nulo >= 0) {
                ::_dup2(nulo, 2);
                ::_close(nulo);
            }
#else
            guardado = ::dup(2);
            const int nulo = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (nulo >= 0) {
                ::dup2(nulo, 2);
                ::close(nulo);
            }
#endif
        }
        ~Mudo()
        {
            std::fflush(stderr);
            if (guardado < 0)
                return;
#ifdef _WIN32
            ::_dup2(guardado, 2);
            ::_close(guardado);
#else
            ::dup2(guardado, 2);
            ::close(guardado);
#endif
        }
        Mudo(const Mudo&) = delete;
        Mudo& operator=(const Mudo&) = delete;

    private:
        int guardado = -1;
    };

    bool tentada = false;
    // A moment of silence, the first buffer made: it keeps the device open for the whole game, and
    // the player is made with it (SFML 3 has no player without a buffer).
    std::unique_ptr<sf::SoundBuffer> vazio;
    std::optional<sf::Sound> som;
};

#endif
