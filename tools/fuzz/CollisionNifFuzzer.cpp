// libFuzzer target: collision data from an untrusted NIF is loaded, tested
// against a moving capsule, picked and shown without a fault.
#include "CollisionFuzzInput.h"

#include "engine/collision/NiCollisionLibrary.h"
#include "engine/system/NiStaticDataManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiCollisionLibraryStartup();
    NiStartUpEngine(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize > 1u << 20)
        return 0;
    collisionfuzz::Run(pucData, stSize);
    return 0;
}
