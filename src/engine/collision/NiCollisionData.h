#pragma once

// The collision object of a scene object taking part in collision between
// scene trees: its collision and propagation modes, model and world volumes,
// velocity, collide callback and, for triangle tests, a world-space copy of
// its geometry's vertices.
#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/main/NiCollisionObject.h"

class NiAVObject;
class NiGeometryData;
class NiOBBRoot;
class NiStream;

// The record handed to collide callbacks.
class NiCollisionReport
{
public:
    NiAVObject* m_pkRoot0 = nullptr;
    NiAVObject* m_pkRoot1 = nullptr;
    NiAVObject* m_pkObj0 = nullptr;
    NiAVObject* m_pkObj1 = nullptr;
    float m_fTime = 0.0f;
    NiPoint3 m_kPoint;
    NiPoint3 m_kNormal0;
    NiPoint3 m_kNormal1;
    NiPoint3** m_ppkTri0 = nullptr;
    NiPoint3** m_ppkTri1 = nullptr;

    // Exchanges the two sides (roots, objects, normals, triangles).
    void SwapSides();
};

NiSmartPointer(NiCollisionData);

class NiCollisionData : public NiCollisionObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiCollisionData);
    NiDeclareViewerStrings;

public:
    enum PropagationMode
    {
        PROPAGATE_ON_SUCCESS = 0,
        PROPAGATE_ON_FAILURE = 1,
        PROPAGATE_ALWAYS = 2,
        PROPAGATE_NEVER = 3
    };
    enum CollisionMode
    {
        NOTEST = 0,
        USE_OBB = 1,
        USE_TRI = 2,
        USE_ABV = 4,
        USE_NIBOUND = 8
    };
    // Callback results: go on, stop all collision processing, stop this pair.
    enum
    {
        CONTINUE_COLLISIONS = 0,
        TERMINATE_COLLISIONS = 1,
        BREAKOUT_COLLISIONS = 2
    };
    typedef int (*CollisionCallback)(NiCollisionReport& kReport);

    // What Initialize reads: the scene object, the propagation mode and, when
    // m_uiHasModelABV is non-zero, the stream the model volume is read from.
    struct CreationRecord
    {
        NiAVObject* m_pkSceneObject = nullptr;
        PropagationMode m_ePropagationMode = PROPAGATE_ALWAYS;
        unsigned int m_uiHasModelABV = 0;
        NiStream* m_pkStream = nullptr;
    };

    explicit NiCollisionData(NiAVObject* pkSceneObject = nullptr);
    ~NiCollisionData() override;

    void AddExtraViewerStrings(NiViewerStringsArray* pkStrings) override;
    void SetSceneGraphObject(NiAVObject* pkSceneObject) override;
    void UpdateWorldData() override;
    void Notify() override {}
    // pvData is a CreationRecord; the collision mode is left as it is.
    void Initialize(void* pvData) override;
    void ProcessClone(NiCloningProcess& kCloning) override;

    void SetModelABV(NiBoundingVolume* pkBV);
    NiBoundingVolume* GetModelABV() const { return m_pkModelABV; }
    NiBoundingVolume* GetWorldABV() const { return m_pkWorldABV; }

    void SetPropagationMode(PropagationMode eMode) { m_ePropagationMode = eMode; }
    PropagationMode GetPropagationMode() const { return m_ePropagationMode; }
    void SetCollisionMode(CollisionMode eMode) { m_eCollisionMode = eMode; }
    CollisionMode GetCollisionMode() const { return m_eCollisionMode; }
    void SetLocalVelocity(const NiPoint3& kVelocity) { m_kLocalVelocity = kVelocity; }
    const NiPoint3& GetLocalVelocity() const { return m_kLocalVelocity; }
    void SetWorldVelocity(const NiPoint3& kVelocity) { m_kWorldVelocity = kVelocity; }
    const NiPoint3& GetWorldVelocity() const { return m_kWorldVelocity; }
    void SetCollideCallback(CollisionCallback pfnCallback) { m_pfnCollideCallback = pfnCallback; }
    CollisionCallback GetCollideCallback() const { return m_pfnCollideCallback; }
    void SetCollideCallbackData(void* pvData) { m_pvCollideCallbackData = pvData; }
    void* GetCollideCallbackData() const { return m_pvCollideCallbackData; }

    // World vertex copy for triangle tests.
    NiGeometryData* CreateWorldVertices();
    void UpdateWorldVertices();
    bool GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1, NiPoint3*& pkP2);
    NiPoint3* GetWorldVertices() const { return m_pkWorldVertex; }
    unsigned short GetNumVertices() const { return m_usNumVertices; }
    unsigned short GetNumTriangles() const { return m_usNumTriangles; }
    bool GetWorldVerticesNeedUpdate() const { return m_bWorldVerticesNeedUpdate; }

    // The OBB tree over the geometry's non-degenerate triangles, built on first
    // use; null for other objects or geometry without triangles.
    NiOBBRoot* CreateOBBTree(int iBinSize);
    NiOBBRoot* GetOBBRoot() const { return m_pkOBBRoot; }
    // Both trees must exist; false (0) otherwise.
    bool TestOBBCollisions(float fDeltaTime, NiCollisionData* pkOther, NiAVObject* pkObj0, NiAVObject* pkObj1,
                           int iMaxDepth0, int iMaxDepth1);
    int FindOBBCollisions(float fDeltaTime, NiCollisionData* pkOther, NiAVObject* pkRoot0, NiAVObject* pkRoot1,
                          NiAVObject* pkObj0, NiAVObject* pkObj1, int iMaxDepth0, int iMaxDepth1, bool& bCollided);

    static void SetGeometryKeepFlags(NiAVObject* pkObject, CollisionMode eMode);
    static NiAVObject* FindAncestorWithCollision(NiAVObject* pkObject);
    static void CreateCollisionDataForSubtree(NiAVObject* pkObject, CollisionMode eMode);
    static NiCollisionData* GetCollisionData(const NiAVObject* pkObject);
    static bool ReportsDirectly(PropagationMode eMode0, PropagationMode eMode1);
    static int ReportCollision(NiCollisionReport& kReport, PropagationMode eMode0, PropagationMode eMode1);

    // Collision modes of files older than 20.3.0.5 numbered 0..4.
    static CollisionMode ConvertOldCollisionMode(uint32_t uiOld);

    static bool ms_bComputeWorldVelocity;

private:
    NiPoint3 m_kLocalVelocity;
    NiPoint3 m_kWorldVelocity;
    PropagationMode m_ePropagationMode;
    CollisionMode m_eCollisionMode;
    NiBoundingVolume* m_pkModelABV;
    NiBoundingVolume* m_pkWorldABV;
    NiOBBRoot* m_pkOBBRoot;
    CollisionCallback m_pfnCollideCallback;
    void* m_pvCollideCallbackData;
    NiPoint3* m_pkWorldVertex;
    bool m_bWorldVerticesNeedUpdate;
    unsigned short m_usNumVertices;
    unsigned short m_usNumTriangles;
};
