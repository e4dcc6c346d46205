# Cross-compiling for 64-bit Windows as mingw-w64-x86_64.cmake does, with MinGW-w64's POSIX-threads
# compilers (package g++-mingw-w64-x86-64-posix): GCC 12's win32-threads C++ library has no
# std::thread or std::mutex, which OpenAL Soft needs. Only OpenAL32.dll is built with these; its
# C interface is all the game sees, so the two C++ libraries never meet.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
