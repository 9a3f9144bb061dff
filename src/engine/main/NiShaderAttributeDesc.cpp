/*
 * Holds one shader parameter as a tagged value: m_eType says which storage members are meaningful,
 * and the getters check it before reading. The value setters go through SwitchTo, which releases
 * the string or array buffers of the old type before the new tag is stored. Float, point, color
 * and matrix types share m_afValue, while m_uiCount means string capacity or array element count
 * depending on the type. Text, array data and array ranges are copied into buffers this object
 * owns. Range calls need the matching type to be set first.
 */
#include "engine/main/NiShaderAttributeDesc.h"

#include "engine/system/NiMemObject.h"

#include <cstring>

namespace
{
// Copies a text into an owned buffer, reusing it when its capacity is above the length.
void AttributeDescStoreText(char*& pcBuffer, uint32_t& uiCapacity, const char* pcText)
{
    // Null and empty text are stored alike, as a null buffer with capacity 0, so a getter can hand
    // out null after an empty string was set.
    if (!pcText || !*pcText)
    {
        NiMemFree(pcBuffer);
        pcBuffer = nullptr;
        uiCapacity = 0;
        return;
    }
    const size_t stLength = std::strlen(pcText);
    // The capacity counts the terminator, so an equal length is already too long: "abc" takes
    // capacity 4, "ab" then reuses it, but "abcd" has length 4 and forces a new buffer of 5.
    // pcText must not point into pcBuffer, because the memcpy below needs separate regions.
    if (pcBuffer && uiCapacity <= stLength)
    {
        NiMemFree(pcBuffer);
        pcBuffer = nullptr;
    }
    if (!pcBuffer)
    {
        pcBuffer = static_cast<char*>(NiMemAlloc(stLength + 1));
        uiCapacity = static_cast<uint32_t>(stLength + 1);
    }
    std::memcpy(pcBuffer, pcText, stLength + 1);
}

// Returns a new buffer that the caller owns and must release with NiMemFree; a null source gives
// zeroed bytes.
void* AttributeDescCopyBytes(const void* pvSource, size_t stBytes)
{
    void* pvCopy = NiMemAlloc(stBytes);
    if (pvSource)
        std::memcpy(pvCopy, pvSource, stBytes);
    else
        std::memset(pvCopy, 0, stBytes);
    return pvCopy;
}
} // namespace

NiShaderAttributeDesc::~NiShaderAttributeDesc()
{
    ReleaseTypeData();
    // Freed separately because ReleaseTypeData covers only string and array storage; the texture
    // name survives a switch to another type.
    NiMemFree(m_pcTextureMap);
}

uint32_t NiShaderAttributeDesc::GetTypeSize(uint32_t uiType)
{
    switch (uiType)
    {
    case ATTRIB_TYPE_BOOL: return 1;
    case ATTRIB_TYPE_UNSIGNEDINT:
    case ATTRIB_TYPE_FLOAT: return 4;
    case ATTRIB_TYPE_POINT2: return 8;
    case ATTRIB_TYPE_POINT3: return 12;
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR: return 16;
    // Nine packed floats, 9 x 4 = 36 bytes, whereas m_afValue keeps a matrix3 padded to three rows
    // of four.
    case ATTRIB_TYPE_MATRIX3: return 36;
    case ATTRIB_TYPE_MATRIX4: return 64;
    default: return 0;
    }
}

// Must run while m_eType still names the old type, since the tag alone decides what is freed.
// Strings and arrays share m_uiCount, so it is cleared along with the buffers; otherwise a stale
// count would describe a buffer that is gone.
void NiShaderAttributeDesc::ReleaseTypeData()
{
    if (m_eType == ATTRIB_TYPE_STRING)
    {
        NiMemFree(m_pcString);
        m_pcString = nullptr;
        m_uiCount = 0;
    }
    else if (m_eType == ATTRIB_TYPE_ARRAY)
    {
        NiMemFree(m_pvArrayData);
        NiMemFree(m_pvArrayLow);
        NiMemFree(m_pvArrayHigh);
        m_pvArrayData = m_pvArrayLow = m_pvArrayHigh = nullptr;
        m_uiCount = 0;
    }
}

