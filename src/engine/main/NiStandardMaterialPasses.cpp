// The standard material's render passes: one pass per material descriptor, its vertex- and
// pixel-program descriptors, the texture coordinates both share, and the fallbacks that
// rewrite the passes when a program cannot be built (dropping shadow maps or the parallax map,
// or moving half the lights, or the environment and glow maps, into an added pass that is
// blended additively over the pass before it).
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiShadowManager.h"

namespace
{
using StdMat = NiStandardMaterialDescriptor;
using StdVtx = NiStandardVertexProgramDescriptor;
using StdPix = NiStandardPixelProgramDescriptor;
using StdPass = NiFragmentMaterial::RenderPassDescriptor;

// Object types of the constant map's light objects.
enum
{
    PASSES_OBJECT_POINT = 2,
    PASSES_OBJECT_DIRECTIONAL = 3,
    PASSES_OBJECT_SPOT = 4
};

// Typed copies of one pass's vertex and pixel descriptors, written back by Store.
struct PassesView
{
    // Only the four data words are copied, so each view carries the identifier that its typed
    // descriptor was constructed with. Changes made to kV and kX stay local until Store runs,
    // which lets a fallback edit two passes while the array still holds the old failing one.
    explicit PassesView(const StdPass& kPass)
    {
        for (unsigned int w = 0; w < 4; w++)
        {
            kV.SetWord(w, kPass.m_kVertexDesc.GetWord(w));
            kX.SetWord(w, kPass.m_kPixelDesc.GetWord(w));
        }
    }
    void Store(StdPass& kPass) const
    {
        kPass.m_kVertexDesc = kV;
        kPass.m_kPixelDesc = kX;
    }
    StdVtx kV;
    StdPix kX;
};

// The caller's generic descriptor is copied word by word into the typed one so that Get can be
// used by field name. The identifier is not compared here; GenerateShaderDescArray does that
// before it calls.
StdMat PassesMaterial(const NiMaterialDescriptor& kDesc)
{
    StdMat kM;
    for (unsigned int w = 0; w < 4; w++)
        kM.SetWord(w, kDesc.GetWord(w));
    return kM;
}

// Inserts the added pass after the failing one (a copy of it, the later passes moved up) and
// gives it the additive blend; false when no pass may be added.
bool PassesInsertAdded(StdPass* pkPasses, unsigned int uiFailed, unsigned int uiMax, unsigned int uiCount)
{
    // Room is granted only while uiCount + 1 is below uiMax: with uiMax 4, two passes may grow to
    // three, but three may not grow. uiCount comes in by value, so the caller must raise its own
    // pass count after a true return.
    if (uiCount + 1 >= uiMax || uiFailed >= uiCount)
        return false;
    // Moves from the end downwards so that no pass is overwritten before it has been copied. With
    // three passes and pass 0 failing, 2 goes to 3 and 1 goes to 2, which frees slot 1.
    for (unsigned int i = uiCount; i > uiFailed + 1; i--)
        pkPasses[i] = pkPasses[i - 1];
    // The copy takes over everything, including the object offsets and the reset flag. The light
    // splits therefore clear both afterwards, before they add offsets of their own.
    pkPasses[uiFailed + 1] = pkPasses[uiFailed];
    StdPass& kAdded = pkPasses[uiFailed + 1];
    kAdded.m_bAlphaOverride = true;
    kAdded.m_bAlphaBlend = true;
    kAdded.m_bUsePreviousSrcBlendMode = true;
    kAdded.m_bUsePreviousDestBlendMode = false;
    kAdded.m_uiSrcBlendMode = 0;
    kAdded.m_uiDestBlendMode = 0;
    return true;
}

unsigned int PassesMin(unsigned int a, unsigned int b)
{
    return a < b ? a : b;
}

// The offset at which the added pass addresses the lights of one object type: past the first
// light the failing pass addresses, and past those it keeps. Only the failing pass and those
// before it count: passes after it (made by earlier splits) address later lights, and counting
// their offsets would draw some lights twice and others never.
void PassesAddOffset(StdPass* pkPasses, unsigned int uiFailedPass, StdPass& kAdded, uint32_t uiProgramType,
                     uint32_t uiObjectType, unsigned int uiKept)
{
    NiMaterialPassObjectOffset kOffset;
    kOffset.m_uiProgramType = uiProgramType;
    kOffset.m_uiObjectType = uiObjectType;
    // For example, if the failing pass starts at point light 2 and keeps one of its two, the added
    // pass starts at 2 + 1 = 3. The range ends at uiFailedPass + 1, which leaves out the added
    // pass itself.
    kOffset.m_uiOffset = NiFragmentMaterial::GetMaxObjectOffset(uiObjectType, pkPasses, uiFailedPass + 1) + uiKept;
    kAdded.m_kObjectOffsets.push_back(kOffset);
}

// The map slots of the listed map kinds that the pass's pixel descriptor has, read from the
// material descriptor.
unsigned int PassesCollect(const StdMat& kM, const StdPix& kX, const unsigned int* auiKinds, unsigned int uiKinds,
                           unsigned int* auiUV, bool* abTransform)
{
    // Kinds must be listed in ascending order, because the output arrays are packed in list order
    // and AssignTextureCoordinates takes their index as the new slot number. Slots are counted
    // from the map counts in kX, so callers collect first and clear the counts of dropped maps
    // afterwards.
    unsigned int uiCount = 0;
    int iPrevious = -1;
    for (unsigned int i = 0; i < uiKinds && uiCount < StdMat::MAP_SLOT_COUNT; i++)
    {
        // Comparing with the previous slot is not enough when the list leaves a kind out. With
        // base and bump maps present and bump unlisted, an absent gloss map answers slot 1, which
        // differs from the base map's slot 0; only the presence test below skips it.
        const int iSlot = NiStandardMaterial::GetMapSlotForKind(kX, auiKinds[i]);
        if (iSlot < 0 || iSlot == iPrevious)
            continue;
        // A kind whose own map is absent answers the slot of the map before it.
        if (!NiStandardMaterial::IsMapKindPresent(kX, auiKinds[i]))
            continue;
        iPrevious = iSlot;
        unsigned int uiUV = 0;
        bool bTransform = false;
        kM.GetTextureUsage(static_cast<unsigned int>(iSlot), uiUV, bTransform);
        auiUV[uiCount] = uiUV;
        abTransform[uiCount] = bTransform;
        uiCount++;
    }
    return uiCount;
}

// The order is load-bearing: IsMapKindPresent adds a kind up to PK_SHADER4 to the PARALLAXMAPCOUNT
// field number, so these values must follow the order of the pixel descriptor's map count fields.
// GetMapSlotForKind also counts slots in this order. The three decal kinds share one count field
// and so come last.
enum PassesKind : unsigned int
{
    PK_PARALLAX = 0,
    PK_BASE,
    PK_NORMAL,
    PK_DARK,
    PK_DETAIL,
    PK_BUMP,
    PK_GLOSS,
    PK_GLOW,
    PK_SHADER0,
    PK_SHADER1,
    PK_SHADER2,
    PK_SHADER3,
    PK_SHADER4,
    PK_DECAL0,
    PK_DECAL1,
    PK_DECAL2
};
} // namespace

