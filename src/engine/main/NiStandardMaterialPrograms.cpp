// The standard material's vertex and pixel shade trees: for a program descriptor that its
// cache does not hold, a graph of library fragments that the configurator writes as one
// program. A step that cannot be built records the descriptor as failed, so the fallbacks
// decide what to try next.
#include "engine/main/NiStandardMaterial.h"

#include <cstdio>

namespace
{
using ProgVtx = NiStandardVertexProgramDescriptor;
using ProgPix = NiStandardPixelProgramDescriptor;

// Takes the same four descriptor words and reads them with the vertex program's field layout.
// Callers hold a plain NiMaterialDescriptor, so each vertex step that needs named fields makes
// this typed copy first, and the descriptor passed in stays untouched.
ProgVtx ProgramsVertex(const NiMaterialDescriptor& kDesc)
{
    ProgVtx kV;
    for (unsigned int w = 0; w < 4; w++)
        kV.SetWord(w, kDesc.GetWord(w));
    return kV;
}

// The pixel counterpart of ProgramsVertex: the words are copied bit for bit, so what they mean
// depends on which typed descriptor wrote them. Words laid out for a vertex program would give
// meaningless pixel fields here.
ProgPix ProgramsPixel(const NiMaterialDescriptor& kDesc)
{
    ProgPix kX;
    for (unsigned int w = 0; w < 4; w++)
        kX.SetWord(w, kDesc.GetWord(w));
    return kX;
}

// Object types of the texture effects' projections.
enum
{
    // These values go to AddObjectUniform together with an effect index, so they select whose
    // matrix or clip plane a uniform receives. HandlePostLightTextureApplication passes the
    // environment value as a bare 8, so a change here has to be made there too.
    PROGRAMS_OBJECT_ENVIRONMENT = 8,
    PROGRAMS_OBJECT_PROJECTED_SHADOW = 9,
    PROGRAMS_OBJECT_PROJECTED_LIGHT = 10
};

// The prefix goes into the uniform request made by HandleTexGen. The clip plane uniforms in the
// projected map handlers use their own shorter prefixes and don't come through here.
const char* ProgramsEffectPrefix(unsigned int uiObjectType)
{
    switch (uiObjectType)
    {
    case PROGRAMS_OBJECT_ENVIRONMENT: return "EnvironmentMap";
    case PROGRAMS_OBJECT_PROJECTED_SHADOW: return "ProjectedShadowMap";
    case PROGRAMS_OBJECT_PROJECTED_LIGHT: return "ProjectedLightMap";
    default: return "";
    }
}

// The producer and consumer nodes a program starts from.
NiMaterialNode* ProgramsProducer(const char* pcName, const char* pcKind)
{
    // The two strings carry the node's name and its kind. The pixel tree's input node takes the
    // same name, VertexOut, as the vertex tree's output node, and the varyings on both sides are
    // paired up by matching names.
    return new NiMaterialResourceProducerNode(NiFixedString(pcName), NiFixedString(pcKind));
}
NiMaterialNode* ProgramsConsumer(const char* pcName, const char* pcKind)
{
    return new NiMaterialResourceConsumerNode(NiFixedString(pcName), NiFixedString(pcKind));
}
// The descriptor's key in the cache of one program kind. Answers the cached program; else null,
// with bBuild set when the program is to be built under kKey (not without a cache or key, nor
// when an earlier build of that key failed).
NiGPUProgram* ProgramsFindCached(NiGPUProgramCache* pkCache, const NiMaterialDescriptor& kDesc,
                                 NiGPUProgramCache::ResourceList& kUniforms, NiFixedString& kKey, bool& bBuild)
{
    // Cleared before the first early return, so a null result without a cache or a key tells the
    // caller not to build. Null with bBuild true is the one combination that starts a build.
    bBuild = false;
    char acKey[NiStandardMaterial::KEY_TEXT_BYTES];
    if (!pkCache || !kDesc.GetKeyString(acKey, sizeof(acKey)))
        return nullptr;
    // The key is handed back even when an earlier failure stops the build. The caller later passes
    // this same key to BuildProgram, so the lookup and the build agree on the text.
    kKey = acKey;
    bool bFailed = false;
    if (NiGPUProgram* pkProgram = pkCache->FindProgram(kKey, kUniforms, bFailed))
        return pkProgram;
    // A key that failed before is not tried again, which spares a doomed graph build each time the
    // same descriptor is asked for.
    bBuild = !bFailed;
    return nullptr;
}
} // namespace

// Maps a map kind to a sampler name and an index within that name. Kind 14, for example, gives
// "Decal" with index 14 - 13 = 1, and kind 33 gives "PointShadow" with index 2. Kinds 16 to 22 and
// those above 46 answer false, with uiIndex at 0 and pcName left as the caller had it.
bool NiStandardMaterial::GetMapSamplerName(unsigned int uiKind, const char*& pcName, unsigned int& uiIndex)
{
    // The position in this table is the map kind itself, and the map handlers below pass these
    // kinds as bare numbers (0 parallax, 1 base, 2 normal and so on). Reordering the names would
    // bind the wrong textures.
    static const char* const s_apcMaps[8] = {"Parallax", "Base", "Normal", "Dark", "Detail", "Bump", "Gloss", "Glow"};
    uiIndex = 0;
    if (uiKind < 8)
        pcName = s_apcMaps[uiKind];
    else if (uiKind <= 12)
    {
        pcName = "Shader";
        uiIndex = uiKind - 8;
    }
    else if (uiKind <= 15)
    {
        pcName = "Decal";
        uiIndex = uiKind - 13;
    }
    else if (uiKind >= 23 && uiKind <= 30)
    {
        pcName = "DirShadow";
        uiIndex = uiKind - 23;
    }
    else if (uiKind >= 31 && uiKind <= 38)
    {
        pcName = "PointShadow";
        uiIndex = uiKind - 31;
    }
    else if (uiKind >= 39 && uiKind <= 46)
    {
        pcName = "SpotShadow";
        uiIndex = uiKind - 39;
    }
    else
        return false;
    return true;
}

// ---------------------------------------------------------------------------
// Vertex program

NiGPUProgram* NiStandardMaterial::GetVertexProgram(const NiMaterialDescriptor& kDesc, ResourceList& kUniforms)
{
    // Answers a program from the cache, or builds one when ProgramsFindCached allows it. A null
    // result means there is no cache or key, the key failed earlier, or this build failed; only
    // the last of these records a new failure here.
    NiGPUProgramCache* pkCache = GetProgramCache(NiGPUProgram::PROGRAM_VERTEX);
    NiFixedString kKey;
    bool bBuild = false;
    if (NiGPUProgram* pkCached = ProgramsFindCached(pkCache, kDesc, kUniforms, kKey, bBuild))
        return pkCached;
    if (!bBuild)
        return nullptr;

    const ProgVtx kV = ProgramsVertex(kDesc);
    // The context lives on the stack for this one build and carries the four end nodes through
    // every Handle step. The steps add fragments to its configurator and hang inputs, uniforms and
    // outputs on these nodes.
    ShadeTreeContext kContext;
    kContext.m_spConfigurator = new NiMaterialConfigurator(pkCache);
    kContext.m_spConfigurator->SetDescription(kV.ToString().GetText());
    kContext.m_spInputs = ProgramsProducer("VertexIn", "Vertex");
    kContext.m_spUniforms = ProgramsProducer("Uniforms", "Uniform");
    kContext.m_spStatics = ProgramsProducer("Statics", "Static");
    kContext.m_spOutputs = ProgramsConsumer("VertexOut", "Vertex");
    // The end nodes are registered before BuildVertexTree runs, since the bindings it makes refer
    // to resources that live on them.
    for (NiMaterialNode* pkNode :
         {static_cast<NiMaterialNode*>(kContext.m_spInputs), static_cast<NiMaterialNode*>(kContext.m_spUniforms),
          static_cast<NiMaterialNode*>(kContext.m_spStatics), static_cast<NiMaterialNode*>(kContext.m_spOutputs)})
        kContext.m_spConfigurator->AddNode(pkNode);
    // The projected position is declared ahead of the other outputs and handed down as a target.
    // HandleVertexWorldSpace binds it, and fails the build when it has no projected position to
    // bind.
    Res pkPosProjected = kContext.m_spOutputs->AddInputResource(NiFixedString("float4"), NiFixedString("Position"),
                                                                NiFixedString("World"), NiFixedString("PosProjected"));

    // The cache keeps what it compiles; a program it does not keep goes to the caller's count.
    NiGPUProgram* pkProgram = nullptr;
    if (BuildVertexTree(kContext, kV, pkPosProjected))
        pkProgram = kContext.m_spConfigurator->BuildProgram(kKey, kUniforms);
    // Covers both ways to fail: a tree step that answered false, so BuildProgram was not called,
    // and a finished tree for which BuildProgram gave no program.
    if (!pkProgram)
        RecordProgramFailure(NiGPUProgram::PROGRAM_VERTEX, kDesc);
    return pkProgram;
}

