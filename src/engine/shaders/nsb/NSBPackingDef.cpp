/*
 * Holds a vertex layout as a flat list of entries keyed by stream and register, and turns it into
 * a Direct3D 9 shader declaration. Entries arrive through AddPackingEntry or LoadBinary, and both
 * refuse stream numbers of MAX_STREAMS or more. GetShaderDeclaration translates the stored packing
 * types through one static table and gives up on the whole layout if a type has no declaration
 * form. SaveBinary and LoadBinary share one field order and have to change together.
 */
#include "engine/shaders/nsb/NSBPackingDef.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBUtility.h"

namespace
{
// One row per packing type; the row's position in the table is the type's number, so rows carry no
// number of their own.
struct NSBPackingType
{
    const char* m_pcTextName;
    // Not unique: rows 20 to 26 all list as "UNKNOWN", so only the text name tells those types
    // apart.
    const char* m_pcListingName;
    uint32_t m_uiDeclarationType;
};

const uint32_t kNSBNone = NSBPackingDef::NO_DECLARATION_TYPE;
// Row order is part of the data, because lookups index by the stored type number. Type 7
// (PDT_SHORT2) gives declaration type 6, while type 6 (PDT_SHORT1) gives kNSBNone. Inserting a row
// in the middle would change the meaning of every later number, including those in saved binary
// files.
const NSBPackingType kNSBPackingTypes[NSBPackingDef::TYPE_COUNT] = {{"PDT_FLOAT1", "Float1", 0},
                                                                    {"PDT_FLOAT2", "Float2", 1},
                                                                    {"PDT_FLOAT3", "Float3", 2},
                                                                    {"PDT_FLOAT4", "Float4", 3},
                                                                    {"PDT_UBYTECOLOR", "UByteColor", 4},
                                                                    {"PDT_UBYTE4", "UByte4", 5},
                                                                    {"PDT_SHORT1", "Short1", kNSBNone},
                                                                    {"PDT_SHORT2", "Short2", 6},
                                                                    {"PDT_SHORT3", "Short3", kNSBNone},
                                                                    {"PDT_SHORT4", "Short4", 7},
                                                                    {"PDT_NORMSHORT1", "NormShort1", kNSBNone},
                                                                    {"PDT_NORMSHORT2", "NormShort2", 9},
                                                                    {"PDT_NORMSHORT3", "NormShort3", kNSBNone},
                                                                    {"PDT_NORMSHORT4", "NormShort4", 10},
                                                                    {"PDT_NORMPACKED3", "NormPacked3", kNSBNone},
                                                                    {"PDT_PBYTE1", "PByte1", kNSBNone},
                                                                    {"PDT_PBYTE2", "PByte2", kNSBNone},
                                                                    {"PDT_PBYTE3", "PByte3", kNSBNone},
                                                                    {"PDT_PBYTE4", "PByte4", kNSBNone},
                                                                    {"PDT_FLOAT2H", "Float2H", kNSBNone},
                                                                    {"PDT_NORMUBYTE4", "UNKNOWN", 8},
                                                                    {"PDT_NORMUSHORT2", "UNKNOWN", 11},
                                                                    {"PDT_NORMUSHORT4", "UNKNOWN", 12},
                                                                    {"PDT_UDEC3", "UNKNOWN", 13},
                                                                    {"PDT_NORMDEC3", "UNKNOWN", 14},
                                                                    {"PDT_FLOAT16_2", "UNKNOWN", 15},
                                                                    {"PDT_FLOAT16_4", "UNKNOWN", 16}};

// Indexed by the entry's input number, so input 5 is "NiTexCoord0" and input 13 is "NiTangent".
const char* const kNSBParameterNames[15] = {"NiPosition",  "NiBlendWeight", "NiBlendIndices", "NiNormal",
                                            "NiColor",     "NiTexCoord0",   "NiTexCoord1",    "NiTexCoord2",
                                            "NiTexCoord3", "NiTexCoord4",   "NiTexCoord5",    "NiTexCoord6",
                                            "NiTexCoord7", "NiTangent",     "NiBinormal"};
} // namespace

// NO_DECLARATION_TYPE covers two cases alike: a number beyond the table and a known type that has
// no declaration form.
uint32_t NSBPackingDef::ConvertPackingType(uint32_t uiType)
{
    return uiType < TYPE_COUNT ? kNSBPackingTypes[uiType].m_uiDeclarationType : NO_DECLARATION_TYPE;
}

const char* NSBPackingDef::GetPackingTypeName(uint32_t uiType)
{
    return uiType < TYPE_COUNT ? kNSBPackingTypes[uiType].m_pcListingName : "UNKNOWN";
}

