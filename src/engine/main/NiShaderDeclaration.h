#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

#include <cstdint>
#include <vector>

NiSmartPointer(NiShaderDeclaration);

class NiGeometry;

// The vertex layout the shader system builds for a geometry object. Its
// semantic names are fixed strings made at engine start-up.
class NiShaderDeclaration : public NiRefObject
{
public:
    enum ShaderParameterUsage
    {
        SPUSAGE_POSITION = 0,
        SPUSAGE_BLENDWEIGHT,
        SPUSAGE_BLENDINDICES,
        SPUSAGE_NORMAL,
        SPUSAGE_PSIZE,
        SPUSAGE_TEXCOORD,
        SPUSAGE_TANGENT,
        SPUSAGE_BINORMAL,
        SPUSAGE_TESSFACTOR,
        SPUSAGE_POSITIONT,
        SPUSAGE_COLOR,
        SPUSAGE_FOG,
        SPUSAGE_DEPTH,
        SPUSAGE_SAMPLE,
        SPUSAGE_COUNT
    };

    // The engine data sources an entry can name; a parameter with bit 31 set names, in its low
    // bits, a stream of the geometry's additional data.
    enum ShaderParameter
    {
        SHADERPARAM_INVALID = -1,
        SHADERPARAM_NI_POSITION = 0,
        SHADERPARAM_NI_BLENDWEIGHT,
        SHADERPARAM_NI_BLENDINDICES,
        SHADERPARAM_NI_NORMAL,
        SHADERPARAM_NI_COLOR,
        SHADERPARAM_NI_TEXCOORD0,
        SHADERPARAM_NI_TEXCOORD7 = SHADERPARAM_NI_TEXCOORD0 + 7,
        SHADERPARAM_NI_TANGENT,
        SHADERPARAM_NI_BINORMAL,
        SHADERPARAM_COUNT,
        SHADERPARAM_EXTRA_DATA_MASK = 0x7FFFFFFF
    };
    // The storage types of entries (the Direct3D declaration types); UNUSED marks a free slot.
    enum ShaderParameterType
    {
        SPTYPE_FLOAT1 = 0,
        SPTYPE_FLOAT2,
        SPTYPE_FLOAT3,
        SPTYPE_FLOAT4,
        SPTYPE_UBYTECOLOR,
        SPTYPE_UBYTE4,
        SPTYPE_SHORT2,
        SPTYPE_SHORT4,
        SPTYPE_NORMUBYTE4,
        SPTYPE_NORMSHORT2,
        SPTYPE_NORMSHORT4,
        SPTYPE_NORMUSHORT2,
        SPTYPE_NORMUSHORT4,
        SPTYPE_UDEC3,
        SPTYPE_NORMDEC3,
        SPTYPE_FLOAT16_2,
        SPTYPE_FLOAT16_4,
        SPTYPE_NONE,
        SPTYPE_COUNT
    };

    struct ShaderRegisterEntry
    {
        uint32_t m_uiOffset = 0;
        int32_t m_iShaderParameter = SHADERPARAM_INVALID;
        uint32_t m_uiType = SPTYPE_NONE;
        NiFixedString m_kUsageName{"POSITION"};
        uint32_t m_uiUsageIndex = 0;
        uint32_t m_uiMethod = 0;
        bool IsUsed() const { return m_iShaderParameter != SHADERPARAM_INVALID && m_uiType != SPTYPE_NONE; }
    };
    struct ShaderRegisterStream
    {
        uint32_t m_uiEntryCount = 0;
        std::vector<ShaderRegisterEntry> m_kEntries;
        uint32_t m_uiStride = 0;
        bool m_bUsed = false;
    };

    enum : uint32_t
    {
        // Entries of a vertex-input list: at most 15 inputs and the entry that ends the list.
        VERTEX_INPUT_LIST_SIZE = 16,
        // Semantic index of the entry that ends a list.
        VERTEX_INPUT_END = 0xFFFFFFFFu,
        // Semantic index of a first entry telling that the shader has no declaration of its own.
        VERTEX_INPUT_NO_DECLARATION = 0xFFFFFFFEu
    };

