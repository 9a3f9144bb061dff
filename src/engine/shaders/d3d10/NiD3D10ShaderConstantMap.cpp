/*
 * Turns a list of named entries into the contents of a constant buffer. The Add methods store
 * entries in slots, a layout step gives them a register word and a size word, and Update copies
 * their values to those places. The layout comes from the program's reflection if BindToProgram
 * ran first, otherwise from packing the entries in slot order. Adding or removing an entry that
 * has a register clears m_bLayoutValid, and EnsureBuffer then lays out again. Place, both layout
 * methods and WriteEntry must agree on the format of the two words.
 */
#include "engine/shaders/d3d10/NiD3D10ShaderConstantMap.h"

#include <algorithm>
#include <cstring>

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgram.h"
#include "engine/system/NiSystem.h"

namespace
{
using Entry = NiShaderConstantMapEntry;
// Marks an entry without a place in the buffer. All bits are set, WORD_SET among them, so
// WriteEntry's own test would let it through; Update has to skip such entries first.
constexpr unsigned int CMAP_NO_REGISTER = 0xFFFFFFFFu;

// The two series the map carries as its own data, exactly these single-precision values.
constexpr float g_afCMapTaylorSin[4] = {1.0f, -0.16161616f, 0.0083333f, -0.00019841f};
constexpr float g_afCMapTaylorCos[4] = {-0.5f, -0.041666664f, -0.0013888889f, 0.000024801588f};

// Gives the attribute type for a value of that many bytes. Sizes 32 and 48 are two and three whole
// registers, as cases 12 and 13 of LayOutSequentially place them. Other sizes give 0, and the
// layout then relies on a stored footprint.
unsigned int CMapTypeForSize(unsigned int uiSize)
{
    switch (uiSize)
    {
    case 4: return NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT;
    case 8: return NiShaderAttributeDesc::ATTRIB_TYPE_POINT2;
    case 12: return NiShaderAttributeDesc::ATTRIB_TYPE_POINT3;
    case 16: return NiShaderAttributeDesc::ATTRIB_TYPE_POINT4;
    case 32: return 12;
    case 36: return NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3;
    case 48: return 13;
    case 64: return NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4;
    default: return 0;
    }
}

bool CMapIsBonePalette(const Entry* pkEntry, bool bFourRows)
{
    const char* pcKey = pkEntry->GetKey();
    if (!pcKey)
        return false;
    return bFourRows ? (NiStricmp(pcKey, "BoneMatrix4") == 0 || NiStricmp(pcKey, "SkinBoneMatrix4") == 0)
                     : (NiStricmp(pcKey, "BoneMatrix3") == 0 || NiStricmp(pcKey, "SkinBoneMatrix3") == 0);
}
} // namespace

// ---- the packing rule ----
void NiD3D10ShaderConstantMap::Placement::Place(unsigned int uiWhole, unsigned int uiComponents, bool bRowFlag,
                                                uint32_t& uiRegisterWord, uint32_t& uiSizeWord)
{
    // A value with whole registers starts on a fresh register, and a smaller one moves on if it
    // would cross a register's end. After two components, a three-component value would end at 5,
    // so it goes to the next register; after a single float it ends at 4 and stays.
    if ((uiWhole > 0 && m_uiComponent > 0) || m_uiComponent + uiComponents > 4)
    {
        m_uiComponent = 0;
        m_uiRegister++;
    }
    const unsigned int uiStart = m_uiRegister, uiStartComponent = m_uiComponent;
    unsigned int uiEnd = m_uiRegister + uiWhole;
    unsigned int uiEndComponent = m_uiComponent + uiComponents;
    while (uiEndComponent > 4)
    {
        uiEndComponent -= 4;
        uiEnd++;
    }
    uiRegisterWord = (uiStart & 0xFFFFu) | (uiStartComponent << 24) | WORD_SET;
    uiSizeWord = MakeWord(uiEnd - uiStart, uiEndComponent - uiStartComponent, bRowFlag);
    // A full register moves the cursor to the start of the next one, so m_uiComponent stays
    // between 0 and 3.
    if (uiEndComponent == 4)
    {
        m_uiRegister = uiEnd + 1;
        m_uiComponent = 0;
    }
    else
    {
        m_uiRegister = uiEnd;
        m_uiComponent = uiEndComponent;
    }
}

