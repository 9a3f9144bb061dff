#pragma once

#include "engine/main/NiObject.h"
#include "engine/main/NiTStringMap.h"

class NiAVObject;
NiSmartPointer(NiAVObjectPalette);
NiSmartPointer(NiDefaultAVObjectPalette);

// Finds scene objects by name for the animation system.
class NiAVObjectPalette : public NiObject
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    NiAVObjectPalette();
    ~NiAVObjectPalette() override;

    virtual NiAVObject* GetAVObject(const char* pcName) = 0;
    // A null object removes the name.
    virtual void SetAVObject(const char* pcName, NiAVObject* pkObject) = 0;
};

// A name table over an optional scene root: a name that is not in the table
// is looked up below the root and remembered when found. The objects are not
// held by the palette; the scene that owns them must outlive it.
class NiDefaultAVObjectPalette : public NiAVObjectPalette
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiDefaultAVObjectPalette);

public:
    explicit NiDefaultAVObjectPalette(NiAVObject* pkScene = nullptr);
    ~NiDefaultAVObjectPalette() override;

    NiAVObject* GetAVObject(const char* pcName) override;
    void SetAVObject(const char* pcName, NiAVObject* pkObject) override;
    virtual void SetScene(NiAVObject* pkScene);
    virtual NiAVObject* GetScene();

    void ProcessClone(NiCloningProcess& kCloning) override;

    unsigned int GetCount() const { return m_kHash.GetCount(); }
    // Whether the scene and every object of the table stand in the scene of the owner as the
    // stream places them (NiStream::SceneHoldsBeside).
    bool NamesOnlyObjectsBeside(const NiStream& kStream, const NiAVObject* pkOwner) const;

protected:
    NiTStringPointerMap<NiAVObject*> m_kHash;
    NiAVObject* m_pkScene;
};
