#pragma once
// Colliders: planes (a rectangle) and spheres that particles bounce off, die at or spawn from.
// A chain of colliders serves one system through its NiPSysColliderManager, which resolves the
// earliest collision of each particle within the update.
#include "engine/main/NiAVObject.h"
#include "engine/main/NiPlane.h"
#include "engine/particle/NiPSysModifier.h"

class NiPSysSpawnModifier;
class NiPSysColliderManager;
NiSmartPointer(NiPSysCollider);

class NiPSysCollider : public NiObject
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    ~NiPSysCollider() override;
    void ProcessClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;

    virtual NiPSysCollider* Test(float fTime0, float& fEarliest, NiPSysData* pkData, unsigned short usParticle) = 0;
    virtual void Resolve(float fTime, NiPSysData* pkData, unsigned short usParticle);
    virtual void UpdateGeometry() = 0;

    float GetBounce() const { return m_fBounce; }
    bool GetSpawnOnCollide() const { return m_bSpawnOnCollide; }
    bool GetDieOnCollide() const { return m_bDieOnCollide; }
    NiPSysSpawnModifier* GetSpawnModifier() const { return m_pkSpawnModifier; }
    NiPSysColliderManager* GetManager() const { return m_pkManager; }
    void SetManager(NiPSysColliderManager* pk) { m_pkManager = pk; }
    NiPSysCollider* GetNext() const { return m_spNext; }
    void SetNext(NiPSysCollider* pk) { m_spNext = pk; }
    const NiPoint3& GetCollisionPoint() const { return m_kCollisionPoint; }
    float GetCollisionTime() const { return m_fCollisionTime; }
    NiAVObject* GetColliderObj() const { return m_pkColliderObj; }
    void SetColliderObj(NiAVObject* pk) { m_pkColliderObj = pk; }

protected:
    NiPSysCollider();
    NiPSysCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide, NiPSysSpawnModifier* pkSpawnModifier);
    void CopyMembers(NiPSysCollider* pkDest, NiCloningProcess& kCloning);
    NiPSysCollider* TestNext(NiPSysCollider* pkSelf, float fTime0, float& fEarliest, NiPSysData* pkData,
                             unsigned short usParticle);
    class NiParticleSystem* GetSystem() const;
    bool ObjectsEqual(NiPSysCollider* pkOther) const;

    float m_fBounce;
    bool m_bSpawnOnCollide;
    bool m_bDieOnCollide;
    NiPSysSpawnModifier* m_pkSpawnModifier;
    NiPoint3 m_kCollisionPoint;
    float m_fCollisionTime;
    NiPSysColliderManager* m_pkManager;
    NiPSysColliderPtr m_spNext;
    // The collider object of the planar and spherical colliders (not owned).
    NiAVObject* m_pkColliderObj;

private:
    // The end of the chain this collider leads into, while a stream links it.
    NiPSysCollider* LoadedChainEnd();
    // A collider nearer the end of this one's chain while a stream links them (not owned; cleared
    // once the links are checked).
    NiPSysCollider* m_pkLoadedChainEnd;
};

NiSmartPointer(NiPSysPlanarCollider);

class NiPSysPlanarCollider : public NiPSysCollider
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysPlanarCollider);

public:
    NiPSysPlanarCollider();
    NiPSysPlanarCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide, NiPSysSpawnModifier* pkSpawnModifier,
                         NiAVObject* pkColliderObj, float fWidth, float fHeight, const NiPoint3& kXAxis,
                         const NiPoint3& kYAxis);

    NiPSysCollider* Test(float fTime0, float& fEarliest, NiPSysData* pkData, unsigned short usParticle) override;
    void Resolve(float fTime, NiPSysData* pkData, unsigned short usParticle) override;
    void UpdateGeometry() override;

    const NiPlane& GetPlane() const { return m_kPlane; }

protected:
    bool InsideExtent(const NiPoint3& kPoint) const;

    float m_fWidth;
    float m_fHeight;
    NiPoint3 m_kXAxis;
    NiPoint3 m_kYAxis;
    float m_fHalfWidthSqr;
    float m_fHalfHeightSqr;
    NiPlane m_kPlane;
    NiPoint3 m_kOrigin;
    NiMatrix3 m_kRotation;
    NiTransform m_kLastColliderTransform;
    NiTransform m_kLastSystemTransform;
};

NiSmartPointer(NiPSysSphericalCollider);

class NiPSysSphericalCollider : public NiPSysCollider
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysSphericalCollider);

public:
    NiPSysSphericalCollider();
    NiPSysSphericalCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide,
                            NiPSysSpawnModifier* pkSpawnModifier, NiAVObject* pkColliderObj, float fRadius);

    NiPSysCollider* Test(float fTime0, float& fEarliest, NiPSysData* pkData, unsigned short usParticle) override;
    void Resolve(float fTime, NiPSysData* pkData, unsigned short usParticle) override;
    void UpdateGeometry() override;

protected:
    float m_fRadius;
    float m_fScaledRadius;
    float m_fRadiusSqr;
    NiPoint3 m_kCenter;
    NiTransform m_kLastColliderTransform;
    NiTransform m_kLastSystemTransform;
};

NiSmartPointer(NiPSysColliderManager);

class NiPSysColliderManager : public NiPSysModifier
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysColliderManager);

public:
    NiPSysColliderManager();
    explicit NiPSysColliderManager(const NiFixedString& kName);
    ~NiPSysColliderManager() override;

    void Update(float fTime, NiPSysData* pkData) override;
    void ProcessClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;

    // The most colliders a file's chain may hold.
    static constexpr unsigned int MAX_CHAIN_LENGTH = 1024;

    NiPSysCollider* GetColliders() const { return m_spColliders; }
    // Puts the collider at the end of the chain and makes this its manager.
    void AddCollider(NiPSysCollider* pkCollider);

protected:
    NiPSysColliderPtr m_spColliders;
};
