/*
 * Makes a group of scene classes known to NiStream by name and runs the static set-up of the two
 * classes here that need it. One table drives both registration and removal, so an entry added to
 * it is covered at start-up and at shutdown.
 */
#include "engine/main/NiSceneNodeSDM.h"

#include "engine/main/NiAlphaAccumulator.h"
#include "engine/main/NiBSPNode.h"
#include "engine/main/NiBillboardNode.h"
#include "engine/main/NiLODNode.h"
#include "engine/main/NiRangeLODData.h"
#include "engine/main/NiRenderListProcessor.h"
#include "engine/main/NiScreenLODData.h"
#include "engine/main/NiSortAdjustNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiSwitchNode.h"
#include "engine/main/NiTextureEffect.h"

namespace
{
struct SceneNodeLoader
{
    const char* m_pcName;
    NiStream::CreateFunction m_pfnCreate;
};

// NiClusterAccumulator shares the create function of NiAlphaAccumulator, so a stream that names
// the former gets an object of the latter.
const SceneNodeLoader g_akSceneNodeLoaders[] = {
    {"NiAlphaAccumulator", NiAlphaAccumulator::CreateObject},
    {"NiClusterAccumulator", NiAlphaAccumulator::CreateObject},
    {"NiBillboardNode", NiBillboardNode::CreateObject},
    {"NiBSPNode", NiBSPNode::CreateObject},
    {"NiLODNode", NiLODNode::CreateObject},
    {"NiRangeLODData", NiRangeLODData::CreateObject},
    {"NiScreenLODData", NiScreenLODData::CreateObject},
    {"NiSortAdjustNode", NiSortAdjustNode::CreateObject},
    {"NiSwitchNode", NiSwitchNode::CreateObject},
    {"NiTextureEffect", NiTextureEffect::CreateObject},
};
} // namespace

void NiSceneNodeClassesInit()
{
    for (const SceneNodeLoader& kEntry : g_akSceneNodeLoaders)
        NiStream::RegisterLoader(kEntry.m_pcName, kEntry.m_pfnCreate);
    NiTextureEffect::_SDMInit();
    NiRenderListProcessor::_SDMInit();
}

void NiSceneNodeClassesShutdown()
{
    // Shutdown runs in the reverse order of NiSceneNodeClassesInit: the render list processor goes
    // before the texture effect, and the loaders go last.
    NiRenderListProcessor::_SDMShutdown();
    NiTextureEffect::_SDMShutdown();
    for (const SceneNodeLoader& kEntry : g_akSceneNodeLoaders)
        NiStream::UnregisterLoader(kEntry.m_pcName);
}
