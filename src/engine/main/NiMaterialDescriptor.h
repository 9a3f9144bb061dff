#pragma once
// The 128-bit keys of generated shaders and programs: a kind (the identifier) and four words
// of bit fields whose layout each kind defines. Equal kinds and equal bits always make the
// same shader; the key text of the words names every generated program.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiTextBuffer.h"

#include <cstdint>

class NiDynamicEffect;
class NiGeometry;

// One bit field of a descriptor layout: its name as the text form prints it, the word, the
// lowest bit and the width.
struct NiDescriptorField
{
    const char* m_pcName;
    uint8_t m_ucWord;
    uint8_t m_ucShift;
    uint8_t m_ucWidth;
};

class NiMaterialDescriptor
{
public:
    NiMaterialDescriptor() = default;
    NiMaterialDescriptor(const NiMaterialDescriptor& kOther) = default;
    NiMaterialDescriptor& operator=(const NiMaterialDescriptor& kOther) = default;

    // The same identifier handle and the same four words.
    bool operator==(const NiMaterialDescriptor& kOther) const;
    bool operator!=(const NiMaterialDescriptor& kOther) const { return !(*this == kOther); }

    const NiFixedString& GetIdentifier() const { return m_kIdentifier; }
    void SetIdentifier(const NiFixedString& kIdentifier) { m_kIdentifier = kIdentifier; }
    // Same pointer, or both present and equal by exact comparison.
    bool IsIdentifier(const char* pcIdentifier) const;

    // The key text "%.8X-%.8X-%.8X-%.8X" of the four words (35 characters); false for a buffer
    // too small to hold it.
    bool GetKeyString(char* pcBuffer, unsigned int uiSize) const;

    uint32_t GetWord(unsigned int uiWord) const { return uiWord < 4 ? m_auiBits[uiWord] : 0; }
    void SetWord(unsigned int uiWord, uint32_t uiBits)
    {
        if (uiWord < 4)
            m_auiBits[uiWord] = uiBits;
    }
    // A field's value; a value too wide for the field is cut to its width.
    uint32_t GetField(const NiDescriptorField& kField) const;
    void SetField(const NiDescriptorField& kField, uint32_t uiValue);

protected:
    // The text form: every field of the layout as "NAME = value", one a line.
    static NiTextBuffer FieldsToString(const NiMaterialDescriptor& kDesc, const NiDescriptorField* akFields,
                                       unsigned int uiCount);

    NiFixedString m_kIdentifier;
    uint32_t m_auiBits[4] = {0, 0, 0, 0};
};

// What the standard material condenses a geometry, its properties and the effects reaching it
// into.
class NiStandardMaterialDescriptor : public NiMaterialDescriptor
{
public:
    enum Field
    {
        TRANSFORM,
        NORMAL,
        SPECULAR,
        VERTEXCOLORS,
        AMBDIFFEMISSIVE,
        LIGHTINGMODE,
        APPLYMODE,
        FOGTYPE,
        INPUTUVCOUNT,
        PARALLAXMAPCOUNT,
        BASEMAPCOUNT,
        NORMALMAPCOUNT,
        NORMALMAPTYPE,
        DARKMAPCOUNT,
        DETAILMAPCOUNT,
        BUMPMAPCOUNT,
        GLOSSMAPCOUNT,
        GLOWMAPCOUNT,
        ENVMAPTYPE,
        CUSTOMMAP00COUNT,
        CUSTOMMAP01COUNT,
        CUSTOMMAP02COUNT,
        CUSTOMMAP03COUNT,
        CUSTOMMAP04COUNT,
        DECALMAPCOUNT,
        PERVERTEXLIGHTING,
        POINTLIGHTCOUNT,
        SPOTLIGHTCOUNT,
        DIRLIGHTCOUNT,
        SHADOWMAPFORLIGHT,
        PROJLIGHTMAPCOUNT,
        PROJLIGHTMAPTYPES,
        PROJLIGHTMAPCLIPPED,
        PROJSHADOWMAPCOUNT,
        PROJSHADOWMAPTYPES,
        PROJSHADOWMAPCLIPPED,
        SHADOWTECHNIQUE,
        ALPHATEST,
        FIELD_COUNT
    };
    enum
    {
        MAP_SLOT_COUNT = 12,
        MAX_LIGHTS = 8
    };
    static const char* const IDENTIFIER;

