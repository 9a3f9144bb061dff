#include "engine/main/NiColorExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiColorExtraData, NiExtraData);
NiImplementCreateObject(NiColorExtraData);

NiColorExtraData::NiColorExtraData() : m_afColor{0.0f, 0.0f, 0.0f, 1.0f}
{}

NiColorExtraData::NiColorExtraData(float r, float g, float b, float a) : m_afColor{r, g, b, a}
{}

NiColorExtraData::~NiColorExtraData()
{}

void NiColorExtraData::SetValue(float r, float g, float b, float a)
{
    m_afColor[0] = r;
    m_afColor[1] = g;
    m_afColor[2] = b;
    m_afColor[3] = a;
}

void NiColorExtraData::CopyMembers(NiColorExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    for (unsigned int i = 0; i < 4; i++)
        pkDest->m_afColor[i] = m_afColor[i];
}

void NiColorExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_afColor, 4);
}

void NiColorExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_afColor, 4);
}

bool NiColorExtraData::IsEqual(NiObject* pkObject)
{
    if (!NiIsExactKindOf(NiColorExtraData, pkObject))
        return false;
    const float* pfOther = static_cast<NiColorExtraData*>(pkObject)->m_afColor;
    return m_afColor[0] == pfOther[0] && m_afColor[1] == pfOther[1] && m_afColor[2] == pfOther[2] &&
           m_afColor[3] == pfOther[3];
}

void NiColorExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiColorExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringColorA("Color", m_afColor[0], m_afColor[1], m_afColor[2], m_afColor[3]));
}

NiObject* NiColorExtraData::CreateClone(NiCloningProcess& kCloning)
{
    NiColorExtraData* pkClone = new NiColorExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiColorExtraData::LinkObject(NiStream& kStream)
{
    NiExtraData::LinkObject(kStream);
}

bool NiColorExtraData::RegisterStreamables(NiStream& kStream)
{
    return NiExtraData::RegisterStreamables(kStream);
}
