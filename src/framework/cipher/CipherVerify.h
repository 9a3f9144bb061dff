#pragma once
// The cipher's checks are verifications of the network framework: a failed one writes the
// failure report and ends the process.
#include "framework/cipher/CryptNamespace.h"

namespace crypt {
[[noreturn]] void CipherVerifyFailed(const char* expression, const char* file, int line, const char* function, const char* text);
}

#define CIPHER_VERIFY(expr) \
    do { if (!(expr)) ::crypt::CipherVerifyFailed(#expr, __FILE__, __LINE__, __func__, nullptr); } while (0)
#define CIPHER_VERIFY_TEXT(expr, text) \
    do { if (!(expr)) ::crypt::CipherVerifyFailed(#expr, __FILE__, __LINE__, __func__, text); } while (0)