    NiStandardMaterialDescriptor() { SetIdentifier(NiFixedString(IDENTIFIER)); }
    // With an identifier the caller already holds: no look-up in the string table (the
    // material's check of its shader makes one descriptor per draw).
    explicit NiStandardMaterialDescriptor(const NiFixedString& kIdentifier) { SetIdentifier(kIdentifier); }

    uint32_t Get(Field eField) const { return GetField(GetFieldInfo(eField)); }
    void Set(Field eField, uint32_t uiValue) { SetField(GetFieldInfo(eField), uiValue); }
    static const NiDescriptorField& GetFieldInfo(Field eField);

    // Present maps: the map bits, the five shader-map bits and the decal count.
    unsigned int GetStandardTextureCount() const;
    // Map slot 0-11: its texture-coordinate set and whether it has a texture transform; other
    // slots are ignored (the outputs stay untouched).
    void SetTextureUsage(unsigned int uiSlot, unsigned int uiUVSet, bool bTextureTransform);
    void GetTextureUsage(unsigned int uiSlot, unsigned int& uiUVSet, bool& bTextureTransform) const;
    void SetShadowMapForLight(unsigned int uiLight, bool bOn);
    // Type 1 is the parallel projection; any other sets the light's perspective bit.
    void SetProjectedLight(unsigned int uiIndex, bool bClipped, unsigned int uiType);
    void SetProjectedShadow(unsigned int uiIndex, bool bClipped, unsigned int uiType);
    // Counts a spot, point or directional light (in that order of tests); false for light
    // index 8 or more and for other effects.
    bool AddLight(NiDynamicEffect* pkLight, unsigned int uiLightIndex, NiGeometry* pkGeometry);
};

class NiStandardVertexProgramDescriptor : public NiMaterialDescriptor
{
public:
    enum Field
    {
        TRANSFORM,
        OUTPUTWORLDPOS,
        OUTPUTWORLDNBT,
        OUTPUTWORLDVIEW,
        OUTPUTTANGENTVIEW,
        NORMAL,
        SPECULAR,
        FOGTYPE,
        ENVMAPTYPE,
        PROJLIGHTMAPCOUNT,
        PROJLIGHTMAPTYPES,
        PROJSHADOWMAPCOUNT,
        PROJSHADOWMAPTYPES,
        OUTPUTUVCOUNT,
        UVSET00,
        UVSET00TEXOUTPUT,
        UVSET01,
        UVSET01TEXOUTPUT,
        UVSET02,
        UVSET02TEXOUTPUT,
        UVSET03,
        UVSET03TEXOUTPUT,
        UVSET04,
        UVSET04TEXOUTPUT,
        UVSET05,
        UVSET05TEXOUTPUT,
        UVSET06,
        UVSET06TEXOUTPUT,
        UVSET07,
        UVSET07TEXOUTPUT,
        UVSET08,
        UVSET08TEXOUTPUT,
        UVSET09,
        UVSET09TEXOUTPUT,
        UVSET10,
        UVSET10TEXOUTPUT,
        UVSET11,
        UVSET11TEXOUTPUT,
        POINTLIGHTCOUNT,
        SPOTLIGHTCOUNT,
        DIRLIGHTCOUNT,
        VERTEXCOLORS,
        VERTEXLIGHTSONLY,
        AMBDIFFEMISSIVE,
        LIGHTINGMODE,
        APPLYMODE,
        FIELD_COUNT
    };
    static const char* const IDENTIFIER;