// Starts each element on a fresh register. The size word adds up the whole registers but keeps the
// trailing components of the last element alone. Three elements of 2 registers and 3 components,
// placed from register 0, occupy registers 0 to 8, yet the word says 6 registers and 3 components.
// WriteEntry relies on this when it works out the rows per element.
void NiD3D10ShaderConstantMap::Placement::PlaceArray(unsigned int uiCount, unsigned int uiWhole,
                                                     unsigned int uiComponents, bool bRowFlag, uint32_t& uiRegisterWord,
                                                     uint32_t& uiSizeWord)
{
    unsigned int uiTotalWhole = 0;
    uint32_t uiFirst = 0, uiLastSize = MakeWord(0, 0, bRowFlag);
    for (unsigned int i = 0; i < uiCount; i++)
    {
        if (m_uiComponent > 0)
        {
            m_uiComponent = 0;
            m_uiRegister++;
        }
        uint32_t uiRegister = 0, uiSize = 0;
        Place(uiWhole, uiComponents, bRowFlag, uiRegister, uiSize);
        if (i == 0)
            uiFirst = uiRegister;
        uiTotalWhole += WordRegisters(uiSize);
        uiLastSize = uiSize;
    }
    if (uiCount == 0)
        uiFirst = (m_uiRegister & 0xFFFFu) | (m_uiComponent << 24) | WORD_SET;
    uiRegisterWord = uiFirst;
    uiSizeWord = MakeWord(uiTotalWhole, WordComponents(uiLastSize), WordRowFlag(uiLastSize));
}

// ---- entries ----
NiD3D10ShaderConstantMap::NiD3D10ShaderConstantMap(NiGPUProgram::ProgramType eType) : NiShaderConstantMap(eType)
{}

// Gives back the registration that AddGlobalEntry made for each global entry still held.
NiD3D10ShaderConstantMap::~NiD3D10ShaderConstantMap()
{
    for (const Slot& kSlot : m_kEntries)
        if (kSlot.m_spEntry && kSlot.m_spEntry->GetKind() == Entry::SCME_MAP_GLOBAL)
            NiShaderFactory::ReleaseGlobalShaderConstant(kSlot.m_spEntry->GetKey());
}

// Reuses the first slot emptied by RemoveEntry before growing the list, so other entries keep
// their indices. A reused slot also puts the new entry at that point of the sequential layout.
unsigned int NiD3D10ShaderConstantMap::InsertEntry(NiShaderConstantMapEntry* pkEntry)
{
    NiShaderConstantMapEntryPtr spEntry = pkEntry;
    auto kFree = std::find_if(m_kEntries.begin(), m_kEntries.end(), [](const Slot& k) { return !k.m_spEntry; });
    if (kFree != m_kEntries.end())
        *kFree = Slot{spEntry, false};
    else
        m_kEntries.push_back(Slot{spEntry, false});
    if (pkEntry->GetShaderRegister() != CMAP_NO_REGISTER)
        m_bLayoutValid = false;
    return NISHADERERR_OK;
}

// A key is refused as a duplicate only when the held entry has the same extra value and flags too.
// Otherwise a second entry with that key can be stored, and GetEntryIndex then finds the one in
// the lower slot.
unsigned int NiD3D10ShaderConstantMap::AddEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                unsigned int uiRegisterWord, unsigned int uiSizeWord,
                                                const char* pcVariableName, unsigned int uiDataSize,
                                                unsigned int uiDataStride, const void* pvData, bool bCopy)
{
    const NiShaderConstantMapEntry* pkHeld = GetEntry(pcKey);
    if (pkHeld && pkHeld->GetExtra() == uiExtra && pkHeld->GetFlags() == uiFlags)
        return NISHADERERR_DUPLICATEENTRYKEY;
    switch (uiFlags & Entry::SCME_MAP_MASK)
    {
    case Entry::SCME_MAP_CONSTANT:
        return AddConstantEntry(pcKey, uiFlags, uiExtra, uiRegisterWord, uiSizeWord, pcVariableName, uiDataSize,
                                uiDataStride, pvData, bCopy);
    case Entry::SCME_MAP_DEFINED: return AddPredefinedEntry(pcKey, uiExtra, uiRegisterWord, pcVariableName);
    case Entry::SCME_MAP_ATTRIBUTE:
        return AddAttributeEntry(pcKey, uiFlags, uiExtra, uiRegisterWord, uiSizeWord, pcVariableName, uiDataSize,
                                 uiDataStride, pvData, bCopy);
    case Entry::SCME_MAP_GLOBAL:
        return AddGlobalEntry(pcKey, uiFlags, uiExtra, uiRegisterWord, uiSizeWord, pcVariableName, uiDataSize,
                              uiDataStride, pvData, bCopy);
    case Entry::SCME_MAP_OPERATOR:
        return AddOperatorEntry(pcKey, uiFlags, uiExtra, uiRegisterWord, uiSizeWord, pcVariableName);
    case Entry::SCME_MAP_OBJECT:
        return AddObjectEntry(pcKey, uiRegisterWord, pcVariableName, uiExtra, Entry::GetObjectType(uiFlags));
    default: return NISHADERERR_INVALIDMAPPING;
    }
}

