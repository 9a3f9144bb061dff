/*
 * Turns a texture projection given in the effect's own space into a world-space matrix,
 * translation and clipping plane. UpdateWorldData lets the base class refresh the world transform,
 * then UpdateProjection derives the world values by coordinate mode. Streaming stores only the
 * model-space values and the modes, so a loaded effect needs a world update before its world
 * projection can be used. The shared type names exist between _SDMInit and _SDMShutdown.
 */
#include "engine/main/NiTextureEffect.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiTextureEffect, NiDynamicEffect);
NiImplementCreateObject(NiTextureEffect);

NiFixedString NiTextureEffect::ms_akTextureTypeStrings[TEXTURE_TYPE_MAX];

namespace
{
// The order has to follow TextureType, as the value is the index.
const char* const g_apcTextureTypeNames[NiTextureEffect::TEXTURE_TYPE_MAX] = {"ProjectedLight", "ProjectedShadow",
                                                                              "EnvironmentMap", "FogMap"};
}

NiTextureEffect::NiTextureEffect()
    : m_eFilter(0),
      m_eClamp(WRAP_S_WRAP_T),
      m_eTextureMode(PROJECTED_LIGHT),
      m_eCoordMode(WORLD_PARALLEL),
      m_bPlaneEnable(false),
      m_kModelPlane(NiPoint3(1.0f, 0.0f, 0.0f), 0.0f),
      m_kWorldPlane(NiPoint3(1.0f, 0.0f, 0.0f), 0.0f)
{
    m_ucEffectType = TEXTURE_EFFECT;
    m_kModelProjMat.MakeIdentity();
    m_kWorldProjMat.MakeIdentity();
}

NiTextureEffect::~NiTextureEffect()
{
    // The renderer has to forget this effect while it still exists and holds its texture; there
    // may be no renderer any more.
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->PurgeEffect(this);
    m_spTexture = nullptr;
}

// ---------------------------------------------------------------------------
// Shared type names

void NiTextureEffect::_SDMInit()
{
    // Until this has run, GetNameFromType returns names that are not set.
    for (unsigned int i = 0; i < TEXTURE_TYPE_MAX; i++)
        ms_akTextureTypeStrings[i] = g_apcTextureTypeNames[i];
}

void NiTextureEffect::_SDMShutdown()
{
    // Assigning null gives up the shared strings.
    for (unsigned int i = 0; i < TEXTURE_TYPE_MAX; i++)
        ms_akTextureTypeStrings[i] = static_cast<const char*>(nullptr);
}

bool NiTextureEffect::GetTypeFromName(const NiFixedString& kName, TextureType& eType)
{
    // First pass: compare with the shared strings. A name that does not exist is skipped here and
    // refused below, and eType is left as it was on failure.
    for (unsigned int i = 0; i < TEXTURE_TYPE_MAX; i++)
    {
        if (kName.Exists() && kName == ms_akTextureTypeStrings[i])
        {
            eType = static_cast<TextureType>(i);
            return true;
        }
    }
    if (!kName.Exists())
        return false;
    // Second pass: compare the characters with the constant table, which works even while the
    // shared strings are not set.
    for (unsigned int i = 0; i < TEXTURE_TYPE_MAX; i++)
    {
        if (std::strcmp(kName, g_apcTextureTypeNames[i]) == 0)
        {
            eType = static_cast<TextureType>(i);
            return true;
        }
    }
    return false;
}

const NiFixedString& NiTextureEffect::GetNameFromType(TextureType eType)
{
    // The remainder keeps the index inside the table: 5 % 4 = 1 gives "ProjectedShadow".
    return ms_akTextureTypeStrings[static_cast<unsigned int>(eType) % TEXTURE_TYPE_MAX];
}

// ---------------------------------------------------------------------------
// World data

