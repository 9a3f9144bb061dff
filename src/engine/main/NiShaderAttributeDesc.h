#pragma once
// One named, typed parameter a shader exposes: its type, its default value, optionally a value
// range, and whether it is hidden from the artist. The attribute types numbered here are the
// type vocabulary of the whole shader system (global constants, constant maps, mappings).
#include "engine/main/NiColor.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiShaderDescBase.h"

#include <cstdint>

NiSmartPointer(NiShaderAttributeDesc);

class NiShaderAttributeDesc : public NiShaderDescBase
{
public:
    enum AttributeType
    {
        ATTRIB_TYPE_UNDEFINED = 0,
        ATTRIB_TYPE_BOOL = 1,
        ATTRIB_TYPE_STRING = 2,
        ATTRIB_TYPE_UNSIGNEDINT = 3,
        ATTRIB_TYPE_FLOAT = 4,
        ATTRIB_TYPE_POINT2 = 5,
        ATTRIB_TYPE_POINT3 = 6,
        ATTRIB_TYPE_POINT4 = 7,
        ATTRIB_TYPE_MATRIX3 = 8,
        ATTRIB_TYPE_MATRIX4 = 9,
        ATTRIB_TYPE_COLOR = 10,
        ATTRIB_TYPE_TEXTURE = 11,
        ATTRIB_TYPE_SAMPLER = 12,
        ATTRIB_TYPE_MATRIX3X4 = 13,
        ATTRIB_TYPE_ARRAY = 14,
        ATTRIB_TYPE_COUNT
    };

    enum : uint32_t
    {
        ATTRIB_FLAGS_RANGED = 0x1,
        ATTRIB_FLAGS_HIDDEN = 0x2
    };

    NiShaderAttributeDesc() {}
    ~NiShaderAttributeDesc() override;

    // Takes over the source's texts, type, flags, value and range.
    virtual void CopyFrom(const NiShaderAttributeDesc& kSource);

    AttributeType GetType() const { return m_eType; }
    uint32_t GetFlags() const { return m_uiFlags; }
    bool IsHidden() const { return (m_uiFlags & ATTRIB_FLAGS_HIDDEN) != 0; }
    bool IsRanged() const { return (m_uiFlags & ATTRIB_FLAGS_RANGED) != 0; }
    // Releases what the old type owned and starts the new one empty.
    void SetType(AttributeType eType);
    void SetFlags(uint32_t uiFlags) { m_uiFlags = uiFlags; }
    void SetHidden(bool bHidden) { SetFlagBit(ATTRIB_FLAGS_HIDDEN, bHidden); }
    void SetRanged(bool bRanged) { SetFlagBit(ATTRIB_FLAGS_RANGED, bRanged); }

    // Type-checked getters: false, outputs untouched, when the type differs.
    bool GetValue_Bool(bool& bValue) const;
    bool GetValue_String(const char*& pcValue) const;
    bool GetValue_UnsignedInt(uint32_t& uiValue) const;
    bool GetValue_Float(float& fValue) const;
    bool GetValue_Point2(NiPoint2& kValue) const;
    bool GetValue_Point3(NiPoint3& kValue) const;
    // Writes the four floats into the caller's buffer.
    bool GetValue_Point4(float* pfValue) const;
    bool GetValue_Color(NiColorA& kValue) const;
    bool GetValue_Matrix3(NiMatrix3& kValue) const;
    // Copies the 64 bytes; false also for a buffer below 64 bytes.
    bool GetValue_Matrix4(float* pfValue, uint32_t uiBufferSize) const;
    bool GetValue_Texture(uint32_t& uiSlot, const char*& pcMapName) const;
    bool GetValue_Array(AttributeType& eElementType, uint32_t& uiElementSize, uint32_t& uiElementCount) const;
    // Copies element size x count bytes; false for a smaller buffer or no data.
    bool GetArrayData(void* pvBuffer, uint32_t uiBufferSize) const;

