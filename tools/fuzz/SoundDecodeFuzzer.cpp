// libFuzzer target: createSound and createStream of any bytes in memory, played and rendered
// on OpenAL Soft's loopback device, must answer with a result and never crash.
#include "SoundDecodeFuzzInput.h"

#include <cstddef>
#include <cstdint>

namespace
{
FMOD::System* g_soundFuzzSystem = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_soundFuzzSystem = SoundDecodeFuzzSystem();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SoundDecodeFuzzOne(g_soundFuzzSystem, data, size);
    return 0;
}
