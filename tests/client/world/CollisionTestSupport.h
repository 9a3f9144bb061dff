#pragma once
// A collision world built in code for the tests of the collision manager and its callers: a
// scripted terrain, the two collision roots, the list of placed-model roots and quads of two
// triangles as walls, floors and ceilings.
#include "client/scene/SceneObject.h"
#include "client/streaming/ModelRootNode.h"
#include "client/terrain/TerrainAccess.h"
#include "client/world/CollisionManager.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/system/NiMemObject.h"

#include <functional>
#include <memory>

// Answers only where its functions do; without them there is no terrain anywhere.
class CScriptedTerrain : public CTerrainAccess
{
public:
    std::function<bool(float x, float y, float& height)> height;
    std::function<bool(float x, float y, float& height)> vertex;
    std::function<NiPoint3(float x, float y)> normal;
    std::function<bool(float x, float y)> hole;
    std::function<bool(const NiPoint3& origin, const NiPoint3& direction, NiPoint3& hit)> ray;
    // The count of its changes; without it the terrain keeps none (nothing may be kept of it).
    std::function<bool(uint32_t& revision)> revision;

    // A flat terrain at height h everywhere.
    void SetFlat(float h)
    {
        height = [h](float, float, float& out) {
            out = h;
            return true;
        };
    }
    // Heights by a function of the point, everywhere.
    void SetHeights(std::function<float(float x, float y)> f)
    {
        height = [f](float x, float y, float& out) {
            out = f(x, y);
            return true;
        };
    }

    bool GetHeight(float x, float y, float& h) const override { return height && height(x, y, h); }
    bool GetVertexHeight(float x, float y, float& h) const override { return vertex && vertex(x, y, h); }
    bool GetSurfaceNormal(float x, float y, NiPoint3& n) const override
    {
        float h = 0.0f;
        if (!GetHeight(x, y, h))
            return false;
        n = normal ? normal(x, y) : NiPoint3(0.0f, 0.0f, 1.0f);
        return true;
    }
    bool RayTest(const NiPoint3& o, const NiPoint3& d, NiPoint3& hit) const override { return ray && ray(o, d, hit); }
    bool IsHole(float x, float y) const override { return hole && hole(x, y); }
    bool GetRevision(uint32_t& r) const override { return revision && revision(r); }
    bool GetHeightAndFloorStyle(float x, float y, float& h, int32_t& style) const override
    {
        style = 0;
        return GetHeight(x, y, h);
    }
    bool GetAreaValue(const NiBound&, int32_t&) const override { return false; }
};

// A quad of two triangles over the corners a, b, c, d (counter-clockwise seen from its front).
inline NiTriShape* CollisionTestQuad(const NiPoint3& a, const NiPoint3& b, const NiPoint3& c, const NiPoint3& d)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 4));
    points[0] = a;
    points[1] = b;
    points[2] = c;
    points[3] = d;
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 6));
    const unsigned short order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        indices[i] = order[i];
    return new NiTriShape(4, points, nullptr, nullptr, nullptr, 0, 0, 2, indices);
}

// A horizontal square of half-size s centred on (x, y) at height z, facing up (or down).
inline NiTriShape* CollisionTestFloor(float x, float y, float z, float s, bool facingDown = false)
{
    const NiPoint3 a(x - s, y - s, z), b(x + s, y - s, z), c(x + s, y + s, z), d(x - s, y + s, z);
    return facingDown ? CollisionTestQuad(a, d, c, b) : CollisionTestQuad(a, b, c, d);
}

class CCollisionTestWorld
{
public:
    // The engine must run before the roots are made (at the first Attach or Place) and after
    // Release, which the fixture's tear-down calls before the engine stops.
    void Build()
    {
        if (rootA)
            return;
        // The volume tables of the movement collision.
        if (!NiCollisionLibrary::IsStarted())
        {
            NiCollisionLibrary::Init();
            startedLibrary = true;
        }
        rootA = new NiNode;
        rootB = new NiNode;
        roots.push_back(rootA);
        roots.push_back(rootB);
    }
    void Release()
    {
        body.reset();
        roots.clear();
        rootA = nullptr;
        rootB = nullptr;
        if (startedLibrary)
            NiCollisionLibrary::Shutdown();
        startedLibrary = false;
    }

    // A placed model holding the object: under root A (or B), found by the culling queries.
    CModelRootNode* Place(NiAVObject* object, bool inRootB = false)
    {
        Build();
        CModelRootNode* model = new CModelRootNode;
        model->AttachChild(object);
        (inRootB ? rootB : rootA)->AttachChild(model);
        Refresh();
        return model;
    }
    // A model that collides by a half-space bound: solid behind the face through the point with
    // the given normal (the bound's own normal points into the solid), with a small triangle at
    // the point so the culling queries find it. Contacts report the face normal.
    CModelRootNode* PlaceHalfSpace(const NiPoint3& point, const NiPoint3& normal)
    {
        Build();
        CModelRootNode* model = new CModelRootNode;
        NiCollisionData* data = new NiCollisionData(model);
        data->SetModelABV(new NiHalfSpaceBV(point, -normal));
        data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        data->SetCollisionMode(NiCollisionData::USE_ABV);
        model->SetCollisionObject(data);
        model->AttachChild(CollisionTestFloor(point.x, point.y, point.z, 0.5f));
        rootA->AttachChild(model);
        Refresh();
        return model;
    }
    void Refresh()
    {
        for (NiNodePtr& root : roots)
        {
            root->Update(0.0f);
            root->UpdateProperties();
        }
    }
    void Clear()
    {
        for (NiNodePtr& root : roots)
            for (unsigned int i = 0; i < root->GetArrayCount(); ++i)
                root->DetachChildAt(i);
        Refresh();
    }
    bool Attach(CCollisionManager& manager, CSceneObject* collider)
    {
        Build();
        return manager.Initialize(&roots, rootA, collider, rootB, &terrain);
    }
    // With a body of its own as the collider, for tests whose objects do not collide.
    bool Attach(CCollisionManager& manager)
    {
        if (!body)
        {
            body = std::make_unique<CSceneObject>();
            NiTransform start;
            start.MakeIdentity();
            body->InitSceneObject(start, 0, 0, false);
            body->CreateABVRoot();
        }
        return Attach(manager, body.get());
    }

    CScriptedTerrain terrain;
    NiNodePtr rootA;
    NiNodePtr rootB;
    CSceneRootList roots;
    std::unique_ptr<CSceneObject> body;
    bool startedLibrary = false;
};
