%{
// Grammar of the NSF shader language. The actions build the shaders through the helpers of
// NSFParserActions.h; identifiers, paths and quoted strings are freed once used.
#include "engine/shaders/nsf/NSFParseContext.h"
#include "engine/shaders/nsf/NSFParserActions.h"

#include <cstdlib>
#include <cstring>

namespace
{
uint32_t NSFFloatBits(float fValue)
{
    uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    return uiBits;
}
} // namespace
%}

%define api.prefix {nsf}
%define parse.error verbose

%code provides {
int nsflex();
void nsferror(const char* pcMessage);
}

%union {
    int32_t iValue;
    float fValue;
    uint8_t bValue;
    char* pcValue;
}

%token NSF_END 0 "$end"
%token EOLN
%token <pcValue> PATH
%token L_ACCOLADE
%token R_ACCOLADE
%token L_PARENTHESE
%token R_PARENTHESE
%token L_BRACKET
%token R_BRACKET
%token L_ANGLEBRACKET
%token R_ANGLEBRACKET
%token OR
%token ASSIGN
%token COMMA
%token UNDERSCORE
%token ASTERIK
%token FORWARDSLASH
%token PLUS
%token MINUS
%token <iValue> N_HEX
%token <fValue> N_FLOAT
%token <iValue> N_INT
%token <pcValue> N_STRING
%token <pcValue> N_QUOTE
%token <bValue> N_BOOL
%token <iValue> N_VERSION
%token NSFSHADER
%token ARTIST
%token HIDDEN
%token SAVE
%token ATTRIBUTES
%token GLOBALATTRIBUTES
%token ATTRIB
%token ATTRIB_BOOL
%token ATTRIB_STRING
%token ATTRIB_UINT
%token ATTRIB_FLOAT
%token ATTRIB_POINT2
%token ATTRIB_POINT3
%token ATTRIB_POINT4
%token ATTRIB_MATRIX3
%token ATTRIB_TRANSFORM
%token ATTRIB_COLOR
%token ATTRIB_TEXTURE
%token PACKINGDEF
%token PD_STREAM
%token PD_FIXEDFUNCTION
%token PDP_POSITION
%token PDP_BLENDWEIGHTS
%token PDP_BLENDINDICES
%token PDP_NORMAL
%token PDP_POINTSIZE
%token PDP_COLOR
%token PDP_COLOR2
%token PDP_TEXCOORD0
%token PDP_TEXCOORD1
%token PDP_TEXCOORD2
%token PDP_TEXCOORD3
%token PDP_TEXCOORD4
%token PDP_TEXCOORD5
%token PDP_TEXCOORD6
%token PDP_TEXCOORD7
%token PDP_POSITION2
%token PDP_NORMAL2
%token PDP_TANGENT
%token PDP_BINORMAL
%token PDP_EXTRADATA
%token PDT_FLOAT1
%token PDT_FLOAT2
%token PDT_FLOAT3
%token PDT_FLOAT4
%token PDT_UBYTECOLOR
%token PDT_SHORT1
%token PDT_SHORT2
%token PDT_SHORT3
%token PDT_SHORT4
%token PDT_UBYTE4
%token PDT_NORMSHORT1
%token PDT_NORMSHORT2
%token PDT_NORMSHORT3
%token PDT_NORMSHORT4
%token PDT_NORMPACKED3
%token PDT_PBYTE1
%token PDT_PBYTE2
%token PDT_PBYTE3
%token PDT_PBYTE4
%token PDT_FLOAT2H
%token PDT_NORMUBYTE4
%token PDT_NORMUSHORT2
%token PDT_NORMUSHORT4
%token PDT_UDEC3
%token PDT_NORMDEC3
%token PDT_FLOAT16_2
%token PDT_FLOAT16_4
%token PDTESS_DEFAULT
%token PDTESS_PARTIALU
%token PDTESS_PARTIALV
%token PDTESS_CROSSUV
%token PDTESS_UV
%token PDTESS_LOOKUP
%token PDTESS_LOOKUPPRESAMPLED
%token PDU_POSITION
%token PDU_BLENDWEIGHT
%token PDU_BLENDINDICES
%token PDU_NORMAL
%token PDU_PSIZE
%token PDU_TEXCOORD
%token PDU_TANGENT
%token PDU_BINORMAL
%token PDU_TESSFACTOR
%token PDU_POSITIONT
%token PDU_COLOR
%token PDU_FOG
%token PDU_DEPTH
%token PDU_SAMPLE
%token RENDERSTATES
%token CMDEFINED
%token CMATTRIBUTE
%token CMCONSTANT
%token CMGLOBAL
%token CMOPERATOR
%token VSCONSTANTMAP
%token VSPROGRAM
%token GSCONSTANTMAP
%token GSPROGRAM
%token PSCONSTANTMAP
%token PSPROGRAM
%token PROGRAM
%token ENTRYPOINT
%token SHADERTARGET
%token SOFTWAREVP
%token BONEMATRIX3
%token BONEMATRIX4
%token SKINBONEMATRIX3
%token SKINBONEMATRIX4
%token REQUIREMENTS
%token VSVERSION
%token GSVERSION
%token PSVERSION
%token USERVERSION
%token PLATFORM
%token BONESPERPARTITION
%token BINORMALTANGENTMETHOD
%token BINORMALTANGENTUVSOURCE
%token NBTMETHOD_NONE
%token NBTMETHOD_NI
%token NBTMETHOD_MAX
%token NBTMETHOD_ATI
%token USERDEFINEDDATA
%token IMPLEMENTATION
%token CLASSNAME
%token PASS
%token STAGE
%token TSS_TEXTURE
%token TSS_COLOROP
%token TSS_COLORARG0
%token TSS_COLORARG1
%token TSS_COLORARG2
%token TSS_ALPHAOP
%token TSS_ALPHAARG0
%token TSS_ALPHAARG1
%token TSS_ALPHAARG2
%token TSS_RESULTARG
%token TSS_CONSTANT_DEPRECATED
%token TSS_BUMPENVMAT00
%token TSS_BUMPENVMAT01
%token TSS_BUMPENVMAT10
%token TSS_BUMPENVMAT11
%token TSS_BUMPENVLSCALE
%token TSS_BUMPENVLOFFSET
%token TSS_TEXCOORDINDEX
%token TSS_TEXTURETRANSFORMFLAGS
%token TSS_TEXTRANSMATRIX
%token TTFF_DISABLE
%token TTFF_COUNT1
%token TTFF_COUNT2
%token TTFF_COUNT3
%token TTFF_COUNT4
%token TTFF_PROJECTED
%token PROJECTED
%token USEMAPINDEX
%token INVERSE
%token TRANSPOSE
%token TTSRC_GLOBAL
%token TTSRC_CONSTANT
%token TT_WORLD_PARALLEL
%token TT_WORLD_PERSPECTIVE
%token TT_WORLD_SPHERE_MAP
%token TT_CAMERA_SPHERE_MAP
%token TT_SPECULAR_CUBE_MAP
%token TT_DIFFUSE_CUBE_MAP
%token TCI_PASSTHRU
%token TCI_CAMERASPACENORMAL
%token TCI_CAMERASPACEPOSITION
%token TCI_CAMERASPACEREFLECT
%token TCI_SPHEREMAP
%token TOP_DISABLE
%token TOP_SELECTARG1
%token TOP_SELECTARG2
%token TOP_MODULATE
%token TOP_MODULATE2X
%token TOP_MODULATE4X
%token TOP_ADD
%token TOP_ADDSIGNED
%token TOP_ADDSIGNED2X
%token TOP_SUBTRACT
%token TOP_ADDSMOOTH
%token TOP_BLENDDIFFUSEALPHA
%token TOP_BLENDTEXTUREALPHA
%token TOP_BLENDFACTORALPHA
%token TOP_BLENDTEXTUREALPHAPM
%token TOP_BLENDCURRENTALPHA
%token TOP_PREMODULATE
%token TOP_MODULATEALPHA_ADDCOLOR
%token TOP_MODULATECOLOR_ADDALPHA
%token TOP_MODULATEINVALPHA_ADDCOLOR
%token TOP_MODULATEINVCOLOR_ADDALPHA
%token TOP_BUMPENVMAP
%token TOP_BUMPENVMAPLUMINANCE
%token TOP_DOTPRODUCT3
%token TOP_MULTIPLYADD
%token TOP_LERP
%token TA_CURRENT
%token TA_DIFFUSE
%token TA_SELECTMASK
%token TA_SPECULAR
%token TA_TEMP
%token TA_TEXTURE
%token TA_TFACTOR
%token TA_ALPHAREPLICATE
%token TA_COMPLEMENT
%token NTM_BASE
%token NTM_DARK
%token NTM_DETAIL
%token NTM_GLOSS
%token NTM_GLOW
%token NTM_BUMP
%token NTM_NORMAL
%token NTM_PARALLAX
%token NTM_DECAL
%token SAMPLER
%token TSAMP_ADDRESSU
%token TSAMP_ADDRESSV
%token TSAMP_ADDRESSW
%token TSAMP_BORDERCOLOR
%token TSAMP_MAGFILTER
%token TSAMP_MINFILTER
%token TSAMP_MIPFILTER
%token TSAMP_MIPMAPLODBIAS
%token TSAMP_MAXMIPLEVEL
%token TSAMP_MAXANISOTROPY
%token TSAMP_SRGBTEXTURE
%token TSAMP_ELEMENTINDEX
%token TSAMP_DMAPOFFSET
%token TSAMP_ALPHAKILL_DEPRECATED
%token TSAMP_COLORKEYOP_DEPRECATED
%token TSAMP_COLORSIGN_DEPRECATED
%token TSAMP_COLORKEYCOLOR_DEPRECATED
%token TADDR_WRAP
%token TADDR_MIRROR
%token TADDR_CLAMP
%token TADDR_BORDER
%token TADDR_MIRRORONCE
%token TADDR_CLAMPTOEDGE_DEPRECATED
%token TEXF_NONE
%token TEXF_POINT
%token TEXF_LINEAR
%token TEXF_ANISOTROPIC
%token TEXF_PYRAMIDALQUAD
%token TEXF_GAUSSIANQUAD
%token TEXF_FLATCUBIC_DEPRECATED
%token TEXF_GAUSSIANCUBIC_DEPRECATED
%token TEXF_QUINCUNX_DEPRECATED
%token TEXF_MAX_DEPRECATED
%token TAK_DISABLE_DEPRECATED
%token TAK_ENABLE_DEPRECATED
%token TCKOP_DISABLE_DEPRECATED
%token TCKOP_ALPHA_DEPRECATED
%token TCKOP_RGBA_DEPRECATED
%token TCKOP_KILL_DEPRECATED
%token TEXTURE
%token TEXTURE_SOURCE
%token OBJECTS
%token EFFECT_GENERALLIGHT
%token EFFECT_POINTLIGHT
%token EFFECT_DIRECTIONALLIGHT
%token EFFECT_SPOTLIGHT
%token EFFECT_SHADOWPOINTLIGHT
%token EFFECT_SHADOWDIRECTIONALLIGHT
%token EFFECT_SHADOWSPOTLIGHT
%token EFFECT
%token EFFECT_ENVIRONMENTMAP
%token EFFECT_PROJECTEDSHADOWMAP
%token EFFECT_PROJECTEDLIGHTMAP
%token EFFECT_FOGMAP
%token USEMAPVALUE
%token CMOBJECT

