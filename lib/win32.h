#ifndef VELTRANE_WIN32_H
#define VELTRANE_WIN32_H

// <windows.h> as the game takes it on Windows, wherever it asks the system itself (files, screens):
// without its min and max macros, which would break std::min and std::max, and without the parts
// of the API the game never uses. Elsewhere it holds nothing.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#endif