// An unknown key or a mapping of 0 gives NISHADERERR_INVALIDMAPPING and stores nothing. The
// attribute type follows from the mapping and its row count, not from the caller, and the size
// word is 0 until a layout fills it in.
unsigned int NiD3D10ShaderConstantMap::AddPredefinedEntry(const char* pcKey, unsigned int uiExtra,
                                                          unsigned int uiRegisterWord, const char* pcVariableName)
{
    unsigned int uiMapping = 0, uiRows = 4;
    if (!pcKey || !LookUpPredefinedMapping(pcKey, uiMapping, uiRows) || uiMapping == 0)
        return NISHADERERR_INVALIDMAPPING;
    const unsigned int uiType = GetPredefinedAttributeType(uiMapping, uiRows);
    NiShaderConstantMapEntryPtr spEntry =
        new NiShaderConstantMapEntry(pcKey, Entry::SCME_MAP_DEFINED | (uiType & Entry::SCME_ATTRIB_MASK), uiExtra,
                                     uiRegisterWord, 0, pcVariableName);
    spEntry->SetMappingID(uiMapping);
    if (NiStricmp(pcKey, "TaylorSin") == 0)
        spEntry->SetData(16, 16, g_afCMapTaylorSin, true);
    else if (NiStricmp(pcKey, "TaylorCos") == 0)
        spEntry->SetData(16, 16, g_afCMapTaylorCos, true);
    return InsertEntry(spEntry);
}

unsigned int NiD3D10ShaderConstantMap::AddAttributeEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                         unsigned int uiRegisterWord, unsigned int uiSizeWord,
                                                         const char* pcVariableName, unsigned int uiDataSize,
                                                         unsigned int uiDataStride, const void* pvData, bool bCopy)
{
    NiShaderConstantMapEntryPtr spEntry =
        new NiShaderConstantMapEntry(pcKey, Entry::SCME_MAP_ATTRIBUTE | (uiFlags & ~Entry::SCME_MAP_MASK), uiExtra,
                                     uiRegisterWord, uiSizeWord, pcVariableName);
    if (pvData)
        spEntry->SetData(uiDataSize, uiDataStride, pvData, bCopy);
    return InsertEntry(spEntry);
}

// A constant that comes with a register gets its type from its byte size, whatever type the flags
// named. One without a register keeps the caller's type.
unsigned int NiD3D10ShaderConstantMap::AddConstantEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                        unsigned int uiRegisterWord, unsigned int uiSizeWord,
                                                        const char* pcVariableName, unsigned int uiDataSize,
                                                        unsigned int uiDataStride, const void* pvData, bool bCopy)
{
    unsigned int uiEntryFlags = Entry::SCME_MAP_CONSTANT | (uiFlags & ~Entry::SCME_MAP_MASK);
    const bool bPlaced = uiRegisterWord != CMAP_NO_REGISTER;
    if (bPlaced)
        uiEntryFlags = (uiEntryFlags & ~Entry::SCME_ATTRIB_MASK) | CMapTypeForSize(uiDataSize);
    NiShaderConstantMapEntryPtr spEntry =
        new NiShaderConstantMapEntry(pcKey, uiEntryFlags, uiExtra, uiRegisterWord, uiSizeWord, pcVariableName);
    // Stores a footprint for single floats and for sizes that have no type. Twenty bytes give 20 /
    // 16 = 1 whole register and (20 / 4) % 4 = 1 component. Case 0 of LayOutSequentially reads the
    // word back as a packed size because the hookup is marked valid here. The temporary Placement
    // starts at register 0, so its register word is dropped.
    if (bPlaced && (uiDataSize == 4 || CMapTypeForSize(uiDataSize) == 0))
    {
        Placement kFootprint;
        uint32_t uiRegister = 0, uiSize = 0;
        kFootprint.Place(uiDataSize / 16, (uiDataSize / 4) % 4, true, uiRegister, uiSize);
        spEntry->SetRegisterCount(uiSize);
        spEntry->SetVariableHookupValid(true);
    }
    spEntry->SetData(uiDataSize, uiDataStride, pvData, bCopy);
    return InsertEntry(spEntry);
}