// Unlike the listing name, an out-of-range type gives null here, so callers have to test the
// result before using it as a string.
const char* NSBPackingDef::GetPackingTypeTextName(uint32_t uiType)
{
    return uiType < TYPE_COUNT ? kNSBPackingTypes[uiType].m_pcTextName : nullptr;
}

const char* NSBPackingDef::GetParameterName(uint32_t uiInput)
{
    // The flag is tested before the table lookup, so a flagged input is named "ExtraData" whatever
    // its other bits hold.
    if (uiInput & INPUT_EXTRA_DATA)
        return "ExtraData";
    return uiInput < 15 ? kNSBParameterNames[uiInput] : "UNKNOWN";
}

// Stream and register together identify an entry. Adding the same pair again replaces the other
// five fields and still returns true; only a refused stream returns false. The packing type is not
// checked here but when the declaration is built.
bool NSBPackingDef::AddPackingEntry(uint32_t uiStream, uint32_t uiRegister, uint32_t uiInput, uint32_t uiType,
                                    uint32_t uiTesselator, uint32_t uiUsage, uint32_t uiUsageIndex)
{
    // GetShaderDeclaration indexes arrays of MAX_STREAMS elements by this number.
    if (uiStream >= MAX_STREAMS)
    {
        NiShaderFactory::ReportError(1, 1,
                                     "* ERROR: NSBPackingDef::AddPackingEntry\n    %s - stream %u refused (at most "
                                     "%u streams)\n",
                                     m_kName.c_str(), uiStream, static_cast<unsigned int>(MAX_STREAMS));
        return false;
    }
    for (NSBPDEntry& kEntry : m_kEntries)
    {
        if (kEntry.m_uiStream != uiStream || kEntry.m_uiRegister != uiRegister)
            continue;
        NiD3DUtility::Log("WARNING> PackingDef %s - Entry stream %d register %d being written over!\n", m_kName.c_str(),
                          uiStream, uiRegister);
        NiShaderFactory::ReportError(1, 1,
                                     "* WARNING: NSBPackingDef::AddPackingEntry\n    %s - overwriting stream %d, "
                                     "register %d\n",
                                     m_kName.c_str(), uiStream, uiRegister);
        // Overwriting in place keeps the entry's position in the list, which decides its index
        // within its stream in the declaration.
        kEntry.m_uiInput = uiInput;
        kEntry.m_uiType = uiType;
        kEntry.m_uiTesselator = uiTesselator;
        kEntry.m_uiUsage = uiUsage;
        kEntry.m_uiUsageIndex = uiUsageIndex;
        return true;
    }
    m_kEntries.push_back({uiStream, uiRegister, uiInput, uiType, uiTesselator, uiUsage, uiUsageIndex});
    return true;
}

// Starts a walk that GetNextEntry continues until it returns null. The cursor lives in the object,
// so there can be one walk at a time, and a returned pointer holds only until an entry is added,
// since the vector may then reallocate.
const NSBPackingDef::NSBPDEntry* NSBPackingDef::GetFirstEntry()
{
    m_uiCursor = 0;
    return GetNextEntry();
}

const NSBPackingDef::NSBPDEntry* NSBPackingDef::GetNextEntry()
{
    return m_uiCursor < m_kEntries.size() ? &m_kEntries[m_uiCursor++] : nullptr;
}

