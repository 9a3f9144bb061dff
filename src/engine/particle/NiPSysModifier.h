#pragma once
// One step of a particle system's update. The system runs its active modifiers in ascending
// order each update: 0 age/death, 1000 spawn and emitters, 3000 grow/fade and rotation,
// 4000 gravity, 6000 position, 6500 mesh update, 7000 bound update.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiTransform.h"

#include <cstdint>

class NiAVObject;
class NiParticleSystem;
class NiPSysData;
class NiStream;
NiSmartPointer(NiPSysModifier);

// A point member of the particle objects: its viewer entry and its three floats in a stream.
char* NiPSysPointString(const char* pcLabel, const NiPoint3& k);
void NiPSysLoadPoint(NiStream& kStream, NiPoint3& k);
void NiPSysSavePoint(NiStream& kStream, const NiPoint3& k);

class NiPSysModifier : public NiObject
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    enum
    {
        ORDER_KILLOLDPARTICLES = 0,
        ORDER_EMITTER = 1000,
        ORDER_SPAWN = 1000,
        ORDER_GENERAL = 3000,
        ORDER_FORCE = 4000,
        ORDER_COLLIDER = 5000,
        ORDER_POS_UPDATE = 6000,
        ORDER_MESH_UPDATE = 6500,
        ORDER_BOUND_UPDATE = 7000
    };

    ~NiPSysModifier() override;
    void ProcessClone(NiCloningProcess& kCloning) override;

    virtual void Update(float fTime, NiPSysData* pkData) = 0;
    virtual void InitializeNewParticle(NiPSysData* pkData, unsigned short usNewParticle);
    virtual void ResetModifier();
    virtual void SetActive(bool bActive) { m_bActive = bActive; }
    virtual void SetSystemPointer(NiParticleSystem* pkTarget) { m_pkTarget = pkTarget; }

    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& kName) { m_kName = kName; }
    uint32_t GetOrder() const { return m_uiOrder; }
    bool GetActive() const { return m_bActive; }
    NiParticleSystem* GetSystemPointer() const { return m_pkTarget; }

protected:
    NiPSysModifier();
    NiPSysModifier(const NiFixedString& kName, uint32_t uiOrder);
    void CopyMembers(NiPSysModifier* pkDest, NiCloningProcess& kCloning);
    // A plain back pointer seen through a cloning process: its clone when it was cloned.
    template <class T>
    static T* ClonedOrSame(T* pkObject, NiCloningProcess& kCloning)
    {
        NiObject* pkClone = nullptr;
        if (pkObject && kCloning.m_pkCloneMap->GetAt(pkObject, pkClone) && pkClone)
            return static_cast<T*>(pkClone);
        return pkObject;
    }

    // A scene object named only by a plain pointer from a file dies with the stream unless the
    // scene of the modifier's system holds it (NiStream::SceneHoldsBeside; any of the file's scenes
    // when no scene holds the system): a caller may keep that scene alone, as the model loaders
    // keep the first top-level object. The pointer is cleared otherwise, with a report.
    void ForgetObjectOnlyTheStreamHolds(class NiAVObject*& pkObject, const char* pcWhat, const NiStream& kStream) const;
    // The transform from a scene object's space into this modifier's system's space.
    NiTransform ObjectToSystem(const class NiAVObject* pkObject) const;

    NiFixedString m_kName;
    uint32_t m_uiOrder;
    NiParticleSystem* m_pkTarget;
    bool m_bActive;
};
