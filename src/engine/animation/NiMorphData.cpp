/*
 * Owns an array of morph targets, each with its own block of vertex positions, and moves them
 * between memory and streams. SetNumTargets is the one place that allocates, so cloning and
 * loading both call it first and then fill the blocks it made. The target count and the vertex
 * count therefore always describe the arrays in use. Loading branches on the file version, and
 * older files that store weight keys go through LoadLegacyTarget, while saving writes a single
 * layout.
 */
#include "engine/animation/NiMorphData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstdio>
#include <cstring>

using K = NiAnimationKey;

NiImplementRTTI(NiMorphData, NiObject);
NiImplementCreateObject(NiMorphData);

NiMorphData::NiMorphData()
    : m_uiNumTargets(0), m_uiNumVertsPerTarget(0), m_bRelativeTargets(false), m_pkTargets(nullptr)
{}

NiMorphData::~NiMorphData()
{
    // Each MorphTarget destructor frees its own vertex block, so deleting the array releases
    // everything.
    delete[] m_pkTargets;
}

void NiMorphData::SetNumTargets(unsigned int uiNumTargets, unsigned int uiNumVertsPerTarget)
{
    // Old targets are dropped even when the counts do not change, so pointers obtained from
    // GetTarget or GetTargetVerts are invalid after this call.
    delete[] m_pkTargets;
    m_pkTargets = nullptr;
    m_uiNumTargets = uiNumTargets;
    m_uiNumVertsPerTarget = uiNumVertsPerTarget;
    // With no targets the array pointer stays null; the accessors test the index against the count
    // before they touch it.
    if (uiNumTargets == 0)
        return;
    m_pkTargets = new MorphTarget[uiNumTargets];
    for (unsigned int i = 0; i < uiNumTargets; i++)
    {
        m_pkTargets[i].m_pkTargetVerts = new NiPoint3[uiNumVertsPerTarget];
        for (unsigned int v = 0; v < uiNumVertsPerTarget; v++)
            m_pkTargets[i].m_pkTargetVerts[v] = NiPoint3(0, 0, 0);
    }
}

const NiFixedString& NiMorphData::GetTargetName(unsigned int uiIndex) const
{
    // The result is returned by reference, so the empty name for a bad index has to outlive the
    // call.
    static const NiFixedString s_kNone;
    return uiIndex < m_uiNumTargets ? m_pkTargets[uiIndex].m_kName : s_kNone;
}

NiImplementCreateClone(NiMorphData);

void NiMorphData::CopyMembers(NiMorphData* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    pkDest->SetNumTargets(m_uiNumTargets, m_uiNumVertsPerTarget);
    pkDest->m_bRelativeTargets = m_bRelativeTargets;
    for (unsigned int i = 0; i < m_uiNumTargets; i++)
    {
        MorphTarget& kDest = pkDest->m_pkTargets[i];
        const MorphTarget& kSource = m_pkTargets[i];
        // The destination was just sized from the same counts, so both blocks have equal length.
        memcpy(kDest.m_pkTargetVerts, kSource.m_pkTargetVerts, sizeof(NiPoint3) * m_uiNumVertsPerTarget);
        kDest.m_kName = kSource.m_kName;
        kDest.m_fLegacyWeight = kSource.m_fLegacyWeight;
        // Copies the smart pointer, so source and clone share one legacy interpolator, whereas the
        // vertices are duplicated.
        kDest.m_spLegacyInterpolator = kSource.m_spLegacyInterpolator;
    }
}

void NiMorphData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    uint32_t uiNumTargets = 0, uiNumVerts = 0;
    uint8_t ucRelative = 0;
    NiStreamLoadFields(kStream, uiNumTargets, uiNumVerts, ucRelative);
    // Every target holds its positions and at least a four-byte field: the counts must fit in
    // what is left of the file (the first check keeps the second's element size in range).
    if (!kStream.CheckArraySize(uiNumVerts, sizeof(float) * 3) ||
        !kStream.CheckArraySize(uiNumTargets, uiNumVerts * 12u + 4u))
        return;
    SetNumTargets(uiNumTargets, uiNumVerts);
    m_bRelativeTargets = ucRelative == 1;
    uint32_t uiVersion = kStream.GetFileVersion();
    // The failure test stops the loop at the first bad target; the remaining ones keep their zero
    // positions.
    for (unsigned int i = 0; i < m_uiNumTargets && !kStream.HasFailed(); i++)
    {
        MorphTarget& kTarget = m_pkTargets[i];
        if (uiVersion >= NI_STREAM_VERSION(10, 1, 0, 104))
        {
            kStream.LoadFixedString(kTarget.m_kName);
            if (uiVersion < NI_STREAM_VERSION(20, 1, 0, 3))
                NiStreamLoadBinary(kStream, kTarget.m_fLegacyWeight);
        }
        else
        {
            LoadLegacyTarget(kStream, i);
        }
        // Reads the positions as one flat run of floats, which relies on NiPoint3 being three
        // packed floats.
        NiStreamLoadBinary(kStream, &kTarget.m_pkTargetVerts[0].x, m_uiNumVertsPerTarget * 3);
    }
}