void NiTextureEffect::UpdateProjection()
{
    const NiMatrix3& kR = m_kWorld.m_Rotate;
    const NiPoint3& kT = m_kWorld.m_Translate;
    const float fScale = m_kWorld.m_fScale;
    switch (m_eCoordMode)
    {
    // Maps a direction from -1..1 to 0..1 and ignores the model projection. A unit vector along
    // the rotation's column 2 gives 0.5 + 0.5 = 1 for the first coordinate and 0.5 for the second,
    // whose sign is flipped.
    case SPHERE_MAP:
        m_kWorldProjTrans = NiPoint3(0.5f, 0.5f, 0.0f);
        m_kWorldProjMat.SetRow(0, kR.GetCol(2) * 0.5f);
        m_kWorldProjMat.SetRow(1, kR.GetCol(1) * -0.5f);
        m_kWorldProjMat.SetRow(2, NiPoint3(0.0f, 0.0f, 0.0f));
        break;
    // Cube maps are looked up by direction, so only the rotation is undone; position and scale
    // play no part.
    case SPECULAR_CUBE_MAP:
    case DIFFUSE_CUBE_MAP:
        m_kWorldProjMat = m_kModelProjMat * kR.Transpose();
        m_kWorldProjTrans = NiPoint3(0.0f, 0.0f, 0.0f);
        break;
    // Undoes the world transform before the model projection is applied; the scale is divided by
    // and must not be 0. With no rotation, an identity projection, scale 2 and position (4, 0, 0),
    // the matrix is 0.5 and the translation -2, so world x = 6 gives 3 - 2 = 1, which is (6 - 4) /
    // 2.
    default:
        m_kWorldProjMat = m_kModelProjMat * kR.Transpose() * (1.0f / fScale);
        // Uses the world matrix set just above, so the two lines cannot be swapped.
        m_kWorldProjTrans = m_kModelProjTrans - m_kWorldProjMat * kT;
        break;
    }
    // The normal only turns, while the constant is scaled and shifted along it. For normal (1, 0,
    // 0), constant 1, scale 2 and position (4, 0, 0) the result is 4 + 1 * 2 = 6, which is where
    // the model point x = 1 ends up.
    const NiPoint3 kNormal = kR * m_kModelPlane.GetNormal();
    m_kWorldPlane.SetNormal(kNormal);
    m_kWorldPlane.SetConstant(kT.Dot(kNormal) + m_kModelPlane.GetConstant() * fScale);
}

// The base call comes first because the projection reads the world transform it updates. The
// revision moves last, once the new values are in place.
void NiTextureEffect::UpdateWorldData()
{
    NiDynamicEffect::UpdateWorldData();
    UpdateProjection();
    IncRevisionID();
}

// ---------------------------------------------------------------------------
// Cloning and streaming

NiImplementCreateClone(NiTextureEffect);

// The clone shares the texture instead of copying it. The world projection is not carried over;
// the clone gets its own from its next world update.
void NiTextureEffect::CopyMembers(NiTextureEffect* pkDest, NiCloningProcess& kCloning)
{
    NiDynamicEffect::CopyMembers(pkDest, kCloning);
    pkDest->m_spTexture = m_spTexture;
    pkDest->m_kModelProjMat = m_kModelProjMat;
    pkDest->m_kModelProjTrans = m_kModelProjTrans;
    pkDest->m_eFilter = m_eFilter;
    pkDest->m_eClamp = m_eClamp;
    pkDest->m_eTextureMode = m_eTextureMode;
    pkDest->m_eCoordMode = m_eCoordMode;
    pkDest->m_bPlaneEnable = m_bPlaneEnable;
    pkDest->m_kModelPlane = m_kModelPlane;
    pkDest->m_kWorldPlane = m_kWorldPlane;
}

// Reads the fields in exactly the order SaveBinary writes them; a change in one has to be made in
// the other.
void NiTextureEffect::LoadBinary(NiStream& kStream)
{
    NiDynamicEffect::LoadBinary(kStream);
    float afMatrix[9];
    NiStreamLoadBinary(kStream, afMatrix, 9);
    // The matrix is stored row by row: row 1, column 2 is element 1 * 3 + 2 = 5.
    for (unsigned int r = 0; r < 3; r++)
        for (unsigned int c = 0; c < 3; c++)
            m_kModelProjMat.SetEntry(r, c, afMatrix[r * 3 + c]);
    NiStreamLoadBinary(kStream, &m_kModelProjTrans.x, 3);
    uint32_t uiFilter = 0, uiClamp = 0, uiType = 0, uiCoord = 0;
    NiStreamLoadFields(kStream, uiFilter, uiClamp, uiType, uiCoord);
    // The renderer picks its device states and effect lists by these values.
    if (uiFilter >= FILTER_MAX_MODES || uiClamp >= CLAMP_MAX_MODES || uiType >= TEXTURE_TYPE_MAX ||
        uiCoord >= NUM_COORD_GEN)
    {
        kStream.SetCorrupt("a texture effect has an unknown filter, clamp, texture or coordinate mode.");
        uiFilter = 0;
        uiClamp = WRAP_S_WRAP_T;
        uiType = PROJECTED_LIGHT;
        uiCoord = WORLD_PARALLEL;
    }
    m_eFilter = uiFilter;
    m_eClamp = uiClamp;
    m_eTextureMode = uiType;
    m_eCoordMode = uiCoord;
    // The texture is stored as a link ID between the modes and the plane flag; the pointer itself
    // is not set here.
    kStream.ReadLinkID();
    uint8_t ucEnable = 0;
    NiStreamLoadBinary(kStream, ucEnable);
    m_bPlaneEnable = ucEnable != 0;
    float afPlane[4];
    NiStreamLoadBinary(kStream, afPlane, 4);
    m_kModelPlane = NiPlane(NiPoint3(afPlane[0], afPlane[1], afPlane[2]), afPlane[3]);
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(10, 3, 0, 4))
    {
        uint16_t usDropped = 0;
        NiStreamLoadFields(kStream, usDropped, usDropped);
    }
}

