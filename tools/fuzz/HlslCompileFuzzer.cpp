// libFuzzer target: the HLSL compiler on any source, for every profile; it must give a program
// or a positioned error, never crash, hang or exhaust the stack.
#include <cstdlib>

#include "HlslFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    bool compiled = false;
    if (!HlslFuzzOne(data, size, &compiled))
        std::abort();
    return 0;
}
