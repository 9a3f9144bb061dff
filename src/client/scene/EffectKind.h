#pragma once
// The motions of a mesh effect's model: each frame a motion object moves or reshapes the model
// root it was given: it follows a node of the master, stretches a beam to the target, or flies
// a projectile to the target (homing, on an arc, or straight). Update answers false when the
// effect is to end.
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTriShape.h"

#include <cstdint>
#include <vector>

class NiGeometry;

class CEffectKind
{
public:
    CEffectKind() = default;
    CEffectKind(const CEffectKind&) = delete;
    CEffectKind& operator=(const CEffectKind&) = delete;
    virtual ~CEffectKind() = default;
    virtual void Release() {}
    // Root: the model to move; node: the master's source node or null; point: start point or
    // offset; target: the effect's target position now. Param, flag and id mean what each motion
    // says.
    virtual void Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target, float heightOffset,
                      float speed, float param, bool flag, int32_t id);
    // Time: the effect's own elapsed seconds; pos: the master's position; target: the effect's
    // target position now; rot: the master model root's local rotation.
    virtual bool Update(float time, const NiPoint3& pos, const NiPoint3& target, const NiMatrix3& rot);
    bool IsInitialized() const { return m_bInitialized; }

    NiNode* GetRoot() const { return m_spRoot; }

protected:
    float m_speed = 0.0f;
    float m_heightOffset = 0.0f;
    NiPoint3 m_pos = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 m_targetPos = NiPoint3(0.0f, 0.0f, 0.0f);
    NiNodePtr m_spRoot;
    NiNodePtr m_spNode;
    bool m_bInitialized = false;
};

// The rotation that turns the model toward the direction: the pitch from the up axis always,
// the yaw about the up axis only with withYaw (then a horizontal direction is where the model's
// +x axis goes). False (rotation untouched) for a zero direction.
bool EffectKindOrientation(NiPoint3 direction, bool withYaw, NiMatrix3& rotation);

// Follows the source node (with its rotation too when rotLink, the flag), or the master's
// position raised by the height offset; never ends of its own.
class CEffectKindFollow : public CEffectKind
{
public:
    void Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target, float heightOffset,
              float speed, float param, bool flag, int32_t id) override;
    bool Update(float time, const NiPoint3& pos, const NiPoint3& target, const NiMatrix3& rot) override;

private:
    bool m_bRotLink = false;
    // The effect record's rotation; identity when the record has none.
    NiMatrix3 m_rotation = NiMatrix3::IDENTITY;
};

// A strip along +x from the source node (or the raised master position) whose far end stops 40
// units short of the target; ends when the target is farther than param.
class CEffectKindBeam : public CEffectKind
{
public:
    void Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target, float heightOffset,
              float speed, float param, bool flag, int32_t id) override;
    bool Update(float time, const NiPoint3& pos, const NiPoint3& target, const NiMatrix3& rot) override;

    // The beam's far end lies this far short of the target.
    static constexpr float BEAM_END_GAP = 40.0f;

private:
    std::vector<NiGeometry*> m_geometries;
    float m_maxLength = 0.0f;
};

// Flies along the model's -y axis at its speed, turning toward the target by 5 radians a second;
// ends after a frame gap of more than a second, within a unit of the target, or when the target
// is not ahead.
class CEffectKindHoming : public CEffectKind
{
public:
    bool Update(float time, const NiPoint3& pos, const NiPoint3& target, const NiMatrix3& rot) override;

    static constexpr float HOMING_TURN_RATE = 5.0f;

private:
    float m_lastTime = 0.0f;
};

// Flies a quadratic curve from the start point over an apex (above the midpoint by the distance
// over param) to the current target, at its speed; ends within a unit of the target.
class CEffectKindArc : public CEffectKind
{
public:
    void Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target, float heightOffset,
              float speed, float param, bool flag, int32_t id) override;
    bool Update(float time, const NiPoint3& pos, const NiPoint3& target, const NiMatrix3& rot) override;

    const NiPoint3& GetApex() const { return m_apex; }

