#pragma once
// The per-geometry render pipeline object: a material picks one for a geometry and the renderer
// drives it through its pipeline steps and passes. The base holds the identity data and gives
// the default answers the renderer's shaders rely on where they do not override.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiMaterialDescriptor.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/system/NiMemObject.h"

class NiBound;
class NiDynamicEffectState;
class NiGeometry;
class NiGeometryBufferData;
class NiGPUProgram;
class NiPropertyState;
class NiShaderConstantMap;
class NiSkinInstance;
class NiTransform;

NiSmartPointer(NiShader);

class NiShader : public NiRefObject
{
public:
    // The base of what a generated shader remembers of the descriptor it was made for.
    class NiShaderInstanceDescriptor : public NiMemObject
    {
    public:
        enum
        {
            KEY_WORDS = 4
        };
        NiShaderInstanceDescriptor() {}
        virtual ~NiShaderInstanceDescriptor() {}

        // The key words the material chose and the instance's name.
        unsigned int m_auiKey[KEY_WORDS] = {};
        NiFixedString m_kName;
    };

    NiShader() {}
    ~NiShader() override {}

    // The name materials and libraries know the shader by.
    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& kName) { m_kName = kName; }

    virtual bool IsInitialized() const { return m_bInitialized; }
    virtual bool Initialize()
    {
        m_bInitialized = true;
        return true;
    }
    virtual bool SetupGeometry(NiGeometry*) { return true; }

    // Pipeline steps with the renderer's per-draw arguments; the base does nothing.
    virtual unsigned int PreProcessPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                            const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&,
                                            const NiBound&)
    {
        return 0;
    }
    virtual unsigned int UpdatePipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                        const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&,
                                        const NiBound&)
    {
        return 0;
    }
    virtual unsigned int SetupRenderingPass(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                            const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&,
                                            const NiBound&)
    {
        return 0;
    }
    virtual unsigned int SetupTransformations(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                              NiGeometryBufferData*, const NiPropertyState*,
                                              const NiDynamicEffectState*, const NiTransform&, const NiBound&)
    {
        return 0;
    }
    virtual unsigned int SetupShaderPrograms(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                             NiGeometryBufferData*, const NiPropertyState*, const NiDynamicEffectState*,
                                             const NiTransform&, const NiBound&)
    {
        return 0;
    }
    virtual NiGeometryBufferData* PrepareGeometry(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                                  NiGeometryBufferData*)
    {
        return nullptr;
    }
    virtual unsigned int PostRender(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                    NiGeometryBufferData*, const NiPropertyState*, const NiDynamicEffectState*,
                                    const NiTransform&, const NiBound&)
    {
        return 0;
    }
    virtual unsigned int PostProcessPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                             const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&,
                                             const NiBound&)
    {
        return 0;
    }

    // The vertex inputs the shader reads, into a list of 16 entries ended by semantic index -1.
    // The base reads position only.
    virtual bool GetVertexInputSemantics(NiShaderDeclaration::VertexInputEntry* pkInputs);

    virtual unsigned int FirstPass() { return 0; }
    virtual unsigned int NextPass() { return 0; }

    // How a fragment material configures a shader it builds; the base refuses.
    virtual bool IsFragmentShader() const { return false; }
    virtual NiShaderDeclaration* CreateShaderDeclaration(unsigned int, unsigned int) { return nullptr; }
    virtual bool AppendRenderPass(unsigned int&) { return false; }
    virtual bool SetAlphaOverride(unsigned int, bool, bool, unsigned int, bool, unsigned int) { return false; }
    virtual bool SetUsesRenderState(bool) { return false; }
    virtual bool SetGPUProgram(unsigned int, NiGPUProgram*, unsigned int&) { return false; }
    virtual NiShaderConstantMap* GetConstantMap(unsigned int, unsigned int, unsigned int) { return nullptr; }
    // A sampler stage on the pass for the sampler's semantic and variable, its index out.
    virtual bool AppendTextureStage(unsigned int, unsigned int&, const NiFixedString&, const NiFixedString&,
                                    unsigned int)
    {
        return false;
    }
    virtual NiShaderInstanceDescriptor* GetShaderInstanceDescriptor() const { return nullptr; }

    unsigned int GetImplementation() const { return m_uiImplementation; }
    void SetImplementation(unsigned int uiImplementation) { m_uiImplementation = uiImplementation; }

    // The vertex layout the shader reads, when it has one of its own.
    virtual NiShaderDeclaration* GetShaderDecl() const { return nullptr; }

protected:
    NiFixedString m_kName;
    unsigned int m_uiImplementation = 0;
    bool m_bInitialized = false;
};

// The instance description a fragment shader copies from its material when it is made: the
// material descriptor it was built for.
class NiFragmentShaderInstanceDescriptor : public NiShader::NiShaderInstanceDescriptor
{
public:
    NiFragmentShaderInstanceDescriptor() = default;
    explicit NiFragmentShaderInstanceDescriptor(const NiMaterialDescriptor& kDesc) : m_kDescriptor(kDesc)
    {
        for (unsigned int i = 0; i < KEY_WORDS; i++)
            m_auiKey[i] = kDesc.GetWord(i);
        m_kName = kDesc.GetIdentifier();
    }
    ~NiFragmentShaderInstanceDescriptor() override = default;

    NiMaterialDescriptor m_kDescriptor;
};