    NiStandardVertexProgramDescriptor() { SetIdentifier(NiFixedString(IDENTIFIER)); }

    uint32_t Get(Field eField) const { return GetField(GetFieldInfo(eField)); }
    void Set(Field eField, uint32_t uiValue) { SetField(GetFieldInfo(eField), uiValue); }
    static const NiDescriptorField& GetFieldInfo(Field eField);

    // Output 0-11: its source set and whether the texture transform applies; others ignored.
    void SetOutputUV(unsigned int uiOutput, unsigned int uiUVSet, bool bTextureTransform);
    void GetOutputUV(unsigned int uiOutput, unsigned int& uiUVSet, bool& bTextureTransform) const;
    // 46 lines, TRANSFORM through APPLYMODE.
    NiTextBuffer ToString() const;
};

class NiStandardPixelProgramDescriptor : public NiMaterialDescriptor
{
public:
    enum Field
    {
        APPLYMODE,
        WORLDPOSITION,
        WORLDNORMAL,
        WORLDNBT,
        WORLDVIEW,
        NORMALMAPTYPE,
        PARALLAXMAPCOUNT,
        BASEMAPCOUNT,
        NORMALMAPCOUNT,
        DARKMAPCOUNT,
        DETAILMAPCOUNT,
        BUMPMAPCOUNT,
        GLOSSMAPCOUNT,
        GLOWMAPCOUNT,
        CUSTOMMAP00COUNT,
        CUSTOMMAP01COUNT,
        CUSTOMMAP02COUNT,
        CUSTOMMAP03COUNT,
        CUSTOMMAP04COUNT,
        DECALMAPCOUNT,
        FOGENABLED,
        ENVMAPTYPE,
        PROJLIGHTMAPCOUNT,
        PROJLIGHTMAPTYPES,
        PROJLIGHTMAPCLIPPED,
        PROJSHADOWMAPCOUNT,
        PROJSHADOWMAPTYPES,
        PROJSHADOWMAPCLIPPED,
        PERVERTEXLIGHTING,
        UVSETFORMAP00,
        UVSETFORMAP01,
        UVSETFORMAP02,
        UVSETFORMAP03,
        UVSETFORMAP04,
        UVSETFORMAP05,
        UVSETFORMAP06,
        UVSETFORMAP07,
        UVSETFORMAP08,
        UVSETFORMAP09,
        UVSETFORMAP10,
        UVSETFORMAP11,
        POINTLIGHTCOUNT,
        SPOTLIGHTCOUNT,
        DIRLIGHTCOUNT,
        SHADOWMAPFORLIGHT,
        SPECULAR,
        AMBDIFFEMISSIVE,
        LIGHTINGMODE,
        APPLYAMBIENT,
        BASEMAPALPHAONLY,
        APPLYEMISSIVE,
        SHADOWTECHNIQUE,
        ALPHATEST,
        FIELD_COUNT
    };
    static const char* const IDENTIFIER;

    NiStandardPixelProgramDescriptor() { SetIdentifier(NiFixedString(IDENTIFIER)); }

    uint32_t Get(Field eField) const { return GetField(GetFieldInfo(eField)); }
    void Set(Field eField, uint32_t uiValue) { SetField(GetFieldInfo(eField), uiValue); }
    static const NiDescriptorField& GetFieldInfo(Field eField);

    // The vertex-program output that feeds map slot 0-11; -1 for other slots.
    int GetUVSetForMap(unsigned int uiSlot) const;
    void SetUVSetForMap(unsigned int uiSlot, unsigned int uiOutput);
    unsigned int GetStandardTextureCount() const;
    // One more than the highest output feeding a present map slot; 0 without maps.
    unsigned int GetInputUVCount() const;
    // 53 lines, APPLYMODE through ALPHATEST.
    NiTextBuffer ToString() const;
};