%type <pcValue> description opt_description string_or_quote opt_file_name attribute_reference program_file
%type <pcValue> opt_block_name
%type <iValue> artist opt_multiplicity object_type opt_slot
%type <iValue> packing_parameter packing_type opt_packing_type packing_tesselator packing_usage
%type <iValue> platform_name platform_list binormal_method bone_keyword map_operator opt_inverse opt_transpose
%type <iValue> map_keyword stage_operation stage_argument argument_keyword stage_argument_state bump_state
%type <iValue> opt_coordinate_flag transform_count opt_transform_kind address_value filter_value address_state
%type <iValue> filter_state number_state

%destructor { NSFFreeText($$); } <pcValue>

%%

file
    : shader
    | file shader
    ;

shader
    : NSFSHADER N_STRING L_ACCOLADE { NSFBeginShader($2); NSFFreeText($2); $2 = nullptr; }
      opt_description { NSFSetShaderDescription($5); NSFFreeText($5); $5 = nullptr; }
      shader_components R_ACCOLADE { NSFEndShader(); }
    ;

opt_description
    : %empty { $$ = nullptr; }
    | description { $$ = $1; }
    ;

description
    : N_QUOTE { $$ = NSFCutDescription($1); }
    | description N_QUOTE { $$ = NSFJoinDescription($1, $2); }
    ;

shader_components
    : %empty
    | shader_components shader_component
    ;

shader_component
    : attribute_table
    | global_attribute_table
    | object_table
    | user_data_block
    | packing_definition
    | implementation
    ;

string_or_quote
    : N_STRING { $$ = $1; }
    | N_QUOTE { $$ = $1; }
    ;

opt_file_name
    : %empty { $$ = nullptr; }
    | N_QUOTE { $$ = $1; }
    | PATH { $$ = $1; }
    ;

