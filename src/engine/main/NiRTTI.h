#pragma once

// The engine's own class record: one static instance per class, naming the
// class and linking to the record of its base class.
class NiRTTI
{
public:
    constexpr NiRTTI(const char* pcName, const NiRTTI* pkBaseRTTI)
        : m_pcName(pcName), m_pkBaseRTTI(pkBaseRTTI) {}

    const char* GetName() const { return m_pcName; }
    const NiRTTI* GetBaseRTTI() const { return m_pkBaseRTTI; }

private:
    const char* m_pcName;
    const NiRTTI* m_pkBaseRTTI;
};

#define NiDeclareRootRTTI(classname)                                   \
public:                                                               \
    static const NiRTTI ms_RTTI;                                      \
    virtual const NiRTTI* GetRTTI() const { return &ms_RTTI; }        \
    bool IsKindOf(const NiRTTI* pkRTTI) const                         \
    {                                                                 \
        for (const NiRTTI* p = GetRTTI(); p; p = p->GetBaseRTTI())    \
            if (p == pkRTTI)                                          \
                return true;                                          \
        return false;                                                 \
    }                                                                 \
    bool IsExactKindOf(const NiRTTI* pkRTTI) const                    \
    {                                                                 \
        return GetRTTI() == pkRTTI;                                   \
    }

#define NiDeclareRTTI                                                  \
public:                                                               \
    static const NiRTTI ms_RTTI;                                      \
    const NiRTTI* GetRTTI() const override { return &ms_RTTI; }

#define NiImplementRootRTTI(classname) \
    const NiRTTI classname::ms_RTTI(#classname, nullptr)

#define NiImplementRTTI(classname, baseclassname) \
    const NiRTTI classname::ms_RTTI(#classname, &baseclassname::ms_RTTI)

// Null-safe kind tests and casts.
#define NiIsKindOf(classname, pkObject) \
    ((pkObject) != nullptr && (pkObject)->IsKindOf(&classname::ms_RTTI))
#define NiIsExactKindOf(classname, pkObject) \
    ((pkObject) != nullptr && (pkObject)->IsExactKindOf(&classname::ms_RTTI))
#define NiDynamicCast(classname, pkObject) \
    (NiIsKindOf(classname, pkObject) ? static_cast<classname*>(pkObject) : nullptr)
#define NiStaticCast(classname, pkObject) static_cast<classname*>(pkObject)
