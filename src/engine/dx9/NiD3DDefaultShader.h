#pragma once
// The fixed-function shader of every geometry without a shader of its own. For each draw it
// rebuilds its passes from the texturing property's maps, the texture effects of the effect
// state and the alpha and fog properties, packing as many texture stages into a pass as the
// device allows and combining passes in the frame buffer (light adds, base colour and shadows
// multiply, decals and fog maps blend by alpha, and a closing fog pass when several are drawn).
#include "engine/dx9/NiD3DShader.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTexturingProperty.h"

class NiAlphaProperty;
class NiFogProperty;
class NiTextureEffect;

NiSmartPointer(NiD3DDefaultShader);

class NiD3DDefaultShader : public NiD3DShader
{
    NiDeclareRTTI;

public:
    NiD3DDefaultShader();
    ~NiD3DDefaultShader() override;

    bool Initialize() override;
    unsigned int PreProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                    NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                    const NiBound& kWorldBound) override;
    unsigned int UpdatePipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, NiGeometryBufferData* pkBuffData,
                                const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                const NiTransform& kWorld, const NiBound& kWorldBound) override;
    unsigned int PostProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                     NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                     const NiBound& kWorldBound) override;

    void ClearEffectLists();
    bool GetBlendTextureAlpha() const { return m_bBlendTextureAlpha; }
    unsigned int GetBumpOp() const { return m_uiBumpOp; }

    // The sorted texture effects.
    enum EffectList
    {
        CLIPPED_PROJ_LIGHTS,
        PROJ_LIGHTS,
        CLIPPED_PROJ_SHADOWS,
        PROJ_SHADOWS,
        ENVIRONMENT_MAPS,
        FOG_MAPS,
        EFFECT_LIST_COUNT
    };
    unsigned int GetEffectCount(EffectList eList) const { return m_akEffects[eList].GetSize(); }

protected:
    typedef NiTPrimitiveArray<NiTextureEffect*> EffectArray;

    void ReadDeviceCaps();
    void SortTextureEffects(const NiDynamicEffectState* pkEffects);
    unsigned int ConstructPasses(NiGeometry* pkGeometry, NiGeometryBufferData* pkBuffData,
                                 const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects);

    // Stage building blocks: one stage at the open pass's current stage, or null without room.
    NiD3DTextureStage* NewStage(bool bNeedsTexture);
    unsigned int SecondAlphaArg();
    NiD3DTextureStage* AddMapStage(const NiTexturingProperty::Map* pkMap, unsigned int uiSet);
    NiD3DTextureStage* AddBumpStage(const NiTexturingProperty::BumpMap* pkMap, unsigned int uiSet);
    // The map's texture transform as the stage's own matrix, or no transform.
    static void ApplyMapTransform(NiD3DTextureStage* pkStage, const NiTexturingProperty::Map* pkMap);
    NiD3DTextureStage* AddEffectStage(const NiTextureEffect* pkEffect);
    NiD3DTextureStage* AddClipperStage(const NiTextureEffect* pkEffect);
    bool HasRoom() const { return m_uiStagesLeft > 0 && m_uiTexturesLeft > 0; }
    unsigned int MapSet(const NiTexturingProperty::Map* pkMap) const;

    void OpenNewPass(unsigned int uiSrcBlend, unsigned int uiDestBlend, bool bReserve, bool bDiffuseAlpha);
    void ClosePass(const NiTexturingProperty::Map* pkBaseMap);
    bool CanReusePassBlend(unsigned int uiSrcBlend, unsigned int uiDestBlend) const;
    void SetupMultipassFog(const NiFogProperty* pkFog, const NiAlphaProperty* pkAlpha,
                           const NiTexturingProperty::Map* pkBaseMap, unsigned int uiApplyMode);
    static void AlphaChoice(const NiAlphaProperty* pkAlpha, const NiTexturingProperty::Map* pkBaseMap,
                            unsigned int uiApplyMode, bool& bAlphaFactor, bool& bReserve, bool& bDiffuseAlpha);

    EffectArray m_akEffects[EFFECT_LIST_COUNT];
    bool m_bReserveBaseAlpha = false;
    bool m_bDiffuseAlphaFirst = false;
    unsigned int m_uiHighestTexCoordSet = 0;
    unsigned int m_uiStagesLeft = 0;
    unsigned int m_uiTexturesLeft = 0;
    unsigned int m_uiLighting = 0;
    unsigned int* m_puiPassFog = nullptr;
    unsigned int m_uiPassFogCapacity = 0;
    bool m_bBlendTextureAlpha = false;
    unsigned int m_uiBumpOp = D3DTOP_DISABLE;
    // Held, so that a later state made at the same address is never taken for this one.
    NiDynamicEffectStatePtr m_spSortedEffects;
};