float_list
    : N_FLOAT { NSFPushFloat($1); }
    | float_list COMMA N_FLOAT { NSFPushFloat($3); }
    ;

artist
    : ARTIST { $$ = 1; }
    | HIDDEN { $$ = 0; }
    ;

opt_multiplicity
    : %empty { $$ = 0; }
    | L_BRACKET N_INT R_BRACKET { $$ = $2; }
    ;

/* Attribute tables */

attribute_table
    : ATTRIBUTES L_ACCOLADE { NSFBeginAttributeTable(false); } attribute_list R_ACCOLADE { NSFEndAttributeTable(); }
    ;

global_attribute_table
    : GLOBALATTRIBUTES L_ACCOLADE { NSFBeginAttributeTable(true); } attribute_list R_ACCOLADE { NSFEndAttributeTable(); }
    ;

attribute_list
    : attribute
    | attribute_list attribute
    ;

attribute
    : ATTRIB_BOOL N_STRING artist N_BOOL { NSFAddBool($2, $3, $4); NSFFreeText($2); }
    | ATTRIB_UINT { NSFClearLists(); } N_STRING artist N_INT opt_uint_range
      { NSFAddUnsignedInt($3, $4, static_cast<uint32_t>($5)); NSFFreeText($3); }
    | ATTRIB_FLOAT { NSFClearLists(); } N_STRING opt_multiplicity artist float_list opt_float_range
      { NSFAddFloats(4, $3, $4, $5); NSFFreeText($3); }
    | ATTRIB_POINT2 { NSFClearLists(); } N_STRING opt_multiplicity artist float_list opt_point2_range
      { NSFAddFloats(5, $3, $4, $5); NSFFreeText($3); }
    | ATTRIB_POINT3 { NSFClearLists(); } N_STRING opt_multiplicity artist float_list opt_point3_range
      { NSFAddFloats(6, $3, $4, $5); NSFFreeText($3); }
    | ATTRIB_POINT4 { NSFClearLists(); } N_STRING opt_multiplicity artist float_list opt_point4_range
      { NSFAddFloats(7, $3, $4, $5); NSFFreeText($3); }
    | ATTRIB_MATRIX3 { NSFClearLists(); } N_STRING opt_multiplicity artist float_list
      { NSFAddFloats(8, $3, $4, $5); NSFFreeText($3); }
    | ATTRIB_TRANSFORM { NSFClearLists(); } N_STRING opt_multiplicity artist float_list
      { NSFAddFloats(9, $3, $4, $5); NSFFreeText($3); }
    | ATTRIB_COLOR { NSFClearLists(); } N_STRING artist float_list opt_color_range
      { NSFAddColor($3, $4); NSFFreeText($3); }
    | ATTRIB_TEXTURE N_STRING artist opt_slot opt_file_name
      { NSFAddTexture($2, $3, $4, $5); NSFFreeText($2); NSFFreeText($5); }
    ;

opt_slot
    : %empty { $$ = -1; }
    | N_INT { $$ = $1 < 0 ? 0 : $1; }
    ;

opt_uint_range
    : %empty { NSFSetRangePresent(false); }
    | L_BRACKET N_INT N_INT R_BRACKET { NSFPushRange(static_cast<float>($2), static_cast<float>($3)); }
    | L_BRACKET N_FLOAT N_FLOAT R_BRACKET { NSFPushRange($2, $3); }
    ;

opt_float_range
    : %empty { NSFSetRangePresent(false); }
    | L_BRACKET N_FLOAT N_FLOAT R_BRACKET { NSFPushRange($2, $3); }
    ;

opt_point2_range
    : %empty { NSFSetRangePresent(false); }
    | L_BRACKET low2 high2 R_BRACKET { NSFSetRangePresent(true); }
    ;

opt_point3_range
    : %empty { NSFSetRangePresent(false); }
    | L_BRACKET low3 high3 R_BRACKET { NSFSetRangePresent(true); }
    ;

opt_point4_range
    : %empty { NSFSetRangePresent(false); }
    | L_BRACKET low4 high4 R_BRACKET { NSFSetRangePresent(true); }
    ;

opt_color_range
    : %empty { NSFSetRangePresent(false); }
    | L_BRACKET low3 high3 R_BRACKET { NSFSetRangePresent(true); }
    | L_BRACKET low4 high4 R_BRACKET { NSFSetRangePresent(true); }
    ;

low2
    : L_PARENTHESE N_FLOAT COMMA N_FLOAT R_PARENTHESE { NSFPushLow($2); NSFPushLow($4); }
    ;
high2
    : L_PARENTHESE N_FLOAT COMMA N_FLOAT R_PARENTHESE { NSFPushHigh($2); NSFPushHigh($4); }
    ;
low3
    : L_PARENTHESE N_FLOAT COMMA N_FLOAT COMMA N_FLOAT R_PARENTHESE { NSFPushLow($2); NSFPushLow($4); NSFPushLow($6); }
    ;
high3
    : L_PARENTHESE N_FLOAT COMMA N_FLOAT COMMA N_FLOAT R_PARENTHESE { NSFPushHigh($2); NSFPushHigh($4); NSFPushHigh($6); }
    ;
low4
    : L_PARENTHESE N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT R_PARENTHESE
      { NSFPushLow($2); NSFPushLow($4); NSFPushLow($6); NSFPushLow($8); }
    ;
high4
    : L_PARENTHESE N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT R_PARENTHESE
      { NSFPushHigh($2); NSFPushHigh($4); NSFPushHigh($6); NSFPushHigh($8); }
    ;

attribute_reference
    : L_ANGLEBRACKET N_STRING R_ANGLEBRACKET { $$ = $2; }
    ;

/* Packing definitions */

packing_definition
    : PACKINGDEF N_STRING L_ACCOLADE { NSFBeginPackingDef($2); NSFFreeText($2); $2 = nullptr; }
      packing_entries R_ACCOLADE { NSFEndPackingDef(); }
    ;

packing_entries
    : packing_entry
    | packing_entries packing_entry
    ;

packing_entry
    : PD_STREAM N_INT { NSFSetPackingStream($2); }
    | PD_FIXEDFUNCTION N_BOOL { NSFSetPackingFixedFunction($2); }
    | PDP_EXTRADATA N_INT N_INT opt_packing_type opt_packing_usage
      { NSFAddPackingEntry(0x80000000u | static_cast<uint32_t>($2), $3, static_cast<uint32_t>($4)); }
    | packing_parameter N_INT opt_packing_type opt_packing_usage
      { NSFAddPackingEntry(static_cast<uint32_t>($1), $2, static_cast<uint32_t>($3)); }
    ;

opt_packing_type
    : %empty { $$ = 0x7FFFFFFF; }
    | packing_type { $$ = $1; }
    ;

