#pragma once
// One rendering pass of a Direct3D shader: its render-state group, up to one texture stage per
// sampler, a vertex and a pixel program with a constant map each, and the software vertex
// processing to use without a vertex program. Passes are counted and pooled, so that shaders
// can rebuild theirs for every geometry without heap traffic.
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTArray.h"

class NiBound;
class NiCriticalSection;
class NiD3DRenderStateGroup;
class NiDX9Renderer;
class NiDX9RenderState;
class NiDynamicEffectState;
class NiGeometry;
class NiGeometryBufferData;
class NiPropertyState;
class NiSkinInstance;
class NiTransform;
template <class T>
class NiD3DObjectPool;

NiSmartPointer(NiD3DPass);

class NiD3DPass : public NiRefObject
{
public:
    NiD3DPass();
    ~NiD3DPass() override;

    static NiD3DPassPtr CreateNewPass();

    // 0 when stored; 1 when the index is not below the maximum samplers.
    unsigned int SetStage(unsigned int uiIndex, NiD3DTextureStage* pkStage);
    unsigned int AddStage(NiD3DTextureStage* pkStage) { return SetStage(m_uiCurrentStage, pkStage); }
    NiD3DTextureStage* GetStage(unsigned int uiIndex) const
    {
        // The array's own pointer, without a counted copy of it on the way.
        return uiIndex < m_kStages.GetSize()
                   ? static_cast<NiD3DTextureStage*>(m_kStages.GetAt(static_cast<unsigned short>(uiIndex)))
                   : nullptr;
    }
    unsigned int GetCurrentStage() const { return m_uiCurrentStage; }
    unsigned int GetStageCount() const { return m_uiStageCount; }
    unsigned int GetTextureCount() const { return m_uiTextureCount; }
    // Whether the stages and textures still fit the device's limits.
    bool CanAddStages(unsigned int uiStages, unsigned int uiTextures) const;

    void SetRenderState(unsigned int uiState, unsigned int uiValue, bool bSave);
    NiD3DRenderStateGroup* GetRenderStateGroup() const { return m_pkRenderStateGroup; }
    // Takes the group over (null: none); the former group is released.
    void SetRenderStateGroup(NiD3DRenderStateGroup* pkGroup);

    void SetPixelConstantMap(NiD3DShaderConstantMap* pkMap) { m_spPixelConstantMap = pkMap; }
    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    void SetVertexConstantMap(NiD3DShaderConstantMap* pkMap) { m_spVertexConstantMap = pkMap; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }
    void SetPixelShader(NiD3DPixelShader* pkShader) { m_spPixelShader = pkShader; }
    NiD3DPixelShader* GetPixelShader() const { return m_spPixelShader; }
    void SetVertexShader(NiD3DVertexShader* pkShader) { m_spVertexShader = pkShader; }
    NiD3DVertexShader* GetVertexShader() const { return m_spVertexShader; }
    void SetSoftwareVertexProcessing(bool bSoftwareVP) { m_bSoftwareVP = bSoftwareVP; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }

    // The texts the shader libraries make the programs from (a null or empty text stores null).
    void SetPixelShaderProgramFileName(const char* pcText) { SetText(m_pcPixelProgramFile, pcText); }
    const char* GetPixelShaderProgramFileName() const { return m_pcPixelProgramFile; }
    void SetPixelShaderProgramEntryPoint(const char* pcText) { SetText(m_pcPixelEntryPoint, pcText); }
    const char* GetPixelShaderProgramEntryPoint() const { return m_pcPixelEntryPoint; }
    void SetPixelShaderProgramShaderTarget(const char* pcText) { SetText(m_pcPixelShaderTarget, pcText); }
    const char* GetPixelShaderProgramShaderTarget() const { return m_pcPixelShaderTarget; }
    void SetVertexShaderProgramFileName(const char* pcText) { SetText(m_pcVertexProgramFile, pcText); }
    const char* GetVertexShaderProgramFileName() const { return m_pcVertexProgramFile; }
    void SetVertexShaderProgramEntryPoint(const char* pcText) { SetText(m_pcVertexEntryPoint, pcText); }
    const char* GetVertexShaderProgramEntryPoint() const { return m_pcVertexEntryPoint; }
    void SetVertexShaderProgramShaderTarget(const char* pcText) { SetText(m_pcVertexShaderTarget, pcText); }
    const char* GetVertexShaderProgramShaderTarget() const { return m_pcVertexShaderTarget; }

    // Binds the programs and writes the pass's constant maps for the draw.
    virtual unsigned int SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                             const NiSkinPartition::Partition* pkPartition,
                                             NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                             const NiBound& kWorldBound, unsigned int uiPass);
    // Vertex processing, the render-state group and the stages (the rest switched off); true
    // when the last stage configured, false without stages.
    virtual bool SetupRenderingPass(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                    NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                    const NiBound& kWorldBound);
    // Restores the states the group saved.
    virtual unsigned int PostProcessRenderingPass(unsigned int uiPass);

    static void SetMaxTextureBlendStages(unsigned int uiCount) { ms_uiMaxTextureBlendStages = uiCount; }
    static void SetMaxSimultaneousTextures(unsigned int uiCount) { ms_uiMaxSimultaneousTextures = uiCount; }
    static void SetMaxSamplers(unsigned int uiCount) { ms_uiMaxSamplers = uiCount; }
    static unsigned int GetMaxTextureBlendStages() { return ms_uiMaxTextureBlendStages; }
    static unsigned int GetMaxSimultaneousTextures() { return ms_uiMaxSimultaneousTextures; }
    static unsigned int GetMaxSamplers() { return ms_uiMaxSamplers; }
    static void SetD3DRenderer(NiDX9Renderer* pkRenderer);
    static NiDX9RenderState* GetRenderState() { return ms_pkRenderState; }
    static void CreatePool();
    static void DestroyPool();

protected:
    void DeleteThis() override;
    void Recycle();
    void ReleaseMembers();
    static void SetText(char*& pcField, const char* pcText);

    unsigned int m_uiCurrentStage = 0;
    unsigned int m_uiStageCount = 0;
    unsigned int m_uiTextureCount = 0;
    NiTObjectArray<NiD3DTextureStagePtr> m_kStages;
    NiD3DRenderStateGroup* m_pkRenderStateGroup = nullptr;
    NiD3DShaderConstantMapPtr m_spPixelConstantMap;
    char* m_pcPixelProgramFile = nullptr;
    char* m_pcPixelEntryPoint = nullptr;
    char* m_pcPixelShaderTarget = nullptr;
    NiD3DPixelShaderPtr m_spPixelShader;
    NiD3DShaderConstantMapPtr m_spVertexConstantMap;
    char* m_pcVertexProgramFile = nullptr;
    char* m_pcVertexEntryPoint = nullptr;
    char* m_pcVertexShaderTarget = nullptr;
    NiD3DVertexShaderPtr m_spVertexShader;
    bool m_bSoftwareVP = false;
    bool m_bPooled = false;

    static unsigned int ms_uiMaxTextureBlendStages;
    static unsigned int ms_uiMaxSimultaneousTextures;
    static unsigned int ms_uiMaxSamplers;
    static NiDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkD3DDevice;
    static NiDX9RenderState* ms_pkRenderState;
    static NiD3DObjectPool<NiD3DPass>* ms_pkPool;
    static NiCriticalSection* ms_pkPoolLock;
};
