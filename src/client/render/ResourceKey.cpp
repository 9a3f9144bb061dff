/*
 * Folds a text's bytes into one 32-bit number, so that "AB" (0x41, 0x42) gives 0x03004142.
 */
#include "client/render/ResourceKey.h"

uint32_t CResourceKey::Hash(const std::string& text)
{
    uint32_t a = 0;
    uint32_t x = 0;
    for (char ch : text)
    {
        const uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)));
        a = ((a << 8) | c) % 0xFFFFFDu;
        x ^= c;
    }
    return a | (x << 24);
}
