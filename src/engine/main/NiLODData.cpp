/*
 * Supplies empty link and save steps and an IsEqual that accepts every argument.
 */
#include "engine/main/NiLODData.h"

NiImplementRTTI(NiLODData, NiObject);

NiLODData::NiLODData()
{}

NiLODData::~NiLODData()
{}

void NiLODData::LinkObject(NiStream&)
{}

void NiLODData::SaveBinary(NiStream&)
{}

bool NiLODData::IsEqual(NiObject*)
{
    return true;
}
