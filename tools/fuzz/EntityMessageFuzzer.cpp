// libFuzzer target: fuzzed entity messages with fuzzed records to a player character and a
// non-player character (tools/fuzz/EntityMessageFuzzInput.h).
#include "fuzz/EntityMessageFuzzInput.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRAVA_HEADLESS", "1", 1);
    NiMainLibraryStartup();
    NiAnimationLibraryStartup();
    NiStartUpEngine(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    entityfuzz::Run(data, size);
    return 0;
}
