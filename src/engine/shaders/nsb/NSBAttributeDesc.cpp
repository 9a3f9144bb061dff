/*
 * Holds shader attributes as a type number with a value and optional bounds, and writes them to
 * and reads them from a binary stream. The type decides which members count: setters switch it,
 * getters and range methods check it, and saving and loading choose the layout by it, so those two
 * have to keep the same field order. A table owns the descriptors, refuses a name already in use
 * when one of its Add methods is called, and saves a count followed by the records.
 * GetShaderAttributeDesc turns a descriptor into the engine's own attribute description.
 */
#include "engine/shaders/nsb/NSBAttributeDesc.h"

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBUtility.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace
{
typedef NiShaderAttributeDesc NSBAttr;

bool NSBAttributeAnyNonZero(const float* pfValues, unsigned int uiCount)
{
    if (!pfValues)
        return false;
    for (unsigned int i = 0; i < uiCount; i++)
        if (pfValues[i] != 0.0f)
            return true;
    return false;
}

// Element sizes of array elements that the file layout can hold; 0 for others.
uint32_t NSBArrayElementSize(uint32_t uiType)
{
    // The arithmetic gives 4 bytes for type number 4 and 16 for type number 7, so it depends on
    // the four float types being numbered 4 to 7 in order of size.
    return uiType >= NSBAttr::ATTRIB_TYPE_FLOAT && uiType <= NSBAttr::ATTRIB_TYPE_POINT4 ? 4 * (uiType - 3) : 0;
}
} // namespace

// The number of floats a type keeps in m_afValue; 0 marks a type that is not stored there, and
// callers use that as a test. The largest count, 16, is the least length m_afValue can have.
unsigned int NSBAttributeDesc::FloatCount(uint32_t uiType)
{
    switch (uiType)
    {
    case NSBAttr::ATTRIB_TYPE_FLOAT: return 1;
    case NSBAttr::ATTRIB_TYPE_POINT2: return 2;
    case NSBAttr::ATTRIB_TYPE_POINT3: return 3;
    case NSBAttr::ATTRIB_TYPE_POINT4:
    case NSBAttr::ATTRIB_TYPE_COLOR: return 4;
    case NSBAttr::ATTRIB_TYPE_MATRIX3: return 9;
    case NSBAttr::ATTRIB_TYPE_MATRIX4: return 16;
    default: return 0;
    }
}

// A change of type clears the string and the array, so old contents can't show up under the new
// type. The number, the floats, the texture name and the bounds stay until something sets them.
// Setting the same type again clears nothing.
void NSBAttributeDesc::SetType(uint32_t uiType)
{
    if (uiType == m_uiType)
        return;
    m_kString.clear();
    m_kArray.clear();
    m_kArrayLow.clear();
    m_kArrayHigh.clear();
    m_uiArrayCount = 0;
    m_uiType = uiType;
}

void NSBAttributeDesc::SetValue_Bool(bool bValue)
{
    SetType(NSBAttr::ATTRIB_TYPE_BOOL);
    m_bValue = bValue;
}

void NSBAttributeDesc::SetValue_String(const char* pcValue)
{
    SetType(NSBAttr::ATTRIB_TYPE_STRING);
    m_kString = pcValue ? pcValue : "";
}

void NSBAttributeDesc::SetValue_UnsignedInt(uint32_t uiValue)
{
    SetType(NSBAttr::ATTRIB_TYPE_UNSIGNEDINT);
    m_uiValue = uiValue;
}

void NSBAttributeDesc::SetValue_Float(float fValue)
{
    SetValue_Floats(NSBAttr::ATTRIB_TYPE_FLOAT, &fValue);
}

void NSBAttributeDesc::SetValue_Floats(uint32_t uiType, const float* pfValues)
{
    const unsigned int uiCount = FloatCount(uiType);
    if (uiCount == 0 || !pfValues)
        return;
    SetType(uiType);
    std::copy(pfValues, pfValues + uiCount, m_afValue);
}

// Widens three floats to the four a color stores, with alpha 1. pfRGB is read without a null test,
// so the caller has to check it first.
void NSBAttributeDesc::SetValue_Color(const float* pfRGB)
{
    const float afColor[4] = {pfRGB[0], pfRGB[1], pfRGB[2], 1.0f};
    SetValue_Floats(NSBAttr::ATTRIB_TYPE_COLOR, afColor);
}

