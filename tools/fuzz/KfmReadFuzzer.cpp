// libFuzzer target: NiKFMTool::LoadFile on any bytes (both forms) must return a result code
// without crashing, the loaded animation set must answer every query, and an actor manager
// over a fixed model must walk its transitions.
#include "KfmActorDrive.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiMemStream.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiAnimationLibraryStartup();
    NiStartUpEngine(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize > 1u << 20)
        return 0;
    NiMemStream kStream(pucData, static_cast<unsigned int>(stSize));
    NiKFMToolPtr spTool = new NiKFMTool;
    unsigned int uiRC = spTool->LoadFile(kStream, static_cast<unsigned int>(stSize), "data\\animations\\fuzz.kfm");
    spTool->GetFullModelPath();
    uint32_t* puiIDs = nullptr;
    unsigned int uiCount = 0;
    spTool->GetSequenceIDs(puiIDs, uiCount);
    for (unsigned int i = 0; i < uiCount; i++)
    {
        NiFixedString kName = spTool->GetFullKFFilename(puiIDs[i]);
        for (unsigned int j = 0; j < uiCount; j++)
            spTool->IsValidChain(puiIDs[i], puiIDs[j]);
    }
    NiMemFree(puiIDs);
    if (uiRC == NiKFMTool::KFM_SUCCESS)
        kfmfuzz::DriveActor(spTool);
    return 0;
}