// Asking for the type already in place changes nothing, which lets SetValue_String and
// SetValue_Array reuse their buffers. A switch to a numeric type leaves the old contents of
// m_afValue until a setter overwrites them.
void NiShaderAttributeDesc::SwitchTo(AttributeType eType)
{
    if (m_eType == eType)
        return;
    ReleaseTypeData();
    m_eType = eType;
    if (eType == ATTRIB_TYPE_STRING)
    {
        m_pcString = nullptr;
        m_uiCount = 0;
    }
    else if (eType == ATTRIB_TYPE_ARRAY)
    {
        m_pvArrayData = m_pvArrayLow = m_pvArrayHigh = nullptr;
        m_uiCount = 0;
    }
}

void NiShaderAttributeDesc::SetType(AttributeType eType)
{
    SwitchTo(eType);
}

bool NiShaderAttributeDesc::GetValue_Bool(bool& bValue) const
{
    if (m_eType != ATTRIB_TYPE_BOOL)
        return false;
    bValue = m_bValue;
    return true;
}

// Hands out the internal pointer, not a copy. It is null for an empty string and goes stale once a
// later set, type switch or CopyFrom frees the buffer.
bool NiShaderAttributeDesc::GetValue_String(const char*& pcValue) const
{
    if (m_eType != ATTRIB_TYPE_STRING)
        return false;
    pcValue = m_pcString;
    return true;
}

bool NiShaderAttributeDesc::GetValue_UnsignedInt(uint32_t& uiValue) const
{
    if (m_eType != ATTRIB_TYPE_UNSIGNEDINT)
        return false;
    uiValue = m_uiValue;
    return true;
}

bool NiShaderAttributeDesc::GetValue_Float(float& fValue) const
{
    if (m_eType != ATTRIB_TYPE_FLOAT)
        return false;
    fValue = m_afValue[0];
    return true;
}

bool NiShaderAttributeDesc::GetValue_Point2(NiPoint2& kValue) const
{
    if (m_eType != ATTRIB_TYPE_POINT2)
        return false;
    kValue = NiPoint2(m_afValue[0], m_afValue[1]);
    return true;
}

bool NiShaderAttributeDesc::GetValue_Point3(NiPoint3& kValue) const
{
    if (m_eType != ATTRIB_TYPE_POINT3)
        return false;
    kValue = NiPoint3(m_afValue[0], m_afValue[1], m_afValue[2]);
    return true;
}

bool NiShaderAttributeDesc::GetValue_Point4(float* pfValue) const
{
    if (m_eType != ATTRIB_TYPE_POINT4 || !pfValue)
        return false;
    std::memcpy(pfValue, m_afValue, 4 * sizeof(float));
    return true;
}

bool NiShaderAttributeDesc::GetValue_Color(NiColorA& kValue) const
{
    if (m_eType != ATTRIB_TYPE_COLOR)
        return false;
    kValue = NiColorA(m_afValue[0], m_afValue[1], m_afValue[2], m_afValue[3]);
    return true;
}

bool NiShaderAttributeDesc::GetValue_Matrix3(NiMatrix3& kValue) const
{
    if (m_eType != ATTRIB_TYPE_MATRIX3)
        return false;
    // Stored rows lie four floats apart, so row 2, column 1 comes from index 2 * 4 + 1 = 9, and
    // indices 3, 7 and 11 are skipped.
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++)
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++)
            kValue.SetEntry(uiRow, uiCol, m_afValue[uiRow * 4 + uiCol]);
    return true;
}

bool NiShaderAttributeDesc::GetValue_Matrix4(float* pfValue, uint32_t uiBufferSize) const
{
    // The size is in bytes, not floats: 16 floats need 64.
    if (m_eType != ATTRIB_TYPE_MATRIX4 || !pfValue || uiBufferSize < 64)
        return false;
    std::memcpy(pfValue, m_afValue, 64);
    return true;
}

