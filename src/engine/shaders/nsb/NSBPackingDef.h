#pragma once
// How a geometry's vertex data is laid out for an implementation's vertex programs: per entry
// the stream, register, vertex input, packing type, tesselator method and usage. A definition
// becomes the Direct3D 9 renderer's shader declaration when a shader is built.
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <string>
#include <vector>

class NiDX9Renderer;
class NiDX9ShaderDeclaration;

class NSBPackingDef : public NiMemObject
{
public:
    enum : uint32_t
    {
        // An input of extra data: this bit plus the extra-data index.
        INPUT_EXTRA_DATA = 0x80000000u,
        USAGE_NONE = 14,
        TYPE_COUNT = 27,
        // Streams a declaration can hold.
        MAX_STREAMS = 16,
        NO_DECLARATION_TYPE = 0xFFFFFFFFu
    };

    struct NSBPDEntry
    {
        uint32_t m_uiStream = 0;
        uint32_t m_uiRegister = 0;
        uint32_t m_uiInput = 0xFFFFFFFFu;
        uint32_t m_uiType = 0x7FFFFFFFu;
        uint32_t m_uiTesselator = 0;
        uint32_t m_uiUsage = 0;
        uint32_t m_uiUsageIndex = 0;
    };

    explicit NSBPackingDef(const char* pcName = nullptr) : m_kName(pcName ? pcName : "") {}

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    bool GetFixedFunction() const { return m_bFixedFunction; }
    void SetFixedFunction(bool bFixed) { m_bFixedFunction = bFixed; }

    // An entry of the same stream and register is overwritten (reported); streams of 16 or
    // more are refused.
    bool AddPackingEntry(uint32_t uiStream, uint32_t uiRegister, uint32_t uiInput, uint32_t uiType,
                         uint32_t uiTesselator, uint32_t uiUsage, uint32_t uiUsageIndex);
    unsigned int GetEntryCount() const { return static_cast<unsigned int>(m_kEntries.size()); }
    const NSBPDEntry* GetEntry(unsigned int uiIndex) const
    {
        return uiIndex < m_kEntries.size() ? &m_kEntries[uiIndex] : nullptr;
    }
    const NSBPDEntry* GetFirstEntry();
    const NSBPDEntry* GetNextEntry();

    // Null (reported) when the declaration cannot be made or an entry has no declaration type.
    NiDX9ShaderDeclaration* GetShaderDeclaration(NiDX9Renderer* pkRenderer) const;

    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

    // Declaration type of a packing type; NO_DECLARATION_TYPE for those without one.
    static uint32_t ConvertPackingType(uint32_t uiType);
    // Names used in listings.
    static const char* GetPackingTypeName(uint32_t uiType);
    static const char* GetParameterName(uint32_t uiInput);
    // The shader-text name of a packing type ("PDT_FLOAT3"), null past the table.
    static const char* GetPackingTypeTextName(uint32_t uiType);

private:
    std::string m_kName;
    bool m_bFixedFunction = false;
    std::vector<NSBPDEntry> m_kEntries;
    size_t m_uiCursor = 0;
};