void NSBAttributeDesc::SetValue_Texture(uint32_t uiSlot, const char* pcDefault)
{
    SetType(NSBAttr::ATTRIB_TYPE_TEXTURE);
    m_uiValue = uiSlot;
    m_kTexture = pcDefault ? pcDefault : "";
}

// The element size is in bytes and pfData has to hold the whole array: 5 elements of 12 bytes are
// 60 bytes, or 15 floats. Null data gives an array of zeros.
void NSBAttributeDesc::SetValue_Array(const float* pfData, uint32_t uiElementType, uint32_t uiElementSize,
                                      uint32_t uiCount)
{
    SetType(NSBAttr::ATTRIB_TYPE_ARRAY);
    m_uiArrayType = uiElementType;
    m_uiArrayElementSize = uiElementSize;
    m_uiArrayCount = uiCount;
    const size_t uiFloats = size_t(uiElementSize) * uiCount / 4;
    m_kArray.assign(uiFloats, 0.0f);
    if (pfData)
        std::copy(pfData, pfData + uiFloats, m_kArray.begin());
    // The bounds get the length of the data because SaveValue writes that many floats from each of
    // them for a ranged array. Setting the array again puts them back to zero.
    m_kArrayLow.assign(uiFloats, 0.0f);
    m_kArrayHigh.assign(uiFloats, 0.0f);
}

// Like the other getters, it answers only for the exact type and leaves the output alone when it
// returns false.
bool NSBAttributeDesc::GetValue_Bool(bool& bValue) const
{
    if (m_uiType != NSBAttr::ATTRIB_TYPE_BOOL)
        return false;
    bValue = m_bValue;
    return true;
}

bool NSBAttributeDesc::GetValue_String(const char*& pcValue) const
{
    if (m_uiType != NSBAttr::ATTRIB_TYPE_STRING)
        return false;
    pcValue = NSBUtility::Text(m_kString);
    return true;
}

bool NSBAttributeDesc::GetValue_UnsignedInt(uint32_t& uiValue) const
{
    if (m_uiType != NSBAttr::ATTRIB_TYPE_UNSIGNEDINT)
        return false;
    uiValue = m_uiValue;
    return true;
}

bool NSBAttributeDesc::GetValue_Float(float& fValue) const
{
    return GetValue_Floats(NSBAttr::ATTRIB_TYPE_FLOAT, &fValue);
}

bool NSBAttributeDesc::GetValue_Floats(uint32_t uiType, float* pfValues) const
{
    // No conversion takes place: a COLOR asked for as a POINT4 gives false although both have four
    // floats. pfValues needs room for FloatCount(uiType) floats.
    if (m_uiType != uiType || FloatCount(uiType) == 0)
        return false;
    std::copy(m_afValue, m_afValue + FloatCount(uiType), pfValues);
    return true;
}

bool NSBAttributeDesc::GetValue_Texture(uint32_t& uiSlot, const char*& pcDefault) const
{
    if (m_uiType != NSBAttr::ATTRIB_TYPE_TEXTURE)
        return false;
    uiSlot = m_uiValue;
    pcDefault = NSBUtility::Text(m_kTexture);
    return true;
}

// Gives the shape only; size times count is the number of bytes the buffer for GetArrayData needs.
bool NSBAttributeDesc::GetValue_Array(uint32_t& uiElementType, uint32_t& uiElementSize, uint32_t& uiCount) const
{
    if (m_uiType != NSBAttr::ATTRIB_TYPE_ARRAY)
        return false;
    uiElementType = m_uiArrayType;
    uiElementSize = m_uiArrayElementSize;
    uiCount = m_uiArrayCount;
    return true;
}

// Copies the whole array or nothing: a buffer that is too small, an array without elements and a
// null buffer give false. In a larger buffer the bytes past the array are not written.
bool NSBAttributeDesc::GetArrayData(void* pvBuffer, uint32_t uiBufferSize) const
{
    if (m_uiType != NSBAttr::ATTRIB_TYPE_ARRAY || m_kArray.empty() || !pvBuffer)
        return false;
    const size_t uiBytes = m_kArray.size() * sizeof(float);
    if (uiBufferSize < uiBytes)
        return false;
    std::memcpy(pvBuffer, m_kArray.data(), uiBytes);
    return true;
}

