// libFuzzer target: particle systems from an untrusted NIF are loaded, cloned, updated a few
// steps and saved without a fault.
#include "ParticleFuzzInput.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/system/NiStaticDataManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiAnimationLibraryStartup();
    NiParticleLibraryStartup();
    NiStartUpEngine(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize > 1u << 20)
        return 0;
    particlefuzz::Run(pucData, stSize);
    return 0;
}
