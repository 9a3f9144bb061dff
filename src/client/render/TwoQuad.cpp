/*
 * Stores each record as a raw byte copy under the key "twoQuad" and hands back typed pointers into
 * that copy. Attaching picks the record's static type, which fixes how many bytes are kept;
 * finding checks the extra data's class and size first, and the background mesh lookup then builds
 * on the general one.
 */
#include "client/render/TwoQuad.h"

#include "engine/main/NiObjectNET.h"

#include <cstring>

NiImplementRTTI(CTwoQuadExtraData, NiBinaryExtraData);

CTwoQuadExtraData::CTwoQuadExtraData(const CTwoQuad& record)
    : NiBinaryExtraData(sizeof(record), reinterpret_cast<const char*>(&record))
{}

CTwoQuadExtraData::CTwoQuadExtraData(const CTwoQuadBgMesh& record)
    : NiBinaryExtraData(sizeof(record), reinterpret_cast<const char*>(&record))
{}

// A clone must be of this class too: FindTwoQuad casts to it and would give null for plain binary
// extra data.
NiObject* CTwoQuadExtraData::CreateClone(NiCloningProcess& kCloning)
{
    CTwoQuadExtraData* pkClone = new CTwoQuadExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

namespace
{
template <class Record>
void TwoQuadAttach(NiObjectNET* object, const Record& record)
{
    if (!object)
        return;
    object->RemoveExtraData("twoQuad");
    object->AddExtraData("twoQuad", new CTwoQuadExtraData(record));
}
} // namespace

void AttachTwoQuad(NiObjectNET* object, const CTwoQuad& record)
{
    TwoQuadAttach(object, record);
}

void AttachTwoQuad(NiObjectNET* object, const CTwoQuadBgMesh& record)
{
    TwoQuadAttach(object, record);
}

const CTwoQuad* FindTwoQuad(const NiObjectNET* object, unsigned int* size)
{
    const CTwoQuadExtraData* data =
        object ? NiDynamicCast(CTwoQuadExtraData, object->GetExtraData("twoQuad")) : nullptr;
    if (!data || !data->GetValue() || data->GetSize() < sizeof(CTwoQuad))
        return nullptr;
    if (size)
        *size = data->GetSize();
    // The bytes were copied from a record of this class into memory of the allocator's alignment.
    return reinterpret_cast<const CTwoQuad*>(data->GetValue());
}

const CTwoQuadBgMesh* FindTwoQuadBgMesh(const NiObjectNET* object)
{
    unsigned int size = 0;
    const CTwoQuad* record = FindTwoQuad(object, &size);
    // FindTwoQuad accepts any size from sizeof(CTwoQuad) up, so the exact size and the type are
    // both tested before the downcast exposes modelRootNode.
    if (!record || size != sizeof(CTwoQuadBgMesh) || record->type != CTwoQuadBase::TWO_QUAD_BG_MESH)
        return nullptr;
    return static_cast<const CTwoQuadBgMesh*>(record);
}
