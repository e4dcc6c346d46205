#ifndef VELTRANE_TESTS_E2E_H
#define VELTRANE_TESTS_E2E_H

// The real game as a player meets it: the built veltrane runs as a separate process in a virtual X
// display of its own (Xvfb), keys are pressed through the X server (XTest), and what the window
// shows is read back with XGetImage and compared with the picture files in Imagens/ (English) or
// idiomas/CODE/Imagens/ (another language).
//
// The game chooses its language from the environment (lib/idioma.h): every game here starts with
// none of the language variables set, whatever the machine's locale, so that it speaks English,
// unless the scenario sets some itself (JogoReal::ambienteDeIdioma).
//
// Nothing here assumes the machine's speed. Every wait polls the window until the expected screen
// shows, within a generous limit. A key is held for 100 ms: at least two frames at 60 frames per
// second, and never long enough to act twice (a held arrow acts again after 12 frames, a held
// Return after 30; frames never come faster than 60 per second, so 100 ms is at most 6 frames).
//
// Its pieces: e2e_processo.h (processes and files), e2e_comparacao.h (screenshots against the
// picture files), e2e_janela.h (the virtual display and the window), e2e_teclas.h (keys and clicks)
// and e2e_jogo.h (the scenarios' fixture, which plays through all of them).

#include "e2e_jogo.h"

#endif
