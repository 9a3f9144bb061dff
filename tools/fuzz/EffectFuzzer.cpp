// libFuzzer target: effects from any source, every pass begun; an effect or a positioned error,
// never a crash, hang or exhausted stack.
#include <cstdlib>

#include "EffectFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    bool made = false;
    if (!EffectFuzzOne(data, size, &made))
        std::abort();
    return 0;
}