// The map name can be null even on success, and it points into the buffer this object owns.
bool NiShaderAttributeDesc::GetValue_Texture(uint32_t& uiSlot, const char*& pcMapName) const
{
    if (m_eType != ATTRIB_TYPE_TEXTURE)
        return false;
    uiSlot = m_uiTextureSlot;
    pcMapName = m_pcTextureMap;
    return true;
}

// Describes the array without copying it; a caller can size its buffer as element size x count
// from these outputs and then call GetArrayData.
bool NiShaderAttributeDesc::GetValue_Array(AttributeType& eElementType, uint32_t& uiElementSize,
                                           uint32_t& uiElementCount) const
{
    if (m_eType != ATTRIB_TYPE_ARRAY)
        return false;
    eElementType = m_eArrayElementType;
    uiElementSize = m_uiArrayElementSize;
    uiElementCount = m_uiCount;
    return true;
}

bool NiShaderAttributeDesc::GetArrayData(void* pvBuffer, uint32_t uiBufferSize) const
{
    if (m_eType != ATTRIB_TYPE_ARRAY || !m_pvArrayData || !pvBuffer || uiBufferSize < ArrayBytes())
        return false;
    std::memcpy(pvBuffer, m_pvArrayData, ArrayBytes());
    return true;
}

void NiShaderAttributeDesc::SetValue_Bool(bool bValue)
{
    SwitchTo(ATTRIB_TYPE_BOOL);
    m_bValue = bValue;
}

void NiShaderAttributeDesc::SetValue_String(const char* pcValue)
{
    SwitchTo(ATTRIB_TYPE_STRING);
    // For a string, m_uiCount is the buffer's capacity, not the text's length.
    AttributeDescStoreText(m_pcString, m_uiCount, pcValue);
}

void NiShaderAttributeDesc::SetValue_UnsignedInt(uint32_t uiValue)
{
    SwitchTo(ATTRIB_TYPE_UNSIGNEDINT);
    m_uiValue = uiValue;
}

void NiShaderAttributeDesc::SetValue_Float(float fValue)
{
    SwitchTo(ATTRIB_TYPE_FLOAT);
    m_afValue[0] = fValue;
}

void NiShaderAttributeDesc::SetValue_Point2(const NiPoint2& kValue)
{
    SwitchTo(ATTRIB_TYPE_POINT2);
    m_afValue[0] = kValue.x;
    m_afValue[1] = kValue.y;
}

void NiShaderAttributeDesc::SetValue_Point3(const NiPoint3& kValue)
{
    SwitchTo(ATTRIB_TYPE_POINT3);
    m_afValue[0] = kValue.x;
    m_afValue[1] = kValue.y;
    m_afValue[2] = kValue.z;
}

void NiShaderAttributeDesc::SetValue_Point4(const float* pfValue)
{
    SwitchTo(ATTRIB_TYPE_POINT4);
    // A null pointer still leaves the type switched to point4, with the earlier floats in place.
    if (pfValue)
        std::memcpy(m_afValue, pfValue, 4 * sizeof(float));
}

void NiShaderAttributeDesc::SetValue_Matrix3(const NiMatrix3& kValue)
{
    SwitchTo(ATTRIB_TYPE_MATRIX3);
    // Writes the padded layout that GetValue_Matrix3 reads; floats 3, 7 and 11 keep whatever they
    // held.
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++)
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++)
            m_afValue[uiRow * 4 + uiCol] = kValue.GetEntry(uiRow, uiCol);
}

void NiShaderAttributeDesc::SetValue_Matrix4(const float* pfValue)
{
    SwitchTo(ATTRIB_TYPE_MATRIX4);
    if (pfValue)
        std::memcpy(m_afValue, pfValue, 16 * sizeof(float));
}

void NiShaderAttributeDesc::SetValue_Color(const NiColor& kValue)
{
    // A color without alpha is stored as opaque, with alpha 1.0.
    SetValue_Color(NiColorA(kValue.r, kValue.g, kValue.b, 1.0f));
}