// A string takes integer bounds too, and SaveValue stores the upper one with it. Setting bounds
// does not mark the attribute as ranged; without SetRanged they are neither saved nor passed on.
bool NSBAttributeDesc::SetRange_UnsignedInt(uint32_t uiLow, uint32_t uiHigh)
{
    if (m_uiType != NSBAttr::ATTRIB_TYPE_UNSIGNEDINT && m_uiType != NSBAttr::ATTRIB_TYPE_STRING)
        return false;
    m_uiLow = uiLow;
    m_uiHigh = uiHigh;
    return true;
}

bool NSBAttributeDesc::GetRange_UnsignedInt(uint32_t& uiLow, uint32_t& uiHigh) const
{
    if (m_uiType != NSBAttr::ATTRIB_TYPE_UNSIGNEDINT && m_uiType != NSBAttr::ATTRIB_TYPE_STRING)
        return false;
    uiLow = m_uiLow;
    uiHigh = m_uiHigh;
    return true;
}

bool NSBAttributeDesc::SetRange_Floats(uint32_t uiType, const float* pfLow, const float* pfHigh)
{
    // Bounds go with the single float, the points and the color; matrices are turned away although
    // they have a float count. The stored type has to match already, so the value is set before
    // its bounds.
    if (m_uiType != uiType || uiType < NSBAttr::ATTRIB_TYPE_FLOAT ||
        (uiType > NSBAttr::ATTRIB_TYPE_POINT4 && uiType != NSBAttr::ATTRIB_TYPE_COLOR))
        return false;
    const unsigned int uiCount = FloatCount(uiType);
    std::copy(pfLow, pfLow + uiCount, m_afLow);
    std::copy(pfHigh, pfHigh + uiCount, m_afHigh);
    return true;
}

bool NSBAttributeDesc::GetRange_Floats(uint32_t uiType, float* pfLow, float* pfHigh) const
{
    if (m_uiType != uiType || uiType < NSBAttr::ATTRIB_TYPE_FLOAT ||
        (uiType > NSBAttr::ATTRIB_TYPE_POINT4 && uiType != NSBAttr::ATTRIB_TYPE_COLOR))
        return false;
    const unsigned int uiCount = FloatCount(uiType);
    std::copy(m_afLow, m_afLow + uiCount, pfLow);
    std::copy(m_afHigh, m_afHigh + uiCount, pfHigh);
    return true;
}

bool NSBAttributeDesc::SetRange_Color3(const float* pfLow, const float* pfHigh)
{
    // Both alpha bounds are 1, the alpha SetValue_Color gives, so only the three color parts have
    // a range.
    const float afLow[4] = {pfLow[0], pfLow[1], pfLow[2], 1.0f};
    const float afHigh[4] = {pfHigh[0], pfHigh[1], pfHigh[2], 1.0f};
    return SetRange_Floats(NSBAttr::ATTRIB_TYPE_COLOR, afLow, afHigh);
}

