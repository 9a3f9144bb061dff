/*
 * Prints a failed cipher check to stderr and ends the process; _Exit skips exit handlers and
 * static destructors, hence the explicit flush.
 */
#include "framework/cipher/CipherVerify.h"

#include <cstdio>
#include <cstdlib>

namespace crypt {

void CipherVerifyFailed(const char* expression, const char* file, int line, const char* function, const char* text)
{
    fprintf(stderr, "Veriy fail\n%s(%d)\r\nFuncName: %s\r\nExpression: %s\r\n%s\n", file, line, function,
            expression, text ? text : "");
    fflush(stderr);
    std::_Exit(0);
}

} // namespace crypt
