#pragma once
// One uniform (or other input) a generated program needs from its material: what it is, where
// it comes from and the program variable it lands in. Program caches keep these with each
// program.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

#include <cstdint>

NiSmartPointer(NiMaterialResource);

class NiMaterialResource : public NiRefObject
{
public:
    NiMaterialResource() {}
    ~NiMaterialResource() override {}

    // A new resource with all nine fields copied.
    NiMaterialResource* Clone() const
    {
        NiMaterialResource* pkClone = new NiMaterialResource;
        *pkClone = *this;
        return pkClone;
    }

    const NiFixedString& GetType() const { return m_kType; }
    void SetType(const NiFixedString& k) { m_kType = k; }
    const NiFixedString& GetSemantic() const { return m_kSemantic; }
    void SetSemantic(const NiFixedString& k) { m_kSemantic = k; }
    const NiFixedString& GetLabel() const { return m_kLabel; }
    void SetLabel(const NiFixedString& k) { m_kLabel = k; }
    const NiFixedString& GetVariable() const { return m_kVariable; }
    void SetVariable(const NiFixedString& k) { m_kVariable = k; }
    const NiFixedString& GetDefaultValue() const { return m_kDefaultValue; }
    void SetDefaultValue(const NiFixedString& k) { m_kDefaultValue = k; }
    uint32_t GetCount() const { return m_uiCount; }
    void SetCount(uint32_t ui) { m_uiCount = ui; }
    uint32_t GetSource() const { return m_uiSource; }
    void SetSource(uint32_t ui) { m_uiSource = ui; }
    uint32_t GetExtraData() const { return m_uiExtraData; }
    void SetExtraData(uint32_t ui) { m_uiExtraData = ui; }
    uint32_t GetObjectType() const { return m_uiObjectType; }
    void SetObjectType(uint32_t ui) { m_uiObjectType = ui; }

protected:
    // Field copies for Clone; the reference count is not copied.
    NiMaterialResource& operator=(const NiMaterialResource& kOther)
    {
        m_kType = kOther.m_kType;
        m_kSemantic = kOther.m_kSemantic;
        m_kLabel = kOther.m_kLabel;
        m_kVariable = kOther.m_kVariable;
        m_kDefaultValue = kOther.m_kDefaultValue;
        m_uiCount = kOther.m_uiCount;
        m_uiSource = kOther.m_uiSource;
        m_uiExtraData = kOther.m_uiExtraData;
        m_uiObjectType = kOther.m_uiObjectType;
        return *this;
    }

    NiFixedString m_kType;
    NiFixedString m_kSemantic;
    NiFixedString m_kLabel;
    NiFixedString m_kVariable;
    NiFixedString m_kDefaultValue;
    uint32_t m_uiCount = 1;
    uint32_t m_uiSource = 0;
    uint32_t m_uiExtraData = 0;
    uint32_t m_uiObjectType = 0;
};