// Returns a newly allocated description for the caller to take over, or null for a type without a
// value to pass on, such as ATTRIB_TYPE_SAMPLER or a number outside the enum.
NiShaderAttributeDesc* NSBAttributeDesc::GetShaderAttributeDesc() const
{
    NiShaderAttributeDesc* pkDesc = new NiShaderAttributeDesc;
    pkDesc->SetName(GetName());
    pkDesc->SetDescription(GetDescription());
    pkDesc->SetFlags(m_uiFlags);
    // A type read from a stream can be any number; one outside the enum becomes 0 for the cast,
    // and the switch below then ends in its default case.
    pkDesc->SetType(static_cast<NSBAttr::AttributeType>(m_uiType < NSBAttr::ATTRIB_TYPE_COUNT ? m_uiType : 0));
    const bool bRanged = IsRanged();
    switch (m_uiType)
    {
    case NSBAttr::ATTRIB_TYPE_BOOL: pkDesc->SetValue_Bool(m_bValue); break;
    case NSBAttr::ATTRIB_TYPE_STRING:
        pkDesc->SetValue_String(NSBUtility::Text(m_kString));
        if (bRanged)
            pkDesc->SetRange_UnsignedInt(m_uiLow, m_uiHigh);
        break;
    case NSBAttr::ATTRIB_TYPE_UNSIGNEDINT:
        pkDesc->SetValue_UnsignedInt(m_uiValue);
        if (bRanged)
            pkDesc->SetRange_UnsignedInt(m_uiLow, m_uiHigh);
        break;
    case NSBAttr::ATTRIB_TYPE_FLOAT:
        pkDesc->SetValue_Float(m_afValue[0]);
        if (bRanged)
            pkDesc->SetRange_Float(m_afLow[0], m_afHigh[0]);
        break;
    case NSBAttr::ATTRIB_TYPE_POINT2:
        pkDesc->SetValue_Point2(NiPoint2(m_afValue[0], m_afValue[1]));
        if (bRanged)
            pkDesc->SetRange_Point2(NiPoint2(m_afLow[0], m_afLow[1]), NiPoint2(m_afHigh[0], m_afHigh[1]));
        break;
    case NSBAttr::ATTRIB_TYPE_POINT3:
        pkDesc->SetValue_Point3(NiPoint3(m_afValue[0], m_afValue[1], m_afValue[2]));
        if (bRanged)
            pkDesc->SetRange_Point3(NiPoint3(m_afLow[0], m_afLow[1], m_afLow[2]),
                                    NiPoint3(m_afHigh[0], m_afHigh[1], m_afHigh[2]));
        break;
    case NSBAttr::ATTRIB_TYPE_POINT4:
        pkDesc->SetValue_Point4(m_afValue);
        if (bRanged)
            pkDesc->SetRange_Point4(m_afLow, m_afHigh);
        break;
    case NSBAttr::ATTRIB_TYPE_MATRIX3:
        pkDesc->SetValue_Matrix3(NiMatrix3(m_afValue[0], m_afValue[1], m_afValue[2], m_afValue[3], m_afValue[4],
                                           m_afValue[5], m_afValue[6], m_afValue[7], m_afValue[8]));
        break;
    case NSBAttr::ATTRIB_TYPE_MATRIX4: pkDesc->SetValue_Matrix4(m_afValue); break;
    case NSBAttr::ATTRIB_TYPE_COLOR:
        pkDesc->SetValue_Color(NiColorA(m_afValue[0], m_afValue[1], m_afValue[2], m_afValue[3]));
        if (bRanged)
        {
            pkDesc->SetRanged(true);
            pkDesc->SetRange_Color(NiColorA(m_afLow[0], m_afLow[1], m_afLow[2], m_afLow[3]),
                                   NiColorA(m_afHigh[0], m_afHigh[1], m_afHigh[2], m_afHigh[3]));
        }
        break;
    case NSBAttr::ATTRIB_TYPE_TEXTURE: pkDesc->SetValue_Texture(m_uiValue, NSBUtility::Text(m_kTexture)); break;
    case NSBAttr::ATTRIB_TYPE_ARRAY:
        pkDesc->SetValue_Array(m_kArray.data(), static_cast<NSBAttr::AttributeType>(m_uiArrayType),
                               m_uiArrayElementSize, m_uiArrayCount);
        if (bRanged)
        {
            pkDesc->SetRanged(true);
            pkDesc->SetRange_Array(m_uiArrayElementSize, m_uiArrayCount, m_kArrayLow.data(), m_kArrayHigh.data());
        }
        break;
    default: delete pkDesc; return nullptr;
    }
    // Set a second time so that the result carries exactly this attribute's flags, whatever the
    // setters since the first call did to them.
    pkDesc->SetFlags(m_uiFlags);
    return pkDesc;
}

bool NSBAttributeDesc::SaveBinary(NiBinaryStream& kStream) const
{
    // The chain stops at the first write that fails, and its order is the file layout: name,
    // description, flags, type, value.
    return NSBUtility::WriteString(kStream, m_kName) && NSBUtility::WriteString(kStream, m_kDescription) &&
           NSBUtility::WriteU32(kStream, m_uiFlags) && NSBUtility::WriteU32(kStream, m_uiType) && SaveValue(kStream);
}