// Kinds up to PK_SHADER4 each have their own count field, reached by adding the kind to the first
// one. Kinds past PK_DECAL2 are reported as absent.
bool NiStandardMaterial::IsMapKindPresent(const NiMaterialDescriptor& kPixel, unsigned int uiKind)
{
    if (uiKind <= PK_SHADER4)
        return kPixel.GetField(StdPix::GetFieldInfo(static_cast<StdPix::Field>(StdPix::PARALLAXMAPCOUNT + uiKind))) !=
               0;
    // Decals are filled from the first on: a count of 2 makes PK_DECAL0 (2 >= 1) and PK_DECAL1 (2
    // >= 2) present, but not PK_DECAL2 (2 >= 3).
    if (uiKind <= PK_DECAL2)
        return kPixel.GetField(StdPix::GetFieldInfo(StdPix::DECALMAPCOUNT)) >= uiKind - PK_DECAL0 + 1;
    return false;
}

// Slots are packed, so a map's slot is the number of present kinds up to and including its own,
// less one. With base, normal and glow maps the glow map gets 3 - 1 = 2. An absent dark map gets
// 1, the normal map's slot, so a caller that cares must also ask IsMapKindPresent. The result is
// -1 when nothing up to that kind is present.
int NiStandardMaterial::GetMapSlotForKind(const NiMaterialDescriptor& kPixel, unsigned int uiKind)
{
    if (uiKind > PK_DECAL2)
        return -1;
    int iPresent = 0;
    for (unsigned int k = 0; k <= uiKind; k++)
        if (IsMapKindPresent(kPixel, k))
            iPresent++;
    return iPresent - 1;
}

// Rewrites the coordinate fields of both descriptors together, since the pixel side names an
// output number and the vertex side says which set feeds that output. Slot i of the arrays is map
// slot i of the pixel descriptor, so the map counts must describe the same maps in the same order
// by the time the pass is used.
bool NiStandardMaterial::AssignTextureCoordinates(const unsigned int* auiUVSets, const bool* abTransforms,
                                                  unsigned int uiCount, NiMaterialDescriptor& kVertex,
                                                  NiMaterialDescriptor& kPixel)
{
    // A scratch pass serves only to get the typed views; its descriptors are copied back by word
    // at the end.
    StdPass kPass;
    kPass.m_kVertexDesc = kVertex;
    kPass.m_kPixelDesc = kPixel;
    PassesView kView(kPass);
    if (uiCount > StdMat::MAP_SLOT_COUNT)
        uiCount = StdMat::MAP_SLOT_COUNT;

    // Untransformed slots share one output per set, numbered densely by set; each transformed
    // slot gets an output of its own after them.
    bool abUsed[256] = {};
    for (unsigned int i = 0; i < uiCount; i++)
        if (!abTransforms[i])
            abUsed[auiUVSets[i] & 0xFF] = true;
    // Numbering goes by set number, not by first use. Untransformed slots with sets 3, 0, 3 mark
    // sets 0 and 3, which become outputs 0 and 1, so the slots read outputs 1, 0, 1 and two
    // outputs serve three maps.
    unsigned int auiOutputOfSet[256] = {};
    unsigned int uiShared = 0;
    for (unsigned int uiSet = 0; uiSet < 256; uiSet++)
        if (abUsed[uiSet])
            auiOutputOfSet[uiSet] = uiShared++;
    // Transformed outputs start after the shared ones. Sets 0, 1, 0 with only the last transformed
    // give outputs 0, 1 and 2: the third map cannot share output 0, because its coordinates are
    // changed by its own transform.
    unsigned int uiNext = uiShared;
    for (unsigned int i = 0; i < uiCount; i++)
    {
        const unsigned int uiOutput = abTransforms[i] ? uiNext++ : auiOutputOfSet[auiUVSets[i] & 0xFF];
        kView.kX.SetUVSetForMap(i, uiOutput);
        // Slots that share an output write the same set and flag to it again, which is harmless. A
        // slot uses at most one new output, so uiNext never exceeds uiCount.
        kView.kV.SetOutputUV(uiOutput, auiUVSets[i], abTransforms[i]);
    }
    kView.kV.Set(StdVtx::OUTPUTUVCOUNT, uiNext);
    kView.Store(kPass);
    // The identifiers stay those of the caller's descriptors.
    for (unsigned int w = 0; w < 4; w++)
    {
        kVertex.SetWord(w, kPass.m_kVertexDesc.GetWord(w));
        kPixel.SetWord(w, kPass.m_kPixelDesc.GetWord(w));
    }
    return true;
}