opt_packing_usage
    : %empty { NSFResetPackingUsage(); }
    | packing_tesselator packing_usage N_INT
      { NSFSetPackingUsage(static_cast<uint32_t>($1), static_cast<uint32_t>($2), $3); }
    ;

packing_parameter
    : PDP_POSITION { $$ = 0; }
    | PDP_BLENDWEIGHTS { $$ = 1; }
    | PDP_BLENDINDICES { $$ = 2; }
    | PDP_NORMAL { $$ = 3; }
    | PDP_POINTSIZE { $$ = 0; }
    | PDP_COLOR { $$ = 4; }
    | PDP_COLOR2 { $$ = 0; }
    | PDP_TEXCOORD0 { $$ = 5; }
    | PDP_TEXCOORD1 { $$ = 6; }
    | PDP_TEXCOORD2 { $$ = 7; }
    | PDP_TEXCOORD3 { $$ = 8; }
    | PDP_TEXCOORD4 { $$ = 9; }
    | PDP_TEXCOORD5 { $$ = 10; }
    | PDP_TEXCOORD6 { $$ = 11; }
    | PDP_TEXCOORD7 { $$ = 12; }
    | PDP_POSITION2 { $$ = 0; }
    | PDP_NORMAL2 { $$ = 0; }
    | PDP_TANGENT { $$ = 13; }
    | PDP_BINORMAL { $$ = 14; }
    ;

packing_type
    : PDT_FLOAT1 { $$ = 0; }
    | PDT_FLOAT2 { $$ = 1; }
    | PDT_FLOAT3 { $$ = 2; }
    | PDT_FLOAT4 { $$ = 3; }
    | PDT_UBYTECOLOR { $$ = 4; }
    | PDT_UBYTE4 { $$ = 5; }
    | PDT_SHORT1 { $$ = 6; }
    | PDT_SHORT2 { $$ = 7; }
    | PDT_SHORT3 { $$ = 8; }
    | PDT_SHORT4 { $$ = 9; }
    | PDT_NORMSHORT1 { $$ = 10; }
    | PDT_NORMSHORT2 { $$ = 11; }
    | PDT_NORMSHORT3 { $$ = 12; }
    | PDT_NORMSHORT4 { $$ = 13; }
    | PDT_NORMPACKED3 { $$ = 14; }
    | PDT_PBYTE1 { $$ = 15; }
    | PDT_PBYTE2 { $$ = 16; }
    | PDT_PBYTE3 { $$ = 17; }
    | PDT_PBYTE4 { $$ = 18; }
    | PDT_FLOAT2H { $$ = 19; }
    | PDT_NORMUBYTE4 { $$ = 20; }
    | PDT_NORMUSHORT2 { $$ = 21; }
    | PDT_NORMUSHORT4 { $$ = 22; }
    | PDT_UDEC3 { $$ = 23; }
    | PDT_NORMDEC3 { $$ = 24; }
    | PDT_FLOAT16_2 { $$ = 25; }
    | PDT_FLOAT16_4 { $$ = 26; }
    ;

packing_tesselator
    : PDTESS_DEFAULT { $$ = 0; }
    | PDTESS_PARTIALU { $$ = 1; }
    | PDTESS_PARTIALV { $$ = 2; }
    | PDTESS_CROSSUV { $$ = 3; }
    | PDTESS_UV { $$ = 4; }
    | PDTESS_LOOKUP { $$ = 5; }
    | PDTESS_LOOKUPPRESAMPLED { $$ = 6; }
    ;

packing_usage
    : PDU_POSITION { $$ = 0; }
    | PDU_BLENDWEIGHT { $$ = 1; }
    | PDU_BLENDINDICES { $$ = 2; }
    | PDU_NORMAL { $$ = 3; }
    | PDU_PSIZE { $$ = 4; }
    | PDU_TEXCOORD { $$ = 5; }
    | PDU_TANGENT { $$ = 6; }
    | PDU_BINORMAL { $$ = 7; }
    | PDU_TESSFACTOR { $$ = 8; }
    | PDU_POSITIONT { $$ = 9; }
    | PDU_COLOR { $$ = 10; }
    | PDU_FOG { $$ = 11; }
    | PDU_DEPTH { $$ = 12; }
    | PDU_SAMPLE { $$ = 13; }
    ;

/* Implementations */

implementation
    : IMPLEMENTATION N_STRING L_ACCOLADE { NSFBeginImplementation($2); NSFFreeText($2); $2 = nullptr; }
      opt_description { NSFSetImplementationDescription($5); NSFFreeText($5); $5 = nullptr; }
      implementation_components R_ACCOLADE { NSFEndImplementation(); }
    ;

implementation_components
    : %empty
    | implementation_components implementation_component
    ;

implementation_component
    : render_state_list
    | PACKINGDEF N_STRING { NSFReferencePackingDef($2); NSFFreeText($2); }
    | CLASSNAME ASSIGN string_or_quote { NSFSetClassName($3); NSFFreeText($3); }
    | requirements
    | pass
    | constant_map
    | user_data_block
    ;

requirements
    : REQUIREMENTS L_ACCOLADE { NSFBeginRequirements(); } requirement_list R_ACCOLADE { NSFEndRequirements(); }
    ;

requirement_list
    : requirement
    | requirement_list requirement
    ;

requirement
    : VSVERSION ASSIGN N_VERSION { NSFSetRequiredVersion(0, $3); }
    | PSVERSION ASSIGN N_VERSION { NSFSetRequiredVersion(1, $3); }
    | USERVERSION ASSIGN N_VERSION { NSFSetRequiredVersion(3, $3); }
    | PLATFORM ASSIGN platform_list { NSFSetRequiredPlatforms(static_cast<uint32_t>($3)); }
    | N_STRING ASSIGN N_BOOL { NSFSetRequiredFlag($1, $3); NSFFreeText($1); }
    | BONESPERPARTITION ASSIGN N_INT { NSFSetBonesPerPartition($3); }
    | BINORMALTANGENTUVSOURCE ASSIGN N_INT { NSFSetBinormalTangentUVSource($3); }
    | BINORMALTANGENTMETHOD ASSIGN binormal_method { NSFSetBinormalTangentMethod(static_cast<uint32_t>($3)); }
    ;

binormal_method
    : NBTMETHOD_NONE { $$ = 0; }
    | NBTMETHOD_NI { $$ = 0x1000; }
    | NBTMETHOD_ATI { $$ = 0x3000; }
    | NBTMETHOD_MAX { NSFReportDeprecatedTangentMethod(); $$ = 0x1000; }
    ;

platform_name
    : N_STRING { $$ = static_cast<int32_t>(NSFPlatformFlag($1)); NSFFreeText($1); }
    ;