bool NiStandardMaterial::BuildVertexTree(ShadeTreeContext& kContext, const NiMaterialDescriptor& kDesc,
                                         Res pkPosProjected)
{
    // Builds the graph from position to outputs: world space first, then the reflection vector,
    // the colours, the texture coordinates and fog last. The later steps use resources the earlier
    // ones filled in, so a null resource means that the descriptor did not ask for it.
    const ProgVtx kV = ProgramsVertex(kDesc);
    const unsigned int uiLights =
        kV.Get(ProgVtx::POINTLIGHTCOUNT) + kV.Get(ProgVtx::SPOTLIGHTCOUNT) + kV.Get(ProgVtx::DIRLIGHTCOUNT);
    const unsigned int uiEnv = kV.Get(ProgVtx::ENVMAPTYPE);
    const bool bSpecular = kV.Get(ProgVtx::SPECULAR) != 0;
    // The view vector is needed for the reflection of environment types 3 and 5, and for specular
    // lighting. It is requested here even when the descriptor doesn't output it, so that
    // HandleVertexWorldSpace calculates it for use inside this program.
    const bool bNeedsView = uiEnv == 3 || uiEnv == 5 || (uiLights > 0 && bSpecular);
    // Fog needs the position in view space, which the direct world to projection path does not
    // produce. Any fog type therefore forces the two-matrix path.
    const bool bThroughView = kV.Get(ProgVtx::FOGTYPE) != 0;

    Res pkWorldPos = nullptr, pkViewPos = nullptr, pkWorldNormal = nullptr, pkWorldView = nullptr;
    if (!HandleVertexWorldSpace(kContext, pkPosProjected, kV, bNeedsView, bThroughView, pkWorldPos, pkViewPos,
                                pkWorldNormal, pkWorldView))
        return false;
    Res pkReflection = nullptr;
    // Runs before the normal is normalised for lighting below, hence the true argument that asks
    // the fragment to normalise it.
    if ((uiEnv == 3 || uiEnv == 5) && !HandleReflectionVector(kContext, pkWorldNormal, true, pkWorldView, pkReflection))
        return false;

    if (kV.Get(ProgVtx::APPLYMODE))
    {
        const bool bVertexOnly = kV.Get(ProgVtx::VERTEXLIGHTSONLY) != 0;
        const unsigned int uiSource = kV.Get(ProgVtx::AMBDIFFEMISSIVE);
        const unsigned int uiMode = kV.Get(ProgVtx::LIGHTINGMODE);
        // Colours take one of three paths: finished shading in the vertex program (bVertexOnly),
        // separate light accumulators for the pixel program, or a plain pass-through of the vertex
        // colours when there are no lights. With APPLYMODE at 0 none of them runs and no colour is
        // written.
        if (uiLights > 0 || bVertexOnly)
        {
            Res pkDiffuse = nullptr, pkSpecularColor = nullptr, pkPower = nullptr, pkAmbient = nullptr;
            Res pkEmissive = nullptr, pkOpacity = nullptr;
            Res pkAmbientAccum = nullptr, pkDiffuseAccum = nullptr, pkSpecularAccum = nullptr;
            // Material colours are fetched only when this program finishes the shading itself.
            // Otherwise they stay null, the specular power included, and HandleLights receives
            // that null power.
            if (bVertexOnly && !HandleMaterialColors(kContext, bSpecular, uiSource, uiMode, pkDiffuse, pkSpecularColor,
                                                     pkPower, pkAmbient, pkEmissive, pkOpacity))
                return false;
            if (uiMode == 1)
            {
                // Mode 1 is the one that lights vertices. The accumulator starts as the ambient
                // uniform, and HandleLights takes it along with the still empty diffuse and
                // specular ones. In other modes all three stay null.
                pkAmbientAccum = AddPredefinedUniform(kContext.m_spUniforms, 87, 1, 1, 0);
                if (pkWorldNormal && !InsertNormalize(kContext, pkWorldNormal))
                    return false;
                if (pkWorldView && !InsertNormalize(kContext, pkWorldView))
                    return false;
                // HandleLights takes its counts as point, directional, spot, which is not the
                // order in which they are summed above. Swapping the last two would compile
                // without complaint and light with the wrong kinds.
                if (!HandleLights(kContext, bSpecular, kV.Get(ProgVtx::POINTLIGHTCOUNT), kV.Get(ProgVtx::DIRLIGHTCOUNT),
                                  kV.Get(ProgVtx::SPOTLIGHTCOUNT), 0, 0, pkWorldPos, pkWorldNormal, pkWorldView,
                                  pkPower, pkAmbientAccum, pkDiffuseAccum, pkSpecularAccum))
                    return false;
            }
            if (bVertexOnly)
            {
                Res pkDiffuseOut = nullptr, pkSpecularOut = nullptr;
                if (!HandleShadingCoefficients(kContext, pkEmissive, pkDiffuse, pkAmbient, pkSpecularColor,
                                               pkSpecularAccum, pkDiffuseAccum, pkAmbientAccum, pkDiffuseOut,
                                               pkSpecularOut))
                    return false;
                // Colour and opacity are packed into one float4 and sent as DiffuseAccum. The
                // pixel tree reads that name as a float4 and splits it again, so the packing must
                // match InsertSplitColorAndOpacity there.
                NiMaterialNode* pkFinal = AddFragmentNode(kContext, "CompositeFinalRGBAColor");
                if (!pkFinal || !Bind(kContext, pkDiffuseOut, pkFinal, "FinalColor"))
                    return false;
                if (pkOpacity && !Bind(kContext, pkOpacity, pkFinal, "FinalOpacity"))
                    return false;
                if (!AddVertexOutput(kContext, Output(pkFinal, "OutputColor"), "DiffuseAccum", "TexCoord", false))
                    return false;
                if (bSpecular && !AddVertexOutput(kContext, pkSpecularOut, "SpecularAccum", "TexCoord", false))
                    return false;
            }
            else
            {
                const struct
                {
                    Res pkValue;
                    const char* pcName;
                } akAccums[] = {{pkDiffuseAccum, "DiffuseAccum"},
                                {pkAmbientAccum, "AmbientAccum"},
                                {pkSpecularAccum, "SpecularAccum"}};
                // An accumulator that is still null has no output. The names are the ones
                // BuildPixelTree reads in its per-vertex branch, so both sides have to change
                // together.
                for (const auto& kAccum : akAccums)
                    if (kAccum.pkValue && !AddVertexOutput(kContext, kAccum.pkValue, kAccum.pcName, "TexCoord", false))
                        return false;
            }
        }
        else if (kV.Get(ProgVtx::VERTEXCOLORS) && (uiSource == 1 || (uiSource == 2 && uiMode == 1)))
        {
            Res pkColors = AddInput(kContext, "float4", "Color", "", "VertexColors");
            if (!AddVertexOutput(kContext, pkColors, "VertexColors", "Color", false))
                return false;
        }
    }

    // One list holds the coordinates of the maps followed by those of the texture effects. The map
    // step sets uiCount and the effect step appends from there, so their order can't be swapped.
    Res apkList[MAX_COORDINATES] = {};
    unsigned int uiCount = 0;
    if (!HandleVertexUVSets(kContext, kV, apkList, MAX_COORDINATES, uiCount) ||
        !HandleTextureEffectCoordinates(kContext, pkWorldPos, pkWorldNormal, pkReflection, uiEnv,
                                        kV.Get(ProgVtx::PROJLIGHTMAPCOUNT), kV.Get(ProgVtx::PROJLIGHTMAPTYPES),
                                        kV.Get(ProgVtx::PROJSHADOWMAPCOUNT), kV.Get(ProgVtx::PROJSHADOWMAPTYPES),
                                        apkList, MAX_COORDINATES, uiCount))
        return false;
    // Coordinates are written under the name of their position in the list. BuildPixelTree reads
    // them back by the same positional names, so entry 3 here must mean what entry 3 means there.
    for (unsigned int i = 0; i < uiCount; i++)
        if (!AddVertexOutput(kContext, apkList[i], GetUVSetName(i).GetString(), "TexCoord", false))
            return false;
    return HandleVertexFog(kContext, pkViewPos, kV.Get(ProgVtx::FOGTYPE));
}

bool NiStandardMaterial::HandleVertexWorldSpace(ShadeTreeContext& kContext, Res pkPosProjected,
                                                const NiMaterialDescriptor& kDesc, bool bNeedsViewVector,
                                                bool bThroughView, Res& pkWorldPos, Res& pkViewPos, Res& pkWorldNormal,
                                                Res& pkWorldView)
{
    // Produces the world-space values the rest of the vertex tree shares, and binds the program's
    // projected position. Results the descriptor did not call for stay null, as BuildVertexTree
    // initialised them.
    const ProgVtx kV = ProgramsVertex(kDesc);
    Res pkWorldMatrix = nullptr;
    // The position comes first because it also yields the world matrix, which the normal transform
    // needs. For a skinned mesh that matrix comes out of the skinning fragment.
    if (!HandlePositionTransform(kContext, kV.Get(ProgVtx::TRANSFORM), pkWorldPos, pkWorldMatrix))
        return false;
    Res pkBinormal = nullptr, pkTangent = nullptr;
    const unsigned int uiNormal = kV.Get(ProgVtx::NORMAL);
    // The post-world step sits after both transforms and before the projection, the one place
    // where a changed world position or normal can still reach the projection, the outputs and the
    // view vector.
    if (!HandleNormalTransform(kContext, uiNormal, pkWorldMatrix, pkWorldNormal, pkBinormal, pkTangent) ||
        !HandlePostWorldTransform(kContext, kDesc, pkWorldPos, pkWorldNormal))
        return false;
    Res pkProjected = nullptr;
    if (!HandleViewProjection(kContext, bThroughView, pkWorldPos, pkProjected, pkViewPos) || !pkProjected ||
        !kContext.m_spConfigurator->AddBinding(pkProjected, pkPosProjected))
        return false;
    if (kV.Get(ProgVtx::OUTPUTWORLDPOS) && !AddVertexOutput(kContext, pkWorldPos, "WorldPos", "TexCoord", true))
        return false;
    // The normals are written out as the transform left them; the pixel tree normalises them after
    // interpolation. The binormal and tangent follow only for normal mode 2, while mode 1 has just
    // the normal to give.
    if (kV.Get(ProgVtx::OUTPUTWORLDNBT) && uiNormal != 0)
    {
        if (!AddVertexOutput(kContext, pkWorldNormal, "WorldNormal", "TexCoord", true))
            return false;
        if (uiNormal == 2 && (!AddVertexOutput(kContext, pkBinormal, "WorldBinormal", "TexCoord", true) ||
                              !AddVertexOutput(kContext, pkTangent, "WorldTangent", "TexCoord", true)))
            return false;
    }
    const bool bWorldView = kV.Get(ProgVtx::OUTPUTWORLDVIEW) != 0;
    const bool bTangentView = kV.Get(ProgVtx::OUTPUTTANGENTVIEW) != 0;
    // The vector is calculated when it is written out or when BuildVertexTree wants it for
    // reflection or specular. The output tests below are separate, so a vector needed only inside
    // the program takes up no interpolator.
    if (bWorldView || bTangentView || bNeedsViewVector)
    {
        Res pkTangentSpaceView = nullptr;
        if (!HandleViewVector(kContext, pkWorldPos, pkWorldNormal, pkBinormal, pkTangent, bTangentView, pkWorldView,
                              pkTangentSpaceView))
            return false;
        if (bWorldView && !AddVertexOutput(kContext, pkWorldView, "WorldView", "TexCoord", true))
            return false;
        if (bTangentView && !AddVertexOutput(kContext, pkTangentSpaceView, "TangentSpaceView", "TexCoord", true))
            return false;
    }
    return true;
}

