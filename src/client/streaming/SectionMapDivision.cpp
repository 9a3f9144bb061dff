#include "client/streaming/SectionMapDivision.h"

#include "client/util/Assert.h"
#include "engine/main/NiNode.h"

int32_t CSectionMapDivision::GetFloorStyle(int32_t layerIndex) const
{
    if (layerIndex < 0 || layerIndex >= static_cast<int32_t>(m_terrainLayerFloorStyles.size()))
        return 0;
    const int32_t style = m_terrainLayerFloorStyles[static_cast<size_t>(layerIndex)];
    return style >= 0 && style < TFS_SIZE ? style : 0;
}

int32_t CSectionMapDivision::GetQuadTreeDepth(int32_t n)
{
    int64_t b = 4;
    int32_t d = 0;
    while (b < n)
    {
        b *= 4;
        ++d;
    }
    return d;
}

void CSectionMapDivision::InsertIntoQuadTree(NiNode* node, NiAVObject* object, const NiPoint3& point,
                                             const float square[4], int32_t depth)
{
    if (!node || !object)
        return;
    if (depth <= 0)
    {
        node->AttachChild(object);
        return;
    }
    const float cx = (square[0] + square[1]) * 0.5f, cy = (square[2] + square[3]) * 0.5f;
    const bool left = point.x < cx, low = point.y < cy;
    const char* name = left ? (low ? "_11" : "_10") : (low ? "_01" : "_00");
    NiNode* child = nullptr;
    for (unsigned int i = 0; i < node->GetArrayCount() && !child; ++i)
    {
        NiAVObject* at = node->GetAt(i);
        if (at && NiIsKindOf(NiNode, at) && at->GetName() == NiFixedString(name))
            child = static_cast<NiNode*>(at);
    }
    if (!child)
    {
        child = new NiNode;
        child->SetName(name);
        node->AttachChild(child);
    }
    const float sub[4] = {left ? square[0] : cx, left ? cx : square[1], low ? square[2] : cy, low ? cy : square[3]};
    InsertIntoQuadTree(child, object, point, sub, depth - 1);
}
