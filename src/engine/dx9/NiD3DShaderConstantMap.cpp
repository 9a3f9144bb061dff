/*
 * Keeps the list of constants one shader program needs and turns each value into the four-float
 * registers Direct3D 9 takes. The Add methods build an entry, settle its type and register count
 * where the mapping fixes them, and store it in m_kEntries through InsertEntry. At draw time
 * SetEntryConstant picks a setter by the entry's kind; the setter finds the value, lays it out
 * with NiD3DShaderConstantToRegisters or as an array, and hands it to the program. PlanEntries
 * condenses the list into m_kPlan, which holds only while m_bPlanned is set and PlanStillSays
 * agrees, so a change to the list clears m_bPlanned.
 */
#include "engine/dx9/NiD3DShaderConstantMap.h"

#include "engine/dx9/NiD3DShaderProgram.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiBooleanExtraData.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiIntegersExtraData.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiSystem.h"

#include <bit>
#include <cstring>

namespace
{

using AttribType = NiShaderAttributeDesc;

// Sizes of constant data that say which value they hold.
unsigned int ConstantMapTypeForSize(unsigned int uiDataSize)
{
    // The sizes for two and three rows of four floats, 32 and 48 bytes, share the 4x4 matrix type
    // with 64. Any other size, such as the 4 bytes of a single value, gives 0, which adds no type
    // bits when AddConstantEntry combines it with the caller's flags.
    switch (uiDataSize)
    {
    case 8: return AttribType::ATTRIB_TYPE_POINT2;
    case 12: return AttribType::ATTRIB_TYPE_POINT3;
    case 16: return AttribType::ATTRIB_TYPE_POINT4;
    case 32:
    case 48:
    case 64: return AttribType::ATTRIB_TYPE_MATRIX4;
    case 36: return AttribType::ATTRIB_TYPE_MATRIX3;
    default: return 0;
    }
}

// Rows of three floats spread into rows of four with a zero fourth column.
void ConstantMapRowsOfThree(const float* pfSource, unsigned int uiRows, float afOut[16])
{
    // Nine floats a to i come out as a b c 0, d e f 0, g h i 0. The output must have room for
    // uiRows * 4 floats, so at most four rows fit.
    for (unsigned int r = 0; r < uiRows; r++)
    {
        std::memcpy(afOut + r * 4, pfSource + r * 3, 3 * sizeof(float));
        afOut[r * 4 + 3] = 0.0f;
    }
}

} // namespace

// Lays out one value as up to four registers of four floats. uiCount is the number of components
// and uiComponentSize their size in bytes, which must be 4 for all types but the boolean. Integers
// travel through the float buffer as raw bits and are not converted. Returns false for null data
// or a count without a layout.
bool NiD3DShaderConstantToRegisters(unsigned int uiType, const void* pvData, unsigned int uiCount,
                                    unsigned int uiComponentSize, float afOut[16])
{
    // Cleared before any check, so the caller's sixteen floats are defined even on failure, and
    // the registers a short value does not reach are zero.
    std::memset(afOut, 0, 16 * sizeof(float));
    if (!pvData)
        return false;
    if (uiType == AttribType::ATTRIB_TYPE_BOOL)
    {
        // Boolean registers are 32-bit: the byte becomes a whole value.
        if (uiCount != 1)
            return false;
        BOOL bValue = static_cast<const uint8_t*>(pvData)[0] != 0;
        std::memcpy(afOut, &bValue, sizeof(bValue));
        return true;
    }
    if (uiComponentSize != 4)
        return false;
    const float* pf = static_cast<const float*>(pvData);
    bool bInteger = uiType == AttribType::ATTRIB_TYPE_UNSIGNEDINT;
    float fOne = 1.0f;
    // The filler for a missing fourth component has to be a one in the register's own format: for
    // integers that is the bit pattern of integer 1, not of 1.0f.
    if (bInteger)
    {
        fOne = std::bit_cast<float>(int32_t(1));
    }
    switch (uiCount)
    {
    // A scalar fills the whole register, so a program reads the same number from whichever
    // component it names: 0.5 becomes 0.5, 0.5, 0.5, 0.5.
    case 1:
        for (int i = 0; i < 4; i++)
            afOut[i] = pf[0];
        return true;
    // A pair is repeated to fill the register: (u, v) becomes u, v, u, v.
    case 2:
        afOut[0] = afOut[2] = pf[0];
        afOut[1] = afOut[3] = pf[1];
        return true;
    // Three components are completed with a one, so (x, y, z) becomes x, y, z, 1.
    case 3:
        std::memcpy(afOut, pf, 3 * sizeof(float));
        afOut[3] = fOne;
        return true;
    case 4: std::memcpy(afOut, pf, 4 * sizeof(float)); return true;
    case 8: std::memcpy(afOut, pf, 8 * sizeof(float)); return true;
    // A 3x3 matrix needs its rows spread out, since each register holds four floats. The counts 8,
    // 12 and 16 are already whole registers and are copied as they are.
    case 9: ConstantMapRowsOfThree(pf, 3, afOut); return true;
    case 12: std::memcpy(afOut, pf, 12 * sizeof(float)); return true;
    case 16: std::memcpy(afOut, pf, 16 * sizeof(float)); return true;
    default: return false;
    }
}

// Both arrays start empty; the scratch array grows when PackArrayToRegisters first needs it.
NiD3DShaderConstantMap::NiD3DShaderConstantMap(NiDX9Renderer* pkRenderer, NiGPUProgram::ProgramType eType)
    : NiShaderConstantMap(eType), m_kScratch(0, 16), m_kEntries(0, 1)
{
    SetRenderer(pkRenderer);
}