// Builds the single pass that the fallbacks later rewrite or split. Whatever a pixel program reads
// from the vertex program has to be switched on in both descriptors, which is why the OUTPUT
// fields of kV and the WORLD fields of kX are set in pairs below.
NiFragmentMaterial::ReturnCode NiStandardMaterial::GenerateShaderDescArray(const NiMaterialDescriptor& kDesc,
                                                                           RenderPassDescriptor* pkPasses,
                                                                           unsigned int uiMaxPasses,
                                                                           unsigned int& uiPassCount)
{
    // Cleared before the checks, so a rejected descriptor leaves a count of zero.
    uiPassCount = 0;
    if (!kDesc.IsIdentifier(NiStandardMaterialDescriptor::IDENTIFIER) || !pkPasses || uiMaxPasses == 0)
        return RC_INVALID_DESCRIPTOR;
    const StdMat kM = PassesMaterial(kDesc);
    StdVtx kV;
    StdPix kX;
    RenderPassDescriptor& kPass = pkPasses[0];
    kPass.m_bUsesRenderState = true;
    kPass.m_bResetObjectOffsets = true;
    // The array belongs to the caller, so offsets left in its first element must not reach the new
    // pass.
    kPass.m_kObjectOffsets.clear();

    // Fields that pass unchanged from the material to the pixel program. Light counts, fog,
    // shadows, the environment type and the world-space inputs are not listed, because their
    // values depend on other fields and are worked out below.
    static const struct
    {
        StdMat::Field eFrom;
        StdPix::Field eTo;
    } s_akPixelCopies[] = {
        {StdMat::APPLYMODE, StdPix::APPLYMODE},
        {StdMat::NORMALMAPTYPE, StdPix::NORMALMAPTYPE},
        {StdMat::PARALLAXMAPCOUNT, StdPix::PARALLAXMAPCOUNT},
        {StdMat::BASEMAPCOUNT, StdPix::BASEMAPCOUNT},
        {StdMat::NORMALMAPCOUNT, StdPix::NORMALMAPCOUNT},
        {StdMat::DARKMAPCOUNT, StdPix::DARKMAPCOUNT},
        {StdMat::DETAILMAPCOUNT, StdPix::DETAILMAPCOUNT},
        {StdMat::BUMPMAPCOUNT, StdPix::BUMPMAPCOUNT},
        {StdMat::GLOSSMAPCOUNT, StdPix::GLOSSMAPCOUNT},
        {StdMat::GLOWMAPCOUNT, StdPix::GLOWMAPCOUNT},
        {StdMat::CUSTOMMAP00COUNT, StdPix::CUSTOMMAP00COUNT},
        {StdMat::CUSTOMMAP01COUNT, StdPix::CUSTOMMAP01COUNT},
        {StdMat::CUSTOMMAP02COUNT, StdPix::CUSTOMMAP02COUNT},
        {StdMat::CUSTOMMAP03COUNT, StdPix::CUSTOMMAP03COUNT},
        {StdMat::CUSTOMMAP04COUNT, StdPix::CUSTOMMAP04COUNT},
        {StdMat::DECALMAPCOUNT, StdPix::DECALMAPCOUNT},
        {StdMat::PROJLIGHTMAPCOUNT, StdPix::PROJLIGHTMAPCOUNT},
        {StdMat::PROJLIGHTMAPTYPES, StdPix::PROJLIGHTMAPTYPES},
        {StdMat::PROJLIGHTMAPCLIPPED, StdPix::PROJLIGHTMAPCLIPPED},
        {StdMat::PROJSHADOWMAPCOUNT, StdPix::PROJSHADOWMAPCOUNT},
        {StdMat::PROJSHADOWMAPTYPES, StdPix::PROJSHADOWMAPTYPES},
        {StdMat::PROJSHADOWMAPCLIPPED, StdPix::PROJSHADOWMAPCLIPPED},
        {StdMat::PERVERTEXLIGHTING, StdPix::PERVERTEXLIGHTING},
        {StdMat::SPECULAR, StdPix::SPECULAR},
        {StdMat::AMBDIFFEMISSIVE, StdPix::AMBDIFFEMISSIVE},
        {StdMat::LIGHTINGMODE, StdPix::LIGHTINGMODE},
        {StdMat::ALPHATEST, StdPix::ALPHATEST},
    };
    for (const auto& kCopy : s_akPixelCopies)
        kX.Set(kCopy.eTo, kM.Get(kCopy.eFrom));
    // The pixel descriptor records only whether there is fog, so any nonzero type becomes 1. The
    // type itself goes to the vertex descriptor further down.
    kX.Set(StdPix::FOGENABLED, kM.Get(StdMat::FOGTYPE) != 0 ? 1 : 0);

    // Shadows only while an active shadow manager holds the technique of the descriptor's slot.
    const NiShadowManager* pkShadows = NiShadowManager::GetShadowManager();
    if (pkShadows && pkShadows->GetActive())
    {
        // The material descriptor holds a slot number, while the pixel descriptor needs the
        // identifier of the technique now in that slot. An empty slot gives 0.
        const NiShadowTechnique* pkTechnique =
            pkShadows->GetActiveShadowTechniqueInSlot(kM.Get(StdMat::SHADOWTECHNIQUE));
        kX.Set(StdPix::SHADOWMAPFORLIGHT, kM.Get(StdMat::SHADOWMAPFORLIGHT));
        kX.Set(StdPix::SHADOWTECHNIQUE, pkTechnique ? pkTechnique->GetTechniqueID() : 0);
    }
    else
    {
        kX.Set(StdPix::SHADOWTECHNIQUE, 0);
    }

    const unsigned int uiP = kM.Get(StdMat::POINTLIGHTCOUNT);
    const unsigned int uiS = kM.Get(StdMat::SPOTLIGHTCOUNT);
    const unsigned int uiD = kM.Get(StdMat::DIRLIGHTCOUNT);
    // Apply mode 0 puts no light counts in either descriptor and turns ambient and emissive off in
    // the pixel program.
    if (kM.Get(StdMat::APPLYMODE) == 0)
    {
        kV.Set(StdVtx::SPECULAR, 0);
        kX.Set(StdPix::APPLYAMBIENT, 0);
        kX.Set(StdPix::APPLYEMISSIVE, 0);
        kV.Set(StdVtx::VERTEXLIGHTSONLY, 1);
    }
    else if (kM.Get(StdMat::PERVERTEXLIGHTING))
    {
        // With per-vertex lighting the counts go to the vertex descriptor alone.
        // SplitPerVertexLights therefore reads them from there, and SplitPerPixelLights turns such
        // passes away by the PERVERTEXLIGHTING flag.
        kV.Set(StdVtx::POINTLIGHTCOUNT, uiP);
        kV.Set(StdVtx::SPOTLIGHTCOUNT, uiS);
        kV.Set(StdVtx::DIRLIGHTCOUNT, uiD);
        kV.Set(StdVtx::SPECULAR, kM.Get(StdMat::SPECULAR));
        kX.Set(StdPix::APPLYAMBIENT, 0);
        kX.Set(StdPix::APPLYEMISSIVE, 0);
        kV.Set(StdVtx::VERTEXLIGHTSONLY, 1);
    }
    else
    {
        // With per-pixel lighting the counts go to the pixel descriptor, which also applies
        // ambient and emissive. SplitPerPixelLights relies on APPLYAMBIENT being set here to tell
        // this pass from the ones it adds.
        kX.Set(StdPix::POINTLIGHTCOUNT, uiP);
        kX.Set(StdPix::SPOTLIGHTCOUNT, uiS);
        kX.Set(StdPix::DIRLIGHTCOUNT, uiD);
        kX.Set(StdPix::SHADOWMAPFORLIGHT, kM.Get(StdMat::SHADOWMAPFORLIGHT));
        kX.Set(StdPix::APPLYAMBIENT, 1);
        kX.Set(StdPix::APPLYEMISSIVE, 1);
        if (kM.Get(StdMat::SPECULAR))
        {
            kV.Set(StdVtx::OUTPUTWORLDVIEW, 1);
            kX.Set(StdPix::WORLDVIEW, 1);
        }
        // Position and normal are interpolated only if some light needs them. A material with no
        // lights skips both and is marked VERTEXLIGHTSONLY instead.
        if (uiP + uiS + uiD != 0)
        {
            kV.Set(StdVtx::OUTPUTWORLDPOS, 1);
            kV.Set(StdVtx::OUTPUTWORLDNBT, 1);
            kX.Set(StdPix::WORLDNORMAL, 1);
            kX.Set(StdPix::WORLDPOSITION, 1);
            kV.Set(StdVtx::VERTEXLIGHTSONLY, 0);
        }
        else
        {
            kV.Set(StdVtx::VERTEXLIGHTSONLY, 1);
        }
    }

    kV.Set(StdVtx::TRANSFORM, kM.Get(StdMat::TRANSFORM));
    kV.Set(StdVtx::NORMAL, kM.Get(StdMat::NORMAL));
    kV.Set(StdVtx::FOGTYPE, kM.Get(StdMat::FOGTYPE));
    kV.Set(StdVtx::VERTEXCOLORS, kM.Get(StdMat::VERTEXCOLORS));
    kV.Set(StdVtx::PROJLIGHTMAPCOUNT, kM.Get(StdMat::PROJLIGHTMAPCOUNT));
    kV.Set(StdVtx::PROJSHADOWMAPCOUNT, kM.Get(StdMat::PROJSHADOWMAPCOUNT));

    const unsigned int uiEnv = kM.Get(StdMat::ENVMAPTYPE);
    // With a normal map the normal is known only per pixel, so the environment lookup moves there:
    // the vertex side gets type 0 and supplies the world-space basis instead. Without one, both
    // descriptors carry the type.
    if (kM.Get(StdMat::NORMALMAPCOUNT))
    {
        kV.Set(StdVtx::OUTPUTWORLDNBT, 1);
        kX.Set(StdPix::WORLDNBT, 1);
        kV.Set(StdVtx::ENVMAPTYPE, 0);
        kX.Set(StdPix::ENVMAPTYPE, uiEnv);
        // These two types also need the view vector in the pixel program. It may already be on for
        // specular, and setting it again changes nothing.
        if (uiEnv == 3 || uiEnv == 5)
        {
            kV.Set(StdVtx::OUTPUTWORLDVIEW, 1);
            kX.Set(StdPix::WORLDVIEW, 1);
        }
    }
    else
    {
        kV.Set(StdVtx::ENVMAPTYPE, uiEnv);
        kX.Set(StdPix::ENVMAPTYPE, uiEnv);
    }
    if (kM.Get(StdMat::PARALLAXMAPCOUNT))
    {
        kV.Set(StdVtx::OUTPUTTANGENTVIEW, 1);
        kV.Set(StdVtx::OUTPUTWORLDNBT, 1);
        kX.Set(StdPix::WORLDNBT, 1);
    }
    // Clipped projected maps need the world position even when no light asked for it. The test
    // reads kX, so it has to come after the table of copies.
    if (kX.Get(StdPix::PROJLIGHTMAPCLIPPED) != 0 || kX.Get(StdPix::PROJSHADOWMAPCLIPPED) != 0)
    {
        kV.Set(StdVtx::OUTPUTWORLDPOS, 1);
        kX.Set(StdPix::WORLDPOSITION, 1);
    }

    unsigned int auiUV[StdMat::MAP_SLOT_COUNT] = {};
    bool abTransform[StdMat::MAP_SLOT_COUNT] = {};
    unsigned int uiMaps = kM.GetStandardTextureCount();
    if (uiMaps > StdMat::MAP_SLOT_COUNT)
        uiMaps = StdMat::MAP_SLOT_COUNT;
    // The map counts were copied unchanged, so a slot number means the same map in kM and kX here.
    // The fallbacks lose that match once they remove maps, and so gather the coordinates through
    // PassesCollect.
    for (unsigned int i = 0; i < uiMaps; i++)
        kM.GetTextureUsage(i, auiUV[i], abTransform[i]);
    AssignTextureCoordinates(auiUV, abTransform, uiMaps, kV, kX);

    kV.Set(StdVtx::AMBDIFFEMISSIVE, kM.Get(StdMat::AMBDIFFEMISSIVE));
    kV.Set(StdVtx::LIGHTINGMODE, kM.Get(StdMat::LIGHTINGMODE));
    kV.Set(StdVtx::APPLYMODE, kM.Get(StdMat::APPLYMODE));
    kPass.m_kVertexDesc = kV;
    kPass.m_kGeometryDesc = NiMaterialDescriptor();
    kPass.m_kPixelDesc = kX;
    uiPassCount = 1;
    return RC_SUCCESS;
}