// The entry is registered with the factory after it has been inserted, using its own data source.
// RemoveEntry and the destructor undo this, so a global entry must leave the map by one of those
// two ways.
unsigned int NiD3D10ShaderConstantMap::AddGlobalEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                      unsigned int uiRegisterWord, unsigned int uiSizeWord,
                                                      const char* pcVariableName, unsigned int uiDataSize,
                                                      unsigned int uiDataStride, const void* pvData, bool bCopy)
{
    NiShaderConstantMapEntryPtr spEntry =
        new NiShaderConstantMapEntry(pcKey, Entry::SCME_MAP_GLOBAL | (uiFlags & ~Entry::SCME_MAP_MASK), uiExtra,
                                     uiRegisterWord, uiSizeWord, pcVariableName);
    spEntry->SetData(uiDataSize, uiDataStride, pvData, bCopy);
    const unsigned int uiResult = InsertEntry(spEntry);
    if (uiResult == NISHADERERR_OK)
        NiShaderFactory::RegisterGlobalShaderConstant(pcKey, spEntry->GetAttributeType(), uiDataSize,
                                                      spEntry->GetDataSource());
    return uiResult;
}

// Stores no value: WriteEntry asks GetEntryValue for the result whenever the buffer is filled.
unsigned int NiD3D10ShaderConstantMap::AddOperatorEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                        unsigned int uiRegisterWord, unsigned int uiSizeWord,
                                                        const char* pcVariableName)
{
    NiShaderConstantMapEntryPtr spEntry =
        new NiShaderConstantMapEntry(pcKey, Entry::SCME_MAP_OPERATOR | (uiFlags & ~Entry::SCME_MAP_MASK), uiExtra,
                                     uiRegisterWord, uiSizeWord, pcVariableName);
    return InsertEntry(spEntry);
}

unsigned int NiD3D10ShaderConstantMap::AddObjectEntry(const char* pcKey, unsigned int uiRegisterWord,
                                                      const char* pcVariableName, unsigned int uiExtra,
                                                      unsigned int uiObjectType)
{
    unsigned int uiMapping = 0;
    if (!pcKey || !LookUpObjectMapping(pcKey, uiMapping) || uiMapping == 0)
        return NISHADERERR_INVALIDMAPPING;
    // Mapping numbers above 30 share the type of 30. The clamp affects just the type; SetMappingID
    // below stores the real number.
    const unsigned int uiType = GetObjectMappingAttributeType(std::min(uiMapping, 30u));
    const unsigned int uiFlags = Entry::SCME_MAP_OBJECT | (uiType & Entry::SCME_ATTRIB_MASK) |
                                 Entry::GetObjectFlags(static_cast<Entry::ObjectType>(uiObjectType));
    NiShaderConstantMapEntryPtr spEntry =
        new NiShaderConstantMapEntry(pcKey, uiFlags, uiExtra, uiRegisterWord, 0, pcVariableName);
    spEntry->SetMappingID(uiMapping);
    return InsertEntry(spEntry);
}

unsigned int NiD3D10ShaderConstantMap::RemoveEntry(const char* pcKey)
{
    const int iIndex = GetEntryIndex(pcKey);
    if (iIndex < 0)
        return NISHADERERR_ENTRYNOTFOUND;
    Slot& kSlot = m_kEntries[static_cast<unsigned int>(iIndex)];
    // Must happen before the slot is cleared, because the key is read from the entry.
    if (kSlot.m_spEntry->GetKind() == Entry::SCME_MAP_GLOBAL)
        NiShaderFactory::ReleaseGlobalShaderConstant(kSlot.m_spEntry->GetKey());
    if (kSlot.m_spEntry->GetShaderRegister() != CMAP_NO_REGISTER)
        m_bLayoutValid = false;
    // The slot stays, empty, so that the indices operator entries hold do not move.
    kSlot = Slot{};
    return NISHADERERR_OK;
}