void NiMorphData::LoadLegacyTarget(NiStream& kStream, unsigned int uiIndex)
{
    MorphTarget& kTarget = m_pkTargets[uiIndex];
    uint32_t uiNumKeys = 0, uiType = 0;
    NiStreamLoadFields(kStream, uiNumKeys, uiType);
    char acName[16];
    // These files hold no name, so one is made from the index: target 3 becomes "MT 3". The
    // longest possible result is 13 characters and fits the buffer.
    snprintf(acName, sizeof(acName), "MT %u", uiIndex);
    kTarget.m_kName = acName;
    // A target without keys is valid: it gets its made-up name and no interpolator.
    if (uiNumKeys == 0 || kStream.HasFailed())
        return;
    // The type is a raw number from the file and must be known before it is cast and used to
    // choose a key format.
    if (!K::IsRegistered(K::KEY_FLOAT, uiType))
    {
        kStream.SetCorrupt("morph keys of a type float keys do not have.");
        return;
    }
    K::KeyType eType = static_cast<K::KeyType>(uiType);
    void* pkKeys = K::LoadKeys(K::KEY_FLOAT, eType, kStream, uiNumKeys);
    if (!pkKeys)
        return;
    // Runs on the complete key array, before the keys are handed to the data object.
    K::FillDerivedValues(K::KEY_FLOAT, eType, pkKeys, uiNumKeys);
    NiFloatDataPtr spData = new NiFloatData;
    spData->SetKeys(pkKeys, uiNumKeys, eType);
    kTarget.m_spLegacyInterpolator = new NiFloatInterpolator(spData);
    kTarget.m_spLegacyInterpolator->Collapse();
}

void NiMorphData::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
}

bool NiMorphData::RegisterStreamables(NiStream& kStream)
{
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    // Names must be registered before SaveBinary writes them. The legacy interpolator is not
    // registered, so it is not saved.
    for (unsigned int i = 0; i < m_uiNumTargets; i++)
        kStream.RegisterFixedString(m_pkTargets[i].m_kName);
    return true;
}

void NiMorphData::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_uiNumTargets, m_uiNumVertsPerTarget,
                       static_cast<uint8_t>(m_bRelativeTargets ? 1 : 0));
    for (unsigned int i = 0; i < m_uiNumTargets; i++)
    {
        kStream.SaveFixedString(m_pkTargets[i].m_kName);
        NiStreamSaveBinary(kStream, &m_pkTargets[i].m_pkTargetVerts[0].x, m_uiNumVertsPerTarget * 3);
    }
}

bool NiMorphData::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiMorphData* pkOther = static_cast<NiMorphData*>(pkObject);
    if (m_uiNumTargets != pkOther->m_uiNumTargets || m_uiNumVertsPerTarget != pkOther->m_uiNumVertsPerTarget ||
        m_bRelativeTargets != pkOther->m_bRelativeTargets)
        return false;
    for (unsigned int i = 0; i < m_uiNumTargets; i++)
    {
        // Names are compared before the much longer vertex arrays. Legacy weights and
        // interpolators do not take part in the comparison.
        if (m_pkTargets[i].m_kName != pkOther->m_pkTargets[i].m_kName)
            return false;
        for (unsigned int v = 0; v < m_uiNumVertsPerTarget; v++)
            if (m_pkTargets[i].m_pkTargetVerts[v] != pkOther->m_pkTargets[i].m_pkTargetVerts[v])
                return false;
    }
    return true;
}

void NiMorphData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiMorphData::ms_RTTI.GetName()),
                       NiViewerStringUInt("m_uiNumTargets", m_uiNumTargets),
                       NiViewerStringUInt("m_uiNumVertsPerTarget", m_uiNumVertsPerTarget),
                       NiViewerStringHeader("MorphTargets"));
    for (unsigned int i = 0; i < m_uiNumTargets; i++)
        pkStrings->Add(NiViewerStringText("m_pcName", m_pkTargets[i].m_kName));
}