void NiShaderAttributeDesc::SetValue_Color(const NiColorA& kValue)
{
    SwitchTo(ATTRIB_TYPE_COLOR);
    m_afValue[0] = kValue.r;
    m_afValue[1] = kValue.g;
    m_afValue[2] = kValue.b;
    m_afValue[3] = kValue.a;
}

void NiShaderAttributeDesc::SetValue_Texture(uint32_t uiSlot, const char* pcMapName)
{
    SwitchTo(ATTRIB_TYPE_TEXTURE);
    m_uiTextureSlot = uiSlot;
    AttributeDescStoreText(m_pcTextureMap, m_uiTextureMapCapacity, pcMapName);
}

void NiShaderAttributeDesc::SetValue_Array(const void* pvData, AttributeType eElementType, uint32_t uiElementSize,
                                           uint32_t uiElementCount)
{
    SwitchTo(ATTRIB_TYPE_ARRAY);
    // Widened before multiplying, so that with a 64-bit size_t the product of two 32-bit numbers
    // cannot wrap.
    const size_t stBytes = size_t(uiElementSize) * uiElementCount;
    // ArrayBytes() still describes the old array here, so this test must come before the size and
    // count are updated below. With 4 x 3 = 12 bytes stored, a 4 x 2 array reuses the buffer and a
    // 4 x 4 one replaces it. The allocation's own size is not kept, so growing back from 8 to 12
    // bytes allocates again.
    if (m_pvArrayData && ArrayBytes() < stBytes)
    {
        NiMemFree(m_pvArrayData);
        m_pvArrayData = nullptr;
    }
    if (!m_pvArrayData)
        m_pvArrayData = NiMemAlloc(stBytes);
    // Null data gives a zero-filled array of the requested size.
    if (pvData)
        std::memcpy(m_pvArrayData, pvData, stBytes);
    else
        std::memset(m_pvArrayData, 0, stBytes);
    m_uiArrayElementSize = uiElementSize;
    m_uiCount = uiElementCount;
    m_eArrayElementType = eElementType;
}

bool NiShaderAttributeDesc::SetRange_UnsignedInt(uint32_t uiLow, uint32_t uiHigh)
{
    // Strings share the unsigned range. The limits are stored as given: nothing here orders them,
    // clamps the value or sets ATTRIB_FLAGS_RANGED.
    if (m_eType != ATTRIB_TYPE_UNSIGNEDINT && m_eType != ATTRIB_TYPE_STRING)
        return false;
    m_uiLow = uiLow;
    m_uiHigh = uiHigh;
    return true;
}

// Common path of the float-based range setters. eType is the type the description must already
// have, and uiCount must stay within the 16 floats of m_afLow and m_afHigh; the callers pass 1 to
// 4. Floats past the count keep their earlier values.
bool NiShaderAttributeDesc::SetRangeFloats(AttributeType eType, const float* pfLow, const float* pfHigh,
                                           unsigned int uiCount)
{
    if (m_eType != eType || !pfLow || !pfHigh)
        return false;
    std::memcpy(m_afLow, pfLow, uiCount * sizeof(float));
    std::memcpy(m_afHigh, pfHigh, uiCount * sizeof(float));
    return true;
}

bool NiShaderAttributeDesc::SetRange_Float(float fLow, float fHigh)
{
    return SetRangeFloats(ATTRIB_TYPE_FLOAT, &fLow, &fHigh, 1);
}

bool NiShaderAttributeDesc::SetRange_Point2(const NiPoint2& kLow, const NiPoint2& kHigh)
{
    const float afLow[2] = {kLow.x, kLow.y};
    const float afHigh[2] = {kHigh.x, kHigh.y};
    return SetRangeFloats(ATTRIB_TYPE_POINT2, afLow, afHigh, 2);
}

