/*
 * Holds one reference to an object for as long as the pointer refers to it: construction and
 * assignment add a reference, and destruction or reassignment drops it. Null is allowed and
 * touches no count.
 */
#pragma once

// Intrusive smart pointer over NiRefObject's reference count.
template <class T>
class NiPointer
{
public:
    NiPointer(T* pkObject = nullptr) : m_pObject(pkObject)
    {
        if (m_pObject)
            m_pObject->IncRefCount();
    }
    NiPointer(const NiPointer& kPtr) : m_pObject(kPtr.m_pObject)
    {
        if (m_pObject)
            m_pObject->IncRefCount();
    }
    ~NiPointer()
    {
        if (m_pObject)
            m_pObject->DecRefCount();
    }

    // Lets the pointer be passed where a raw one is expected; the raw pointer carries no reference
    // of its own.
    operator T*() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    T* operator->() const { return m_pObject; }

    NiPointer& operator=(T* pkObject)
    {
        // Assigning the object already held must not drop its reference, which could be the last
        // one.
        if (m_pObject != pkObject)
        {
            if (m_pObject)
                m_pObject->DecRefCount();
            m_pObject = pkObject;
            if (m_pObject)
                m_pObject->IncRefCount();
        }
        return *this;
    }
    NiPointer& operator=(const NiPointer& kPtr) { return Assign(kPtr); }
    NiPointer& Assign(const NiPointer& kPtr) { return operator=(kPtr.m_pObject); }

    bool operator==(T* pkObject) const { return m_pObject == pkObject; }
    bool operator!=(T* pkObject) const { return m_pObject != pkObject; }
    bool operator==(const NiPointer& kPtr) const { return m_pObject == kPtr.m_pObject; }
    bool operator!=(const NiPointer& kPtr) const { return m_pObject != kPtr.m_pObject; }

private:
    T* m_pObject;
};

// The forward declaration lets a header name the Ptr type before the class is defined.
#define NiSmartPointer(classname)                                                                                      \
    class classname;                                                                                                   \
    typedef NiPointer<classname> classname##Ptr
