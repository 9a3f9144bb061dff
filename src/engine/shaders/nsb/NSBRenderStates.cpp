/*
 * Translates render states between the names used in shader text, the engine's own state numbers
 * and the Direct3D 9 numbers. A state's engine number is its position in the name table, and the
 * other tables and the value lookup are keyed by it. A reader first resolves the state name, then
 * passes the number on to resolve a value name, since the same word can mean different values for
 * different states. Value names give engine values, and just the state number has a Direct3D 9
 * conversion here. The data is constant, so the functions share no changing state.
 */
#include "engine/shaders/nsb/NSBRenderStates.h"

#include <strings.h>

#include <cstddef>

namespace
{
// The position is the engine number: ZENABLE is 0, CULLMODE 8, WRAP0 31, BLENDOPALPHA 102.
// Inserting or reordering names would shift the numbers that the Direct3D 9 table, the aliases and
// the switch over states rely on.
const char* const kNSBStateNames[] = {"ZENABLE",
                                      "FILLMODE",
                                      "SHADEMODE",
                                      "ZWRITEENABLE",
                                      "ALPHATESTENABLE",
                                      "LASTPIXEL",
                                      "SRCBLEND",
                                      "DESTBLEND",
                                      "CULLMODE",
                                      "ZFUNC",
                                      "ALPHAREF",
                                      "ALPHAFUNC",
                                      "DITHERENABLE",
                                      "ALPHABLENDENABLE",
                                      "FOGENABLE",
                                      "SPECULARENABLE",
                                      "FOGCOLOR",
                                      "FOGTABLEMODE",
                                      "FOGSTART",
                                      "FOGEND",
                                      "FOGDENSITY",
                                      "RANGEFOGENABLE",
                                      "STENCILENABLE",
                                      "STENCILFAIL",
                                      "STENCILZFAIL",
                                      "STENCILPASS",
                                      "STENCILFUNC",
                                      "STENCILREF",
                                      "STENCILMASK",
                                      "STENCILWRITEMASK",
                                      "TEXTUREFACTOR",
                                      "WRAP0",
                                      "WRAP1",
                                      "WRAP2",
                                      "WRAP3",
                                      "WRAP4",
                                      "WRAP5",
                                      "WRAP6",
                                      "WRAP7",
                                      "CLIPPING",
                                      "LIGHTING",
                                      "AMBIENT",
                                      "FOGVERTEXMODE",
                                      "COLORVERTEX",
                                      "LOCALVIEWER",
                                      "NORMALIZENORMALS",
                                      "DIFFUSEMATERIALSOURCE",
                                      "SPECULARMATERIALSOURCE",
                                      "AMBIENTMATERIALSOURCE",
                                      "EMISSIVEMATERIALSOURCE",
                                      "VERTEXBLEND",
                                      "CLIPPLANEENABLE",
                                      "POINTSIZE",
                                      "POINTSIZE_MIN",
                                      "POINTSPRITEENABLE",
                                      "POINTSCALEENABLE",
                                      "POINTSCALE_A",
                                      "POINTSCALE_B",
                                      "POINTSCALE_C",
                                      "MULTISAMPLEANTIALIAS",
                                      "MULTISAMPLEMASK",
                                      "PATCHEDGESTYLE",
                                      "DEBUGMONITORTOKEN",
                                      "POINTSIZE_MAX",
                                      "INDEXEDVERTEXBLENDENABLE",
                                      "COLORWRITEENABLE",
                                      "TWEENFACTOR",
                                      "BLENDOP",
                                      "POSITIONDEGREE",
                                      "NORMALDEGREE",
                                      "SCISSORTESTENABLE",
                                      "SLOPESCALEDEPTHBIAS",
                                      "ANTIALIASEDLINEENABLE",
                                      "MINTESSELLATIONLEVEL",
                                      "MAXTESSELLATIONLEVEL",
                                      "ADAPTIVETESS_X",
                                      "ADAPTIVETESS_Y",
                                      "ADAPTIVETESS_Z",
                                      "ADAPTIVETESS_W",
                                      "ENABLEADAPTIVETESSELLATION",
                                      "TWOSIDEDSTENCILMODE",
                                      "CCW_STENCILFAIL",
                                      "CCW_STENCILZFAIL",
                                      "CCW_STENCILPASS",
                                      "CCW_STENCILFUNC",
                                      "COLORWRITEENABLE1",
                                      "COLORWRITEENABLE2",
                                      "COLORWRITEENABLE3",
                                      "BLENDFACTOR",
                                      "SRGBWRITEENABLE",
                                      "DEPTHBIAS",
                                      "WRAP8",
                                      "WRAP9",
                                      "WRAP10",
                                      "WRAP11",
                                      "WRAP12",
                                      "WRAP13",
                                      "WRAP14",
                                      "WRAP15",
                                      "SEPARATEALPHABLENDENABLE",
                                      "SRCBLENDALPHA",
                                      "DESTBLENDALPHA",
                                      "BLENDOPALPHA",
                                      "VIEWPORTENABLE",
                                      "HIGHPRECISIONBLENDENABLE",
                                      "HIGHPRECISIONBLENDENABLE1",
                                      "HIGHPRECISIONBLENDENABLE2",
                                      "HIGHPRECISIONBLENDENABLE3",
                                      "TESSELLATIONMODE",
                                      "COLORLOGICOPENABLE",
                                      "CULLFACEENABLE",
                                      "MULTISAMPLEENABLE",
                                      "POINTSMOOTHENABLE",
                                      "POLYGONOFFSETFILLENABLE",
                                      "SAMPLEALPHATOCOVERAGEENABLE",
                                      "SAMPLEALPHATOONEENABLE",
                                      "SAMPLECOVERAGEENABLE",
                                      "VERTEXPROGRAMPOINTSIZEENABLE",
                                      "BLENDCOLORR",
                                      "BLENDCOLORG",
                                      "BLENDCOLORB",
                                      "BLENDCOLORA",
                                      "SRCBLENDSEPARATERGB",
                                      "DSTBLENDSEPARATERGB",
                                      "BLENDEQUATIONSEPARATERGB",
                                      "CULLFACE",
                                      "COLORMASKR",
                                      "COLORMASKG",
                                      "COLORMASKB",
                                      "COLORMASKA",
                                      "DEPTHRANGENEAR",
                                      "DEPTHRANGEFAR",
                                      "FRONTFACE",
                                      "LINEWIDTH",
                                      "POINTSPRITECOORDREPLACE",
                                      "POLYGONMODEFACE",
                                      "POLYGONOFFSETFACTOR",
                                      "POLYGONOFFSETUNITS",
                                      "SCISSORX",
                                      "SCISSORY",
                                      "SCISSORWIDTH",
                                      "SCISSORHEIGHT",
                                      "ALPHABLENDENABLE1",
                                      "ALPHABLENDENABLE2",
                                      "ALPHABLENDENABLE3",
                                      "ALPHABLENDENABLE4",
                                      "ALPHABLENDENABLE5",
                                      "ALPHABLENDENABLE6",
                                      "ALPHABLENDENABLE7",
                                      "COLORWRITEENABLE4",
                                      "COLORWRITEENABLE5",
                                      "COLORWRITEENABLE6",
                                      "COLORWRITEENABLE7",
                                      "FRONTCCW",
                                      "DEPTHBIASCLAMP"};

// Direct3D 9 render-state numbers of engine states 0-102.
constexpr uint32_t kNSBD3D9States[] = {
    7,   8,   9,   14,  15,  16,  19,  20,  22,  23,  24,  25,  26,  27,  28,  29,  34,  35,  36,  37,  38,
    48,  52,  53,  54,  55,  56,  57,  58,  59,  60,  128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 139,
    140, 141, 142, 143, 145, 146, 147, 148, 151, 152, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 165,
    166, 167, 168, 170, 171, 172, 173, 174, 175, 176, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188,
    189, 190, 191, 192, 193, 194, 195, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209};

// The array takes its size from its entries, so a dropped or added name stops the build here. Two
// swapped names would still pass.
static_assert(sizeof(kNSBStateNames) / sizeof(kNSBStateNames[0]) == NSB_RENDERSTATE_COUNT);
// The table covers the states from 0 to the last one with a Direct3D 9 number, without gaps, so
// RenderStateToD3D9 needs just one bound test.
static_assert(sizeof(kNSBD3D9States) / sizeof(kNSBD3D9States[0]) == NSB_RENDERSTATE_LAST_D3D9 + 1);
// Two fixed points guard against a shifted table: BLENDOPALPHA at the end must give 209, and WRAP0
// at index 31 must give 128, the place where the numbers jump from 60.
static_assert(kNSBD3D9States[NSB_RENDERSTATE_LAST_D3D9] == 209 && kNSBD3D9States[31] == 128);

// Another spelling for a state that already has a name. Aliases work in one direction:
// SRCBLENDSEPARATEA resolves to 100, but state 100 is reported as SRCBLENDALPHA.
struct NSBStateAlias
{
    const char* m_pcName;
    // An engine number, hence an index into kNSBStateNames, and not a Direct3D 9 number.
    uint32_t m_uiState;
};
// The first entry accepts a spelling with a single L. The other three tie the alpha halves of
// separate blending to states 100 to 102, which have Direct3D 9 numbers 207 to 209; their RGB
// counterparts are states 122 to 124, which have none.
const NSBStateAlias kNSBStateAliases[] = {{"ENABLEADAPTIVETESSELATION", 79},
                                          {"SRCBLENDSEPARATEA", 100},
                                          {"DSTBLENDSEPARATEA", 101},
                                          {"BLENDEQUATIONSEPARATEA", 102}};

// Names that are recognised but have no engine state. Finding one here yields
// NSB_RENDERSTATE_UNSUPPORTED instead of the result for an unknown word. The order has no meaning,
// and a name that gains support must get an entry in the state table, which is searched first.
const char* const kNSBUnsupportedStates[] = {"LINEPATTERN",
                                             "EDGEANTIALIAS",
                                             "ZBIAS",
                                             "SOFTWAREVERTEXPROCESSING",
                                             "PATCHSEGMENTS",
                                             "POSITIONORDER",
                                             "NORMALORDER",
                                             "BLENDCOLOR",
                                             "SWATHWIDTH",
                                             "POLYGONOFFSETZSLOPESCALE",
                                             "POLYGONOFFSETZOFFSET",
                                             "POINTOFFSETENABLE",
                                             "WIREFRAMEOFFSETENABLE",
                                             "SOLIDOFFSETENABLE",
                                             "DEPTHCLIPCONTROL",
                                             "STIPPLEENABLE",
                                             "BACKSPECULARMATERIALSOURCE",
                                             "BACKDIFFUSEMATERIALSOURCE",
                                             "BACKAMBIENTMATERIALSOURCE",
                                             "BACKEMISSIVEMATERIALSOURCE",
                                             "BACKAMBIENT",
                                             "SWAPFILTER",
                                             "PRESENTATIONINTERVAL",
                                             "BACKFILLMODE",
                                             "TWOSIDEDLIGHTING",
                                             "LOGICOP",
                                             "MULTISAMPLEMODE",
                                             "MULTISAMPLERENDERTARGETMODE",
                                             "SHADOWFUNC",
                                             "SAMPLEALPHA",
                                             "DXT1NOISEENABLE",
                                             "YUVENABLE",
                                             "OCCLUSIONCULLENABLE",
                                             "STENCILCULLENABLE",
                                             "ROPZCMPALWAYSREAD",
                                             "ROPZREAD",
                                             "DONOTCULLUNCOMPRESSED",
                                             "PSTEXTUREMODES",
                                             "PSALPHAINPUTS0",
                                             "PSALPHAINPUTS1",
                                             "PSALPHAINPUTS2",
                                             "PSALPHAINPUTS3",
                                             "PSALPHAINPUTS4",
                                             "PSALPHAINPUTS5",
                                             "PSALPHAINPUTS6",
                                             "PSALPHAINPUTS7",
                                             "PSFINALCOMBINERINPUTSABCD",
                                             "PSFINALCOMBINERINPUTSEFG",
                                             "PSCONSTANT0_0",
                                             "PSCONSTANT0_1",
                                             "PSCONSTANT0_2",
                                             "PSCONSTANT0_3",
                                             "PSCONSTANT0_4",
                                             "PSCONSTANT0_5",
                                             "PSCONSTANT0_6",
                                             "PSCONSTANT0_7",
                                             "PSCONSTANT1_0",
                                             "PSCONSTANT1_1",
                                             "PSCONSTANT1_2",
                                             "PSCONSTANT1_3",
                                             "PSCONSTANT1_4",
                                             "PSCONSTANT1_5",
                                             "PSCONSTANT1_6",
                                             "PSCONSTANT1_7",
                                             "PSALPHAOUTPUTS0",
                                             "PSALPHAOUTPUTS1",
                                             "PSALPHAOUTPUTS2",
                                             "PSALPHAOUTPUTS3",
                                             "PSALPHAOUTPUTS4",
                                             "PSALPHAOUTPUTS5",
                                             "PSALPHAOUTPUTS6",
                                             "PSALPHAOUTPUTS7",
                                             "PSRGBINPUTS0",
                                             "PSRGBINPUTS1",
                                             "PSRGBINPUTS2",
                                             "PSRGBINPUTS3",
                                             "PSRGBINPUTS4",
                                             "PSRGBINPUTS5",
                                             "PSRGBINPUTS6",
                                             "PSRGBINPUTS7",
                                             "PSCOMPAREMODE",
                                             "PSFINALCOMBINERCONSTANT0",
                                             "PSFINALCOMBINERCONSTANT1",
                                             "PSRGBOUTPUTS0",
                                             "PSRGBOUTPUTS1",
                                             "PSRGBOUTPUTS2",
                                             "PSRGBOUTPUTS3",
                                             "PSRGBOUTPUTS4",
                                             "PSRGBOUTPUTS5",
                                             "PSRGBOUTPUTS6",
                                             "PSRGBOUTPUTS7",
                                             "PSCOMBINERCOUNT",
                                             "PSDOTMAPPING",
                                             "PSINPUTTEXTURE"};
// Catches an entry lost or added by accident; the number has to be changed together with the list.
static_assert(sizeof(kNSBUnsupportedStates) / sizeof(kNSBUnsupportedStates[0]) == 94);

// One value name: its value, or NSB_RENDERSTATE_UNSUPPORTED for known names without support.
struct NSBValueName
{
    // Compared without regard to case, as a whole word.
    const char* m_pcName;
    // An engine value. Many of these count from 0 where the Direct3D 9 enumeration counts from 1,
    // so it must not be taken for a Direct3D 9 value.
    uint32_t m_uiValue;
};

// The names carry the ZB_ prefix, so a bare TRUE or FALSE is not found for ZENABLE.
const NSBValueName kNSBZEnable[] = {{"ZB_FALSE", 0}, {"ZB_TRUE", 1}, {"ZB_USEW", 2}};
// Here POINT is 0, while D3DFILL_POINT is 1.
const NSBValueName kNSBFill[] = {{"POINT", 0}, {"WIREFRAME", 1}, {"SOLID", 2}};
const NSBValueName kNSBShade[] = {{"FLAT", 0}, {"GOURAUD", 1}, {"PHONG", 2}};
// Shared by colour and alpha blend factors. The 19 names cover the 17 values 0 to 16, because
// CONSTANTCOLOR and BLENDFACTOR both mean 13 and their inverses both mean 14.
const NSBValueName kNSBBlend[] = {{"ZERO", 0},
                                  {"ONE", 1},
                                  {"SRCCOLOR", 2},
                                  {"INVSRCCOLOR", 3},
                                  {"SRCALPHA", 4},
                                  {"INVSRCALPHA", 5},
                                  {"DESTALPHA", 6},
                                  {"INVDESTALPHA", 7},
                                  {"DESTCOLOR", 8},
                                  {"INVDESTCOLOR", 9},
                                  {"SRCALPHASAT", 10},
                                  {"BOTHSRCALPHA", 11},
                                  {"BOTHINVSRCALPHA", 12},
                                  {"CONSTANTCOLOR", 13},
                                  {"BLENDFACTOR", 13},
                                  {"INVCONSTANTCOLOR", 14},
                                  {"INVBLENDFACTOR", 14},
                                  {"CONSTANTALPHA", 15},
                                  {"INVCONSTANTALPHA", 16}};
// Serves the cull mode and also FRONTFACE, state 132, which uses the winding names.
const NSBValueName kNSBCull[] = {{"NONE", 0}, {"CW", 1}, {"CCW", 2}};
// Shared by depth, alpha and stencil tests. The values run from 0 for NEVER to 7 for ALWAYS, one
// below those of D3DCMPFUNC.
const NSBValueName kNSBCompare[] = {{"NEVER", 0},   {"LESS", 1},     {"EQUAL", 2},        {"LESSEQUAL", 3},
                                    {"GREATER", 4}, {"NOTEQUAL", 5}, {"GREATEREQUAL", 6}, {"ALWAYS", 7}};
// Used for table fog and vertex fog alike. LINEAR is 3 here but 1 in the two degree tables, one
// reason why a value name cannot be looked up without its state.
const NSBValueName kNSBFog[] = {{"NONE", 0}, {"EXP", 1}, {"EXP2", 2}, {"LINEAR", 3}};
// ZERO is 1 here and 0 among the blend factors; the state decides which table is searched.
const NSBValueName kNSBStencilOp[] = {{"KEEP", 0},    {"ZERO", 1},   {"REPLACE", 2}, {"INCRSAT", 3},
                                      {"DECRSAT", 4}, {"INVERT", 5}, {"INCR", 6},    {"DECR", 7}};
// A plain numbering of the combinations, not a bit mask: U is 1 and V is 2, yet UV is 4 and W is
// 3. Combining values with a bitwise OR would give a wrong mode.
const NSBValueName kNSBWrap[] = {{"DISABLED", 0}, {"U", 1},  {"V", 2},  {"W", 3},
                                 {"UV", 4},       {"UW", 5}, {"VW", 6}, {"UVW", 7}};
// Picks where a material colour comes from: the material itself or one of the two vertex colours.
const NSBValueName kNSBMaterial[] = {{"MATERIAL", 0}, {"COLOR1", 1}, {"COLOR2", 2}};
// The digit in a name is not always its value: 0WEIGHTS is 5, because 0 already stands for
// DISABLE. The last three names are known without being supported; looking them up succeeds and
// delivers the marker as the value.
const NSBValueName kNSBVertexBlend[] = {{"DISABLE", 0},
                                        {"1WEIGHTS", 1},
                                        {"2WEIGHTS", 2},
                                        {"3WEIGHTS", 3},
                                        {"TWEENING", 4},
                                        {"0WEIGHTS", 5},
                                        {"2WEIGHTS2MATRICES", NSB_RENDERSTATE_UNSUPPORTED},
                                        {"3WEIGHTS3MATRICES", NSB_RENDERSTATE_UNSUPPORTED},
                                        {"4WEIGHTS4MATRICES", NSB_RENDERSTATE_UNSUPPORTED}};
const NSBValueName kNSBPatchEdge[] = {{"DISCRETE", 0}, {"CONTINUOUS", 1}};
// DISABLE is 1 here, whereas in the vertex blend table it is 0.
const NSBValueName kNSBDebugMonitor[] = {{"ENABLE", 0}, {"DISABLE", 1}};
// The two signed operations are found by name but carry the unsupported marker, so a caller must
// check the value as well as the result of the lookup.
const NSBValueName kNSBBlendOp[] = {{"ADD", 0},
                                    {"SUBTRACT", 1},
                                    {"REVSUBTRACT", 2},
                                    {"MIN", 3},
                                    {"MAX", 4},
                                    {"ADDSIGNED", NSB_RENDERSTATE_UNSUPPORTED},
                                    {"REVSUBTRACTSIGNED", NSB_RENDERSTATE_UNSUPPORTED}};
// The values are the polynomial degrees themselves, so they start at 1 and skip 2. QUADRATIC is
// not accepted for positions.
const NSBValueName kNSBPositionDegree[] = {{"LINEAR", 1}, {"CUBIC", 3}};
// Kept apart from the position table because normals take degree 2 and not 3.
const NSBValueName kNSBNormalDegree[] = {{"LINEAR", 1}, {"QUADRATIC", 2}};
// CONTINUOUS has the same value as in the patch edge table, but PEREDGE exists for the
// tessellation mode alone.
const NSBValueName kNSBTessMode[] = {{"DISCRETE", 0}, {"CONTINUOUS", 1}, {"PEREDGE", 2}};
// Names a side of the polygon, for CULLFACE and POLYGONMODEFACE; the winding that makes a side the
// front is a different state.
const NSBValueName kNSBFace[] = {{"FRONT", 0}, {"BACK", 1}, {"FRONT_AND_BACK", 2}};

// A view of one of the arrays above, so that tables of different lengths can be returned from one
// function. It owns nothing, and the arrays last as long as the program.
struct NSBValueTable
{
    // Null together with a count of 0 when a state has no value names.
    const NSBValueName* m_pkNames;
    size_t m_uiCount;
};
// Takes the length from the array type, so a table can gain names without a count to update. It
// accepts real arrays only; a plain pointer would not compile.
template <size_t N>
constexpr NSBValueTable NSBTable(const NSBValueName (&akNames)[N])
{
    return {akNames, N};
}

// Chooses the value names for an engine state number. The case labels are positions in
// kNSBStateNames and must move with it.
NSBValueTable NSBValueTableOf(uint32_t uiState)
{
    switch (uiState)
    {
    case 0: return NSBTable(kNSBZEnable);
    case 1: return NSBTable(kNSBFill);
    case 2: return NSBTable(kNSBShade);
    // SRCBLEND and DESTBLEND, their alpha forms 100 and 101, and the separate RGB forms 122 and
    // 123 take the same factors.
    case 6:
    case 7:
    case 100:
    case 101:
    case 122:
    case 123: return NSBTable(kNSBBlend);
    // CULLMODE.
    case 8:
    case 132: return NSBTable(kNSBCull);
    // ZFUNC, ALPHAFUNC, STENCILFUNC and CCW_STENCILFUNC, in this order.
    case 9:
    case 11:
    case 26:
    case 84: return NSBTable(kNSBCompare);
    // FOGTABLEMODE and FOGVERTEXMODE.
    case 17:
    case 42: return NSBTable(kNSBFog);
    // The fail, depth-fail and pass operations: 23 to 25 are the normal ones, 81 to 83 those for
    // counter-clockwise faces.
    case 23:
    case 24:
    case 25:
    case 81:
    case 82:
    case 83: return NSBTable(kNSBStencilOp);
    // The diffuse, specular, ambient and emissive material sources.
    case 46:
    case 47:
    case 48:
    case 49: return NSBTable(kNSBMaterial);
    case 50: return NSBTable(kNSBVertexBlend);
    case 61: return NSBTable(kNSBPatchEdge);
    case 62: return NSBTable(kNSBDebugMonitor);
    // BLENDOP, BLENDOPALPHA and BLENDEQUATIONSEPARATERGB.
    case 67:
    case 102:
    case 124: return NSBTable(kNSBBlendOp);
    case 68: return NSBTable(kNSBPositionDegree);
    case 69: return NSBTable(kNSBNormalDegree);
    case 108: return NSBTable(kNSBTessMode);
    // CULLFACE and POLYGONMODEFACE.
    case 125:
    case 135: return NSBTable(kNSBFace);
    // Not yet a miss: the wrap states are handled by the range test that follows.
    default: break;
    }
    // WRAP0 to WRAP7 are states 31 to 38, but WRAP8 to WRAP15 are 91 to 98, so two ranges are
    // needed. WRAP10, for example, is state 93.
    if ((uiState >= 31 && uiState <= 38) || (uiState >= 91 && uiState <= 98))
        return NSBTable(kNSBWrap);
    // Numeric and on/off states such as ALPHAREF or ZWRITEENABLE end here, as do numbers past the
    // state table. The zero count makes the caller's loop run no times, so the null pointer is not
    // read.
    return {nullptr, 0};
}
} // namespace