bool NiShaderAttributeDesc::SetRange_Point3(const NiPoint3& kLow, const NiPoint3& kHigh)
{
    const float afLow[3] = {kLow.x, kLow.y, kLow.z};
    const float afHigh[3] = {kHigh.x, kHigh.y, kHigh.z};
    return SetRangeFloats(ATTRIB_TYPE_POINT3, afLow, afHigh, 3);
}

bool NiShaderAttributeDesc::SetRange_Point4(const float* pfLow, const float* pfHigh)
{
    return SetRangeFloats(ATTRIB_TYPE_POINT4, pfLow, pfHigh, 4);
}

bool NiShaderAttributeDesc::SetRange_Color(const NiColor& kLow, const NiColor& kHigh)
{
    return SetRange_Color(NiColorA(kLow.r, kLow.g, kLow.b, 1.0f), NiColorA(kHigh.r, kHigh.g, kHigh.b, 1.0f));
}

bool NiShaderAttributeDesc::SetRange_Color(const NiColorA& kLow, const NiColorA& kHigh)
{
    const float afLow[4] = {kLow.r, kLow.g, kLow.b, kLow.a};
    const float afHigh[4] = {kHigh.r, kHigh.g, kHigh.b, kHigh.a};
    return SetRangeFloats(ATTRIB_TYPE_COLOR, afLow, afHigh, 4);
}

bool NiShaderAttributeDesc::SetRange_Array(uint32_t uiElementSize, uint32_t uiElementCount, const void* pvLow,
                                           const void* pvHigh)
{
    if (m_eType != ATTRIB_TYPE_ARRAY || uiElementSize != m_uiArrayElementSize || uiElementCount != m_uiCount)
        return false;
    NiMemFree(m_pvArrayLow);
    NiMemFree(m_pvArrayHigh);
    m_pvArrayLow = m_pvArrayHigh = nullptr;
    // The old range is already gone, so a null for either bound leaves the array without a range
    // and still returns true. CopyFrom relies on this when its source has none.
    if (pvLow && pvHigh)
    {
        // The value buffers hold element size x count bytes; the range holds as many.
        m_pvArrayLow = AttributeDescCopyBytes(pvLow, ArrayBytes());
        m_pvArrayHigh = AttributeDescCopyBytes(pvHigh, ArrayBytes());
    }
    return true;
}

bool NiShaderAttributeDesc::GetRange_UnsignedInt(uint32_t& uiLow, uint32_t& uiHigh) const
{
    if (m_eType != ATTRIB_TYPE_UNSIGNEDINT && m_eType != ATTRIB_TYPE_STRING)
        return false;
    uiLow = m_uiLow;
    uiHigh = m_uiHigh;
    return true;
}

// Success means only that the type matches and the outputs are not null; a range that was never
// set reads as the initial zeros.
bool NiShaderAttributeDesc::GetRangeFloats(AttributeType eType, float* pfLow, float* pfHigh, unsigned int uiCount) const
{
    if (m_eType != eType || !pfLow || !pfHigh)
        return false;
    std::memcpy(pfLow, m_afLow, uiCount * sizeof(float));
    std::memcpy(pfHigh, m_afHigh, uiCount * sizeof(float));
    return true;
}

bool NiShaderAttributeDesc::GetRange_Float(float& fLow, float& fHigh) const
{
    return GetRangeFloats(ATTRIB_TYPE_FLOAT, &fLow, &fHigh, 1);
}

bool NiShaderAttributeDesc::GetRange_Point4(float* pfLow, float* pfHigh) const
{
    return GetRangeFloats(ATTRIB_TYPE_POINT4, pfLow, pfHigh, 4);
}

bool NiShaderAttributeDesc::GetRange_Color(NiColorA& kLow, NiColorA& kHigh) const
{
    float afLow[4];
    float afHigh[4];
    if (!GetRangeFloats(ATTRIB_TYPE_COLOR, afLow, afHigh, 4))
        return false;
    kLow = NiColorA(afLow[0], afLow[1], afLow[2], afLow[3]);
    kHigh = NiColorA(afHigh[0], afHigh[1], afHigh[2], afHigh[3]);
    return true;
}

