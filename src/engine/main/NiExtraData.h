#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiObject.h"

#include <algorithm>

NiSmartPointer(NiExtraData);

// A named value attached to a named object.
class NiExtraData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    NiExtraData();
    explicit NiExtraData(const NiFixedString& kName);
    ~NiExtraData() override;

    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& kName) { m_kName = kName; }

    virtual bool IsStreamable() const;
    virtual bool IsCloneable() const;

protected:
    void CopyMembers(NiExtraData* pkDest, NiCloningProcess& kCloning);

    NiFixedString m_kName;
};

// The value of a one-value extra data, compared and copied whole or element
// by element.
template <class T>
bool NiExtraDataValueEqual(const T& kA, const T& kB)
{
    return kA == kB;
}

template <class T, unsigned int N>
bool NiExtraDataValueEqual(const T (&aA)[N], const T (&aB)[N])
{
    return std::equal(aA, aA + N, aB);
}

template <class T>
void NiExtraDataCopyValue(T& kDest, const T& kSource)
{
    kDest = kSource;
}

template <class T, unsigned int N>
void NiExtraDataCopyValue(T (&aDest)[N], const T (&aSource)[N])
{
    std::copy(aSource, aSource + N, aDest);
}

// The stream, clone and viewer members of an extra data whose state is the
// one value member; the rest is the viewer entry that shows it. The expanding
// file includes NiStream.h and NiViewerStrings.h.
#define NiImplementValueExtraData(classname, member, ...)                                                              \
    classname::~classname()                                                                                            \
    {}                                                                                                                 \
                                                                                                                       \
    void classname::CopyMembers(classname* pkDest, NiCloningProcess& kCloning)                                         \
    {                                                                                                                  \
        NiExtraData::CopyMembers(pkDest, kCloning);                                                                    \
        NiExtraDataCopyValue(pkDest->member, member);                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    void classname::LoadBinary(NiStream& kStream)                                                                      \
    {                                                                                                                  \
        NiExtraData::LoadBinary(kStream);                                                                              \
        NiStreamLoadBinary(kStream, member);                                                                           \
    }                                                                                                                  \
                                                                                                                       \
    void classname::SaveBinary(NiStream& kStream)                                                                      \
    {                                                                                                                  \
        NiExtraData::SaveBinary(kStream);                                                                              \
        NiStreamSaveBinary(kStream, member);                                                                           \
    }                                                                                                                  \
                                                                                                                       \
    bool classname::IsEqual(NiObject* pkObject)                                                                        \
    {                                                                                                                  \
        return NiIsExactKindOf(classname, pkObject) &&                                                                 \
               NiExtraDataValueEqual(static_cast<classname*>(pkObject)->member, member);                               \
    }                                                                                                                  \
                                                                                                                       \
    void classname::GetViewerStrings(NiViewerStringsArray* pkStrings)                                                  \
    {                                                                                                                  \
        NiExtraData::GetViewerStrings(pkStrings);                                                                      \
        pkStrings->Add(NiViewerStringHeader(classname::ms_RTTI.GetName()));                                            \
        pkStrings->Add(__VA_ARGS__);                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    NiImplementCreateClone(classname);                                                                                 \
                                                                                                                       \
    NiImplementBaseStreamLinks(classname, NiExtraData)

// The members of an extra data that holds a counted array of one number
// type (m_uiSize and the array member), with the viewer entry that shows each
// element. The expanding file includes NiStream.h, NiViewerStrings.h and
// <cstring>.
#define NiImplementArrayExtraData(classname, type, member, viewerentry, viewername)                                    \
    classname::classname() : m_uiSize(0), member(nullptr)                                                              \
    {}                                                                                                                 \
                                                                                                                       \
    classname::classname(unsigned int uiSize, const type* pValue) : m_uiSize(0), member(nullptr)                       \
    {                                                                                                                  \
        SetArray(uiSize, pValue);                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
    classname::~classname()                                                                                            \
    {                                                                                                                  \
        NiMemFree(member);                                                                                             \
    }                                                                                                                  \
                                                                                                                       \
    void classname::SetArray(unsigned int uiSize, const type* pValue)                                                  \
    {                                                                                                                  \
        NiMemFree(member);                                                                                             \
        member = nullptr;                                                                                              \
        m_uiSize = 0;                                                                                                  \
        if (uiSize == 0 || !pValue)                                                                                    \
            return;                                                                                                    \
        member = static_cast<type*>(NiMemAlloc(uiSize * sizeof(type)));                                                \
        if (!member)                                                                                                   \
            return;                                                                                                    \
        memcpy(member, pValue, uiSize * sizeof(type));                                                                 \
        m_uiSize = uiSize;                                                                                             \
    }                                                                                                                  \
                                                                                                                       \
    void classname::CopyMembers(classname* pkDest, NiCloningProcess& kCloning)                                         \
    {                                                                                                                  \
        NiExtraData::CopyMembers(pkDest, kCloning);                                                                    \
        pkDest->SetArray(m_uiSize, member);                                                                            \
    }                                                                                                                  \
                                                                                                                       \
    void classname::LoadBinary(NiStream& kStream)                                                                      \
    {                                                                                                                  \
        NiExtraData::LoadBinary(kStream);                                                                              \
        NiMemFree(member);                                                                                             \
        member = nullptr;                                                                                              \
        m_uiSize = 0;                                                                                                  \
        uint32_t uiSize = 0;                                                                                           \
        NiStreamLoadBinary(kStream, uiSize);                                                                           \
        if (uiSize == 0 || !kStream.CheckArraySize(uiSize, 4))                                                         \
            return;                                                                                                    \
        member = static_cast<type*>(NiMemAlloc(uiSize * sizeof(type)));                                                \
        if (!member)                                                                                                   \
        {                                                                                                              \
            kStream.SetCorrupt("out of memory for values.");                                                           \
            return;                                                                                                    \
        }                                                                                                              \
        NiStreamLoadBinary(kStream, member, uiSize);                                                                   \
        m_uiSize = uiSize;                                                                                             \
    }                                                                                                                  \
                                                                                                                       \
    void classname::SaveBinary(NiStream& kStream)                                                                      \
    {                                                                                                                  \
        NiExtraData::SaveBinary(kStream);                                                                              \
        NiStreamSaveBinary(kStream, static_cast<uint32_t>(member ? m_uiSize : 0));                                     \
        if (member)                                                                                                    \
            NiStreamSaveBinary(kStream, member, m_uiSize);                                                             \
    }                                                                                                                  \
                                                                                                                       \
    bool classname::IsEqual(NiObject* pkObject)                                                                        \
    {                                                                                                                  \
        if (!NiIsExactKindOf(classname, pkObject))                                                                     \
            return false;                                                                                              \
        classname* pkOther = static_cast<classname*>(pkObject);                                                        \
        if (m_uiSize != pkOther->m_uiSize)                                                                             \
            return false;                                                                                              \
        if (!member || !pkOther->member)                                                                               \
            return member == pkOther->member;                                                                          \
        return std::equal(member, member + m_uiSize, pkOther->member);                                                 \
    }                                                                                                                  \
                                                                                                                       \
    void classname::GetViewerStrings(NiViewerStringsArray* pkStrings)                                                  \
    {                                                                                                                  \
        NiExtraData::GetViewerStrings(pkStrings);                                                                      \
        pkStrings->Add(NiViewerStringHeader(classname::ms_RTTI.GetName()));                                            \
        pkStrings->Add(NiViewerStringUInt("m_uiSize", m_uiSize));                                                      \
        for (unsigned int i = 0; member && i < m_uiSize; i++)                                                          \
            pkStrings->Add(viewerentry(viewername, member[i]));                                                        \
    }                                                                                                                  \
                                                                                                                       \
    NiImplementCreateClone(classname);                                                                                 \
                                                                                                                       \
    NiImplementBaseStreamLinks(classname, NiExtraData)
