/*
 * Formats a colour with alpha as text and streams its four floats, with reading and writing in the
 * same order.
 */
#include "engine/main/NiColor.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

char* NiColorA::GetViewerString(const char* pcLabel) const
{
    if (!pcLabel)
        pcLabel = "";
    // For components from 0 to 9.999 the text after the label takes 28 characters and a
    // terminator, within the 36 added.
    return NiViewerStringFormat(static_cast<unsigned int>(std::strlen(pcLabel)) + 36, "%s = (%5.3f,%5.3f,%5.3f,%5.3f)",
                                pcLabel, static_cast<double>(r), static_cast<double>(g), static_cast<double>(b),
                                static_cast<double>(a));
}

void NiColorA::LoadBinary(NiStream& kStream)
{
    NiStreamLoadFields(kStream, r, g, b, a);
}

void NiColorA::SaveBinary(NiStream& kStream) const
{
    NiStreamSaveFields(kStream, r, g, b, a);
}
