#pragma once

#include "engine/main/NiAVObject.h"
#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiTArray.h"

#include <cstdint>

class NiRenderer;

NiSmartPointer(NiGeometry);

// One material of a geometry, with the extra data handed to it and whether
// its shader must be checked again.
class NiMaterialSlot : public NiMemObject
{
public:
    enum
    {
        NOT_FLAGGED = 0,
        NEEDS_UPDATE = 1,
        CURRENT = 2
    };

    NiMaterialSlot() : m_uiExtraData(0xFFFFFFFF), m_uiState(NEEDS_UPDATE) {}

    NiMaterial* GetMaterial() const { return m_spMaterial; }
    uint32_t GetMaterialExtraData() const { return m_uiExtraData; }
    uint32_t GetState() const { return m_uiState; }

    NiMaterialPtr m_spMaterial;
    uint32_t m_uiExtraData;
    uint32_t m_uiState;
    // The shader the material last answered for this geometry.
    NiShaderPtr m_spCachedShader;
    // What that answer was given under, for a material that gives keys (else empty).
    NiShaderInputKey m_kInputKey;
};

// Base of drawable leaves: shared vertex data, the property and effect states
// pushed down by the update passes and the materials that supply the shader.
// Found visible, it adds itself to the culling process's visible array.
class NiGeometry : public NiAVObject
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    enum
    {
        NO_MATERIAL = 0xFFFFFFFF
    };

    explicit NiGeometry(NiGeometryData* pkModelData);
    NiGeometry();
    ~NiGeometry() override;

    void OnVisible(NiCullingProcess& kCuller) override;
    void SetMaterialNeedsUpdate(bool bNeedsUpdate) override;
    void SetDefaultMaterialNeedsUpdateFlag(bool bFlag) override { m_bDefaultMaterialDirtyFlag = bFlag; }
    bool GetDefaultMaterialNeedsUpdateFlag() const { return m_bDefaultMaterialDirtyFlag; }
    void UpdatePropertiesDownward(NiPropertyState* pkParentState) override;
    void UpdateEffectsDownward(NiDynamicEffectState* pkParentState) override;
    void UpdateWorldBound() override;
    void PurgeRendererData(NiRenderer* pkRenderer) override;

    virtual void RenderImmediate(NiRenderer* pkRenderer);
    virtual void SetModelData(NiGeometryData* pkModelData);
    virtual void CalculateNormals();
    virtual void SetDataConsistency(bool bSkipRendererCheck);

    NiGeometryData* GetModelData() const { return m_spModelData; }
    // The model data's vertex count and vertex array (0 and null without data).
    unsigned short GetVertexCount() const;
    NiPoint3* GetVertices() const;
    // Whether the model data holds vertex data of that kind, else whether the skin instance
    // supplies it.
    bool ContainsVertexData(unsigned int uiSemantic) const;
    NiPropertyState* GetPropertyState() const { return m_spPropertyState; }
    // A state given from outside the property pass moves the property count above.
    void SetPropertyState(NiPropertyState* pkState);
    NiDynamicEffectState* GetEffectState() const { return m_spEffectState; }
    void SetEffectState(NiDynamicEffectState* pkState) { m_spEffectState = pkState; }
    NiSkinInstance* GetSkinInstance() const { return m_spSkinInstance; }
    void SetSkinInstance(NiSkinInstance* pkSkin) { m_spSkinInstance = pkSkin; }
    void PostLinkObject(NiStream& kStream) override;

    bool AddMaterial(NiMaterial* pkMaterial, uint32_t uiExtraData = 0xFFFFFFFF);
    bool AddAndActivateMaterial(NiMaterial* pkMaterial, uint32_t uiExtraData = 0xFFFFFFFF);
    // The slot of that material becomes active; without one no material is active (false).
    bool SetActiveMaterial(const NiMaterial* pkMaterial);
    unsigned int GetMaterialCount() const { return m_kMaterials.GetSize(); }
    const NiMaterialSlot* GetMaterialInstance(unsigned int uiIndex) const { return m_kMaterials.GetAt(uiIndex); }
    // The slots' array (GetMaterialCount of them), for a warm-up ahead of the draw.
    const NiMaterialSlot* const* GetMaterialSlots() const { return m_kMaterials.GetBase(); }
    unsigned int GetActiveMaterialIndex() const { return m_uiActiveMaterial; }
    // The active slot and its material; null when the active index is beyond the slots.
    const NiMaterialSlot* GetActiveMaterialInstance() const;
    NiMaterial* GetActiveMaterial() const;

    // The registered material of that name, else one made by the material libraries.
    bool AddAndActivateMaterialByName(const NiFixedString& kName, uint32_t uiExtraData = 0xFFFFFFFF);
    // The active material's shader for this geometry: the one kept while the material still
    // accepts it, else the one the material makes now; null without an active material.
    NiShader* GetShaderFromActiveMaterial();
    // The kept shader only, when the material still accepts it; never makes one.
    NiShader* GetCachedActiveShader() const;
    // The shader kept in the slot of that material while it holds as GetShaderFromActiveMaterial
    // would keep it for the slot (the slot then marked current), without making the material
    // active; null when the geometry has no slot of it or the material must be asked again.
    NiShader* GetKeptShaderFromMaterial(const NiMaterial* pkMaterial);
    // The sources of a geometry's vertex inputs (NiShaderInputRevision).
    enum
    {
        SOURCE_DATA,
        SOURCE_DATA_RENDERER,
        SOURCE_PARTITION,
        SOURCE_PARTITION_RENDERER,
        INPUT_SOURCES
    };
    // The source stamps of this geometry's vertex inputs: its data, the data's renderer data, its
    // skin's partition and that partition's first part's renderer data, 0 for each one not there.
    // False when one that is there keeps no stamp.
    bool GetInputSourceStamps(uint64_t (&auiStamps)[INPUT_SOURCES]) const;

    // The vertex layout the shaders of this geometry read (counted; may be null).
    NiShaderDeclaration* GetShaderDecl() const { return m_spShaderDecl; }
    void SetShaderDeclaration(NiShaderDeclaration* pkDecl) { m_spShaderDecl = pkDecl; }