platform_list
    : platform_name { $$ = $1; }
    | platform_name OR platform_name { $$ = $1 | $3; }
    | platform_name OR platform_name OR platform_name { $$ = $1 | $3 | $5; }
    | platform_name OR platform_name OR platform_name OR platform_name { $$ = $1 | $3 | $5 | $7; }
    ;

/* Render states */

render_state_list
    : RENDERSTATES L_ACCOLADE { NSFBeginRenderStates(); } render_state_items R_ACCOLADE { NSFEndRenderStates(); }
    ;

render_state_items
    : render_state_item
    | render_state_items render_state_item
    ;

render_state_item
    : render_state_entry { NSFApplyPendingState(false); }
    | render_state_entry SAVE { NSFApplyPendingState(true); }
    ;

render_state_entry
    : N_STRING ASSIGN attribute_reference { NSFRenderStateAttribute($1); NSFFreeText($1); NSFFreeText($3); }
    | N_STRING ASSIGN N_STRING { NSFRenderStateNamed($1, $3); NSFFreeText($1); NSFFreeText($3); }
    | N_STRING ASSIGN N_BOOL { NSFRenderStateValue($1, $3 ? 1u : 0u); NSFFreeText($1); }
    | N_STRING ASSIGN N_FLOAT { NSFRenderStateValue($1, NSFFloatBits($3)); NSFFreeText($1); }
    | N_STRING ASSIGN N_HEX { NSFRenderStateValue($1, static_cast<uint32_t>($3)); NSFFreeText($1); }
    | N_STRING ASSIGN N_INT { NSFRenderStateValue($1, static_cast<uint32_t>($3)); NSFFreeText($1); }
    ;

/* Passes and programs */

pass
    : PASS opt_pass_name L_ACCOLADE { NSFBeginPass(); } pass_components R_ACCOLADE { NSFEndPass(); }
    ;

opt_pass_name
    : %empty
    | N_STRING { NSFFreeText($1); }
    ;

pass_components
    : pass_component
    | pass_components pass_component
    ;

pass_component
    : render_state_list
    | vertex_program
    | pixel_program
    | constant_map
    | stage
    | sampler
    | texture
    | user_data_block
    ;

program_file
    : PATH { $$ = $1; }
    | N_STRING { $$ = $1; }
    | N_QUOTE { $$ = $1; }
    ;

vertex_program
    : VSPROGRAM program_file { NSFSetProgramShort(0, $2, nullptr, nullptr); NSFFreeText($2); }
    | VSPROGRAM program_file N_STRING { NSFSetProgramShort(0, $2, $3, nullptr); NSFFreeText($2); NSFFreeText($3); }
    | VSPROGRAM program_file N_STRING N_STRING
      { NSFSetProgramShort(0, $2, $3, $4); NSFFreeText($2); NSFFreeText($3); NSFFreeText($4); }
    | VSPROGRAM L_ACCOLADE { NSFSetProgramKind(0); } PLATFORM ASSIGN platform_list
      { NSFSetPlatformMask(static_cast<uint32_t>($6)); } vertex_settings R_ACCOLADE
    ;

pixel_program
    : PSPROGRAM program_file { NSFSetProgramShort(1, $2, nullptr, nullptr); NSFFreeText($2); }
    | PSPROGRAM program_file N_STRING { NSFSetProgramShort(1, $2, $3, nullptr); NSFFreeText($2); NSFFreeText($3); }
    | PSPROGRAM program_file N_STRING N_STRING
      { NSFSetProgramShort(1, $2, $3, $4); NSFFreeText($2); NSFFreeText($3); NSFFreeText($4); }
    | PSPROGRAM L_ACCOLADE { NSFSetProgramKind(1); } PLATFORM ASSIGN platform_list
      { NSFSetPlatformMask(static_cast<uint32_t>($6)); } program_settings R_ACCOLADE
    ;

vertex_settings
    : vertex_setting
    | vertex_settings vertex_setting
    ;

vertex_setting
    : program_setting
    | SOFTWAREVP ASSIGN N_BOOL { NSFSetSoftwareVP($3); }
    ;

program_settings
    : program_setting
    | program_settings program_setting
    ;

program_setting
    : PROGRAM ASSIGN program_file { NSFSetProgramFile($3); NSFFreeText($3); }
    | ENTRYPOINT ASSIGN N_STRING { NSFSetProgramEntryPoint($3); NSFFreeText($3); }
    | SHADERTARGET ASSIGN N_STRING { NSFSetProgramTarget($3); NSFFreeText($3); }
    ;

/* Constant maps */

constant_map
    : VSCONSTANTMAP L_ACCOLADE { NSFBeginConstantMap(0); } map_entries R_ACCOLADE { NSFEndConstantMap(); }
    | PSCONSTANTMAP L_ACCOLADE { NSFBeginConstantMap(1); } map_entries R_ACCOLADE { NSFEndConstantMap(); }
    ;

map_entries
    : map_entry
    | map_entries map_entry
    ;

map_entry
    : CMDEFINED bone_keyword N_INT N_INT N_INT { NSFAddBoneMatrixEntry(static_cast<unsigned int>($2), nullptr, $3, $4, $5); }
    | CMDEFINED bone_keyword string_or_quote N_INT N_INT
      { NSFAddBoneMatrixEntry(static_cast<unsigned int>($2), $3, 0, $4, $5); NSFFreeText($3); }
    | CMDEFINED string_or_quote N_INT N_INT { NSFAddDefinedEntry($2, nullptr, $3, $4); NSFFreeText($2); }
    | CMDEFINED string_or_quote string_or_quote N_INT
      { NSFAddDefinedEntry($2, $3, 0, $4); NSFFreeText($2); NSFFreeText($3); }
    | CMOBJECT N_STRING N_STRING N_INT { NSFAddObjectEntry($2, $3, nullptr, $4); NSFFreeText($2); NSFFreeText($3); }
    | CMOBJECT N_STRING N_STRING N_STRING
      { NSFAddObjectEntry($2, $3, $4, 0); NSFFreeText($2); NSFFreeText($3); NSFFreeText($4); }
    | CMATTRIBUTE string_or_quote N_INT N_INT N_INT { NSFAddAttributeEntry($2, $3, $4, $5, false); NSFFreeText($2); }
    | CMCONSTANT string_or_quote N_INT N_INT { NSFState().kFloats.clear(); } float_list
      { NSFAddConstantEntry($2, $3, $4); NSFFreeText($2); }
    | CMGLOBAL string_or_quote N_INT N_INT { NSFAddAttributeEntry($2, $3, $4, 0, true); NSFFreeText($2); }
    | CMOPERATOR N_STRING N_INT N_INT N_STRING map_operator N_STRING opt_inverse opt_transpose
      {
          NSFAddOperatorEntry($2, $3, $4, $5, static_cast<uint32_t>($6), $7, $8 != 0, $9 != 0);
          NSFFreeText($2); NSFFreeText($5); NSFFreeText($7);
      }
    | L_ACCOLADE PLATFORM ASSIGN platform_list { NSFBeginMapPlatformBlock(static_cast<uint32_t>($4)); }
      map_entries R_ACCOLADE { NSFEndMapPlatformBlock(); }
    ;

