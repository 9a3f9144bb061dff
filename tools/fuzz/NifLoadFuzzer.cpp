// libFuzzer target: NiStream::Load from memory must fail cleanly on any input.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiMainSDM.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiPortalLibraryStartup();
    NiAnimationLibraryStartup();
    NiStartUpEngine(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize > 1u << 20)
        return 0;
    NiStream kStream;
    if (kStream.Load(reinterpret_cast<const char*>(pucData), static_cast<int>(stSize)))
    {
        // Walk what was loaded as the game does after a load.
        for (unsigned int i = 0; i < kStream.GetObjectCount(); i++)
        {
            NiAVObject* pkObject = NiDynamicCast(NiAVObject, kStream.GetObjectAt(i));
            if (pkObject)
                pkObject->Update(0.0f);
        }
    }
    return 0;
}