private:
    float m_rate = 0.0f;
    NiPoint3 m_apex = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 m_prevPos = NiPoint3(0.0f, 0.0f, 0.0f);
    // Start and target in one place: there is no curve, the model goes to the target.
    bool m_bNoCurve = false;
};

// Flies straight at the target at its speed, turned once on the first update; ends after a frame
// gap of more than a second or within three units of the target.
class CEffectKindStraight : public CEffectKind
{
public:
    bool Update(float time, const NiPoint3& pos, const NiPoint3& target, const NiMatrix3& rot) override;

private:
    float m_lastTime = 0.0f;
    bool m_bOrient = true;
};

// Emits copies of the effect's model from a large box that follows the master, as a mesh
// particle system built in code with fixed parameters. Root: the node the particle system hangs
// under; node: the loaded model, cloned as the particle mesh. Never ends of its own.
class CEffectKindParticle : public CEffectKind
{
public:
    void Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target, float heightOffset,
              float speed, float param, bool flag, int32_t id) override;
    bool Update(float time, const NiPoint3& pos, const NiPoint3& target, const NiMatrix3& rot) override;

    NiNode* GetEmitterNode() const { return m_spEmitterNode; }

    static constexpr unsigned short PARTICLE_MAX_COUNT = 200;
    // The warm-up runs the system from its emitters' earliest start key up to time 0 in steps
    // of this length.
    static constexpr float PARTICLE_WARM_UP_STEP = 0.0167f;

private:
    NiNodePtr m_spEmitterNode;
};

// A ribbon of quads behind a node of the master: the lower edge follows the node's position, the
// upper one a point the trail's height above it in the node's frame. Edge 0 is the newest; long
// steps of the upper point are filled with edges on Hermite curves back to the last ones.
class CEffectKindTrail : public CEffectKind
{
public:
    ~CEffectKindTrail() override;
    void Release() override;
    // Colour: the light colour (white when (0, 0, 0)); trail: (height, life in seconds, loop flag
    // 1 or 0); speed: the longest step of the upper point that makes one quad; quadCount: the
    // number of quads N, 2 to 4999. Without a node, with speed 0 or less or N outside its range
    // nothing is built and Update ends the effect.
    void Init(NiNode* root, NiNode* node, const NiPoint3& colour, const NiPoint3& trail, float heightOffset,
              float speed, float quadCount, const char* textureName, int32_t id = 0);
    void Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target, float heightOffset,
              float speed, float param, bool flag, int32_t id) override;
    // Time: the effect's elapsed seconds (the other arguments are not used); false ends it.
    bool Update(float time, const NiPoint3& pos, const NiPoint3& target, const NiMatrix3& rot) override;

    static constexpr unsigned int TRAIL_MIN_QUADS = 2;
    static constexpr unsigned int TRAIL_MAX_QUADS = 4999;
    static constexpr float TRAIL_FADE_TIME = 0.2f;
    static constexpr float TRAIL_FADE_ALPHA = 0.3f;

    bool IsBuilt() const { return m_points != nullptr; }
    unsigned int GetQuadCount() const { return m_quadsCount; }
    int32_t GetFilledCount() const { return m_currCount; }
    const NiPoint3* GetPoints() const { return m_points; }
    NiTriShape* GetShape() const { return m_spTrailShape; }
    NiAmbientLight* GetLight() const { return m_spLight; }

private:
    void UpdateQuads();

    unsigned int m_quadsCount = 0;
    int32_t m_currCount = 0;
    NiPoint3* m_points = nullptr;
    NiPoint2* m_uvs = nullptr;
    NiTriShapePtr m_spTrailShape;
    NiAmbientLightPtr m_spLight;
    NiPoint3 m_directAxis = NiPoint3(0.0f, 0.0f, 0.0f);
    float m_lifeTime = 0.0f;
    float m_fadeEndTime = 0.0f;
    NiPoint3 m_upPoint[3];
    NiPoint3 m_downPoint[3];
    float m_MaxTrailDivide_Length = 0.0f;
    NiMatrix3 m_nodeRotation = NiMatrix3::IDENTITY;
    NiPoint3 m_nodePos = NiPoint3(0.0f, 0.0f, 0.0f);
    int32_t m_bLoop = 0;
};
