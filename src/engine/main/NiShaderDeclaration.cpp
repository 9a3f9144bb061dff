/*
 * Keeps the per-stream tables of vertex shader inputs, together with the semantic names they use
 * and a set of index lookup tables. InitStreams sizes the streams and has to come before SetEntry
 * or RemoveEntry, which reject positions outside those sizes. The short SetEntry derives a
 * semantic from a parameter code and hands over to the full one, which stores the fields and marks
 * the declaration modified when something changed. MergeInputs works apart from this state, on
 * lists the caller supplies.
 */
#include "engine/main/NiShaderDeclaration.h"

#include "engine/main/NiGeometry.h"

#include <tuple>

namespace
{
// Indexed by the SPUSAGE values, so the order here has to match that enumeration.
const char* const g_apcUsageNames[NiShaderDeclaration::SPUSAGE_COUNT] = {
    "POSITION", "BLENDWEIGHT", "BLENDINDICES", "NORMAL", "PSIZE", "TEXCOORD", "TANGENT",
    "BINORMAL", "TESSFACTOR",  "POSITIONT",    "COLOR",  "FOG",   "DEPTH",    "SAMPLE"};

NiFixedString* g_pkUsageNames = nullptr;
} // namespace

void NiShaderDeclaration::_SDMInit()
{
    // A second call keeps the existing array; allocating again would leak it.
    if (g_pkUsageNames)
        return;
    g_pkUsageNames = new NiFixedString[SPUSAGE_COUNT];
    for (unsigned int i = 0; i < SPUSAGE_COUNT; i++)
        g_pkUsageNames[i] = g_apcUsageNames[i];
}

void NiShaderDeclaration::_SDMShutdown()
{
    delete[] g_pkUsageNames;
    g_pkUsageNames = nullptr;
}

// Gives null before _SDMInit and after _SDMShutdown, whereas GetSemantic can still build the name
// then.
const char* NiShaderDeclaration::GetSemanticName(unsigned int uiUsage)
{
    return (g_pkUsageNames && uiUsage < SPUSAGE_COUNT) ? g_pkUsageNames[uiUsage].GetString() : nullptr;
}

NiFixedString NiShaderDeclaration::GetSemantic(unsigned int uiUsage)
{
    if (uiUsage >= SPUSAGE_COUNT)
        return NiFixedString();
    // Without the shared table the string is made from the literal, so the result is the same name
    // either way.
    return g_pkUsageNames ? g_pkUsageNames[uiUsage] : NiFixedString(g_apcUsageNames[uiUsage]);
}

void NiShaderDeclaration::InitStreams(unsigned int uiMaxEntries, unsigned int uiStreamCount)
{
    m_uiMaxStreamEntryCount = uiMaxEntries;
    m_uiStreamCount = uiStreamCount;
    // Replaces all streams, so earlier entries are lost and pointers obtained from GetEntry no
    // longer hold.
    m_kStreams.assign(uiStreamCount, ShaderRegisterStream{});
    for (ShaderRegisterStream& kStream : m_kStreams)
        kStream.m_kEntries.resize(uiMaxEntries);
    m_bModified = true;
}

const NiShaderDeclaration::ShaderRegisterEntry* NiShaderDeclaration::GetEntry(unsigned int uiEntry,
                                                                              unsigned int uiStream) const
{
    if (uiStream >= m_kStreams.size() || uiEntry >= m_kStreams[uiStream].m_kEntries.size())
        return nullptr;
    return &m_kStreams[uiStream].m_kEntries[uiEntry];
}

bool NiShaderDeclaration::SetEntry(unsigned int uiEntry, unsigned int uiParameter, unsigned int uiType,
                                   unsigned int uiStream)
{
    unsigned int uiUsage = SPUSAGE_POSITION;
    unsigned int uiUsageIndex = 0;
    switch (uiParameter)
    {
    case SHADERPARAM_NI_POSITION: uiUsage = SPUSAGE_POSITION; break;
    case SHADERPARAM_NI_BLENDWEIGHT: uiUsage = SPUSAGE_BLENDWEIGHT; break;
    case SHADERPARAM_NI_BLENDINDICES: uiUsage = SPUSAGE_BLENDINDICES; break;
    case SHADERPARAM_NI_NORMAL: uiUsage = SPUSAGE_NORMAL; break;
    case SHADERPARAM_NI_COLOR: uiUsage = SPUSAGE_COLOR; break;
    case SHADERPARAM_NI_TANGENT: uiUsage = SPUSAGE_TANGENT; break;
    case SHADERPARAM_NI_BINORMAL: uiUsage = SPUSAGE_BINORMAL; break;
    default:
        // The texture coordinate codes are treated as one consecutive range whose offset becomes
        // the usage index: SHADERPARAM_NI_TEXCOORD0 + 3 yields TEXCOORD with index 3. Any other
        // code is refused and leaves the declaration untouched.
        if (uiParameter < SHADERPARAM_NI_TEXCOORD0 || uiParameter > SHADERPARAM_NI_TEXCOORD7)
            return false;
        uiUsage = SPUSAGE_TEXCOORD;
        uiUsageIndex = uiParameter - SHADERPARAM_NI_TEXCOORD0;
        break;
    }
    // The full overload takes the stream before the entry, the reverse of this one's order.
    return SetEntry(uiStream, uiEntry, static_cast<int>(uiParameter), uiType, NiFixedString(g_apcUsageNames[uiUsage]),
                    uiUsageIndex, 0);
}