// Returns the lowest slot holding the key, or -1 for a null or unknown key. The comparison is
// case-sensitive, unlike those for the bone palette and series names.
int NiD3D10ShaderConstantMap::GetEntryIndex(const char* pcKey) const
{
    if (!pcKey)
        return -1;
    for (unsigned int i = 0; i < m_kEntries.size(); i++)
    {
        const NiShaderConstantMapEntry* pkEntry = m_kEntries[i].m_spEntry;
        if (pkEntry && pkEntry->GetKey().Exists() && std::strcmp(pkEntry->GetKey(), pcKey) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

NiShaderConstantMapEntry* NiD3D10ShaderConstantMap::GetEntry(const char* pcKey) const
{
    const int iIndex = GetEntryIndex(pcKey);
    return iIndex < 0 ? nullptr : m_kEntries[static_cast<unsigned int>(iIndex)].m_spEntry;
}

NiShaderConstantMapEntry* NiD3D10ShaderConstantMap::GetEntryAtIndex(unsigned int uiIndex) const
{
    return uiIndex < m_kEntries.size() ? m_kEntries[uiIndex].m_spEntry : nullptr;
}

// Finds the entry by address, not by key. The flag is set by LayOutFromReflection for column-major
// float matrices; an entry that is not in this map gives false.
bool NiD3D10ShaderConstantMap::IsEntryTransposed(const NiShaderConstantMapEntry* pkEntry) const
{
    for (const Slot& kSlot : m_kEntries)
        if (kSlot.m_spEntry == pkEntry)
            return kSlot.m_bTransposed;
    return false;
}

// ---- layout ----
unsigned int NiD3D10ShaderConstantMap::LayOutSequentially()
{
    Placement kPlace;
    for (Slot& kSlot : m_kEntries)
    {
        NiShaderConstantMapEntry* pkEntry = kSlot.m_spEntry;
        if (!pkEntry)
            continue;
        const char* pcVariable = pkEntry->GetVariableName();
        // With neither a register nor a variable name an entry takes no room in the buffer. A name
        // alone is enough to get a place.
        if (pkEntry->GetShaderRegister() == CMAP_NO_REGISTER && (!pcVariable || !*pcVariable))
            continue;
        uint32_t uiRegister = 0, uiSize = 0;
        const bool bAttribute = pkEntry->GetKind() == Entry::SCME_MAP_ATTRIBUTE;
        // The upper 16 bits of the extra value are the number of bones a palette has room for;
        // WriteEntry applies the same limit.
        const unsigned int uiBones = pkEntry->GetExtra() >> 16;
        switch (pkEntry->GetAttributeType())
        {
        // Type 0 has no size of its own. With a valid hookup the stored word is a packed size,
        // from AddConstantEntry or an earlier layout; otherwise its low 16 bits are taken as a
        // count of whole registers.
        case 0: {
            const uint32_t uiFoot = pkEntry->GetRegisterCount();
            if (pkEntry->IsVariableHookupValid())
                kPlace.Place(WordRegisters(uiFoot), WordComponents(uiFoot), WordRowFlag(uiFoot), uiRegister, uiSize);
            else
                kPlace.Place(uiFoot & 0xFFFFu, 0, true, uiRegister, uiSize);
            break;
        }
        case 1:
        case 3:
        case 4: kPlace.Place(0, 1, true, uiRegister, uiSize); break;
        case 5: kPlace.Place(0, 2, true, uiRegister, uiSize); break;
        case 6: kPlace.Place(0, 3, true, uiRegister, uiSize); break;
        case 7:
        case 10: kPlace.Place(1, 0, true, uiRegister, uiSize); break;
        // A palette takes three registers for each bone. An attribute takes three full registers,
        // so WriteEntry reads four floats a row for it. Other values have rows of three floats
        // with the row flag off, and leave the last component of the third register free.
        case 8:
            if (CMapIsBonePalette(pkEntry, false))
                kPlace.PlaceArray(uiBones, 3, 0, false, uiRegister, uiSize);
            else if (bAttribute)
                kPlace.Place(3, 0, true, uiRegister, uiSize);
            else
                kPlace.Place(2, 3, false, uiRegister, uiSize);
            break;
        case 9:
            if (CMapIsBonePalette(pkEntry, true))
                kPlace.PlaceArray(uiBones, 4, 0, true, uiRegister, uiSize);
            else
                kPlace.Place(4, 0, true, uiRegister, uiSize);
            break;
        case 12: kPlace.Place(2, 0, true, uiRegister, uiSize); break;
        case 13: kPlace.Place(3, 0, true, uiRegister, uiSize); break;
        // A stride of 0 gives no elements. A stride of 36 bytes is 9 floats, placed as three rows
        // of three, so 108 bytes make three such elements. Other strides split into whole
        // registers and a rest: 12 bytes are 3 floats, so 0 registers and 3 components.
        case 14: {
            const unsigned int uiStride = pkEntry->GetDataStride();
            const unsigned int uiCount = uiStride ? pkEntry->GetDataSize() / uiStride : 0;
            const unsigned int uiFloats = uiStride / 4;
            if (uiFloats == 9)
                kPlace.PlaceArray(uiCount, 2, 3, false, uiRegister, uiSize);
            else
                kPlace.PlaceArray(uiCount, uiFloats / 4, uiFloats % 4, true, uiRegister, uiSize);
            break;
        }
        default: continue; // no register value
        }
        pkEntry->SetShaderRegister(uiRegister);
        pkEntry->SetRegisterCount(uiSize);
        pkEntry->SetVariableHookupValid(true);
        kSlot.m_bTransposed = false;
    }
    return kPlace.UsedBytes();
}

// Takes the places from the compiled program's own description of the buffer. Each held entry must
// be found there with an accepted type, or the result is 0 and EnsureBuffer fails. Entries handled
// before that keep their new words, but the layout is not marked valid. The size returned is that
// of the whole buffer, including variables that no entry fills.
unsigned int NiD3D10ShaderConstantMap::LayOutFromReflection(ID3D10ShaderReflectionConstantBuffer* pkBuffer)
{
    D3D10_SHADER_BUFFER_DESC kBufferDesc = {};
    if (FAILED(pkBuffer->GetDesc(&kBufferDesc)) || kBufferDesc.Type != D3D10_CT_CBUFFER)
        return 0;
    for (Slot& kSlot : m_kEntries)
    {
        NiShaderConstantMapEntry* pkEntry = kSlot.m_spEntry;
        if (!pkEntry)
            continue;
        const char* pcName = pkEntry->GetVariableName();
        if (!pcName || !*pcName)
            pcName = pkEntry->GetKey();
        ID3D10ShaderReflectionVariable* pkVariable = pcName ? pkBuffer->GetVariableByName(pcName) : nullptr;
        D3D10_SHADER_VARIABLE_DESC kVarDesc = {};
        D3D10_SHADER_TYPE_DESC kTypeDesc = {};
        ID3D10ShaderReflectionType* pkType = pkVariable ? pkVariable->GetType() : nullptr;
        // For an unknown name Direct3D reflection can return an object whose GetDesc fails, so the
        // results are tested as well as the pointers.
        if (!pkVariable || FAILED(pkVariable->GetDesc(&kVarDesc)) || !pkType || FAILED(pkType->GetDesc(&kTypeDesc)))
            return 0;
        bool bRowFlag = true;
        bool bTransposed = false;
        // Row-major matrices with fewer than four columns turn the row flag off, so WriteEntry
        // reads their rows tightly packed. Of the types other than float, just a single scalar is
        // accepted.
        if (kTypeDesc.Type == D3D10_SVT_FLOAT)
        {
            if (kTypeDesc.Class == D3D10_SVC_MATRIX_ROWS)
                bRowFlag = kTypeDesc.Columns == 4;
            else if (kTypeDesc.Class == D3D10_SVC_MATRIX_COLUMNS)
                bTransposed = true;
        }
        else if (kTypeDesc.Class != D3D10_SVC_SCALAR || kTypeDesc.Elements > 1)
            return 0;
        // The size is the end minus the start, counted in components, with a borrow. For 8 bytes
        // at offset 8 the end is component 4, which gives 1 - 0 registers and 0 - 2 components;
        // the borrow turns that into 0 registers and 2 components.
        const unsigned int uiOffset = kVarDesc.StartOffset;
        const unsigned int uiEnd = (uiOffset + kVarDesc.Size) / 4;
        const unsigned int uiStartRegister = uiOffset / 16, uiStartComponent = (uiOffset / 4) % 4;
        int iWhole = static_cast<int>(uiEnd / 4) - static_cast<int>(uiStartRegister);
        int iComponents = static_cast<int>(uiEnd % 4) - static_cast<int>(uiStartComponent);
        if (iComponents < 0)
        {
            iComponents += 4;
            iWhole -= 1;
        }
        pkEntry->SetShaderRegister((uiStartRegister & 0xFFFFu) | (uiStartComponent << 24) | WORD_SET);
        pkEntry->SetRegisterCount(
            MakeWord(static_cast<unsigned int>(std::max(iWhole, 0)), static_cast<unsigned int>(iComponents), bRowFlag));
        pkEntry->SetVariableHookupValid(true);
        kSlot.m_bTransposed = bTransposed;
    }
    return kBufferDesc.Size;
}

// With a valid layout this returns at once and looks at neither argument. The flag is set after
// everything has succeeded, so a failed attempt is repeated on the next call.
bool NiD3D10ShaderConstantMap::EnsureBuffer(ID3D10ShaderReflectionConstantBuffer* pkBuffer, int iSlot)
{
    if (m_bLayoutValid)
        return true;
    const unsigned int uiSize = pkBuffer ? LayOutFromReflection(pkBuffer) : LayOutSequentially();
    // From reflection a size of 0 means failure; from the sequential layout it just means that no
    // entry needs a buffer.
    if (pkBuffer && uiSize == 0)
        return false;
    // Direct3D 10 requires constant buffer sizes in multiples of 16 bytes: 20 becomes (20 + 15) &
    // ~15 = 32.
    const unsigned int uiRounded = (uiSize + 15u) & ~15u;
    if (m_spConstantData)
    {
        NiD3D10DataStream* pkStream = m_spConstantData->GetDataStream();
        if (!pkStream || (pkStream->GetSize() < uiRounded && !pkStream->Resize(uiRounded)))
            return false;
    }
    else if (uiRounded > 0 && !NiD3D10ShaderConstantData::Create(
                                  uiRounded, NiD3D10DataStream::ACCESS_CPU_WRITE_FREQUENT, m_spConstantData))
        return false;
    m_bLayoutValid = true;
    if (m_spConstantData)
        m_spConstantData->SetBufferIndex(pkBuffer ? iSlot : -1);
    return true;
}

// Has to run before the first Update, which otherwise packs the entries in slot order and marks
// that layout valid. The index of the buffer within the program's reflection becomes the slot kept
// with the constant data.
bool NiD3D10ShaderConstantMap::BindToProgram(NiD3D10ShaderProgram* pkProgram)
{
    ID3D10ShaderReflection* pkReflection = pkProgram ? pkProgram->GetReflection() : nullptr;
    if (!pkReflection)
        return false;
    // HLSL puts constants declared outside a cbuffer into a buffer of this name.
    const char* pcName = m_kBufferName.Exists() && *static_cast<const char*>(m_kBufferName)
                             ? static_cast<const char*>(m_kBufferName)
                             : "$Globals";
    ID3D10ShaderReflectionConstantBuffer* pkBuffer = pkReflection->GetConstantBufferByName(pcName);
    D3D10_SHADER_BUFFER_DESC kDesc = {};
    if (!pkBuffer || FAILED(pkBuffer->GetDesc(&kDesc)))
        return false;
    D3D10_SHADER_DESC kShaderDesc = {};
    if (FAILED(pkReflection->GetDesc(&kShaderDesc)))
        return false;
    for (unsigned int i = 0; i < kShaderDesc.ConstantBuffers; i++)
        if (pkReflection->GetConstantBufferByIndex(i) == pkBuffer)
            return EnsureBuffer(pkBuffer, static_cast<int>(i));
    return false;
}

// ---- writing ----
bool NiD3D10ShaderConstantMap::WriteEntry(const Slot& kSlot, const UpdateContext& kContext, float* pfBuffer,
                                          unsigned int uiBufferFloats)
{
    const NiShaderConstantMapEntry* pkEntry = kSlot.m_spEntry;
    const uint32_t uiRegisterWord = pkEntry->GetShaderRegister();
    const uint32_t uiSizeWord = pkEntry->GetRegisterCount();
    if (!(uiRegisterWord & WORD_SET) || !(uiSizeWord & WORD_SET))
        return false;
    float afScratch[16];
    const float* pfSource = nullptr;
    unsigned int uiSourceFloats = 0;
    // Constants and globals are read straight from the entry's data. The other kinds get their
    // value from GetEntryValue, with afScratch as room for up to 16 floats, one 4x4 matrix.
    switch (pkEntry->GetKind())
    {
    case Entry::SCME_MAP_CONSTANT:
    case Entry::SCME_MAP_GLOBAL:
        pfSource = static_cast<const float*>(pkEntry->GetDataSource());
        uiSourceFloats = pkEntry->GetDataSize() / 4;
        break;
    case Entry::SCME_MAP_DEFINED:
    case Entry::SCME_MAP_ATTRIBUTE:
    case Entry::SCME_MAP_OPERATOR:
    case Entry::SCME_MAP_OBJECT: pfSource = GetEntryValue(pkEntry, kContext, afScratch, uiSourceFloats); break;
    default: return false;
    }
    if (!pfSource)
        return false;

    // Unpacks the size word into rows and their width. Two registers and 3 components give 3 rows
    // of width 3; 4 registers and no rest give 4 rows of width 4. The start is a float index,
    // register * 4 + component.
    const unsigned int uiWhole = WordRegisters(uiSizeWord), uiTrailing = WordComponents(uiSizeWord);
    const bool bRowFlag = uiTrailing == 0 || WordRowFlag(uiSizeWord);
    const unsigned int uiRows = uiWhole + (uiTrailing > 0 ? 1 : 0);
    const unsigned int uiWidth = uiTrailing == 0 ? 4 : uiTrailing;
    const unsigned int uiStart = WordRegisters(uiRegisterWord) * 4 + WordComponents(uiRegisterWord);

    // Bone palettes with a partition: that partition's bones, in its order.
    const unsigned int uiMapping = pkEntry->GetMappingID();
    const bool bPalette = pkEntry->GetKind() == Entry::SCME_MAP_DEFINED && uiMapping >= 33 && uiMapping <= 36;
    unsigned int uiElements = 1, uiElementRows = uiRows;
    const unsigned short* pusBones = nullptr;
    // Bones are picked from the source by the partition's list and written one after another. If
    // the first listed bone is 7 and a bone has 3 rows, reading starts at float 7 * 12 = 84 while
    // writing starts at the palette's first register. Bones beyond the palette's room are left
    // out, and without a list nothing is written, which still counts as success.
    if (bPalette && kContext.m_pkPartition)
    {
        uiElementRows = (uiMapping == 33 || uiMapping == 35) ? 3 : 4;
        uiElements = std::min<unsigned int>(kContext.m_pkPartition->m_usBones, pkEntry->GetExtra() >> 16);
        pusBones = kContext.m_pkPartition->m_pusBones;
        if (!pusBones)
            uiElements = 0;
    }
    else if (pkEntry->GetAttributeType() == NiShaderAttributeDesc::ATTRIB_TYPE_ARRAY && pkEntry->GetDataStride())
    {
        // Rounding up recovers the rows per element from PlaceArray's sum: three elements with 6
        // registers and 3 components have 7 rows, and (7 + 2) / 3 = 3.
        uiElements = pkEntry->GetDataSize() / pkEntry->GetDataStride();
        uiElementRows = uiElements ? (uiRows + uiElements - 1) / uiElements : 0;
    }
    const unsigned int uiElementFloats = uiElementRows * uiWidth;
    unsigned int uiDest = uiStart;
    for (unsigned int e = 0; e < uiElements; e++)
    {
        const unsigned int uiSourceIndex = pusBones ? pusBones[e] : e;
        size_t uiFrom = size_t(uiSourceIndex) * uiElementFloats;
        for (unsigned int r = 0; r < uiElementRows; r++)
        {
            const bool bLastRow = (e + 1 == uiElements) && (r + 1 == uiElementRows);
            // The last row stops at its real width, because another value may share its register.
            // With the row flag off the source advances by the width while the destination
            // advances by a register, so 9 packed floats spread over three registers.
            const unsigned int uiCopy = (bRowFlag && !bLastRow) ? 4 : uiWidth;
            // Neither the value nor the buffer is read or written past its end.
            if (uiFrom + uiCopy > uiSourceFloats || uiDest + uiCopy > uiBufferFloats)
                return false;
            std::memcpy(pfBuffer + uiDest, pfSource + uiFrom, uiCopy * 4);
            uiDest += 4;
            uiFrom += uiCopy;
        }
    }
    return true;
}

// Returns 0 on success and 1 if the buffer could not be prepared or an entry could not be written.
// The EnsureBuffer call does nothing after a successful BindToProgram; otherwise it lays the
// entries out in slot order.
unsigned int NiD3D10ShaderConstantMap::Update(const UpdateContext& kContext)
{
    if (!EnsureBuffer(nullptr, -1))
        return 1;
    if (m_kEntries.empty())
        return 0;
    NiD3D10DataStream* pkStream = m_spConstantData ? m_spConstantData->GetDataStream() : nullptr;
    void* pvData = pkStream ? pkStream->Lock(NiD3D10DataStream::LOCK_WRITE) : nullptr;
    if (!pvData)
        return 1;
    const unsigned int uiFloats = pkStream->GetSize() / 4;
    bool bAll = true;
    for (const Slot& kSlot : m_kEntries)
    {
        if (!kSlot.m_spEntry || kSlot.m_spEntry->GetShaderRegister() == CMAP_NO_REGISTER)
            continue;
        // A failed entry does not end the loop: the others are still written and the stream is
        // still unlocked, and the failure shows in the result.
        if (!WriteEntry(kSlot, kContext, static_cast<float*>(pvData), uiFloats))
            bAll = false;
    }
    pkStream->Unlock();
    return bAll ? 0 : 1;
}