// ---------------------------------------------------------------------------
// Fallbacks

bool NiStandardMaterial::SplitPerPixelLights(const NiMaterialDescriptor&, ReturnCode eFailedRC,
                                             unsigned int uiFailedPass, RenderPassDescriptor* pkPasses,
                                             unsigned int uiMaxPasses, unsigned int& uiPassCount, unsigned int&)
{
    if (!(eFailedRC & RC_NO_PIXEL_PROGRAM) || uiPassCount + 1 >= uiMaxPasses || uiFailedPass >= uiPassCount)
        return false;
    PassesView kFail(pkPasses[uiFailedPass]);
    // Only passes that light per pixel have pixel lights to split.
    if (kFail.kX.Get(StdPix::PERVERTEXLIGHTING))
        return false;
    const unsigned int uiP = kFail.kX.Get(StdPix::POINTLIGHTCOUNT);
    const unsigned int uiS = kFail.kX.Get(StdPix::SPOTLIGHTCOUNT);
    const unsigned int uiD = kFail.kX.Get(StdPix::DIRLIGHTCOUNT);
    const unsigned int uiT = uiP + uiS + uiD;
    // One light can still be split from a pass that applies ambient: the light moves and the
    // ambient and emissive part stays. An added pass has ambient off, so once it is down to one
    // light nothing is left to separate and splitting ends.
    if (uiT == 0 || (uiT == 1 && kFail.kX.Get(StdPix::APPLYAMBIENT) == 0))
        return false;
    if (!PassesInsertAdded(pkPasses, uiFailedPass, uiMaxPasses, uiPassCount))
        return false;
    RenderPassDescriptor& kAddedPass = pkPasses[uiFailedPass + 1];
    kAddedPass.m_kObjectOffsets.clear();
    kAddedPass.m_bResetObjectOffsets = false;

    // Half the lights, rounded up, are moved, taking up to half of each kind in the order spot,
    // directional, point. With 3 point, 1 spot and 1 directional light, uiM is 3: one spot, one
    // directional and min(2, 1) = 1 point light move, and two point lights stay.
    unsigned int uiM = uiT - uiT / 2;
    const unsigned int uiSm = PassesMin(uiS - uiS / 2, uiM);
    uiM -= uiSm;
    const unsigned int uiDm = PassesMin(uiD - uiD / 2, uiM);
    uiM -= uiDm;
    const unsigned int uiPm = PassesMin(uiP - uiP / 2, uiM);

    // Shadow bits follow the moved lights (the last ones of each kind) to their new numbers.
    const uint32_t uiMask = kFail.kX.Get(StdPix::SHADOWMAPFORLIGHT);
    uint32_t uiAddedMask = 0;
    uint32_t uiKeptMask = uiMask;
    unsigned int uiNew = 0;
    const struct
    {
        unsigned int uiFirst;
        unsigned int uiCount;
        unsigned int uiMoved;
    } akKinds[3] = {{0, uiP, uiPm}, {uiP, uiD, uiDm}, {uiP + uiD, uiS, uiSm}};
    for (const auto& kKind : akKinds)
    {
        // uiNew runs on across the kinds without a reset, because the added pass numbers its
        // lights through all kinds in the same order.
        for (unsigned int i = kKind.uiCount - kKind.uiMoved; i < kKind.uiCount; i++, uiNew++)
        {
            const unsigned int uiOld = kKind.uiFirst + i;
            // The mask has 32 bits, and shifting by 32 or more would be undefined, so lights
            // beyond it are treated as having no shadow bit.
            if (uiOld < 32 && (uiMask & (1u << uiOld)))
            {
                uiAddedMask |= 1u << uiNew;
                uiKeptMask &= ~(1u << uiOld);
            }
        }
    }
    // The failing pass keeps its remaining lights renumbered in the same order.
    uint32_t uiKeptRenumbered = 0;
    unsigned int uiKeptIndex = 0;
    for (const auto& kKind : akKinds)
        for (unsigned int i = 0; i < kKind.uiCount - kKind.uiMoved; i++, uiKeptIndex++)
            if (kKind.uiFirst + i < 32 && (uiKeptMask & (1u << (kKind.uiFirst + i))))
                uiKeptRenumbered |= 1u << uiKeptIndex;

    // The array still holds the unsplit descriptors, so the added pass starts with the same maps
    // and settings as the failing one and only its light fields change.
    PassesView kAdded(kAddedPass);
    kAdded.kX.Set(StdPix::POINTLIGHTCOUNT, uiPm);
    kAdded.kX.Set(StdPix::SPOTLIGHTCOUNT, uiSm);
    kAdded.kX.Set(StdPix::DIRLIGHTCOUNT, uiDm);
    // Ambient and emissive stay with the failing pass; applied here as well, they would be added
    // to the image twice.
    kAdded.kX.Set(StdPix::APPLYAMBIENT, 0);
    kAdded.kX.Set(StdPix::APPLYEMISSIVE, 0);
    kAdded.kX.Set(StdPix::SHADOWMAPFORLIGHT, uiAddedMask);
    kAdded.Store(kAddedPass);
    // The kept lights come first, so the moved ones begin after uiD - uiDm of them. Program type 1
    // is used here, where the pixel descriptor holds the lights, and 0 in SplitPerVertexLights.
    if (uiDm)
        PassesAddOffset(pkPasses, uiFailedPass, kAddedPass, 1, PASSES_OBJECT_DIRECTIONAL, uiD - uiDm);
    if (uiSm)
        PassesAddOffset(pkPasses, uiFailedPass, kAddedPass, 1, PASSES_OBJECT_SPOT, uiS - uiSm);
    if (uiPm)
        PassesAddOffset(pkPasses, uiFailedPass, kAddedPass, 1, PASSES_OBJECT_POINT, uiP - uiPm);

    kFail.kX.Set(StdPix::POINTLIGHTCOUNT, uiP - uiPm);
    kFail.kX.Set(StdPix::SPOTLIGHTCOUNT, uiS - uiSm);
    kFail.kX.Set(StdPix::DIRLIGHTCOUNT, uiD - uiDm);
    kFail.kX.Set(StdPix::SHADOWMAPFORLIGHT, uiKeptRenumbered);
    kFail.Store(pkPasses[uiFailedPass]);
    uiPassCount++;
    return true;
}