bool NiShaderDeclaration::SetEntry(unsigned int uiStream, unsigned int uiEntry, int iParameter, unsigned int uiType,
                                   const NiFixedString& kUsageName, unsigned int uiUsageIndex, unsigned int uiMethod)
{
    // InitStreams sizes the vectors to these same limits, so passing this check keeps both indexes
    // in range.
    if (uiEntry >= m_uiMaxStreamEntryCount || uiStream >= m_uiStreamCount)
        return false;
    ShaderRegisterStream& kStream = m_kStreams[uiStream];
    ShaderRegisterEntry& kEntry = kStream.m_kEntries[uiEntry];
    // Blend weights are stored as three floats whatever type was asked for. Doing this before the
    // comparison lets a repeated call with another type still count as unchanged.
    if (iParameter == SHADERPARAM_NI_BLENDWEIGHT)
        uiType = SPTYPE_FLOAT3;
    // The entry's fields this call sets; an entry that has them already is left as it is.
    auto kFields = std::tie(kEntry.m_iShaderParameter, kEntry.m_uiType, kEntry.m_kUsageName, kEntry.m_uiUsageIndex,
                            kEntry.m_uiMethod);
    if (kFields == std::tie(iParameter, uiType, kUsageName, uiUsageIndex, uiMethod))
        return true;
    // The tie holds references, so this assignment writes straight into the entry.
    kFields = std::tie(iParameter, uiType, kUsageName, uiUsageIndex, uiMethod);
    // The count is the highest written position plus one, not the number of filled slots: writing
    // entry 4 raises it to at least 5 even if lower slots were skipped. It never shrinks here.
    if (kStream.m_uiEntryCount < uiEntry + 1)
        kStream.m_uiEntryCount = uiEntry + 1;
    SetModified();
    return true;
}

bool NiShaderDeclaration::RemoveEntry(unsigned int uiEntry, unsigned int uiStream)
{
    if (uiEntry >= m_uiMaxStreamEntryCount || uiStream >= m_uiStreamCount)
        return false;
    // The slot is blanked in place, so later entries keep their positions and the stream's entry
    // count stays as it was. The usage name, usage index and method also remain.
    ShaderRegisterEntry& kEntry = m_kStreams[uiStream].m_kEntries[uiEntry];
    kEntry.m_iShaderParameter = SHADERPARAM_INVALID;
    kEntry.m_uiType = SPTYPE_NONE;
    SetModified();
    return true;
}

// Zero-filled at first, so Lookup gives 0 for a table until Startup has filled it.
unsigned int NiShaderLookupTables::ms_auiTables[TABLE_COUNT][TABLE_SIZE] = {};
bool NiShaderLookupTables::ms_abReady[TABLE_COUNT] = {};

void NiShaderLookupTables::Startup(unsigned int uiTable)
{
    if (uiTable >= TABLE_COUNT)
        return;
    // Each index maps to itself; tables are filled one at a time, by separate calls.
    for (unsigned int i = 0; i < TABLE_SIZE; i++)
        ms_auiTables[uiTable][i] = i;
    ms_abReady[uiTable] = true;
}

unsigned int NiShaderLookupTables::Lookup(unsigned int uiTable, unsigned int uiIndex)
{
    // Out-of-range arguments also give 0, which a caller can't tell from the genuine result for
    // index 0.
    return (uiTable < TABLE_COUNT && uiIndex < TABLE_SIZE) ? ms_auiTables[uiTable][uiIndex] : 0;
}

// Appends to the gathered list those inputs of pkList it lacks, advancing uiGathered. Calling it
// for several lists in turn builds their union in order of first appearance. On false, the entries
// added so far stay in the list.
bool NiShaderDeclaration::MergeInputs(VertexInputEntry* pkGathered, unsigned int& uiGathered,
                                      const VertexInputEntry* pkList)
{
    // A list ends at its VERTEX_INPUT_END marker or at full size, so a completely filled list
    // needs no marker.
    for (unsigned int i = 0; i < VERTEX_INPUT_LIST_SIZE && pkList[i].m_uiSemanticIndex != VERTEX_INPUT_END; i++)
    {
        if (uiGathered >= VERTEX_INPUT_LIST_SIZE)
            return false;
        bool bKnown = false;
        // Semantic and index together identify an input: TEXCOORD 0 and TEXCOORD 1 are both kept,
        // while a second TEXCOORD 0 is dropped and the first one's other fields win.
        for (unsigned int j = 0; j < uiGathered && !bKnown; j++)
            bKnown = pkGathered[j].m_kSemantic == pkList[i].m_kSemantic &&
                     pkGathered[j].m_uiSemanticIndex == pkList[i].m_uiSemanticIndex;
        if (!bKnown)
            pkGathered[uiGathered++] = pkList[i];
    }
    return true;
}