bone_keyword
    : BONEMATRIX3 { $$ = 0; }
    | BONEMATRIX4 { $$ = 1; }
    | SKINBONEMATRIX3 { $$ = 2; }
    | SKINBONEMATRIX4 { $$ = 3; }
    ;

map_operator
    : ASTERIK { $$ = 0x10000000; }
    | FORWARDSLASH { $$ = 0x20000000; }
    | PLUS { $$ = 0x30000000; }
    | MINUS { $$ = 0x40000000; }
    ;

opt_inverse
    : %empty { $$ = 0; }
    | INVERSE { $$ = 1; }
    ;

opt_transpose
    : %empty { $$ = 0; }
    | TRANSPOSE { $$ = 1; }
    ;

/* Texture stages, samplers and textures */

opt_block_name
    : %empty { $$ = nullptr; }
    | N_STRING { $$ = $1; }
    ;

stage
    : STAGE N_INT opt_block_name L_ACCOLADE { NSFBeginStage($2); NSFFreeText($3); $3 = nullptr; }
      stage_items R_ACCOLADE { NSFEndStage(); }
    ;

stage_items
    : %empty
    | stage_items stage_item
    ;

stage_item
    : texture_source
    | transform_matrix
    | stage_entry { NSFApplyPendingState(false); }
    | stage_entry SAVE { NSFApplyPendingState(true); }
    ;

texture_source
    : TSS_TEXTURE ASSIGN source_value
    ;

source_value
    : map_keyword { NSFSourceMap(static_cast<uint32_t>($1)); }
    | NTM_DECAL N_INT { NSFSourceDecal($2); }
    | attribute_reference { NSFSourceAttribute($1); NSFFreeText($1); }
    | N_STRING { NSFSourceObject($1); NSFFreeText($1); }
    ;

map_keyword
    : NTM_BASE { $$ = 0x200000; }
    | NTM_DARK { $$ = 0x300000; }
    | NTM_DETAIL { $$ = 0x400000; }
    | NTM_GLOSS { $$ = 0x500000; }
    | NTM_GLOW { $$ = 0x600000; }
    | NTM_BUMP { $$ = 0x700000; }
    | NTM_NORMAL { $$ = 0x800000; }
    | NTM_PARALLAX { $$ = 0x900000; }
    ;

stage_entry
    : TSS_COLOROP ASSIGN stage_operation { NSFSetStageState(0, static_cast<uint32_t>($3)); }
    | TSS_ALPHAOP ASSIGN stage_operation { NSFSetStageState(4, static_cast<uint32_t>($3)); }
    | stage_argument_state ASSIGN stage_argument
      { NSFSetStageState(static_cast<uint32_t>($1), static_cast<uint32_t>($3)); }
    | TSS_CONSTANT_DEPRECATED ASSIGN N_HEX { NSFReportDeprecatedStageConstant(); }
    | bump_state ASSIGN N_FLOAT { NSFSetStageState(static_cast<uint32_t>($1), NSFFloatBits($3)); }
    | bump_state ASSIGN attribute_reference { NSFInvalidatePendingState(); NSFFreeText($3); }
    | TSS_TEXCOORDINDEX ASSIGN opt_coordinate_flag N_INT
      { NSFSetTexCoordIndex(static_cast<uint32_t>($3) | static_cast<uint32_t>($4), false); }
    | TSS_TEXCOORDINDEX ASSIGN opt_coordinate_flag USEMAPINDEX
      { NSFSetTexCoordIndex(static_cast<uint32_t>($3), true); }
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN transform_count { NSFSetTextureTransformFlags(static_cast<uint32_t>($3)); }
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN transform_count TTFF_PROJECTED
      { NSFSetTextureTransformFlags(static_cast<uint32_t>($3) | 0x100u); }
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN TTFF_PROJECTED { NSFSetTextureTransformFlags(0x100u); }
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN TTFF_DISABLE { NSFSetTextureTransformFlags(0); }
    ;

stage_operation
    : TOP_DISABLE { $$ = 0; }
    | TOP_SELECTARG1 { $$ = 1; }
    | TOP_SELECTARG2 { $$ = 2; }
    | TOP_MODULATE { $$ = 3; }
    | TOP_MODULATE2X { $$ = 4; }
    | TOP_MODULATE4X { $$ = 5; }
    | TOP_ADD { $$ = 6; }
    | TOP_ADDSIGNED { $$ = 7; }
    | TOP_ADDSIGNED2X { $$ = 8; }
    | TOP_SUBTRACT { $$ = 9; }
    | TOP_ADDSMOOTH { $$ = 10; }
    | TOP_BLENDDIFFUSEALPHA { $$ = 11; }
    | TOP_BLENDTEXTUREALPHA { $$ = 12; }
    | TOP_BLENDFACTORALPHA { $$ = 13; }
    | TOP_BLENDTEXTUREALPHAPM { $$ = 14; }
    | TOP_BLENDCURRENTALPHA { $$ = 15; }
    | TOP_PREMODULATE { $$ = 16; }
    | TOP_MODULATEALPHA_ADDCOLOR { $$ = 17; }
    | TOP_MODULATECOLOR_ADDALPHA { $$ = 18; }
    | TOP_MODULATEINVALPHA_ADDCOLOR { $$ = 19; }
    | TOP_MODULATEINVCOLOR_ADDALPHA { $$ = 20; }
    | TOP_BUMPENVMAP { $$ = 21; }
    | TOP_BUMPENVMAPLUMINANCE { $$ = 22; }
    | TOP_DOTPRODUCT3 { $$ = 23; }
    | TOP_MULTIPLYADD { $$ = 24; }
    | TOP_LERP { $$ = 25; }
    ;

stage_argument_state
    : TSS_COLORARG0 { $$ = 1; }
    | TSS_COLORARG1 { $$ = 2; }
    | TSS_COLORARG2 { $$ = 3; }
    | TSS_ALPHAARG0 { $$ = 5; }
    | TSS_ALPHAARG1 { $$ = 6; }
    | TSS_ALPHAARG2 { $$ = 7; }
    | TSS_RESULTARG { $$ = 8; }
    ;

