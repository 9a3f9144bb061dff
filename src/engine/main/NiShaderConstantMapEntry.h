#pragma once
// One shader constant of a constant map: its name, where its value comes from (the kind in the
// flags' top nibble), the value's attribute type (the flags' low byte), the register it is
// written to and, for values it carries itself, its data.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiSmartPointer.h"

#include <atomic>
#include <cstdint>

NiSmartPointer(NiShaderConstantMapEntry);

class NiShaderConstantMapEntry : public NiRefObject
{
public:
    // Entry kinds (flags bits 28-31).
    enum
    {
        SCME_MAP_CONSTANT = 0x10000000,
        SCME_MAP_DEFINED = 0x20000000,
        SCME_MAP_ATTRIBUTE = 0x30000000,
        SCME_MAP_GLOBAL = 0x40000000,
        SCME_MAP_OPERATOR = 0x50000000,
        SCME_MAP_OBJECT = 0x60000000,
        SCME_MAP_MASK = 0xF0000000,
        SCME_OBJECT_MASK = 0x0000FF00,
        SCME_OBJECT_SHIFT = 8,
        SCME_ATTRIB_MASK = 0x000000FF
    };
    // Object types of object entries (flags bits 8-15): the kind of dynamic effect whose
    // property the entry carries.
    enum ObjectType
    {
        OT_UNDEFINED = 0,
        OT_EFFECT_GENERALLIGHT,
        OT_EFFECT_POINTLIGHT,
        OT_EFFECT_DIRECTIONALLIGHT,
        OT_EFFECT_SPOTLIGHT,
        OT_EFFECT_SHADOWPOINTLIGHT,
        OT_EFFECT_SHADOWDIRECTIONALLIGHT,
        OT_EFFECT_SHADOWSPOTLIGHT,
        OT_EFFECT_ENVIRONMENTMAP,
        OT_EFFECT_PROJECTEDSHADOWMAP,
        OT_EFFECT_PROJECTEDLIGHTMAP,
        OT_EFFECT_FOGMAP,
        OT_COUNT
    };
    // The flag bits of an object type (bits 8-15) and back, through the conversion tables;
    // types outside 0-14 encode as 0 and flag bytes naming no type decode as undefined.
    static unsigned int GetObjectFlags(ObjectType eType);
    static ObjectType GetObjectType(unsigned int uiFlags);
    // The flag byte of an attribute type (bits 0-7) and back, through the conversion tables.
    static unsigned int GetAttributeFlags(unsigned int uiAttributeType);
    static unsigned int GetAttributeTypeOfFlags(unsigned int uiFlags);
    // Builds both pairs of conversion tables (attribute types, then object types); library
    // start-up calls it once, before any map exists.
    static void InitConversionTables();
    static bool AreConversionTablesBuilt();

    // A shader register not yet bound to the program.
    static constexpr unsigned int UNBOUND_REGISTER = 0xFFFFFFFFu;

    NiShaderConstantMapEntry() = default;
    NiShaderConstantMapEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                             unsigned int uiShaderRegister, unsigned int uiRegisterCount, const char* pcVariableName);
    ~NiShaderConstantMapEntry() override;

    const NiFixedString& GetKey() const { return m_kKey; }
    void SetKey(const char* pcKey) { m_kKey = pcKey; }
    unsigned int GetMappingID() const { return m_uiMappingID; }
    void SetMappingID(unsigned int uiID) { SetAndRevise(m_uiMappingID, uiID); }
    unsigned int GetFlags() const { return m_uiFlags; }
    void SetFlags(unsigned int uiFlags) { SetAndRevise(m_uiFlags, uiFlags); }
    unsigned int GetKind() const { return m_uiFlags & SCME_MAP_MASK; }
    unsigned int GetAttributeType() const { return m_uiFlags & SCME_ATTRIB_MASK; }
    unsigned int GetExtra() const { return m_uiExtra; }
    void SetExtra(unsigned int uiExtra) { SetAndRevise(m_uiExtra, uiExtra); }
    unsigned int GetShaderRegister() const { return m_uiShaderRegister; }
    void SetShaderRegister(unsigned int uiRegister) { SetAndRevise(m_uiShaderRegister, uiRegister); }
    unsigned int GetRegisterCount() const { return m_uiRegisterCount; }
    void SetRegisterCount(unsigned int uiCount) { SetAndRevise(m_uiRegisterCount, uiCount); }
    const NiFixedString& GetVariableName() const { return m_kVariableName; }
    void SetVariableName(const char* pcName)
    {
        m_kVariableName = pcName;
        m_pvClassTable = nullptr;
    }
    bool IsVariableHookupValid() const { return m_bVariableHookupValid; }
    // Moves whenever the flags, mapping, extra word, register, register count or binding change
    // value: one comparison tells a planned write that the entry still says what it said.
    unsigned int GetRevision() const { return m_uiRevision; }
    // Moves with the revision of every entry: while it stays, no entry's revision moved, and a map
    // need not compare its entries one by one.
    static uint64_t GetRevisionOfAll() { return ms_uiRevisionOfAll.load(std::memory_order_relaxed); }
    void SetVariableHookupValid(bool bValid)
    {
        SetAndRevise(m_bVariableHookupValid, bValid);
        if (!bValid)
            m_pvClassTable = nullptr;
    }
    // The class (scalar, vector, row or column matrix) of the variable as the constant table
    // `pvTable` described it when the entry was last bound to it, kept so that a write of an
    // array need not look the variable up by its name again; false when the entry has not been
    // bound to that table under its present variable name.
    bool GetVariableClass(const void* pvTable, unsigned int& uiClass) const
    {
        if (!pvTable || pvTable != m_pvClassTable)
            return false;
        uiClass = m_uiVariableClass;
        return true;
    }
    void SetVariableClass(const void* pvTable, unsigned int uiClass)
    {
        m_pvClassTable = pvTable;
        m_uiVariableClass = uiClass;
    }

    unsigned int GetDataSize() const { return m_uiDataSize; }
    unsigned int GetDataStride() const { return m_uiDataStride; }
    void* GetDataSource() const { return m_pvDataSource; }
    bool GetOwnsData() const { return m_bOwnData; }
    // Points the entry at the data, or (bCopy) at its own engine copy of it; any data the
    // entry owned before is freed.
    void SetData(unsigned int uiSize, unsigned int uiStride, const void* pvSource, bool bCopy);

protected:
    void FreeData();
    template <class T>
    void SetAndRevise(T& kField, T kValue)
    {
        if (kField == kValue)
            return;
        kField = kValue;
        m_uiRevision++;
        ms_uiRevisionOfAll.fetch_add(1, std::memory_order_relaxed);
    }

    NiFixedString m_kKey;
    unsigned int m_uiMappingID = 0;
    unsigned int m_uiFlags = 0;
    unsigned int m_uiExtra = 0;
    unsigned int m_uiShaderRegister = UNBOUND_REGISTER;
    unsigned int m_uiRegisterCount = 0;
    NiFixedString m_kVariableName;
    unsigned int m_uiDataSize = 0;
    unsigned int m_uiDataStride = 0;
    void* m_pvDataSource = nullptr;
    bool m_bOwnData = false;
    bool m_bVariableHookupValid = false;
    const void* m_pvClassTable = nullptr;
    unsigned int m_uiVariableClass = 0;
    unsigned int m_uiRevision = 0;
    static inline std::atomic<uint64_t> ms_uiRevisionOfAll{0};
};
