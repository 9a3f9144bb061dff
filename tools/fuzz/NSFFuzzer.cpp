// libFuzzer target: any bytes as NSF text compile or are refused with counted errors, never
// crashing or ending the program; what compiles writes binary shaders that read back the same.
#include "NSFFuzzInput.h"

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
    if (stSize > 1u << 18)
        return 0;
    bool bConsistent = true;
    nsffuzz::CompileText(pucData, stSize, bConsistent);
    if (!bConsistent)
        std::abort();
    return 0;
}
