/*
 * Declares a dynamic effect that carries a texture, its filter and clamp modes, and a projection
 * with an optional clipping plane. Callers set the model-space values, and UpdateWorldData derives
 * the world-space ones that the getters hand out. The setters for kind, coordinate generation and
 * plane enabling also report changes to the shader input revision.
 */
#pragma once

#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPlane.h"
#include "engine/main/NiTexture.h"

NiSmartPointer(NiTextureEffect);

// A texture projected onto the geometry it reaches: projected lights and
// shadows, environment maps and fog maps. The projection is given in the
// effect's own space and moved into world space by every world update.
class NiTextureEffect : public NiDynamicEffect
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiTextureEffect);

public:
    // The values are written to streams and index the name tables, so existing ones must keep
    // their numbers.
    enum TextureType
    {
        PROJECTED_LIGHT = 0,
        PROJECTED_SHADOW = 1,
        ENVIRONMENT_MAP = 2,
        FOG_MAP = 3,
        TEXTURE_TYPE_MAX = 4
    };
    // Selects the branch of UpdateProjection; both WORLD modes share its default. These values are
    // streamed too.
    enum CoordGenType
    {
        WORLD_PARALLEL = 0,
        WORLD_PERSPECTIVE = 1,
        SPHERE_MAP = 2,
        SPECULAR_CUBE_MAP = 3,
        DIFFUSE_CUBE_MAP = 4,
        NUM_COORD_GEN = 5
    };
    enum
    {
        // Map filter and clamp modes of the texturing property.
        FILTER_MAX_MODES = 6,
        // The limits are exclusive: LoadBinary refuses a filter of 6 or a clamp of 4.
        CLAMP_MAX_MODES = 4,
        WRAP_S_WRAP_T = 3
    };

    NiTextureEffect();
    ~NiTextureEffect() override;

    void UpdateWorldData() override;

    const NiMatrix3& GetModelProjectionMatrix() const { return m_kModelProjMat; }
    // Changes the model side only; the world matrix stays as it was until the next
    // UpdateWorldData. The same goes for the translation and the clipping plane.
    void SetModelProjectionMatrix(const NiMatrix3& kMat) { m_kModelProjMat = kMat; }
    const NiPoint3& GetModelProjectionTranslation() const { return m_kModelProjTrans; }
    void SetModelProjectionTranslation(const NiPoint3& kTrans) { m_kModelProjTrans = kTrans; }
    const NiMatrix3& GetWorldProjectionMatrix() const { return m_kWorldProjMat; }
    const NiPoint3& GetWorldProjectionTranslation() const { return m_kWorldProjTrans; }

    NiTexture* GetEffectTexture() const { return m_spTexture; }
    void SetEffectTexture(NiTexture* pkTexture) { m_spTexture = pkTexture; }
    unsigned int GetTextureFilter() const { return m_eFilter; }
    void SetTextureFilter(unsigned int uiFilter) { m_eFilter = uiFilter; }
    unsigned int GetTextureClamp() const { return m_eClamp; }
    void SetTextureClamp(unsigned int uiClamp) { m_eClamp = uiClamp; }
    TextureType GetTextureType() const { return static_cast<TextureType>(m_eTextureMode); }
    // The kind, coordinate generation and clipping are read by materials: a change moves the
    // shader input revision.
    void SetTextureType(TextureType eType)
    {
        // Has to come before the assignment, as it compares the old value with the new one.
        NiShaderInputRevision::MoveIfChanged(m_eTextureMode, static_cast<unsigned int>(eType));
        m_eTextureMode = eType;
    }
    CoordGenType GetTextureCoordGen() const { return static_cast<CoordGenType>(m_eCoordMode); }
    void SetTextureCoordGen(CoordGenType eMode)
    {
        NiShaderInputRevision::MoveIfChanged(m_eCoordMode, static_cast<unsigned int>(eMode));
        m_eCoordMode = eMode;
    }

    bool GetClippingPlaneEnable() const { return m_bPlaneEnable; }
    void SetClippingPlaneEnable(bool bEnable)
    {
        NiShaderInputRevision::MoveIfChanged(m_bPlaneEnable, bEnable);
        m_bPlaneEnable = bEnable;
    }
    const NiPlane& GetModelClippingPlane() const { return m_kModelPlane; }
    // Unlike switching the plane on or off, moving it does not touch the shader input revision.
    void SetModelClippingPlane(const NiPlane& kPlane) { m_kModelPlane = kPlane; }
    const NiPlane& GetWorldClippingPlane() const { return m_kWorldPlane; }

    // The shared names of the texture types.
    static bool GetTypeFromName(const NiFixedString& kName, TextureType& eType);
    static const NiFixedString& GetNameFromType(TextureType eType);
    static void _SDMInit();
    static void _SDMShutdown();

protected:
    void UpdateProjection();

    // A point p is projected as matrix * p + translation; the world pair takes world-space points
    // directly.
    NiMatrix3 m_kModelProjMat;
    NiPoint3 m_kModelProjTrans;
    NiMatrix3 m_kWorldProjMat;
    NiPoint3 m_kWorldProjTrans;
    NiTexturePtr m_spTexture;
    // The modes are kept as plain unsigned values, which lets the stream code range-check them
    // before they are stored.
    unsigned int m_eFilter;
    unsigned int m_eClamp;
    unsigned int m_eTextureMode;
    unsigned int m_eCoordMode;
    bool m_bPlaneEnable;
    NiPlane m_kModelPlane;
    NiPlane m_kWorldPlane;

    // Indexed by TextureType; filled by _SDMInit and emptied by _SDMShutdown.
    static NiFixedString ms_akTextureTypeStrings[TEXTURE_TYPE_MAX];
};
