// libFuzzer target: any bytes as one kind of the streaming's world files, chosen when the
// target is built (STREAMING_FUZZ_KIND, StreamingFuzzDrive.h).
#include "StreamingFuzzDrive.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* fault = streamingfuzz::Drive(STREAMING_FUZZ_KIND, data, size))
    {
        std::fprintf(stderr, "streaming file %d: %s\n", STREAMING_FUZZ_KIND, fault);
        std::abort();
    }
    return 0;
}