bool NiStandardMaterial::HandlePositionTransform(ShadeTreeContext& kContext, unsigned int uiTransform, Res& pkWorldPos,
                                                 Res& pkWorldMatrix)
{
    NiMaterialNode* pkUniforms = kContext.m_spUniforms;
    // Transform 0 is a rigid mesh: one world matrix serves the position here and later the
    // normals, so it is handed back as pkWorldMatrix.
    if (uiTransform == 0)
    {
        NiMaterialNode* pkNode = AddFragmentNode(kContext, "TransformPosition");
        pkWorldMatrix = AddPredefinedUniform(pkUniforms, 5, 4, 1, 0);
        if (!pkNode ||
            !Bind(kContext, AddInput(kContext, "float3", "Position", "Local", "Position"), pkNode, "Position") ||
            !Bind(kContext, pkWorldMatrix, pkNode, "World"))
            return false;
        pkWorldPos = Output(pkNode, "WorldPos");
        return pkWorldPos != nullptr;
    }
    // Only 0 (rigid), 1 (skinned with bone indices) and 2 (skinned without them) are known.
    // Anything else fails the build, and with it the descriptor.
    if (uiTransform > 2)
        return false;
    const bool bIndexed = uiTransform == 1;
    NiMaterialNode* pkNode =
        AddFragmentNode(kContext, bIndexed ? "TransformSkinnedPosition" : "TransformSkinnedPositionNoIndices");
    if (!pkNode || !Bind(kContext, AddInput(kContext, "float3", "Position", "Local", "Position"), pkNode, "Position") ||
        !Bind(kContext, AddInput(kContext, "float4", "BlendWeight", "Local", "BlendWeights"), pkNode, "BlendWeights"))
        return false;
    // The indices are declared as a vertex input only for the fragment that reads them, so a mesh
    // drawn without indices isn't asked for a stream it doesn't carry.
    if (bIndexed &&
        !Bind(kContext, AddInput(kContext, "int4", "BlendIndices", "Local", "BlendIndices"), pkNode, "BlendIndices"))
        return false;
    if (!Bind(kContext, AddPredefinedUniform(pkUniforms, 33, 3, bIndexed ? 30 : 4, 0), pkNode, "Bones") ||
        !Bind(kContext, AddPredefinedUniform(pkUniforms, 96, 4, 1, 0), pkNode, "SkinToWorldTransform"))
        return false;
    pkWorldPos = Output(pkNode, "WorldPos");
    // The blended bone matrix takes the place of the world matrix, so HandleNormalTransform turns
    // the normals with the same bones that moved the position.
    pkWorldMatrix = Output(pkNode, "SkinBoneTransform");
    return pkWorldPos && pkWorldMatrix;
}

bool NiStandardMaterial::HandleNormalTransform(ShadeTreeContext& kContext, unsigned int uiNormal, Res pkWorldMatrix,
                                               Res& pkNormal, Res& pkBinormal, Res& pkTangent)
{
    // Mode 0 succeeds with the three results untouched, so they remain null for the caller. Later
    // steps such as HandleTexGen take a null normal as absent.
    if (uiNormal == 0)
        return true;
    if (uiNormal == 1)
    {
        NiMaterialNode* pkNode = AddFragmentNode(kContext, "TransformNormal");
        if (!pkNode || !Bind(kContext, AddInput(kContext, "float3", "Normal", "Local", "Normal"), pkNode, "Normal") ||
            !Bind(kContext, pkWorldMatrix, pkNode, "World"))
            return false;
        pkNormal = Output(pkNode, "WorldNrm");
        return pkNormal != nullptr;
    }
    // Any mode above 1 comes here and needs normal, binormal and tangent in the vertex data. This
    // is the only path that fills the binormal and tangent, which the tangent-space view and
    // normal mapping depend on.
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "TransformNBT");
    if (!pkNode || !Bind(kContext, AddInput(kContext, "float3", "Normal", "Local", "Normal"), pkNode, "Normal") ||
        !Bind(kContext, AddInput(kContext, "float3", "Binormal", "Local", "Binormal"), pkNode, "Binormal") ||
        !Bind(kContext, AddInput(kContext, "float3", "Tangent", "Local", "Tangent"), pkNode, "Tangent") ||
        !Bind(kContext, pkWorldMatrix, pkNode, "World"))
        return false;
    pkNormal = Output(pkNode, "WorldNrm");
    pkBinormal = Output(pkNode, "WorldBinormal");
    pkTangent = Output(pkNode, "WorldTangent");
    return pkNormal && pkBinormal && pkTangent;
}

bool NiStandardMaterial::HandleViewProjection(ShadeTreeContext& kContext, bool bThroughView, Res pkWorldPos,
                                              Res& pkProjected, Res& pkViewPos)
{
    NiMaterialNode* pkUniforms = kContext.m_spUniforms;
    // Two ways to the projected position. Through the view, separate view and projection matrices
    // also give the view-space position that fog uses; the direct way multiplies once by a
    // combined matrix and leaves pkViewPos null.
    if (bThroughView)
    {
        NiMaterialNode* pkNode = AddFragmentNode(kContext, "ProjectPositionWorldToViewToProj");
        if (!pkNode || !Bind(kContext, AddPredefinedUniform(pkUniforms, 3, 4, 1, 0), pkNode, "ViewTransform") ||
            !Bind(kContext, AddPredefinedUniform(pkUniforms, 1, 4, 1, 0), pkNode, "ProjTransform") ||
            !Bind(kContext, pkWorldPos, pkNode, "WorldPosition"))
            return false;
        pkViewPos = Output(pkNode, "ViewPos");
        pkProjected = Output(pkNode, "ProjPos");
        return pkProjected != nullptr;
    }
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "ProjectPositionWorldToProj");
    if (!pkNode || !Bind(kContext, AddPredefinedUniform(pkUniforms, 9, 4, 1, 0), pkNode, "ViewProjection") ||
        !Bind(kContext, pkWorldPos, pkNode, "WorldPosition"))
        return false;
    pkProjected = Output(pkNode, "ProjPos");
    return pkProjected != nullptr;
}

bool NiStandardMaterial::HandleViewVector(ShadeTreeContext& kContext, Res pkWorldPos, Res pkNormal, Res pkBinormal,
                                          Res pkTangent, bool bTangentSpace, Res& pkWorldView, Res& pkTangentView)
{
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "CalculateViewVector");
    // The camera position goes through InsertTypeConversion instead of a plain Bind, so that the
    // uniform's type may differ from the type of the fragment's input.
    if (!pkNode || !Bind(kContext, pkWorldPos, pkNode, "WorldPos") ||
        !InsertTypeConversion(kContext, AddPredefinedUniform(kContext.m_spUniforms, 78, 1, 1, 0),
                              pkNode->GetInputResourceByVariable(NiFixedString("CameraPos"))))
        return false;
    pkWorldView = Output(pkNode, "WorldViewVector");
    if (!bTangentSpace)
        return pkWorldView != nullptr;
    // The tangent-space version is the world vector carried over by normal, binormal and tangent,
    // so it needs the vectors HandleNormalTransform supplies on its TransformNBT path. The world
    // vector is already set by then, and both results come back.
    NiMaterialNode* pkTangentNode = AddFragmentNode(kContext, "WorldToTangent");
    if (!pkTangentNode || !Bind(kContext, pkWorldView, pkTangentNode, "VectorIn") ||
        !Bind(kContext, pkNormal, pkTangentNode, "WorldNormalIn") ||
        !Bind(kContext, pkBinormal, pkTangentNode, "WorldBinormalIn") ||
        !Bind(kContext, pkTangent, pkTangentNode, "WorldTangentIn"))
        return false;
    pkTangentView = Output(pkTangentNode, "VectorOut");
    return pkTangentView != nullptr;
}

bool NiStandardMaterial::HandleReflectionVector(ShadeTreeContext& kContext, Res pkNormal, bool bNormalize,
                                                Res pkWorldView, Res& pkReflection)
{
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "WorldReflect");
    if (!pkNode || !Bind(kContext, pkNormal, pkNode, "WorldNrm") ||
        !Bind(kContext, pkWorldView, pkNode, "WorldViewVector") ||
        !Bind(kContext, Static(kContext, "bool", bNormalize ? "(true)" : "(false)"), pkNode, "NormalizeNormal"))
        return false;
    pkReflection = Output(pkNode, "WorldReflect");
    return pkReflection != nullptr;
}

