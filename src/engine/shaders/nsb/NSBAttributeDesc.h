#pragma once
// One named, typed shader parameter of a binary shader with its default value and optional
// range, and the table of a shader's parameters (names compared without regard to case).
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NSBAttributeDesc : public NiMemObject
{
public:
    enum : uint32_t
    {
        FLAG_RANGED = 0x1,
        FLAG_HIDDEN = 0x2
    };

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const char* GetDescription() const { return m_kDescription.empty() ? nullptr : m_kDescription.c_str(); }
    void SetDescription(const char* pcText) { m_kDescription = pcText ? pcText : ""; }
    uint32_t GetType() const { return m_uiType; }
    // Frees a string value or an array's buffers.
    void SetType(uint32_t uiType);
    uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(uint32_t uiFlags) { m_uiFlags = uiFlags; }
    bool IsRanged() const { return (m_uiFlags & FLAG_RANGED) != 0; }
    void SetRanged(bool bRanged) { m_uiFlags = bRanged ? (m_uiFlags | FLAG_RANGED) : (m_uiFlags & ~FLAG_RANGED); }
    bool IsHidden() const { return (m_uiFlags & FLAG_HIDDEN) != 0; }
    // Only ever sets the bit.
    void SetHidden(bool bHidden)
    {
        if (bHidden)
            m_uiFlags |= FLAG_HIDDEN;
    }

    void SetValue_Bool(bool bValue);
    void SetValue_String(const char* pcValue);
    void SetValue_UnsignedInt(uint32_t uiValue);
    void SetValue_Float(float fValue);
    // Point2-4, colour: 2-4 floats; matrices: 9 (row by row) or 16 floats.
    void SetValue_Floats(uint32_t uiType, const float* pfValues);
    void SetValue_Color(const float* pfRGB);
    void SetValue_Texture(uint32_t uiSlot, const char* pcDefault);
    // Element size x count bytes of floats.
    void SetValue_Array(const float* pfData, uint32_t uiElementType, uint32_t uiElementSize, uint32_t uiCount);

    bool GetValue_Bool(bool& bValue) const;
    bool GetValue_String(const char*& pcValue) const;
    bool GetValue_UnsignedInt(uint32_t& uiValue) const;
    bool GetValue_Float(float& fValue) const;
    // The floats of a float-valued type (count by type); false for another type.
    bool GetValue_Floats(uint32_t uiType, float* pfValues) const;
    bool GetValue_Texture(uint32_t& uiSlot, const char*& pcDefault) const;
    bool GetValue_Array(uint32_t& uiElementType, uint32_t& uiElementSize, uint32_t& uiCount) const;
    // False for a buffer below count x size bytes or no data.
    bool GetArrayData(void* pvBuffer, uint32_t uiBufferSize) const;

    bool SetRange_UnsignedInt(uint32_t uiLow, uint32_t uiHigh);
    bool GetRange_UnsignedInt(uint32_t& uiLow, uint32_t& uiHigh) const;
    // Float, point2-4 and colour ranges (colour from three floats: alphas 1).
    bool SetRange_Floats(uint32_t uiType, const float* pfLow, const float* pfHigh);
    bool GetRange_Floats(uint32_t uiType, float* pfLow, float* pfHigh) const;
    bool SetRange_Color3(const float* pfLow, const float* pfHigh);

    // A new description of the shader system; null for types it cannot describe.
    NiShaderAttributeDesc* GetShaderAttributeDesc() const;

    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

    // Floats of one value of a float-valued type (9 for a 3x3 matrix), 0 for others.
    static unsigned int FloatCount(uint32_t uiType);

private:
    friend class NSBAttributeTable;
    bool SaveValue(NiBinaryStream& kStream) const;
    bool LoadValue(NiBinaryStream& kStream);

    std::string m_kName;
    std::string m_kDescription;
    uint32_t m_uiType = 0;
    uint32_t m_uiFlags = 0;
    bool m_bValue = false;
    uint32_t m_uiValue = 0;
    float m_afValue[16] = {};
    uint32_t m_uiLow = 0;
    uint32_t m_uiHigh = 0;
    float m_afLow[16] = {};
    float m_afHigh[16] = {};
    std::string m_kString;
    std::string m_kTexture;
    uint32_t m_uiArrayType = 0;
    uint32_t m_uiArrayElementSize = 0;
    uint32_t m_uiArrayCount = 0;
    std::vector<float> m_kArray;
    std::vector<float> m_kArrayLow;
    std::vector<float> m_kArrayHigh;
};

class NSBAttributeTable : public NiMemObject
{
public:
    NSBAttributeDesc* GetAttributeByName(const char* pcName) const;
    unsigned int GetAttributeCount() const { return static_cast<unsigned int>(m_kAttributes.size()); }
    NSBAttributeDesc* GetAttributeAt(unsigned int uiIndex) const
    {
        return uiIndex < m_kAttributes.size() ? m_kAttributes[uiIndex].get() : nullptr;
    }
    NSBAttributeDesc* GetFirstAttribute();
    NSBAttributeDesc* GetNextAttribute();

    // Each fails when the name exists (compared without case); the description is not kept.
    bool AddAttribDesc_Bool(const char* pcName, const char* pcDesc, bool bHidden, bool bValue);
    bool AddAttribDesc_UnsignedInt(const char* pcName, const char* pcDesc, bool bHidden, uint32_t uiValue,
                                   uint32_t uiLow, uint32_t uiHigh);
    bool AddAttribDesc_Float(const char* pcName, const char* pcDesc, bool bHidden, float fValue, float fLow,
                             float fHigh);
    bool AddAttribDesc_Point2(const char* pcName, const char* pcDesc, bool bHidden, const float* pfValue,
                              const float* pfLow, const float* pfHigh);
    bool AddAttribDesc_Point3(const char* pcName, const char* pcDesc, bool bHidden, const float* pfValue,
                              const float* pfLow, const float* pfHigh);
    bool AddAttribDesc_Point4(const char* pcName, const char* pcDesc, bool bHidden, const float* pfValue,
                              const float* pfLow, const float* pfHigh);
    bool AddAttribDesc_Matrix3(const char* pcName, const char* pcDesc, bool bHidden, const float* pfValue);
    bool AddAttribDesc_Matrix4(const char* pcName, const char* pcDesc, bool bHidden, const float* pfValue);
    bool AddAttribDesc_Color(const char* pcName, const char* pcDesc, bool bHidden, const float* pfRGB,
                             const float* pfLow, const float* pfHigh);
    bool AddAttribDesc_ColorA(const char* pcName, const char* pcDesc, bool bHidden, const float* pfRGBA,
                              const float* pfLow, const float* pfHigh);
    bool AddAttribDesc_Texture(const char* pcName, const char* pcDesc, bool bHidden, uint32_t uiSlot,
                               const char* pcDefault);
    // Only float, point2, point3 and point4 elements: the file layout cannot hold others.
    bool AddAttribDesc_Array(const char* pcName, const char* pcDesc, bool bHidden, uint32_t uiElementType,
                             uint32_t uiCount, const float* pfData);

    bool SaveBinary(NiBinaryStream& kStream) const;
    // Every record is kept even when one fails; true only when all were read.
    bool LoadBinary(NiBinaryStream& kStream);

private:
    NSBAttributeDesc* AddNew(const char* pcName, bool bHidden);
    bool AddRangedFloats(const char* pcName, bool bHidden, uint32_t uiType, const float* pfValue, const float* pfLow,
                         const float* pfHigh);

    std::vector<std::unique_ptr<NSBAttributeDesc>> m_kAttributes;
    size_t m_uiCursor = 0;
};