// Clears the per-light shadow bits and leaves the lights and the pass count alone. A second call
// on the same pass finds no bits and returns false, so it cannot report progress forever.
bool NiStandardMaterial::DropShadowMaps(const NiMaterialDescriptor&, ReturnCode eFailedRC, unsigned int uiFailedPass,
                                        RenderPassDescriptor* pkPasses, unsigned int, unsigned int& uiPassCount,
                                        unsigned int&)
{
    if (!(eFailedRC & RC_NO_PIXEL_PROGRAM) || uiFailedPass >= uiPassCount)
        return false;
    PassesView kFail(pkPasses[uiFailedPass]);
    if (kFail.kX.Get(StdPix::SHADOWMAPFORLIGHT) == 0)
        return false;
    kFail.kX.Set(StdPix::SHADOWMAPFORLIGHT, 0);
    kFail.Store(pkPasses[uiFailedPass]);
    return true;
}

bool NiStandardMaterial::DropShadowMapsThenSplitPerPixelLights(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC,
                                                               unsigned int uiFailedPass,
                                                               RenderPassDescriptor* pkPasses, unsigned int uiMaxPasses,
                                                               unsigned int& uiPassCount, unsigned int& uiData)
{
    // uiData keeps the step between calls, so the caller has to start it at 0 and pass the same
    // variable each time. It advances before the attempt: if there were no shadow maps to drop,
    // this call returns false and the next one goes on to the split.
    if (uiData == 0)
    {
        uiData = 1;
        return DropShadowMaps(kDesc, eFailedRC, uiFailedPass, pkPasses, uiMaxPasses, uiPassCount, uiData);
    }
    return SplitPerPixelLights(kDesc, eFailedRC, uiFailedPass, pkPasses, uiMaxPasses, uiPassCount, uiData);
}