// Writes the fog factor to the Fog output. Fog type 0 adds nothing, and the others need pkViewPos,
// which exists because BuildVertexTree takes the view path whenever the type is not 0.
bool NiStandardMaterial::HandleVertexFog(ShadeTreeContext& kContext, Res pkViewPos, unsigned int uiFogType)
{
    if (uiFogType == 0)
        return true;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "CalculateFog");
    if (!pkNode || !AddVertexOutput(kContext, Output(pkNode, "FogOut"), "FogOut", "Fog", false))
        return false;
    // The descriptor's fog type becomes two statics. Type 1 gives FogType 3 with FogRange false,
    // type 2 gives 3 with true, and type 3 gives 0 with false.
    return Bind(kContext, Static(kContext, "int", uiFogType == 3 ? "(0)" : "(3)"), pkNode, "FogType") &&
           Bind(kContext, Static(kContext, "bool", uiFogType == 2 ? "(true)" : "(false)"), pkNode, "FogRange") &&
           Bind(kContext, AddPredefinedUniform(kContext.m_spUniforms, 100, 1, 1, 0), pkNode, "FogDensity") &&
           Bind(kContext, AddPredefinedUniform(kContext.m_spUniforms, 101, 1, 1, 0), pkNode, "FogStartEnd") &&
           Bind(kContext, pkViewPos, pkNode, "ViewPosition");
}

bool NiStandardMaterial::HandleVertexUVSets(ShadeTreeContext& kContext, const NiMaterialDescriptor& kDesc, Res* apkList,
                                            unsigned int uiMax, unsigned int& uiCount)
{
    const ProgVtx kV = ProgramsVertex(kDesc);
    const unsigned int uiOutputs = kV.Get(ProgVtx::OUTPUTUVCOUNT);
    // Two limits apply: the caller's list size, and the 12 entries of the local arrays below.
    // Going past either fails the build before anything is written.
    if (uiOutputs > uiMax || uiOutputs > 12)
        return false;
    unsigned int auiSet[12] = {};
    bool abTransform[12] = {};
    unsigned int uiHighest = 0;
    for (unsigned int i = 0; i < uiOutputs; i++)
    {
        kV.GetOutputUV(i, auiSet[i], abTransform[i]);
        if (auiSet[i] > uiHighest)
            uiHighest = auiSet[i];
    }
    // Leaves before the inputs are declared, because the loop below runs to uiHighest inclusive
    // and would declare set 0 even for a program that uses no texture coordinates.
    if (uiOutputs == 0)
    {
        uiCount = 0;
        return true;
    }
    // Texture sets beyond the eight a geometry can supply would read no vertex data.
    if (uiHighest >= 8)
        return false;
    Res apkSets[8] = {};
    // Inputs are declared for the whole run from set 0 to the highest one used, gaps included. If
    // only set 2 is used, sets 0 and 1 are still declared as inputs.
    for (unsigned int j = 0; j <= uiHighest; j++)
        apkSets[j] = AddInput(kContext, "float2", "TexCoord", "", GetUVSetName(j).GetString());
    bool abShared[8] = {};
    unsigned int uiShared = 0;
    for (unsigned int i = 0; i < uiOutputs; i++)
        if (!abTransform[i] && !abShared[auiSet[i]])
        {
            abShared[auiSet[i]] = true;
            uiShared++;
        }
    unsigned int uiNextTransformed = uiShared;
    for (unsigned int i = 0; i < uiOutputs; i++)
    {
        const unsigned int uiEntry = abTransform[i] ? uiNextTransformed++ : i;
        if (uiEntry >= uiMax)
            return false;
        if (!HandleTextureTransform(kContext, apkSets[auiSet[i]], GetUVSetName(i), uiEntry, abTransform[i],
                                    apkList[uiEntry]))
            return false;
    }
    uiCount = uiNextTransformed;
    return true;
}

bool NiStandardMaterial::HandleTextureTransform(ShadeTreeContext& kContext, Res pkCoordinate,
                                                const NiFixedString& kName, unsigned int uiIndex, bool bTransform,
                                                Res& pkResult)
{
    // A set without a transform passes through as the same resource and adds no fragment. Failure
    // here means that the input itself could not be declared.
    if (!bTransform)
    {
        pkResult = pkCoordinate;
        return pkCoordinate != nullptr;
    }
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "TexTransformApply");
    char acVariable[128];
    // The uniform's name is built from the coordinate's name, so two transformed coordinates with
    // different names have separate matrices. uiIndex goes along as the uniform's last argument.
    std::snprintf(acVariable, sizeof(acVariable), "%s_TexTransform", kName.GetString());
    Res pkTransform =
        kContext.m_spUniforms->AddOutputResource(NiFixedString("float4x4"), NiFixedString("TexTransform"),
                                                 NiFixedString(), NiFixedString(acVariable), 1, 2, 0, uiIndex);
    if (!pkNode || !Bind(kContext, pkCoordinate, pkNode, "TexCoord") ||
        !Bind(kContext, pkTransform, pkNode, "TexTransform"))
        return false;
    pkResult = Output(pkNode, "TexCoordOut");
    return pkResult != nullptr;
}

bool NiStandardMaterial::HandleTextureEffectCoordinates(ShadeTreeContext& kContext, Res pkWorldPos, Res pkNormal,
                                                        Res pkReflection, unsigned int uiEnvType, unsigned int uiLights,
                                                        unsigned int uiLightTypes, unsigned int uiShadows,
                                                        unsigned int uiShadowTypes, Res* apkList, unsigned int uiMax,
                                                        unsigned int& uiCount)
{
    // Each coordinate takes an entry; a list that would run past its end fails the program.
    const auto kAppend = [&](unsigned int uiObjectType, unsigned int uiGeneration, unsigned int uiIndex) {
        Res pkCoordinate = nullptr;
        if (!HandleTexGen(kContext, pkWorldPos, pkNormal, pkReflection, uiObjectType, uiGeneration, uiIndex,
                          pkCoordinate))
            return false;
        if (!pkCoordinate)
            return true;
        if (uiCount >= uiMax)
            return false;
        apkList[uiCount++] = pkCoordinate;
        return true;
    };
    // The order is environment, lights, shadows, and the pixel tree finds its effect coordinates
    // by counting in that same order after the map coordinates.
    if (!kAppend(PROGRAMS_OBJECT_ENVIRONMENT, uiEnvType, 0))
        return false;
    // Bit i of the type mask chooses the generation of light i: set gives 2, clear gives 1. With
    // two lights and a mask of binary 10, light 0 gets 1 and light 1 gets 2. Shadows follow the
    // same rule with their own mask.
    for (unsigned int i = 0; i < uiLights; i++)
        if (!kAppend(PROGRAMS_OBJECT_PROJECTED_LIGHT, (uiLightTypes >> i) & 1 ? 2 : 1, i))
            return false;
    for (unsigned int i = 0; i < uiShadows; i++)
        if (!kAppend(PROGRAMS_OBJECT_PROJECTED_SHADOW, (uiShadowTypes >> i) & 1 ? 2 : 1, i))
            return false;
    return true;
}

bool NiStandardMaterial::HandleTexGen(ShadeTreeContext& kContext, Res pkWorldPos, Res pkNormal, Res pkReflection,
                                      unsigned int uiObjectType, unsigned int uiGeneration, unsigned int uiIndex,
                                      Res& pkCoordinate)
{
    // Picks the source vector for a generation mode and runs it through the effect's texture
    // matrix. Success with a null coordinate means nothing was generated; the vertex tree then
    // skips the entry, while the pixel environment step treats it as a failure.
    pkCoordinate = nullptr;
    if (uiGeneration > 5)
        return false;
    Res pkSource = nullptr;
    // Modes 1 and 2 start from the world position, 3 from the normalised reflection, 4 from the
    // normal and 5 from the reflection as it is. Modes 1 and 2 look alike here; they differ later,
    // when the pixel tree chooses a plain or a projected sample.
    switch (uiGeneration)
    {
    case 1:
    case 2: pkSource = pkWorldPos; break;
    case 3:
        pkSource = pkReflection;
        if (pkSource && !InsertNormalize(kContext, pkSource))
            return false;
        break;
    case 4: pkSource = pkNormal; break;
    case 5: pkSource = pkReflection; break;
    default: return true;
    }
    if (!pkSource || uiObjectType == 0)
        return true;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "ProjectTextureCoordinates");
    if (!pkNode ||
        !InsertTypeConversion(kContext, pkSource, pkNode->GetInputResourceByVariable(NiFixedString("TexCoord"))) ||
        !Bind(kContext,
              AddObjectUniform(kContext.m_spUniforms, 23, uiObjectType, uiIndex, ProgramsEffectPrefix(uiObjectType), 1),
              pkNode, "TexTransform"))
        return false;
    pkCoordinate = Output(pkNode, "TexCoordOut");
    return pkCoordinate != nullptr;
}

// ---------------------------------------------------------------------------
// Pixel program

