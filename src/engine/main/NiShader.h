#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

NiSmartPointer(NiShader);

// Base of the shader objects of the shader system.
class NiShader : public NiRefObject
{
public:
    NiShader() {}
    ~NiShader() override {}

    // The name materials and libraries know the shader by.
    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& kName) { m_kName = kName; }
    // The vertex layout the shader reads, when it has one of its own.
    virtual class NiShaderDeclaration* GetShaderDecl() const { return nullptr; }

protected:
    NiFixedString m_kName;
};