// Gives back the registrations that AddGlobalEntry made with the shader factory. The release needs
// the key held by the entry, so it comes before the slot is cleared. Slots emptied by RemoveEntry
// are skipped, as their global was released there.
NiD3DShaderConstantMap::~NiD3DShaderConstantMap()
{
    for (unsigned int i = 0; i < m_kEntries.GetSize(); i++)
    {
        NiShaderConstantMapEntry* pkEntry = m_kEntries.GetAt(i);
        if (pkEntry && pkEntry->GetKind() == NiShaderConstantMapEntry::SCME_MAP_GLOBAL)
            NiShaderFactory::ReleaseGlobalShaderConstant(pkEntry->GetKey());
        m_kEntries.SetAt(i, nullptr);
    }
    SetRenderer(nullptr);
}

// Takes over the device and render state of the given renderer, or clears them when it is null, as
// the destructor does. The record of the last draw is reset because it described constants set
// through the former renderer.
void NiD3DShaderConstantMap::SetRenderer(NiDX9Renderer* pkRenderer)
{
    NiD3DUtility::HoldDevice(m_pkD3DDevice, pkRenderer ? pkRenderer->GetD3DDevice() : nullptr);
    m_pkRenderer = pkRenderer;
    m_pkRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
    m_kLastDraw = RepeatedDraw();
}

// Every Add method ends here. The plan is marked stale before the array is touched, so m_kPlan
// cannot be taken as current for a list that has since grown.
unsigned int NiD3DShaderConstantMap::InsertEntry(NiShaderConstantMapEntry* pkEntry)
{
    m_bPlanned = false;
    if (m_kEntries.Add(pkEntry) == NiTObjectArray<NiShaderConstantMapEntryPtr>::INVALID_INDEX)
        return NISHADERERR_ENTRYNOTADDED;
    return NISHADERERR_OK;
}

// Sorts a new entry by the mapping kind in its flags and passes it to the matching Add method. The
// result is returned and also kept in m_uiLastError.
unsigned int NiD3DShaderConstantMap::AddEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                              unsigned int uiShaderRegister, unsigned int uiRegisterCount,
                                              const char* pcVariableName, unsigned int uiDataSize,
                                              unsigned int uiDataStride, const void* pvDataSource, bool bCopyData)
{
    // A key may occur more than once as long as its flags or extra value differ. GetEntry returns
    // the first entry with the key, so that is the one compared.
    NiShaderConstantMapEntry* pkHeld = GetEntry(pcKey);
    if (pkHeld && pkHeld->GetExtra() == uiExtra && pkHeld->GetFlags() == uiFlags)
        return m_uiLastError = NISHADERERR_DUPLICATEENTRYKEY;
    switch (uiFlags & NiShaderConstantMapEntry::SCME_MAP_MASK)
    {
    case NiShaderConstantMapEntry::SCME_MAP_CONSTANT:
        return AddConstantEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName, uiDataSize,
                                uiDataStride, pvDataSource, bCopyData);
    case NiShaderConstantMapEntry::SCME_MAP_DEFINED:
        return AddPredefinedEntry(pcKey, uiExtra, uiShaderRegister, pcVariableName);
    case NiShaderConstantMapEntry::SCME_MAP_ATTRIBUTE:
        return AddAttributeEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName, uiDataSize,
                                 uiDataStride, pvDataSource, bCopyData);
    case NiShaderConstantMapEntry::SCME_MAP_GLOBAL:
        return AddGlobalEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName, uiDataSize,
                              uiDataStride, pvDataSource, bCopyData);
    case NiShaderConstantMapEntry::SCME_MAP_OPERATOR:
        return AddOperatorEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
    // For object entries the extra value is the index of the object, and the object type is
    // unpacked from the flags.
    case NiShaderConstantMapEntry::SCME_MAP_OBJECT:
        return AddObjectEntry(pcKey, uiShaderRegister, pcVariableName, uiExtra,
                              NiShaderConstantMapEntry::GetObjectType(uiFlags));
    default: return m_uiLastError = NISHADERERR_INVALIDMAPPING;
    }
}

// The register count is passed as 0 because SetupPredefinedEntry derives it from the mapping.
// Setup runs before insertion, so a key without a predefined mapping never takes a slot, and the
// smart pointer frees the rejected entry.
unsigned int NiD3DShaderConstantMap::AddPredefinedEntry(const char* pcKey, unsigned int uiExtra,
                                                        unsigned int uiShaderRegister, const char* pcVariableName)
{
    NiShaderConstantMapEntryPtr spEntry = new NiShaderConstantMapEntry(
        pcKey, NiShaderConstantMapEntry::SCME_MAP_DEFINED, uiExtra, uiShaderRegister, 0, pcVariableName);
    m_uiLastError = SetupPredefinedEntry(spEntry);
    if (m_uiLastError == NISHADERERR_OK)
        m_uiLastError = InsertEntry(spEntry);
    return m_uiLastError;
}