NiGPUProgram* NiStandardMaterial::GetPixelProgram(const NiMaterialDescriptor& kDesc, ResourceList& kUniforms)
{
    // Follows the same steps as GetVertexProgram, against the pixel cache and with the pixel field
    // layout.
    NiGPUProgramCache* pkCache = GetProgramCache(NiGPUProgram::PROGRAM_PIXEL);
    NiFixedString kKey;
    bool bBuild = false;
    if (NiGPUProgram* pkCached = ProgramsFindCached(pkCache, kDesc, kUniforms, kKey, bBuild))
        return pkCached;
    if (!bBuild)
        return nullptr;

    const ProgPix kX = ProgramsPixel(kDesc);
    ShadeTreeContext kContext;
    kContext.m_spConfigurator = new NiMaterialConfigurator(pkCache);
    kContext.m_spConfigurator->SetDescription(kX.ToString().GetText());
    kContext.m_spUniforms = ProgramsProducer("Uniforms", "Uniform");
    kContext.m_spStatics = ProgramsProducer("Statics", "Static");
    kContext.m_spInputs = ProgramsProducer("VertexOut", "Vertex");
    kContext.m_spOutputs = ProgramsConsumer("PixelOut", "Pixel");
    for (NiMaterialNode* pkNode :
         {static_cast<NiMaterialNode*>(kContext.m_spUniforms), static_cast<NiMaterialNode*>(kContext.m_spStatics),
          static_cast<NiMaterialNode*>(kContext.m_spInputs), static_cast<NiMaterialNode*>(kContext.m_spOutputs)})
        kContext.m_spConfigurator->AddNode(pkNode);
    // The position is declared on the input side because the vertex program's output node also
    // begins with PosProjected. The remaining inputs are added as BuildPixelTree finds that it
    // needs them.
    kContext.m_spInputs->AddOutputResource(NiFixedString("float4"), NiFixedString("Position"), NiFixedString("World"),
                                           NiFixedString("PosProjected"));
    Res pkColor0 = kContext.m_spOutputs->AddInputResource(NiFixedString("float4"), NiFixedString("Color"),
                                                          NiFixedString(), NiFixedString("Color0"));

    NiGPUProgram* pkProgram = nullptr;
    if (BuildPixelTree(kContext, kX, pkColor0))
        pkProgram = kContext.m_spConfigurator->BuildProgram(kKey, kUniforms);
    if (!pkProgram)
        RecordProgramFailure(NiGPUProgram::PROGRAM_PIXEL, kDesc);
    return pkProgram;
}

bool NiStandardMaterial::BuildPixelTree(ShadeTreeContext& kContext, const NiMaterialDescriptor& kDesc, Res pkColor0)
{
    // Builds the pixel graph in the order the values depend on each other: interpolated inputs,
    // material colours, the maps that precede lighting, the lights, the shading, the maps that
    // follow lighting, then fog and alpha. Accumulators and colours that stay null mean that term
    // is absent.
    const ProgPix kX = ProgramsPixel(kDesc);
    Res pkWorldPos = nullptr, pkWorldNormal = nullptr, pkBinormal = nullptr, pkTangent = nullptr;
    Res pkWorldView = nullptr, pkTangentView = nullptr;
    if (kX.Get(ProgPix::WORLDPOSITION))
        pkWorldPos = AddInput(kContext, "float4", "TexCoord", "", "WorldPos");
    // The full basis includes the normal, so either flag declares it. Interpolation shortens unit
    // vectors between vertices, which is why the directions read here are normalised before use.
    if (kX.Get(ProgPix::WORLDNORMAL) || kX.Get(ProgPix::WORLDNBT))
    {
        pkWorldNormal = AddInput(kContext, "float3", "TexCoord", "", "WorldNormal");
        if (!InsertNormalize(kContext, pkWorldNormal))
            return false;
    }
    if (kX.Get(ProgPix::WORLDNBT))
    {
        pkBinormal = AddInput(kContext, "float3", "TexCoord", "", "WorldBinormal");
        pkTangent = AddInput(kContext, "float3", "TexCoord", "", "WorldTangent");
        if (!InsertNormalize(kContext, pkBinormal) || !InsertNormalize(kContext, pkTangent))
            return false;
    }
    if (kX.Get(ProgPix::WORLDVIEW))
    {
        pkWorldView = AddInput(kContext, "float3", "TexCoord", "", "WorldView");
        if (!InsertNormalize(kContext, pkWorldView))
            return false;
    }
    // The tangent-space view is read for parallax alone, so it depends on the parallax map count
    // and not on a flag of its own.
    if (kX.Get(ProgPix::PARALLAXMAPCOUNT))
    {
        pkTangentView = AddInput(kContext, "float3", "TexCoord", "", "TangentSpaceView");
        if (!InsertNormalize(kContext, pkTangentView))
            return false;
    }

    const bool bApply = kX.Get(ProgPix::APPLYMODE) != 0;
    const bool bPerVertex = kX.Get(ProgPix::PERVERTEXLIGHTING) != 0;
    const bool bSpecular = kX.Get(ProgPix::SPECULAR) != 0;
    const unsigned int uiPoints = kX.Get(ProgPix::POINTLIGHTCOUNT);
    const unsigned int uiSpots = kX.Get(ProgPix::SPOTLIGHTCOUNT);
    const unsigned int uiDirs = kX.Get(ProgPix::DIRLIGHTCOUNT);
    const bool bLights = uiPoints + uiSpots + uiDirs != 0;
    const unsigned int uiMode = kX.Get(ProgPix::LIGHTINGMODE);
    Res pkDiffuse = nullptr, pkSpecularColor = nullptr, pkPower = nullptr, pkAmbient = nullptr;
    Res pkEmissive = nullptr, pkOpacity = nullptr;
    Res pkAmbientAccum = nullptr, pkDiffuseAccum = nullptr, pkSpecularAccum = nullptr;
    // With APPLYMODE set, the colours come from one of two places: material colours fetched here
    // for per-pixel lighting, or the accumulators the vertex program has already filled. Without
    // it both branches are skipped and the accumulators start out null.
    if (bApply && !bPerVertex)
    {
        if (kX.Get(ProgPix::APPLYAMBIENT))
            pkAmbientAccum = AddPredefinedUniform(kContext.m_spUniforms, 87, 1, 1, 0);
        if (!HandleMaterialColors(kContext, bSpecular, kX.Get(ProgPix::AMBDIFFEMISSIVE), uiMode, pkDiffuse,
                                  pkSpecularColor, pkPower, pkAmbient, pkEmissive, pkOpacity))
            return false;
        // HandleMaterialColors hands back an emissive colour along with the others, so it is
        // dropped afterwards when this pass should not add it. A pass that repeats the same
        // geometry would otherwise add the glow again.
        if (!kX.Get(ProgPix::APPLYEMISSIVE))
            pkEmissive = nullptr;
    }
    else if (bApply)
    {
        // The vertex tree's packed output is taken apart again: its colour becomes the diffuse
        // accumulator and its fourth component the opacity, which the base map's alpha may still
        // change.
        Res pkAccum = AddInput(kContext, "float4", "TexCoord", "", "DiffuseAccum");
        if (!InsertSplitColorAndOpacity(kContext, pkAccum, pkDiffuseAccum, pkOpacity))
            return false;
        if (bLights)
            pkAmbientAccum = AddInput(kContext, "float4", "TexCoord", "", "AmbientAccum");
        if (bSpecular)
            pkSpecularAccum = AddInput(kContext, "float3", "TexCoord", "", "SpecularAccum");
    }

    // The coordinates of the maps, then those of the texture effects.
    Res apkList[MAX_COORDINATES] = {};
    const unsigned int uiUVCount = kX.GetInputUVCount();
    const unsigned int uiEnv = kX.Get(ProgPix::ENVMAPTYPE);
    // With a normal map the environment coordinate has to follow the per-pixel normal, so
    // HandlePostLightTextureApplication generates it and no interpolated entry is expected here.
    const bool bEnvCoordinate = uiEnv != 0 && !kX.Get(ProgPix::NORMALMAPCOUNT);
    // Counts the entries after the map coordinates. Two map coordinates, an environment map
    // without a normal map, one light and one shadow give 2 + 3 = 5 entries: 0 and 1 for the maps,
    // 2 for the environment, 3 for the light and 4 for the shadow.
    const unsigned int uiEffects =
        (bEnvCoordinate ? 1 : 0) + kX.Get(ProgPix::PROJLIGHTMAPCOUNT) + kX.Get(ProgPix::PROJSHADOWMAPCOUNT);
    if (uiUVCount + uiEffects > MAX_COORDINATES)
        return false;
    // Map coordinates are read as float2. Effect coordinates are read as float4, as a projected
    // sample needs the last component for its divide.
    for (unsigned int i = 0; i < uiUVCount + uiEffects; i++)
        apkList[i] =
            AddInput(kContext, i < uiUVCount ? "float2" : "float4", "TexCoord", "", GetUVSetName(i).GetString());

    Res pkTexColor = nullptr, pkGloss = nullptr;
    // Has to run before the lights: it replaces pkWorldNormal with the normal-mapped one and may
    // change pkOpacity, and HandleLights then shades with that new normal.
    if (!HandlePreLightTextureApplication(kContext, kX, apkList, uiUVCount, bEnvCoordinate ? 1 : 0, pkWorldPos,
                                          pkWorldNormal, pkBinormal, pkTangent, pkTangentView, pkTexColor, pkOpacity,
                                          pkGloss))
        return false;
    // Takes the accumulators as they stand, whether empty, preset with ambient or filled by the
    // vertex stage, so per-vertex and per-pixel lights can end up in the same sums. The counts are
    // again in the order point, directional, spot.
    if (!HandleLights(kContext, bSpecular, uiPoints, uiDirs, uiSpots, kX.Get(ProgPix::SHADOWMAPFORLIGHT),
                      kX.Get(ProgPix::SHADOWTECHNIQUE), pkWorldPos, pkWorldNormal, pkWorldView, pkPower, pkAmbientAccum,
                      pkDiffuseAccum, pkSpecularAccum))
        return false;

    Res pkD = nullptr, pkS = nullptr;
    // Shading is combined here for per-pixel lighting, or for per-vertex lighting when the
    // descriptor has lights as well. Per-vertex colour without lights was already finished by the
    // vertex program and goes straight to pkD in the else branch.
    if (bApply && (!bPerVertex || bLights))
    {
        // Lighting mode 0 ignores diffuse and ambient light, so both are withheld and the
        // coefficients are formed from what remains, such as the emissive colour.
        if (uiMode == 0)
        {
            pkDiffuseAccum = nullptr;
            pkAmbientAccum = nullptr;
        }
        if (!HandleShadingCoefficients(kContext, pkEmissive, pkDiffuse, pkAmbient, pkSpecularColor, pkSpecularAccum,
                                       pkDiffuseAccum, pkAmbientAccum, pkD, pkS))
            return false;
    }
    else
    {
        pkD = pkDiffuseAccum;
        pkS = pkSpecularAccum;
    }

    Res pkDiffuseColor = nullptr;
    // The lit diffuse tints the texture colour. If there is no diffuse term the texture colour
    // stands alone, and with APPLYMODE at 0 both light terms are left out of the result.
    if (bApply)
    {
        if (pkD)
        {
            if (!InsertMultiply(kContext, pkD, pkTexColor, pkDiffuseColor))
                return false;
        }
        else if (!(pkDiffuseColor = pkTexColor))
            return false;
    }
    else
    {
        if (!(pkDiffuseColor = pkTexColor))
            return false;
        pkS = nullptr;
    }
    // Gloss scales the light's specular here, before the environment map is added.
    // HandleEnvironmentMap applies gloss to its own sample, so doing this after it would darken
    // the reflection twice.
    Res pkSpecularOut = pkS;
    if (pkS && pkGloss && !InsertMultiply(kContext, pkS, pkGloss, pkSpecularOut))
        return false;

    if (!HandlePostLightTextureApplication(kContext, kX, apkList, uiUVCount, pkWorldNormal, pkWorldView, pkGloss,
                                           pkDiffuseColor, pkSpecularOut))
        return false;

    // Missing terms are simply not bound. The two that exist go through a type conversion, since
    // an accumulator or a sample need not have the type of the fragment's input.
    NiMaterialNode* pkComposite = AddFragmentNode(kContext, "CompositeFinalRGBColor");
    if (!pkComposite ||
        (pkDiffuseColor &&
         !InsertTypeConversion(kContext, pkDiffuseColor,
                               pkComposite->GetInputResourceByVariable(NiFixedString("DiffuseColor")))) ||
        (pkSpecularOut &&
         !InsertTypeConversion(kContext, pkSpecularOut,
                               pkComposite->GetInputResourceByVariable(NiFixedString("SpecularColor")))))
        return false;
    Res pkColor = Output(pkComposite, "OutputColor");
    // Fog works on the combined RGB before opacity is attached, so the opacity does not pass
    // through the fog step.
    if (!HandleApplyFog(kContext, kX, pkColor))
        return false;
    NiMaterialNode* pkFinal = AddFragmentNode(kContext, "CompositeFinalRGBAColor");
    if (!pkFinal || !Bind(kContext, pkColor, pkFinal, "FinalColor"))
        return false;
    // The alpha test and the opacity binding are added only when some step produced an opacity.
    // Without one, FinalOpacity is left unbound.
    if (pkOpacity)
    {
        HandleAlphaTest(kContext, kX, pkOpacity);
        if (!Bind(kContext, pkOpacity, pkFinal, "FinalOpacity"))
            return false;
    }
    return kContext.m_spConfigurator->AddBinding(Output(pkFinal, "OutputColor"), pkColor0);
}

