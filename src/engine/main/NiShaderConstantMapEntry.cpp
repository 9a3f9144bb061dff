/*
 * Holds the fields and optional data block of one shader constant, and translates attribute and
 * object types to and from bits of the flags word. SetData and FreeData keep the data pointer and
 * its ownership flag in step. The translations read file-level tables shared by all entries, so
 * InitConversionTables has to run first; until then they give 0 or OT_UNDEFINED.
 */
#include "engine/main/NiShaderConstantMapEntry.h"

#include <cstring>

NiShaderConstantMapEntry::NiShaderConstantMapEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                   unsigned int uiShaderRegister, unsigned int uiRegisterCount,
                                                   const char* pcVariableName)
    : m_kKey(pcKey),
      m_uiFlags(uiFlags),
      m_uiExtra(uiExtra),
      m_uiShaderRegister(uiShaderRegister),
      m_uiRegisterCount(uiRegisterCount),
      m_kVariableName(pcVariableName)
{}

NiShaderConstantMapEntry::~NiShaderConstantMapEntry()
{
    FreeData();
}

void NiShaderConstantMapEntry::FreeData()
{
    // Only a copy made by SetData is released; a borrowed pointer is just forgotten. Clearing both
    // fields afterwards makes a repeated call harmless.
    if (m_bOwnData)
        NiMemFree(m_pvDataSource);
    m_pvDataSource = nullptr;
    m_bOwnData = false;
}

void NiShaderConstantMapEntry::SetData(unsigned int uiSize, unsigned int uiStride, const void* pvSource, bool bCopy)
{
    void* pvNew = const_cast<void*>(pvSource);
    if (bCopy && pvSource && uiSize)
    {
        pvNew = NiMemAlloc(uiSize);
        std::memcpy(pvNew, pvSource, uiSize);
    }
    // The old block goes only after the copy is made, so with bCopy the source may lie inside the
    // data the entry already owns.
    FreeData();
    m_uiDataSize = uiSize;
    m_uiDataStride = uiStride;
    m_pvDataSource = pvNew;
    // A copy requested of null or of zero bytes allocates nothing: the pointer is kept as given
    // and must not be freed here.
    m_bOwnData = bCopy && pvSource && uiSize;
}

namespace
{
// Attribute types and object types 0-14 in both directions. The encoding is the identity in
// this system; the tables keep it replaceable.
constexpr unsigned int CONSTANT_MAP_ENTRY_TABLE_SIZE = 15;
uint8_t g_aucAttribTypeToFlag[CONSTANT_MAP_ENTRY_TABLE_SIZE];
uint32_t g_auiFlagToAttribType[CONSTANT_MAP_ENTRY_TABLE_SIZE];
uint16_t g_ausObjectTypeToFlag[CONSTANT_MAP_ENTRY_TABLE_SIZE];
uint32_t g_auiFlagToObjectType[CONSTANT_MAP_ENTRY_TABLE_SIZE];
bool g_bAttribTablesBuilt = false;
bool g_bObjectTablesBuilt = false;
} // namespace

void NiShaderConstantMapEntry::InitConversionTables()
{
    for (unsigned int t = 0; t < CONSTANT_MAP_ENTRY_TABLE_SIZE; t++)
    {
        g_aucAttribTypeToFlag[t] = static_cast<uint8_t>(t);
        g_auiFlagToAttribType[t] = t;
    }
    g_bAttribTablesBuilt = true;
    for (unsigned int t = 0; t < CONSTANT_MAP_ENTRY_TABLE_SIZE; t++)
    {
        // Stored already shifted, ready to be combined with other flags: type 4 (spot light)
        // becomes 0x0400. The reverse table is indexed by the byte after shifting down.
        g_ausObjectTypeToFlag[t] = static_cast<uint16_t>(t << SCME_OBJECT_SHIFT);
        g_auiFlagToObjectType[t] = t;
    }
    g_bObjectTablesBuilt = true;
}

bool NiShaderConstantMapEntry::AreConversionTablesBuilt()
{
    return g_bAttribTablesBuilt && g_bObjectTablesBuilt;
}

unsigned int NiShaderConstantMapEntry::GetObjectFlags(ObjectType eType)
{
    const unsigned int uiType = static_cast<unsigned int>(eType);
    if (!g_bObjectTablesBuilt || uiType >= CONSTANT_MAP_ENTRY_TABLE_SIZE)
        return 0;
    return g_ausObjectTypeToFlag[uiType];
}

NiShaderConstantMapEntry::ObjectType NiShaderConstantMapEntry::GetObjectType(unsigned int uiFlags)
{
    const unsigned int uiByte = (uiFlags & SCME_OBJECT_MASK) >> SCME_OBJECT_SHIFT;
    if (!g_bObjectTablesBuilt || uiByte >= CONSTANT_MAP_ENTRY_TABLE_SIZE)
        return OT_UNDEFINED;
    const unsigned int uiType = g_auiFlagToObjectType[uiByte];
    // The table also covers 12 to 14, which lie past the last ObjectType, so a byte of 0x0C passes
    // the size check and is turned away here.
    return uiType < OT_COUNT ? ObjectType(uiType) : OT_UNDEFINED;
}

unsigned int NiShaderConstantMapEntry::GetAttributeFlags(unsigned int uiAttributeType)
{
    if (!g_bAttribTablesBuilt || uiAttributeType >= CONSTANT_MAP_ENTRY_TABLE_SIZE)
        return 0;
    return g_aucAttribTypeToFlag[uiAttributeType];
}

unsigned int NiShaderConstantMapEntry::GetAttributeTypeOfFlags(unsigned int uiFlags)
{
    // The mask drops the kind and object bits: flags 0x60000405 give attribute type 5.
    const unsigned int uiByte = uiFlags & SCME_ATTRIB_MASK;
    if (!g_bAttribTablesBuilt || uiByte >= CONSTANT_MAP_ENTRY_TABLE_SIZE)
        return 0;
    return g_auiFlagToAttribType[uiByte];
}
