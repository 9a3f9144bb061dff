#include "engine/main/NiVectorExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiVectorExtraData, NiExtraData);
NiImplementCreateObject(NiVectorExtraData);

NiVectorExtraData::NiVectorExtraData() : m_afVector{0.0f, 0.0f, 0.0f, 0.0f}
{}

NiVectorExtraData::NiVectorExtraData(float x, float y, float z, float w) : m_afVector{x, y, z, w}
{}

NiVectorExtraData::~NiVectorExtraData()
{}

void NiVectorExtraData::SetValue(float x, float y, float z, float w)
{
    m_afVector[0] = x;
    m_afVector[1] = y;
    m_afVector[2] = z;
    m_afVector[3] = w;
}

void NiVectorExtraData::CopyMembers(NiVectorExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    for (unsigned int i = 0; i < 4; i++)
        pkDest->m_afVector[i] = m_afVector[i];
}

void NiVectorExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_afVector, 4);
}

void NiVectorExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_afVector, 4);
}

bool NiVectorExtraData::IsEqual(NiObject* pkObject)
{
    if (!NiIsExactKindOf(NiVectorExtraData, pkObject))
        return false;
    const float* pfOther = static_cast<NiVectorExtraData*>(pkObject)->m_afVector;
    return m_afVector[0] == pfOther[0] && m_afVector[1] == pfOther[1] && m_afVector[2] == pfOther[2] &&
           m_afVector[3] == pfOther[3];
}

void NiVectorExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiVectorExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringFormat(55, "Vector = (%5.3f,%5.3f,%5.3f,%5.3f)", static_cast<double>(m_afVector[0]),
                                        static_cast<double>(m_afVector[1]), static_cast<double>(m_afVector[2]),
                                        static_cast<double>(m_afVector[3])));
}

NiObject* NiVectorExtraData::CreateClone(NiCloningProcess& kCloning)
{
    NiVectorExtraData* pkClone = new NiVectorExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiVectorExtraData::LinkObject(NiStream& kStream)
{
    NiExtraData::LinkObject(kStream);
}

bool NiVectorExtraData::RegisterStreamables(NiStream& kStream)
{
    return NiExtraData::RegisterStreamables(kStream);
}