bool NiStandardMaterial::HandlePreLightTextureApplication(ShadeTreeContext& kContext, const NiMaterialDescriptor& kDesc,
                                                          Res* apkList, unsigned int uiUVCount,
                                                          unsigned int uiEffectBase, Res pkWorldPos, Res& pkWorldNormal,
                                                          Res pkBinormal, Res pkTangent, Res pkTangentView,
                                                          Res& pkTexColor, Res& pkOpacity, Res& pkGloss)
{
    // Builds the texture colour, and on the way replaces the normal, the opacity and the gloss.
    // With c as the running colour, dark map and projected lights add up, the base map multiplies,
    // detail multiplies, decals blend, and projected shadows come last.
    const ProgPix kX = ProgramsPixel(kDesc);
    // The coordinate entry of a map kind; -1 without the map.
    const auto kCoordinateOf = [&](unsigned int uiKind) -> int {
        // Beyond the -1 for an absent map, -2 means that the map is present but has no usable
        // coordinate entry. The callers test for a negative value, so either one ends in a failed
        // build.
        if (!IsMapKindPresent(kX, uiKind))
            return -1;
        const int iSlot = GetMapSlotForKind(kX, uiKind);
        const int iEntry = iSlot < 0 ? -1 : kX.GetUVSetForMap(static_cast<unsigned int>(iSlot));
        return iEntry >= 0 && static_cast<unsigned int>(iEntry) < uiUVCount ? iEntry : -2;
    };
    // The coordinate of a map the descriptor has; null (and the step fails) when it has none.
    const auto kCoordinate = [&](unsigned int uiKind) -> Res {
        const int iEntry = kCoordinateOf(uiKind);
        return iEntry < 0 ? nullptr : apkList[iEntry];
    };

    // Parallax: every later map on the same coordinate is shifted.
    if (kX.Get(ProgPix::PARALLAXMAPCOUNT))
    {
        const int iEntry = kCoordinateOf(0);
        // The shifted coordinate overwrites the entry in the shared list. That reaches every map
        // on this entry, including the bump and glow maps, which are sampled after lighting from
        // the same array. Parallax must therefore come before the other samples.
        if (iEntry < 0 || !HandleParallaxMap(kContext, apkList[iEntry], pkTangentView, apkList[iEntry]))
            return false;
    }
    if (kX.Get(ProgPix::NORMALMAPCOUNT))
    {
        Res pkCoordinate = kCoordinate(2);
        if (!pkCoordinate || !HandleNormalMap(kContext, pkCoordinate, kX.Get(ProgPix::NORMALMAPTYPE), pkWorldNormal,
                                              pkBinormal, pkTangent))
            return false;
    }
    // The dark map and the projected lights add to a colour that starts out null, so they act as
    // light falling on the base map. A dark value of 0.2 and a light of 0.5 make 0.7, and a base
    // of 0.8 then gives 0.56.
    if (kX.Get(ProgPix::DARKMAPCOUNT))
    {
        Res pkCoordinate = kCoordinate(3);
        if (!pkCoordinate || !HandleDarkMap(kContext, pkCoordinate, pkTexColor))
            return false;
    }
    const unsigned int uiLightMaps = kX.Get(ProgPix::PROJLIGHTMAPCOUNT);
    for (unsigned int i = 0; i < uiLightMaps; i++)
        if (!HandleProjectedLightMap(kContext, apkList[uiUVCount + uiEffectBase + i], i,
                                     (kX.Get(ProgPix::PROJLIGHTMAPTYPES) >> i) & 1,
                                     (kX.Get(ProgPix::PROJLIGHTMAPCLIPPED) >> i) & 1, pkWorldPos, pkTexColor))
            return false;
    if (kX.Get(ProgPix::BASEMAPCOUNT))
    {
        Res pkCoordinate = kCoordinate(1);
        if (!pkCoordinate ||
            !HandleBaseMap(kContext, pkCoordinate, kX.Get(ProgPix::BASEMAPALPHAONLY) != 0, pkTexColor, pkOpacity))
            return false;
    }
    // White stands in when no map gave a colour, so that detail, decals and shadows have something
    // to work on. Set any earlier, it would add 1 to the dark map and the lights instead of
    // leaving them as they are.
    if (!pkTexColor)
        pkTexColor = Static(kContext, "float3", "(1.0f, 1.0f, 1.0f)");
    if (kX.Get(ProgPix::DETAILMAPCOUNT))
    {
        Res pkCoordinate = kCoordinate(4);
        if (!pkCoordinate || !HandleDetailMap(kContext, pkCoordinate, pkTexColor))
            return false;
    }
    for (unsigned int i = 0; i < kX.Get(ProgPix::DECALMAPCOUNT); i++)
    {
        // Decals are map kinds 13 and up. They are laid over one another in index order, so a
        // later decal covers an earlier one.
        Res pkCoordinate = kCoordinate(13 + i);
        if (!pkCoordinate || !HandleDecalMap(kContext, pkCoordinate, i, pkTexColor))
            return false;
    }
    if (!HandleCustomMaps(kContext))
        return false;
    const unsigned int uiShadowMaps = kX.Get(ProgPix::PROJSHADOWMAPCOUNT);
    for (unsigned int i = 0; i < uiShadowMaps; i++)
        if (!HandleProjectedShadowMap(kContext, apkList[uiUVCount + uiEffectBase + uiLightMaps + i], i,
                                      (kX.Get(ProgPix::PROJSHADOWMAPTYPES) >> i) & 1,
                                      (kX.Get(ProgPix::PROJSHADOWMAPCLIPPED) >> i) & 1, pkWorldPos, pkTexColor))
            return false;
    if (kX.Get(ProgPix::GLOSSMAPCOUNT))
    {
        Res pkCoordinate = kCoordinate(6);
        if (!pkCoordinate || !HandleGlossMap(kContext, pkCoordinate, pkGloss))
            return false;
    }
    return true;
}