bool NSBAttributeDesc::LoadBinary(NiBinaryStream& kStream)
{
    // Read into a local first: SetType compares it with m_uiType and would clear nothing if the
    // member had been overwritten already.
    uint32_t uiType = 0;
    if (!NSBUtility::ReadString(kStream, m_kName) || !NSBUtility::ReadString(kStream, m_kDescription) ||
        !NSBUtility::ReadU32(kStream, m_uiFlags) || !NSBUtility::ReadU32(kStream, uiType))
        return false;
    // The flags are in place by now, which LoadValue needs, since IsRanged decides whether bounds
    // follow the value.
    SetType(uiType);
    return LoadValue(kStream);
}

bool NSBAttributeDesc::SaveValue(NiBinaryStream& kStream) const
{
    const bool bRanged = IsRanged();
    switch (m_uiType)
    {
    // These types have no value in the file, so the record ends with the type number and counts as
    // written.
    case NSBAttr::ATTRIB_TYPE_UNDEFINED:
    case NSBAttr::ATTRIB_TYPE_SAMPLER:
    case NSBAttr::ATTRIB_TYPE_MATRIX3X4: return true;
    case NSBAttr::ATTRIB_TYPE_BOOL: return NSBUtility::WriteBool(kStream, m_bValue);
    case NSBAttr::ATTRIB_TYPE_STRING:
        // Just the upper bound follows a string; the lower one is not written, and LoadValue
        // leaves m_uiLow as it is.
        return NSBUtility::WriteString(kStream, m_kString) && (!bRanged || NSBUtility::WriteU32(kStream, m_uiHigh));
    case NSBAttr::ATTRIB_TYPE_UNSIGNEDINT:
        return NSBUtility::WriteU32(kStream, m_uiValue) &&
               (!bRanged || (NSBUtility::WriteU32(kStream, m_uiLow) && NSBUtility::WriteU32(kStream, m_uiHigh)));
    // Matrices never store bounds, even when the attribute is marked as ranged.
    case NSBAttr::ATTRIB_TYPE_MATRIX3:
    case NSBAttr::ATTRIB_TYPE_MATRIX4: return NSBUtility::WriteFloats(kStream, m_afValue, FloatCount(m_uiType));
    case NSBAttr::ATTRIB_TYPE_TEXTURE:
        return NSBUtility::WriteU32(kStream, m_uiValue) && NSBUtility::WriteString(kStream, m_kTexture);
    case NSBAttr::ATTRIB_TYPE_ARRAY: {
        if (!NSBUtility::WriteU32(kStream, m_uiArrayCount) || !NSBUtility::WriteU32(kStream, m_uiArrayType) ||
            !NSBUtility::WriteU32(kStream, m_uiArrayElementSize))
            return false;
        if (NSBArrayElementSize(m_uiArrayType) == 0)
            return false;
        const unsigned int uiFloats = static_cast<unsigned int>(m_kArray.size());
        // Arrays store the upper bounds before the lower ones, the reverse of the other types.
        // LoadValue reads them in this order, so a change here has to be made there too.
        return NSBUtility::WriteFloats(kStream, m_kArray.data(), uiFloats) &&
               (!bRanged || (NSBUtility::WriteFloats(kStream, m_kArrayHigh.data(), uiFloats) &&
                             NSBUtility::WriteFloats(kStream, m_kArrayLow.data(), uiFloats)));
    }
    default: {
        const unsigned int uiCount = FloatCount(m_uiType);
        if (uiCount == 0)
            return false;
        return NSBUtility::WriteFloats(kStream, m_afValue, uiCount) &&
               (!bRanged || (NSBUtility::WriteFloats(kStream, m_afLow, uiCount) &&
                             NSBUtility::WriteFloats(kStream, m_afHigh, uiCount)));
    }
    }
}

