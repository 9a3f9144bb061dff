#pragma once
// What the particle fuzzer does with one input, shared with the test that replays its corpus:
// the NIF is loaded, each particle system found is cloned, both are updated a few steps on a
// fixed clock, and the clone is saved again.
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/particle/NiParticleSystem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace particlefuzz
{
inline void FindSystems(NiAVObject* pkObject, std::vector<NiParticleSystem*>& kOut, unsigned int uiDepth)
{
    if (!pkObject || uiDepth > 64)
        return;
    if (NiParticleSystem* pk = NiDynamicCast(NiParticleSystem, pkObject))
        kOut.push_back(pk);
    if (NiNode* pkNode = NiDynamicCast(NiNode, pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            FindSystems(pkNode->GetAt(i), kOut, uiDepth + 1);
}

// True when the input loaded.
inline bool Run(const uint8_t* pucData, size_t stSize)
{
    NiStream kStream;
    if (!kStream.Load(reinterpret_cast<const char*>(pucData), static_cast<int>(stSize)))
        return false;
    std::vector<NiObjectPtr> kKeep;
    for (unsigned int i = 0; i < kStream.GetObjectCount(); i++)
    {
        NiAVObject* pkRoot = NiDynamicCast(NiAVObject, kStream.GetObjectAt(i));
        if (!pkRoot)
            continue;
        std::vector<NiParticleSystem*> kSystems;
        FindSystems(pkRoot, kSystems, 0);
        for (NiParticleSystem* pkSystem : kSystems)
        {
            NiObjectPtr spClone = pkSystem->Clone();
            NiParticleSystem* pkClone = NiDynamicCast(NiParticleSystem, static_cast<NiObject*>(spClone));
            for (int iStep = 0; iStep < 4; iStep++)
            {
                const float fTime = 0.125f * static_cast<float>(iStep);
                pkRoot->Update(fTime);
                if (pkClone)
                    pkClone->Update(fTime);
            }
            if (pkClone)
            {
                NiStream kSave;
                kSave.InsertObject(pkClone);
                char* pcBuffer = nullptr;
                int iSize = 0;
                if (kSave.Save(pcBuffer, iSize))
                    NiMemFree(pcBuffer);
            }
            kKeep.push_back(spClone);
        }
    }
    return true;
}
} // namespace particlefuzz
