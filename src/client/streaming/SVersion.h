#pragma once
// The version of the world's binary files: major then minor, compared major first.
#include <cstdint>

struct SVersion
{
    int32_t major = 0;
    int32_t minor = 0;

    friend bool operator==(const SVersion& a, const SVersion& b) { return a.major == b.major && a.minor == b.minor; }
    friend bool operator<(const SVersion& a, const SVersion& b)
    {
        return a.major < b.major || (a.major == b.major && a.minor < b.minor);
    }
    friend bool operator>(const SVersion& a, const SVersion& b) { return b < a; }
    friend bool operator<=(const SVersion& a, const SVersion& b) { return !(b < a); }
};