// The counterpart of SplitPerPixelLights for passes lit in the vertex program. The lighting flag
// is read from the pixel descriptor, but the counts are read and changed in the vertex descriptor,
// and the shadow bits are left as they are.
bool NiStandardMaterial::SplitPerVertexLights(const NiMaterialDescriptor&, ReturnCode eFailedRC,
                                              unsigned int uiFailedPass, RenderPassDescriptor* pkPasses,
                                              unsigned int uiMaxPasses, unsigned int& uiPassCount, unsigned int&)
{
    if (!(eFailedRC & RC_NO_VERTEX_PROGRAM) || uiPassCount + 1 >= uiMaxPasses || uiFailedPass >= uiPassCount)
        return false;
    PassesView kFail(pkPasses[uiFailedPass]);
    if (!kFail.kX.Get(StdPix::PERVERTEXLIGHTING))
        return false;
    const unsigned int uiP = kFail.kV.Get(StdVtx::POINTLIGHTCOUNT);
    const unsigned int uiS = kFail.kV.Get(StdVtx::SPOTLIGHTCOUNT);
    const unsigned int uiD = kFail.kV.Get(StdVtx::DIRLIGHTCOUNT);
    const unsigned int uiT = uiP + uiS + uiD;
    if (uiT == 0)
        return false;
    if (!PassesInsertAdded(pkPasses, uiFailedPass, uiMaxPasses, uiPassCount))
        return false;
    RenderPassDescriptor& kAddedPass = pkPasses[uiFailedPass + 1];
    kAddedPass.m_kObjectOffsets.clear();
    kAddedPass.m_bResetObjectOffsets = false;

    // Here point lights are taken before directional ones, unlike in the per-pixel split. With 2
    // point, 1 spot and 1 directional light, uiM is 2, so one spot and one point light move; the
    // per-pixel split would move the spot and the directional light.
    unsigned int uiM = uiT - uiT / 2;
    const unsigned int uiSm = PassesMin(uiS - uiS / 2, uiM);
    uiM -= uiSm;
    const unsigned int uiPm = PassesMin(uiP - uiP / 2, uiM);
    uiM -= uiPm;
    const unsigned int uiDm = PassesMin(uiD - uiD / 2, uiM);

    PassesView kAdded(kAddedPass);
    kAdded.kV.Set(StdVtx::POINTLIGHTCOUNT, uiPm);
    kAdded.kV.Set(StdVtx::SPOTLIGHTCOUNT, uiSm);
    kAdded.kV.Set(StdVtx::DIRLIGHTCOUNT, uiDm);
    kAdded.Store(kAddedPass);
    if (uiDm)
        PassesAddOffset(pkPasses, uiFailedPass, kAddedPass, 0, PASSES_OBJECT_DIRECTIONAL, uiD - uiDm);
    if (uiSm)
        PassesAddOffset(pkPasses, uiFailedPass, kAddedPass, 0, PASSES_OBJECT_SPOT, uiS - uiSm);
    if (uiPm)
        PassesAddOffset(pkPasses, uiFailedPass, kAddedPass, 0, PASSES_OBJECT_POINT, uiP - uiPm);

    kFail.kV.Set(StdVtx::POINTLIGHTCOUNT, uiP - uiPm);
    kFail.kV.Set(StdVtx::SPOTLIGHTCOUNT, uiS - uiSm);
    kFail.kV.Set(StdVtx::DIRLIGHTCOUNT, uiD - uiDm);
    kFail.Store(pkPasses[uiFailedPass]);
    uiPassCount++;
    return true;
}