    // Setters switch the description to their type first.
    void SetValue_Bool(bool bValue);
    void SetValue_String(const char* pcValue);
    void SetValue_UnsignedInt(uint32_t uiValue);
    void SetValue_Float(float fValue);
    void SetValue_Point2(const NiPoint2& kValue);
    void SetValue_Point3(const NiPoint3& kValue);
    void SetValue_Point4(const float* pfValue);
    void SetValue_Matrix3(const NiMatrix3& kValue);
    void SetValue_Matrix4(const float* pfValue);
    void SetValue_Color(const NiColor& kValue);
    void SetValue_Color(const NiColorA& kValue);
    void SetValue_Texture(uint32_t uiSlot, const char* pcMapName);
    void SetValue_Array(const void* pvData, AttributeType eElementType, uint32_t uiElementSize,
                        uint32_t uiElementCount);

    // Range setters, accepted only for their types (the unsigned range also for strings).
    bool SetRange_UnsignedInt(uint32_t uiLow, uint32_t uiHigh);
    bool SetRange_Float(float fLow, float fHigh);
    bool SetRange_Point2(const NiPoint2& kLow, const NiPoint2& kHigh);
    bool SetRange_Point3(const NiPoint3& kLow, const NiPoint3& kHigh);
    bool SetRange_Point4(const float* pfLow, const float* pfHigh);
    bool SetRange_Color(const NiColor& kLow, const NiColor& kHigh);
    bool SetRange_Color(const NiColorA& kLow, const NiColorA& kHigh);
    // Element size and count must be the stored ones; copies element size x count bytes of each.
    bool SetRange_Array(uint32_t uiElementSize, uint32_t uiElementCount, const void* pvLow, const void* pvHigh);

    bool GetRange_UnsignedInt(uint32_t& uiLow, uint32_t& uiHigh) const;
    bool GetRange_Float(float& fLow, float& fHigh) const;
    bool GetRange_Point4(float* pfLow, float* pfHigh) const;
    bool GetRange_Color(NiColorA& kLow, NiColorA& kHigh) const;
    // Copies the range data; false without a range or for a smaller buffer.
    bool GetRange_Array(void* pvLow, void* pvHigh, uint32_t uiBufferSize) const;

    // The capacity of the string buffer / of the texture-name buffer.
    uint32_t GetStringCapacity() const { return m_eType == ATTRIB_TYPE_STRING ? m_uiCount : 0; }
    uint32_t GetTextureMapCapacity() const { return m_uiTextureMapCapacity; }

    // Bytes of one value of the type (0 for types without a fixed size).
    static uint32_t GetTypeSize(uint32_t uiType);

protected:
    void SetFlagBit(uint32_t uiBit, bool bSet) { m_uiFlags = bSet ? (m_uiFlags | uiBit) : (m_uiFlags & ~uiBit); }
    void ReleaseTypeData();
    void SwitchTo(AttributeType eType);
    bool SetRangeFloats(AttributeType eType, const float* pfLow, const float* pfHigh, unsigned int uiCount);
    bool GetRangeFloats(AttributeType eType, float* pfLow, float* pfHigh, unsigned int uiCount) const;
    size_t ArrayBytes() const { return size_t(m_uiArrayElementSize) * m_uiCount; }

    AttributeType m_eType = ATTRIB_TYPE_UNDEFINED;
    uint32_t m_uiFlags = 0;

    // The value in its type's storage: floats (matrix3 as three rows of four), bool, word,
    // string text, or array data with its element type and size.
    float m_afValue[16] = {};
    bool m_bValue = false;
    uint32_t m_uiValue = 0;
    char* m_pcString = nullptr;
    void* m_pvArrayData = nullptr;
    AttributeType m_eArrayElementType = ATTRIB_TYPE_UNDEFINED;
    uint32_t m_uiArrayElementSize = 0;
    // String capacity or array element count.
    uint32_t m_uiCount = 0;

    float m_afLow[16] = {};
    float m_afHigh[16] = {};
    uint32_t m_uiLow = 0;
    uint32_t m_uiHigh = 0;
    void* m_pvArrayLow = nullptr;
    void* m_pvArrayHigh = nullptr;

    uint32_t m_uiTextureSlot = 0;
    char* m_pcTextureMap = nullptr;
    uint32_t m_uiTextureMapCapacity = 0;
};
