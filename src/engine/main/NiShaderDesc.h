#pragma once
// The description of one shader of a library: its own requirement ranges, its typed parameters
// and one requirement description per implementation.
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiShaderDescBase.h"
#include "engine/main/NiTArray.h"

NiSmartPointer(NiShaderDesc);

class NiShaderDesc : public NiShaderRequirementDesc
{
public:
    NiShaderDesc() {}
    ~NiShaderDesc() override {}

    // Stores a copy of the attribute description.
    void AddAttributeDesc(const NiShaderAttributeDesc& kAttribute)
    {
        NiShaderAttributeDesc* pkCopy = new NiShaderAttributeDesc;
        pkCopy->CopyFrom(kAttribute);
        m_kAttributes.Add(pkCopy);
    }
    unsigned int GetAttributeCount() const { return m_kAttributes.GetSize(); }
    const NiShaderAttributeDesc* GetAttribute(unsigned int uiIndex) const
    {
        return uiIndex < m_kAttributes.GetSize() ? m_kAttributes.GetAt(static_cast<unsigned short>(uiIndex)) : nullptr;
    }

    void AddImplementation(NiShaderRequirementDesc* pkRequirements) { m_kImplementations.Add(pkRequirements); }
    unsigned int GetImplementationCount() const { return m_kImplementations.GetSize(); }
    const NiShaderRequirementDesc* GetImplementation(unsigned int uiIndex) const
    {
        return uiIndex < m_kImplementations.GetSize() ? m_kImplementations.GetAt(static_cast<unsigned short>(uiIndex))
                                                      : nullptr;
    }

protected:
    NiTObjectArray<NiShaderAttributeDescPtr> m_kAttributes;
    NiTObjectArray<NiShaderRequirementDescPtr> m_kImplementations;
};
