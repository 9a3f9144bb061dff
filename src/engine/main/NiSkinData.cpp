#include "engine/main/NiSkinData.h"

#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiStream.h"

NiImplementRTTI(NiSkinData, NiObject);
NiImplementCreateObject(NiSkinData);

namespace
{
// Reads 13 floats (52 bytes): the rotation row by row, the translation, then the scale. Entry
// af[5], for example, goes to row 1, column 2.
void LoadTransform(NiStream& kStream, NiTransform& kT)
{
    float af[9];
    NiStreamLoadBinary(kStream, af, 9);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            kT.m_Rotate.SetEntry(r, c, af[3 * r + c]);
    NiStreamLoadBinary(kStream, &kT.m_Translate.x, 3);
    NiStreamLoadBinary(kStream, kT.m_fScale);
}

// The order written here must stay that of LoadTransform.
void SaveTransform(NiStream& kStream, const NiTransform& kT)
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            NiStreamSaveBinary(kStream, kT.m_Rotate.GetEntry(r, c));
    NiStreamSaveBinary(kStream, &kT.m_Translate.x, 3);
    NiStreamSaveBinary(kStream, kT.m_fScale);
}
} // namespace

NiSkinData::NiSkinData() : m_pkBoneData(nullptr), m_uiBones(0)
{
    m_kRootParentToSkin.MakeIdentity();
}

NiSkinData::NiSkinData(unsigned int uiBones, BoneRecord* pkBoneData, const NiTransform& kRootParentToSkin)
    : m_kRootParentToSkin(kRootParentToSkin), m_pkBoneData(pkBoneData), m_uiBones(uiBones)
{}

NiSkinData::~NiSkinData()
{
    // The weight arrays are reached through the bone records, so they go before the bone array.
    FreeBoneWeights();
    delete[] m_pkBoneData;
}

// Clears the pointers but leaves m_usVerts as it was, so a bone can have a vertex count and no
// array; readers must test the pointer.
void NiSkinData::FreeBoneWeights()
{
    for (unsigned int i = 0; m_pkBoneData && i < m_uiBones; i++)
    {
        NiMemFree(m_pkBoneData[i].m_pkBoneVertData);
        m_pkBoneData[i].m_pkBoneVertData = nullptr;
    }
}

void NiSkinData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    LoadTransform(kStream, m_kRootParentToSkin);
    uint32_t uiBones = 0;
    NiStreamLoadBinary(kStream, uiBones);
    // The link stands between the bone count and the flag, and has to be read even if unused or
    // the later fields shift.
    if (kStream.GetFileVersion() <= NI_STREAM_VERSION(10, 1, 0, 100))
        kStream.ReadLinkID();
    uint8_t ucHasWeights = 0;
    NiStreamLoadBinary(kStream, ucHasWeights);
    // A bone record takes at least 70 bytes.
    if (uiBones == 0 || !kStream.CheckArraySize(uiBones, 70))
        return;
    // The 70 bytes checked above are 52 of transform, 16 of bound and 2 of vertex count.
    m_pkBoneData = new BoneRecord[uiBones];
    // Set before the records are filled: a load that stops early still leaves a count matching the
    // array, with null weight pointers in the unread records.
    m_uiBones = uiBones;
    for (unsigned int i = 0; i < m_uiBones && !kStream.HasFailed(); i++)
    {
        BoneRecord& kBone = m_pkBoneData[i];
        LoadTransform(kStream, kBone.m_kSkinToBone);
        NiPoint3 kCenter;
        float fRadius = 0.0f;
        NiStreamLoadBinary(kStream, &kCenter.x, 3);
        NiStreamLoadBinary(kStream, fRadius);
        kBone.m_kBound.SetCenterAndRadius(kCenter, fRadius);
        NiStreamLoadBinary(kStream, kBone.m_usVerts);
        if (!ucHasWeights || kBone.m_usVerts == 0)
            continue;
        // A weight takes 6 bytes in the file, a 2-byte index and a 4-byte float. The struct in
        // memory is usually padded, so entries are read field by field.
        if (!kStream.CheckArraySize(kBone.m_usVerts, 6))
            return;
        kBone.m_pkBoneVertData = static_cast<VertexWeight*>(NiMemAlloc(sizeof(VertexWeight) * kBone.m_usVerts));
        for (unsigned short j = 0; j < kBone.m_usVerts; j++)
        {
            NiStreamLoadFields(kStream, kBone.m_pkBoneVertData[j].m_usVert, kBone.m_pkBoneVertData[j].m_fWeight);
        }
    }
}

void NiSkinData::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
    if (kStream.GetFileVersion() <= NI_STREAM_VERSION(10, 1, 0, 100))
        m_spSkinPartition = kStream.GetObjectFromLinkID(&NiSkinPartition::ms_RTTI);
}

bool NiSkinData::RegisterStreamables(NiStream& kStream)
{
    return NiObject::RegisterStreamables(kStream);
}

void NiSkinData::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    SaveTransform(kStream, m_kRootParentToSkin);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiBones));
    // The first bone's array decides the flag for the whole skin.
    bool bWeights = m_uiBones && m_pkBoneData[0].m_pkBoneVertData;
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(bWeights ? 1 : 0));
    for (unsigned int i = 0; i < m_uiBones; i++)
    {
        const BoneRecord& kBone = m_pkBoneData[i];
        SaveTransform(kStream, kBone.m_kSkinToBone);
        NiStreamSaveBinary(kStream, &kBone.m_kBound.GetCenter().x, 3);
        NiStreamSaveBinary(kStream, kBone.m_kBound.GetRadius());
        NiStreamSaveBinary(kStream, static_cast<uint16_t>(kBone.m_usVerts));
        if (!bWeights)
            continue;
        for (unsigned short j = 0; j < kBone.m_usVerts; j++)
        {
            // With the flag set, the reader expects a weight for each counted vertex, so a bone
            // without an array writes zeros: 3 vertices give 18 zero bytes.
            const VertexWeight* pk = kBone.m_pkBoneVertData;
            NiStreamSaveFields(kStream, static_cast<uint16_t>(pk ? pk[j].m_usVert : 0), pk ? pk[j].m_fWeight : 0.0f);
        }
    }
}

bool NiSkinData::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiSkinData* pk = static_cast<NiSkinData*>(pkObject);
    if (!(m_kRootParentToSkin == pk->m_kRootParentToSkin) || m_uiBones != pk->m_uiBones)
        return false;
    for (unsigned int i = 0; i < m_uiBones; i++)
    {
        const BoneRecord& a = m_pkBoneData[i];
        const BoneRecord& b = pk->m_pkBoneData[i];
        if (!(a.m_kSkinToBone == b.m_kSkinToBone) || a.m_kBound.GetCenter() != b.m_kBound.GetCenter() ||
            a.m_kBound.GetRadius() != b.m_kBound.GetRadius() || a.m_usVerts != b.m_usVerts)
            return false;
        // Both arrays must be present or both absent; the loop below tests only the first and
        // would otherwise read through a null pointer.
        if ((a.m_pkBoneVertData == nullptr) != (b.m_pkBoneVertData == nullptr))
            return false;
        for (unsigned short j = 0; a.m_pkBoneVertData && j < a.m_usVerts; j++)
            if (a.m_pkBoneVertData[j].m_usVert != b.m_pkBoneVertData[j].m_usVert ||
                a.m_pkBoneVertData[j].m_fWeight != b.m_pkBoneVertData[j].m_fWeight)
                return false;
    }
    return true;
}
