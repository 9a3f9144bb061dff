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

    virtual NiObject* CreateClone(NiCloningProcess& kCloning);
    virtual void LoadBinary(NiStream& kStream);
    virtual void LinkObject(NiStream& kStream);
    virtual bool RegisterStreamables(NiStream& kStream);
    virtual void SaveBinary(NiStream& kStream);
    virtual bool IsEqual(NiObject* pkObject);
    virtual void GetViewerStrings(NiViewerStringsArray* pkStrings);
    virtual void AddExtraViewerStrings(NiViewerStringsArray* pkStrings);
    virtual void ProcessClone(NiCloningProcess& kCloning);
    virtual void PostLinkObject(NiStream& kStream);
    virtual bool IsStreamSkippable() const;
    virtual const NiRTTI* GetStreamableRTTI() const;
    virtual unsigned int GetBlockAllocationSize() const;
    virtual NiObjectGroup* GetGroup() const;
    virtual void SetGroup(NiObjectGroup* pkGroup);

    NiObject* Clone();
    NiObject* Clone(NiCloningProcess& kCloning);
    NiObjectPtr CreateDeepCopy();

protected:
    void CopyMembers(NiObject* pkDest, NiCloningProcess& kCloning);
};

// State of one cloning operation: which source objects have copies and which
// have been processed, and how names and effect attachments are copied.
class NiCloningProcess
{
public:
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

    explicit NiCloningProcess(unsigned int uiHashSize = 37);
    ~NiCloningProcess();

    NiObject* FindOrCreateClone(NiObject* pkObject);

    NiTPointerMap<NiObject*, NiObject*>* m_pkCloneMap;
    NiTPointerMap<NiObject*, bool>* m_pkProcessMap;
    int m_eCopyType;
    int m_eNodeEffectRule;
    int m_eEffectNodeRule;
    char m_cAppendChar;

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

#define NiDeclareAbstractStream                                                                                        \
public:                                                                                                                \
    void LoadBinary(NiStream& kStream) override;                                                                       \
    void LinkObject(NiStream& kStream) override;                                                                       \
    bool RegisterStreamables(NiStream& kStream) override;                                                              \
    void SaveBinary(NiStream& kStream) override;                                                                       \
    bool IsEqual(NiObject* pkObject) override;

#define NiImplementCreateObject(classname)                                                                             \
    NiObject* classname::CreateObject()                                                                                \
    {                                                                                                                  \
        return new classname;                                                                                          \
    }

#define NiDeclareClone(classname)                                                                                      \
public:                                                                                                                \
    NiObject* CreateClone(NiCloningProcess& kCloning) override;                                                        \
                                                                                                                       \
protected:                                                                                                             \
    void CopyMembers(classname* pkDest, NiCloningProcess& kCloning);

#define NiDeclareViewerStrings                                                                                         \
public:                                                                                                                \
    void GetViewerStrings(NiViewerStringsArray* pkStrings) override;
