// libsodium, loaded at the first copy sealed with a password or opened with one, instead of with the program.
#pragma once

#include "libraries/LoadedLibrary.h"

#include <sodium.h>

#define KEVRA1_SODIUM_FUNCTIONS(F)                                                                                     \
    F(sodium_init)                                                                                                     \
    F(sodium_memzero)                                                                                                  \
    F(randombytes_buf)                                                                                                 \
    F(crypto_pwhash)                                                                                                   \
    F(crypto_secretstream_xchacha20poly1305_init_push)                                                                 \
    F(crypto_secretstream_xchacha20poly1305_push)                                                                      \
    F(crypto_secretstream_xchacha20poly1305_init_pull)                                                                 \
    F(crypto_secretstream_xchacha20poly1305_pull)

struct SodiumFunctions
{
    static constexpr const char* Name = "sodium";
    static constexpr int SoVersion = 23;
    static constexpr const char* ShownName = "libsodium";
    static constexpr const char* Package = "libsodium23";

    KEVRA1_SODIUM_FUNCTIONS(KEVRA1_LIBRARY_FUNCTION)

    // Every function found; null, from the first call on, when libsodium cannot be loaded.
    static const SodiumFunctions* load() { return LoadedLibrary::functions<SodiumFunctions>(); }
    // "falta la biblioteca libsodium (paquete libsodium23)"
    static QString missing() { return LoadedLibrary::missing<SodiumFunctions>(); }
    void resolve(LoadedLibrary& library) { KEVRA1_SODIUM_FUNCTIONS(KEVRA1_LIBRARY_RESOLVE) }
};
