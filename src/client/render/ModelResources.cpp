#include "client/render/ModelResources.h"

#include "client/render/SceneRenderServices.h"
#include "client/util/Assert.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiNode.h"

#include <map>
#include <utility>
#include <vector>

CResourceKey::CResourceKey(const char* text) : m_text(text ? text : ""), m_hash(Hash(m_text))
{}

CResourceKey::CResourceKey(std::string text) : m_text(std::move(text)), m_hash(Hash(m_text))
{}

uint32_t CResourceKey::Hash(const std::string& text)
{
    uint32_t remainder = 0;
    uint32_t mixed = 0;
    for (char ch : text)
    {
        // Bytes are signed: code-page 949 bytes set every upper bit before the remainder.
        const uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)));
        remainder = ((remainder << 8) | c) % 0xFFFFFDu;
        mixed ^= c;
    }
    return remainder | (mixed << 24);
}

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
    for (const auto& [data, record] : uses)
    {
        if (record.first < record.second)
            return false;
    }
    return true;
}
