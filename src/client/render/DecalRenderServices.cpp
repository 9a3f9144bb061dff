#include "client/render/DecalRenderServices.h"

#include "client/render/SceneUtil.h"

#include "client/render/RenderServices.h"
#include "client/render/SceneRenderServices.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStringExtraData.h"

#include <cctype>
#include <cstring>
#include <map>
#include <string>

// ---- CTriShapeData

NiImplementRTTI(CTriShapeData, NiTriShapeData);

CTriShapeData::CTriShapeData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                             NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                             unsigned short usTriangles, unsigned short* pusTriList)
    : NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usNumTextureSets, usNBTMode, usTriangles,
                     pusTriList)
{}

CTriShapeData::~CTriShapeData()
{
    // The buffers are the owner's: the engine data forgets them before it frees its arrays.
    m_pkVertex = nullptr;
    m_pkNormal = nullptr;
    m_pkColor = nullptr;
    m_pkTexture = nullptr;
    m_pusTriList = nullptr;
}

// ---- floor tags

namespace
{
bool DecalObjectHasTag(const NiAVObject* object, const char* tag)
{
    for (unsigned int i = 0; i < object->GetExtraDataSize(); ++i)
    {
        const NiStringExtraData* text = NiDynamicCast(NiStringExtraData, object->GetExtraDataAt(i));
        if (!text)
            continue;
        const char* value = text->GetValue();
        if (value && std::strstr(value, tag))
            return true;
    }
    return false;
}
} // namespace

bool HasStringExtraDataTag(const NiAVObject* object, const char* tag)
{
    if (!object || !tag || !tag[0])
        return false;
    if (DecalObjectHasTag(object, tag))
        return true;
    const NiNode* parent = object->GetParent();
    if (!parent)
        return false;
    if (DecalObjectHasTag(parent, tag))
        return true;
    const NiNode* grandparent = parent->GetParent();
    return grandparent && grandparent->GetChildCount() == 1 && DecalObjectHasTag(grandparent, tag);
}