// Reads what SaveValue wrote, case by case and in the same order. Reading stops at the first part
// that fails, so after false the attribute may be partly filled.
bool NSBAttributeDesc::LoadValue(NiBinaryStream& kStream)
{
    const bool bRanged = IsRanged();
    switch (m_uiType)
    {
    case NSBAttr::ATTRIB_TYPE_UNDEFINED:
    case NSBAttr::ATTRIB_TYPE_SAMPLER:
    case NSBAttr::ATTRIB_TYPE_MATRIX3X4: return true;
    case NSBAttr::ATTRIB_TYPE_BOOL: return NSBUtility::ReadBool(kStream, m_bValue);
    case NSBAttr::ATTRIB_TYPE_STRING:
        return NSBUtility::ReadString(kStream, m_kString) && (!bRanged || NSBUtility::ReadU32(kStream, m_uiHigh));
    case NSBAttr::ATTRIB_TYPE_UNSIGNEDINT:
        return NSBUtility::ReadU32(kStream, m_uiValue) &&
               (!bRanged || (NSBUtility::ReadU32(kStream, m_uiLow) && NSBUtility::ReadU32(kStream, m_uiHigh)));
    case NSBAttr::ATTRIB_TYPE_MATRIX3:
    case NSBAttr::ATTRIB_TYPE_MATRIX4: return NSBUtility::ReadFloats(kStream, m_afValue, FloatCount(m_uiType));
    case NSBAttr::ATTRIB_TYPE_TEXTURE:
        return NSBUtility::ReadU32(kStream, m_uiValue) && NSBUtility::ReadString(kStream, m_kTexture);
    case NSBAttr::ATTRIB_TYPE_ARRAY: {
        if (!NSBUtility::ReadU32(kStream, m_uiArrayCount) || !NSBUtility::ReadU32(kStream, m_uiArrayType) ||
            !NSBUtility::ReadU32(kStream, m_uiArrayElementSize))
            return false;
        // Only float elements of their own size; N x E in 64 bits, within what a file may hold.
        const uint32_t uiExpected = NSBArrayElementSize(m_uiArrayType);
        // In 32 bits 0x40000000 elements of 16 bytes would come out as 0 and pass the limit; in 64
        // bits they are 0x400000000 and are refused.
        const uint64_t uiBytes = uint64_t(m_uiArrayCount) * m_uiArrayElementSize;
        if (uiExpected == 0 || m_uiArrayElementSize != uiExpected || uiBytes > 0x7FFFFFFFu)
        {
            NiShaderFactory::ReportError(1, 1,
                                         "* ERROR: NSBAttributeDesc::LoadBinary\n    Attribute %s: array of %u "
                                         "elements of type %u and size %u refused\n",
                                         m_kName.c_str(), m_uiArrayCount, m_uiArrayType, m_uiArrayElementSize);
            // The count goes back to 0 so that GetValue_Array does not report elements that were
            // not read.
            m_uiArrayCount = 0;
            return false;
        }
        const uint32_t uiFloats = static_cast<uint32_t>(uiBytes / 4);
        if (!NSBUtility::ReadFloatArray(kStream, m_kArray, uiFloats))
            return false;
        // Sized even for an array without a range, so the bounds match the data in length if it is
        // marked as ranged later.
        m_kArrayLow.assign(uiFloats, 0.0f);
        m_kArrayHigh.assign(uiFloats, 0.0f);
        return !bRanged || (NSBUtility::ReadFloatArray(kStream, m_kArrayHigh, uiFloats) &&
                            NSBUtility::ReadFloatArray(kStream, m_kArrayLow, uiFloats));
    }
    default: {
        const unsigned int uiCount = FloatCount(m_uiType);
        // The length of an unknown type can't be told, so the reader can't step over it to the
        // next record.
        if (uiCount == 0)
            return false;
        return NSBUtility::ReadFloats(kStream, m_afValue, uiCount) &&
               (!bRanged || (NSBUtility::ReadFloats(kStream, m_afLow, uiCount) &&
                             NSBUtility::ReadFloats(kStream, m_afHigh, uiCount)));
    }
    }
}

NSBAttributeDesc* NSBAttributeTable::GetAttributeByName(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    // Case is ignored, so "Scale" and "SCALE" are one name. The first match wins, and the table
    // goes on owning what the pointer refers to.
    for (const auto& pkAttribute : m_kAttributes)
        if (strcasecmp(pkAttribute->m_kName.c_str(), pcName) == 0)
            return pkAttribute.get();
    return nullptr;
}

// The table has one cursor, so two walks at a time disturb each other.
NSBAttributeDesc* NSBAttributeTable::GetFirstAttribute()
{
    m_uiCursor = 0;
    return GetNextAttribute();
}

NSBAttributeDesc* NSBAttributeTable::GetNextAttribute()
{
    return m_uiCursor < m_kAttributes.size() ? m_kAttributes[m_uiCursor++].get() : nullptr;
}

