#pragma once
// The description of one shader of a library: its own requirement ranges, its typed parameters
// (newest first) and one requirement description per implementation.
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiShaderDescBase.h"

#include <cstring>
#include <list>
#include <vector>

NiSmartPointer(NiShaderDesc);

class NiShaderDesc : public NiShaderRequirementDesc
{
public:
    NiShaderDesc() {}
    ~NiShaderDesc() override {}

    unsigned int GetNumberOfImplementations() const { return m_uiImplementations; }
    void SetNumberOfImplementations(unsigned int uiCount) { m_uiImplementations = uiCount; }
    // Grows the slots to the index plus one when it lies past them.
    void SetImplementationDescription(unsigned int uiIndex, NiShaderRequirementDesc* pkDesc)
    {
        if (uiIndex >= m_kImplementations.size())
            m_kImplementations.resize(size_t(uiIndex) + 1);
        m_kImplementations[uiIndex] = pkDesc;
    }
    NiShaderRequirementDesc* GetImplementationDescription(unsigned int uiIndex) const
    {
        return uiIndex < m_kImplementations.size() ? m_kImplementations[uiIndex] : nullptr;
    }
    unsigned int GetImplementationSlotCount() const { return static_cast<unsigned int>(m_kImplementations.size()); }

    // Null is ignored; the attribute goes to the front of the list.
    void AddAttribute(NiShaderAttributeDesc* pkAttribute)
    {
        if (pkAttribute)
            m_kAttributes.push_front(pkAttribute);
    }
    // The first attribute of exactly that name (case counts), walking from the front.
    const NiShaderAttributeDesc* GetAttribute(const char* pcName) const
    {
        if (!pcName)
            return nullptr;
        for (const NiShaderAttributeDescPtr& spAttribute : m_kAttributes)
        {
            if (!spAttribute)
                return nullptr;
            if (spAttribute->GetName() && std::strcmp(spAttribute->GetName(), pcName) == 0)
                return spAttribute;
        }
        return nullptr;
    }

    // Stores a copy of the attribute description (at the front).
    void AddAttributeDesc(const NiShaderAttributeDesc& kAttribute)
    {
        NiShaderAttributeDesc* pkCopy = new NiShaderAttributeDesc;
        pkCopy->CopyFrom(kAttribute);
        AddAttribute(pkCopy);
    }
    unsigned int GetAttributeCount() const { return static_cast<unsigned int>(m_kAttributes.size()); }
    // The attribute at that position from the front.
    const NiShaderAttributeDesc* GetAttributeAt(unsigned int uiIndex) const
    {
        for (const NiShaderAttributeDescPtr& spAttribute : m_kAttributes)
            if (uiIndex-- == 0)
                return spAttribute;
        return nullptr;
    }

    // Appends an implementation description after the slots held.
    void AddImplementation(NiShaderRequirementDesc* pkRequirements)
    {
        SetImplementationDescription(GetImplementationSlotCount(), pkRequirements);
    }
    unsigned int GetImplementationCount() const { return GetImplementationSlotCount(); }
    const NiShaderRequirementDesc* GetImplementation(unsigned int uiIndex) const
    {
        return GetImplementationDescription(uiIndex);
    }

protected:
    unsigned int m_uiImplementations = 0;
    std::vector<NiShaderRequirementDescPtr> m_kImplementations;
    std::list<NiShaderAttributeDescPtr> m_kAttributes;
};
