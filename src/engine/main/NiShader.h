#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

class NiGPUProgram;
class NiShaderConstantMap;
class NiShaderDeclaration;

NiSmartPointer(NiShader);

// Base of the shader objects of the shader system: the name materials and libraries know the
// shader by, its implementation number and whether it is ready to draw. The configuration
// operations let a material build a shader's passes; shaders that cannot be configured keep the
// defaults here (false or null).
class NiShader : public NiRefObject
{
public:
    // The description of the material instance a generated shader was made for: the key words
    // the material chose and the instance's name.
    class NiShaderInstanceDescriptor
    {
    public:
        enum
        {
            KEY_WORDS = 4
        };
        NiShaderInstanceDescriptor() = default;
        virtual ~NiShaderInstanceDescriptor() = default;

        unsigned int m_auiKey[KEY_WORDS] = {};
        NiFixedString m_kName;
    };

    NiShader() {}
    ~NiShader() override {}

    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& kName) { m_kName = kName; }
    unsigned int GetImplementation() const { return m_uiImplementation; }
    void SetImplementation(unsigned int uiImplementation) { m_uiImplementation = uiImplementation; }

    virtual bool IsInitialized() const { return m_bInitialized; }
    virtual bool Initialize()
    {
        m_bInitialized = true;
        return true;
    }

    // Configuration by a material.
    virtual bool IsConfigurable() { return false; }
    virtual NiShaderDeclaration* CreateDeclaration(unsigned int, unsigned int) { return nullptr; }
    virtual bool AddPass(unsigned int&) { return false; }
    virtual bool SetPassAlphaBlending(unsigned int, bool, bool, unsigned int, bool, unsigned int) { return false; }
    virtual bool SetUsesRenderStateProperties(bool) { return false; }
    virtual bool SetPassProgram(unsigned int, NiGPUProgram*, unsigned int&) { return false; }
    virtual NiShaderConstantMap* GetPassConstantMap(unsigned int, unsigned int) { return nullptr; }
    virtual bool AddPassTextureSampler(unsigned int, unsigned int&, const NiFixedString&, const NiFixedString&,
                                       unsigned int)
    {
        return false;
    }
    virtual NiShaderInstanceDescriptor* GetInstanceDescriptor() { return nullptr; }

    // The vertex layout the shader reads, when it has one of its own.
    virtual class NiShaderDeclaration* GetShaderDecl() const { return nullptr; }

protected:
    NiFixedString m_kName;
    unsigned int m_uiImplementation = 0;
    bool m_bInitialized = false;
};

// The instance description a fragment shader copies from its material when it is made.
class NiFragmentShaderInstanceDescriptor : public NiShader::NiShaderInstanceDescriptor
{
public:
    NiFragmentShaderInstanceDescriptor() = default;
    ~NiFragmentShaderInstanceDescriptor() override = default;
};
