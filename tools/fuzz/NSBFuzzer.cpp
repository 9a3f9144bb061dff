// libFuzzer target: any bytes as a binary shader file are read or refused without crashing; a
// file that reads writes and reads back the same.
#include "NSBFuzzInput.h"

#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize > 1u << 20)
        return 0;
    bool bConsistent = true;
    nsbfuzz::ReadShaderFile(pucData, stSize, bConsistent);
    if (!bConsistent)
        std::abort();
    return 0;
}
