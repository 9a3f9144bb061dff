/*
 * Keeps a class without data of its own working with streaming, cloning and comparison. Cloning,
 * comparison and registration go straight to the base class, while loading, linking and saving do
 * nothing at all.
 */
#include "engine/main/NiVertWeightsExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiVertWeightsExtraData, NiExtraData);
NiImplementCreateObject(NiVertWeightsExtraData);

NiVertWeightsExtraData::NiVertWeightsExtraData()
{}

NiVertWeightsExtraData::~NiVertWeightsExtraData()
{}

NiImplementCreateClone(NiVertWeightsExtraData);

void NiVertWeightsExtraData::CopyMembers(NiVertWeightsExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
}

// Not even the base part is read, so the stream position does not move here.
void NiVertWeightsExtraData::LoadBinary(NiStream&)
{}

void NiVertWeightsExtraData::LinkObject(NiStream&)
{}

bool NiVertWeightsExtraData::RegisterStreamables(NiStream& kStream)
{
    return NiExtraData::RegisterStreamables(kStream);
}

// Writes no bytes, which matches what LoadBinary reads.
void NiVertWeightsExtraData::SaveBinary(NiStream&)
{}

bool NiVertWeightsExtraData::IsEqual(NiObject* pkObject)
{
    return NiExtraData::IsEqual(pkObject);
}

void NiVertWeightsExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiVertWeightsExtraData::ms_RTTI.GetName()));
}