bool NiStandardMaterial::HandlePostLightTextureApplication(ShadeTreeContext& kContext,
                                                           const NiMaterialDescriptor& kDesc, Res* apkList,
                                                           unsigned int uiUVCount, Res pkWorldNormal, Res pkWorldView,
                                                           Res pkGloss, Res& pkDiffuseColor, Res& pkSpecularColor)
{
    const ProgPix kX = ProgramsPixel(kDesc);
    // Unlike its namesake in the step before lighting, this lookup doesn't test whether the map is
    // present, because both uses below are already guarded by the map's count. Null still means
    // there is no usable entry.
    const auto kCoordinateOf = [&](unsigned int uiKind) -> Res {
        const int iSlot = GetMapSlotForKind(kX, uiKind);
        const int iEntry = iSlot < 0 ? -1 : kX.GetUVSetForMap(static_cast<unsigned int>(iSlot));
        return iEntry >= 0 && static_cast<unsigned int>(iEntry) < uiUVCount ? apkList[iEntry] : nullptr;
    };
    // The offset from the bump map goes to the environment map alone; it does not affect the
    // lighting. Without a bump map it stays null and the environment coordinate is used unshifted.
    Res pkBumpOffset = nullptr;
    if (kX.Get(ProgPix::BUMPMAPCOUNT))
    {
        Res pkCoordinate = kCoordinateOf(5);
        if (!pkCoordinate || !HandleBumpMap(kContext, pkCoordinate, pkBumpOffset))
            return false;
    }
    const unsigned int uiEnv = kX.Get(ProgPix::ENVMAPTYPE);
    if (uiEnv != 0)
    {
        Res pkCoordinate = nullptr;
        bool bPerPixel = false;
        // This test gives the opposite answer to bEnvCoordinate in BuildPixelTree. HandleNormalMap
        // fails the build instead of leaving a null normal, so when a normal map is present the
        // per-pixel path is taken.
        if (pkWorldNormal && kX.Get(ProgPix::NORMALMAPCOUNT))
        {
            bPerPixel = true;
            Res pkReflection = nullptr;
            if ((uiEnv == 3 || uiEnv == 5) &&
                !HandleReflectionVector(kContext, pkWorldNormal, false, pkWorldView, pkReflection))
                return false;
            if (!HandleTexGen(kContext, nullptr, pkWorldNormal, pkReflection, 8, uiEnv, 0, pkCoordinate))
                return false;
        }
        // This is the entry BuildPixelTree reserved right after the map coordinates. It exists
        // only without a normal map; otherwise that position would belong to the first projected
        // light or shadow.
        if (!bPerPixel)
            pkCoordinate = apkList[uiUVCount];
        if (!pkCoordinate ||
            !HandleEnvironmentMap(kContext, uiEnv, pkCoordinate, pkSpecularColor, pkBumpOffset, pkGloss))
            return false;
    }
    // Glow is added after the diffuse light has been multiplied in, so it shows at full strength
    // even where no light falls.
    if (kX.Get(ProgPix::GLOWMAPCOUNT))
    {
        Res pkCoordinate = kCoordinateOf(7);
        if (!pkCoordinate || !HandleGlowMap(kContext, pkCoordinate, pkDiffuseColor))
            return false;
    }
    return true;
}

// ---- the map handlers: one sample each, combined into the value it changes

bool NiStandardMaterial::HandleParallaxMap(ShadeTreeContext& kContext, Res pkCoordinate, Res pkTangentView,
                                           Res& pkNewCoordinate)
{
    // The height is sampled on its own, with no existing colour to combine with. The new
    // coordinate is then worked out from the height, the old coordinate and the view; pkCoordinate
    // is a separate parameter, so the caller may pass one list entry as both source and result.
    Res pkHeight = nullptr, pkUnused = nullptr;
    if (!HandleMapSample(kContext, 0, 0, 1, pkCoordinate, nullptr, nullptr, pkHeight, pkUnused))
        return false;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "CalculateParallaxOffset");
    if (!pkNode ||
        !InsertTypeConversion(kContext, pkHeight, pkNode->GetInputResourceByVariable(NiFixedString("Height"))) ||
        !Bind(kContext, pkCoordinate, pkNode, "TexCoord") ||
        !Bind(kContext, AddPredefinedUniform(kContext.m_spUniforms, 105, 1, 1, 0), pkNode, "OffsetScale"))
        return false;
    if (pkTangentView && !Bind(kContext, pkTangentView, pkNode, "TangentSpaceEyeVec"))
        return false;
    pkNewCoordinate = Output(pkNode, "ParallaxOffsetUV");
    return true;
}

bool NiStandardMaterial::HandleBaseMap(ShadeTreeContext& kContext, Res pkCoordinate, bool bAlphaOnly, Res& pkTexColor,
                                       Res& pkOpacity)
{
    Res pkBaseOpacity = nullptr;
    // Sample type 4 fetches only the alpha and leaves pkTexColor as it was, so an alpha-only base
    // map affects opacity and nothing else. Type 0 multiplies the colour into what the dark map
    // and the lights have gathered.
    if (!HandleMapSample(kContext, 1, 0, bAlphaOnly ? 4 : 0, pkCoordinate, pkTexColor, nullptr, pkTexColor,
                         pkBaseOpacity))
        return false;
    // The map's alpha scales the material's opacity: a material at 0.5 with a texel alpha of 0.5
    // ends up at 0.25.
    return !pkBaseOpacity || InsertMultiply(kContext, pkOpacity, pkBaseOpacity, pkOpacity);
}

bool NiStandardMaterial::HandleNormalMap(ShadeTreeContext& kContext, Res pkCoordinate, unsigned int uiNormalMapType,
                                         Res& pkWorldNormal, Res pkBinormal, Res pkTangent)
{
    // Builds its sample by hand instead of through HandleMapSample, because
    // CalculateNormalFromColor takes the sampled RGBA whole, and the shared helper would split off
    // the alpha.
    Res pkSampler = AddTextureSampler(kContext.m_spUniforms, "Normal", 0, 0, 0);
    NiMaterialNode* pkSample = AddFragmentNode(kContext, "TextureRGBASample");
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "CalculateNormalFromColor");
    char acType[16];
    // The type is written into the program as a literal, for example "(2)". Sixteen bytes hold the
    // largest 32-bit value: ten digits, two brackets and the terminator.
    std::snprintf(acType, sizeof(acType), "(%u)", uiNormalMapType);
    if (!pkSample || !pkNode || !Bind(kContext, pkCoordinate, pkSample, "TexCoord") ||
        !Bind(kContext, pkSampler, pkSample, "Sampler") ||
        !Bind(kContext, Static(kContext, "bool", "(false)"), pkSample, "Saturate") ||
        !Bind(kContext, Output(pkSample, "ColorOut"), pkNode, "NormalMap") ||
        !Bind(kContext, pkWorldNormal, pkNode, "WorldNormalIn") ||
        !Bind(kContext, pkBinormal, pkNode, "WorldBinormalIn") ||
        !Bind(kContext, pkTangent, pkNode, "WorldTangentIn") ||
        !Bind(kContext, Static(kContext, "int", acType), pkNode, "NormalMapType"))
        return false;
    pkWorldNormal = Output(pkNode, "WorldNormalOut");
    return pkWorldNormal != nullptr;
}

bool NiStandardMaterial::HandleDarkMap(ShadeTreeContext& kContext, Res pkCoordinate, Res& pkTexColor)
{
    Res pkUnused = nullptr;
    // Operation 1 adds. The dark map runs first, when pkTexColor is usually still null, and then
    // its sample simply becomes the colour.
    return HandleMapSample(kContext, 3, 1, 1, pkCoordinate, pkTexColor, nullptr, pkTexColor, pkUnused);
}

bool NiStandardMaterial::HandleDetailMap(ShadeTreeContext& kContext, Res pkCoordinate, Res& pkTexColor)
{
    Res pkUnused = nullptr;
    // The sample is doubled before it multiplies, so a texel of 0.5 leaves the colour unchanged,
    // 0.25 halves it and 1.0 doubles it.
    return HandleMapSample(kContext, 4, 0, 1, pkCoordinate, pkTexColor, Static(kContext, "float", "(2.0)"), pkTexColor,
                           pkUnused);
}

bool NiStandardMaterial::HandleBumpMap(ShadeTreeContext& kContext, Res pkCoordinate, Res& pkBumpOffset)
{
    // The sample is not a colour but an offset in texture space, which the bump matrix turns and
    // scales. Nothing is combined with it, so the existing value is null.
    Res pkBump = nullptr, pkUnused = nullptr;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, "CalculateBumpOffset");
    if (!pkNode || !HandleMapSample(kContext, 5, 0, 1, pkCoordinate, nullptr, nullptr, pkBump, pkUnused) ||
        !InsertTypeConversion(kContext, pkBump, pkNode->GetInputResourceByVariable(NiFixedString("DuDv"))) ||
        !Bind(kContext, AddPredefinedUniform(kContext.m_spUniforms, 103, 1, 1, 0), pkNode, "BumpMatrix"))
        return false;
    pkBumpOffset = Output(pkNode, "BumpOffset");
    return true;
}

bool NiStandardMaterial::HandleGlossMap(ShadeTreeContext& kContext, Res pkCoordinate, Res& pkGloss)
{
    Res pkUnused = nullptr;
    // Nothing has filled pkGloss at this point, so the sample is stored as it is. The specular
    // light and the environment map are multiplied by it later.
    return HandleMapSample(kContext, 6, 0, 1, pkCoordinate, pkGloss, nullptr, pkGloss, pkUnused);
}

bool NiStandardMaterial::HandleGlowMap(ShadeTreeContext& kContext, Res pkCoordinate, Res& pkDiffuseColor)
{
    Res pkUnused = nullptr;
    // The sample is added to the colour that is already lit, and stands alone if that colour is
    // null.
    return HandleMapSample(kContext, 7, 1, 1, pkCoordinate, pkDiffuseColor, nullptr, pkDiffuseColor, pkUnused);
}

bool NiStandardMaterial::HandleDecalMap(ShadeTreeContext& kContext, Res pkCoordinate, unsigned int uiIndex,
                                        Res& pkTexColor)
{
    Res pkUnused = nullptr;
    // Operation 2 blends by the sample's own alpha and so needs sample type 0, the one colour
    // sample that also yields an opacity. Index 1, for example, becomes kind 14.
    return HandleMapSample(kContext, 13 + uiIndex, 2, 0, pkCoordinate, pkTexColor, nullptr, pkTexColor, pkUnused);
}