// Shared by the Add methods, which turn its null for a missing, empty or already used name into
// false. Each attribute is allocated separately, so the returned pointer stays valid when the
// vector grows.
NSBAttributeDesc* NSBAttributeTable::AddNew(const char* pcName, bool bHidden)
{
    if (!pcName || !pcName[0] || GetAttributeByName(pcName))
        return nullptr;
    auto pkAttribute = std::make_unique<NSBAttributeDesc>();
    pkAttribute->SetName(pcName);
    pkAttribute->SetHidden(bHidden);
    m_kAttributes.push_back(std::move(pkAttribute));
    return m_kAttributes.back().get();
}

bool NSBAttributeTable::AddAttribDesc_Bool(const char* pcName, const char*, bool bHidden, bool bValue)
{
    NSBAttributeDesc* pkAttribute = AddNew(pcName, bHidden);
    if (!pkAttribute)
        return false;
    pkAttribute->SetValue_Bool(bValue);
    return true;
}

bool NSBAttributeTable::AddAttribDesc_UnsignedInt(const char* pcName, const char*, bool bHidden, uint32_t uiValue,
                                                  uint32_t uiLow, uint32_t uiHigh)
{
    NSBAttributeDesc* pkAttribute = AddNew(pcName, bHidden);
    if (!pkAttribute)
        return false;
    pkAttribute->SetValue_UnsignedInt(uiValue);
    // An upper bound of 0 means no range: bounds 0 and 10 are stored, bounds 0 and 0 are not.
    if (uiHigh != 0)
    {
        pkAttribute->SetRanged(true);
        pkAttribute->SetRange_UnsignedInt(uiLow, uiHigh);
    }
    return true;
}