bool NiShaderAttributeDesc::GetRange_Array(void* pvLow, void* pvHigh, uint32_t uiBufferSize) const
{
    // Unlike the numeric ranges, an array range shows its absence through null buffers.
    // uiBufferSize applies to each output, not to their sum.
    if (m_eType != ATTRIB_TYPE_ARRAY || !m_pvArrayLow || !m_pvArrayHigh || !pvLow || !pvHigh ||
        uiBufferSize < ArrayBytes())
        return false;
    std::memcpy(pvLow, m_pvArrayLow, ArrayBytes());
    std::memcpy(pvHigh, m_pvArrayHigh, ArrayBytes());
    return true;
}

void NiShaderAttributeDesc::CopyFrom(const NiShaderAttributeDesc& kSource)
{
    // Without this test the releases below would free the very buffers that are about to be
    // copied.
    if (&kSource == this)
        return;
    SetName(kSource.GetName());
    SetDescription(kSource.GetDescription());
    // Comes before the tag is overwritten, because the old type decides what is freed.
    ReleaseTypeData();
    m_eType = kSource.m_eType;
    m_uiFlags = kSource.m_uiFlags;
    // Done for every source type, so that an old texture name does not linger when the source is
    // not a texture.
    NiMemFree(m_pcTextureMap);
    m_pcTextureMap = nullptr;
    m_uiTextureMapCapacity = 0;

    switch (m_eType)
    {
    case ATTRIB_TYPE_BOOL: m_bValue = kSource.m_bValue; break;
    case ATTRIB_TYPE_STRING:
        // Buffer and count are null and 0 by now, so this allocates a copy of its own instead of
        // sharing the source's text.
        AttributeDescStoreText(m_pcString, m_uiCount, kSource.m_pcString);
        m_uiLow = kSource.m_uiLow;
        m_uiHigh = kSource.m_uiHigh;
        break;
    case ATTRIB_TYPE_UNSIGNEDINT:
        m_uiValue = kSource.m_uiValue;
        m_uiLow = kSource.m_uiLow;
        m_uiHigh = kSource.m_uiHigh;
        break;
    case ATTRIB_TYPE_FLOAT:
    case ATTRIB_TYPE_POINT2:
    case ATTRIB_TYPE_POINT3:
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR:
        // Copies all 16 floats whatever the type, including components that a float or point2 does
        // not use.
        std::memcpy(m_afValue, kSource.m_afValue, sizeof(m_afValue));
        std::memcpy(m_afLow, kSource.m_afLow, sizeof(m_afLow));
        std::memcpy(m_afHigh, kSource.m_afHigh, sizeof(m_afHigh));
        break;
    case ATTRIB_TYPE_MATRIX3:
    case ATTRIB_TYPE_MATRIX4: std::memcpy(m_afValue, kSource.m_afValue, sizeof(m_afValue)); break;
    case ATTRIB_TYPE_TEXTURE:
        m_uiTextureSlot = kSource.m_uiTextureSlot;
        AttributeDescStoreText(m_pcTextureMap, m_uiTextureMapCapacity, kSource.m_pcTextureMap);
        break;
    case ATTRIB_TYPE_ARRAY:
        m_pvArrayData = m_pvArrayLow = m_pvArrayHigh = nullptr;
        m_uiCount = 0;
        if (kSource.m_pvArrayData)
        {
            // The tag is already the array type, so SwitchTo returns at once inside this call. The
            // value has to go in before the range, because SetRange_Array compares size and count
            // with the stored ones.
            SetValue_Array(kSource.m_pvArrayData, kSource.m_eArrayElementType, kSource.m_uiArrayElementSize,
                           kSource.m_uiCount);
            SetRange_Array(kSource.m_uiArrayElementSize, kSource.m_uiCount, kSource.m_pvArrayLow,
                           kSource.m_pvArrayHigh);
        }
        break;
    default: break;
    }
}