// Divides the maps of a pass between two passes instead of its lights. Both halves start as full
// copies, and each then drops what the other draws, so a map kind added to the material has to be
// placed in the lists of both.
bool NiStandardMaterial::MoveEnvironmentAndGlowToPass(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC,
                                                      unsigned int uiFailedPass, RenderPassDescriptor* pkPasses,
                                                      unsigned int uiMaxPasses, unsigned int& uiPassCount,
                                                      unsigned int&)
{
    if (!(eFailedRC & (RC_NO_PIXEL_PROGRAM | RC_NO_VERTEX_PROGRAM)) || uiPassCount + 1 >= uiMaxPasses ||
        uiFailedPass >= uiPassCount)
        return false;
    PassesView kFail(pkPasses[uiFailedPass]);
    if (!kFail.kX.Get(StdPix::GLOWMAPCOUNT) && kFail.kX.Get(StdPix::ENVMAPTYPE) == 0)
        return false;
    if (!PassesInsertAdded(pkPasses, uiFailedPass, uiMaxPasses, uiPassCount))
        return false;
    RenderPassDescriptor& kAddedPass = pkPasses[uiFailedPass + 1];
    PassesView kAdded(kAddedPass);
    const StdMat kM = PassesMaterial(kDesc);
    // Read before any field is changed, because both halves depend on how the pass was lit
    // originally.
    const bool bSpecular = kFail.kX.Get(StdPix::SPECULAR) != 0;
    const bool bPerVertex = kFail.kX.Get(StdPix::PERVERTEXLIGHTING) != 0;

    // The failing pass keeps everything but the environment, bump, glow and (without
    // specular) gloss maps.
    unsigned int auiKeptKinds[16];
    unsigned int uiKeptKinds = 0;
    for (unsigned int uiKind : {PK_PARALLAX, PK_BASE, PK_NORMAL, PK_DARK, PK_DETAIL, PK_GLOSS, PK_SHADER0, PK_SHADER1,
                                PK_SHADER2, PK_SHADER3, PK_SHADER4, PK_DECAL0, PK_DECAL1, PK_DECAL2})
        if (uiKind != PK_GLOSS || bSpecular)
            auiKeptKinds[uiKeptKinds++] = uiKind;
    unsigned int auiUV[StdMat::MAP_SLOT_COUNT] = {};
    bool abTransform[StdMat::MAP_SLOT_COUNT] = {};
    // Must run before the counts below are cleared. With base, bump, gloss and one decal map plus
    // specular, the coordinates of slots 0, 2 and 3 are gathered and become slots 0, 1 and 2 once
    // the bump map is gone.
    unsigned int uiCount = PassesCollect(kM, kFail.kX, auiKeptKinds, uiKeptKinds, auiUV, abTransform);
    kFail.kV.Set(StdVtx::ENVMAPTYPE, 0);
    // With the environment map gone, only per-pixel specular still needs the view vector here. The
    // added pass keeps its own setting for the environment types that use it.
    if (!bSpecular || bPerVertex)
    {
        kFail.kV.Set(StdVtx::OUTPUTWORLDVIEW, 0);
        kFail.kX.Set(StdPix::WORLDVIEW, 0);
    }
    kFail.kX.Set(StdPix::BUMPMAPCOUNT, 0);
    kFail.kX.Set(StdPix::GLOWMAPCOUNT, 0);
    kFail.kX.Set(StdPix::ENVMAPTYPE, 0);
    if (!bSpecular)
        kFail.kX.Set(StdPix::GLOSSMAPCOUNT, 0);
    AssignTextureCoordinates(auiUV, abTransform, uiCount, kFail.kV, kFail.kX);

    // The added pass samples its base map for the alpha alone and adds environment, bump,
    // gloss and glow: no lights, ambient, emissive, projected, dark, detail, decal or shader
    // maps.
    static const unsigned int s_auiAddedKinds[] = {PK_PARALLAX, PK_BASE, PK_NORMAL, PK_BUMP, PK_GLOSS, PK_GLOW};
    // The arrays are reused: entries are overwritten from the start, and anything past the new
    // uiCount is ignored.
    uiCount = PassesCollect(kM, kAdded.kX, s_auiAddedKinds, 6, auiUV, abTransform);
    if (kAdded.kX.Get(StdPix::BASEMAPCOUNT))
        kAdded.kX.Set(StdPix::BASEMAPALPHAONLY, 1);
    kAdded.kV.Set(StdVtx::PROJLIGHTMAPCOUNT, 0);
    kAdded.kV.Set(StdVtx::PROJSHADOWMAPCOUNT, 0);
    // Each map kind missing from s_auiAddedKinds must have its count cleared here. A count left
    // over would still take a slot and shift the coordinates of the maps after it.
    for (StdPix::Field eField : {StdPix::DARKMAPCOUNT,       StdPix::DETAILMAPCOUNT,     StdPix::DECALMAPCOUNT,
                                 StdPix::PROJLIGHTMAPCOUNT,  StdPix::PROJLIGHTMAPTYPES,  StdPix::PROJLIGHTMAPCLIPPED,
                                 StdPix::PROJSHADOWMAPCOUNT, StdPix::PROJSHADOWMAPTYPES, StdPix::PROJSHADOWMAPCLIPPED,
                                 StdPix::POINTLIGHTCOUNT,    StdPix::SPOTLIGHTCOUNT,     StdPix::DIRLIGHTCOUNT,
                                 StdPix::SHADOWMAPFORLIGHT,  StdPix::APPLYAMBIENT,       StdPix::APPLYEMISSIVE,
                                 StdPix::CUSTOMMAP00COUNT,   StdPix::CUSTOMMAP01COUNT,   StdPix::CUSTOMMAP02COUNT,
                                 StdPix::CUSTOMMAP03COUNT,   StdPix::CUSTOMMAP04COUNT})
        kAdded.kX.Set(eField, 0);
    // Without lights or clipped projected maps, nothing switched on by GenerateShaderDescArray
    // needs the world position any more.
    kAdded.kV.Set(StdVtx::OUTPUTWORLDPOS, 0);
    kAdded.kX.Set(StdPix::WORLDPOSITION, 0);
    if (bPerVertex)
    {
        // A per-vertex-lit pass would light its vertices again in the added pass: there the
        // vertex program computes no lighting, and the pixel program takes the material
        // colours unlit (no accumulations), so only environment, gloss and glow are added.
        kAdded.kV.Set(StdVtx::POINTLIGHTCOUNT, 0);
        kAdded.kV.Set(StdVtx::SPOTLIGHTCOUNT, 0);
        kAdded.kV.Set(StdVtx::DIRLIGHTCOUNT, 0);
        kAdded.kV.Set(StdVtx::VERTEXLIGHTSONLY, 0);
        kAdded.kX.Set(StdPix::PERVERTEXLIGHTING, 0);
    }
    // Runs after the counts are cleared, so the packed coordinates match the remaining maps.
    // Neither pass is written to the array until both are complete.
    AssignTextureCoordinates(auiUV, abTransform, uiCount, kAdded.kV, kAdded.kX);
    kFail.Store(pkPasses[uiFailedPass]);
    kAdded.Store(kAddedPass);
    uiPassCount++;
    return true;
}

