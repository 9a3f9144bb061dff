/*
 * Gathers the geometries under each added effect into the scene's billboard list; the render step
 * adds the list's size to a running count and empties it.
 */
#include "client/render/SceneRenderServices.h"
#include "client/render/SceneUtil.h"

void CRenderer::AddBillboardEffect(NiAVObject* object)
{
    if (!object || object->GetAppCulled())
        return;
    CObjectList geometries;
    CollectGeometries(object, geometries);
    // The list holds smart pointers, so its geometries stay alive until it is cleared.
    std::vector<NiAVObjectPtr>& list = GetSceneLists().billboardEffects;
    for (NiTListIterator pos = geometries.GetHeadPos(); pos;)
    {
        NiAVObject* geometry = geometries.GetNext(pos);
        if (geometry && !geometry->GetAppCulled())
            list.emplace_back(geometry);
    }
}

void CRenderer::RenderBillboardEffectList()
{
    SSceneLists& lists = GetSceneLists();
    lists.billboardEffectDraws += static_cast<uint32_t>(lists.billboardEffects.size());
    lists.billboardEffects.clear();
}