// Searches the proper names, then the aliases, then the unsupported names, and the first match
// wins. Case is ignored: both "cullmode" and "CULLMODE" give 8. The result can be one of two
// markers instead of a state, so it has to be checked before use as a state number.
uint32_t RenderStateNumberFromName(const char* pcName)
{
    // Null must be caught before strcasecmp, which requires valid strings. An empty name gets the
    // same answer as an unknown one.
    if (!pcName || !pcName[0])
        return NSB_RENDERSTATE_INVALID;
    // The loop index is returned as the state number, which is why the order of the table matters.
    for (uint32_t i = 0; i < NSB_RENDERSTATE_COUNT; i++)
        if (strcasecmp(pcName, kNSBStateNames[i]) == 0)
            return i;
    // "DSTBLENDSEPARATEA" misses the main table and gets 101 here.
    for (const NSBStateAlias& kAlias : kNSBStateAliases)
        if (strcasecmp(pcName, kAlias.m_pcName) == 0)
            return kAlias.m_uiState;
    // A match here is reported with a marker of its own, since no number exists for the name.
    for (const char* pcUnsupported : kNSBUnsupportedStates)
        if (strcasecmp(pcName, pcUnsupported) == 0)
            return NSB_RENDERSTATE_UNSUPPORTED;
    return NSB_RENDERSTATE_INVALID;
}