bool NiStandardMaterial::DropShadowMapsThenMoveEnvironmentAndGlowToPass(const NiMaterialDescriptor& kDesc,
                                                                        ReturnCode eFailedRC, unsigned int uiFailedPass,
                                                                        RenderPassDescriptor* pkPasses,
                                                                        unsigned int uiMaxPasses,
                                                                        unsigned int& uiPassCount, unsigned int& uiData)
{
    // The same two-step use of uiData as in DropShadowMapsThenSplitPerPixelLights: the first call
    // tries the shadow maps, later ones the move.
    if (uiData == 0)
    {
        uiData = 1;
        return DropShadowMaps(kDesc, eFailedRC, uiFailedPass, pkPasses, uiMaxPasses, uiPassCount, uiData);
    }
    return MoveEnvironmentAndGlowToPass(kDesc, eFailedRC, uiFailedPass, pkPasses, uiMaxPasses, uiPassCount, uiData);
}

// Accepts a failure of either program, because the parallax map costs both: a texture read in the
// pixel program and the tangent-space view vector from the vertex program.
bool NiStandardMaterial::DropParallaxMap(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC,
                                         unsigned int uiFailedPass, RenderPassDescriptor* pkPasses, unsigned int,
                                         unsigned int& uiPassCount, unsigned int&)
{
    if (!(eFailedRC & (RC_NO_PIXEL_PROGRAM | RC_NO_VERTEX_PROGRAM)) || uiFailedPass >= uiPassCount)
        return false;
    PassesView kFail(pkPasses[uiFailedPass]);
    if (!kFail.kX.Get(StdPix::PARALLAXMAPCOUNT))
        return false;
    const StdMat kM = PassesMaterial(kDesc);
    static const unsigned int s_auiKinds[] = {PK_BASE,    PK_NORMAL,  PK_DARK,    PK_DETAIL,  PK_BUMP,
                                              PK_GLOSS,   PK_GLOW,    PK_SHADER0, PK_SHADER1, PK_SHADER2,
                                              PK_SHADER3, PK_SHADER4, PK_DECAL0,  PK_DECAL1,  PK_DECAL2};
    unsigned int auiUV[StdMat::MAP_SLOT_COUNT] = {};
    bool abTransform[StdMat::MAP_SLOT_COUNT] = {};
    // The parallax map comes first in slot order, so every other map moves down by one: base and
    // normal maps in slots 1 and 2 become 0 and 1. Collecting has to happen while the parallax
    // count is still set, or the slots read from kM would be off by one.
    const unsigned int uiCount = PassesCollect(kM, kFail.kX, s_auiKinds, 15, auiUV, abTransform);
    kFail.kX.Set(StdPix::PARALLAXMAPCOUNT, 0);
    kFail.kV.Set(StdVtx::OUTPUTTANGENTVIEW, 0);
    const bool bPixelLights = kFail.kX.Get(StdPix::POINTLIGHTCOUNT) + kFail.kX.Get(StdPix::SPOTLIGHTCOUNT) +
                                  kFail.kX.Get(StdPix::DIRLIGHTCOUNT) !=
                              0;
    // The world-space basis was also switched on for parallax alone, so it goes if nothing else
    // uses it. Lights computed per pixel need the normal and a normal map needs the whole basis;
    // either one keeps these fields.
    if ((kFail.kX.Get(StdPix::PERVERTEXLIGHTING) || !bPixelLights) && !kFail.kX.Get(StdPix::NORMALMAPCOUNT))
    {
        kFail.kV.Set(StdVtx::OUTPUTWORLDNBT, 0);
        kFail.kX.Set(StdPix::WORLDNORMAL, 0);
        kFail.kX.Set(StdPix::WORLDNBT, 0);
    }
    AssignTextureCoordinates(auiUV, abTransform, uiCount, kFail.kV, kFail.kX);
    kFail.Store(pkPasses[uiFailedPass]);
    return true;
}

bool NiStandardMaterial::DropParallaxMapThenSplitPerPixelLights(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC,
                                                                unsigned int uiFailedPass,
                                                                RenderPassDescriptor* pkPasses,
                                                                unsigned int uiMaxPasses, unsigned int& uiPassCount,
                                                                unsigned int& uiData)
{
    if (uiData == 0)
    {
        uiData = 1;
        return DropParallaxMap(kDesc, eFailedRC, uiFailedPass, pkPasses, uiMaxPasses, uiPassCount, uiData);
    }
    return SplitPerPixelLights(kDesc, eFailedRC, uiFailedPass, pkPasses, uiMaxPasses, uiPassCount, uiData);
}

bool NiStandardMaterial::DropShadowMapsAndParallaxMapThenSplitPerPixelLights(
    const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC, unsigned int uiFailedPass, RenderPassDescriptor* pkPasses,
    unsigned int uiMaxPasses, unsigned int& uiPassCount, unsigned int& uiData)
{
    // Three steps over successive calls: 0 tries the shadow maps, 1 the parallax map, and from 2
    // on each call splits the lights. As the step advances first, one that finds nothing to drop
    // returns false but is not tried again.
    if (uiData == 0)
    {
        uiData = 1;
        return DropShadowMaps(kDesc, eFailedRC, uiFailedPass, pkPasses, uiMaxPasses, uiPassCount, uiData);
    }
    if (uiData == 1)
    {
        uiData = 2;
        return DropParallaxMap(kDesc, eFailedRC, uiFailedPass, pkPasses, uiMaxPasses, uiPassCount, uiData);
    }
    return SplitPerPixelLights(kDesc, eFailedRC, uiFailedPass, pkPasses, uiMaxPasses, uiPassCount, uiData);
}

void NiStandardMaterial::AddDefaultFallbacks()
{
    // One list can hold them all because they are static members with the same signature, which is
    // why several take parameters they leave unnamed. A new fallback must keep that signature and
    // be added here to be registered.
    for (SHADERFALLBACKFUNC pfn :
         {&SplitPerPixelLights, &DropShadowMaps, &DropShadowMapsThenSplitPerPixelLights, &SplitPerVertexLights,
          &MoveEnvironmentAndGlowToPass, &DropShadowMapsThenMoveEnvironmentAndGlowToPass, &DropParallaxMap,
          &DropParallaxMapThenSplitPerPixelLights, &DropShadowMapsAndParallaxMapThenSplitPerPixelLights})
        AddDefaultFallbackFunc(pfn);
}
