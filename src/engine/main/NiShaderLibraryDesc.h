#pragma once
// The description of one shader library: the requirements of all its shaders summed up, and
// the descriptions of those shaders.
#include "engine/main/NiShaderDesc.h"
#include "engine/main/NiTArray.h"

NiSmartPointer(NiShaderLibraryDesc);

class NiShaderLibraryDesc : public NiShaderRequirementDesc
{
public:
    NiShaderLibraryDesc() : m_kShaderDescs(0, 1) {}
    ~NiShaderLibraryDesc() override;

    unsigned int GetShaderCount() const { return m_kShaderDescs.GetEffectiveSize(); }
    // Takes the description into the first empty slot, else appends it; false for null.
    bool AddShaderDesc(NiShaderDesc* pkDesc);
    // The description in that slot; null past the slots.
    NiShaderDesc* GetShaderDesc(unsigned int uiIndex) const
    {
        return uiIndex < m_kShaderDescs.GetSize() ? m_kShaderDescs.GetAt(static_cast<unsigned short>(uiIndex))
                                                  : nullptr;
    }
    unsigned int GetShaderSlotCount() const { return m_kShaderDescs.GetSize(); }
    // Empties one slot (a library dropping a shader).
    void RemoveShaderDesc(unsigned int uiIndex)
    {
        if (uiIndex < m_kShaderDescs.GetSize())
            m_kShaderDescs.SetAt(static_cast<unsigned short>(uiIndex), nullptr);
    }

protected:
    NiTObjectArray<NiShaderDescPtr> m_kShaderDescs;
};
