/*
 * Keeps the scene objects' global switches and passes creation and release of default lights and
 * shared extra data on to the classes that hold them.
 */
#include "client/scene/SceneServices.h"

#include "client/scene/MeshEffect.h"
#include "client/scene/PartSkinnedModel.h"

#include "client/tables/TableUtil.h"
#include "client/zip/ZipManager.h"

#include <tinyxml.h>

namespace
{
bool g_sharedExtraData = false;
uint32_t g_morphNotices = 0;
} // namespace

SSceneObjectSwitches g_sceneObjectSwitches;

void* NotifyPartsSkinnedModelOfMorph(void* owner)
{
    // The owner is only tested for null; it is neither used nor kept.
    if (owner)
        ++g_morphNotices;
    return nullptr;
}
uint32_t GetMorphNoticeCount()
{
    return g_morphNotices;
}

void CreateDefaultLights()
{
    CMeshEffect::CreateDefaultLights();
}
void ReleaseDefaultLights()
{
    CMeshEffect::ReleaseDefaultLights();
}
bool AreDefaultLightsCreated()
{
    // The first light stands for the whole set, so no separate flag is needed.
    return CMeshEffect::GetDefaultLight(0) != nullptr;
}
void CreateSharedExtraData()
{
    CPartSkinnedModel::CreateExtraData();
    g_sharedExtraData = true;
}
void ReleaseSharedExtraData()
{
    CPartSkinnedModel::DestroyExtraData();
    g_sharedExtraData = false;
}
bool IsSharedExtraDataCreated()
{
    return g_sharedExtraData;
}
