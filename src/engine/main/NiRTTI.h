/*
 * Gives classes a run-time type check that works by walking linked static records instead of using
 * the language's own RTTI. A root class uses the root macros, and each derived class declares and
 * implements its own record pointing at its base's. The virtual GetRTTI yields the record of the
 * object's actual class, IsKindOf follows the base links from there, and the helper templates add
 * null handling and casting on top.
 */
#pragma once

// The engine's own class record: one static instance per class, naming the
// class and linking to the record of its base class.
class NiRTTI
{
public:
    // Being constexpr and given only a literal and an address, it lets the records be set up
    // before any dynamic initialisation, so their order across source files does not matter. The
    // name pointer is stored as is and must outlive the record.
    constexpr NiRTTI(const char* pcName, const NiRTTI* pkBaseRTTI) : m_pcName(pcName), m_pkBaseRTTI(pkBaseRTTI) {}

    const char* GetName() const { return m_pcName; }
    const NiRTTI* GetBaseRTTI() const { return m_pkBaseRTTI; }

private:
    const char* m_pcName;
    // Null only in a root record, which ends the walk in IsKindOf.
    const NiRTTI* m_pkBaseRTTI;
};

// Records are compared by address, not by name, so each class must have exactly one. IsKindOf
// accepts the class itself or any ancestor, IsExactKindOf only the class itself. The macro leaves
// the access level at public for whatever follows it.
#define NiDeclareRootRTTI(classname)                                                                                   \
public:                                                                                                                \
    static const NiRTTI ms_RTTI;                                                                                       \
    virtual const NiRTTI* GetRTTI() const                                                                              \
    {                                                                                                                  \
        return &ms_RTTI;                                                                                               \
    }                                                                                                                  \
    bool IsKindOf(const NiRTTI* pkRTTI) const                                                                          \
    {                                                                                                                  \
        for (const NiRTTI* p = GetRTTI(); p; p = p->GetBaseRTTI())                                                     \
            if (p == pkRTTI)                                                                                           \
                return true;                                                                                           \
        return false;                                                                                                  \
    }                                                                                                                  \
    bool IsExactKindOf(const NiRTTI* pkRTTI) const                                                                     \
    {                                                                                                                  \
        return GetRTTI() == pkRTTI;                                                                                    \
    }

// Needs a base class that already has GetRTTI, because of the override. A derived class that
// leaves this macro out reports itself as its base.
#define NiDeclareRTTI                                                                                                  \
public:                                                                                                                \
    static const NiRTTI ms_RTTI;                                                                                       \
    const NiRTTI* GetRTTI() const override                                                                             \
    {                                                                                                                  \
        return &ms_RTTI;                                                                                               \
    }

// Belongs in one source file per class, since it defines the static member.
#define NiImplementRootRTTI(classname) const NiRTTI classname::ms_RTTI(#classname, nullptr)

// The base named here must be the real one: IsKindOf trusts this link, and a skipped level makes
// checks against that level fail.
#define NiImplementRTTI(classname, baseclassname) const NiRTTI classname::ms_RTTI(#classname, &baseclassname::ms_RTTI)

// Null-safe kind tests and casts. The object expression is evaluated once, so a call that
// makes an object (a clone, a loader) can stand in the argument.
template <class T, class P>
inline bool NiIsKindOfHelper(const P& pkObject)
{
    return pkObject != nullptr && pkObject->IsKindOf(&T::ms_RTTI);
}
template <class T, class P>
inline bool NiIsExactKindOfHelper(const P& pkObject)
{
    return pkObject != nullptr && pkObject->IsExactKindOf(&T::ms_RTTI);
}
// Yields null for a null object or one of another kind. The conversion itself is a static_cast, so
// it cannot go down through a virtual base.
template <class T, class P>
inline T* NiDynamicCastHelper(const P& pkObject)
{
    return (pkObject != nullptr && pkObject->IsKindOf(&T::ms_RTTI)) ? static_cast<T*>(pkObject) : nullptr;
}
// A smart pointer casts as the object it holds; a temporary one (a look-up that hands out a
// reference) keeps the object alive to the end of the full expression.
template <class T>
class NiPointer;
// Unwraps to the raw pointer and forwards to the overload above. The result holds no reference of
// its own.
template <class T, class P>
inline T* NiDynamicCastHelper(const NiPointer<P>& spObject)
{
    return NiDynamicCastHelper<T>(static_cast<P*>(spObject));
}
#define NiIsKindOf(classname, pkObject) NiIsKindOfHelper<classname>(pkObject)
#define NiIsExactKindOf(classname, pkObject) NiIsExactKindOfHelper<classname>(pkObject)
#define NiDynamicCast(classname, pkObject) NiDynamicCastHelper<classname>(pkObject)
// Does no kind check at all, so the caller must already know the object's class.
#define NiStaticCast(classname, pkObject) static_cast<classname*>(pkObject)