bool NiStandardMaterial::HandleEnvironmentMap(ShadeTreeContext& kContext, unsigned int uiType, Res pkCoordinate,
                                              Res& pkSpecularColor, Res pkBumpOffset, Res pkGloss)
{
    if (pkBumpOffset)
    {
        NiMaterialNode* pkNode = nullptr;
        // The offset fragment must match the width of the coordinate: an interpolated one was read
        // as float4, while a generated one has the type of the fragment that made it. A type not
        // listed leaves pkNode null and fails the build.
        if (pkCoordinate->GetType().Equals("float2"))
            pkNode = AddFragmentNode(kContext, "OffsetUVFloat2");
        else if (pkCoordinate->GetType().Equals("float3"))
            pkNode = AddFragmentNode(kContext, "OffsetUVFloat3");
        else if (pkCoordinate->GetType().Equals("float4"))
            pkNode = AddFragmentNode(kContext, "OffsetUVFloat4");
        if (!pkNode || !Bind(kContext, pkCoordinate, pkNode, "TexCoordIn") ||
            !Bind(kContext, pkBumpOffset, pkNode, "TexCoordOffset"))
            return false;
        pkCoordinate = Output(pkNode, "TexCoordOut");
    }
    // Types 1 and 3 use a plain 2D sample, 2 a projected one, and 4 and 5 a cube map. Any other
    // type adds no reflection and still succeeds.
    unsigned int uiSampleType = 0;
    switch (uiType)
    {
    case 1:
    case 3: uiSampleType = 1; break;
    case 2: uiSampleType = 2; break;
    case 4:
    case 5: uiSampleType = 3; break;
    default: return true;
    }
    Res pkEnvironment = nullptr, pkUnused = nullptr;
    // Gloss goes in as the existing value with operation 0, so the reflection is multiplied by it.
    // A gloss of 0.5, a reflection of 0.6 and a specular of 0.2 give 0.5 * 0.6 + 0.2 = 0.5.
    // Without gloss the reflection is used in full.
    if (!InsertTextureSample(kContext, "EnvironmentMap", 0, 0, uiSampleType, pkCoordinate, pkGloss, nullptr,
                             pkEnvironment, pkUnused))
        return false;
    if (!pkSpecularColor)
    {
        pkSpecularColor = pkEnvironment;
        return true;
    }
    return InsertAdd(kContext, pkSpecularColor, pkEnvironment, pkSpecularColor);
}

bool NiStandardMaterial::HandleProjectedLightMap(ShadeTreeContext& kContext, Res pkCoordinate, unsigned int uiIndex,
                                                 bool bPerspective, bool bClipped, Res pkWorldPos, Res& pkTexColor)
{
    // The clip scalar stays null for an unclipped light, and InsertTextureSample then skips the
    // scaling. Otherwise the light's sample is multiplied by it before being added, so the clip
    // affects this light and not the colour gathered so far.
    Res pkScale = nullptr;
    if (bClipped)
    {
        NiMaterialNode* pkNode = AddFragmentNode(kContext, "ClippingPlaneTest");
        if (!pkNode || !Bind(kContext, pkWorldPos, pkNode, "WorldPos") ||
            !Bind(kContext,
                  AddObjectUniform(kContext.m_spUniforms, 20, PROGRAMS_OBJECT_PROJECTED_LIGHT, uiIndex, "ProjLightMap",
                                   1),
                  pkNode, "WorldClipPlane"))
            return false;
        pkScale = Output(pkNode, "Scalar");
    }
    Res pkUnused = nullptr;
    return InsertTextureSample(kContext, "ProjectedLight", uiIndex, 1, bPerspective ? 2 : 1, pkCoordinate, pkTexColor,
                               pkScale, pkTexColor, pkUnused);
}

bool NiStandardMaterial::HandleProjectedShadowMap(ShadeTreeContext& kContext, Res pkCoordinate, unsigned int uiIndex,
                                                  bool bPerspective, bool bClipped, Res pkWorldPos, Res& pkTexColor)
{
    Res pkScale = nullptr;
    if (bClipped)
    {
        // Same test as for a projected light, but with the result inverted, since a shadow is
        // combined by InsertMultiplyScalarSatAdd and not by scaling and adding. The plane belongs
        // to the shadow with this index.
        NiMaterialNode* pkNode = AddFragmentNode(kContext, "ClippingPlaneTest");
        if (!pkNode || !Bind(kContext, pkWorldPos, pkNode, "WorldPos") ||
            !Bind(kContext,
                  AddObjectUniform(kContext.m_spUniforms, 20, PROGRAMS_OBJECT_PROJECTED_SHADOW, uiIndex,
                                   "ProjShadowMap", 1),
                  pkNode, "WorldClipPlane") ||
            !Bind(kContext, Static(kContext, "bool", "(true)"), pkNode, "InvertClip"))
            return false;
        pkScale = Output(pkNode, "Scalar");
    }
    // Samples directly instead of through InsertTextureSample, as none of that helper's three
    // operations combines a colour, a sample and a clip scalar in one step.
    Res pkSampler = AddTextureSampler(kContext.m_spUniforms, "ProjectedShadow", 0, uiIndex, 0);
    NiMaterialNode* pkNode = AddFragmentNode(kContext, bPerspective ? "TextureRGBProjectSample" : "TextureRGBSample");
    if (!pkNode ||
        !InsertTypeConversion(kContext, pkCoordinate, pkNode->GetInputResourceByVariable(NiFixedString("TexCoord"))) ||
        !Bind(kContext, pkSampler, pkNode, "Sampler"))
        return false;
    return InsertMultiplyScalarSatAdd(kContext, pkTexColor, Output(pkNode, "ColorOut"), pkScale, pkTexColor);
}

bool NiStandardMaterial::HandleMapSample(ShadeTreeContext& kContext, unsigned int uiKind, unsigned int uiOperation,
                                         unsigned int uiSampleType, Res pkCoordinate, Res pkExisting, Res pkScale,
                                         Res& pkColor, Res& pkOpacity)
{
    const char* pcName = nullptr;
    unsigned int uiIndex = 0;
    // A kind without a sampler name fails the build here, before a fragment or a sampler is added.
    if (!GetMapSamplerName(uiKind, pcName, uiIndex))
        return false;
    return InsertTextureSample(kContext, pcName, uiIndex, uiOperation, uiSampleType, pkCoordinate, pkExisting, pkScale,
                               pkColor, pkOpacity);
}

bool NiStandardMaterial::InsertTextureSample(ShadeTreeContext& kContext, const char* pcSampler, unsigned int uiIndex,
                                             unsigned int uiOperation, unsigned int uiSampleType, Res pkCoordinate,
                                             Res pkExisting, Res pkScale, Res& pkColor, Res& pkOpacity)
{
    // The table is indexed by sample type. Types 0 and 4 share a fragment; type 4 differs only in
    // that the caller wants nothing but the alpha from it.
    static const char* const s_apcFragments[5] = {"TextureRGBASample", "TextureRGBSample", "TextureRGBProjectSample",
                                                  "TextureRGBCubeSample", "TextureRGBASample"};
    if (uiSampleType > 4 || uiOperation > 2)
        return false;
    NiMaterialNode* pkNode = AddFragmentNode(kContext, s_apcFragments[uiSampleType]);
    // Type 3 asks for a different kind of sampler than the rest, to go with the cube fragment.
    Res pkSampler = AddTextureSampler(kContext.m_spUniforms, pcSampler, uiSampleType == 3 ? 1 : 0, uiIndex, 0);
    if (!pkNode || !pkSampler ||
        !InsertTypeConversion(kContext, pkCoordinate, pkNode->GetInputResourceByVariable(NiFixedString("TexCoord"))) ||
        !Bind(kContext, pkSampler, pkNode, "Sampler") ||
        !Bind(kContext, Static(kContext, "bool", "(false)"), pkNode, "Saturate"))
        return false;
    Res pkSampled = Output(pkNode, "ColorOut");
    // Cleared first so that a sample without alpha reports no opacity. Types 0 and 4 split their
    // float4 into RGB, which the steps below work on, and the opacity handed back.
    pkOpacity = nullptr;
    if ((uiSampleType == 0 || uiSampleType == 4) && pkSampled && pkSampled->GetType().Equals("float4"))
    {
        Res pkRGB = nullptr;
        if (!InsertSplitColorAndOpacity(kContext, pkSampled, pkRGB, pkOpacity))
            return false;
        pkSampled = pkRGB;
    }
    // Leaves before pkColor is written, so the caller's colour survives an alpha-only sample.
    // Scale and operation have no effect on this type.
    if (uiSampleType == 4)
        return true;
    if (pkScale && pkSampled && !InsertScale(kContext, pkSampled, pkScale, pkSampled))
        return false;
    // Without an existing value there is nothing to combine with, and the sample is the result
    // whatever the operation. This lets the first map in a chain start the colour without a
    // special case in its handler.
    if (pkExisting && pkSampled)
    {
        bool bCombined = false;
        switch (uiOperation)
        {
        case 0: bCombined = InsertMultiply(kContext, pkExisting, pkSampled, pkSampled); break;
        case 1: bCombined = InsertAdd(kContext, pkExisting, pkSampled, pkSampled); break;
        // The blend takes the opacity split off above as its weight, so operation 2 depends on
        // sample type 0; types 1 to 3 leave that opacity null.
        default: bCombined = InsertLerp(kContext, pkExisting, pkSampled, pkOpacity, pkSampled); break;
        }
        if (!bCombined)
            return false;
    }
    // The result is written last. Callers often pass the same variable as pkExisting and pkColor,
    // and on a failure above it still holds its old value.
    pkColor = pkSampled;
    return true;
}