protected:
    void CopyMembers(NiGeometry* pkDest, NiCloningProcess& kCloning);
    int FindMaterial(const NiMaterial* pkMaterial) const;
    // Whether the slot's kept shader holds: not flagged, or flagged with the material's key
    // unmoved (the slot is then marked current). The key taken, if the material gives one.
    bool TakeKeptShader(NiMaterialSlot* pkSlot, NiShaderInputKey& kKey, bool& bKeyed);
    // Whether the slot's key follows from its sources and none of them moved since it was taken.
    bool KeptKeyHolds(const NiMaterialSlot* pkSlot) const;
    // Keeps the sources' stamps for the slot's key just stored, when it follows from them.
    void KeepKeySources(NiMaterialSlot* pkSlot);
    void RemoveAllMaterials();

    NiPropertyStatePtr m_spPropertyState;
    NiDynamicEffectStatePtr m_spEffectState;
    NiGeometryDataPtr m_spModelData;
    NiSkinInstancePtr m_spSkinInstance;
    NiShaderDeclarationPtr m_spShaderDecl;
    NiTPrimitiveArray<NiMaterialSlot*> m_kMaterials;
    unsigned int m_uiActiveMaterial;
    // The slot whose key follows from the vertex inputs' sources, and their stamps when the key
    // was stored (one slot at a time: the slot of the material drawn with; another slot's key is
    // checked by its material).
    NiMaterialSlot* m_pkSourcesSlot = nullptr;
    uint64_t m_auiSourceStamps[INPUT_SOURCES] = {};
    bool m_bDefaultMaterialDirtyFlag;
};