// Needs an engine state number, as returned by RenderStateNumberFromName. True means that the name
// is known for that state, not that it is usable: "ADDSIGNED" for state 67 returns true with
// NSB_RENDERSTATE_UNSUPPORTED in uiValue. "LESSEQUAL" for state 9 gives 3, and the same word for
// state 8 gives false.
bool RenderStateValueFromName(uint32_t uiState, const char* pcValueName, uint32_t& uiValue)
{
    // Set before the first test, so uiValue is 0 after any failure. As 0 is also a real value for
    // many states, the return value has to be tested.
    uiValue = 0;
    if (!pcValueName || !pcValueName[0])
        return false;
    const NSBValueTable kTable = NSBValueTableOf(uiState);
    for (size_t i = 0; i < kTable.m_uiCount; i++)
    {
        if (strcasecmp(pcValueName, kTable.m_pkNames[i].m_pcName) == 0)
        {
            uiValue = kTable.m_pkNames[i].m_uiValue;
            return true;
        }
    }
    // Reached for an unknown word and for a state without value names; numbers written as text are
    // not parsed here.
    return false;
}

// Gives the main spelling, never an alias. The text is static and must not be freed; a number past
// the table, including one read from a file, gives null.
const char* RenderStateNameFromNumber(uint32_t uiState)
{
    return uiState < NSB_RENDERSTATE_COUNT ? kNSBStateNames[uiState] : nullptr;
}

// Converts the state number and leaves the value to the caller. State 8 becomes 22, for instance.
bool RenderStateToD3D9(uint32_t uiState, uint32_t& uiD3DState)
{
    // States from 103 up, such as VIEWPORTENABLE, have no Direct3D 9 number. uiD3DState is then
    // left as it was, so it must not be used after a false result.
    if (uiState > NSB_RENDERSTATE_LAST_D3D9)
        return false;
    uiD3DState = kNSBD3D9States[uiState];
    return true;
}
