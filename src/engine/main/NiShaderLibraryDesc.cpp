/*
 * Stores shader descriptions in reference-holding slots, refusing null because a null slot counts
 * as free for reuse.
 */
#include "engine/main/NiShaderLibraryDesc.h"

NiShaderLibraryDesc::~NiShaderLibraryDesc()
{
    for (unsigned short us = 0; us < m_kShaderDescs.GetSize(); us++)
        m_kShaderDescs.SetAt(us, nullptr);
}

bool NiShaderLibraryDesc::AddShaderDesc(NiShaderDesc* pkDesc)
{
    if (!pkDesc)
        return false;
    m_kShaderDescs.AddFirstEmpty(pkDesc);
    return true;
}
