/*
 * Decides whether a model tree may be released by comparing, for each geometry data block, how
 * many geometries below the root use it with its reference count; a higher count means a holder
 * outside the tree.
 */
#include "client/render/ModelResources.h"

#include "client/render/SceneRenderServices.h"
#include "client/render/SceneUtil.h"
#include "client/util/Assert.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiNode.h"

#include <map>
#include <utility>
#include <vector>

bool CanReleaseModel(NiAVObject* root)
{
    if (NiGeometry* geometry = NiDynamicCast(NiGeometry, root))
    {
        NiGeometryData* data = geometry->GetModelData();
        if (!data)
            return true;
        KASSERT(0 != data->GetRefCount());
        return data->GetRefCount() <= 1;
    }
    NiNode* node = NiDynamicCast(NiNode, root);
    if (!node)
        return true;
    std::vector<NiGeometry*> geometries;
    CollectChildGeometries(node, geometries);
    // Uses found below the root against the data's reference count: any other holder is a clone
    // (or a cache) outside the root.
    std::map<NiGeometryData*, std::pair<uint32_t, uint32_t>> uses;
    for (NiGeometry* geometry : geometries)
    {
        NiGeometryData* data = geometry->GetModelData();
        if (!data)
            continue;
        std::pair<uint32_t, uint32_t>& record = uses[data];
        ++record.first;
        record.second = data->GetRefCount();
    }
    // Two geometries of the tree sharing one block with a count of 2 give 2 < 2, which passes; a
    // clone that also holds the block raises the count to 3, and 2 < 3 answers false.
    for (const auto& [data, record] : uses)
    {
        if (record.first < record.second)
            return false;
    }
    return true;
}
