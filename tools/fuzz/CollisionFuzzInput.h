#pragma once
// What the collision fuzzer does with one input, shared with the test that
// replays its corpus: the NIF is loaded, every collision data object found
// becomes a collidee of a fixed moving capsule, and the group is tested and
// searched; a ray is picked through each root and each model volume gets its
// debug shapes.
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiPick.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"

#include <cstddef>
#include <cstdint>

namespace collisionfuzz
{
inline int CountingCallback(NiCollisionReport&)
{
    return 0;
}

inline void ShowVolumes(NiAVObject* pkObject, unsigned int uiDepth)
{
    if (!pkObject || uiDepth > 64)
        return;
    if (NiCollisionData* pkData = NiCollisionData::GetCollisionData(pkObject))
    {
        pkData->SetCollideCallback(CountingCallback);
        NiNodePtr spShapes = CreateDebugGeometry(pkData->GetModelABV(), NiColor(1, 1, 1), 1.0f, pkObject);
    }
    if (NiNode* pkNode = NiDynamicCast(NiNode, pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            ShowVolumes(pkNode->GetAt(i), uiDepth + 1);
}

// True when the input loaded.
inline bool Run(const uint8_t* pucData, size_t stSize)
{
    NiStream kStream;
    if (!kStream.Load(reinterpret_cast<const char*>(pucData), static_cast<int>(stSize)))
        return false;

    NiNodePtr spPlayer = new NiNode;
    NiCollisionData* pkPlayer = new NiCollisionData(spPlayer);
    pkPlayer->SetCollisionMode(NiCollisionData::USE_ABV);
    pkPlayer->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkPlayer->SetModelABV(new NiCapsuleBV(0.5f, 1.8f, NiPoint3(0, 0, 1.8f), NiPoint3::UNIT_Z));
    pkPlayer->SetWorldVelocity(NiPoint3(3, 1, -0.5f));
    pkPlayer->SetCollideCallback(CountingCallback);
    spPlayer->Update(0.0f);

    NiCollisionGroup kGroup;
    kGroup.AddCollider(spPlayer, false);
    NiPick kPick;
    kPick.SetReturnNormal(true);
    kPick.SetFrontOnly(false);
    for (unsigned int i = 0; i < kStream.GetObjectCount(); i++)
    {
        NiAVObject* pkObject = NiDynamicCast(NiAVObject, kStream.GetObjectAt(i));
        if (!pkObject)
            continue;
        pkObject->Update(0.0f);
        ShowVolumes(pkObject, 0);
        kGroup.AddCollidee(pkObject, false);
        kPick.SetTarget(pkObject);
        kPick.PickObjects(NiPoint3(0.1f, 0.2f, 100.0f), NiPoint3(0, 0, -1));
    }
    kGroup.UpdateWorldData();
    kGroup.TestCollisions(1.0f);
    kGroup.FindCollisions(1.0f);
    kPick.SetTarget(nullptr);
    return true;
}
} // namespace collisionfuzz