bool NSBAttributeTable::AddRangedFloats(const char* pcName, bool bHidden, uint32_t uiType, const float* pfValue,
                                        const float* pfLow, const float* pfHigh)
{
    NSBAttributeDesc* pkAttribute = AddNew(pcName, bHidden);
    // Two cases in one: a refused name gives false, while a null value keeps the new attribute
    // without a value and gives true.
    if (!pkAttribute || !pfValue)
        return pkAttribute != nullptr;
    pkAttribute->SetValue_Floats(uiType, pfValue);
    // At least one non-zero upper bound is needed for a range. For a POINT2, high values of 0 and
    // 5 are enough, 0 and 0 are not.
    if (pfLow && NSBAttributeAnyNonZero(pfHigh, NSBAttributeDesc::FloatCount(uiType)))
    {
        pkAttribute->SetRanged(true);
        pkAttribute->SetRange_Floats(uiType, pfLow, pfHigh);
    }
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Float(const char* pcName, const char*, bool bHidden, float fValue, float fLow,
                                            float fHigh)
{
    return AddRangedFloats(pcName, bHidden, NSBAttr::ATTRIB_TYPE_FLOAT, &fValue, &fLow, &fHigh);
}

bool NSBAttributeTable::AddAttribDesc_Point2(const char* pcName, const char*, bool bHidden, const float* pfValue,
                                             const float* pfLow, const float* pfHigh)
{
    return AddRangedFloats(pcName, bHidden, NSBAttr::ATTRIB_TYPE_POINT2, pfValue, pfLow, pfHigh);
}

bool NSBAttributeTable::AddAttribDesc_Point3(const char* pcName, const char*, bool bHidden, const float* pfValue,
                                             const float* pfLow, const float* pfHigh)
{
    return AddRangedFloats(pcName, bHidden, NSBAttr::ATTRIB_TYPE_POINT3, pfValue, pfLow, pfHigh);
}

bool NSBAttributeTable::AddAttribDesc_Point4(const char* pcName, const char*, bool bHidden, const float* pfValue,
                                             const float* pfLow, const float* pfHigh)
{
    return AddRangedFloats(pcName, bHidden, NSBAttr::ATTRIB_TYPE_POINT4, pfValue, pfLow, pfHigh);
}

bool NSBAttributeTable::AddAttribDesc_Matrix3(const char* pcName, const char*, bool bHidden, const float* pfValue)
{
    return AddRangedFloats(pcName, bHidden, NSBAttr::ATTRIB_TYPE_MATRIX3, pfValue, nullptr, nullptr);
}

bool NSBAttributeTable::AddAttribDesc_Matrix4(const char* pcName, const char*, bool bHidden, const float* pfValue)
{
    return AddRangedFloats(pcName, bHidden, NSBAttr::ATTRIB_TYPE_MATRIX4, pfValue, nullptr, nullptr);
}

bool NSBAttributeTable::AddAttribDesc_Color(const char* pcName, const char*, bool bHidden, const float* pfRGB,
                                            const float* pfLow, const float* pfHigh)
{
    NSBAttributeDesc* pkAttribute = AddNew(pcName, bHidden);
    if (!pkAttribute)
        return false;
    if (pfRGB)
        pkAttribute->SetValue_Color(pfRGB);
    // Unlike in AddRangedFloats, two bounds that are not null are enough, so an upper bound of all
    // zeros still makes a range here. Without a value the type would not be COLOR yet and the
    // bounds would be refused, hence the test of pfRGB.
    if (pfRGB && pfLow && pfHigh)
    {
        pkAttribute->SetRanged(true);
        pkAttribute->SetRange_Color3(pfLow, pfHigh);
    }
    return true;
}

bool NSBAttributeTable::AddAttribDesc_ColorA(const char* pcName, const char*, bool bHidden, const float* pfRGBA,
                                             const float* pfLow, const float* pfHigh)
{
    NSBAttributeDesc* pkAttribute = AddNew(pcName, bHidden);
    if (!pkAttribute)
        return false;
    if (pfRGBA)
        pkAttribute->SetValue_Floats(NSBAttr::ATTRIB_TYPE_COLOR, pfRGBA);
    if (pfRGBA && pfLow && pfHigh)
    {
        pkAttribute->SetRanged(true);
        pkAttribute->SetRange_Floats(NSBAttr::ATTRIB_TYPE_COLOR, pfLow, pfHigh);
    }
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Texture(const char* pcName, const char*, bool bHidden, uint32_t uiSlot,
                                              const char* pcDefault)
{
    NSBAttributeDesc* pkAttribute = AddNew(pcName, bHidden);
    if (!pkAttribute)
        return false;
    pkAttribute->SetValue_Texture(uiSlot, pcDefault);
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Array(const char* pcName, const char*, bool bHidden, uint32_t uiElementType,
                                            uint32_t uiCount, const float* pfData)
{
    const uint32_t uiSize = NSBArrayElementSize(uiElementType);
    // Tested before AddNew, so a refused array does not leave an empty entry that takes up its
    // name.
    if (uiSize == 0)
    {
        NiShaderFactory::ReportError(1, 1,
                                     "* ERROR: NSBAttributeTable::AddAttribDesc_Array\n    Attribute %s: "
                                     "elements of type %u cannot be stored\n",
                                     pcName ? pcName : "", uiElementType);
        return false;
    }
    NSBAttributeDesc* pkAttribute = AddNew(pcName, bHidden);
    if (!pkAttribute)
        return false;
    // The count is in elements, not floats: 4 elements of type POINT3 need 12 floats in pfData.
    pkAttribute->SetValue_Array(pfData, uiElementType, uiSize, uiCount);
    return true;
}

bool NSBAttributeTable::SaveBinary(NiBinaryStream& kStream) const
{
    if (!NSBUtility::WriteU32(kStream, static_cast<uint32_t>(m_kAttributes.size())))
        return false;
    for (const auto& pkAttribute : m_kAttributes)
        if (!pkAttribute->SaveBinary(kStream))
            return false;
    return true;
}

// Adds to the attributes already in the table rather than replacing them.
bool NSBAttributeTable::LoadBinary(NiBinaryStream& kStream)
{
    uint32_t uiCount = 0;
    if (!NSBUtility::ReadCount(kStream, uiCount))
        return false;
    bool bAll = true;
    for (uint32_t i = 0; i < uiCount; i++)
    {
        auto pkAttribute = std::make_unique<NSBAttributeDesc>();
        const bool bRead = pkAttribute->LoadBinary(kStream);
        // Stored even if the read failed, so after false the table holds the complete records and,
        // at the end, the one that was cut short.
        m_kAttributes.push_back(std::move(pkAttribute));
        if (!bRead)
        {
            // Nothing after a failed record can be trusted to start where it should.
            bAll = false;
            break;
        }
    }
    return bAll;
}