    // One vertex input a material or shader reads.
    struct VertexInputEntry
    {
        uint32_t m_uiStream = 0;
        uint32_t m_uiInput = 0xFFFFFFFFu;
        uint32_t m_uiType = SPTYPE_NONE;
        NiFixedString m_kSemantic{GetSemantic(SPUSAGE_POSITION)};
        uint32_t m_uiSemanticIndex = 0;
        uint32_t m_uiExtra = 0;
    };

    NiShaderDeclaration() {}
    ~NiShaderDeclaration() override {}

    // Gathers the vertex inputs every material of the geometry reads (the renderer's defaults
    // for a shader without a declaration), asks the renderer for a declaration of that size,
    // fills it and stores it on the geometry. False, the geometry unchanged, when there is no
    // renderer, nothing asks for inputs, or the renderer makes no declaration.
    static bool BuildForGeometry(NiGeometry* pkGeometry);
    // Appends the entries of a list (up to its end) not yet gathered (same semantic and
    // index); false when the gathered list is full before the list ends.
    static bool MergeInputs(VertexInputEntry* pkGathered, unsigned int& uiGathered, const VertexInputEntry* pkList);
    // The inputs a geometry's own data supplies, ended by the end entry.
    static void GetDefaultInputs(const NiGeometry* pkGeometry, VertexInputEntry* pkList);

    // The usage of an engine parameter 0-14 is its own (texture sets are TEXCOORD 0-7); any
    // other parameter answers false.
    virtual bool SetEntry(unsigned int uiEntry, unsigned int uiParameter, unsigned int uiType,
                          unsigned int uiStream = 0);
    // False, changing nothing, for a slot or stream out of range. Blend weights are always
    // three floats.
    virtual bool SetEntry(unsigned int uiStream, unsigned int uiEntry, int iParameter, unsigned int uiType,
                          const NiFixedString& kUsageName, unsigned int uiUsageIndex, unsigned int uiMethod);
    virtual bool RemoveEntry(unsigned int uiEntry, unsigned int uiStream = 0);
    virtual void SetModified() { m_bModified = true; }
    bool IsModified() const { return m_bModified; }
    unsigned int GetMaxEntriesPerStream() const { return m_uiMaxStreamEntryCount; }
    unsigned int GetStreamCount() const { return m_uiStreamCount; }
    const ShaderRegisterStream* GetStream(unsigned int uiStream) const
    {
        return uiStream < m_kStreams.size() ? &m_kStreams[uiStream] : nullptr;
    }
    const ShaderRegisterEntry* GetEntry(unsigned int uiEntry, unsigned int uiStream) const;

    static void _SDMInit();
    static void _SDMShutdown();
    // Null beyond the table or outside start-up and shut-down.
    static const char* GetSemanticName(unsigned int uiUsage);
    // The semantic name as the fixed string made at start-up (shared, no look-up in the string
    // table); made from the name when the table is not there.
    static NiFixedString GetSemantic(unsigned int uiUsage);

protected:
    // Makes the streams, each with its slots of fresh entries.
    void InitStreams(unsigned int uiMaxEntries, unsigned int uiStreamCount);

    uint32_t m_uiMaxStreamEntryCount = 0;
    uint32_t m_uiStreamCount = 0;
    std::vector<ShaderRegisterStream> m_kStreams;
    bool m_bModified = true;
};

// Small identity lookup tables of the shader system, filled at start-up: one start-up
// call per table, each filling its own table and setting its ready flag, so that a
// repeated call changes nothing.
class NiShaderLookupTables
{
public:
    enum
    {
        TABLE_COUNT = 2,
        TABLE_SIZE = 15
    };
    static void Startup(unsigned int uiTable);
    static bool IsReady() { return ms_abReady[0] && ms_abReady[1]; }
    static bool IsReady(unsigned int uiTable) { return uiTable < TABLE_COUNT && ms_abReady[uiTable]; }
    static unsigned int Lookup(unsigned int uiTable, unsigned int uiIndex);

private:
    static unsigned int ms_auiTables[TABLE_COUNT][TABLE_SIZE];
    static bool ms_abReady[TABLE_COUNT];
};