stage_argument
    : argument_keyword { $$ = $1; }
    | argument_keyword TA_ALPHAREPLICATE { $$ = static_cast<int32_t>(static_cast<uint32_t>($1) | 0x40000000u); }
    | argument_keyword TA_COMPLEMENT { $$ = static_cast<int32_t>(static_cast<uint32_t>($1) | 0x80000000u); }
    | argument_keyword TA_ALPHAREPLICATE TA_COMPLEMENT
      { $$ = static_cast<int32_t>(static_cast<uint32_t>($1) | 0xC0000000u); }
    | argument_keyword TA_COMPLEMENT TA_ALPHAREPLICATE
      { $$ = static_cast<int32_t>(static_cast<uint32_t>($1) | 0xC0000000u); }
    ;

argument_keyword
    : TA_CURRENT { $$ = 0; }
    | TA_DIFFUSE { $$ = 1; }
    | TA_SELECTMASK { $$ = 2; }
    | TA_SPECULAR { $$ = 3; }
    | TA_TEMP { $$ = 4; }
    | TA_TEXTURE { $$ = 5; }
    | TA_TFACTOR { $$ = 6; }
    ;

bump_state
    : TSS_BUMPENVMAT00 { $$ = 9; }
    | TSS_BUMPENVMAT01 { $$ = 10; }
    | TSS_BUMPENVMAT10 { $$ = 11; }
    | TSS_BUMPENVMAT11 { $$ = 12; }
    | TSS_BUMPENVLSCALE { $$ = 13; }
    | TSS_BUMPENVLOFFSET { $$ = 14; }
    ;

opt_coordinate_flag
    : %empty { $$ = 0; }
    | TCI_PASSTHRU { $$ = 0; }
    | TCI_CAMERASPACENORMAL { $$ = 0x10000000; }
    | TCI_CAMERASPACEPOSITION { $$ = 0x20000000; }
    | TCI_CAMERASPACEREFLECT { $$ = 0x30000000; }
    | TCI_SPHEREMAP { $$ = 0x40000000; }
    ;

transform_count
    : TTFF_COUNT1 { $$ = 1; }
    | TTFF_COUNT2 { $$ = 2; }
    | TTFF_COUNT3 { $$ = 3; }
    | TTFF_COUNT4 { $$ = 4; }
    ;

transform_matrix
    : TSS_TEXTRANSMATRIX ASSIGN TTSRC_GLOBAL opt_transform_kind N_STRING
      { NSFSetTransformGlobal(static_cast<uint32_t>($4), $5); NSFFreeText($5); }
    | TSS_TEXTRANSMATRIX ASSIGN TTSRC_CONSTANT { NSFState().kFloats.clear(); } opt_transform_kind sixteen_floats
      { NSFSetTransformConstant(static_cast<uint32_t>($5)); }
    ;

opt_transform_kind
    : %empty { $$ = 0; }
    | TT_WORLD_PARALLEL { $$ = 1; }
    | TT_WORLD_PERSPECTIVE { $$ = 2; }
    | TT_WORLD_SPHERE_MAP { $$ = 3; }
    | TT_CAMERA_SPHERE_MAP { $$ = 4; }
    | TT_SPECULAR_CUBE_MAP { $$ = 5; }
    | TT_DIFFUSE_CUBE_MAP { $$ = 6; }
    ;

sixteen_floats
    : four_floats COMMA four_floats COMMA four_floats COMMA four_floats
    ;

four_floats
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
      { NSFPushFloat($1); NSFPushFloat($3); NSFPushFloat($5); NSFPushFloat($7); }
    ;

sampler
    : SAMPLER N_INT opt_block_name L_ACCOLADE { NSFBeginSampler($2, $3); NSFFreeText($3); $3 = nullptr; }
      sampler_items R_ACCOLADE { NSFEndStage(); }
    | SAMPLER opt_block_name L_ACCOLADE { NSFBeginSampler(-1, $2); NSFFreeText($2); $2 = nullptr; }
      sampler_items R_ACCOLADE { NSFEndStage(); }
    ;

sampler_items
    : %empty
    | sampler_items sampler_item
    ;

sampler_item
    : texture_source
    | sampler_entry { NSFApplyPendingState(false); }
    | sampler_entry SAVE { NSFApplyPendingState(true); }
    ;

sampler_entry
    : address_state ASSIGN address_value { NSFSetSamplerChoice(static_cast<uint32_t>($1), $3); }
    | filter_state ASSIGN filter_value { NSFSetSamplerChoice(static_cast<uint32_t>($1), $3); }
    | TSAMP_BORDERCOLOR ASSIGN N_HEX { NSFSetSamplerState(3, static_cast<uint32_t>($3)); }
    | TSAMP_BORDERCOLOR ASSIGN attribute_reference { NSFInvalidatePendingState(); NSFFreeText($3); }
    | number_state ASSIGN N_INT { NSFSetSamplerState(static_cast<uint32_t>($1), static_cast<uint32_t>($3)); }
    | number_state ASSIGN attribute_reference { NSFInvalidatePendingState(); NSFFreeText($3); }
    | TSAMP_ALPHAKILL_DEPRECATED ASSIGN TAK_DISABLE_DEPRECATED { NSFReportDeprecatedSamplerState("TSAMP_ALPHAKILL"); }
    | TSAMP_ALPHAKILL_DEPRECATED ASSIGN TAK_ENABLE_DEPRECATED { NSFReportDeprecatedSamplerState("TSAMP_ALPHAKILL"); }
    | TSAMP_ALPHAKILL_DEPRECATED ASSIGN attribute_reference
      { NSFReportDeprecatedSamplerState("TSAMP_ALPHAKILL"); NSFFreeText($3); }
    | TSAMP_COLORKEYOP_DEPRECATED ASSIGN color_key_operation { NSFReportDeprecatedSamplerState("TSAMP_COLORKEYOP"); }
    | TSAMP_COLORSIGN_DEPRECATED ASSIGN N_STRING { NSFReportDeprecatedSamplerState("TSAMP_COLORSIGN"); NSFFreeText($3); }
    | TSAMP_COLORKEYCOLOR_DEPRECATED ASSIGN N_HEX { NSFReportDeprecatedSamplerState("TSAMP_COLORKEYCOLOR"); }
    | TSAMP_COLORKEYCOLOR_DEPRECATED ASSIGN attribute_reference
      { NSFReportDeprecatedSamplerState("TSAMP_COLORKEYCOLOR"); NSFFreeText($3); }
    ;

color_key_operation
    : TCKOP_DISABLE_DEPRECATED
    | TCKOP_ALPHA_DEPRECATED
    | TCKOP_RGBA_DEPRECATED
    | TCKOP_KILL_DEPRECATED
    ;

