/*
 * Declares the root of the streamable and cloneable object classes, the state of a cloning run,
 * and macros that write the repeated overrides of derived classes. Loading takes separate passes:
 * LoadBinary reads an object's own fields, LinkObject then turns links into pointers, and
 * PostLinkObject follows once linking is done. For saving, RegisterStreamables collects the
 * objects by following links, and SaveBinary writes their fields. The stream overrides written by
 * the macros call their base class first, and hand-written ones must keep that order to match the
 * file layout. Cloning hands one NiCloningProcess from call to call, so that an object linked
 * twice can be copied once.
 */
#pragma once

#include "engine/main/NiRTTI.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/main/NiMainSDM.h"

class NiStream;
class NiObjectGroup;
class NiCloningProcess;

// Declares NiObjectPtr ahead of the class because CreateDeepCopy returns one.
NiSmartPointer(NiObject);

// Debug text lines of an object; the caller owns and frees every text.
typedef NiTPrimitiveArray<char*> NiViewerStringsArray;

// Base of every engine object that can be streamed or cloned.
class NiObject : public NiRefObject
{
    NiDeclareRootRTTI(NiObject);

public:
    NiObject();
    ~NiObject() override;

    // Returns the object that stands for this one in the clone. The default returns this, so links
    // to a class without its own CreateClone lead to the shared source; callers must not take the
    // result to be a new object.
    virtual NiObject* CreateClone(NiCloningProcess& kCloning);
    // An override calls its base version first, because both read from the same position in the
    // stream. The base reads a group index, and from old files only.
    virtual void LoadBinary(NiStream& kStream);
    // Objects that this one points to may not be loaded yet during LoadBinary, so pointers are
    // filled in here, base class links first.
    virtual void LinkObject(NiStream& kStream);
    // The base enters this object for saving and returns the stream's answer. An override that
    // gets false from its base stops before registering its own links, as NiImplementOneLinkStream
    // does.
    virtual bool RegisterStreamables(NiStream& kStream);
    virtual void SaveBinary(NiStream& kStream);
    // The base compares class names only, so null and an object of another class are unequal. An
    // override that got true from its base may therefore cast pkObject to its own class.
    virtual bool IsEqual(NiObject* pkObject);
    // Appends to pkStrings without clearing it, so the lines of a base class come before those of
    // the derived class when the override calls its base first.
    virtual void GetViewerStrings(NiViewerStringsArray* pkStrings);
    virtual void AddExtraViewerStrings(NiViewerStringsArray* pkStrings);
    // Clone calls this on the source object once the copy has been made. The base enters the
    // source in m_pkProcessMap, which lets overrides that walk a graph tell what they have already
    // reached.
    virtual void ProcessClone(NiCloningProcess& kCloning);
    virtual void PostLinkObject(NiStream& kStream);
    virtual bool IsStreamSkippable() const;
    // The base gives the same answer as GetRTTI; being virtual, it lets a class name another type
    // for streaming.
    virtual const NiRTTI* GetStreamableRTTI() const;
    virtual unsigned int GetBlockAllocationSize() const;
    // The base keeps no group: GetGroup gives null and SetGroup drops its argument, so a class
    // that needs its group must override both.
    virtual NiObjectGroup* GetGroup() const;
    virtual void SetGroup(NiObjectGroup* pkGroup);

    // Uses a cloning process of its own that ends with the call. Two objects cloned by separate
    // calls therefore do not share copies of what they both link to; pass one process to the other
    // overload for that.
    NiObject* Clone();
    // Calls CreateClone without looking in the clone map first, so cloning the same source twice
    // in one process makes a second copy if its class copies itself. FindOrCreateClone is the call
    // that reuses a copy.
    NiObject* Clone(NiCloningProcess& kCloning);
    // Goes through a memory stream, so linked objects that are registered for saving are copied
    // too, even those CreateClone would share. Gives null when saving or loading fails.
    NiObjectPtr CreateDeepCopy();

protected:
    // Not virtual: a class declares its own version for its own type, and the chain of base calls
    // ends here, where the source and its copy enter the clone map. Calling the base first matters
    // for cycles: a link that leads back to this source while members are being copied then finds
    // the copy instead of starting another.
    void CopyMembers(NiObject* pkDest, NiCloningProcess& kCloning);
};