// Works in two passes: the first validates all entries and measures the sizes Create needs, the
// second fills the declaration. Null comes back for an unusable entry or when Create fails.
NiDX9ShaderDeclaration* NSBPackingDef::GetShaderDeclaration(NiDX9Renderer* pkRenderer) const
{
    unsigned int auiPerStream[MAX_STREAMS] = {};
    unsigned int uiStreams = 0, uiMostEntries = 0;
    for (const NSBPDEntry& kEntry : m_kEntries)
    {
        // Checked before anything is created, so a bad entry leaves no half-filled declaration
        // behind. The stream test also guards the array access below.
        if (kEntry.m_uiStream >= MAX_STREAMS || ConvertPackingType(kEntry.m_uiType) == NO_DECLARATION_TYPE)
        {
            NiShaderFactory::ReportError(1, 1,
                                         "* ERROR: NSBPackingDef::GetShaderDeclaration\n    %s - stream %u, "
                                         "register %u: type %u has no declaration type\n",
                                         m_kName.c_str(), kEntry.m_uiStream, kEntry.m_uiRegister, kEntry.m_uiType);
            return nullptr;
        }
        // Entries are placed by their stream number, so the declaration holds every stream up
        // to the highest one used.
        if (kEntry.m_uiStream + 1 > uiStreams)
            uiStreams = kEntry.m_uiStream + 1;
        // The declaration is sized by its fullest stream. Entries on streams 0, 2, 0 give three
        // streams and at most two entries per stream.
        if (++auiPerStream[kEntry.m_uiStream] > uiMostEntries)
            uiMostEntries = auiPerStream[kEntry.m_uiStream];
    }
    NiDX9ShaderDeclaration* pkDecl = NiDX9ShaderDeclaration::Create(pkRenderer, uiMostEntries, uiStreams);
    if (!pkDecl)
        return nullptr;
    // Each stream's entries are numbered in their own order, whatever streams come between.
    unsigned int auiNext[MAX_STREAMS] = {};
    for (const NSBPDEntry& kEntry : m_kEntries)
    {
        // For entries on streams 0, 2, 0 the indices come out as 0, 0, 1. The entry's register
        // number plays no part in the declaration.
        const unsigned int uiIndex = auiNext[kEntry.m_uiStream]++;
        const uint32_t uiType = ConvertPackingType(kEntry.m_uiType);
        // Without a usage the input number alone describes the entry; otherwise the semantic name,
        // usage index and tesselator value go along with it. The two SetEntry overloads take
        // stream and index in different positions.
        if (kEntry.m_uiUsage == USAGE_NONE)
        {
            pkDecl->SetEntry(uiIndex, kEntry.m_uiInput, uiType, kEntry.m_uiStream);
        }
        else
        {
            const char* pcUsage = NiShaderDeclaration::GetSemanticName(kEntry.m_uiUsage);
            pkDecl->SetEntry(kEntry.m_uiStream, uiIndex, static_cast<int>(kEntry.m_uiInput), uiType,
                             pcUsage ? pcUsage : "", kEntry.m_uiUsageIndex, kEntry.m_uiTesselator);
        }
    }
    return pkDecl;
}

// Writes the name, the fixed-function flag and the entry count, then seven 32-bit fields per
// entry. A failed write returns at once, leaving what was already written in the stream.
bool NSBPackingDef::SaveBinary(NiBinaryStream& kStream) const
{
    if (!NSBUtility::WriteString(kStream, m_kName) || !NSBUtility::WriteBool(kStream, m_bFixedFunction) ||
        !NSBUtility::WriteU32(kStream, static_cast<uint32_t>(m_kEntries.size())))
        return false;
    for (const NSBPDEntry& kEntry : m_kEntries)
    {
        const uint32_t auiFields[7] = {kEntry.m_uiStream,    kEntry.m_uiRegister,   kEntry.m_uiInput,
                                       kEntry.m_uiType,      kEntry.m_uiTesselator, kEntry.m_uiUsage,
                                       kEntry.m_uiUsageIndex};
        for (uint32_t uiField : auiFields)
            if (!NSBUtility::WriteU32(kStream, uiField))
                return false;
    }
    return true;
}

// Entries are appended directly, without AddPackingEntry's check for a repeated stream and
// register. On failure the name, flag and entries read so far stay in the object, so a false
// result means its contents are incomplete.
bool NSBPackingDef::LoadBinary(NiBinaryStream& kStream)
{
    uint32_t uiCount = 0;
    if (!NSBUtility::ReadString(kStream, m_kName) || !NSBUtility::ReadBool(kStream, m_bFixedFunction) ||
        !NSBUtility::ReadCount(kStream, uiCount))
        return false;
    for (uint32_t i = 0; i < uiCount; i++)
    {
        NSBPDEntry kEntry;
        // Must list the fields in the same order as the array in SaveBinary.
        uint32_t* apuiFields[7] = {&kEntry.m_uiStream,    &kEntry.m_uiRegister,   &kEntry.m_uiInput,
                                   &kEntry.m_uiType,      &kEntry.m_uiTesselator, &kEntry.m_uiUsage,
                                   &kEntry.m_uiUsageIndex};
        for (uint32_t* puiField : apuiFields)
            if (!NSBUtility::ReadU32(kStream, *puiField))
                return false;
        // Keeps the stream limit for data from a file as well, since this path bypasses
        // AddPackingEntry.
        if (kEntry.m_uiStream >= MAX_STREAMS)
        {
            NiShaderFactory::ReportError(1, 1, "* ERROR: NSBPackingDef::LoadBinary\n    %s - stream %u refused\n",
                                         m_kName.c_str(), kEntry.m_uiStream);
            return false;
        }
        m_kEntries.push_back(kEntry);
    }
    return true;
}