address_state
    : TSAMP_ADDRESSU { $$ = 0; }
    | TSAMP_ADDRESSV { $$ = 1; }
    | TSAMP_ADDRESSW { $$ = 2; }
    ;

address_value
    : TADDR_WRAP { $$ = 0; }
    | TADDR_MIRROR { $$ = 1; }
    | TADDR_CLAMP { $$ = 2; }
    | TADDR_BORDER { $$ = 3; }
    | TADDR_MIRRORONCE { $$ = 4; }
    | TADDR_CLAMPTOEDGE_DEPRECATED { $$ = -1; }
    | USEMAPVALUE { $$ = -2; }
    ;

filter_state
    : TSAMP_MAGFILTER { $$ = 4; }
    | TSAMP_MINFILTER { $$ = 5; }
    | TSAMP_MIPFILTER { $$ = 6; }
    ;

filter_value
    : TEXF_NONE { $$ = 0; }
    | TEXF_POINT { $$ = 1; }
    | TEXF_LINEAR { $$ = 2; }
    | TEXF_ANISOTROPIC { $$ = 3; }
    | TEXF_PYRAMIDALQUAD { $$ = 4; }
    | TEXF_GAUSSIANQUAD { $$ = 5; }
    | TEXF_QUINCUNX_DEPRECATED { $$ = -1; }
    | TEXF_FLATCUBIC_DEPRECATED { $$ = -1; }
    | TEXF_GAUSSIANCUBIC_DEPRECATED { $$ = -1; }
    | TEXF_MAX_DEPRECATED { $$ = -1; }
    | USEMAPVALUE { $$ = -2; }
    ;

number_state
    : TSAMP_MIPMAPLODBIAS { $$ = 7; }
    | TSAMP_MAXMIPLEVEL { $$ = 8; }
    | TSAMP_MAXANISOTROPY { $$ = 9; }
    | TSAMP_SRGBTEXTURE { $$ = 10; }
    | TSAMP_ELEMENTINDEX { $$ = 11; }
    | TSAMP_DMAPOFFSET { $$ = 12; }
    ;

texture
    : TEXTURE N_INT opt_block_name L_ACCOLADE { NSFBeginTexture($2, $3); NSFFreeText($3); $3 = nullptr; }
      texture_entries R_ACCOLADE { NSFEndTexture(); }
    | TEXTURE opt_block_name L_ACCOLADE { NSFBeginTexture(-1, $2); NSFFreeText($2); $2 = nullptr; }
      texture_entries R_ACCOLADE { NSFEndTexture(); }
    ;

texture_entries
    : %empty
    | texture_entries TEXTURE_SOURCE ASSIGN source_value
    ;

/* Object table */

object_table
    : OBJECTS L_ACCOLADE { NSFBeginObjectTable(); } object_list R_ACCOLADE { NSFEndObjectTable(); }
    ;

object_list
    : object
    | object_list object
    ;

object
    : object_type N_INT N_STRING { NSFAddObject($3, $1, $2); NSFFreeText($3); }
    ;

object_type
    : EFFECT_GENERALLIGHT { $$ = 1; }
    | EFFECT_POINTLIGHT { $$ = 2; }
    | EFFECT_DIRECTIONALLIGHT { $$ = 3; }
    | EFFECT_SPOTLIGHT { $$ = 4; }
    | EFFECT_SHADOWPOINTLIGHT { $$ = 5; }
    | EFFECT_SHADOWDIRECTIONALLIGHT { $$ = 6; }
    | EFFECT_SHADOWSPOTLIGHT { $$ = 7; }
    | EFFECT_ENVIRONMENTMAP { $$ = 8; }
    | EFFECT_PROJECTEDSHADOWMAP { $$ = 9; }
    | EFFECT_PROJECTEDLIGHTMAP { $$ = 10; }
    | EFFECT_FOGMAP { $$ = 11; }
    ;

/* User data */

user_data_block
    : USERDEFINEDDATA N_STRING L_ACCOLADE { NSFBeginUserData($2); NSFFreeText($2); $2 = nullptr; }
      user_data_entries R_ACCOLADE { NSFEndUserData(); }
    ;

user_data_entries
    : user_data_entry
    | user_data_entries user_data_entry
    ;

user_data_entry
    : string_or_quote ASSIGN N_INT { NSFAddUserDataInt($1, $3); NSFFreeText($1); }
    | string_or_quote ASSIGN N_BOOL { NSFAddUserDataBool($1, $3); NSFFreeText($1); }
    | string_or_quote ASSIGN float_list { NSFAddUserDataFloats($1); NSFFreeText($1); }
    | string_or_quote ASSIGN string_or_quote { NSFAddUserDataText($1, $3); NSFFreeText($1); NSFFreeText($3); }
    ;

%%

void nsferror(const char* pcMessage)
{
    ReportParseError(pcMessage);
}

int NSFRunGrammar()
{
    return nsfparse();
}

void NSFDrainTokens()
{
    for (;;)
    {
        const int iToken = nsflex();
        if (iToken <= 0)
            break;
        if (iToken == N_STRING || iToken == PATH || iToken == N_QUOTE)
            NSFFreeText(nsflval.pcValue);
    }
}

const char* NSFTokenName(int iSymbol)
{
    if (iSymbol < 0 || iSymbol >= YYNTOKENS)
        return nullptr;
    const char* pcName = yytname[iSymbol];
    return pcName[0] == '"' ? (iSymbol == 0 ? "$end" : "$undefined") : pcName;
}

std::vector<NSFToken> NSFScanText(const char* pcText, size_t uiSize)
{
    NSFParseState& kState = NSFState();
    kState.pcText = pcText;
    kState.uiSize = pcText ? uiSize : 0;
    kState.uiPosition = 0;
    kState.iLine = 1;
    NSFScannerReset();
    std::vector<NSFToken> kTokens;
    for (;;)
    {
        const int iCode = nsflex();
        NSFToken kToken;
        kToken.iSymbol = iCode <= 0 ? 0 : static_cast<int>(YYTRANSLATE(iCode));
        kToken.iLine = kState.iLine;
        if (iCode == N_INT || iCode == N_HEX || iCode == N_VERSION)
            kToken.iValue = nsflval.iValue;
        else if (iCode == N_FLOAT)
            kToken.fValue = nsflval.fValue;
        else if (iCode == N_BOOL)
            kToken.iValue = nsflval.bValue;
        else if (iCode == N_STRING || iCode == PATH || iCode == N_QUOTE)
        {
            kToken.kText = nsflval.pcValue;
            NSFFreeText(nsflval.pcValue);
        }
        kTokens.push_back(kToken);
        if (iCode <= 0)
            break;
    }
    NSFScannerReset();
    kState.pcText = nullptr;
    kState.uiSize = 0;
    return kTokens;
}