NiImplementOneLinkStream(NiTextureEffect, NiDynamicEffect, m_spTexture, NiTexture);

void NiTextureEffect::SaveBinary(NiStream& kStream)
{
    NiDynamicEffect::SaveBinary(kStream);
    float afMatrix[9];
    for (unsigned int r = 0; r < 3; r++)
        for (unsigned int c = 0; c < 3; c++)
            afMatrix[r * 3 + c] = m_kModelProjMat.GetEntry(r, c);
    NiStreamSaveBinary(kStream, afMatrix, 9);
    NiStreamSaveBinary(kStream, &m_kModelProjTrans.x, 3);
    NiStreamSaveFields(kStream, static_cast<uint32_t>(m_eFilter), static_cast<uint32_t>(m_eClamp),
                       static_cast<uint32_t>(m_eTextureMode), static_cast<uint32_t>(m_eCoordMode));
    kStream.SaveLinkID(m_spTexture);
    // Stored as one byte, 0 or 1, whatever size bool has.
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_bPlaneEnable ? 1 : 0));
    const NiPoint3& kNormal = m_kModelPlane.GetNormal();
    const float afPlane[4] = {kNormal.x, kNormal.y, kNormal.z, m_kModelPlane.GetConstant()};
    NiStreamSaveBinary(kStream, afPlane, 4);
}

// The cast relies on the base comparison having refused objects of another type. The texture and
// the derived world values are not compared.
bool NiTextureEffect::IsEqual(NiObject* pkObject)
{
    if (!NiDynamicEffect::IsEqual(pkObject))
        return false;
    NiTextureEffect* pk = static_cast<NiTextureEffect*>(pkObject);
    return m_kModelProjMat == pk->m_kModelProjMat && m_kModelProjTrans == pk->m_kModelProjTrans &&
           m_eFilter == pk->m_eFilter && m_eClamp == pk->m_eClamp && m_eTextureMode == pk->m_eTextureMode &&
           m_eCoordMode == pk->m_eCoordMode && m_bPlaneEnable == pk->m_bPlaneEnable &&
           m_kModelPlane == pk->m_kModelPlane;
}

namespace
{
// The setters accept any number, so a value beyond the table is shown as unknown instead of being
// used as an index.
char* EnumLine(const char* pcLabel, unsigned int uiValue, const char* const* ppcNames, unsigned int uiCount)
{
    return NiViewerStringFormat(96, "%s = %s", pcLabel, uiValue < uiCount ? ppcNames[uiValue] : "UNKNOWN!!!");
}
} // namespace

void NiTextureEffect::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiDynamicEffect::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiTextureEffect::ms_RTTI.GetName()),
                       m_kModelProjMat.GetViewerString("m_kModelProjMat"),
                       m_kModelProjTrans.GetViewerString("m_kModelProjTrans"));
    // Each table lists its names in the order of the mode's values, and the count passed along has
    // to match its length.
    static const char* const s_apcTypes[] = {"PROJECTED_LIGHT", "PROJECTED_SHADOW", "ENVIRONMENT_MAP", "FOG_MAP"};
    pkStrings->Add(EnumLine("m_eTextureMode", m_eTextureMode, s_apcTypes, 4));
    static const char* const s_apcFilters[] = {"FILTER_NEAREST",         "FILTER_BILERP",
                                               "FILTER_TRILERP",         "FILTER_NEAREST_MIPNEAREST",
                                               "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST"};
    pkStrings->Add(EnumLine("m_eFilter", m_eFilter, s_apcFilters, 6));
    static const char* const s_apcClamps[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};
    pkStrings->Add(EnumLine("m_eClamp", m_eClamp, s_apcClamps, 4));
    static const char* const s_apcCoords[] = {"WORLD_PARALLEL", "WORLD_PERSPECTIVE", "SPHERE_MAP", "SPECULAR_CUBE_MAP",
                                              "DIFFUSE_CUBE_MAP"};
    pkStrings->Add(EnumLine("m_eCoordMode", m_eCoordMode, s_apcCoords, 5));
    pkStrings->Add(NiViewerStringBool("m_bPlaneEnable", m_bPlaneEnable));
    char* pcPlane = m_kModelPlane.GetViewerString("m_kModelPlane");
    pkStrings->Add(NiViewerStringFormat(160, "%s = %s", "m_kModelPlane", pcPlane ? pcPlane : ""));
    // The plane's own string was only copied into the line above, so it is freed here.
    NiMemFree(pcPlane);
}
