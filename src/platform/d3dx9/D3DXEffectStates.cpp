// State names of effect files and the names of their values.
#include "platform/d3dx9/D3DXEffectStates.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>

namespace fxstates
{

namespace
{

// Turns the state names and value names of effect files into the numbers Direct3D 9 takes, from
// constant tables alone. A row of the state table gives a state's target, number and form and,
// where its values have names, a list of them. FindState reaches a row by name through an index
// built on first use, or by target and number through a scan. FindValue then needs that row,
// because the same value name can mean different numbers for different states. Results point into
// static tables, so there is nothing to free. A value list has no length: it ends at its null
// name, and the search would run past the array without it.
const ValueName kBool[] = {{"TRUE", 1}, {"FALSE", 0}, {nullptr, 0}};
// Depth buffering has a third mode besides on and off, so ZEnable can't use the boolean list.
// "D3DZB_USEW" loses its prefix in FindValue, matches "USEW" and gives 2.
const ValueName kZBuffer[] = {{"TRUE", 1}, {"FALSE", 0}, {"USEW", 2}, {nullptr, 0}};
const ValueName kFill[] = {{"POINT", 1}, {"WIREFRAME", 2}, {"SOLID", 3}, {nullptr, 0}};
const ValueName kShade[] = {{"FLAT", 1}, {"GOURAUD", 2}, {"PHONG", 3}, {nullptr, 0}};
// SrcBlend, DestBlend, SrcBlendAlpha and DestBlendAlpha share this list, so a change here reaches
// all four states.
const ValueName kBlend[] = {
    {"ZERO", 1},         {"ONE", 2},           {"SRCCOLOR", 3},         {"INVSRCCOLOR", 4},  {"SRCALPHA", 5},
    {"INVSRCALPHA", 6},  {"DESTALPHA", 7},     {"INVDESTALPHA", 8},     {"DESTCOLOR", 9},    {"INVDESTCOLOR", 10},
    {"SRCALPHASAT", 11}, {"BOTHSRCALPHA", 12}, {"BOTHINVSRCALPHA", 13}, {"BLENDFACTOR", 14}, {"INVBLENDFACTOR", 15},
    {nullptr, 0}};
const ValueName kCull[] = {{"NONE", 1}, {"CW", 2}, {"CCW", 3}, {nullptr, 0}};
// Shared by the depth, alpha and stencil tests. LESS may stand before LESSEQUAL because names are
// compared to their end, not by how they begin.
const ValueName kCompare[] = {{"NEVER", 1},    {"LESS", 2},         {"EQUAL", 3},  {"LESSEQUAL", 4}, {"GREATER", 5},
                              {"NOTEQUAL", 6}, {"GREATEREQUAL", 7}, {"ALWAYS", 8}, {nullptr, 0}};
// Names repeat between lists with other numbers, which is why each row points at its own list:
// LINEAR is 3 here, 1 in kDegree and 2 in kFilter, and NONE is 0 here but 1 in kCull.
const ValueName kFog[] = {{"NONE", 0}, {"EXP", 1}, {"EXP2", 2}, {"LINEAR", 3}, {nullptr, 0}};
const ValueName kStencilOp[] = {{"KEEP", 1},   {"ZERO", 2}, {"REPLACE", 3}, {"INCRSAT", 4}, {"DECRSAT", 5},
                                {"INVERT", 6}, {"INCR", 7}, {"DECR", 8},    {nullptr, 0}};
const ValueName kMaterialSource[] = {{"MATERIAL", 0}, {"COLOR1", 1}, {"COLOR2", 2}, {nullptr, 0}};
// The digit in a name is not always its value: "0WEIGHTS" is 256, while 0 is DISABLE. These names
// begin with a digit, which an identifier can't, so effect source reaches them through the
// prefixed form, as "D3DVBF_2WEIGHTS", which is cut to "2WEIGHTS" and gives 2.
const ValueName kVertexBlend[] = {{"DISABLE", 0},    {"1WEIGHTS", 1},   {"2WEIGHTS", 2}, {"3WEIGHTS", 3},
                                  {"TWEENING", 255}, {"0WEIGHTS", 256}, {nullptr, 0}};
const ValueName kPatchEdge[] = {{"DISCRETE", 0}, {"CONTINUOUS", 1}, {nullptr, 0}};
// The numbers run opposite to the boolean list: ENABLE is 0 and DISABLE is 1, so kBool can't stand
// in for this list.
const ValueName kMonitorToken[] = {{"ENABLE", 0}, {"DISABLE", 1}, {nullptr, 0}};
// The value is the degree itself, not the position in the list, so QUINTIC is 5 and there is no 4.
const ValueName kDegree[] = {{"LINEAR", 1}, {"QUADRATIC", 2}, {"CUBIC", 3}, {"QUINTIC", 5}, {nullptr, 0}};
const ValueName kLightTypes[] = {{"POINT", 1}, {"SPOT", 2}, {"DIRECTIONAL", 3}, {nullptr, 0}};
const ValueName kBlendOp[] = {{"ADD", 1}, {"SUBTRACT", 2}, {"REVSUBTRACT", 3}, {"MIN", 4}, {"MAX", 5}, {nullptr, 0}};
// Some of these names hold an underscore themselves, so only the part up to the first underscore
// may be dropped as a prefix: "D3DTOP_MODULATEALPHA_ADDCOLOR" has to become
// "MODULATEALPHA_ADDCOLOR" (18), not "ADDCOLOR", which matches nothing.
const ValueName kTextureOp[] = {{"DISABLE", 1},
                                {"SELECTARG1", 2},
                                {"SELECTARG2", 3},
                                {"MODULATE", 4},
                                {"MODULATE2X", 5},
                                {"MODULATE4X", 6},
                                {"ADD", 7},
                                {"ADDSIGNED", 8},
                                {"ADDSIGNED2X", 9},
                                {"SUBTRACT", 10},
                                {"ADDSMOOTH", 11},
                                {"BLENDDIFFUSEALPHA", 12},
                                {"BLENDTEXTUREALPHA", 13},
                                {"BLENDFACTORALPHA", 14},
                                {"BLENDTEXTUREALPHAPM", 15},
                                {"BLENDCURRENTALPHA", 16},
                                {"PREMODULATE", 17},
                                {"MODULATEALPHA_ADDCOLOR", 18},
                                {"MODULATECOLOR_ADDALPHA", 19},
                                {"MODULATEINVALPHA_ADDCOLOR", 20},
                                {"MODULATEINVCOLOR_ADDALPHA", 21},
                                {"BUMPENVMAP", 22},
                                {"BUMPENVMAPLUMINANCE", 23},
                                {"DOTPRODUCT3", 24},
                                {"MULTIPLYADD", 25},
                                {"LERP", 26},
                                {nullptr, 0}};
const ValueName kTextureArg[] = {{"DIFFUSE", 0},  {"CURRENT", 1}, {"TEXTURE", 2},  {"TFACTOR", 3},
                                 {"SPECULAR", 4}, {"TEMP", 5},    {"CONSTANT", 6}, {nullptr, 0}};
// COUNT1 to COUNT4 are plain numbers, while PROJECTED is a separate bit that Direct3D combines
// with a count: COUNT3 with PROJECTED is 3 | 256 = 259. The list holds single names only, so 259
// has no entry of its own.
const ValueName kTransformFlags[] = {{"DISABLE", 0}, {"COUNT1", 1},      {"COUNT2", 2}, {"COUNT3", 3},
                                     {"COUNT4", 4},  {"PROJECTED", 256}, {nullptr, 0}};
// One list serves the magnifying, minifying and mip filters. The numbers jump from 3 to 6, so they
// have to be written out rather than taken from the position.
const ValueName kFilter[] = {{"NONE", 0},          {"POINT", 1},        {"LINEAR", 2}, {"ANISOTROPIC", 3},
                             {"PYRAMIDALQUAD", 6}, {"GAUSSIANQUAD", 7}, {nullptr, 0}};
const ValueName kAddress[] = {{"WRAP", 1}, {"MIRROR", 2}, {"CLAMP", 3}, {"BORDER", 4}, {"MIRRORONCE", 5}, {nullptr, 0}};

// Short names that keep a table row on one line. Targets with few rows, such as Light or
// Transform, are spelled out in the table instead.
constexpr Target R = Target::Render;
constexpr Target T = Target::TextureStage;
constexpr Target S = Target::Sampler;
// The form tells how a state's value is to be read. Form::Floats has no short name, so it stands
// out in the rows that take several numbers.
constexpr Form D = Form::Dword;
constexpr Form F = Form::Float;
constexpr Form C = Form::Color;

// An id is unique only within its target: 1 is ColorOp for a texture stage, AddressU for a sampler
// and LightDiffuse for a light. Ids of numbered states need not run on: Wrap7 is 135 but Wrap8 is
// 198. Shader constant ids pack the register file with a limit, so kConstantPixel | 3 is 0x103,
// pixel floats and at most three registers. Order matters where target and id repeat:
// VertexShaderConstantF and VertexShaderConstant both have id 0, and a search by id gives the one
// listed first.
const Row kRows[] = {
    {"ZEnable", R, 7, D, kZBuffer},
    {"FillMode", R, 8, D, kFill},
    {"ShadeMode", R, 9, D, kShade},
    {"ZWriteEnable", R, 14, D, kBool},
    {"AlphaTestEnable", R, 15, D, kBool},
    {"LastPixel", R, 16, D, kBool},
    {"SrcBlend", R, 19, D, kBlend},
    {"DestBlend", R, 20, D, kBlend},
    {"CullMode", R, 22, D, kCull},
    {"ZFunc", R, 23, D, kCompare},
    {"AlphaRef", R, 24, D, nullptr},
    {"AlphaFunc", R, 25, D, kCompare},
    {"DitherEnable", R, 26, D, kBool},
    {"AlphaBlendEnable", R, 27, D, kBool},
    {"FogEnable", R, 28, D, kBool},
    {"SpecularEnable", R, 29, D, kBool},
    {"FogColor", R, 34, C, nullptr},
    {"FogTableMode", R, 35, D, kFog},
    {"FogStart", R, 36, F, nullptr},
    {"FogEnd", R, 37, F, nullptr},
    {"FogDensity", R, 38, F, nullptr},
    {"RangeFogEnable", R, 48, D, kBool},
    {"StencilEnable", R, 52, D, kBool},
    {"StencilFail", R, 53, D, kStencilOp},
    {"StencilZFail", R, 54, D, kStencilOp},
    {"StencilPass", R, 55, D, kStencilOp},
    {"StencilFunc", R, 56, D, kCompare},
    {"StencilRef", R, 57, D, nullptr},
    {"StencilMask", R, 58, D, nullptr},
    {"StencilWriteMask", R, 59, D, nullptr},
    {"TextureFactor", R, 60, C, nullptr},
    {"Wrap0", R, 128, D, nullptr},
    {"Wrap1", R, 129, D, nullptr},
    {"Wrap2", R, 130, D, nullptr},
    {"Wrap3", R, 131, D, nullptr},
    {"Wrap4", R, 132, D, nullptr},
    {"Wrap5", R, 133, D, nullptr},
    {"Wrap6", R, 134, D, nullptr},
    {"Wrap7", R, 135, D, nullptr},
    {"Clipping", R, 136, D, kBool},
    {"Lighting", R, 137, D, kBool},
    {"Ambient", R, 139, C, nullptr},
    {"FogVertexMode", R, 140, D, kFog},
    {"ColorVertex", R, 141, D, kBool},
    {"LocalViewer", R, 142, D, kBool},
    {"NormalizeNormals", R, 143, D, kBool},
    {"DiffuseMaterialSource", R, 145, D, kMaterialSource},
    {"SpecularMaterialSource", R, 146, D, kMaterialSource},
    {"AmbientMaterialSource", R, 147, D, kMaterialSource},
    {"EmissiveMaterialSource", R, 148, D, kMaterialSource},
    {"VertexBlend", R, 151, D, kVertexBlend},
    {"ClipPlaneEnable", R, 152, D, nullptr},
    {"PointSize", R, 154, F, nullptr},
    {"PointSize_Min", R, 155, F, nullptr},
    {"PointSpriteEnable", R, 156, D, kBool},
    {"PointScaleEnable", R, 157, D, kBool},
    {"PointScale_A", R, 158, F, nullptr},
    {"PointScale_B", R, 159, F, nullptr},
    {"PointScale_C", R, 160, F, nullptr},
    {"MultiSampleAntialias", R, 161, D, kBool},
    {"MultiSampleMask", R, 162, D, nullptr},
    {"PatchEdgeStyle", R, 163, D, kPatchEdge},
    {"DebugMonitorToken", R, 165, D, kMonitorToken},
    {"PointSize_Max", R, 166, F, nullptr},
    {"IndexedVertexBlendEnable", R, 167, D, kBool},
    {"ColorWriteEnable", R, 168, D, nullptr},
    {"TweenFactor", R, 170, F, nullptr},
    {"BlendOp", R, 171, D, kBlendOp},
    {"PositionDegree", R, 172, D, kDegree},
    {"NormalDegree", R, 173, D, kDegree},
    {"ScissorTestEnable", R, 174, D, kBool},
    {"SlopeScaleDepthBias", R, 175, F, nullptr},
    {"AntialiasedLineEnable", R, 176, D, kBool},
    {"MinTessellationLevel", R, 178, F, nullptr},
    {"MaxTessellationLevel", R, 179, F, nullptr},
    {"AdaptiveTess_X", R, 180, F, nullptr},
    {"AdaptiveTess_Y", R, 181, F, nullptr},
    {"AdaptiveTess_Z", R, 182, F, nullptr},
    {"AdaptiveTess_W", R, 183, F, nullptr},
    {"EnableAdaptiveTessellation", R, 184, D, kBool},
    {"TwoSidedStencilMode", R, 185, D, kBool},
    {"CCW_StencilFail", R, 186, D, kStencilOp},
    {"CCW_StencilZFail", R, 187, D, kStencilOp},
    {"CCW_StencilPass", R, 188, D, kStencilOp},
    {"CCW_StencilFunc", R, 189, D, kCompare},
    {"ColorWriteEnable1", R, 190, D, nullptr},
    {"ColorWriteEnable2", R, 191, D, nullptr},
    {"ColorWriteEnable3", R, 192, D, nullptr},
    {"BlendFactor", R, 193, C, nullptr},
    {"SRGBWriteEnable", R, 194, D, kBool},
    {"DepthBias", R, 195, F, nullptr},
    {"Wrap8", R, 198, D, nullptr},
    {"Wrap9", R, 199, D, nullptr},
    {"Wrap10", R, 200, D, nullptr},
    {"Wrap11", R, 201, D, nullptr},
    {"Wrap12", R, 202, D, nullptr},
    {"Wrap13", R, 203, D, nullptr},
    {"Wrap14", R, 204, D, nullptr},
    {"Wrap15", R, 205, D, nullptr},
    {"SeparateAlphaBlendEnable", R, 206, D, kBool},
    {"SrcBlendAlpha", R, 207, D, kBlend},
    {"DestBlendAlpha", R, 208, D, kBlend},
    {"BlendOpAlpha", R, 209, D, kBlendOp},

    {"ColorOp", T, 1, D, kTextureOp},
    {"ColorArg1", T, 2, D, kTextureArg},
    {"ColorArg2", T, 3, D, kTextureArg},
    {"AlphaOp", T, 4, D, kTextureOp},
    {"AlphaArg1", T, 5, D, kTextureArg},
    {"AlphaArg2", T, 6, D, kTextureArg},
    {"BumpEnvMat00", T, 7, F, nullptr},
    {"BumpEnvMat01", T, 8, F, nullptr},
    {"BumpEnvMat10", T, 9, F, nullptr},
    {"BumpEnvMat11", T, 10, F, nullptr},
    {"TexCoordIndex", T, 11, D, nullptr},
    {"BumpEnvLScale", T, 22, F, nullptr},
    {"BumpEnvLOffset", T, 23, F, nullptr},
    {"TextureTransformFlags", T, 24, D, kTransformFlags},
    {"ColorArg0", T, 26, D, kTextureArg},
    {"AlphaArg0", T, 27, D, kTextureArg},
    {"ResultArg", T, 28, D, kTextureArg},
    {"Constant", T, 32, C, nullptr},

    {"AddressU", S, 1, D, kAddress},
    {"AddressV", S, 2, D, kAddress},
    {"AddressW", S, 3, D, kAddress},
    {"BorderColor", S, 4, C, nullptr},
    {"MagFilter", S, 5, D, kFilter},
    {"MinFilter", S, 6, D, kFilter},
    {"MipFilter", S, 7, D, kFilter},
    {"MipMapLodBias", S, 8, F, nullptr},
    {"MaxMipLevel", S, 9, D, nullptr},
    {"MaxAnisotropy", S, 10, D, nullptr},
    {"SRGBTexture", S, 11, D, kBool},
    {"ElementIndex", S, 12, D, nullptr},
    {"DMapOffset", S, 13, D, nullptr},

    {"LightType", Target::Light, kLightType, D, kLightTypes},
    {"LightDiffuse", Target::Light, kLightDiffuse, Form::Floats, nullptr},
    {"LightSpecular", Target::Light, kLightSpecular, Form::Floats, nullptr},
    {"LightAmbient", Target::Light, kLightAmbient, Form::Floats, nullptr},
    {"LightPosition", Target::Light, kLightPosition, Form::Floats, nullptr},
    {"LightDirection", Target::Light, kLightDirection, Form::Floats, nullptr},
    {"LightRange", Target::Light, kLightRange, F, nullptr},
    {"LightFalloff", Target::Light, kLightFalloff, F, nullptr},
    {"LightAttenuation0", Target::Light, kLightAttenuation0, F, nullptr},
    {"LightAttenuation1", Target::Light, kLightAttenuation1, F, nullptr},
    {"LightAttenuation2", Target::Light, kLightAttenuation2, F, nullptr},
    {"LightTheta", Target::Light, kLightTheta, F, nullptr},
    {"LightPhi", Target::Light, kLightPhi, F, nullptr},
    {"LightEnable", Target::LightEnable, 0, D, kBool},
    {"MaterialDiffuse", Target::Material, kMaterialDiffuse, Form::Floats, nullptr},
    {"MaterialAmbient", Target::Material, kMaterialAmbient, Form::Floats, nullptr},
    {"MaterialSpecular", Target::Material, kMaterialSpecular, Form::Floats, nullptr},
    {"MaterialEmissive", Target::Material, kMaterialEmissive, Form::Floats, nullptr},
    {"MaterialPower", Target::Material, kMaterialPower, F, nullptr},
    {"WorldTransform", Target::Transform, 256, Form::Floats, nullptr},
    {"ViewTransform", Target::Transform, 2, Form::Floats, nullptr},
    {"ProjectionTransform", Target::Transform, 3, Form::Floats, nullptr},
    {"TextureTransform", Target::Transform, 16, Form::Floats, nullptr},
    {"ClipPlane", Target::ClipPlane, 0, Form::Floats, nullptr},
    {"FVF", Target::Fvf, 0, D, nullptr},
    {"VertexShaderConstantF", Target::ShaderConstant, 0, Form::Floats, nullptr},
    {"VertexShaderConstantB", Target::ShaderConstant, kConstantBool, Form::Floats, nullptr},
    {"VertexShaderConstantI", Target::ShaderConstant, kConstantInt, Form::Floats, nullptr},
    {"VertexShaderConstant", Target::ShaderConstant, 0, Form::Floats, nullptr},
    {"VertexShaderConstant1", Target::ShaderConstant, 1, Form::Floats, nullptr},
    {"VertexShaderConstant2", Target::ShaderConstant, 2, Form::Floats, nullptr},
    {"VertexShaderConstant3", Target::ShaderConstant, 3, Form::Floats, nullptr},
    {"VertexShaderConstant4", Target::ShaderConstant, 4, Form::Floats, nullptr},
    {"PixelShaderConstantF", Target::ShaderConstant, kConstantPixel, Form::Floats, nullptr},
    {"PixelShaderConstantB", Target::ShaderConstant, kConstantPixel | kConstantBool, Form::Floats, nullptr},
    {"PixelShaderConstantI", Target::ShaderConstant, kConstantPixel | kConstantInt, Form::Floats, nullptr},
    {"PixelShaderConstant", Target::ShaderConstant, kConstantPixel, Form::Floats, nullptr},
    {"PixelShaderConstant1", Target::ShaderConstant, kConstantPixel | 1, Form::Floats, nullptr},
    {"PixelShaderConstant2", Target::ShaderConstant, kConstantPixel | 2, Form::Floats, nullptr},
    {"PixelShaderConstant3", Target::ShaderConstant, kConstantPixel | 3, Form::Floats, nullptr},
    {"PixelShaderConstant4", Target::ShaderConstant, kConstantPixel | 4, Form::Floats, nullptr},
    {"Sampler", Target::SamplerObject, 0, D, nullptr},

    {"Texture", Target::Texture, 0, D, nullptr},
    {"VertexShader", Target::VertexShader, 0, D, nullptr},
    {"PixelShader", Target::PixelShader, 0, D, nullptr},
    {"NPatchMode", Target::NPatchMode, 0, F, nullptr},
};

// Walks both strings together and stops at the first difference or at the end of the shorter one.
// Both must be non-null and end in a zero character.
bool SameTextIgnoringCase(const char* a, const char* b)
{
    // The casts are needed because toupper is undefined for a negative char, which a byte above
    // 127 is where char is signed.
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    // At least one string has ended here, so the characters are equal only if both have. "LESS"
    // against "LESSEQUAL" leaves a zero against 'E' and gives false.
    return *a == *b;
}

// Makes the key of the name index. The index and the lookup must both fold names through this
// function, or a name would miss its row.
std::string StateNameInCapitals(const char* name)
{
    std::string capitals;
    for (; *name; ++name)
        capitals += static_cast<char>(std::toupper(static_cast<unsigned char>(*name)));
    return capitals;
}

// The rows by their names in capitals, the first row of a name where several share it. A pass
// looks its samplers' states up by name every time it sends them.
const std::unordered_map<std::string, const Row*>& RowsByName()
{
    // Filled by the first call and constant afterwards. The language runs this initialisation once
    // even if several threads arrive together, so later lookups need no lock.
    static const std::unordered_map<std::string, const Row*> s_rows = [] {
        std::unordered_map<std::string, const Row*> rows;
        // The loop variable has to be a reference: the map keeps the row's address, which must be
        // that of the table entry and not of a copy that ends with the iteration. emplace leaves
        // an existing key alone, so an earlier row wins.
        for (const Row& row : kRows)
            rows.emplace(StateNameInCapitals(row.name), &row);
        return rows;
    }();
    // Handed out by reference, so a lookup doesn't copy the map.
    return s_rows;
}

} // namespace

// Costs one hash lookup however long the table is. "alphablendenable" becomes "ALPHABLENDENABLE"
// and gives the row with render state 27.
const Row* FindState(const std::string& name)
{
    const auto& rows = RowsByName();
    const auto found = rows.find(StateNameInCapitals(name.c_str()));
    // An unknown or empty name gives null, so the result has to be tested before it goes to
    // FindValue, which takes a reference.
    return found == rows.end() ? nullptr : found->second;
}

// The way back from a device state's number to its row, and so to its name and form. It scans the
// table from the top, which makes it slower than the search by name.
const Row* FindState(Target target, uint32_t id)
{
    // Both parts have to match, since ids repeat between targets: Sampler with 5 is MagFilter,
    // while TextureStage with 5 is AlphaArg1.
    for (const Row& row : kRows)
        if (row.target == target && row.id == id)
            return &row;
    return nullptr;
}

// Success is the return value and not a special number, because 0 is a real value: FALSE, DIFFUSE
// and DISCRETE all give it. The output is written only on a match.
bool FindValue(const Row& row, const std::string& name, uint32_t* value)
{
    // States such as AlphaRef or FogStart take numbers only and have no list to walk.
    if (!row.values)
        return false;
    // "D3DBLEND_SRCALPHA" and "SRCALPHA" name the same value.
    const char* bare = name.c_str();
    // A prefix is dropped only if the name starts with "D3D" and has an underscore, so
    // "MODULATEALPHA_ADDCOLOR" stays whole. The letters between are not compared, as the row has
    // already chosen the list. "d3dcmp_lessequal" for ZFunc becomes "lessequal" and gives 4. The
    // shortened name points into the caller's string, which outlives the search.
    if (name.size() > 3 && SameTextIgnoringCase(name.substr(0, 3).c_str(), "D3D"))
        if (const char* underscore = std::strchr(bare, '_'))
            bare = underscore + 1;
    // Ends at the null name that closes the list, so that entry's 0 is never taken for a value.
    for (const ValueName* v = row.values; v->name; ++v)
        if (SameTextIgnoringCase(v->name, bare) || SameTextIgnoringCase(v->name, name.c_str()))
        {
            *value = v->value;
            return true;
        }
    // The name isn't in this row's list, though another row's may have it: "WRAP" fits AddressU
    // but not CullMode. The caller's value is left as it was.
    return false;
}

} // namespace fxstates
