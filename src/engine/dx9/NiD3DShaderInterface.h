#pragma once
// A shader bound to the Direct3D renderer (its device, renderer and render state), with the
// Direct3D-only operations: device loss and reset of its programs, program checks over its
// passes, and whether it also stands for every implementation of its name.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiRTTI.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiSkinPartition.h"
#include "platform/d3d9/D3D9.h"

class NiBound;
class NiDX9Renderer;
class NiDX9RenderState;
class NiDynamicEffectState;
class NiGeometry;
class NiGeometryBufferData;
class NiPropertyState;
class NiSkinInstance;
class NiTransform;

NiSmartPointer(NiD3DShaderInterface);

class NiD3DShaderInterface : public NiShader
{
    NiDeclareRootRTTI(NiD3DShaderInterface);

public:
    NiD3DShaderInterface() = default;
    ~NiD3DShaderInterface() override;

    void SetName(const char* pcName) { m_kName = pcName; }
    using NiShader::SetName;
    // False without a Direct3D renderer; else binds the shader to it.
    bool Initialize() override;

    // Sets the transforms of one pass of a geometry; 0.
    virtual unsigned int SetupTransformations(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                              NiGeometryBufferData*, const NiPropertyState*,
                                              const NiDynamicEffectState*, const NiTransform&, const NiBound&)
    {
        return 0;
    }

    virtual void HandleDeviceLost() {}
    virtual void HandleDeviceReset() {}
    virtual void DestroyRendererData() {}
    virtual void RecreateRendererData() {}
    virtual bool AllPassesHaveVertexShader() const { return false; }
    virtual bool AnyPassHasVertexShader() const { return false; }
    virtual bool AllPassesHavePixelShader() const { return false; }
    virtual bool AnyPassHasPixelShader() const { return false; }
    virtual bool IsDefaultImplementation() const { return m_bDefaultImplementation; }
    virtual void SetDefaultImplementation(bool bDefault) { m_bDefaultImplementation = bDefault; }

    // Null unbinds (the device reference is released).
    void SetD3DRenderer(NiDX9Renderer* pkRenderer);

    // The shader side's statics bound to a renderer whose device exists: passes, texture stages,
    // render-state groups, program creators, the shader factory (and through it its libraries);
    // the program factory made when there is none. 0.
    static unsigned int InitializeRendererStatics(NiDX9Renderer* pkRenderer);
    // The renderer going: the shader factory forgets its shaders, the renderer and its libraries,
    // the statics bound to that renderer let it go, and the program factory is deleted.
    static void ShutdownRendererStatics(NiDX9Renderer* pkRenderer);
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }
    NiDX9RenderState* GetD3DRenderState() const { return m_pkD3DRenderState; }

protected:
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiDX9RenderState* m_pkD3DRenderState = nullptr;
    bool m_bDefaultImplementation = false;
};
