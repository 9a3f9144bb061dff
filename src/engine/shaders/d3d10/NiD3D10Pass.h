#pragma once
// What one pass of a Direct3D 10 shader binds: a vertex, a geometry and a pixel program, the
// constant maps of each stage, 16 textures per stage, the names of the pixel program's textures
// and samplers with the maps from its slots to them, and a render-state group.
#include <string>
#include <vector>

#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiTexture.h"
#include "engine/shaders/d3d10/NiD3D10RenderStateGroup.h"
#include "engine/shaders/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgram.h"

NiSmartPointer(NiD3D10Pass);

class NiD3D10Pass : public NiRefObject
{
public:
    static constexpr unsigned int MAX_TEXTURES = 16;
    static constexpr uint8_t NO_BINDING = 255;
    enum Stage
    {
        STAGE_VERTEX,
        STAGE_GEOMETRY,
        STAGE_PIXEL,
        STAGE_COUNT
    };
    enum ProgramString
    {
        STRING_FILE,
        STRING_ENTRY,
        STRING_TARGET,
        STRING_COUNT
    };

    NiD3D10Pass();
    ~NiD3D10Pass() override = default;

    NiD3D10VertexShader* GetVertexShader() const { return m_spVertexShader; }
    NiD3D10GeometryShader* GetGeometryShader() const { return m_spGeometryShader; }
    NiD3D10PixelShader* GetPixelShader() const { return m_spPixelShader; }
    void SetVertexShader(NiD3D10VertexShader* pkProgram);
    void SetGeometryShader(NiD3D10GeometryShader* pkProgram);
    void SetPixelShader(NiD3D10PixelShader* pkProgram);
    NiD3D10ShaderProgram* GetProgram(Stage eStage) const;

    unsigned int GetConstantMapCount(Stage eStage) const { return static_cast<unsigned int>(m_akMaps[eStage].size()); }
    NiD3D10ShaderConstantMap* GetConstantMap(Stage eStage, unsigned int uiIndex) const;
    void SetConstantMap(Stage eStage, unsigned int uiIndex, NiD3D10ShaderConstantMap* pkMap);

    // The next texture number, or -1 once 16 are held.
    int AddTexture();
    // False for an index of 16 or more. The source word is the high part with the low 16 bits of
    // the low part.
    bool SetTexture(unsigned int uiIndex, const char* pcName, uint32_t uiSourceHigh, uint32_t uiSourceLow,
                    uint16_t usObject);
    unsigned int GetTextureCount() const { return m_uiTextureCount; }
    uint32_t GetTextureSource(unsigned int uiIndex) const;
    uint16_t GetTextureObject(unsigned int uiIndex) const;
    const NiFixedString& GetTextureName(unsigned int uiIndex) const { return m_akTextureNames[uiIndex % 16]; }
    unsigned int GetSamplerCount() const { return m_uiSamplerCount; }
    bool SetSamplerName(unsigned int uiIndex, const char* pcName);
    void SetPixelTexture(unsigned int uiIndex, NiTexture* pkTexture);
    void SetStageTexture(Stage eStage, unsigned int uiIndex, NiTexture* pkTexture);
    NiTexture* GetStageTexture(Stage eStage, unsigned int uiIndex) const
    {
        return uiIndex < MAX_TEXTURES ? static_cast<NiTexture*>(m_aaspTextures[eStage][uiIndex]) : nullptr;
    }

    // The pixel program's slot -> pass texture / sampler (255: none).
    const uint8_t* GetTextureMap() const { return m_aucTextureMap; }
    const uint8_t* GetSamplerMap() const { return m_aucSamplerMap; }
    bool AreBindingsResolved() const { return m_bBindingsResolved; }

    NiD3D10RenderStateGroup* GetRenderStateGroup() const { return m_spRenderStateGroup; }
    void SetRenderStateGroup(NiD3D10RenderStateGroup* pkGroup) { m_spRenderStateGroup = pkGroup; }

    // The program file name, entry point and target of a stage ("" when none).
    const std::string& GetProgramString(Stage eStage, ProgramString eString) const
    {
        return m_aakProgramStrings[eStage][eString];
    }
    void SetProgramString(Stage eStage, ProgramString eString, const char* pcText)
    {
        m_aakProgramStrings[eStage][eString] = pcText ? pcText : "";
    }

    virtual unsigned int SetupShaderPrograms();
    virtual unsigned int SetupShaderConstants(const NiD3D10ShaderConstantMap::UpdateContext& kContext,
                                              unsigned int uiPass);
    virtual unsigned int SetupTextures();
    virtual unsigned int SetupRenderingPass();
    virtual unsigned int PostProcessRenderingPass(unsigned int) { return 0; }
    // False when the pixel program's reflection cannot be read (retried at the next set-up).
    bool ResolveTextureBindings();

private:
    void ResolveConstantMaps();

    NiD3D10RenderStateGroupPtr m_spRenderStateGroup;
    std::vector<NiD3D10ShaderConstantMapPtr> m_akMaps[STAGE_COUNT];
    NiD3D10VertexShaderPtr m_spVertexShader;
    NiD3D10GeometryShaderPtr m_spGeometryShader;
    NiD3D10PixelShaderPtr m_spPixelShader;
    NiTexturePtr m_aaspTextures[STAGE_COUNT][MAX_TEXTURES];
    std::string m_aakProgramStrings[STAGE_COUNT][STRING_COUNT];
    unsigned int m_uiTextureCount = 0;
    unsigned int m_uiSamplerCount = 0;
    NiFixedString m_akTextureNames[MAX_TEXTURES];
    NiFixedString m_akSamplerNames[MAX_TEXTURES];
    uint8_t m_aucTextureMap[MAX_TEXTURES];
    uint8_t m_aucSamplerMap[MAX_TEXTURES];
    uint32_t m_auiTextureSources[MAX_TEXTURES] = {};
    uint16_t m_ausTextureObjects[MAX_TEXTURES] = {};
    bool m_bMapsResolved = false;
    bool m_bBindingsResolved = false;
};