// Two linked objects of a comparison (pointers or smart pointers) are equal when neither is
// there, or both are and are equal.
template <class TObject, class TOther>
bool NiLinksEqual(const TObject& pkObject, const TOther& pkOther)
{
    // With two nulls this gives true; with one null and one object, false. Past this line both
    // sides are there, so IsEqual has an object to run on.
    if (!pkObject || !pkOther)
        return !pkObject && !pkOther;
    return pkObject->IsEqual(pkOther);
}

// State of one cloning operation: which source objects have copies and which
// have been processed, and how names and effect attachments are copied.
class NiCloningProcess
{
public:
    // The choice is kept as an int in m_eCopyType and starts from the process-wide default, which
    // is COPY_NONE until changed.
    enum CopyType
    {
        COPY_NONE = 0,
        COPY_EXACT = 1,
        COPY_UNIQUE = 2
    };
    enum EffectRule
    {
        EFFECT_NONE = 0,
        EFFECT_BOTH_CLONED = 1,
        EFFECT_SHARE_SOURCE = 2
    };

    // uiHashSize is the table size given to both maps; Clone without arguments uses 37 as well.
    explicit NiCloningProcess(unsigned int uiHashSize = 37);
    ~NiCloningProcess();

    // Gives the copy already recorded for pkObject or asks the object to make one; null gives
    // null. Unlike NiObject::Clone it does not run ProcessClone.
    NiObject* FindOrCreateClone(NiObject* pkObject);

    // Source object to copy, filled by NiObject::CopyMembers. An object shared through the base
    // CreateClone gets no entry, so each lookup misses and CreateClone returns the same object
    // again. The process owns both maps and deletes them, but not the objects they point to.
    NiTPointerMap<NiObject*, NiObject*>* m_pkCloneMap;
    // Keyed by source object, not by copy; NiObject::ProcessClone sets the value to true.
    NiTPointerMap<NiObject*, bool>* m_pkProcessMap;
    // Read from g_iNiDefaultCopyType when the process is built, so a later change of the default
    // leaves a running process as it is.
    int m_eCopyType;
    // This rule and the next both start as EFFECT_BOTH_CLONED; a caller that wants another must
    // set it before cloning starts.
    int m_eNodeEffectRule;
    int m_eEffectNodeRule;
    // Read from g_cNiDefaultAppendChar at construction, '$' unless that default was changed.
    char m_cAppendChar;

    // A copied process would point to the same two maps, and both destructors would delete them.
    NiCloningProcess(const NiCloningProcess&) = delete;
    NiCloningProcess& operator=(const NiCloningProcess&) = delete;
};

// Streamable classes declare their create function and stream operations.
#define NiDeclareStream                                                                                                \
public:                                                                                                                \
    static NiObject* CreateObject();                                                                                   \
    void LoadBinary(NiStream& kStream) override;                                                                       \
    void LinkObject(NiStream& kStream) override;                                                                       \
    bool RegisterStreamables(NiStream& kStream) override;                                                              \
    void SaveBinary(NiStream& kStream) override;                                                                       \
    bool IsEqual(NiObject* pkObject) override;

// The same overrides without CreateObject, because an abstract class cannot be made with new. Like
// NiDeclareStream it leaves the access at public for whatever is declared after it.
#define NiDeclareAbstractStream                                                                                        \
public:                                                                                                                \
    void LoadBinary(NiStream& kStream) override;                                                                       \
    void LinkObject(NiStream& kStream) override;                                                                       \
    bool RegisterStreamables(NiStream& kStream) override;                                                              \
    void SaveBinary(NiStream& kStream) override;                                                                       \
    bool IsEqual(NiObject* pkObject) override;

// Needs a constructor that can be called without arguments; the fields get their streamed values
// later, in LoadBinary and LinkObject.
#define NiImplementCreateObject(classname)                                                                             \
    NiObject* classname::CreateObject()                                                                                \
    {                                                                                                                  \
        return new classname;                                                                                          \
    }

