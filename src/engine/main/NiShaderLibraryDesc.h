#pragma once
// Descriptions of shaders and of the shader libraries that hold them.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTArray.h"

NiSmartPointer(NiShaderDesc);
NiSmartPointer(NiShaderLibraryDesc);

class NiShaderDescBase : public NiRefObject
{
public:
    NiShaderDescBase() {}
    ~NiShaderDescBase() override {}

    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& k) { m_kName = k; }

protected:
    NiFixedString m_kName;
};

class NiShaderRequirementDesc : public NiShaderDescBase
{
public:
    NiShaderRequirementDesc() {}
    ~NiShaderRequirementDesc() override {}
};

// One shader a library can make.
class NiShaderDesc : public NiShaderRequirementDesc
{
public:
    NiShaderDesc() {}
    ~NiShaderDesc() override {}
};

// The shader descriptions of one shader library.
class NiShaderLibraryDesc : public NiShaderRequirementDesc
{
public:
    NiShaderLibraryDesc() {}
    ~NiShaderLibraryDesc() override {}

    unsigned int GetShaderCount() const { return m_kShaderDescs.GetEffectiveSize(); }
    void AddShaderDesc(NiShaderDesc* pkDesc) { m_kShaderDescs.Add(pkDesc); }
    // The description in that slot; the index is the caller's to keep below the count.
    NiShaderDesc* GetShaderDesc(unsigned int uiIndex) const
    {
        return m_kShaderDescs.GetAt(static_cast<unsigned short>(uiIndex));
    }

protected:
    NiTObjectArray<NiShaderDescPtr> m_kShaderDescs;
};