// Adds a value that is looked up by key in the geometry's extra data at draw time. The data source
// is optional and serves as the default for geometry that carries no extra data under that key.
unsigned int NiD3DShaderConstantMap::AddAttributeEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                       unsigned int uiShaderRegister, unsigned int uiRegisterCount,
                                                       const char* pcVariableName, unsigned int uiDataSize,
                                                       unsigned int uiDataStride, const void* pvDataSource,
                                                       bool bCopyData)
{
    NiShaderConstantMapEntryPtr spEntry = new NiShaderConstantMapEntry(
        pcKey, NiShaderConstantMapEntry::SCME_MAP_ATTRIBUTE | (uiFlags & ~NiShaderConstantMapEntry::SCME_MAP_MASK),
        uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
    if (pvDataSource)
        spEntry->SetData(uiDataSize, uiDataStride, pvDataSource, bCopyData);
    return m_uiLastError = InsertEntry(spEntry);
}

unsigned int NiD3DShaderConstantMap::AddConstantEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                      unsigned int uiShaderRegister, unsigned int uiRegisterCount,
                                                      const char* pcVariableName, unsigned int uiDataSize,
                                                      unsigned int uiDataStride, const void* pvDataSource,
                                                      bool bCopyData)
{
    // The type found from the data size is combined with the type bits the caller may have put in
    // the flags. For 16 bytes the four-component type is added; for 4 bytes nothing is, and the
    // caller's own type decides how the value is read.
    unsigned int uiEntryFlags = NiShaderConstantMapEntry::SCME_MAP_CONSTANT |
                                (uiFlags & ~NiShaderConstantMapEntry::SCME_MAP_MASK) |
                                ConstantMapTypeForSize(uiDataSize);
    NiShaderConstantMapEntryPtr spEntry =
        new NiShaderConstantMapEntry(pcKey, uiEntryFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
    spEntry->SetData(uiDataSize, uiDataStride, pvDataSource, bCopyData);
    return m_uiLastError = InsertEntry(spEntry);
}

// Adds an entry whose value lives in the shader factory under the key, where other maps can share
// it. SetGlobalConstant later takes the value from the factory, while the type and array stride
// still come from the entry.
unsigned int NiD3DShaderConstantMap::AddGlobalEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                    unsigned int uiShaderRegister, unsigned int uiRegisterCount,
                                                    const char* pcVariableName, unsigned int uiDataSize,
                                                    unsigned int uiDataStride, const void* pvDataSource, bool bCopyData)
{
    unsigned int uiEntryFlags =
        NiShaderConstantMapEntry::SCME_MAP_GLOBAL | (uiFlags & ~NiShaderConstantMapEntry::SCME_MAP_MASK);
    NiShaderConstantMapEntryPtr spEntry =
        new NiShaderConstantMapEntry(pcKey, uiEntryFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
    spEntry->SetData(uiDataSize, uiDataStride, pvDataSource, bCopyData);
    m_uiLastError = InsertEntry(spEntry);
    // Registered only once the entry is in the list, because the destructor and RemoveEntry
    // release one registration for each global entry they find. The factory is given the entry's
    // data source, not the caller's pointer.
    if (m_uiLastError == NISHADERERR_OK)
        NiShaderFactory::RegisterGlobalShaderConstant(pcKey, spEntry->GetAttributeType(), uiDataSize,
                                                      spEntry->GetDataSource());
    return m_uiLastError;
}

// Operator entries carry no data of their own: their value is worked out from other entries, which
// they name by index in m_kEntries.
unsigned int NiD3DShaderConstantMap::AddOperatorEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                      unsigned int uiShaderRegister, unsigned int uiRegisterCount,
                                                      const char* pcVariableName)
{
    unsigned int uiEntryFlags =
        NiShaderConstantMapEntry::SCME_MAP_OPERATOR | (uiFlags & ~NiShaderConstantMapEntry::SCME_MAP_MASK);
    NiShaderConstantMapEntryPtr spEntry =
        new NiShaderConstantMapEntry(pcKey, uiEntryFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
    return m_uiLastError = InsertEntry(spEntry);
}

// Like a predefined entry, this one starts with no register count, is completed by
// SetupObjectEntry, and is inserted only if the key names a known object mapping.
unsigned int NiD3DShaderConstantMap::AddObjectEntry(const char* pcKey, unsigned int uiShaderRegister,
                                                    const char* pcVariableName, unsigned int uiObjectIndex,
                                                    unsigned int uiObjectType)
{
    unsigned int uiFlags =
        NiShaderConstantMapEntry::SCME_MAP_OBJECT |
        NiShaderConstantMapEntry::GetObjectFlags(static_cast<NiShaderConstantMapEntry::ObjectType>(uiObjectType));
    NiShaderConstantMapEntryPtr spEntry =
        new NiShaderConstantMapEntry(pcKey, uiFlags, uiObjectIndex, uiShaderRegister, 0, pcVariableName);
    m_uiLastError = SetupObjectEntry(spEntry);
    if (m_uiLastError == NISHADERERR_OK)
        m_uiLastError = InsertEntry(spEntry);
    return m_uiLastError;
}

unsigned int NiD3DShaderConstantMap::RemoveEntry(const char* pcKey)
{
    int iIndex = GetEntryIndex(pcKey);
    if (iIndex < 0)
        return m_uiLastError = NISHADERERR_ENTRYNOTFOUND;
    NiShaderConstantMapEntry* pkEntry = m_kEntries.GetAt(static_cast<unsigned int>(iIndex));
    // The key belongs to the entry, so the global is released while the slot still holds it.
    if (pkEntry->GetKind() == NiShaderConstantMapEntry::SCME_MAP_GLOBAL)
        NiShaderFactory::ReleaseGlobalShaderConstant(pkEntry->GetKey());
    // The slot stays, empty, so that the indices operator entries hold do not move.
    m_kEntries.SetAt(static_cast<unsigned int>(iIndex), nullptr);
    // m_kPlan still describes the removed entry until PlanEntries runs again, so it must not be
    // used before then.
    m_bPlanned = false;
    return m_uiLastError;
}

NiShaderConstantMapEntry* NiD3DShaderConstantMap::GetEntry(const char* pcKey)
{
    int iIndex = GetEntryIndex(pcKey);
    return iIndex < 0 ? nullptr
                      : static_cast<NiShaderConstantMapEntry*>(m_kEntries.GetAt(static_cast<unsigned int>(iIndex)));
}

// Gives null both for an index past the end and for a slot emptied by RemoveEntry, so callers have
// to test the result even for an index that was once valid.
NiShaderConstantMapEntry* NiD3DShaderConstantMap::GetEntryAtIndex(unsigned int uiIndex)
{
    // The array's own pointer, without a counted copy of it on the way.
    return uiIndex < m_kEntries.GetSize() ? static_cast<NiShaderConstantMapEntry*>(m_kEntries.GetAt(uiIndex)) : nullptr;
}

// Searches from the front without regard to case and returns the first match, or -1 for a null or
// unknown key. Emptied slots and entries without a key are passed over.
int NiD3DShaderConstantMap::GetEntryIndex(const char* pcKey)
{
    if (!pcKey)
        return -1;
    for (unsigned int i = 0; i < m_kEntries.GetSize(); i++)
    {
        NiShaderConstantMapEntry* pkEntry = m_kEntries.GetAt(i);
        if (pkEntry && pkEntry->GetKey().Exists() && NiStricmp(pkEntry->GetKey(), pcKey) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Looks up the mapping for the entry's key, then sets its type, register count, mapping number
// and, for the two series constants, its data. Mapping 0 counts as unknown, and the entry is then
// left unchanged.
unsigned int NiD3DShaderConstantMap::SetupPredefinedEntry(NiShaderConstantMapEntry* pkEntry)
{
    unsigned int uiMapping = 0;
    unsigned int uiRows = 4;
    if (!LookUpPredefinedMapping(pkEntry->GetKey(), uiMapping, uiRows) || uiMapping == 0)
        return NISHADERERR_INVALIDMAPPING;
    // The old type bits are cleared first; otherwise they would mix with the new type and yield a
    // third one.
    pkEntry->SetFlags((pkEntry->GetFlags() & ~NiShaderConstantMapEntry::SCME_ATTRIB_MASK) |
                      GetPredefinedAttributeType(uiMapping, uiRows));
    // The upper 16 bits of the extra value hold the bone count. With an extra value of 0x00140000
    // there are 20 bones, so mapping 33 or 35 takes 20 * 3 = 60 registers and mapping 34 or 36
    // takes 20 * 4 = 80. Mappings outside the ranges below keep the count the entry came with.
    unsigned int uiBones = pkEntry->GetExtra() >> 16;
    if ((uiMapping >= 1 && uiMapping <= 24) || (uiMapping >= 37 && uiMapping <= 68))
        pkEntry->SetRegisterCount(uiRows);
    else if (uiMapping >= 25 && uiMapping <= 32)
        pkEntry->SetRegisterCount(4);
    else if (uiMapping == 33 || uiMapping == 35)
        pkEntry->SetRegisterCount(uiBones * 3);
    else if (uiMapping == 34 || uiMapping == 36)
        pkEntry->SetRegisterCount(uiBones * 4);
    pkEntry->SetMappingID(uiMapping);

    // The series coefficients of sine and cosine, as the programs expect them.
    static const uint32_t s_auiTaylorSin[4] = {0x3F800000u, 0xBE257EB5u, 0x3C088865u, 0xB9500C47u};
    static const uint32_t s_auiTaylorCos[4] = {0xBF000000u, 0xBD2AAAAAu, 0xBAB60B61u, 0x37D00D01u};
    // The entry is told not to copy these tables. That works because they are static and outlive
    // every entry that points to them; a local array here would leave a dangling pointer.
    if (uiMapping == 80)
        pkEntry->SetData(16, 16, s_auiTaylorSin, false);
    else if (uiMapping == 81)
        pkEntry->SetData(16, 16, s_auiTaylorCos, false);
    return NISHADERERR_OK;
}

// The object counterpart of SetupPredefinedEntry. The type bits are rewritten even when the
// mapping turns out to be unknown, so after a failure the entry should be dropped, as
// AddObjectEntry does.
unsigned int NiD3DShaderConstantMap::SetupObjectEntry(NiShaderConstantMapEntry* pkEntry)
{
    unsigned int uiMapping = LookUpObjectMapping(pkEntry->GetKey());
    pkEntry->SetFlags((pkEntry->GetFlags() & ~NiShaderConstantMapEntry::SCME_ATTRIB_MASK) |
                      GetObjectMappingAttributeType(uiMapping));
    if (uiMapping == 0)
        return NISHADERERR_INVALIDMAPPING;
    pkEntry->SetMappingID(uiMapping);
    pkEntry->SetRegisterCount(GetObjectMappingRegisterCount(uiMapping));
    return NISHADERERR_OK;
}

// The last step for values that fit in sixteen floats; arrays go through SetShaderConstantArray
// instead. Without a program it reports failure.
unsigned int NiD3DShaderConstantMap::Write(NiD3DShaderProgram* pkProgram, NiShaderConstantMapEntry* pkEntry,
                                           const float afValue[16], unsigned int uiRegCount)
{
    if (!pkProgram)
        return NISHADERERR_SETCONSTANTFAILED;
    // An entry bound to its register goes straight to the registers.
    const int iWritten = pkProgram->WriteBoundConstant(pkEntry, afValue);
    if (iWritten >= 0)
        return iWritten ? NISHADERERR_OK : NISHADERERR_SETCONSTANTFAILED;
    if (!pkProgram->SetShaderConstant(pkEntry, afValue, uiRegCount))
        return NISHADERERR_SETCONSTANTFAILED;
    return NISHADERERR_OK;
}

// Sends one entry to the setter for its kind. The entry must not be null, so emptied slots have to
// be filtered out by the caller.
unsigned int NiD3DShaderConstantMap::SetEntryConstant(NiShaderConstantMapEntry* pkEntry, const DrawContext& kContext)
{
    // An entry with neither a register nor a variable name has no place to be written to. That
    // counts as success, so it does not fail the draw.
    if (pkEntry->GetShaderRegister() == NiShaderConstantMapEntry::UNBOUND_REGISTER &&
        (!pkEntry->GetVariableName().Exists() || !*pkEntry->GetVariableName().GetString()))
        return NISHADERERR_OK;
    switch (pkEntry->GetKind())
    {
    case NiShaderConstantMapEntry::SCME_MAP_CONSTANT: return SetConstantConstant(kContext.m_pkProgram, pkEntry);
    case NiShaderConstantMapEntry::SCME_MAP_DEFINED: return SetDefinedConstant(pkEntry, kContext);
    case NiShaderConstantMapEntry::SCME_MAP_ATTRIBUTE: return SetAttributeConstant(pkEntry, kContext);
    case NiShaderConstantMapEntry::SCME_MAP_GLOBAL: return SetGlobalConstant(kContext.m_pkProgram, pkEntry);
    case NiShaderConstantMapEntry::SCME_MAP_OPERATOR: return OperatorConstant(pkEntry, kContext);
    case NiShaderConstantMapEntry::SCME_MAP_OBJECT: return SetObjectConstant(pkEntry, kContext);
    default: return NISHADERERR_INVALIDMAPPING;
    }
}

// Tells whether the planned copies still match their entries. The shared revision number moves
// when any entry changes, in this map or another, so an unchanged number answers at once and a
// changed one calls for a look at each entry.
bool NiD3DShaderConstantMap::PlanStillSays()
{
    const uint64_t uiRevisionOfAll = NiShaderConstantMapEntry::GetRevisionOfAll();
    if (uiRevisionOfAll == m_uiPlanRevisionOfAll)
        return true;
    for (const PlannedEntry& kPlanned : m_kPlan)
        if (kPlanned.m_pkEntry && !kPlanned.StillSays(*kPlanned.m_pkEntry))
            return false;
    // The change was in entries outside this plan, or made no difference to it. Storing the number
    // lets the next call take the short way again. On a mismatch it is left alone, so the answer
    // stays false until the entries are planned anew.
    m_uiPlanRevisionOfAll = uiRevisionOfAll;
    return true;
}

// Rebuilds everything derived from the entry list: one planned entry per slot at the same index,
// the masks by repeat kind, the shared effect slots and the overlap flag. Emptied slots keep their
// place, so plan indices and entry indices agree.
void NiD3DShaderConstantMap::PlanEntries()
{
    // Read before the entries are: an entry changed from here on moves it again.
    m_uiPlanRevisionOfAll = NiShaderConstantMapEntry::GetRevisionOfAll();
    m_kPlan.resize(m_kEntries.GetSize());
    for (unsigned int i = 0; i < m_kEntries.GetSize(); i++)
        m_kPlan[i] = PlanEntry(m_kEntries.GetAt(i));
    m_bPlanned = true;
    // What was remembered of the last draw referred to the old plan's entries, so it is dropped
    // along with the masks.
    m_kLastDraw = RepeatedDraw();
    m_ulRepeatable = 0;
    for (uint64_t& ulKind : m_aulRepeatOf)
        ulKind = 0;
    // Each repeat kind has a 64-bit mask with one bit per entry: if entries 0 and 5 share a kind,
    // its mask is 0x21. Entries from index 64 on have no bit and so appear in no mask.
    for (size_t i = 0; i < m_kPlan.size() && i < 64; i++)
        m_aulRepeatOf[m_kPlan[i].m_eRepeat] |= uint64_t(1) << i;
    // Object entries of one object type and index find one effect: the first keeps it for all.
    for (size_t i = 0; i < m_kPlan.size(); i++)
    {
        PlannedEntry& kPlanned = m_kPlan[i];
        kPlanned.m_usEffectSlot = static_cast<uint16_t>(i);
        if (kPlanned.m_eWrite != PLAN_OBJECT)
            continue;
        // An earlier entry qualifies only if its slot is its own index, which marks it as the
        // first of its group. If entries 2, 4 and 7 want the same object, 2 keeps slot 2, and both
        // 4 and 7 are pointed at slot 2. An entry with no earlier match keeps its own index.
        for (size_t j = 0; j < i; j++)
        {
            const PlannedEntry& kFirst = m_kPlan[j];
            if (kFirst.m_eWrite == PLAN_OBJECT && kFirst.m_usEffectSlot == j &&
                kFirst.m_eObjectType == kPlanned.m_eObjectType && kFirst.m_uiExtra == kPlanned.m_uiExtra)
            {
                kPlanned.m_usEffectSlot = static_cast<uint16_t>(j);
                break;
            }
        }
    }
    // A handful of entries: each pair's registers compared once a plan.
    m_bPlanDisjoint = m_kPlan.size() <= 64;
    for (size_t i = 0; i < m_kPlan.size() && m_bPlanDisjoint; i++)
    {
        const NiShaderConstantMapEntry* pkA = m_kPlan[i].m_pkEntry;
        for (size_t j = i + 1; pkA && j < m_kPlan.size() && m_bPlanDisjoint; j++)
        {
            const NiShaderConstantMapEntry* pkB = m_kPlan[j].m_pkEntry;
            if (!pkB)
                continue;
            // Registers are compared as half-open ranges. Four registers from 10 cover 10 to 13,
            // so a range starting at 14 is disjoint and one starting at 13 is not. The 64-bit sums
            // keep a very large register number plus a count from wrapping to a small one.
            const uint64_t ulA = pkA->GetShaderRegister(), ulB = pkB->GetShaderRegister();
            if (ulA < ulB + pkB->GetRegisterCount() && ulB < ulA + pkA->GetRegisterCount())
                m_bPlanDisjoint = false;
        }
    }
}

// Writes the value stored in the entry itself. Arrays are handed on first, as SetArrayConstant
// makes its own check of the stride.
unsigned int NiD3DShaderConstantMap::SetConstantConstant(NiD3DShaderProgram* pkProgram,
                                                         NiShaderConstantMapEntry* pkEntry)
{
    if (pkEntry->GetAttributeType() == AttribType::ATTRIB_TYPE_ARRAY)
        return SetArrayConstant(pkProgram, pkEntry, pkEntry->GetDataSource(), pkEntry->GetDataSize(),
                                pkEntry->GetDataStride());
    // The stride is the size of one component and divides the data size below, so zero has to be
    // refused: 64 bytes with a stride of 4 give the 16 components of a 4x4 matrix.
    if (pkEntry->GetDataStride() == 0)
        return NISHADERERR_UNKNOWN;
    float afValue[16];
    if (!NiD3DShaderConstantToRegisters(pkEntry->GetAttributeType(), pkEntry->GetDataSource(),
                                        pkEntry->GetDataSize() / pkEntry->GetDataStride(), pkEntry->GetDataStride(),
                                        afValue))
        return NISHADERERR_UNKNOWN;
    return Write(pkProgram, pkEntry, afValue);
}

unsigned int NiD3DShaderConstantMap::SetGlobalConstant(NiD3DShaderProgram* pkProgram, NiShaderConstantMapEntry* pkEntry)
{
    // The global's value as it is now: another map or the game may have changed it.
    const NiGlobalConstantEntry* pkGlobal = NiShaderFactory::GetGlobalShaderConstantEntry(pkEntry->GetKey());
    if (!pkGlobal || !pkGlobal->GetDataSource())
        return NISHADERERR_ENTRYNOTFOUND;
    const void* pvData = pkGlobal->GetDataSource();
    unsigned int uiSize = pkGlobal->GetDataSize();
    unsigned int uiType = pkEntry->GetAttributeType();
    // The bytes each type reads; a shorter value is not written.
    unsigned int uiNeeded = 0;
    unsigned int uiCount = 0;
    switch (uiType)
    {
    case AttribType::ATTRIB_TYPE_BOOL: uiNeeded = 1, uiCount = 1; break;
    case AttribType::ATTRIB_TYPE_UNSIGNEDINT:
    case AttribType::ATTRIB_TYPE_FLOAT: uiNeeded = 4, uiCount = 1; break;
    case AttribType::ATTRIB_TYPE_POINT2: uiNeeded = 8, uiCount = 2; break;
    case AttribType::ATTRIB_TYPE_POINT3: uiNeeded = 12, uiCount = 3; break;
    case AttribType::ATTRIB_TYPE_POINT4:
    case AttribType::ATTRIB_TYPE_COLOR: uiNeeded = 16, uiCount = 4; break;
    case AttribType::ATTRIB_TYPE_MATRIX3: uiNeeded = 36, uiCount = 9; break;
    case AttribType::ATTRIB_TYPE_MATRIX4: uiNeeded = 64, uiCount = 16; break;
    case AttribType::ATTRIB_TYPE_ARRAY:
        return SetArrayConstant(pkProgram, pkEntry, pvData, uiSize, pkEntry->GetDataStride());
    // A type that has no register layout is passed over without an error.
    default: return NISHADERERR_OK;
    }
    if (uiSize < uiNeeded)
        return NISHADERERR_UNKNOWN;
    float afValue[16];
    // The result needs no test: the pointer was checked above, and each count set by the switch is
    // one the conversion accepts.
    NiD3DShaderConstantToRegisters(uiType, pvData, uiCount, uiType == AttribType::ATTRIB_TYPE_BOOL ? 1 : 4, afValue);
    return Write(pkProgram, pkEntry, afValue);
}

// Splits one array element of uiStride bytes into registers and floats per register. A 36-byte
// element is three registers of three floats, and a 48-byte one is three registers of four. A
// stride not listed counts as a single float, so only the first four bytes of each element are
// used.
void NiD3DShaderConstantMap::GetArrayLayout(unsigned int uiStride, unsigned int& uiComponents,
                                            unsigned int& uiRegisters)
{
    switch (uiStride)
    {
    case 8: uiComponents = 2, uiRegisters = 1; break;
    case 12: uiComponents = 3, uiRegisters = 1; break;
    case 16: uiComponents = 4, uiRegisters = 1; break;
    case 32: uiComponents = 4, uiRegisters = 2; break;
    case 36: uiComponents = 3, uiRegisters = 3; break;
    case 48: uiComponents = 4, uiRegisters = 3; break;
    case 64: uiComponents = 4, uiRegisters = 4; break;
    default: uiComponents = 1, uiRegisters = 1; break;
    }
}

// Spreads elements with fewer than four floats per register into whole registers, filling the rest
// with zeros. The result lies in m_kScratch and is overwritten by the next call, so it has to be
// used before another array is packed.
const float* NiD3DShaderConstantMap::PackArrayToRegisters(const void* pvData, unsigned int uiElements,
                                                          unsigned int uiStride, unsigned int uiComponents,
                                                          unsigned int uiRegisters)
{
    // The scratch array holds at most 65534 floats; larger arrays are not repacked.
    const uint64_t ulFloats = uint64_t(uiElements) * uiRegisters * 4;
    if (ulFloats >= 0xFFFF)
        return nullptr;
    const unsigned int uiFloats = static_cast<unsigned int>(ulFloats);
    if (m_kScratch.GetAllocatedSize() < uiFloats)
        m_kScratch.SetSize(static_cast<unsigned short>(uiFloats));
    // Checked again after the resize, so that an array that did not grow is not written past its
    // end.
    if (m_kScratch.GetAllocatedSize() < uiFloats)
        return nullptr;
    float* pfOut = m_kScratch.GetBase();
    std::memset(pfOut, 0, uiFloats * sizeof(float));
    const uint8_t* pucData = static_cast<const uint8_t*>(pvData);
    // For a stride of 36, row 2 of element 1 is read from byte 36 + 2 * 12 = 60 and written to
    // float (1 * 3 + 2) * 4 = 20.
    for (unsigned int e = 0; e < uiElements; e++)
        for (unsigned int r = 0; r < uiRegisters; r++)
            std::memcpy(pfOut + (e * uiRegisters + r) * 4,
                        pucData + size_t(e) * uiStride + size_t(r) * uiComponents * sizeof(float),
                        uiComponents * sizeof(float));
    return pfOut;
}

// Writes a whole array, with uiDataSize and uiStride in bytes. Bytes left over after the last full
// element are ignored. Null data, a zero stride or a missing program is refused before the
// division.
unsigned int NiD3DShaderConstantMap::SetArrayConstant(NiD3DShaderProgram* pkProgram, NiShaderConstantMapEntry* pkEntry,
                                                      const void* pvData, unsigned int uiDataSize,
                                                      unsigned int uiStride)
{
    if (!pvData || uiStride == 0 || !pkProgram)
        return NISHADERERR_UNKNOWN;
    unsigned int uiComponents, uiRegisters;
    GetArrayLayout(uiStride, uiComponents, uiRegisters);
    unsigned int uiElements = uiDataSize / uiStride;
    const float* pfElements = static_cast<const float*>(pvData);
    // Elements made of four-float registers already have the layout the program takes and are
    // passed on without a copy.
    if (uiComponents != 4)
    {
        pfElements = PackArrayToRegisters(pvData, uiElements, uiStride, uiComponents, uiRegisters);
        if (!pfElements)
            return NISHADERERR_UNKNOWN;
    }
    if (!pkProgram->SetShaderConstantArray(pkEntry, pfElements, uiElements, uiRegisters, nullptr))
        return NISHADERERR_SETCONSTANTFAILED;
    return NISHADERERR_OK;
}

// Converts a geometry's extra data to registers, provided its class suits the type the entry asks
// for. A mismatch returns false instead of writing a guess. Float arrays may be longer than
// needed, and their leading values are used.
bool NiD3DShaderConstantMap::ExtraDataToRegisters(const NiExtraData* pkExtra, unsigned int uiType, float afOut[16])
{
    const NiFloatsExtraData* pkFloats = NiDynamicCast(NiFloatsExtraData, const_cast<NiExtraData*>(pkExtra));
    const NiColorExtraData* pkColor = NiDynamicCast(NiColorExtraData, const_cast<NiExtraData*>(pkExtra));
    const float* pfArray = pkFloats ? pkFloats->GetValue() : nullptr;
    // A missing array counts as length zero, so the length tests below also keep a null pointer
    // from being read.
    unsigned int uiArray = pkFloats && pfArray ? pkFloats->GetSize() : 0;
    switch (uiType)
    {
    case AttribType::ATTRIB_TYPE_BOOL:
        if (const NiBooleanExtraData* pkBool = NiDynamicCast(NiBooleanExtraData, const_cast<NiExtraData*>(pkExtra)))
        {
            uint8_t ucValue = pkBool->GetValue() ? 1 : 0;
            return NiD3DShaderConstantToRegisters(uiType, &ucValue, 1, 1, afOut);
        }
        return false;
    case AttribType::ATTRIB_TYPE_UNSIGNEDINT:
    case AttribType::ATTRIB_TYPE_FLOAT: {
        float fValue;
        if (const NiFloatExtraData* pkFloat = NiDynamicCast(NiFloatExtraData, const_cast<NiExtraData*>(pkExtra)))
            fValue = pkFloat->GetValue();
        else if (const NiIntegerExtraData* pkInt = NiDynamicCast(NiIntegerExtraData, const_cast<NiExtraData*>(pkExtra)))
        {
            int32_t iValue = pkInt->GetValue();
            // An integer meant for a float constant is converted by value, so 5 becomes 5.0f. For
            // an integer constant its bits are kept, since the register must hold the integer
            // itself.
            if (uiType == AttribType::ATTRIB_TYPE_FLOAT)
                fValue = static_cast<float>(iValue);
            else
                fValue = std::bit_cast<float>(iValue);
        }
        else
            return false;
        return NiD3DShaderConstantToRegisters(uiType, &fValue, 1, 4, afOut);
    }
    case AttribType::ATTRIB_TYPE_POINT2:
    case AttribType::ATTRIB_TYPE_POINT3: {
        unsigned int uiCount = uiType == AttribType::ATTRIB_TYPE_POINT2 ? 2 : 3;
        return uiArray >= uiCount && NiD3DShaderConstantToRegisters(uiType, pfArray, uiCount, 4, afOut);
    }
    // Four components can come from a float array or a color. An array that is too short, or no
    // array at all, falls through to the color test.
    case AttribType::ATTRIB_TYPE_POINT4:
        if (uiArray >= 4)
            return NiD3DShaderConstantToRegisters(uiType, pfArray, 4, 4, afOut);
        [[fallthrough]];
    case AttribType::ATTRIB_TYPE_COLOR:
        if (pkColor)
        {
            const float afColor[4] = {pkColor->GetRed(), pkColor->GetGreen(), pkColor->GetBlue(), pkColor->GetAlpha()};
            return NiD3DShaderConstantToRegisters(uiType, afColor, 4, 4, afOut);
        }
        return false;
    case AttribType::ATTRIB_TYPE_MATRIX3:
        return uiArray >= 9 && NiD3DShaderConstantToRegisters(uiType, pfArray, 9, 4, afOut);
    case AttribType::ATTRIB_TYPE_MATRIX4:
        return uiArray >= 16 && NiD3DShaderConstantToRegisters(uiType, pfArray, 16, 4, afOut);
    default: return false;
    }
}

// Finds the bytes, size and stride of an array attribute. Without extra data the entry's own
// default is returned even if it is empty, because SetArrayConstant refuses null data and a zero
// stride.
bool NiD3DShaderConstantMap::GetAttributeArrayData(const NiShaderConstantMapEntry* pkEntry, const NiExtraData* pkExtra,
                                                   const void*& pvData, unsigned int& uiDataSize,
                                                   unsigned int& uiStride)
{
    if (!pkExtra)
    {
        pvData = pkEntry->GetDataSource();
        uiDataSize = pkEntry->GetDataSize();
        uiStride = pkEntry->GetDataStride();
        return true;
    }
    // An entry without a stride is read as single four-byte values, which gives each value a
    // register of its own.
    uiStride = pkEntry->GetDataStride() ? pkEntry->GetDataStride() : 4;
    if (const NiFloatsExtraData* pkFloats = NiDynamicCast(NiFloatsExtraData, const_cast<NiExtraData*>(pkExtra)))
    {
        pvData = pkFloats->GetValue();
        uiDataSize = pkFloats->GetSize() * 4;
        return true;
    }
    if (const NiIntegersExtraData* pkInts = NiDynamicCast(NiIntegersExtraData, const_cast<NiExtraData*>(pkExtra)))
    {
        pvData = pkInts->GetValue();
        uiDataSize = pkInts->GetSize() * 4;
        return true;
    }
    return false;
}

// Writes a value taken from the geometry being drawn, so the same entry can give a different
// result for each geometry. Extra data under the entry's key comes first, and the entry's own data
// is the fallback.
unsigned int NiD3DShaderConstantMap::SetAttributeConstant(NiShaderConstantMapEntry* pkEntry,
                                                          const DrawContext& kContext)
{
    if (!kContext.m_pkGeometry)
        return NISHADERERR_UNKNOWN;
    const NiExtraData* pkExtra = kContext.m_pkGeometry->GetExtraData(pkEntry->GetKey());
    unsigned int uiType = pkEntry->GetAttributeType();
    if (uiType == AttribType::ATTRIB_TYPE_ARRAY)
    {
        const void* pvData = nullptr;
        unsigned int uiDataSize = 0, uiStride = 0;
        if (!GetAttributeArrayData(pkEntry, pkExtra, pvData, uiDataSize, uiStride))
            return NISHADERERR_UNKNOWN;
        return SetArrayConstant(kContext.m_pkProgram, pkEntry, pvData, uiDataSize, uiStride);
    }
    unsigned int uiRegCount;
    // Only the matrix types state their register count here. A type outside this list is passed
    // over without an error.
    switch (uiType)
    {
    case AttribType::ATTRIB_TYPE_MATRIX3: uiRegCount = 3; break;
    case AttribType::ATTRIB_TYPE_MATRIX4: uiRegCount = 4; break;
    case AttribType::ATTRIB_TYPE_BOOL:
    case AttribType::ATTRIB_TYPE_UNSIGNEDINT:
    case AttribType::ATTRIB_TYPE_FLOAT:
    case AttribType::ATTRIB_TYPE_POINT2:
    case AttribType::ATTRIB_TYPE_POINT3:
    case AttribType::ATTRIB_TYPE_POINT4:
    case AttribType::ATTRIB_TYPE_COLOR: uiRegCount = 0; break;
    default: return NISHADERERR_OK;
    }
    float afValue[16];
    if (pkExtra)
    {
        // Extra data of the wrong class is an error and does not fall back to the default, so a
        // mismatch shows up in the result.
        if (!ExtraDataToRegisters(pkExtra, uiType, afValue))
            return NISHADERERR_INVALIDMAPPING;
    }
    else
    {
        // The stride test has to stand before the division in the same condition. An entry with no
        // usable default reports that nothing was found, and no register is written.
        if (!pkEntry->GetDataSource() || pkEntry->GetDataStride() == 0 ||
            !NiD3DShaderConstantToRegisters(uiType, pkEntry->GetDataSource(),
                                            pkEntry->GetDataSize() / pkEntry->GetDataStride(), pkEntry->GetDataStride(),
                                            afValue))
            return NISHADERERR_ENTRYNOTFOUND;
    }
    return Write(kContext.m_pkProgram, pkEntry, afValue, uiRegCount);
}
