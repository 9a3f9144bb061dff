#include "client/render/SceneRenderServices.h"

#include "client/render/RenderServices.h"
#include "client/render/ShaderSelection.h"
#include "client/util/Assert.h"
#include "engine/animation/NiActorManager.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTimeController.h"

#include <atomic>
#include <cctype>
#include <map>
#include <string>

// The list add alone, which the background models call from their visibility hook.
void CRenderer::AddForceAlphaObject(NiAVObject* object, bool ignoreColours, float alpha, bool flag)
{
    if (!object)
        return;
    SForceAlphaEntry entry;
    entry.object = object;
    entry.alpha = alpha;
    entry.flag = flag;
    entry.ignoreColours = ignoreColours;
    m_spSceneLists->forceAlpha.push_back(entry);
}

namespace
{
std::atomic<uint32_t> g_alphaShaderRemovals{0};
} // namespace

void SetAlphaShaderRecursive(NiAVObject* node, const SAlphaShaderSettings& settings)
{
    if (!node)
        return;
    const bool off = settings.alpha == 0.0f && settings.reference == 0.0f;
    if (off)
        g_alphaShaderRemovals.fetch_add(1, std::memory_order_relaxed);
    // Off: the model goes back to its default shaders; else it fades with the plain alpha ones.
    SetAlphaShaderRecursive(node, settings.ignoreColours, !off, false);
}

uint32_t GetAlphaShaderRemovalCount()
{
    return g_alphaShaderRemovals.load(std::memory_order_relaxed);
}