// A class that links and registers nothing of its own beyond its base.
#define NiImplementBaseStreamLinks(classname, baseclassname)                                                           \
    void classname::LinkObject(NiStream& kStream)                                                                      \
    {                                                                                                                  \
        baseclassname::LinkObject(kStream);                                                                            \
    }                                                                                                                  \
                                                                                                                       \
    bool classname::RegisterStreamables(NiStream& kStream)                                                             \
    {                                                                                                                  \
        return baseclassname::RegisterStreamables(kStream);                                                            \
    }

// A class whose one link beyond its base's is the smart pointer member of the
// given type. The expanding file includes NiStream.h.
#define NiImplementOneLinkStream(classname, baseclassname, member, membertype)                                         \
    void classname::LinkObject(NiStream& kStream)                                                                      \
    {                                                                                                                  \
        baseclassname::LinkObject(kStream);                                                                            \
        member = static_cast<membertype*>(kStream.GetObjectFromLinkID(&membertype::ms_RTTI));                          \
    }                                                                                                                  \
                                                                                                                       \
    bool classname::RegisterStreamables(NiStream& kStream)                                                             \
    {                                                                                                                  \
        if (!baseclassname::RegisterStreamables(kStream))                                                              \
            return false;                                                                                              \
        if (member)                                                                                                    \
            member->RegisterStreamables(kStream);                                                                      \
        return true;                                                                                                   \
    }

// A clone is a default-made object of the class with the members copied.
#define NiImplementCreateClone(classname)                                                                              \
    NiObject* classname::CreateClone(NiCloningProcess& kCloning)                                                       \
    {                                                                                                                  \
        classname* pkClone = new classname;                                                                            \
        CopyMembers(pkClone, kCloning);                                                                                \
        return pkClone;                                                                                                \
    }

// The stream members of a class that keeps no streamed member of its own: each is its base's.
#define NiImplementBaseStreamMembers(classname, baseclassname)                                                         \
    void classname::LoadBinary(NiStream& kStream)                                                                      \
    {                                                                                                                  \
        baseclassname::LoadBinary(kStream);                                                                            \
    }                                                                                                                  \
                                                                                                                       \
    NiImplementBaseStreamLinks(classname, baseclassname);                                                              \
                                                                                                                       \
    void classname::SaveBinary(NiStream& kStream)                                                                      \
    {                                                                                                                  \
        baseclassname::SaveBinary(kStream);                                                                            \
    }                                                                                                                  \
                                                                                                                       \
    bool classname::IsEqual(NiObject* pkObject)                                                                        \
    {                                                                                                                  \
        return baseclassname::IsEqual(pkObject);                                                                       \
    }

// The same with the viewer members, which add the class's header line. The expanding file
// includes NiViewerStrings.h.
#define NiImplementBaseStream(classname, baseclassname)                                                                \
    NiImplementBaseStreamMembers(classname, baseclassname);                                                            \
                                                                                                                       \
    void classname::GetViewerStrings(NiViewerStringsArray* pkStrings)                                                  \
    {                                                                                                                  \
        baseclassname::GetViewerStrings(pkStrings);                                                                    \
        pkStrings->Add(NiViewerStringHeader(classname::ms_RTTI.GetName()));                                            \
    }

// The same with the clone members: a class that keeps no member of its own.
#define NiImplementBaseMembers(classname, baseclassname)                                                               \
    NiImplementBaseStream(classname, baseclassname);                                                                   \
                                                                                                                       \
    void classname::CopyMembers(classname* pkDest, NiCloningProcess& kCloning)                                         \
    {                                                                                                                  \
        baseclassname::CopyMembers(pkDest, kCloning);                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    NiImplementCreateClone(classname)

// Leaves the access at protected, so members declared after it need their own specifier, as NiNode
// gives with public. CopyMembers takes a classname pointer and hides the base version, which is
// how NiImplementCreateClone reaches the one that copies the members of this class.
#define NiDeclareClone(classname)                                                                                      \
public:                                                                                                                \
    NiObject* CreateClone(NiCloningProcess& kCloning) override;                                                        \
                                                                                                                       \
protected:                                                                                                             \
    void CopyMembers(classname* pkDest, NiCloningProcess& kCloning);

// Leaves the access at public. The body comes from NiImplementBaseStream when the class adds just
// its header line; a class with members to show writes its own.
#define NiDeclareViewerStrings                                                                                         \
public:                                                                                                                \
    void GetViewerStrings(NiViewerStringsArray* pkStrings) override;
